// verbaloom-send: hands a text to the running translator (starting it if need be). The
// text is standard input without the one line feed that ends it (what `echo` adds). When
// standard input is a terminal or empty, the running translator is asked to translate its
// current selection, which it reads wherever it can (on Wayland too); only when none runs
// is the primary selection read here, with xclip, and handed over. With --tap KEY it
// reports a tap of a modifier key instead, for desktops whose own shortcut settings can
// run a command when a bare modifier is released.

#include <unistd.h>

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QMap>
#include <QProcess>
#include <QString>
#include <cstdio>
#include <iostream>
#include <optional>

#include "app/LicenceNotice.h"
#include "app/dbus/BusNames.h"

namespace {

using namespace verbaloom::dbus;

constexpr int kCallTimeoutMs = 60000;  // the bus may have to start the program first
constexpr int kSelectionTimeoutMs = 5000;

int fail(const std::string& line) {
  std::cerr << "verbaloom-send: " << line << std::endl;
  return 1;
}

// Reads at most one byte past the limit: more than that is refused anyway.
QByteArray readStandardInput(bool& tooLarge) {
  QByteArray data;
  char buffer[65536];
  ssize_t got = 0;
  while ((got = ::read(STDIN_FILENO, buffer, sizeof buffer)) != 0) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    data.append(buffer, static_cast<qsizetype>(got));
    if (static_cast<std::size_t>(data.size()) > kHandOffLimit) {
      tooLarge = true;
      break;
    }
  }
  return data;
}

std::optional<QByteArray> readPrimarySelection(QString& problem) {
  QProcess xclip;
  xclip.start(QStringLiteral("xclip"),
              {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("primary"),
               QStringLiteral("-t"), QStringLiteral("UTF8_STRING")});
  if (!xclip.waitForStarted(kSelectionTimeoutMs)) {
    problem = QStringLiteral("cannot run xclip to read the primary selection");
    return std::nullopt;
  }
  if (!xclip.waitForFinished(kSelectionTimeoutMs)) {
    xclip.kill();
    xclip.waitForFinished();
    problem = QStringLiteral("reading the primary selection took too long");
    return std::nullopt;
  }
  if (xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0) {
    problem = QStringLiteral("there is no text on standard input and no primary selection");
    return std::nullopt;
  }
  return xclip.readAllStandardOutput();
}

// Tap(s key) on the running translator; never starts it: a tap means nothing to a
// translator that was not running when the key went down.
int sendTap(const QString& key) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected())
    return fail("no D-Bus session bus: " + bus.lastError().message().toStdString());
  QDBusMessage call = QDBusMessage::createMethodCall(
      QString::fromLatin1(kBusName), QString::fromLatin1(kObjectPath),
      QString::fromLatin1(kHotkeyInterface), QStringLiteral("Tap"));
  call.setAutoStartService(false);
  call << key;
  const QDBusMessage answer = bus.call(call, QDBus::Block, kCallTimeoutMs);
  if (answer.type() == QDBusMessage::ErrorMessage) return fail(answer.errorMessage().toStdString());
  return 0;
}

enum class SelectionCall { translated, nobodyRuns };

// TranslateSelection() on the running translator; never starts it, since a translator
// started now could not tell what was selected. Fails with the translator's word.
std::optional<SelectionCall> askForSelection(QDBusConnection& bus, int& exitStatus) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QString::fromLatin1(kBusName), QString::fromLatin1(kObjectPath),
      QString::fromLatin1(kServicesInterface), QStringLiteral("TranslateSelection"));
  call.setAutoStartService(false);
  const QDBusMessage answer = bus.call(call, QDBus::Block, kCallTimeoutMs);
  if (answer.type() != QDBusMessage::ErrorMessage) return SelectionCall::translated;
  const QString error = answer.errorName();
  if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
      error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
    return SelectionCall::nobodyRuns;
  exitStatus = fail(answer.errorMessage().toStdString());
  return std::nullopt;
}

// What the command line asks for. nullopt: the program ends with `exitStatus` (after
// --help, --version or a usage error).
struct Request {
  std::optional<QString> tap;  // --tap KEY
};

std::optional<Request> parseArguments(const QStringList& arguments, int& exitStatus) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Hands standard input to the translator. When standard input is a terminal or empty, "
      "the running translator translates the current selection; when none runs, the primary "
      "selection is read with xclip and handed over. The bus starts the translator when it "
      "is not running."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption tap(
      QStringLiteral("tap"),
      QStringLiteral("Reports a tap of the modifier KEY (Shift_L, Control_L, Super_L) to the "
                     "running translator's hotkey instead."),
      QStringLiteral("KEY"));
  parser.addOption(tap);
  exitStatus = 0;
  if (!parser.parse(arguments)) {
    std::cerr << "verbaloom-send: " << parser.errorText().toStdString() << " (see --help)"
              << std::endl;
    exitStatus = 2;
    return std::nullopt;
  }
  // --help-all too: there is no help beyond the options here.
  if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
    std::cout << parser.helpText().toStdString() << std::flush;
    return std::nullopt;
  }
  if (parser.isSet(version)) {
    std::cout << "verbaloom-send " VERBALOOM_VERSION "\n" << verbaloom::kLicenceNotice << std::endl;
    return std::nullopt;
  }
  if (!parser.positionalArguments().isEmpty()) {
    std::cerr << "verbaloom-send: unexpected argument '"
              << parser.positionalArguments().first().toStdString() << "' (see --help)"
              << std::endl;
    exitStatus = 2;
    return std::nullopt;
  }
  Request request;
  if (parser.isSet(tap)) request.tap = parser.value(tap);
  return request;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int exitStatus = 0;
  const std::optional<Request> request = parseArguments(QCoreApplication::arguments(), exitStatus);
  if (!request) return exitStatus;
  if (request->tap) return sendTap(*request->tap);

  QByteArray text;
  if (!::isatty(STDIN_FILENO)) {
    bool tooLarge = false;
    text = readStandardInput(tooLarge);
    if (tooLarge)
      return fail(std::string("the text is larger than the limit of ") + kHandOffLimitText);
    if (text.endsWith('\n')) text.chop(1);
  }

  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected())
    return fail("no D-Bus session bus: " + bus.lastError().message().toStdString());
  if (text.isEmpty()) {
    const std::optional<SelectionCall> asked = askForSelection(bus, exitStatus);
    if (!asked) return exitStatus;
    if (*asked == SelectionCall::translated) return 0;
    QString problem;
    const std::optional<QByteArray> selection = readPrimarySelection(problem);
    if (!selection) return fail(problem.toStdString());
    text = *selection;
  }
  qDBusRegisterMetaType<QMap<QString, QByteArray>>();
  QMap<QString, QByteArray> pasteboard;
  pasteboard.insert(QStringLiteral("text/plain;charset=utf-8"), text);
  QDBusMessage call = QDBusMessage::createMethodCall(
      QString::fromLatin1(kBusName), QString::fromLatin1(kObjectPath),
      QString::fromLatin1(kServicesInterface), QStringLiteral("Service"));
  call << QVariant::fromValue(pasteboard);
  const QDBusMessage answer = bus.call(call, QDBus::Block, kCallTimeoutMs);
  if (answer.type() == QDBusMessage::ErrorMessage) return fail(answer.errorMessage().toStdString());
  return 0;
}
