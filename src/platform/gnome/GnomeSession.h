#pragma once

#include <memory>
#include <string>

#include "platform/DesktopSession.h"

namespace verbaloom::gnome {

// GNOME Shell on Wayland (org.gnome.Shell on the session bus): the program's Shell
// extension reports the taps, reads the selection and the clipboard and raises the window.
// While the extension is not running the session says what the user has to do, and takes it
// up as soon as it appears. Null, with the reason in `problem`, elsewhere.
std::unique_ptr<DesktopSession> openSession(std::string& problem);

}  // namespace verbaloom::gnome
