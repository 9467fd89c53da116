// Sends N Service calls to the running translator without waiting between them, then
// waits for every answer (or D-Bus's own 25 s time-out) and prints one line:
//   calls N answered A errors E no_reply T seconds S calls_per_s R
// Usage: verbaloom-handoff-client N
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace {

// These three names address the `Service` method; the client can only reach it while the
// translator owns this bus name.
constexpr char kBusName[] = "app.verbaloom.Verbaloom";
constexpr char kObjectPath[] = "/app/verbaloom/Verbaloom";
constexpr char kInterface[] = "app.verbaloom.Services";

// Polls every 20 ms for up to 30 s. On false, main exits with status 2 and sends no calls.
bool waitForName(QDBusConnection& bus) {
  const QDeadlineTimer deadline(30000);
  while (!deadline.hasExpired()) {
    if (bus.interface()->isServiceRegistered(QString::fromLatin1(kBusName))) return true;
    QThread::msleep(20);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // atoi gives 0 for text that is not a number. With 0 calls, exec is skipped, the line reports 0
  // answered and the exit status is 0. A negative count also skips the loop and exec, but exits
  // with 1.
  const int calls = argc > 1 ? std::atoi(argv[1]) : 2000;
  // Registering the map type lets QVariant::fromValue(pasteboard) be marshalled as a D-Bus
  // dictionary of string to byte array.
  qDBusRegisterMetaType<QMap<QString, QByteArray>>();
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !waitForName(bus)) {
    std::fprintf(stderr, "handoff-client: the translator is not on the session bus\n");
    return 2;
  }

  int answered = 0;
  int errors = 0;
  int noReply = 0;
  // The lambda counts this down once per finished call and quits the event loop at zero.
  int pending = calls;
  QElapsedTimer clock;
  clock.start();
  // Every call is sent before the event loop runs, so none of the finished signals can be handled
  // until exec. The lambdas capture the counters by reference, and those counters live until main
  // returns.
  for (int i = 0; i < calls; ++i) {
    QMap<QString, QByteArray> pasteboard;
    pasteboard.insert(QStringLiteral("text/plain;charset=utf-8"),
                      QStringLiteral("Hand-off number %1").arg(i).toUtf8());
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kBusName), QString::fromLatin1(kObjectPath),
        QString::fromLatin1(kInterface), QStringLiteral("Service"));
    call << QVariant::fromValue(pasteboard);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), &app);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &app,
                     [&](QDBusPendingCallWatcher* done) {
                       // NoReply and Timeout errors are counted under no_reply; any other error
                       // type is counted under errors.
                       if (!done->isError())
                         ++answered;
                       else if (done->error().type() == QDBusError::NoReply ||
                                done->error().type() == QDBusError::Timeout)
                         ++noReply;
                       else
                         ++errors;
                       done->deleteLater();
                       if (--pending == 0) app.quit();
                     });
  }
  // exec is skipped when nothing is pending, because no finished signal would arrive to call quit.
  if (pending > 0) app.exec();
  // The time covers sending every call and waiting for every answer.
  const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  std::printf("calls %d answered %d errors %d no_reply %d seconds %.3f calls_per_s %.0f\n", calls,
              answered, errors, noReply, seconds, static_cast<double>(answered) / seconds);
  // The exit status is 0 only when every call was answered.
  return answered == calls ? 0 : 1;
}
