#include "settings/Diagnostics.h"

#include <iostream>
#include <mutex>

namespace verbaloom {
namespace {
std::mutex gMutex;
std::ostream* gStream = nullptr;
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

}  // namespace verbaloom
