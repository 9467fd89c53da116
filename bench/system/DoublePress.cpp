// Presses and releases one key twice through XTest, as fast as the server takes it, and
// prints the CLOCK_MONOTONIC time (ms) at which the server had processed the last release.
//
// Usage: verbaloom-double-press KEYCODE; prints "last_ms <ms>".
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: verbaloom-double-press KEYCODE\n");
    return 2;
  }
  const auto key = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "verbaloom-double-press: cannot open the X display\n");
    return 1;
  }
  for (int press = 0; press < 2; ++press) {
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XSync(display, False);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XSync(display, False);
  }
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("last_ms %.3f\n",
              static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6);
  XCloseDisplay(display);
  return 0;
}
