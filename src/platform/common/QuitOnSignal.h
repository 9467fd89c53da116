#pragma once

#include <functional>

namespace verbaloom {

// On SIGTERM, SIGINT or SIGHUP: runs `cleanUp` on the main loop, then ends the event loop,
// so that what the program set up in the compositor does not outlive it. Once per process.
void quitOnSignal(std::function<void()> cleanUp);

}  // namespace verbaloom
