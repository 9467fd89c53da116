#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/Constants.h"
#include "settings/Defaults.h"
#include "settings/FirstLaunch.h"
#include "window/AppControl.h"
#include "window/KeyInjector.h"
#include "window/Pasteboard.h"
#include "window/RequestRunner.h"
#include "window/ResultRecorder.h"
#include "window/Scheduler.h"
#include "window/SelectionSource.h"
#include "window/Timer.h"
#include "window/TranslationClients.h"
#include "window/TranslatorView.h"

namespace verbaloom {

// Everything the translator window's controller reaches outside itself. The references
// must outlive the controller.
struct ViewControllerPorts {
  Scheduler& scheduler;
  Pasteboard& pasteboard;
  KeyInjector& keyInjector;
  TranslatorView& view;
  AppControl& app;
  NotificationCenter& notifications;
  FlagsMonitor& flagsMonitor;
  TranslationClients clients;
  RequestRunner& runner;
  SelectionSource& selection;
  // What a first launch takes the user's language from.
  LocaleVariables locale = {};
};

// The controller of the one translator window: the translation dispatch with its cache and
// Google back-off, the reaction to settings changes, the modifier double-press hotkey, the
// selection capture, the clipboard watch and the console. Main thread only. The settings
// are read from standardDefaults() as it is when viewDidLoad() runs. Everything else it
// reacts to arrives through its ports: notifications, key transitions, clipboard changes,
// timers and answers.
class ViewController : public WindowDelegate {
 public:
  explicit ViewController(ViewControllerPorts ports);
  ~ViewController() override;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // Lifecycle.
  void viewDidLoad();
  void viewDidAppear();
  void windowWillClose() override;  // also the handler of the application's hide

  // Actions of the window's controls.
  void serviceChosen();   // servSegm
  void consoleEntered();  // consoleFld, on Return
  void copyResult();      // the copy control
  void retry();           // "Try again" on a failure
  // Gives up waiting for the answer the window shows "Translating…" for (Escape, or the
  // Cancel action); false when nothing was waited for. A late answer is still kept.
  bool cancel();

  // Text another program handed over to be translated, as if the user had selected it
  // and pressed the hotkey (with the clipboard watch on, it goes through the clipboard).
  void handOff(const std::string& text);
  // Another program asks for the text selected right now to be translated, as the hotkey
  // does. `done` runs once: whether a selection was there to translate (false also when
  // its owner did not answer in time, or a newer request took its place).
  void translateSelection(std::function<void(bool found)> done);
  // The settings changed the language pair (already stored): the current text is asked
  // again under the new pair.
  void languagesChanged();

  // Who is told of every translation shown (none by default); it must outlive the
  // controller or be replaced with nullptr first.
  void setResultRecorder(ResultRecorder* recorder) { recorder_ = recorder; }
  // Shows a translation kept from earlier at once, with no request: it becomes the current
  // text (in the console) and service (on the switch) and the cached answer for its pair.
  void showStored(const ShownTranslation& stored);

  // While the start-up version check runs, the window says so and what would be
  // translated waits; the latest of it is translated once the check has passed.
  void setCheckingForUpdates(bool checking);

 private:
  // What a cached result answers: one service for one language pair (of the current text).
  struct ResultKey {
    Service service;
    std::string source;
    std::string target;
    // NOLINTNEXTLINE(modernize-use-nullptr): a false report on the defaulted comparison
    auto operator<=>(const ResultKey&) const = default;
  };
  // A result's text and the source language its service detected ("" when none).
  struct Answer {
    std::string text;
    std::string detectedSource;
  };
  using ResultCache = std::map<ResultKey, Answer>;
  // What the result view shows.
  enum class Shown { result, busy, failure };

  // Application events, registered with the notification centre and the store.
  void applicationDeactivated();
  void applicationActivated();
  void settingsChanged();
  void textEdited();  // any line edit of the program changed

  // The translation dispatch.
  void translate(Service service, const std::string& text);
  void googleBackOffEnded(Timer& timer);
  bool coolingDown(Service service) const;

  // The hotkey detector: one modifier transition reported by the FlagsMonitor.
  void modifierChanged(std::uint16_t keyCode);
  void restartDoublePressTimer();
  void forgetTransitions(Timer& timer);

  // Selection capture, clipboard watch and console typing.
  void takeSelection();     // a completed hotkey press
  void copyWithShortcut();  // the opt-in copy shortcut, when no selection is offered
  void pollForCopy(Timer& timer);
  void startClipboardWatch();
  void clipboardWatchTick(Timer& timer);
  void translateClipboard();
  void typingPaused(Timer& timer);

  // Runs `handler` only while this controller exists; registrations outlive it.
  std::function<void()> whileAlive(void (ViewController::*handler)());
  // One translation asked of the window: a text for one service and language pair.
  struct Question {
    std::string text;
    ResultKey key;
    bool operator==(const Question&) const = default;
  };
  struct CoolDown {
    Timer timer;
    double until = 0;
    double next = 0;  // the next wait without Retry-After; 0 before the first
  };
  void send(const Question& q);
  void onResult(const Question& q, const TransResult& result);
  void sendWaiting();
  bool isAwaited(const Question& q) const;
  void armBusy();
  void showResult(const Question& q, const Answer& answer, bool fromHistory = false);
  void showFailure(const Question& q, const TransResult& result);
  void startCoolDown(Service service, std::optional<long> retryAfter);
  void coolDownEnded(Service service);
  void writeFirstLaunchDefaults() const;
  void restoreService();
  // Shows in the console the text asked, when something other than typing brought it.
  void showAsked(const std::string& text);
  void applyHotkeyChoice();
  void selectionArrived(std::optional<std::string> text);
  void answerSelectionCall(bool found);
  void clipboardChanged();
  void armWatchTick();
  void stopClipboardWatch();
  void armCopyPoll();

  ViewControllerPorts ports_;
  std::shared_ptr<int> alive_;
  ObserverHandle settingsObserver_;

  Timer typingTimer_;
  Timer clipboardWatchTimer_;
  Timer doublePressTimer_;
  Timer googleBackOffTimer_;
  Service service_ = Service::google;
  ResultCache results_;
  std::string currentText_;
  std::string copiedResult_;
  std::string clipboardBeforeCopy_;
  Timer copyPollTimer_;
  // The clipboard timers run only around a change of the clipboard: the watch is on
  // (clipboardWatchTimer_ armed only once a change is told), and a posted copy shortcut still waits
  // for its text (copyPollTimer_ polls for at most copyPollTicks_ more ticks).
  bool watchingClipboard_ = false;
  bool awaitingCopy_ = false;
  int copyPollTicks_ = 0;
  std::uint16_t hotkeyCode_ = 0;
  std::int64_t transitions_ = 0;
  // The latest Google request that the back-off held back; sent when the back-off ends if
  // it is still the current text and service.
  std::optional<std::string> googleHeldBack_;
  // The bounded wait for the selection's owner, and which request it is for: a reply that
  // comes after the wait or after a newer press is dropped.
  Timer selectionTimer_;
  std::uint64_t selectionRequest_ = 0;
  std::function<void(bool found)> selectionCall_;  // the translateSelection() not answered yet

  // The text whose answers results_ holds.
  std::string resultsText_;
  // The latest question; only its answer is shown.
  std::optional<Question> awaited_;
  bool answered_ = true;
  Timer busyTimer_;
  Timer copiedTimer_;
  std::vector<Question> inFlight_;
  std::deque<Question> waiting_;  // over the cap, sent as others end
  Shown shown_ = Shown::result;
  std::optional<Question> shownFor_;        // the question whose result is shown
  std::optional<Question> failedQuestion_;  // the question whose failure is shown
  bool failedRetryable_ = false;            // whether its failure offers "Try again"
  std::map<Service, CoolDown> coolDowns_;
  bool checkingForUpdates_ = false;
  bool heldForCheck_ = false;
  ResultRecorder* recorder_ = nullptr;
  // How the current text came; a text still on its way through the clipboard (handed over,
  // or copied by the copy shortcut after a hotkey press) says so in advance.
  TextSource textSource_ = TextSource::typed;
  std::optional<TextSource> nextClipboardSource_;
  // The clipboard's change count when the watch last looked: the watch acts only on a
  // new copy, so neither typed text nor an old clipboard can take each other's place.
  std::optional<std::uint64_t> seenClipboardChange_;
};

}  // namespace verbaloom
