// Verbaloom: a pop-up translator for the desktop.

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

#include "app/AppDelegate.h"
#include "app/AppIcon.h"
#include "app/AuxWindows.h"
#include "app/CommandLine.h"
#include "app/DeferredIconStyle.h"
#include "app/HistoryFeature.h"
#include "app/LanguageBar.h"
#include "app/LateInputPorts.h"
#include "app/LayoutReport.h"
#include "app/RaisingAppControl.h"
#include "app/SpeakerButtons.h"
#include "app/TranslatorWindow.h"
#include "app/Tray.h"
#include "app/WindowPlacement.h"
#include "app/dbus/ServicesEndpoint.h"
#include "history/ExportFile.h"
#include "platform/DesktopSession.h"
#include "platform/common/QuitOnSignal.h"
#include "platform/qt/FontDatabaseWarmup.h"
#include "platform/qt/HeapTrim.h"
#include "platform/qt/QtAppControl.h"
#include "platform/qt/QtMainLoop.h"
#include "platform/qt/QtNotificationCenter.h"
#include "platform/qt/QtPasteboard.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/QtTranslatorView.h"
#include "platform/qt/StallProbe.h"
#include "settings/Diagnostics.h"
#include "settings/FileDefaults.h"
#include "ui_TranslatorWindow.h"
#include "window/TapMonitor.h"
#include "window/ThreadRunner.h"
#include "window/ViewController.h"

using namespace verbaloom;

namespace {

// Without an X display Qt's default platform aborts the process. The program still starts
// then (its hand-off works; the hotkey backend says once why the hotkey is off): on the
// Wayland platform when there is one, else with no windows on screen.
void fallBackWithoutXDisplay() {
  if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    return;
  qputenv("QT_QPA_PLATFORM",
          qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "offscreen" : "wayland;offscreen");
}

// Runs `step` once, in the event-loop turn after `window` was first exposed: by then it is
// mapped and its first frame painted.
class AfterFirstExposure final : public QObject {
 public:
  AfterFirstExposure(QWindow* window, std::function<void()> step)
      : QObject(window), step_(std::move(step)) {
    if (window->isExposed())
      schedule();
    else
      window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      watched->removeEventFilter(this);
      schedule();
    }
    return false;
  }

 private:
  void schedule() {
    QTimer::singleShot(0, this, [this] {
      if (step_) std::exchange(step_, nullptr)();
    });
  }

  std::function<void()> step_;
};

// Runs `step` once launching has finished: after the window's first frame, or in the first
// event-loop turn when the program starts without showing it.
void afterLaunching(QWidget& window, std::function<void()> step) {
  if (window.isVisible())
    new AfterFirstExposure(window.windowHandle(), std::move(step));
  else
    QTimer::singleShot(0, &window, std::move(step));
}

}  // namespace

int main(int argc, char** argv) {
  fallBackWithoutXDisplay();
  FontDatabaseWarmup fonts;
  QApplication app(argc, argv);
  // A kill or a logout ends the program as Quit does, whatever the desktop.
  quitOnSignal();
  // Before the bus: --help and --version answer even while another instance runs.
  const CommandLine commandLine = parseCommandLine(QCoreApplication::arguments());
  if (!commandLine.options) return commandLine.exitStatus;
  if (commandLine.options->exportHistory)
    return exportHistoryCommand(HistoryStore::userFile(), *commandLine.options->exportHistory,
                                std::cerr);
  if (commandLine.options->verbose) setVerboseDiagnostics(true);
  fonts.applicationReady();
  QApplication::setApplicationName(QStringLiteral("Verbaloom"));
  QApplication::setApplicationVersion(QStringLiteral(VERBALOOM_VERSION));
  QApplication::setOrganizationDomain(QStringLiteral("verbaloom.app"));
  QGuiApplication::setDesktopFileName(QStringLiteral("app.verbaloom.Verbaloom"));
  // The session bus connects while the window is built: whether this is the only
  // instance is known before the settings are read or any window shows.
  std::future<QDBusConnection> sessionBus =
      std::async(std::launch::async, [] { return QDBusConnection::sessionBus(); });
  DeferredIconStyle::install();
  LayoutReport::installFromEnvironment();
  // Closing the translator window hides the program; only Quit or the version gate end it.
  QApplication::setQuitOnLastWindowClosed(false);

  // Application-wide ports first, so the notification center sees every line edit.
  QtNotificationCenter notifications;
  QtScheduler scheduler;
  // Chosen once the window is on screen; declared first, it outlives every port it makes.
  std::unique_ptr<DesktopSession> session;
  QtPasteboard ownPasteboard(QGuiApplication::clipboard());
  LatePasteboard pasteboard(ownPasteboard);
  // Windows are hidden where a tray icon brings them back or where minimising does
  // nothing; elsewhere they are minimised, so the taskbar keeps them in reach.
  QtAppControl qtAppControl(notifications, [&session] {
    return Tray::available() || (session && !session->canMinimize());
  });
  // Where only the compositor may raise a window, it is asked to as well.
  RaisingAppControl appControl(qtAppControl, [&session] {
    if (session) session->raiseOwnWindow();
  });
  LateFlagsMonitor flagsMonitor;
  LateKeyInjector keyInjector;
  LateSelectionSource selection;
  // Key transitions seen by the backend and taps reported by the desktop: one detector.
  TapMonitor taps;
  FlagsMonitors hotkeySources({&flagsMonitor, &taps});

  fonts.wait();
  TranslatorWindow window;

  // A second launch asks the first to reopen and ends here, its window never shown.
  dbus::ServicesEndpoint bus(sessionBus.get());
  switch (bus.start()) {
    case dbus::ServicesEndpoint::Launch::handedOver:
      return 0;
    case dbus::ServicesEndpoint::Launch::failed:
      return 1;
    case dbus::ServicesEndpoint::Launch::first:
      break;
  }
  setStandardDefaults(std::make_shared<FileDefaults>(FileDefaults::userFile()));

  qtAppControl.setMainWindow(&window);
  QtTranslatorView view(window.outlets());
  // Requests run on workers; their answers come back through the event loop.
  QtMainLoop mainLoop;
  ThreadRunner runner(mainLoop);
  ViewController controller(ViewControllerPorts{
      scheduler, pasteboard, keyInjector, view, appControl, notifications, hotkeySources,
      TranslationClients::real(), runner, selection, LocaleVariables::fromEnvironment()});
  window.bind(controller);
  // Each result shown is kept; one reopened from the history is shown with no request.
  HistoryFeature history(mainLoop, [&](const HistoryEntry& entry) {
    const std::optional<Service> service = serviceNamed(entry.service);
    if (!service) return;
    controller.showStored(
        {entry.text, entry.result, *service, entry.source, entry.target, TextSource::typed});
    qtAppControl.activate();
  });
  controller.setResultRecorder(&history.recorder());

  AppDelegate delegate(qtAppControl);
  delegate.checking = [&controller](bool checking) { controller.setCheckingForUpdates(checking); };
  bus.setReopenHandler([&delegate] { delegate.reopen(); });
  // Taps from the bus and from the desktop session: one detector, ignoring our own window.
  const auto reportTap = [&taps](const std::string& key) {
    return taps.tap(key, QGuiApplication::applicationState() == Qt::ApplicationActive);
  };
  bus.setTapHandler(reportTap);
  AuxWindows aux(
      &window, [&session] { return session.get(); },
      [&controller] { controller.languagesChanged(); }, [&history] { history.clear(); });
  const Ui::TranslatorWindow& ui = window.ui();
  QObject::connect(ui.actionSettings, &QAction::triggered, [&aux] { aux.openSettings(); });
  QObject::connect(ui.actionGooglePage, &QAction::triggered, [&aux] { aux.openGooglePage(); });
  QObject::connect(ui.actionAbout, &QAction::triggered, [&aux] { aux.openAbout(); });
  QObject::connect(ui.actionHistory, &QAction::triggered, [&history] { history.openWindow(); });
  // exit() rather than quit(): quit() first asks every window to close, and closing the
  // translator window only hides the program.
  QObject::connect(ui.actionQuit, &QAction::triggered, [] { QCoreApplication::exit(0); });
  std::optional<Tray> tray;
  std::optional<SpeakerButtons> speakers;

  controller.viewDidLoad();
  LanguageBar languageBar(ui.sourceLanguagePopup, ui.swapLanguagesButton, ui.targetLanguagePopup,
                          [&controller] { controller.languagesChanged(); });
  bus.setHandOffHandler([&controller](const std::string& text) { controller.handOff(text); });
  bus.setSelectionHandler([&controller](std::function<void(bool found)> done) {
    controller.translateSelection(std::move(done));
  });
  StallProbe::startFromEnvironment(&app);
  WindowPlacement placement(&window);
  // Started with the session, the program waits in the tray until the user asks for it.
  prepareDesktopForWindows();
  if (!commandLine.options->autostart || !Tray::available()) window.show();
  // Launching has finished once the window is on screen with its first frame painted. The
  // hotkey backend, the icons, the tray and the rest of the window follow, then the version
  // list, whose fetch blocks the interface until the server answers: meanwhile the user
  // sees the painted window rather than an empty frame.
  afterLaunching(window, [&] {
    session = openDesktopSession();
    flagsMonitor.attach(session->flagsMonitor());
    keyInjector.attach(session->keyInjector());
    selection.attach(session->selectionSource());
    pasteboard.attach(session->clipboardWatch());
    session->startTaps(reportTap);
    std::cerr << "verbaloom: desktop backend: " << session->name() << std::endl;
    window.finishLoading();
    speakers.emplace(window, [&view] { return view.resultText(); });
    const QIcon icon = appIcon();
    QApplication::setWindowIcon(icon);
    tray.emplace(icon,
                 QList<QAction*>{ui.actionSettings, ui.actionHistory, ui.actionGooglePage,
                                 ui.actionAbout, nullptr, ui.actionQuit},
                 [&delegate] { delegate.reopen(); });
    if (!Tray::available())
      std::cerr << "verbaloom: no system tray on this desktop; closing the window minimises it"
                << std::endl;
    delegate.applicationDidFinishLaunching();
    releaseFreedHeap();
  });
  return QApplication::exec();
}
