/*
 * Turns termination signals into an orderly quit: the handler writes one byte into one end of a
 * socket pair, and a notifier on the other end ends the event loop from inside the loop.
 */
#include "platform/common/QuitOnSignal.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <csignal>

namespace verbaloom {
namespace {

std::array<int, 2> pipeEnds{-1, -1};

void notify(int /*signal*/) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
}

}  // namespace

void quitOnSignal() {
  // A second call finds the pair open and does nothing; if the pair cannot be made, the signals
  // keep their default action.
  if (pipeEnds[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds.data()) != 0) return;
  // The notifier is parented to the application object, so that object must already exist.
  auto* notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                   [] { QCoreApplication::exit(0); });
  struct sigaction action = {};
  action.sa_handler = notify;
  sigemptyset(&action.sa_mask);
  // SA_RESTART lets system calls the signal interrupts resume instead of failing.
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace verbaloom
