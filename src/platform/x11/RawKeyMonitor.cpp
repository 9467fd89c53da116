#include "platform/x11/RawKeyMonitor.h"

// Qt before Xlib: Xlib defines macros (Bool, Status) that break Qt headers.
#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/x11/KeyCodes.h"

namespace verbaloom::x11 {
namespace {

using Clock = OwnKeyEvents::Clock;

class RawKeyMonitor final : public FlagsMonitor {
 public:
  RawKeyMonitor(Display* display, int xiOpcode, std::shared_ptr<OwnKeyEvents> ownEvents,
                std::function<bool(unsigned long)> isOwnWindow)
      : display_(display),
        xiOpcode_(xiOpcode),
        ownEvents_(std::move(ownEvents)),
        isOwnWindow_(std::move(isOwnWindow)),
        notifier_(ConnectionNumber(display), QSocketNotifier::Read) {
    loadKeymap();
    findXTestKeyboard();
    loadKeyState();
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { readEvents(); });
    // Replies to the set-up requests may have pulled events into Xlib's queue, where the
    // socket notifier would never see them.
    readEvents();
  }

  ~RawKeyMonitor() override {
    notifier_.setEnabled(false);
    XCloseDisplay(display_);
  }

  RawKeyMonitor(const RawKeyMonitor&) = delete;
  RawKeyMonitor& operator=(const RawKeyMonitor&) = delete;

  void install(std::function<void(std::uint16_t)> handler) override {
    handler_ = std::move(handler);
  }

 private:
  void readEvents() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
        loadKeymap();
        continue;
      }
      XGenericEventCookie* cookie = &event.xcookie;
      if (event.type != GenericEvent || cookie->extension != xiOpcode_) continue;
      if (!XGetEventData(display_, cookie)) continue;
      switch (cookie->evtype) {
        case XI_RawKeyPress:
        case XI_RawKeyRelease:
          onRawKey(*static_cast<const XIRawEvent*>(cookie->data), cookie->evtype == XI_RawKeyPress);
          break;
        default:
          break;
      }
      XFreeEventData(display_, cookie);
    }
  }

  void onRawKey(const XIRawEvent& event, bool press) {
    const auto xkey = static_cast<std::uint32_t>(event.detail);
    const bool fromXTest = xtestKeyboard_ < 0 || event.sourceid == xtestKeyboard_;
    const bool ours = ownEvents_->claim(xkey, press, fromXTest, Clock::now());
    if (!filter_.accept(xkey, press) || ours) return;
    const std::uint16_t code = xkey < codes_.size() ? codes_[xkey] : 0;
    if (code == 0 || !handler_) return;
    if (ownWindowFocused()) return;
    handler_(code);
  }

  // Asked of the server rather than of Qt, which reports the program inactive only some
  // time after the focus has gone; a quick double press in the next program would be lost.
  bool ownWindowFocused() {
    if (!isOwnWindow_) return false;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus != None && focus != PointerRoot && isOwnWindow_(focus);
  }

  void loadKeymap() {
    int minKey = 0, maxKey = 0;
    XDisplayKeycodes(display_, &minKey, &maxKey);
    codes_.fill(0);
    for (int key = std::max(minKey, 0); key <= maxKey && key < int(codes_.size()); ++key) {
      const KeySym sym = XkbKeycodeToKeysym(display_, static_cast<KeyCode>(key), 0, 0);
      codes_[static_cast<std::size_t>(key)] = keyCodeForKeysym(static_cast<std::uint32_t>(sym));
    }
  }

  // Our injected keys arrive from the server's XTest slave keyboard, which the server
  // makes at start and keeps.
  void findXTestKeyboard() {
    xtestKeyboard_ = -1;
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
      const XIDeviceInfo& device = devices[i];
      if (device.use == XISlaveKeyboard && device.name != nullptr &&
          std::strstr(device.name, "XTEST") != nullptr) {
        xtestKeyboard_ = device.deviceid;
        break;
      }
    }
    XIFreeDeviceInfo(devices);
  }

  // A key already held when the program starts is down, so its release is no transition.
  void loadKeyState() {
    std::array<char, 32> keys{};
    XQueryKeymap(display_, keys.data());
    for (std::uint32_t key = 0; key < 256; ++key)
      filter_.setDown(key,
                      (std::uint32_t{static_cast<unsigned char>(keys[key / 8])} >> (key % 8)) & 1U);
  }

  Display* display_;
  int xiOpcode_;
  std::shared_ptr<OwnKeyEvents> ownEvents_;
  std::function<bool(unsigned long)> isOwnWindow_;
  std::function<void(std::uint16_t)> handler_;
  TransitionFilter filter_;
  std::array<std::uint16_t, 256> codes_{};
  int xtestKeyboard_ = -1;
  QSocketNotifier notifier_;
};

bool selectRawKeys(Display* display) {
  std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
  XISetMask(bits.data(), XI_RawKeyPress);
  XISetMask(bits.data(), XI_RawKeyRelease);
  XIEventMask mask{};
  mask.deviceid = XIAllMasterDevices;
  mask.mask_len = static_cast<int>(bits.size());
  mask.mask = bits.data();
  return XISelectEvents(display, DefaultRootWindow(display), &mask, 1) == Success;
}

}  // namespace

std::unique_ptr<FlagsMonitor> openRawKeyMonitor(std::shared_ptr<OwnKeyEvents> ownEvents,
                                                std::function<bool(unsigned long)> isOwnWindow,
                                                std::string& problem) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    problem = "verbaloom: cannot open the X display: the global hotkey is off";
    return nullptr;
  }
  int xiOpcode = 0, event = 0, error = 0;
  // Announcing 2.2 matters: the server sends raw events to 2.0 clients only while no other
  // client grabs the keyboard, so a menu open in another program would hide the hotkey.
  int major = 2, minor = 2;
  if (!XQueryExtension(display, "XInputExtension", &xiOpcode, &event, &error) ||
      XIQueryVersion(display, &major, &minor) != Success || !selectRawKeys(display)) {
    XCloseDisplay(display);
    problem = "verbaloom: the X server has no XInput 2: the global hotkey is off";
    return nullptr;
  }
  XFlush(display);
  return std::make_unique<RawKeyMonitor>(display, xiOpcode, std::move(ownEvents),
                                         std::move(isOwnWindow));
}

}  // namespace verbaloom::x11
