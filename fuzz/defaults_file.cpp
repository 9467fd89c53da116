// FileDefaults through a real file: load whatever bytes are on disk, write a key, reload.
// Every setting the file held must still be there, a file that is not a JSON object must be
// kept byte for byte beside it, and no temporary file may stay behind.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>

#include "FuzzSupport.h"
#include "settings/DefaultsFile.h"
#include "settings/FileDefaults.h"

namespace fs = std::filesystem;

namespace {

using Settings = std::map<std::string, verbaloom::Value>;

// A private folder under TMPDIR. Every write fsyncs, so scripts/fuzz points TMPDIR at a
// tmpfs and removes it afterwards (libFuzzer leaves without running exit handlers).
const fs::path& workDir() {
  static const fs::path dir = [] {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string tmpl = (base / "verbaloom-fuzz-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    return fs::path(tmpl);
  }();
  return dir;
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string listing(const fs::path& dir) {
  std::string names;
  for (const auto& entry : fs::directory_iterator(dir))
    names += entry.path().filename().string() + " ";
  return names;
}

// The store warns on standard error about every corrupt file; millions of those lines
// would bury the fuzzer's own report.
struct QuietStderr {
  std::streambuf* saved = std::cerr.rdbuf(nullptr);
  ~QuietStderr() {
    std::cerr.rdbuf(saved);
    std::cerr.clear();
  }
};

void expectSettings(const verbaloom::Defaults& store, const Settings& expected,
                    std::string_view what, const std::string& input, const fs::path& file) {
  for (const auto& [key, value] : expected) {
    if (store.objectForKey(key) != value) {
      verbaloom::fuzz::fail(std::string(what) + " (key \"" + key + "\")", input, readFile(file));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace verbaloom::fuzz;
  const fs::path& dir = workDir();
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  const fs::path file = dir / "defaults.json";
  const std::string input = asString(data, size);
  std::ofstream(file, std::ios::binary) << input;

  QuietStderr quiet;
  std::optional<Settings> expected = verbaloom::parseDefaults(input);
  {
    verbaloom::FileDefaults store(file);
    if (expected) {
      expectSettings(store, *expected, "defaults file: a setting was not loaded", input, file);
    } else {
      // The unreadable file must be kept aside untouched, and nothing else may appear.
      std::size_t asides = 0;
      for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("defaults.json.corrupt-", 0) != 0) {
          fail("defaults file: unexpected file after a corrupt load", input, listing(dir));
        }
        if (readFile(entry.path()) != input) {
          fail("defaults file: the corrupt file was not kept as it was", input,
               readFile(entry.path()));
        }
        ++asides;
      }
      if (asides != 1) fail("defaults file: corrupt file not moved aside", input, listing(dir));
      expected.emplace();
    }

    const std::string probeKey = "fuzz probe";
    const verbaloom::Value probe = static_cast<std::int64_t>(size);
    store.setObject(probeKey, probe);
    (*expected)[probeKey] = probe;
    expectSettings(store, *expected, "defaults file: a setting was lost by a write", input, file);
  }

  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".tmp") != std::string::npos) {
      fail("defaults file: a temporary file was left behind", input, listing(dir));
    }
  }
  const auto onDisk = verbaloom::parseDefaults(readFile(file));
  if (onDisk != expected)
    fail("defaults file: the file does not hold the settings", input, readFile(file));

  verbaloom::FileDefaults reloaded(file);
  expectSettings(reloaded, *expected, "defaults file: a setting was lost on reload", input, file);
  return 0;
}
