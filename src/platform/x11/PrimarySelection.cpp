/*
 * Reads the X PRIMARY selection asynchronously on a private Xlib connection. A request asks the
 * owner to convert the selection to UTF8_STRING into a property on a hidden 1x1 window. A socket
 * notifier on that connection drains Xlib's queue, and the SelectionNotify answer either retries
 * as STRING, finishes with the property's text, or finishes empty. At most one reply waits at a
 * time, and finish invokes it at most once, whether the result comes from the answer, the timeout
 * or a newer request.
 */
#include "platform/x11/PrimarySelection.h"

// Qt before Xlib: Xlib defines macros (Bool, Status) that break Qt headers.
#include <QSocketNotifier>
#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <iostream>
#include <utility>

#include "platform/common/Latin1.h"

namespace verbaloom::x11 {
namespace {

constexpr std::chrono::milliseconds kOwnerWait = selectionWait;
// The most a selection may bring, in 32-bit units of the property (4 MiB): the services
// take a few thousand characters; the bound only keeps a runaway owner from filling memory.
constexpr long kMaxPropertyUnits = 1L << 20;

class PrimarySelection final : public SelectionSource {
 public:
  explicit PrimarySelection(Display* display)
      : display_(display), notifier_(ConnectionNumber(display), QSocketNotifier::Read) {
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    primary_ = XInternAtom(display_, "PRIMARY", False);
    utf8_ = XInternAtom(display_, "UTF8_STRING", False);
    incr_ = XInternAtom(display_, "INCR", False);
    property_ = XInternAtom(display_, "VERBALOOM_SELECTION", False);
    XFlush(display_);
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { readEvents(); });
    timeout_.setSingleShot(true);
    timeout_.setInterval(kOwnerWait);
    QObject::connect(&timeout_, &QTimer::timeout, [this] { finish(std::nullopt); });
  }

  ~PrimarySelection() override {
    notifier_.setEnabled(false);
    XDestroyWindow(display_, window_);
    // The object owns the display handed to it and closes it on destruction.
    XCloseDisplay(display_);
  }

  PrimarySelection(const PrimarySelection&) = delete;
  PrimarySelection& operator=(const PrimarySelection&) = delete;

  void request(Reply reply) override {
    finish(std::nullopt);  // an older request still waiting is given up
    // Drains what already arrived while nothing waits, so stale answers are dropped by answered
    // instead of being taken for this request's reply.
    readEvents();
    // With no owner, nobody would ever answer, so the reply runs at once and no timer starts.
    if (XGetSelectionOwner(display_, primary_) == None) {
      reply(std::nullopt);
      return;
    }
    pending_ = std::move(reply);
    ask(utf8_);
    // One timer covers both the UTF8_STRING attempt and a STRING retry, since ask does not restart
    // it.
    timeout_.start();
  }

 private:
  // Deleting the property first keeps an old value from being read as the new answer.
  void ask(Atom target) {
    asked_ = target;
    XDeleteProperty(display_, window_, property_);
    XConvertSelection(display_, primary_, target, property_, window_, CurrentTime);
    XFlush(display_);
  }

  void readEvents() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == SelectionNotify) answered(event.xselection);
    }
  }

  void answered(const XSelectionEvent& event) {
    // Only an answer for our window, PRIMARY and the form last asked for counts.
    if (!pending_ || event.requestor != window_ || event.selection != primary_ ||
        event.target != asked_)
      return;  // the answer to a request given up earlier
    if (event.property == None) {
      // The owner has no text in this form; STRING is the form every owner should have.
      if (asked_ == utf8_)
        ask(XA_STRING);
      else
        finish(std::nullopt);
      return;
    }
    finish(readProperty());
  }

  std::optional<std::string> readProperty() {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Reading with delete set removes the property from the window afterwards.
    const int status = XGetWindowProperty(display_, window_, property_, 0, kMaxPropertyUnits, True,
                                          AnyPropertyType, &type, &format, &items, &after, &data);
    if (status != Success) return std::nullopt;
    std::optional<std::string> text;
    // INCR means the owner would send the text in chunks, which this reader does not follow.
    if (type == incr_) {
      std::cerr << "verbaloom: the selection is too large to be sent at once; not taken"
                << std::endl;
    } else if (format == 8 && after == 0 && data != nullptr) {
      text.emplace(reinterpret_cast<const char*>(data), items);
      if (asked_ == XA_STRING) text = latin1ToUtf8(*text);
    }
    if (data != nullptr) XFree(data);
    return text;
  }

  void finish(std::optional<std::string> text) {
    timeout_.stop();
    if (!pending_) return;
    // Clearing pending_ before the call means a reply that starts a new request keeps its fresh
    // pending_.
    Reply reply = std::exchange(pending_, nullptr);
    reply(std::move(text));
  }

  Display* display_;
  Window window_ = None;
  Atom primary_ = None, utf8_ = None, incr_ = None, property_ = None, asked_ = None;
  QSocketNotifier notifier_;
  QTimer timeout_;
  Reply pending_;
};

}  // namespace

// A connection of its own, opened from DISPLAY, so selection traffic never mixes with the
// toolkit's.
std::unique_ptr<SelectionSource> openPrimarySelection(std::string& problem) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    problem = "verbaloom: cannot open the X display: the selection cannot be read";
    return nullptr;
  }
  return std::make_unique<PrimarySelection>(display);
}

}  // namespace verbaloom::x11
