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
  WindowTest() {
    setStandardDefaults(store);
    setDiagnosticStream(&out);
  }
  ~WindowTest() override { setDiagnosticStream(nullptr); }

  // A store as a previous launch left it, with the clipboard watch chosen or not.
  void launchedBeforeWith(bool copyTrans) {
    store->setBool(launchedBefore, true);
    store->setBool(isCopyTrans, copyTrans);
    store->setString(left_lang_cod, "en");
    store->setString(right_lang_cod, "de");
  }

  // The fakes below, as the ports of a controller.
  ViewControllerPorts ports() {
    return {clock,   pasteboard,        keys,   view,     app, center,
            monitor, clients.clients(), runner, selection};
  }

  ViewController& load() {
    vc = std::make_unique<ViewController>(ports());
    vc->viewDidLoad();
    return *vc;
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
  std::unique_ptr<ViewController> vc;  // last, so it goes before the ports it uses
};

}  // namespace verbaloom::test
