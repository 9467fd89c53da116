#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>

namespace verbaloom::kde {

// Gives KWin the hotkey's bare-modifier tap, both ways a Plasma takes one: Plasma 5's
// [ModifierOnlyShortcuts] entry in kwinrc, which calls our Tap method on the bus, and
// Plasma 6's kglobalaccel action, whose presses come back here. Each Plasma ignores the
// other's way, so a tap is never counted twice. The user's own kwinrc entry for the key is
// kept in our settings and put back when the choice changes, when the hotkey goes off and
// at exit; every other line of kwinrc stays as it was.
class KwinHotkey final : public QObject {
  Q_OBJECT

 public:
  using TapHandler = std::function<void(const std::string& keyName)>;

  explicit KwinHotkey(TapHandler onTap);
  ~KwinHotkey() override;
  KwinHotkey(const KwinHotkey&) = delete;
  KwinHotkey& operator=(const KwinHotkey&) = delete;

  // Moves our entry to `keyName` ("Shift_L", ...); none takes it away.
  void bind(const std::optional<std::string>& keyName);
  // Why the chosen key cannot fire, in one line; empty while nothing is known against it.
  const std::string& problem() const { return problem_; }

 private:
  void writeKwinrc(const std::optional<std::string>& keyName);
  void registerGlobalShortcut(const std::optional<std::string>& keyName);

 private Q_SLOTS:
  void globalShortcutPressed(const QString& component, const QString& action, qlonglong time);

 private:
  TapHandler onTap_;
  std::optional<std::string> bound_;
  std::string problem_;
  bool listening_ = false;
};

}  // namespace verbaloom::kde
