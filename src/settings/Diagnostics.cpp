#include "settings/Diagnostics.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>

namespace verbaloom {
namespace {
std::mutex gMutex;
std::ostream* gStream = nullptr;
std::atomic<bool> gVerboseAsked{false};

bool verboseInEnvironment() {
  // Read once: the environment of a running program does not change under it.
  static const bool on = [] {
    const char* value = std::getenv("VERBALOOM_VERBOSE");
    return value != nullptr && *value != '\0' && std::string(value) != "0";
  }();
  return on;
}
}  // namespace

void diagnostic(std::string_view line) {
  std::lock_guard lock(gMutex);
  std::ostream& out = gStream ? *gStream : std::cout;
  out << line << '\n';
  out.flush();
}

void setDiagnosticStream(std::ostream* stream) {
  std::lock_guard lock(gMutex);
  gStream = stream;
}

void verboseDiagnostic(std::string_view line) {
  if (verboseDiagnostics()) diagnostic(line);
}

void setVerboseDiagnostics(bool on) {
  gVerboseAsked = on;
}

bool verboseDiagnostics() {
  return gVerboseAsked || verboseInEnvironment();
}

}  // namespace verbaloom
