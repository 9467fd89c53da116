#include "platform/kde/KwinRaise.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <chrono>

namespace verbaloom::kde {
namespace {

const QString kKwin = QStringLiteral("org.kde.KWin");

// Plasma 5 lists clients and sets activeClient; Plasma 6 lists windows and sets activeWindow.
QString script() {
  return QStringLiteral(
             "const pid = %1;\n"
             "const all = workspace.windowList ? workspace.windowList() : "
             "workspace.clientList();\n"
             "for (let i = 0; i < all.length; ++i) {\n"
             "  const w = all[i];\n"
             "  if (w.pid !== pid || !w.normalWindow) continue;\n"
             "  if (workspace.windowList) workspace.activeWindow = w;\n"
             "  else workspace.activeClient = w;\n"
             "  break;\n"
             "}\n")
      .arg(::getpid());
}

QString scriptFile() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return folder + QStringLiteral("/verbaloom-raise.js");
}

QDBusPendingCall call(const QString& path, const QString& interface, const QString& method,
                      const QList<QVariant>& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(kKwin, path, interface, method);
  message.setArguments(arguments);
  return QDBusConnection::sessionBus().asyncCall(message);
}

}  // namespace

void raiseOwnWindowThroughKwin() {
  const QString file = scriptFile();
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  out.write(script().toUtf8());
  out.close();
  const QString scripting = QStringLiteral("org.kde.kwin.Scripting");
  // A name of its own for each raise: KWin refuses a script whose name is still loaded, and
  // raises asked in quick succession overlap, as may a run that ended before it unloaded.
  static int raises = 0;
  const QString plugin = QStringLiteral("verbaloom-raise-%1-%2").arg(::getpid()).arg(++raises);
  auto* watcher = new QDBusPendingCallWatcher(
      call(QStringLiteral("/Scripting"), scripting, QStringLiteral("loadScript"), {file, plugin}));
  QObject::connect(
      watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, scripting, plugin] {
        watcher->deleteLater();
        const QDBusPendingReply<int> id = *watcher;
        if (!id.isValid() || id.value() < 0) return;
        // start() runs every loaded script not yet running. The script's own object is no
        // way in: KWin 5 numbers scripts by their place in its list, so after an unload two
        // scripts can share a number, and with it an object path.
        call(QStringLiteral("/Scripting"), scripting, QStringLiteral("start"), {});
        // KWin reads and runs the script on its own time after start() has returned: unloaded
        // at once, it may never have run.
        QTimer::singleShot(std::chrono::seconds(5), [scripting, plugin] {
          call(QStringLiteral("/Scripting"), scripting, QStringLiteral("unloadScript"), {plugin});
        });
      });
}

}  // namespace verbaloom::kde
