#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace verbaloom::gnome {

// A selection as the extension hands it over: MIME type to bytes.
using SelectionData = std::map<std::string, std::string>;

// The program's side of its GNOME Shell extension (data/gnome-shell/), which owns a name on
// the session bus while it is enabled. The extension reports the hotkey's taps to the
// program's own Hotkey.Tap method; everything else is asked here. Calls made while it is
// away are dropped, and the chosen key is given again when it appears.
class ShellExtension final : public QObject {
  Q_OBJECT

 public:
  using SelectionReply = std::function<void(std::optional<SelectionData>)>;

  ShellExtension();
  ~ShellExtension() override;
  ShellExtension(const ShellExtension&) = delete;
  ShellExtension& operator=(const ShellExtension&) = delete;

  // Why the extension does not run, and what turns it on.
  struct Absence {
    std::string instruction;   // a sentence the user reads
    bool canSwitchOn = false;  // the Shell has it and switchOn() may start it
  };

  bool present() const { return present_; }
  // Asks the Shell, which knows the extensions it found when it started: nothing while the
  // extension runs.
  std::optional<Absence> absence() const;
  // Switches the extension on as Extensions does (the Shell adds it to the user's list of
  // enabled extensions); the presence handler runs when it is up, or at once on a refusal.
  void switchOn();
  // Runs `changed` when the extension comes or goes; one listener.
  void setPresenceHandler(std::function<void()> changed) { presenceChanged_ = std::move(changed); }

  // The key Mutter's tap detector is pointed at ("Shift_L", ...); none gives back the
  // user's own.
  void setHotkey(const std::optional<std::string>& keyName);
  // "primary" or "clipboard"; the reply runs once, with nothing when the extension is away
  // or refuses.
  void readSelection(const QString& which, SelectionReply reply);
  void raiseOwnWindow();
  // Runs `changed` when another program has copied; one listener.
  void setClipboardHandler(std::function<void()> changed) {
    clipboardChanged_ = std::move(changed);
  }

 private Q_SLOTS:
  void clipboardChangedSignal();

 private:
  void appeared();
  void presenceChanged();
  void call(const QString& method, const QList<QVariant>& arguments);

  bool present_ = false;
  std::optional<std::string> hotkey_;
  bool told_ = false;
  std::function<void()> clipboardChanged_;
  std::function<void()> presenceChanged_;
};

}  // namespace verbaloom::gnome
