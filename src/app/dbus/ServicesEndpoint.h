#pragma once

#include <QDBusConnection>
#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "window/ServiceProvider.h"

namespace verbaloom::dbus {

// The program's presence on the session bus: the Services hand-off, the reopen request of
// a second launch, and the name that makes the first launch the only one.
class ServicesEndpoint {
 public:
  enum class Launch {
    first,       // this process owns the name (or runs alone: no session bus)
    handedOver,  // another instance runs and has been asked to reopen; exit with 0
    failed,      // another instance holds the name but did not answer; exit with 1
  };

  explicit ServicesEndpoint(QDBusConnection connection = QDBusConnection::sessionBus());
  ~ServicesEndpoint();
  ServicesEndpoint(const ServicesEndpoint&) = delete;
  ServicesEndpoint& operator=(const ServicesEndpoint&) = delete;

  // Call before any window exists. Problems go to standard error in one line.
  Launch start();

  // Where the text of a Service call goes (the translator window); a text that comes
  // before is kept for it.
  void setHandOffHandler(std::function<void(const std::string& text)> handler);
  // What a Reopen call does; until it is set, Reopen is answered and does nothing.
  void setReopenHandler(std::function<void()> handler);
  // What a Tap call does: given the key name, false when it names no modifier key.
  void setTapHandler(std::function<bool(const std::string& key)> handler);
  // What a TranslateSelection call does: reads the selection and translates it, then calls
  // `done` with whether there was one. Until it is set, the call is answered with no.
  void setSelectionHandler(std::function<void(std::function<void(bool found)> done)> handler);

 private:
  QDBusConnection connection_;
  std::unique_ptr<QObject> object_;
  std::shared_ptr<ServiceProvider> handOff_;
  std::shared_ptr<std::function<void()>> reopen_;
  std::shared_ptr<std::function<bool(const std::string&)>> tap_;
  std::shared_ptr<std::function<void(std::function<void(bool)>)>> selection_;
};

}  // namespace verbaloom::dbus
