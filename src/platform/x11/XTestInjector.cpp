/*
 * Posts Control+C through XTest on its own X connection, so the program in front copies its
 * selection. postCopyShortcut drains pending keymap events, then sends at once if no modifier key
 * is down; otherwise a QTimer polls until all modifiers are up or the wait ends. inject skips
 * terminals and keymaps that lack the keys, and tells the shared OwnKeyEvents about its Control
 * press. The injector owns the connection and the modifier map and frees both when destroyed.
 */
#include "platform/x11/XTestInjector.h"

// Qt before Xlib: Xlib defines macros (Bool, Status) that break Qt headers.
#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <iostream>

#include "platform/x11/Terminals.h"

namespace verbaloom::x11 {
namespace {

using Clock = OwnKeyEvents::Clock;

// The copy shortcut waits at most this long for the user to let go of the modifiers.
constexpr std::chrono::milliseconds kReleaseWait{1000};
// With the one-second wait, this allows up to 100 polls of the key state.
constexpr std::chrono::milliseconds kReleasePoll{10};

class XTestInjector final : public KeyInjector {
 public:
  XTestInjector(Display* display, std::shared_ptr<OwnKeyEvents> ownEvents)
      : display_(display), ownEvents_(std::move(ownEvents)) {
    // May be null; modifierHeld then reports no modifier, and the shortcut is sent at once.
    modifiers_ = XGetModifierMapping(display_);
    poll_.setInterval(kReleasePoll);
    QObject::connect(&poll_, &QTimer::timeout, [this] { waitForRelease(); });
  }

  ~XTestInjector() override {
    poll_.stop();
    if (modifiers_ != nullptr) XFreeModifiermap(modifiers_);
    XCloseDisplay(display_);
  }

  XTestInjector(const XTestInjector&) = delete;
  XTestInjector& operator=(const XTestInjector&) = delete;

  void postCopyShortcut() override {
    if (poll_.isActive()) return;  // a copy is already waiting; one is enough
    // Pending MappingNotify events are taken in first, so the held-modifier check uses the current
    // modifier map.
    readEvents();
    if (!modifierHeld()) {
      inject();
      return;
    }
    // The deadline is set only here, so later calls while the timer runs neither extend nor
    // restart the wait.
    deadline_ = Clock::now() + kReleaseWait;
    poll_.start();
  }

 private:
  // Ctrl+C while the user still holds Shift, Alt or Super would be another shortcut
  // (Ctrl+Shift+C opens developer tools in some programs), so nothing is sent then.
  void waitForRelease() {
    if (!modifierHeld()) {
      poll_.stop();
      inject();
    } else if (Clock::now() >= deadline_) {
      poll_.stop();
      std::cerr << "verbaloom: a modifier key was still held after 1 s: the selection was "
                   "not copied"
                << std::endl;
    }
  }

  void inject() {
    if (terminalInFront()) {
      std::cerr << "verbaloom: the program in front is a terminal, where Control+C "
                   "interrupts: the selection was not copied"
                << std::endl;
      return;
    }
    const KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
    const KeyCode c = XKeysymToKeycode(display_, XK_c);
    if (control == 0 || c == 0) {
      std::cerr << "verbaloom: the keyboard map has no Control_L or C key: the selection "
                   "was not copied"
                << std::endl;
      return;
    }
    // OwnKeyEvents hears of the Control press before it is posted, together with the time of
    // posting.
    ownEvents_->expectPressAndRelease(control, Clock::now());
    XTestFakeKeyEvent(display_, control, True, CurrentTime);
    XTestFakeKeyEvent(display_, c, True, CurrentTime);
    XTestFakeKeyEvent(display_, c, False, CurrentTime);
    // Control goes down before c and up after it, so the server sees c pressed while Control is
    // held.
    XTestFakeKeyEvent(display_, control, False, CurrentTime);
    // Flushed so the requests leave at once rather than waiting in Xlib's buffer.
    XFlush(display_);
  }

  // The window manager's active window, else the input focus, and its WM_CLASS.
  bool terminalInFront() {
    Window window = None;
    const Atom active = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), active, 0, 1, False, XA_WINDOW,
                           &type, &format, &items, &after, &data) == Success &&
        data != nullptr) {
      // Xlib hands 32-bit property items back as unsigned long, hence the read through that type.
      if (type == XA_WINDOW && format == 32 && items == 1)
        window = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
      XFree(data);
    }
    if (window == None) {
      int revert = 0;
      XGetInputFocus(display_, &window, &revert);
    }
    // PointerRoot means focus follows the pointer, with no single window to check.
    if (window == None || window == PointerRoot) return false;
    XClassHint hint{};
    if (XGetClassHint(display_, window, &hint) == 0) return false;
    // A match on either half of WM_CLASS against the terminal list is enough.
    const bool terminal = (hint.res_name != nullptr && isKnownTerminal(hint.res_name)) ||
                          (hint.res_class != nullptr && isKnownTerminal(hint.res_class));
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    return terminal;
  }

  bool modifierHeld() {
    if (modifiers_ == nullptr) return false;
    std::array<char, 32> keys{};
    XQueryKeymap(display_, keys.data());
    // The map has eight modifiers with max_keypermod keycode slots each; unused slots hold 0.
    const int entries = 8 * modifiers_->max_keypermod;
    for (int i = 0; i < entries; ++i) {
      const unsigned key = modifiers_->modifiermap[i];
      // XQueryKeymap gives one bit per keycode: keycode 37, for example, is bit 5 of byte 4.
      if (key != 0 && ((unsigned{static_cast<unsigned char>(keys[key / 8])} >> (key % 8)) & 1U))
        return true;
    }
    return false;
  }

  // The server sends every client keymap changes; take them in so they neither pile up in
  // Xlib's queue nor leave the modifier list stale.
  void readEvents() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != MappingNotify) continue;
      XRefreshKeyboardMapping(&event.xmapping);
      if (event.xmapping.request == MappingModifier) {
        if (modifiers_ != nullptr) XFreeModifiermap(modifiers_);
        modifiers_ = XGetModifierMapping(display_);
      }
    }
  }

  Display* display_;
  std::shared_ptr<OwnKeyEvents> ownEvents_;
  XModifierKeymap* modifiers_ = nullptr;
  QTimer poll_;
  Clock::time_point deadline_{};
};

}  // namespace

// Opens its own display connection, which the returned injector then owns and closes.
std::unique_ptr<KeyInjector> openXTestInjector(std::shared_ptr<OwnKeyEvents> ownEvents,
                                               std::string& problem) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    problem = "verbaloom: cannot open the X display: the Control+C fallback is off";
    return nullptr;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    XCloseDisplay(display);
    problem = "verbaloom: the X server has no XTEST extension: the Control+C fallback is off";
    return nullptr;
  }
  return std::make_unique<XTestInjector>(display, std::move(ownEvents));
}

}  // namespace verbaloom::x11
