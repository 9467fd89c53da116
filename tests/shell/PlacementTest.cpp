// Where windows open: the translator window where the user left it, the settings beside it,
// and any window whole on its screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <optional>

#include "app/WindowPlacement.h"
#include "platform/qt/ScreenFit.h"
#include "settings/Constants.h"
#include "settings/HistorySettings.h"
#include "settings/MemoryDefaults.h"

namespace verbaloom {
namespace {

// The primary screen's available geometry, the area in which these tests expect windows to be
// centred and kept whole.
QRect freeArea() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

// A stored frame is read as "x y width height"; only a well-formed frame with a nonzero size that
// a screen still shows is expected to be applied as it is, while any other leaves the window at
// the size it had, centred on the free area.
TEST(WindowPlacement, RestoresOnlyAPlaceTheScreenStillShowsAndCentresTheRest) {
  struct Case {
    const char* stored;
    std::optional<QRect> restored;  // nothing: centred at the size it had
  };
  // Extra blanks around and between the numbers are accepted; an origin far off every screen, a
  // zero width, only three numbers, or a word in place of a number each fall back to centring.
  const Case cases[] = {
      {"50 60 400 300", QRect(50, 60, 400, 300)},
      {"  50   60 400 300 ", QRect(50, 60, 400, 300)},
      {"-5000 -5000 400 300", std::nullopt},  // a screen no longer there
      {"50 60 0 300", std::nullopt},
      {"50 60 400", std::nullopt},
      {"fifty 60 400 300", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // A fresh store for each case, installed as the standard defaults before the placement is
    // built, so the placement reads this case's string and no earlier one.
    auto store = std::make_shared<MemoryDefaults>();
    store->setString(windowFrameKey, c.stored);
    setStandardDefaults(store);
    QWidget window;
    window.setGeometry(10, 20, 200, 100);
    const QRect before = window.geometry();
    WindowPlacement placement(&window);
    // The expected fallback: the window's size from before the placement, centred on the free
    // area.
    QRect centred(QPoint(), before.size());
    centred.moveCenter(freeArea().center());
    const QRect now(window.pos(), window.size());
    if (c.restored) {
      EXPECT_EQ(now, *c.restored);
    } else {
      EXPECT_EQ(now.size(), before.size());
      // The two centrings may differ by a pixel or two, so the check allows a Manhattan distance
      // of up to 2 rather than exact equality.
      EXPECT_LE((now.center() - centred.center()).manhattanLength(), 2);
    }
  }
  // Installs an empty store again so later tests do not read this test's frame.
  setStandardDefaults(std::make_shared<MemoryDefaults>());
}

// The frame is expected to be written when the window hides, taken at that moment; a later window
// under the same key opens there, and a window under another key stores and restores its frame
// separately.
TEST(WindowPlacement, StoresThePlaceWhenTheWindowHides) {
  auto store = std::make_shared<MemoryDefaults>();
  setStandardDefaults(store);
  QWidget window;
  {
    // Inner scope: this placement is destroyed before the next window and placement are created.
    WindowPlacement placement(&window);
    window.setGeometry(70, 80, 320, 240);
    window.show();
    window.move(90, 100);
    window.hide();
    // The move to 90,100 came after the frame was set, so the stored string holds the frame at
    // hide time, not 70,80.
    EXPECT_EQ(store->stringForKey(windowFrameKey), "90 100 320 240");
  }
  // A later run opens it there.
  QWidget next;
  WindowPlacement placement(&next);
  EXPECT_EQ(QRect(next.pos(), next.size()), QRect(90, 100, 320, 240));

  // Another window keeps its own place, under its own key.
  QWidget history;
  {
    WindowPlacement own(&history, historyWindowFrameKey);
    history.setGeometry(70, 80, 500, 400);
    history.show();
    history.move(200, 210);
    history.hide();
  }
  EXPECT_EQ(store->stringForKey(historyWindowFrameKey), "200 210 500 400");
  // Storing the history window's frame leaves the main window's key as it was.
  EXPECT_EQ(store->stringForKey(windowFrameKey), "90 100 320 240");
  QWidget historyAgain;
  WindowPlacement own(&historyAgain, historyWindowFrameKey);
  EXPECT_EQ(QRect(historyAgain.pos(), historyAgain.size()), QRect(200, 210, 500, 400));
  setStandardDefaults(std::make_shared<MemoryDefaults>());
}

// With room to the anchor's right, the window is expected there, top-aligned with the anchor;
// without room it goes to the left; either way it stays inside the free area.
TEST(ScreenFit, BesideTheAnchorAndWholeOnScreen) {
  const QRect area = freeArea();
  QWidget anchor;
  anchor.setGeometry(area.x() + 40, area.y() + 30, 200, 150);
  QWidget window;
  window.resize(160, 120);
  placeBeside(&window, &anchor);
  EXPECT_GE(window.x(), anchor.geometry().right());  // to its right
  EXPECT_EQ(window.y(), anchor.y());

  // The anchor's right edge is now 20 pixels from the area's edge, too little for the 160-pixel
  // window, so the left side is expected.
  anchor.move(area.right() - 220, area.y() + 30);  // no room on the right: to its left
  placeBeside(&window, &anchor);
  EXPECT_LE(window.x() + window.width(), anchor.x());
  EXPECT_TRUE(area.contains(window.geometry()));

  QWidget big;
  big.resize(area.width() * 2, area.height() * 2);
  // The window is twice the area in both dimensions, so containment can only hold if fitOnScreen
  // also reduces its size, not just its position.
  fitOnScreen(&big);
  EXPECT_TRUE(area.contains(big.geometry())) << big.geometry().x() << "," << big.geometry().y();
}

}  // namespace
}  // namespace verbaloom
