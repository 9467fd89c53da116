#include "platform/common/CompositorOnBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <cstdlib>

namespace verbaloom {

bool compositorOnBus(const char* busName, const char* compositor, std::string& problem) {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if (display == nullptr || *display == '\0') {
    problem = "not a Wayland session";
    return false;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() ||
      !bus.interface()->isServiceRegistered(QString::fromLatin1(busName))) {
    problem = std::string(compositor) + " is not on the session bus";
    return false;
  }
  return true;
}

}  // namespace verbaloom
