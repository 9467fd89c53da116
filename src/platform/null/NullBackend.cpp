// A build without the desktop sessions (VERBALOOM_DESKTOP_SESSIONS=OFF): the null session
// always, and no window activation beyond what the toolkit does.

#include "platform/DesktopSession.h"
#include "platform/WindowActivation.h"
#include "platform/null/NullSession.h"

namespace verbaloom {

std::unique_ptr<DesktopSession> openDesktopSession() {
  return std::make_unique<NullSession>("none: hotkey unavailable in this build",
                                       "this build has no desktop sessions");
}

void prepareDesktopForWindows() {}

void requestWindowActivation(std::uintptr_t /*window*/) {}

}  // namespace verbaloom
