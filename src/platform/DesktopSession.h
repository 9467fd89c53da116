#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "window/AppControl.h"
#include "window/KeyInjector.h"
#include "window/Pasteboard.h"
#include "window/SelectionSource.h"

namespace verbaloom {

// What the program can do itself towards a working hotkey, offered as a button beside the
// hotkey's line: its label, and the deed. No label, no button.
struct HotkeyOffer {
  std::string label;
  std::function<void()> accept;
};

// What the hotkey can do on this desktop, as the settings window tells it in one line.
struct HotkeyStatus {
  enum class State {
    active,       // works as chosen
    needsAction,  // works once the user has done the one thing `detail` names
    instruction,  // works once the user has done what `detail`, a sentence of its own, says
    unavailable,  // cannot work here; `detail` says why
  };

  HotkeyStatus() = default;
  HotkeyStatus(State stateNow, std::string why, HotkeyOffer deed = {})
      : state(stateNow), detail(std::move(why)), offer(std::move(deed)) {}

  State state = State::unavailable;
  std::string detail;
  HotkeyOffer offer;
};

// The desktop's side of the program: one implementation per desktop (a folder under
// platform/), chosen once per run by openDesktopSession(). The program makes each input
// port once, when its window is on screen with its first frame painted (app/LateInputPorts.h
// stands in until then), so that connections and extension queries never delay that frame.
// Everything runs on the main thread. A session lives as long as the ports it made.
class DesktopSession {
 public:
  using TapHandler = std::function<void(const std::string& keyName)>;

  virtual ~DesktopSession() = default;
  DesktopSession() = default;
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  // Which session runs, in the words the user reads on standard error and in the settings.
  virtual std::string name() const = 0;
  // Not const: a session may ask its desktop, and its offer acts on the session.
  virtual HotkeyStatus hotkeyStatus() = 0;
  // Runs `changed` whenever hotkeyStatus() may read otherwise than before (a helper of the
  // desktop came or went); one listener, none after an empty function.
  virtual void watchHotkeyStatus(std::function<void()> changed);

  // Modifier transitions the program may watch itself (X11); a silent one elsewhere.
  virtual std::unique_ptr<FlagsMonitor> flagsMonitor();
  // The opt-in copy shortcut; one that does nothing where no program may type into another.
  virtual std::unique_ptr<KeyInjector> keyInjector();
  virtual std::unique_ptr<SelectionSource> selectionSource();
  // The clipboard of other programs where only the compositor can show it to an unfocused
  // program (Wayland data-control); null where the toolkit's own clipboard does.
  virtual std::unique_ptr<Pasteboard> clipboardWatch();
  // Modifier taps the desktop reports by itself, by key name ("Shift_L", ...).
  virtual void startTaps(TapHandler tap);
  // Brings the program's window forward where only the compositor may do it.
  virtual void raiseOwnWindow();
  // Whether an Fn press can reach the program at all. Most keyboards handle Fn in their
  // firmware; when the keymap has no key for it, choosing Fn deserves a word to the user.
  virtual bool fnKeyReachable() const;
  // Whether a minimised window stays within the user's reach (a taskbar or a dock shows
  // it). Where minimising does nothing, putting the program away hides its windows.
  virtual bool canMinimize() const;
};

// The first session in the fixed order of desktops that can serve this one, the null
// session when none can. Told once on standard error.
std::unique_ptr<DesktopSession> openDesktopSession();

// What the desktop must know before the program's first window maps (on sway: that our
// windows float). Quick: the session itself is opened after the first frame.
void prepareDesktopForWindows();

}  // namespace verbaloom
