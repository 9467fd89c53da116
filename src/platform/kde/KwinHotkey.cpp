#include "platform/kde/KwinHotkey.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <filesystem>
#include <iostream>

#include "platform/kde/KwinConfig.h"
#include "settings/AtomicFile.h"
#include "settings/Defaults.h"

namespace verbaloom::kde {
namespace {

// Which kwinrc key holds our entry, and what the user had there before (absent: nothing).
const std::string kHeldKey = "kwin modifier shortcut";
const std::string kHeldBefore = "kwin modifier shortcut before";

const QString kGlobalAccel = QStringLiteral("org.kde.kglobalaccel");
const QString kComponent = QStringLiteral("verbaloom");
const QString kAction = QStringLiteral("hotkey-tap");

std::filesystem::path kwinrcPath() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return std::filesystem::path(config.toStdString()) / "kwinrc";
}

// Qt's key code of a modifier alone, as kglobalaccel stores it.
int qtModifier(std::string_view keyName) {
  const std::string_view modifier = kwinModifier(keyName);
  if (modifier == "Shift") return 0x02000000;
  if (modifier == "Control") return 0x04000000;
  if (modifier == "Meta") return 0x10000000;
  return 0;
}

QStringList actionId() {
  return {kComponent, kAction, QStringLiteral("Verbaloom"),
          QStringLiteral("Translate the selection (double press)")};
}

// KWin reads kwinrc again only when told. At exit the call must have left before the
// connection goes, so it waits there, for a second at most.
void reconfigureKwin(bool atExit = false) {
  const QDBusMessage message =
      QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/KWin"),
                                     QStringLiteral("org.kde.KWin"), QStringLiteral("reconfigure"));
  if (atExit)
    QDBusConnection::sessionBus().call(message, QDBus::Block, 1000);
  else
    QDBusConnection::sessionBus().asyncCall(message);
}

}  // namespace

KwinHotkey::KwinHotkey(TapHandler onTap) : onTap_(std::move(onTap)) {}

KwinHotkey::~KwinHotkey() {
  if (bound_) {
    writeKwinrc(std::nullopt);
    reconfigureKwin(true);
  }
}

void KwinHotkey::bind(const std::optional<std::string>& keyName) {
  std::optional<std::string> key = keyName;
  if (key && kwinModifier(*key).empty()) {
    problem_ = "KDE Plasma takes no bare " + *key + " as a shortcut";
    key.reset();
  } else {
    problem_.clear();
  }
  if (key == bound_) return;
  // First: what is kept of the user's kwinrc goes into our settings, whose observers (this
  // one among them) run again at once.
  bound_ = key;
  writeKwinrc(key);
  registerGlobalShortcut(key);
  reconfigureKwin();
}

void KwinHotkey::writeKwinrc(const std::optional<std::string>& keyName) {
  const std::filesystem::path file = kwinrcPath();
  // KDE's own writers (KWin among them) hold this lock while they read, merge and write.
  QLockFile lock(QString::fromStdString(followLinks(file).string() + ".lock"));
  lock.tryLock(1000);
  const FileRead read = readWholeFile(followLinks(file));
  if (read.kind == FileRead::Kind::unreadable) {
    std::cerr << "verbaloom: cannot read " << file << ": the hotkey is not given to KWin"
              << std::endl;
    return;
  }
  std::string text = read.text;
  Defaults& settings = standardDefaults();
  // Our earlier entry goes, and the user's comes back, unless the user has changed it since.
  if (const std::optional<std::string> held = settings.stringForKey(kHeldKey)) {
    const std::optional<std::string> now = configEntry(text, modifierOnlyGroup, *held);
    if (now && now->starts_with(tapEntry(""))) {
      text = withConfigEntry(text, modifierOnlyGroup, *held, settings.stringForKey(kHeldBefore));
    }
    settings.removeObjectForKey(kHeldKey);
    settings.removeObjectForKey(kHeldBefore);
  }
  if (keyName) {
    const std::string key(kwinModifier(*keyName));
    const std::optional<std::string> before = configEntry(text, modifierOnlyGroup, key);
    // An entry of ours left by a run that ended without cleaning up is nobody's to keep.
    if (before && !before->starts_with(tapEntry(""))) settings.setObject(kHeldBefore, *before);
    settings.setObject(kHeldKey, key);
    text = withConfigEntry(text, modifierOnlyGroup, key, tapEntry(*keyName));
  }
  if (text == read.text) return;
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  if (const std::string failed = replaceAtomically(followLinks(file), text); !failed.empty())
    std::cerr << "verbaloom: cannot write " << file << ": " << failed << std::endl;
}

// Plasma 6: an action of our own in kglobalaccel (inside KWin), saved with the user's other
// shortcuts and shown in System Settings. Nothing where kglobalaccel is not on the bus.
void KwinHotkey::registerGlobalShortcut(const std::optional<std::string>& keyName) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.interface()->isServiceRegistered(kGlobalAccel)) return;
  const auto call = [](const QString& method, const QList<QVariant>& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(kGlobalAccel, QStringLiteral("/kglobalaccel"),
                                       QStringLiteral("org.kde.KGlobalAccel"), method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().asyncCall(message);
  };
  call(QStringLiteral("doRegister"), {actionId()});
  const int key = keyName ? qtModifier(*keyName) : 0;
  const QList<int> keys = key != 0 ? QList<int>{key} : QList<int>{};
  constexpr uint kSetPresentNoAutoload = 6;
  auto* watcher = new QDBusPendingCallWatcher(
      call(QStringLiteral("setShortcut"),
           {actionId(), QVariant::fromValue(keys), QVariant::fromValue(kSetPresentNoAutoload)}),
      this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key, keyName, watcher] {
    watcher->deleteLater();
    const QDBusPendingReply<QList<int>> reply = *watcher;
    if (key != 0 && reply.isValid() && !reply.value().contains(key))
      problem_ = "another shortcut of KDE Plasma already takes " + keyName.value_or("the key");
  });
  if (listening_) return;
  auto* component =
      new QDBusPendingCallWatcher(call(QStringLiteral("getComponent"), {kComponent}), this);
  connect(component, &QDBusPendingCallWatcher::finished, this, [this, component] {
    component->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> path = *component;
    if (!path.isValid()) return;
    listening_ = QDBusConnection::sessionBus().connect(
        kGlobalAccel, path.value().path(), QStringLiteral("org.kde.kglobalaccel.Component"),
        QStringLiteral("globalShortcutPressed"), this,
        SLOT(globalShortcutPressed(QString, QString, qlonglong)));
  });
}

void KwinHotkey::globalShortcutPressed(const QString& component, const QString& action,
                                       qlonglong /*time*/) {
  if (component != kComponent || action != kAction || !bound_) return;
  onTap_(*bound_);
}

}  // namespace verbaloom::kde
