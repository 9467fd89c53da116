#pragma once

namespace verbaloom {

// On SIGTERM, SIGINT or SIGHUP the event loop ends as after Quit, so that the program's
// destructors run: a window place not yet saved is saved, and what the program set up in
// the compositor does not outlive it. Once per process, after the application object.
void quitOnSignal();

}  // namespace verbaloom
