#include "app/VersionFetch.h"

#include <QMetaObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>
#include <utility>

#include "services/Http.h"
#include "windows/HelperProgram.h"

namespace verbaloom {

namespace {

// The helper ends its request within the HTTP time-out; this leaves it room to start and
// exit before it counts as hung.
constexpr std::chrono::milliseconds kHelperGrace{5000};

using Done = std::function<void(std::optional<std::string>)>;

void fetchInProcess(const std::string& url, QObject* context, Done done) {
  QPointer<QObject> guard(context);
  // Detached: it ends within the HTTP time-out, and its answer is dropped if the program
  // has moved on.
  std::thread([url, guard, done = std::move(done)]() mutable {
    std::optional<std::string> bytes = httpGetBytes(url);
    if (guard.isNull()) return;
    QMetaObject::invokeMethod(
        guard.data(),
        [done = std::move(done), bytes = std::move(bytes)]() mutable { done(std::move(bytes)); },
        Qt::QueuedConnection);
  }).detach();
}

}  // namespace

void fetchVersionListBytes(const std::string& url, QObject* context, Done done) {
  const QString helper = findHelper(QStringLiteral("verbaloom-fetch"));
  if (helper.isEmpty()) {
    std::cerr << "verbaloom: verbaloom-fetch not found; reading the version list in-process"
              << std::endl;
    fetchInProcess(url, context, std::move(done));
    return;
  }
  auto* process = new QProcess(context);
  auto shared = std::make_shared<Done>(std::move(done));
  // Exactly one answer, whichever of the signals below comes first.
  auto answer = [process, shared](std::optional<std::string> bytes) {
    if (!*shared) return;
    Done once = std::exchange(*shared, nullptr);
    process->deleteLater();
    once(std::move(bytes));
  };
  // An owner going away (the program ending while the helper runs) wants no answer: the
  // helper's end, which the process object reports as it is destroyed with its parent,
  // must not call into what is half destroyed.
  QObject::connect(context, &QObject::destroyed, process, [shared] { *shared = nullptr; });
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QObject::connect(process, &QProcess::finished, process,
                   [process, answer](int exitCode, QProcess::ExitStatus status) {
                     if (status != QProcess::NormalExit || exitCode != 0) {
                       answer(std::nullopt);
                       return;
                     }
                     const QByteArray body = process->readAllStandardOutput();
                     answer(std::string(body.constData(), static_cast<std::size_t>(body.size())));
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, answer, url, context, shared](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart || !*shared) return;
                     std::cerr << "verbaloom: " << process->errorString().toStdString()
                               << "; reading the version list in-process" << std::endl;
                     fetchInProcess(url, context, std::exchange(*shared, nullptr));
                     process->deleteLater();
                   });
  auto* limit = new QTimer(process);
  limit->setSingleShot(true);
  QObject::connect(limit, &QTimer::timeout, process, [process] {
    std::cerr << "verbaloom: verbaloom-fetch did not finish in time" << std::endl;
    process->kill();  // finished() follows, as a crash: no list
  });
  limit->start(httpTimeout() + kHelperGrace);
  process->start(helper, {QString::fromStdString(url)}, QIODevice::ReadOnly);
  process->closeWriteChannel();  // it reads nothing from us
}

}  // namespace verbaloom
