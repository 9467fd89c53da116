#include "app/AppDelegate.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <iostream>
#include <optional>
#include <string>

#include "app/VersionFetch.h"
#include "app/VersionList.h"
#include "platform/qt/QtAppControl.h"
#include "services/Endpoints.h"
#include "settings/Defaults.h"

namespace verbaloom {

namespace {

// Modal, warning icon, a single "Ok" button; the program ends after it.
// Above the translator window, which may already float over everything else.
void alertAndQuit(QWidget* window, const QString& message, const QString& informative) {
  QMessageBox alert(QMessageBox::Warning, QStringLiteral("Verbaloom"), message,
                    QMessageBox::NoButton, window, Qt::Dialog | Qt::WindowStaysOnTopHint);
  alert.setInformativeText(informative);
  // Each text on one line, whole: the box otherwise wraps them at a width of its own
  // choosing and, at some scales and fonts, cuts the wrapped end off.
  for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
    if (auto* label = alert.findChild<QLabel*>(QLatin1String(name))) {
      label->setWordWrap(false);
      label->setMinimumWidth(label->sizeHint().width());
    }
  }
  alert.addButton(QStringLiteral("Ok"), QMessageBox::AcceptRole);
  alert.exec();
  QCoreApplication::exit(1);
}

}  // namespace

const std::string AppDelegate::ownVersion = VERBALOOM_VERSION;

void AppDelegate::applicationDidFinishLaunching() {
  const std::string address = endpointBase(Endpoint::versionList);
  if (address.empty()) {
    // Nobody publishes a list for this build: the check could only fail, so it is skipped.
    // The settings were applied when the window loaded.
    std::cerr << "verbaloom: no version list is configured, so the version is not checked"
              << std::endl;
    return;
  }
  if (checking) checking(true);
  fetchVersionListBytes(address, &context_, [this](const std::optional<std::string>& bytes) {
    versionListRead(bytes);
  });
}

void AppDelegate::versionListRead(const std::optional<std::string>& bytes) {
  const std::optional<VersionList> list = bytes ? parseVersionList(*bytes) : std::nullopt;
  switch (versionGate(list, ownVersion, standardDefaults())) {
    case GateOutcome::run:
      if (checking) checking(false);
      return;
    case GateOutcome::noConnection:
      alertNoInternet();
      return;
    case GateOutcome::unsupported:
      alertUnsupportedVersion();
      return;
  }
}

void AppDelegate::alertNoInternet() {
  alertAndQuit(app_.mainWindow(), QStringLiteral("No internet connection !"),
               QStringLiteral("Can't connect to server !"));
}

void AppDelegate::alertUnsupportedVersion() {
  alertAndQuit(app_.mainWindow(), QStringLiteral("Version you're using is no longer supported!"),
               QStringLiteral("Update Verbaloom !"));
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
  QWidget* first = app_.mainWindow();
  if (first == nullptr) return true;
  if (hasVisibleWindows) {
    // To the front; the keyboard focus stays where it is.
    if (!first->isVisible() || first->isMinimized()) {
      first->setAttribute(Qt::WA_ShowWithoutActivating, true);
      first->isMinimized() ? first->showNormal() : first->show();
      first->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
    first->raise();
  } else {
    app_.activate();
  }
  return true;
}

void AppDelegate::reopen() {
  applicationShouldHandleReopen(!QtAppControl::windowsOnScreen().empty());
}

}  // namespace verbaloom
