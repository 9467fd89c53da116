#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "settings/Diagnostics.h"
#include "settings/MemoryDefaults.h"
#include "support/FakePorts.h"
#include "support/VirtualScheduler.h"
#include "window/ViewController.h"

namespace verbaloom::test {

// A translator window on a fresh in-memory store, a virtual clock and a fake desktop.
class WindowTest : public ::testing::Test {
 protected:
  static constexpr double kTypingPause = 0.5;

  WindowTest() {
    setStandardDefaults(store);
    setDiagnosticStream(&out);
  }
  ~WindowTest() override { setDiagnosticStream(nullptr); }

  // A store as a previous launch left it, with the clipboard watch chosen or not.
  void launchedBeforeWith(bool copyTrans) {
    store->setBool(launchedBeforeKey, true);
    store->setBool(watchClipboardKey, copyTrans);
    store->setString(leftLanguageCodeKey, "en");
    store->setString(rightLanguageCodeKey, "de");
  }

  // The fakes below, as the ports of a controller.
  ViewControllerPorts ports() {
    return {clock,   pasteboard,        keys,   view,      app,   center,
            monitor, clients.clients(), runner, selection, locale};
  }

  ViewController& load() {
    vc = std::make_unique<ViewController>(ports());
    vc->viewDidLoad();
    return *vc;
  }

  // Text typed into the console, then the pause after which typing is translated.
  void typeAndPause(const std::string& text) {
    view.console = text;
    center.post(AppNotification::controlTextDidChange);
    clock.advance(kTypingPause);
  }

  // Transitions of `key`, 0.1 s apart, until the hotkey fires, at most `most`: how many it
  // took, or 0 if it did not fire. What the detector counted before shows in how few it takes.
  int transitionsToFire(std::uint16_t key, int most) {
    const int before = selection.requests;
    for (int n = 1; n <= most; ++n) {
      clock.advance(0.1);
      monitor.transition(key);
      if (selection.requests != before) return n;
    }
    return 0;
  }

  std::vector<std::string> diagnostics() const {
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::shared_ptr<MemoryDefaults> store = std::make_shared<MemoryDefaults>();
  std::ostringstream out;
  VirtualScheduler clock;
  FakePasteboard pasteboard;
  FakeKeyInjector keys;
  FakeTranslatorView view;
  FakeNotificationCenter center;
  FakeAppControl app{center};
  FakeFlagsMonitor monitor;
  FakeSelectionSource selection;
  ClientRecorder clients;
  FakeRunner runner;
  LocaleVariables locale;
  std::unique_ptr<ViewController> vc;  // last, so it goes before the ports it uses
};

}  // namespace verbaloom::test
