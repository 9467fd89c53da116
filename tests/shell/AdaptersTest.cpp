#include <gtest/gtest.h>

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTimer>

#include "EventLoop.h"
#include "app/LateInputPorts.h"
#include "platform/qt/QtPasteboard.h"
#include "platform/qt/QtScheduler.h"
#include "support/FakePorts.h"

namespace verbaloom {
namespace {

using test::runUntil;

// A later timer that has fired proves the loop ran past anything due before it.
void runPast(QtScheduler& scheduler, double seconds) {
  bool passed = false;
  scheduler.schedule(seconds, false, [&](Timer&) { passed = true; });
  ASSERT_TRUE(runUntil([&] { return passed; }));
}

TEST(QtScheduler, OneShotFiresOnceAndIsThenInvalid) {
  QtScheduler scheduler;
  int fired = 0;
  bool validInside = false;
  Timer timer = scheduler.schedule(0.0, false, [&](Timer& self) {
    ++fired;
    validInside = self.isValid();
  });
  EXPECT_TRUE(timer.isValid());
  ASSERT_TRUE(runUntil([&] { return fired == 1; }));
  EXPECT_FALSE(validInside);
  EXPECT_FALSE(timer.isValid());
  runPast(scheduler, 0.03);
  EXPECT_EQ(fired, 1);
}

TEST(QtScheduler, InvalidatedTimersNeverFireAgain) {
  QtScheduler scheduler;
  int repeats = 0;
  Timer repeating = scheduler.schedule(0.001, true, [&](Timer& self) {
    if (++repeats == 3) self.invalidate();
  });
  int cancelled = 0;
  Timer early = scheduler.schedule(0.0, false, [&](Timer&) { ++cancelled; });
  early.invalidate();

  ASSERT_TRUE(runUntil([&] { return repeats == 3; }));
  runPast(scheduler, 0.03);
  EXPECT_EQ(repeats, 3);
  EXPECT_FALSE(repeating.isValid());
  EXPECT_EQ(cancelled, 0);
}

TEST(QtScheduler, NothingFiresWhileAModalAlertIsUp) {
  QtScheduler scheduler;
  int oneShot = 0;
  int repeating = 0;
  scheduler.schedule(0.0, false, [&](Timer&) { ++oneShot; });
  Timer watch = scheduler.schedule(0.001, true, [&](Timer&) { ++repeating; });

  QDialog alert;
  alert.setModal(true);
  alert.show();
  bool passed = false;
  QTimer::singleShot(30, [&] { passed = true; });
  ASSERT_TRUE(runUntil([&] { return passed; }));
  EXPECT_EQ(oneShot, 0);
  EXPECT_EQ(repeating, 0);

  alert.hide();
  ASSERT_TRUE(runUntil([&] { return oneShot == 1 && repeating > 0; }));
  watch.invalidate();
}

TEST(QtPasteboard, FollowsEveryOwnerAndOffersOnlyText) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  QtPasteboard pasteboard(clipboard);
  // Every step of the count is told, so a watch can sleep in between.
  const std::uint64_t start = pasteboard.changeCount();
  std::uint64_t told = 0;
  pasteboard.setChangeHandler([&] {
    ++told;
    EXPECT_EQ(pasteboard.changeCount(), start + told);
  });

  std::uint64_t changes = pasteboard.changeCount();
  pasteboard.replaceWithText("Grüße aus Köln");
  EXPECT_EQ(pasteboard.text(), "Grüße aus Köln");
  EXPECT_EQ(clipboard->text().toStdString(), "Grüße aus Köln");
  EXPECT_GT(pasteboard.changeCount(), changes);
  // The same text copied again is a new copy.
  changes = pasteboard.changeCount();
  clipboard->setText(QStringLiteral("Grüße aus Köln"));
  ASSERT_TRUE(runUntil([&] { return pasteboard.changeCount() > changes; }));

  // Another owner: the cached text must not outlive the change.
  auto* image = new QMimeData;
  image->setImageData(QImage(4, 4, QImage::Format_RGB32));
  clipboard->setMimeData(image);
  ASSERT_TRUE(runUntil([&] { return !pasteboard.text(); }));

  clipboard->setText(QStringLiteral("second owner"));
  ASSERT_TRUE(runUntil([&] { return pasteboard.text() == "second owner"; }));
  clipboard->clear();
  ASSERT_TRUE(runUntil([&] { return !pasteboard.text(); }));
  EXPECT_EQ(pasteboard.changeCount(), start + told);
  EXPECT_GE(told, 5u);

  pasteboard.setChangeHandler(nullptr);
  clipboard->setText(QStringLiteral("nobody listens"));
  ASSERT_TRUE(runUntil([&] { return pasteboard.text() == "nobody listens"; }));
}

// A password manager's copy is never text to translate; our own copy says it is ours, so
// that a watch seeing it through the compositor need not read it back.
TEST(QtPasteboard, KeepsSecretsAndMarksItsOwnCopies) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  QtPasteboard pasteboard(clipboard);
  const auto copyMarked = [clipboard](const char* text, const QByteArray& hint) {
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(text));
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), hint);
    clipboard->setMimeData(data);
  };
  copyMarked("hunter2", "secret");
  ASSERT_TRUE(runUntil([&] { return clipboard->text() == QStringLiteral("hunter2"); }));
  EXPECT_EQ(pasteboard.text(), std::nullopt);
  copyMarked("not a secret", "public");
  ASSERT_TRUE(runUntil([&] { return pasteboard.text() == "not a secret"; }));

  pasteboard.replaceWithText("our result");
  const QMimeData* ours = clipboard->mimeData();
  ASSERT_NE(ours, nullptr);
  EXPECT_TRUE(ours->hasFormat(QStringLiteral("application/x-verbaloom-copy")));
  EXPECT_EQ(ours->text(), QStringLiteral("our result"));
}

// Before the desktop's view of the clipboard is attached the toolkit's changes are told;
// afterwards only the desktop's, with a count that never goes back. The attach itself is no
// copy: what the clipboard held at start-up must not be translated and sent.
TEST(LatePasteboard, TellsTheChangesOfTheClipboardItReads) {
  test::FakePasteboard own;
  LatePasteboard late(own);
  int told = 0;
  late.setChangeHandler([&] { ++told; });
  std::uint64_t count = late.changeCount();

  own.copy("toolkit");
  EXPECT_EQ(told, 1);
  EXPECT_GT(late.changeCount(), count);
  EXPECT_EQ(late.text(), "toolkit");

  auto desktop = std::make_unique<test::FakePasteboard>();
  test::FakePasteboard& watch = *desktop;
  watch.content = "desktop";
  count = late.changeCount();
  late.attach(std::move(desktop));
  EXPECT_EQ(told, 1);
  EXPECT_EQ(late.changeCount(), count);
  EXPECT_EQ(late.text(), "desktop");

  count = late.changeCount();
  watch.copy("copied elsewhere");
  EXPECT_EQ(told, 2);
  EXPECT_GT(late.changeCount(), count);

  // Our own copy goes through the toolkit and comes back through the desktop's view.
  late.replaceWithText("ours");
  EXPECT_EQ(own.content, "ours");
  EXPECT_EQ(told, 2);

  // A view that has counted more than the toolkit: the count still never goes back.
  auto busy = std::make_unique<test::FakePasteboard>();
  for (int i = 0; i < 50; ++i) busy->copy("many");
  count = late.changeCount();
  late.attach(std::move(busy));
  EXPECT_GE(late.changeCount(), count);
}

}  // namespace
}  // namespace verbaloom
