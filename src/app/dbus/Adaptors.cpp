/*
 * Exposes three D-Bus interfaces, each forwarding its call to a handler held through a shared_ptr.
 * The endpoint fills in the pointed-to function later, so a handler set after registration still
 * reaches the calls. Errors go out as delayed replies with the error names from BusNames. When a
 * slot sends no reply itself, Qt answers with an empty reply. TranslateSelection always delays and
 * answers once its handler calls back.
 */
#include "app/dbus/Adaptors.h"

#include "app/dbus/BusNames.h"
#include "app/dbus/PlainText.h"

namespace verbaloom::dbus {

ServicesAdaptor::ServicesAdaptor(QObject* parent, QDBusConnection connection,
                                 std::shared_ptr<ServiceProvider> provider,
                                 std::shared_ptr<SelectionHandler> selection)
    : QDBusAbstractAdaptor(parent),
      connection_(std::move(connection)),
      provider_(std::move(provider)),
      selection_(std::move(selection)) {}

void ServicesAdaptor::TranslateSelection(const QDBusMessage& message) {
  // Marked delayed first, so Qt sends no automatic reply when the slot returns. The lambda holds
  // copies of the connection and message, so it can answer after the handler has returned.
  message.setDelayedReply(true);
  auto answer = [connection = connection_, message](bool found) mutable {
    connection.send(
        found ? message.createReply()
              : message.createErrorReply(QString::fromLatin1(kErrorNoSelection),
                                         QStringLiteral("No program offers a text selection.")));
  };
  // Before the window is there nothing can read the selection for it.
  if (!selection_ || !*selection_) return answer(false);
  (*selection_)(std::move(answer));
}

void ServicesAdaptor::Service(const QMap<QString, QByteArray>& pasteboard,
                              const QDBusMessage& message) {
  // QMap keys are unique, so each type lands in the map once.
  PasteboardData data;
  for (auto it = pasteboard.cbegin(); it != pasteboard.cend(); ++it)
    data.emplace(it.key().toStdString(), it.value().toStdString());
  PlainTextPick pick = pickPlainText(data, kHandOffLimit);

  // Example message: "larger than the limit of 1 MiB (1048576 bytes)". The provider is not called.
  if (pick.kind == PlainTextPick::Kind::tooLarge) {
    message.setDelayedReply(true);
    connection_.send(message.createErrorReply(
        QString::fromLatin1(kErrorTooLarge),
        QStringLiteral("The text is larger than the limit of %1 (%2 bytes) and was not taken.")
            .arg(QString::fromLatin1(kHandOffLimitText))
            .arg(kHandOffLimit)));
    return;
  }
  std::optional<std::string> text;
  // A pasteboard without usable text still reaches the provider as nothing. An error string it
  // returns becomes a NoText reply; with none, Qt's empty reply follows.
  if (pick.kind == PlainTextPick::Kind::text) text = std::move(pick.text);
  if (const auto error = provider_->service(text)) {
    message.setDelayedReply(true);
    connection_.send(message.createErrorReply(QString::fromLatin1(kErrorNoText),
                                              QString::fromStdString(*error)));
  }
}

ApplicationAdaptor::ApplicationAdaptor(QObject* parent,
                                       std::shared_ptr<std::function<void()>> reopen)
    : QDBusAbstractAdaptor(parent), reopen_(std::move(reopen)) {}

void ApplicationAdaptor::Reopen() {
  // With no handler set the call still succeeds, with an empty reply.
  if (reopen_ && *reopen_) (*reopen_)();
}

HotkeyAdaptor::HotkeyAdaptor(QObject* parent, QDBusConnection connection,
                             std::shared_ptr<TapHandler> tap)
    : QDBusAbstractAdaptor(parent), connection_(std::move(connection)), tap_(std::move(tap)) {}

void HotkeyAdaptor::Tap(const QString& key, const QDBusMessage& message) {
  // An unset handler, or one that knows the key, leaves Qt's empty reply. Only a false answer
  // sends UnknownKey.
  if (!tap_ || !*tap_ || (*tap_)(key.toStdString())) return;
  message.setDelayedReply(true);
  connection_.send(message.createErrorReply(
      QString::fromLatin1(kErrorUnknownKey),
      QStringLiteral("\"%1\" is not a modifier key; use Shift_L, Control_L or Super_L.").arg(key)));
}

}  // namespace verbaloom::dbus
