#include "app/VersionFetch.h"

#include <QProcess>
#include <chrono>
#include <iostream>

#include "services/Http.h"
#include "windows/HelperProgram.h"

namespace verbaloom {

namespace {

// The helper ends its request within the HTTP time-out; this leaves it room to start and
// exit before it counts as hung.
constexpr std::chrono::milliseconds kHelperGrace{5000};

}  // namespace

std::optional<std::string> fetchVersionListBytes(const std::string& url) {
  const QString helper = findHelper(QStringLiteral("verbaloom-fetch"));
  if (helper.isEmpty()) {
    std::cerr << "verbaloom: verbaloom-fetch not found; reading the version list in-process"
              << std::endl;
    return httpGetBytes(url);
  }
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(helper, {QString::fromStdString(url)}, QIODevice::ReadOnly);
  process.closeWriteChannel();  // it reads nothing from us
  if (!process.waitForStarted()) {
    std::cerr << "verbaloom: " << process.errorString().toStdString()
              << "; reading the version list in-process" << std::endl;
    return httpGetBytes(url);
  }
  const auto limit = httpTimeout() + kHelperGrace;
  if (!process.waitForFinished(static_cast<int>(limit.count()))) {
    std::cerr << "verbaloom: verbaloom-fetch did not finish in time" << std::endl;
    process.kill();
    process.waitForFinished();
    return std::nullopt;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
  const QByteArray body = process.readAllStandardOutput();
  return std::string(body.constData(), static_cast<std::size_t>(body.size()));
}

}  // namespace verbaloom
