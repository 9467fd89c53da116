/*
 * Talks to the program's GNOME Shell extension over the session bus and follows its name: a
 * service watcher keeps present_ current, and appeared() resends the chosen key each time the name
 * comes. setHotkey must run once, which sets told_, before any key is sent. Until then an
 * appearance sends nothing. Calls through call() and readSelection are asynchronous, each with a
 * watcher owned by this object and freed after its reply, while absence() and the destructor block
 * for a bounded time. Calls to the Shell itself (GetExtensionInfo, EnableExtension) explain an
 * absence and can end it.
 */
#include "platform/gnome/ShellExtension.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <iostream>

#include "window/SelectionSource.h"

namespace verbaloom::gnome {
namespace {

const QString kName = QStringLiteral("app.verbaloom.GnomeShell");
const QString kPath = QStringLiteral("/app/verbaloom/GnomeShell");
const QString kInterface = QStringLiteral("app.verbaloom.GnomeShell");
const QString kUuid = QStringLiteral("verbaloom@verbaloom.app");
const QString kShellName = QStringLiteral("org.gnome.Shell");
const QString kShellPath = QStringLiteral("/org/gnome/Shell");
const QString kShellExtensions = QStringLiteral("org.gnome.Shell.Extensions");

// The extension waits for a selection's owner as long as the program does; its answer
// needs a little more.
constexpr int kSelectionCallMs = static_cast<int>(selectionWait.count()) + 200;

// Every call to the extension goes to its fixed name, path and interface; only the method and
// arguments vary.
QDBusMessage methodCall(const QString& method, const QList<QVariant>& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(kName, kPath, kInterface, method);
  message.setArguments(arguments);
  return message;
}

// a{say}, read entry by entry: whatever else arrives gives nothing.
std::optional<SelectionData> selectionData(const QDBusMessage& reply) {
  // An error, a timeout or a reply of an unexpected shape all come out as nothing.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
    return std::nullopt;
  const QVariant value = reply.arguments().front();
  if (!value.canConvert<QDBusArgument>()) return std::nullopt;
  const auto argument = value.value<QDBusArgument>();
  if (argument.currentSignature() != QLatin1String("a{say}")) return std::nullopt;
  SelectionData data;
  argument.beginMap();
  while (!argument.atEnd()) {
    QString type;
    QByteArray bytes;
    argument.beginMapEntry();
    argument >> type >> bytes;
    argument.endMapEntry();
    // If a type appears twice, the later entry wins.
    data[type.toStdString()] = bytes.toStdString();
  }
  argument.endMap();
  return data;
}

// Where the Shell looks for the extension when it starts (the user's folder first).
bool installed() {
  // The writable location is searched first; finding metadata.json under the extension's folder in
  // any of these folders counts as installed.
  QStringList folders{QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)};
  folders += QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
  for (const QString& folder : folders) {
    if (QFileInfo::exists(folder + QStringLiteral("/gnome-shell/extensions/") + kUuid +
                          QStringLiteral("/metadata.json")))
      return true;
  }
  return false;
}

}  // namespace

ShellExtension::ShellExtension() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  auto* watcher =
      new QDBusServiceWatcher(kName, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
  connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { appeared(); });
  connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
    present_ = false;
    presenceChanged();
  });
  // Connected once here, before the extension has to be present.
  bus.connect(kName, kPath, kInterface, QStringLiteral("ClipboardChanged"), this,
              SLOT(clipboardChangedSignal()));
  // Read once at construction without calling appeared(), so no SetHotkey goes out until setHotkey
  // runs.
  present_ = bus.isConnected() && bus.interface()->isServiceRegistered(kName);
}

// Blocks up to one second, and only while the extension is present and a key is set; the empty
// string gives the user's keys back.
ShellExtension::~ShellExtension() {
  // The extension puts the user's keys back when our name goes, too; this is the orderly way.
  if (present_ && hotkey_)
    QDBusConnection::sessionBus().call(methodCall(QStringLiteral("SetHotkey"), {QString()}),
                                       QDBus::Block, 1000);
}

std::optional<ShellExtension::Absence> ShellExtension::absence() const {
  if (present_) return std::nullopt;
  // Without the extension on disk nothing can be switched on, so no action is offered.
  if (!installed())
    return Absence{
        "Install the Verbaloom extension of GNOME Shell, then log out and back in to "
        "turn on the hotkey"};
  // The Shell's own numbers for an extension's state (GNOME 43 to 48).
  enum ShellState { enabled = 1, error = 3, outOfDate = 4 };
  // Blocks up to half a second waiting for the Shell.
  const QDBusMessage info = QDBusConnection::sessionBus().call(
      QDBusMessage::createMethodCall(kShellName, kShellPath, kShellExtensions,
                                     QStringLiteral("GetExtensionInfo"))
          << kUuid,
      QDBus::Block, 500);
  QVariantMap fields;
  // A failed or timed-out call leaves the fields empty, and the empty answer below handles that
  // case.
  if (info.type() == QDBusMessage::ReplyMessage && !info.arguments().isEmpty())
    info.arguments().front().value<QDBusArgument>() >> fields;
  // An empty answer: the extension came after the Shell started.
  if (fields.isEmpty()) return Absence{"Log out and back in to turn on the hotkey"};
  // A missing state field reads as 0 and, like any state not named above, offers to switch the
  // extension on.
  switch (fields.value(QStringLiteral("state")).toInt()) {
    case error:
      return Absence{"The Verbaloom extension failed in GNOME Shell: Extensions shows why"};
    case outOfDate:
      return Absence{
          "The Verbaloom extension installed is not for this version of GNOME Shell: "
          "reinstall Verbaloom"};
    case enabled:  // switched on, and on its way to the bus
      return Absence{"The Verbaloom extension is starting"};
    default:
      return Absence{"Switch on the Verbaloom extension in Extensions", true};
  }
}

void ShellExtension::switchOn() {
  auto* watcher = new QDBusPendingCallWatcher(
      QDBusConnection::sessionBus().asyncCall(
          QDBusMessage::createMethodCall(kShellName, kShellPath, kShellExtensions,
                                         QStringLiteral("EnableExtension"))
          << kUuid),
      this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
    watcher->deleteLater();
    const QDBusMessage reply = watcher->reply();
    // Accepted only when the Shell answers with a true first argument.
    const bool accepted = reply.type() == QDBusMessage::ReplyMessage &&
                          !reply.arguments().isEmpty() && reply.arguments().front().toBool();
    if (accepted) return;  // the extension's name on the bus tells the rest
    std::cerr << "verbaloom: GNOME Shell did not switch on the Verbaloom extension"
              << (watcher->isError() ? ": " + watcher->error().message().toStdString() : "")
              << std::endl;
    // On a refusal the extension stays absent, so the handler runs now to let the status be shown
    // again.
    presenceChanged();
  });
}

void ShellExtension::presenceChanged() {
  if (presenceChanged_) presenceChanged_();
}

void ShellExtension::appeared() {
  present_ = true;
  presenceChanged();
  // Also with the hotkey off: the first call is where the extension checks who we are, and
  // it tells the clipboard's changes only to a translator it has checked.
  if (told_) call(QStringLiteral("SetHotkey"), {QString::fromStdString(hotkey_.value_or(""))});
}

void ShellExtension::setHotkey(const std::optional<std::string>& keyName) {
  // Example: the very first setHotkey(std::nullopt) still goes through, because told_ is false,
  // and sends an empty string.
  if (keyName == hotkey_ && told_) return;
  hotkey_ = keyName;
  told_ = true;
  // While the extension is absent the key is only remembered; appeared() sends it.
  if (present_) call(QStringLiteral("SetHotkey"), {QString::fromStdString(keyName.value_or(""))});
}

void ShellExtension::readSelection(const QString& which, SelectionReply reply) {
  // The reply runs synchronously here, before readSelection returns.
  if (!present_) {
    reply(std::nullopt);
    return;
  }
  // Waits kSelectionCallMs, which is longer than the extension's own wait for a selection owner.
  auto* watcher = new QDBusPendingCallWatcher(
      QDBusConnection::sessionBus().asyncCall(methodCall(QStringLiteral("Selection"), {which}),
                                              kSelectionCallMs),
      this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, reply = std::move(reply)] {
    watcher->deleteLater();
    reply(selectionData(watcher->reply()));
  });
}

// call() drops this while the extension is away.
void ShellExtension::raiseOwnWindow() {
  call(QStringLiteral("Raise"), {});
}

void ShellExtension::clipboardChangedSignal() {
  if (clipboardChanged_) clipboardChanged_();
}

// Fire and forget: a refusal is only written to standard error, and nothing is sent while the
// extension is absent.
void ShellExtension::call(const QString& method, const QList<QVariant>& arguments) {
  if (!present_) return;
  auto* watcher = new QDBusPendingCallWatcher(
      QDBusConnection::sessionBus().asyncCall(methodCall(method, arguments)), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, method] {
    watcher->deleteLater();
    if (watcher->isError())
      std::cerr << "verbaloom: the GNOME Shell extension refused " << method.toStdString() << ": "
                << watcher->error().message().toStdString() << std::endl;
  });
}

}  // namespace verbaloom::gnome
