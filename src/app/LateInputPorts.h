#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "window/AppControl.h"
#include "window/KeyInjector.h"
#include "window/Pasteboard.h"
#include "window/SelectionSource.h"

namespace verbaloom {

// The system-wide input ports, given to the window controller at once and attached to the
// real backend once the window is on screen: the backend's X connections and extension
// queries need not delay the first frame. Until attached nothing listens for the hotkey,
// so no copy can be asked for either.
class LateFlagsMonitor final : public FlagsMonitor {
 public:
  void install(std::function<void(std::uint16_t keyCode)> handler) override;
  // The handler installed so far (if any) moves on to `monitor`.
  void attach(std::unique_ptr<FlagsMonitor> monitor);

 private:
  std::function<void(std::uint16_t)> handler_;
  std::unique_ptr<FlagsMonitor> monitor_;
};

class LateKeyInjector final : public KeyInjector {
 public:
  void postCopyShortcut() override;
  void attach(std::unique_ptr<KeyInjector> injector);

 private:
  std::unique_ptr<KeyInjector> injector_;
};

// Until attached, no program's selection can be read.
class LateSelectionSource final : public SelectionSource {
 public:
  void request(Reply reply) override;
  void attach(std::unique_ptr<SelectionSource> source);

 private:
  std::unique_ptr<SelectionSource> source_;
};

// The clipboard as the watch reads it: the desktop's view of other programs' copies once
// attached (where only the compositor shows it to an unfocused program), the toolkit's
// before that and elsewhere. The copy control always writes through the toolkit. Changes
// are told from whichever of the two is read.
class LatePasteboard final : public Pasteboard {
 public:
  explicit LatePasteboard(Pasteboard& own);
  ~LatePasteboard() override;
  LatePasteboard(const LatePasteboard&) = delete;
  LatePasteboard& operator=(const LatePasteboard&) = delete;

  std::optional<std::string> text() const override;
  std::uint64_t changeCount() const override;
  void replaceWithText(const std::string& text) override;
  void setChangeHandler(std::function<void()> changed) override;
  void attach(std::unique_ptr<Pasteboard> watch);

 private:
  void changed() const;

  Pasteboard& own_;
  std::unique_ptr<Pasteboard> watch_;
  std::uint64_t base_ = 0;  // keeps the count growing across the attach
  std::function<void()> changed_;
};

}  // namespace verbaloom
