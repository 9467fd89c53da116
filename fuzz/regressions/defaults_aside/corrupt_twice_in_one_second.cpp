// Two unreadable settings files met within one second: the second is moved aside under the
// same second-resolution name and replaces the first, whose bytes are then lost.
// Build and run from the repository root after any build of the core, e.g.:
//   c++ -std=c++20 -Isrc fuzz/regressions/defaults_aside/corrupt_twice_in_one_second.cpp \
//     build-bench/src/libverbaloom_core.a -lpthread -o /tmp/aside && /tmp/aside
// Exits 1 while the first file's bytes are gone, 0 once both are kept.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "settings/FileDefaults.h"

namespace fs = std::filesystem;

int main() {
  const fs::path dir = fs::temp_directory_path() / "verbaloom-aside-check";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "defaults.json";

  std::ofstream(file) << "first unreadable file";
  { verbaloom::FileDefaults first(file); }
  std::ofstream(file) << "second unreadable file";
  { verbaloom::FileDefaults second(file); }

  bool firstKept = false;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path());
    const std::string text(std::istreambuf_iterator<char>(in), {});
    std::printf("%s: %s\n", entry.path().filename().c_str(), text.c_str());
    firstKept = firstKept || text == "first unreadable file";
  }
  fs::remove_all(dir);
  std::printf(firstKept ? "ok: both files kept\n" : "LOST: the first file was overwritten\n");
  return firstKept ? 0 : 1;
}
