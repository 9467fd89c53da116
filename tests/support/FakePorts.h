#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "window/AppControl.h"
#include "window/KeyInjector.h"
#include "window/Pasteboard.h"
#include "window/RequestRunner.h"
#include "window/SelectionSource.h"
#include "window/TranslationClients.h"
#include "window/TranslatorView.h"

// Stand-ins for the desktop behind the translator window's ports. Each remembers what it
// was asked to do, so that tests and benchmarks can look.
namespace verbaloom::test {

// A program's copy is copy(), which the pasteboard tells of as the platforms do. Setting
// `content` alone changes what is there with no news of it: the clipboard as it was found.
class FakePasteboard : public Pasteboard {
 public:
  std::optional<std::string> text() const override { return content; }
  std::uint64_t changeCount() const override { return changes_; }
  void replaceWithText(const std::string& text) override {
    ++writes;
    written = text;
    // A Wayland watch sees the program's own copy as a change it must not read back.
    copy(ownCopiesReadBack ? std::optional<std::string>(text) : std::nullopt);
  }
  void setChangeHandler(std::function<void()> changed) override { changed_ = std::move(changed); }
  void copy(std::optional<std::string> text) {
    content = std::move(text);
    ++changes_;
    if (changed_) changed_();
  }

  std::optional<std::string> content;  // nothing: empty, or not text (an image, say)
  std::string written;                 // the program's latest own copy
  int writes = 0;
  bool ownCopiesReadBack = true;

 private:
  std::uint64_t changes_ = 0;
  std::function<void()> changed_;
};

class FakeKeyInjector : public KeyInjector {
 public:
  void postCopyShortcut() override {
    ++posts;
    if (onPost) onPost();
  }

  int posts = 0;
  std::function<void()> onPost;  // what the program in front does with the shortcut
};

// The selection of the program in front. It answers at once with `selected` unless told
// to hold the replies back, as a slow owner would; `answer()` then gives the oldest one.
class FakeSelectionSource : public SelectionSource {
 public:
  void request(Reply reply) override {
    ++requests;
    if (holdReplies)
      held.push_back(std::move(reply));
    else
      reply(selected);
  }
  void answer(std::optional<std::string> text) {
    Reply reply = std::move(held.front());
    held.erase(held.begin());
    reply(std::move(text));
  }

  std::optional<std::string> selected;  // nothing: no program offers a selection
  bool holdReplies = false;
  int requests = 0;
  std::vector<Reply> held;
};

class FakeTranslatorView : public TranslatorView {
 public:
  int selectedSegment() const override { return segment; }
  void selectSegment(int index) override { segment = index; }
  std::string consoleText() const override { return console; }
  void setConsoleText(const std::string& text) override { console = text; }
  std::string resultText() const override { return result; }
  void setResultText(const std::string& text) override {
    result = text;
    ++resultWrites;
    style = Style::result;
    googlePageOffered = false;
  }
  void showBusy(const std::string& text, bool canCancel) override {
    result = text;
    detected.clear();
    style = Style::busy;
    cancellable = canCancel;
  }
  void showCopied(bool isCopied) override { copied = isCopied; }
  void showFailure(const std::string& message, bool offerRetry, bool offerGooglePage) override {
    result = message;
    detected.clear();
    style = Style::failure;
    retryOffered = offerRetry;
    googlePageOffered = offerGooglePage;
  }
  void showDetectedLanguage(const std::string& text) override { detected = text; }
  void setResultFont(const std::string& face, double pointSize) override {
    font = Font{face, pointSize};
  }
  bool hasWindow() const override { return window; }
  void setWindowDelegate(WindowDelegate* d) override { delegate = d; }
  void setTitle(const std::string& t) override { title = t; }
  void setFloating(bool f) override { floating = f; }
  void bringToFront() override { ++broughtToFront; }

  struct Font {
    std::string face;
    double pointSize;
    bool operator==(const Font&) const = default;
  };
  enum class Style { result, busy, failure };
  int segment = -1;
  std::string console;
  std::string result;
  Style style = Style::result;
  bool googlePageOffered = false;
  bool retryOffered = false;
  bool cancellable = false;
  bool copied = false;
  int resultWrites = 0;
  std::string detected;
  std::optional<Font> font;
  bool window = true;
  WindowDelegate* delegate = nullptr;
  std::string title;
  bool floating = false;
  int broughtToFront = 0;
};

class FakeNotificationCenter : public NotificationCenter {
 public:
  void addObserver(AppNotification name, std::function<void()> handler) override {
    registered.push_back(name);
    handlers.emplace(name, std::move(handler));
  }
  void post(AppNotification name) const;

  std::vector<AppNotification> registered;
  std::multimap<AppNotification, std::function<void()>> handlers;
};

// Hiding posts the hide notification once; hiding a hidden application does nothing.
class FakeAppControl : public AppControl {
 public:
  explicit FakeAppControl(const FakeNotificationCenter& center) : center_(center) {}
  void hide() override;
  void activate() override { ++activations; }

  bool hidden = false;
  int hideCalls = 0;
  int activations = 0;

 private:
  const FakeNotificationCenter& center_;
};

class FakeFlagsMonitor : public FlagsMonitor {
 public:
  void install(std::function<void(std::uint16_t)> h) override { handler = std::move(h); }
  void transition(std::uint16_t keyCode) const {
    if (handler) handler(keyCode);
  }

  std::function<void(std::uint16_t)> handler;
};

// Performs requests when the test says so. With `immediate` (the default) each request is
// performed and answered at once, inside start(); otherwise it waits in `pending` until
// finish() performs it or answers it with a given result.
class FakeRunner : public RequestRunner {
 public:
  void start(ServiceWork work, Done done) override;
  void finish(std::size_t index, std::optional<TransResult> result = std::nullopt);

  struct Job {
    ServiceWork work;
    Done done;
  };
  bool immediate = true;
  std::vector<Job> pending;
  std::size_t started = 0;
};

// Records every client call (when the request is addressed) and answers, when the request
// is performed, from `result`, else from `answer`, by default "<client>:<text>".
class ClientRecorder {
 public:
  struct Call {
    std::string client;  // "google", "yandex_str", "yandex_dic", "mcrsf", "promt", "offline"
    std::string str;
    std::string lft;
    std::string rght;
  };

  TranslationClients clients();
  std::size_t count(const std::string& client) const;
  // The client that serves `query`, named as in Call::client.
  static std::string clientName(const ServiceQuery& query);

  std::vector<Call> calls;
  std::function<std::optional<std::string>(const Call&)> answer;
  std::function<TransResult(const Call&)> result;
};

}  // namespace verbaloom::test
