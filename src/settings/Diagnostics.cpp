/*
 * Writes each diagnostic line to a replaceable stream under one mutex, so lines from different
 * threads never interleave mid-line. The verbose switch is a separate atomic flag, read without
 * the lock.
 */
#include "settings/Diagnostics.h"

#include <atomic>
#include <iostream>
#include <mutex>

namespace verbaloom {
namespace {
std::mutex gMutex;
std::ostream* gStream = nullptr;
std::atomic<bool> gVerbose = false;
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

void setVerboseDiagnostics(bool on) {
  gVerbose = on;
}

bool verboseDiagnostics() {
  return gVerbose;
}

}  // namespace verbaloom
