#include "services/Offline.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "services/ApertiumModes.h"
#include "services/ApertiumPipeline.h"
#include "services/ApertiumStream.h"
#include "services/DebianRelease.h"

namespace verbaloom {
namespace {

std::atomic<std::chrono::milliseconds::rep> gTimeoutMs{60'000};

// The running pipeline, for the direction last asked for. A pipeline holds about 100 MiB
// (proportional share, all stages), so only one is kept: asking for another direction
// (the way back after an exchange of the languages, say) pays one start, about half a
// second, instead of keeping twice the memory.
class CurrentPipeline {
 public:
  std::shared_ptr<ApertiumPipeline> get(const std::filesystem::path& modeFile) {
    std::shared_ptr<ApertiumPipeline> replaced;  // stopped outside the lock
    std::lock_guard lock(mutex_);
    if (!running_ || modeFile_ != modeFile) {
      replaced = std::exchange(running_, std::make_shared<ApertiumPipeline>(modeFile));
      modeFile_ = modeFile;
    }
    return running_;
  }

 private:
  std::mutex mutex_;
  std::filesystem::path modeFile_;
  std::shared_ptr<ApertiumPipeline> running_;
};

CurrentPipeline& currentPipeline() {
  // Never destroyed: a worker may still translate while the process exits, and the
  // pipeline itself is killed at exit.
  static auto* p = new CurrentPipeline;
  return *p;
}

std::string failure(ApertiumPipeline::Status status) {
  switch (status) {
    case ApertiumPipeline::Status::failedToStart:
      return "The offline translator could not be started.";
    case ApertiumPipeline::Status::timedOut:
      return "The offline translator did not answer in time.";
    case ApertiumPipeline::Status::tooLarge:
      return "The offline translation grew too large to show.";
    case ApertiumPipeline::Status::cancelled:
      return "The offline translation was cancelled.";
    case ApertiumPipeline::Status::stopped:
    case ApertiumPipeline::Status::translated:
      break;
  }
  return "The offline translator stopped unexpectedly.";
}

}  // namespace

void setOfflineTimeout(std::chrono::milliseconds timeout) {
  gTimeoutMs = timeout.count();
}

std::chrono::milliseconds offlineTimeout() {
  return std::chrono::milliseconds(gTimeoutMs.load());
}

OfflineResult offline(const std::string& text, const std::string& lft, const std::string& rght,
                      const std::stop_token& stop) {
  using Kind = OfflineResult::Kind;
  const auto deadline = std::chrono::steady_clock::now() + offlineTimeout();
  try {
    const std::filesystem::path modesDir = apertiumDataDir() / "modes";
    const std::vector<std::string> modes = installedModes(modesDir);
    const auto mode = modeFor(modes, lft, rght);
    if (!mode)
      return {Kind::notInstalled, notInstalledMessage(lft, rght, modes, runningDebianRelease())};
    if (text.size() > kOfflineMaxBytes) {
      return {Kind::tooLong, "The text is too long to translate offline (at most 64 KiB)."};
    }
    const std::string stream = toApertiumStream(text);
    if (stream.empty()) return {Kind::translated, ""};

    auto pipeline = currentPipeline().get(modesDir / (*mode + ".mode"));
    // Room for a translation several times longer than the text, never unbounded.
    const std::size_t maxReply = 4 * stream.size() + (std::size_t{64} << 10);
    auto reply = pipeline->translate(stream, deadline, maxReply, stop);
    if (reply.status != ApertiumPipeline::Status::translated) {
      return {Kind::failed, failure(reply.status)};
    }
    return {Kind::translated, fromApertiumStream(reply.stream)};
  } catch (...) {
    // Out of memory, or no thread resources for a lock: a failure like any other.
    return {Kind::failed, failure(ApertiumPipeline::Status::stopped)};
  }
}

}  // namespace verbaloom
