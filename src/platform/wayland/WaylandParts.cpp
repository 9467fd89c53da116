#include "platform/wayland/WaylandParts.h"

#include <cstdlib>
#include <iostream>

#include "platform/wayland/DataControl.h"
#include "settings/Constants.h"
#include "settings/Defaults.h"

namespace verbaloom::wayland {
namespace {

class PrimarySelection final : public SelectionSource {
 public:
  explicit PrimarySelection(DataControl& dataControl) : dataControl_(dataControl) {}
  void request(Reply reply) override {
    if (!dataControl_.hasPrimary()) {
      if (!told_)
        std::cerr << "verbaloom: this compositor's data-control has no primary selection: the "
                     "hotkey cannot read the selection on this desktop yet"
                  << std::endl;
      told_ = true;
      return reply(std::nullopt);
    }
    dataControl_.readText(DataControl::Selection::primary, std::move(reply));
  }

 private:
  DataControl& dataControl_;
  bool told_ = false;
};

// The clipboard of whichever program owns it. What other programs copy is user data: it is
// read only while the user has the clipboard watch on. Our own copies go through the
// toolkit's clipboard (see the program's pasteboard).
class Clipboard final : public Pasteboard {
 public:
  explicit Clipboard(DataControl& dataControl) : dataControl_(dataControl) {
    followWatchSetting();
    observer_ = standardDefaults().addObserver([this] { followWatchSetting(); });
  }
  ~Clipboard() override {
    dataControl_.onClipboardChange(nullptr);
    dataControl_.readClipboard(false);
  }
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;
  std::optional<std::string> text() const override { return dataControl_.clipboardText(); }
  std::uint64_t changeCount() const override { return dataControl_.clipboardChanges(); }
  void replaceWithText(const std::string& /*text*/) override {}
  void setChangeHandler(std::function<void()> changed) override {
    dataControl_.onClipboardChange(std::move(changed));
  }

 private:
  void followWatchSetting() {
    dataControl_.readClipboard(standardDefaults().boolForKey(watchClipboardKey));
  }

  DataControl& dataControl_;
  ObserverHandle observer_;
};

struct Shared {
  bool tried = false;
  std::string problem;
  std::unique_ptr<WaylandParts> parts;
};

Shared& sharedParts() {
  static Shared shared;
  return shared;
}

}  // namespace

WaylandParts::WaylandParts(std::unique_ptr<DataControl> dataControl)
    : dataControl_(std::move(dataControl)) {}

WaylandParts::~WaylandParts() = default;

WaylandParts* WaylandParts::shared(std::string& problem) {
  Shared& s = sharedParts();
  if (!s.tried) {
    s.tried = true;
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (display == nullptr || *display == '\0') {
      s.problem = "not a Wayland session";
    } else if (auto dataControl = connectDataControl(s.problem)) {
      s.parts.reset(new WaylandParts(std::move(dataControl)));
    }
  }
  problem = s.problem;
  return s.parts.get();
}

std::unique_ptr<WaylandParts> WaylandParts::take() {
  return std::move(sharedParts().parts);
}

std::unique_ptr<SelectionSource> WaylandParts::selection() {
  return std::make_unique<PrimarySelection>(*dataControl_);
}

std::unique_ptr<Pasteboard> WaylandParts::clipboard() {
  return std::make_unique<Clipboard>(*dataControl_);
}

std::string WaylandParts::limits() const {
  return dataControl_->hasPrimary() ? std::string()
                                    : "; no primary selection: the hotkey cannot read it yet";
}

}  // namespace verbaloom::wayland
