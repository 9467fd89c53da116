// Construction, view set-up and the application's activation, deactivation and hiding.
#include "window/ViewController.h"

#include <utility>

namespace verbaloom {

ViewController::ViewController(ViewControllerPorts ports)
    : ports_(std::move(ports)),
      alive_(std::make_shared<int>(0)),
      // What the clipboard held before the window existed is no copy made for it.
      seenClipChange_(ports_.pasteboard.changeCount()) {}

ViewController::~ViewController() {
  // The scheduler, the notification centre, the pasteboard and the monitor may outlive the
  // controller; none of them may call back into it afterwards.
  alive_.reset();
  defaultsObserver_.reset();
  for (Timer* t : {&tmrType_, &tmrPastbrd_, &tmrDoublePr_, &tmrGoogle_, &tmrChangeClip_, &tmrBusy_,
                   &tmrSelection_}) {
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
  if (defaults.boolForKey(launchedBefore)) return;
  defaults.setBool(launchedBefore, true);
  defaults.setBool(isAlwTop, false);
  defaults.setBool(isCopyTrans, true);
  defaults.setString(left_lang_full, std::string(engl.realName));
  defaults.setString(right_lang_full, std::string(engl.realName));
  defaults.setString(left_lang_cod, std::string(engl.langCod));
  defaults.setString(right_lang_cod, std::string(engl.langCod));
}

void ViewController::viewDidLoad() {
  // Written before anyone listens, so the first launch itself is not a settings change.
  writeFirstLaunchDefaults();

  NotificationCenter& center = ports_.notifications;
  center.addObserver(AppNotification::didResignActive, whileAlive(&ViewController::deactivate));
  center.addObserver(AppNotification::controlTextDidChange,
                     whileAlive(&ViewController::textDidChange));
  center.addObserver(AppNotification::didBecomeActive, whileAlive(&ViewController::active));
  defaultsObserver_ = standardDefaults().addObserver(whileAlive(&ViewController::defaultsChanged));
  center.addObserver(AppNotification::didHide, whileAlive(&ViewController::windowWillClose));

  ports_.pasteboard.setChangeHandler(whileAlive(&ViewController::clipboardChanged));

  ports_.flagsMonitor.install([this, alive = std::weak_ptr<int>(alive_)](std::uint16_t keyCode) {
    if (alive.lock()) flagsChanged(keyCode);
  });

  // Apply the stored settings now instead of waiting for somebody else's first write, so
  // the window shows the user's level, font, hotkey and clipboard watch from the start.
  defaultsChanged();
}

void ViewController::viewDidAppear() {
  TranslatorView& view = ports_.view;
  if (view.hasWindow()) view.setWindowDelegate(this);
  // The service stays the one the switch shows (only selService changes either), so the
  // title, the highlighted segment and the requests agree after every reopen.
  if (view.hasWindow()) view.setTitle(rawValue(idService_));
}

void ViewController::active() {
  runTmrCheckClipboard();
  if (ports_.view.hasWindow()) ports_.view.makeKeyAndOrderFront();
}

void ViewController::deactivate() {
  // A floating window keeps watching the clipboard while the user works elsewhere.
  if (!standardDefaults().boolForKey(isAlwTop)) stopClipboardWatch();
}

void ViewController::windowWillClose() {
  ports_.app.hide();
  stopClipboardWatch();
}

}  // namespace verbaloom
