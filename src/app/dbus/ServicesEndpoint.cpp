/*
 * Owns the program's object and name on the session bus. The constructor makes empty handler
 * holders, and the setters assign into them, so the adaptors that start creates share whatever is
 * set later. start exports the object with three adaptors, then claims the name without queueing.
 * When another process holds the name, start asks it to reopen and reports whether that worked.
 * The destructor withdraws the object and name only when start created the object.
 */
#include "app/dbus/ServicesEndpoint.h"

#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <iostream>

#include "app/dbus/Adaptors.h"
#include "app/dbus/BusNames.h"

namespace verbaloom::dbus {
namespace {

// How long a second launch waits for the running instance to answer Reopen.
constexpr int kReopenTimeoutMs = 10000;

void complain(const QString& line) {
  std::cerr << "verbaloom: " << line.toStdString() << std::endl;
}

}  // namespace

// The holders exist from construction, so the setters work before or after start.
ServicesEndpoint::ServicesEndpoint(QDBusConnection connection)
    : connection_(std::move(connection)),
      handOff_(std::make_shared<ServiceProvider>()),
      reopen_(std::make_shared<std::function<void()>>()),
      tap_(std::make_shared<std::function<bool(const std::string&)>>()),
      selection_(std::make_shared<std::function<void(std::function<void(bool)>)>>()) {}

ServicesEndpoint::~ServicesEndpoint() {
  // object_ is set only once start found a connected bus.
  if (!object_) return;
  connection_.unregisterObject(QString::fromLatin1(kObjectPath));
  if (connection_.isConnected()) connection_.unregisterService(QString::fromLatin1(kBusName));
}

void ServicesEndpoint::setHandOffHandler(std::function<void(const std::string& text)> handler) {
  handOff_->setReceiver(std::move(handler));
}

// Assigned in place: the adaptor holding the same shared_ptr sees the new handler.
void ServicesEndpoint::setReopenHandler(std::function<void()> handler) {
  *reopen_ = std::move(handler);
}

void ServicesEndpoint::setTapHandler(std::function<bool(const std::string& key)> handler) {
  *tap_ = std::move(handler);
}

void ServicesEndpoint::setSelectionHandler(
    std::function<void(std::function<void(bool found)> done)> handler) {
  *selection_ = std::move(handler);
}

ServicesEndpoint::Launch ServicesEndpoint::start() {
  if (!connection_.isConnected()) {
    complain(QStringLiteral("no D-Bus session bus (%1): the hand-off from other programs and "
                            "the single-instance check are off")
                 .arg(connection_.lastError().message()));
    // Without a bus, the process carries on as the only instance.
    return Launch::first;
  }
  // Lets the a{say} argument of Service be read into a QMap<QString, QByteArray>.
  qDBusRegisterMetaType<QMap<QString, QByteArray>>();
  object_ = std::make_unique<QObject>();
  // The adaptors are children of object_ and go with it.
  new ServicesAdaptor(object_.get(), connection_, handOff_, selection_);
  new ApplicationAdaptor(object_.get(), reopen_);
  new HotkeyAdaptor(object_.get(), connection_, tap_);
  // The object goes up before the name: when the bus started this process for a waiting
  // hand-off, that call is delivered as soon as the name is ours.
  const QString path = QString::fromLatin1(kObjectPath);
  if (!connection_.registerObject(path, object_.get(), QDBusConnection::ExportAdaptors)) {
    complain(
        QStringLiteral("cannot register %1 on the session bus: the hand-off is off").arg(path));
    return Launch::first;
  }

  const QString name = QString::fromLatin1(kBusName);
  // A second pass covers an instance that quits between our claim and our call.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // DontQueueService answers at once when the name is held, instead of waiting in line for it;
    // DontAllowReplacement keeps the name against later claims.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> claim =
        connection_.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                 QDBusConnectionInterface::DontAllowReplacement);
    if (!claim.isValid()) {
      complain(QStringLiteral("cannot own %1 on the session bus (%2): the hand-off is off")
                   .arg(name, claim.error().message()));
      return Launch::first;
    }
    if (claim.value() == QDBusConnectionInterface::ServiceRegistered) return Launch::first;

    QDBusMessage call = QDBusMessage::createMethodCall(
        name, path, QString::fromLatin1(kApplicationInterface), QStringLiteral("Reopen"));
    // The call must reach the running owner; letting the bus start a process for it is switched
    // off.
    call.setAutoStartService(false);
    // Blocks for up to kReopenTimeoutMs.
    const QDBusMessage answer = connection_.call(call, QDBus::Block, kReopenTimeoutMs);
    if (answer.type() == QDBusMessage::ReplyMessage) return Launch::handedOver;
    const QString error = answer.errorName();
    // Either error means the owner left after our claim failed, so the loop claims again.
    if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
      continue;
    complain(QStringLiteral("another instance owns %1 but did not answer (%2)")
                 .arg(name, answer.errorMessage()));
    return Launch::failed;
  }
  // Reached when the owner was gone at both calls, yet each claim still failed.
  complain(QStringLiteral("could not reach or replace the instance that owns %1").arg(name));
  return Launch::failed;
}

}  // namespace verbaloom::dbus
