/*
 * Checks that displayNotice turns a DisplayProbe (display name, Wayland session, whether the
 * display opened, whether it is XWayland) into one diagnostic line. The line is empty for an
 * opened plain X11 display, and otherwise names what limits the hotkey.
 */
#include "platform/x11/DisplayNotice.h"

#include <gtest/gtest.h>

#include <string>

namespace verbaloom::x11 {
namespace {

TEST(DisplayNotice, OneClearLinePerSituation) {
  struct Case {
    const char* displayName;
    bool waylandSession, opened, xwayland;
    const char* line;
  };
  const Case cases[] = {
      {":0", false, true, false, ""},
      {":0", true, true, true,
       "verbaloom: running under XWayland: the hotkey and the selection reach X11 "
       "programs only"},
      {"", true, false, false,
       "verbaloom: Wayland session without XWayland: the global hotkey is off"},
      {"", false, false, false,
       "verbaloom: no X display (DISPLAY is not set): the global hotkey is off"},
      {":9", false, false, false,
       "verbaloom: cannot open X display \":9\": the global hotkey is off"},
  };
  // Each case also requires the line to contain no newline.
  for (const auto& c : cases) {
    DisplayProbe probe;
    probe.displayName = c.displayName;
    probe.waylandSession = c.waylandSession;
    probe.opened = c.opened;
    probe.xwayland = c.xwayland;
    const std::string line = displayNotice(probe);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace verbaloom::x11
