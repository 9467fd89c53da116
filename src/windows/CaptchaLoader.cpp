/*
 * Loads the captcha plugin into this process with QPluginLoader on first need and keeps its
 * interface pointer for every later call. The window it makes sits in a QPointer, so one window is
 * reused until the user closes it. Closing deletes it through WA_DeleteOnClose, the pointer turns
 * null, and the next open asks the plugin for a new window.
 */
#include "windows/CaptchaLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPluginLoader>

#include "windows/CaptchaInterface.h"

namespace verbaloom {

namespace {
const char* const kPluginFile = "verbaloom-captcha.so";
}

QStringList CaptchaLoader::candidatePaths() {
  const QDir appDir(QCoreApplication::applicationDirPath());
  const QString file = QString::fromLatin1(kPluginFile);
  return {appDir.filePath(QStringLiteral("plugins/") + file),
          QDir::cleanPath(appDir.filePath(QStringLiteral(VERBALOOM_PLUGIN_FROM_BIN "/") + file))};
}

CaptchaInterface* CaptchaLoader::load(QString& error) {
  if (plugin_ != nullptr) return plugin_;
  const QStringList paths = candidatePaths();
  // Only the first file that exists is tried: if it fails to load or lacks the interface, the
  // search stops with that error instead of moving on to the next path.
  for (const QString& path : paths) {
    if (!QFileInfo::exists(path)) continue;
    QPluginLoader loader(path);
    QObject* instance = loader.instance();
    plugin_ = qobject_cast<CaptchaInterface*>(instance);
    if (plugin_ != nullptr) return plugin_;
    error = instance == nullptr ? loader.errorString()
                                : QStringLiteral("%1 is not a Verbaloom plugin.").arg(path);
    return nullptr;
  }
  // Reached only when none of the candidate files exists.
  error = QStringLiteral("Looked for %1").arg(paths.join(QStringLiteral(", ")));
  return nullptr;
}

void CaptchaLoader::open(QWidget* messageParent) {
  if (!window_) {
    QString error;
    CaptchaInterface* plugin = load(error);
    if (plugin != nullptr) window_ = plugin->createCaptchaWindow();
    if (!window_) {
      QMessageBox box(QMessageBox::Warning, QStringLiteral("Verbaloom"),
                      QStringLiteral("The Google page cannot be shown."), QMessageBox::Ok,
                      messageParent);
      box.setInformativeText(
          QStringLiteral("It needs the Verbaloom web page component and Qt WebEngine, "
                         "which are not installed. Translation works without them."));
      box.setDetailedText(error);
      box.exec();
      return;
    }
    window_->setAttribute(Qt::WA_DeleteOnClose);
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
}

}  // namespace verbaloom
