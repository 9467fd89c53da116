// Starts a program and prints the milliseconds from just before exec to the first MapNotify
// of a top-level window that the program owns (by _NET_WM_PID), then stays its parent and
// disconnects from the X server, so the measurement adds no X traffic afterwards.
//
// Usage: verbaloom-mapwatch PROGRAM [ARGS...]; prints "pid <pid> mapped_ms <ms>" on stdout.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <set>

namespace {

double nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

long windowPid(Display* dpy, Window w, Atom pidAtom) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && count == 1 && format == 32) {
    pid = *reinterpret_cast<long*>(data);
  }
  if (data != nullptr) XFree(data);
  return pid;
}

int ignoreErrors(Display*, XErrorEvent*) {
  return 0;
}  // windows may vanish while we look

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) {
    std::fprintf(stderr, "mapwatch: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(ignoreErrors);
  const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
  const Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);

  const double start = nowMs();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    std::perror("mapwatch: exec");
    _exit(127);
  }
  if (child < 0) return 2;

  std::set<Window> watched;
  double mappedAt = -1;
  while (mappedAt < 0) {
    if (XPending(dpy) == 0) {
      // Nothing from the server: make sure the program has not died before showing anything.
      pollfd pfd{ConnectionNumber(dpy), POLLIN, 0};
      poll(&pfd, 1, 100);
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) {
        std::printf("pid %d exited before mapping a window\n", static_cast<int>(child));
        return 3;
      }
      continue;
    }
    XEvent ev{};
    XNextEvent(dpy, &ev);
    if (ev.type == CreateNotify && ev.xcreatewindow.parent == root &&
        ev.xcreatewindow.override_redirect == False) {
      const Window w = ev.xcreatewindow.window;
      watched.insert(w);
      XSelectInput(dpy, w, StructureNotifyMask);
      XWindowAttributes attrs{};
      // Mapped between its creation and our selection: count it from now.
      if (XGetWindowAttributes(dpy, w, &attrs) != 0 && attrs.map_state != IsUnmapped &&
          windowPid(dpy, w, pidAtom) == child) {
        mappedAt = nowMs();
      }
    } else if (ev.type == MapNotify && watched.count(ev.xmap.window) != 0 &&
               windowPid(dpy, ev.xmap.window, pidAtom) == child) {
      mappedAt = nowMs();
    }
  }
  std::printf("pid %d mapped_ms %.1f\n", static_cast<int>(child), mappedAt - start);
  std::fflush(stdout);
  XCloseDisplay(dpy);

  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
