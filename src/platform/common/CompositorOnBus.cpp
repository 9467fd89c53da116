/*
 * Checks whether a compositor that listens on D-Bus is present, in two steps: the environment
 * first, then the session bus. The reason is filled in at the first step that fails.
 */
#include "platform/common/CompositorOnBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <cstdlib>

namespace verbaloom {

bool compositorOnBus(const char* busName, const char* compositor, std::string& problem) {
  // An empty WAYLAND_DISPLAY counts the same as an unset one.
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if (display == nullptr || *display == '\0') {
    problem = "not a Wayland session";
    return false;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString name = QString::fromLatin1(busName);
  // A session bus that cannot be reached fails the same way as an absent name.
  if (!bus.isConnected() || !bus.interface()->isServiceRegistered(name)) {
    problem = std::string(compositor) + " is not on the session bus";
    return false;
  }
  return true;
}

}  // namespace verbaloom
