#include "platform/wayland/DataControl.h"

#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>

#include <QObject>
#include <QSocketNotifier>
#include <algorithm>
#include <array>
#include <cstring>
#include <iostream>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "ext-data-control-v1-client-protocol.h"
#include "platform/common/ClipboardTypes.h"
#include "platform/common/Latin1.h"
#include "platform/wayland/PipeReader.h"
#include "window/SelectionSource.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace verbaloom::wayland {
namespace {

constexpr int kClipboardWaitMs = 2000;
constexpr auto kPrimaryWaitMs = static_cast<int>(selectionWait.count());
constexpr std::size_t kTextLimit = std::size_t{4} << 20;
constexpr std::size_t kHintLimit = 64;

// Text forms in order of preference; the last one is Latin-1.
constexpr std::array<std::string_view, 4> kTextTypes{"text/plain;charset=utf-8", "UTF8_STRING",
                                                     "text/plain", "STRING"};

// The two protocols have the same requests and events; each gets the same code through
// these few names. Left as written: clang-format 14 joins the short functions of a macro
// into one line and 19 splits them, and no version of it is in both Debian 12 and 13.
// clang-format off
#define VERBALOOM_DATA_CONTROL_TRAITS(Traits, p)                                                   \
  struct Traits {                                                                                  \
    using Manager = p##_manager_v1;                                                                \
    using Device = p##_device_v1;                                                                  \
    using Offer = p##_offer_v1;                                                                    \
    using DeviceListener = p##_device_v1_listener;                                                 \
    using OfferListener = p##_offer_v1_listener;                                                   \
    static Device* device(Manager* m, wl_seat* s) { return p##_manager_v1_get_data_device(m, s); } \
    static void listen(Device* d, const DeviceListener* l, void* data) {                           \
      p##_device_v1_add_listener(d, l, data);                                                      \
    }                                                                                              \
    static void listen(Offer* o, const OfferListener* l, void* data) {                             \
      p##_offer_v1_add_listener(o, l, data);                                                       \
    }                                                                                              \
    static void receive(Offer* o, const char* type, int fd) { p##_offer_v1_receive(o, type, fd); } \
    static void destroy(Offer* o) { p##_offer_v1_destroy(o); }                                     \
    static void destroy(Device* d) { p##_device_v1_destroy(d); }                                   \
    static void destroy(Manager* m) { p##_manager_v1_destroy(m); }                                 \
  };
// clang-format on
VERBALOOM_DATA_CONTROL_TRAITS(Ext, ext_data_control)
VERBALOOM_DATA_CONTROL_TRAITS(Wlr, zwlr_data_control)
#undef VERBALOOM_DATA_CONTROL_TRAITS

// What the registry offers that matters here.
struct Globals {
  wl_seat* seat = nullptr;
  ext_data_control_manager_v1* ext = nullptr;
  zwlr_data_control_manager_v1* wlr = nullptr;
  std::uint32_t wlrVersion = 0;
};

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
  auto& g = *static_cast<Globals*>(data);
  const std::string_view iface(interface);
  if (iface == wl_seat_interface.name && g.seat == nullptr) {
    g.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (iface == ext_data_control_manager_v1_interface.name && g.ext == nullptr) {
    g.ext = static_cast<ext_data_control_manager_v1*>(
        wl_registry_bind(registry, name, &ext_data_control_manager_v1_interface, 1));
  } else if (iface == zwlr_data_control_manager_v1_interface.name && g.wlr == nullptr) {
    g.wlrVersion = std::min<std::uint32_t>(version, 2);
    g.wlr = static_cast<zwlr_data_control_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, g.wlrVersion));
  }
}

void globalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener kRegistryListener{global, globalRemove};

// The connection, its registry and seat, dispatched from the main loop.
class Connection {
 public:
  Connection(wl_display* display, wl_registry* registry, wl_seat* seat)
      : display_(display),
        registry_(registry),
        seat_(seat),
        notifier_(wl_display_get_fd(display), QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { dispatch(); });
  }
  ~Connection() {
    notifier_.setEnabled(false);
    wl_seat_destroy(seat_);
    wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  wl_seat* seat() const { return seat_; }
  void flush() { wl_display_flush(display_); }

 private:
  void dispatch() {
    if (wl_display_dispatch(display_) >= 0) {
      flush();
      return;
    }
    notifier_.setEnabled(false);
    std::cerr << "verbaloom: the connection to the Wayland compositor was lost: the "
                 "selection and the clipboard of other programs cannot be read"
              << std::endl;
  }

  wl_display* display_;
  wl_registry* registry_;
  wl_seat* seat_;
  QSocketNotifier notifier_;
};

template <class P>
class Device final : public DataControl {
 public:
  Device(std::unique_ptr<Connection> connection, typename P::Manager* manager, bool primary)
      : connection_(std::move(connection)), manager_(manager), primary_(primary) {
    device_ = P::device(manager_, connection_->seat());
    P::listen(device_, &kDeviceListener, this);
    connection_->flush();
  }

  ~Device() override {
    readers_.reset();  // no reply after this
    for (auto& [offer, types] : offers_) P::destroy(offer);
    if (device_ != nullptr) P::destroy(device_);
    P::destroy(manager_);
    connection_->flush();
  }

  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  bool hasPrimary() const override { return primary_; }

  void readText(Selection which, Done done) override {
    typename P::Offer* offer = which == Selection::primary ? primaryOffer_ : clipboardOffer_;
    const int waitMs = which == Selection::primary ? kPrimaryWaitMs : kClipboardWaitMs;
    const auto found = offer != nullptr ? offers_.find(offer) : offers_.end();
    if (found == offers_.end()) return done(std::nullopt);
    const std::vector<std::string>& types = found->second;
    if (offers(types, ownCopyType)) return done(std::nullopt);
    if (!offers(types, passwordHintType)) return readTextOf(offer, types, waitMs, std::move(done));
    receive(offer, passwordHintType, waitMs, kHintLimit,
            [this, which, offer, waitMs, done = std::move(done)](std::optional<std::string> hint) {
              // A hint that cannot be read is taken at its word: the owner meant to mark it.
              if (!hint || isSecret(*hint)) return done(std::nullopt);
              const auto still = offers_.find(offer);
              const auto* current = which == Selection::primary ? primaryOffer_ : clipboardOffer_;
              if (still == offers_.end() || current != offer) return done(std::nullopt);
              readTextOf(offer, still->second, waitMs, done);
            });
  }

  std::optional<std::string> clipboardText() const override { return clipboardText_; }
  std::uint64_t clipboardChanges() const override { return clipboardChanges_; }
  void onClipboardChange(std::function<void()> changed) override {
    clipboardChanged_ = std::move(changed);
  }
  void readClipboard(bool on) override {
    if (readingClipboard_ == on) return;
    readingClipboard_ = on;
    if (on && !clipboardRead_) refreshClipboard();
    if (!on) ++clipboardGeneration_;  // a read still running is of no use any more
  }

 private:
  static bool offers(const std::vector<std::string>& types, std::string_view type) {
    return std::find(types.begin(), types.end(), type) != types.end();
  }

  static bool isSecret(std::string_view hint) {
    while (!hint.empty() && (hint.back() == '\n' || hint.back() == '\0')) hint.remove_suffix(1);
    return hint == passwordHintSecret;
  }

  void readTextOf(typename P::Offer* offer, const std::vector<std::string>& types, int waitMs,
                  Done done) {
    const auto type =
        std::find_first_of(kTextTypes.begin(), kTextTypes.end(), types.begin(), types.end());
    if (type == kTextTypes.end()) return done(std::nullopt);
    const bool latin1 = *type == "STRING";
    receive(offer, *type, waitMs, kTextLimit,
            [done = std::move(done), latin1](std::optional<std::string> bytes) {
              if (bytes && latin1) bytes = latin1ToUtf8(*bytes);
              done(std::move(bytes));
            });
  }

  // Asks the owner to write `type` into a pipe and reads it on the main loop. Only our end
  // is non-blocking: an owner that writes in one call must be able to write it all.
  void receive(typename P::Offer* offer, std::string_view type, int waitMs, std::size_t limit,
               Done done) {
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) return done(std::nullopt);
    const int flags = ::fcntl(fds[0], F_GETFL);
    if (flags < 0 || ::fcntl(fds[0], F_SETFL, flags | O_NONBLOCK) != 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      return done(std::nullopt);
    }
    P::receive(offer, std::string(type).c_str(), fds[1]);
    connection_->flush();
    ::close(fds[1]);
    auto* reader = new PipeReader(fds[0], waitMs, limit, std::move(done));
    reader->setParent(readers_.get());
  }

  static void dataOffer(void* data, typename P::Device* /*device*/, typename P::Offer* offer) {
    auto* self = static_cast<Device*>(data);
    self->offers_[offer];
    P::listen(offer, &kOfferListener, self);
  }
  static void offerType(void* data, typename P::Offer* offer, const char* type) {
    static_cast<Device*>(data)->offers_[offer].emplace_back(type);
  }
  static void selection(void* data, typename P::Device* /*device*/, typename P::Offer* offer) {
    auto* self = static_cast<Device*>(data);
    self->clipboardOffer_ = offer;
    self->prune();
    // The clipboard found at the connection is where the count starts, not a copy to
    // translate: a program started at login must not send what was copied before.
    if (self->clipboardSeen_) self->clipboardNew_ = true;
    self->clipboardSeen_ = true;
    self->clipboardRead_ = false;
    if (self->readingClipboard_) self->refreshClipboard();
  }
  static void primarySelection(void* data, typename P::Device* /*device*/,
                               typename P::Offer* offer) {
    auto* self = static_cast<Device*>(data);
    self->primaryOffer_ = offer;
    self->prune();
  }
  static void finished(void* data, typename P::Device* device) {
    auto* self = static_cast<Device*>(data);
    P::destroy(device);
    self->device_ = nullptr;
    std::cerr << "verbaloom: the compositor ended the data-control device" << std::endl;
  }

  // Offers that are neither the clipboard nor the primary selection any more.
  void prune() {
    for (auto it = offers_.begin(); it != offers_.end();) {
      if (it->first == clipboardOffer_ || it->first == primaryOffer_) {
        ++it;
      } else {
        P::destroy(it->first);
        it = offers_.erase(it);
      }
    }
  }

  void refreshClipboard() {
    const std::uint64_t generation = ++clipboardGeneration_;
    readText(Selection::clipboard, [this, generation](std::optional<std::string> text) {
      if (generation != clipboardGeneration_) return;  // a newer copy is being read
      clipboardText_ = std::move(text);
      clipboardRead_ = true;
      if (!std::exchange(clipboardNew_, false)) return;
      ++clipboardChanges_;
      if (clipboardChanged_) clipboardChanged_();
    });
  }

  static constexpr
      typename P::DeviceListener kDeviceListener{dataOffer, selection, finished, primarySelection};
  static constexpr typename P::OfferListener kOfferListener{offerType};

  std::unique_ptr<Connection> connection_;
  typename P::Manager* manager_;
  typename P::Device* device_ = nullptr;
  bool primary_;
  std::map<typename P::Offer*, std::vector<std::string>> offers_;
  typename P::Offer* clipboardOffer_ = nullptr;
  typename P::Offer* primaryOffer_ = nullptr;
  std::optional<std::string> clipboardText_;
  std::uint64_t clipboardGeneration_ = 0;
  std::uint64_t clipboardChanges_ = 0;
  bool clipboardSeen_ = false;     // the first clipboard event has come
  bool clipboardNew_ = false;      // the offer is a copy made since then, not counted yet
  bool clipboardRead_ = false;     // clipboardText_ is the current offer's
  bool readingClipboard_ = false;  // changes are read (the watch is on)
  std::function<void()> clipboardChanged_;
  std::unique_ptr<QObject> readers_ = std::make_unique<QObject>();
};

}  // namespace

std::unique_ptr<DataControl> connectDataControl(std::string& problem) {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    problem = "cannot connect to the Wayland compositor";
    return nullptr;
  }
  Globals g;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &g);
  wl_display_roundtrip(display);
  if (g.seat == nullptr || (g.ext == nullptr && g.wlr == nullptr)) {
    problem = g.seat == nullptr ? "the compositor has no seat"
                                : "the compositor offers no data-control protocol";
    if (g.seat != nullptr) wl_seat_destroy(g.seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return nullptr;
  }
  auto connection = std::make_unique<Connection>(display, registry, g.seat);
  std::unique_ptr<DataControl> device;
  if (g.ext != nullptr) {
    if (g.wlr != nullptr) zwlr_data_control_manager_v1_destroy(g.wlr);
    device = std::make_unique<Device<Ext>>(std::move(connection), g.ext, true);
  } else {
    device = std::make_unique<Device<Wlr>>(std::move(connection), g.wlr, g.wlrVersion >= 2);
  }
  // The current selections arrive with the device's first events.
  wl_display_roundtrip(display);
  return device;
}

}  // namespace verbaloom::wayland
