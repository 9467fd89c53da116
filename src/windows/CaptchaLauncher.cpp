/*
 * Runs the captcha helper as a separate process and keeps at most one at a time: opening again
 * while it runs sends it a "raise" line on its input instead of starting another. A missing
 * helper, a failed start, a crash or a nonzero exit each end in a modal warning, parented to the
 * widget passed to the latest open call.
 */
#include "windows/CaptchaLauncher.h"

#include <QMessageBox>

#include "windows/HelperProgram.h"

namespace verbaloom {

namespace {
const QString kHelper = QStringLiteral("verbaloom-captcha");
}

CaptchaLauncher::~CaptchaLauncher() {
  // The helper ends itself when its input closes, i.e. with the program.
  if (helper_) helper_->closeWriteChannel();
}

void CaptchaLauncher::open(QWidget* messageParent) {
  messageParent_ = messageParent;
  // helper_ is a QPointer, so it turns null once deleteLater below has removed the process object,
  // and the next open then starts a fresh helper.
  if (helper_ && helper_->state() == QProcess::Running) {
    helper_->write("raise\n");
    return;
  }
  const QString program = findHelper(kHelper);
  if (program.isEmpty()) {
    tellFailure(
        QStringLiteral("Looked for %1").arg(helperCandidates(kHelper).join(QStringLiteral(", "))));
    return;
  }

  // No Qt parent: the object deletes itself through deleteLater after a failed start or when the
  // process finishes, and forwarded channels send the helper's output to this program's own stdout
  // and stderr.
  auto* helper = new QProcess();
  helper_ = helper;
  helper->setProcessChannelMode(QProcess::ForwardedChannels);
  QObject::connect(helper, &QProcess::errorOccurred, helper,
                   [this, helper](QProcess::ProcessError error) {
                     if (error == QProcess::FailedToStart) {
                       tellFailure(helper->errorString());
                       helper->deleteLater();
                     }
                   });
  QObject::connect(helper, &QProcess::finished, helper,
                   [this, helper](int code, QProcess::ExitStatus status) {
                     // A crashed process has no meaningful exit code, so the message reports -1
                     // for it.
                     if (status == QProcess::CrashExit || code != 0)
                       tellFailure(QStringLiteral("%1 ended with status %2")
                                       .arg(helper->program())
                                       .arg(status == QProcess::CrashExit ? -1 : code));
                     helper->deleteLater();
                   });
  helper->start(program, {});
}

void CaptchaLauncher::tellFailure(const QString& detail) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Verbaloom"),
                  QStringLiteral("The Google page cannot be shown."), QMessageBox::Ok,
                  messageParent_);
  box.setInformativeText(
      QStringLiteral("It needs the Verbaloom web page helper and Qt WebEngine. Translation "
                     "works without them."));
  box.setDetailedText(detail);
  box.exec();
}

}  // namespace verbaloom
