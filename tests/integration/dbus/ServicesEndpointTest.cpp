// The program's session-bus endpoint on a private bus (the test runs under
// dbus-run-session): the hand-off with its errors, reopen, the single-instance check, and
// verbaloom-send as a user runs it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QProcess>
#include <future>
#include <memory>
#include <thread>

#include "app/dbus/BusNames.h"
#include "app/dbus/ServicesEndpoint.h"

namespace verbaloom::dbus {
namespace {

using Pasteboard = QMap<QString, QByteArray>;

// Runs the event loop until `done` holds; false after 20 s (a hang, not a slow machine).
template <typename Done>
bool serveUntil(Done done) {
  QDeadlineTimer deadline(20000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class ServicesEndpointTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    endpoint_ = std::make_unique<ServicesEndpoint>();
    ASSERT_EQ(endpoint_->start(), ServicesEndpoint::Launch::first);
    endpoint_->setHandOffHandler([](const std::string& text) { handedOff_ = text; });
    endpoint_->setReopenHandler([] { ++reopened_; });
    qDBusRegisterMetaType<Pasteboard>();
  }
  static void TearDownTestSuite() { endpoint_.reset(); }

  void SetUp() override { handedOff_.reset(); }

  // Calls Service from a connection of its own, as another program would.
  static QDBusMessage callService(const Pasteboard& pasteboard) {
    QDBusConnection client =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kBusName), QString::fromLatin1(kObjectPath),
        QString::fromLatin1(kServicesInterface), QStringLiteral("Service"));
    call << QVariant::fromValue(pasteboard);
    QDBusPendingCallWatcher watcher(client.asyncCall(call));
    EXPECT_TRUE(serveUntil([&] { return watcher.isFinished(); }));
    return watcher.reply();
  }

  struct Run {
    int exitCode = -1;
    QString errors;
  };
  static Run runSend(const QByteArray& input) {
    QProcess send;
    send.start(QStringLiteral(VERBALOOM_SEND), {});
    send.write(input);
    send.closeWriteChannel();
    EXPECT_TRUE(serveUntil([&] { return send.state() == QProcess::NotRunning; }));
    return {send.exitCode(), QString::fromUtf8(send.readAllStandardError())};
  }

  // The text the translator window was given last.
  static std::optional<std::string> handedOff() { return handedOff_; }

  static inline std::optional<std::string> handedOff_;
  static inline std::unique_ptr<ServicesEndpoint> endpoint_;
  static inline int reopened_ = 0;
};

TEST_F(ServicesEndpointTest, HandOffGivesPlainTextToTheWindowOrAnswersWithAnError) {
  struct Case {
    const char* what;
    Pasteboard pasteboard;
    QString error;          // empty: accepted
    const char* handedOff;  // what the window was given
  };
  const QString noText = QString::fromLatin1(kErrorNoText);
  const QString tooLarge = QString::fromLatin1(kErrorTooLarge);
  const QByteArray atLimit(static_cast<qsizetype>(kHandOffLimit), 'a');
  const std::vector<Case> cases = {
      {"UTF-8 text", {{"text/plain;charset=utf-8", "Good morning"}}, {}, "Good morning"},
      {"text beside an image",
       {{"image/png", "\x89PNG"}, {"UTF8_STRING", "caption"}},
       {},
       "caption"},
      {"only an image", {{"image/png", "\x89PNG"}}, noText, nullptr},
      {"nothing", {}, noText, nullptr},
      {"invalid UTF-8", {{"text/plain;charset=utf-8", "\xFF\xFE"}}, noText, nullptr},
      {"empty text", {{"text/plain", ""}}, noText, nullptr},
      {"one byte over the limit", {{"text/plain", atLimit + "a"}}, tooLarge, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    handedOff_.reset();
    const QDBusMessage reply = callService(c.pasteboard);
    if (c.error.isEmpty()) {
      EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    } else {
      EXPECT_EQ(reply.errorName(), c.error);
      if (c.error == noText)
        EXPECT_EQ(reply.errorMessage(), QStringLiteral("Could not find the text for parsing."));
      else
        EXPECT_TRUE(reply.errorMessage().contains(QStringLiteral("1 MiB")));
    }
    EXPECT_EQ(handedOff(), c.handedOff ? std::optional<std::string>(c.handedOff) : std::nullopt);
  }
  // Exactly at the limit is still taken.
  EXPECT_EQ(callService({{"text/plain", atLimit}}).type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(handedOff()->size(), kHandOffLimit);
}

TEST_F(ServicesEndpointTest, ASecondLaunchAsksTheFirstToReopen) {
  const int before = reopened_;
  // The second launch blocks on its call, so it runs on a thread of its own while this
  // one serves the first instance.
  std::packaged_task<ServicesEndpoint::Launch()> second([] {
    ServicesEndpoint endpoint(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second")));
    return endpoint.start();
  });
  std::future<ServicesEndpoint::Launch> launch = second.get_future();
  std::thread thread(std::move(second));
  const bool answered = serveUntil(
      [&] { return launch.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  thread.join();
  ASSERT_TRUE(answered);
  EXPECT_EQ(launch.get(), ServicesEndpoint::Launch::handedOver);
  EXPECT_EQ(reopened_, before + 1);
}

TEST_F(ServicesEndpointTest, SendHandsOverStandardInputAndReportsRefusals) {
  Run run = runSend("Hello from a pipe");
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_EQ(handedOff(), "Hello from a pipe");

  handedOff_.reset();
  run = runSend("\xFF\xFE\xFD");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.errors.contains(QStringLiteral("Could not find the text for parsing.")))
      << run.errors.toStdString();
  EXPECT_EQ(handedOff(), std::nullopt);

  run = runSend(QByteArray(static_cast<qsizetype>(kHandOffLimit) + 1, 'a'));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.errors.contains(QStringLiteral("larger than the limit")))
      << run.errors.toStdString();
  EXPECT_EQ(handedOff(), std::nullopt);
}

TEST_F(ServicesEndpointTest, SendWithoutInputHasTheRunningTranslatorReadItsSelection) {
  // What the window finds selected when asked; nothing: no program offers a selection.
  std::optional<std::string> selected;
  int asked = 0;
  endpoint_->setSelectionHandler([&](std::function<void(bool found)> done) {
    ++asked;
    if (selected) handedOff_ = selected;
    done(selected.has_value());
  });
  // No X display here, so xclip could not read a selection: only the translator can.
  selected = "selected on Wayland";
  Run run = runSend({});
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(handedOff(), "selected on Wayland");

  handedOff_.reset();
  selected.reset();
  run = runSend({});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.errors.contains(QStringLiteral("No program offers a text selection.")))
      << run.errors.toStdString();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(handedOff(), std::nullopt);

  // The call as another program makes it: answered once the selection was read.
  selected = "selected";
  QDBusConnection client =
      QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
  QDBusPendingCallWatcher watcher(client.asyncCall(QDBusMessage::createMethodCall(
      QString::fromLatin1(kBusName), QString::fromLatin1(kObjectPath),
      QString::fromLatin1(kServicesInterface), QStringLiteral("TranslateSelection"))));
  ASSERT_TRUE(serveUntil([&] { return watcher.isFinished(); }));
  EXPECT_FALSE(watcher.isError()) << watcher.error().message().toStdString();
  EXPECT_EQ(asked, 3);
  endpoint_->setSelectionHandler(nullptr);
}

}  // namespace
}  // namespace verbaloom::dbus

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
