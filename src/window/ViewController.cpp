// Construction, view set-up and the application's activation, deactivation and hiding.
#include "window/ViewController.h"

#include <utility>

namespace verbaloom {

ViewController::ViewController(ViewControllerPorts ports)
    : ports_(std::move(ports)),
      alive_(std::make_shared<int>(0)),
      // What the clipboard held before the window existed is no copy made for it.
      seenClipboardChange_(ports_.pasteboard.changeCount()) {}

ViewController::~ViewController() {
  // The scheduler, the notification centre, the pasteboard and the monitor may outlive the
  // controller; none of them may call back into it afterwards.
  alive_.reset();
  settingsObserver_.reset();
  for (Timer* t : {&typingTimer_, &clipboardWatchTimer_, &doublePressTimer_, &googleBackOffTimer_,
                   &copyPollTimer_, &busyTimer_, &selectionTimer_, &copiedTimer_}) {
    t->invalidate();
  }
  for (auto& [service, coolDown] : coolDowns_) coolDown.timer.invalidate();
}

std::function<void()> ViewController::whileAlive(void (ViewController::*handler)()) {
  return [this, handler, alive = std::weak_ptr<int>(alive_)] {
    if (alive.lock()) (this->*handler)();
  };
}

void ViewController::writeFirstLaunchDefaults() const {
  Defaults& defaults = standardDefaults();
  if (defaults.boolForKey(launchedBeforeKey)) return;
  // Marked launched last: a start cut short before then writes them all again.
  for (auto& [key, value] : firstLaunchValues(ports_.locale, service_))
    if (key != launchedBeforeKey) defaults.setObject(key, value);
  defaults.setBool(launchedBeforeKey, true);
}

void ViewController::viewDidLoad() {
  restoreService();  // first: a first launch's source language depends on the service
  // Written before anyone listens, so the first launch itself is not a settings change.
  writeFirstLaunchDefaults();

  NotificationCenter& center = ports_.notifications;
  center.addObserver(AppNotification::didResignActive,
                     whileAlive(&ViewController::applicationDeactivated));
  center.addObserver(AppNotification::controlTextDidChange,
                     whileAlive(&ViewController::textEdited));
  center.addObserver(AppNotification::didBecomeActive,
                     whileAlive(&ViewController::applicationActivated));
  settingsObserver_ = standardDefaults().addObserver(whileAlive(&ViewController::settingsChanged));
  center.addObserver(AppNotification::didHide, whileAlive(&ViewController::windowWillClose));

  ports_.pasteboard.setChangeHandler(whileAlive(&ViewController::clipboardChanged));

  ports_.flagsMonitor.install([this, alive = std::weak_ptr<int>(alive_)](std::uint16_t keyCode) {
    if (alive.lock()) modifierChanged(keyCode);
  });

  // Apply the stored settings now instead of waiting for somebody else's first write, so
  // the window shows the user's level, font, hotkey and clipboard watch from the start.
  settingsChanged();
}

void ViewController::viewDidAppear() {
  TranslatorView& view = ports_.view;
  if (view.hasWindow()) view.setWindowDelegate(this);
  // The service stays the one the switch shows (only serviceChosen changes either), so the
  // title, the highlighted segment and the requests agree after every reopen.
  if (view.hasWindow()) view.setTitle(serviceName(service_));
}

void ViewController::applicationActivated() {
  startClipboardWatch();
  if (ports_.view.hasWindow()) ports_.view.bringToFront();
}

void ViewController::applicationDeactivated() {
  // A floating window keeps watching the clipboard while the user works elsewhere.
  if (!standardDefaults().boolForKey(alwaysOnTopKey)) stopClipboardWatch();
}

void ViewController::windowWillClose() {
  ports_.app.hide();
  stopClipboardWatch();
}

}  // namespace verbaloom
