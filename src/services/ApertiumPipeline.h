#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>

namespace verbaloom {

class ChildProcess;

// One installed translation direction kept running between requests in the engine's
// null-flush mode: each request is stream text ended by a NUL byte, answered by the
// translation ended by a NUL byte. Started on first use and again whenever it has died;
// one request at a time, callers from any thread queue up to their deadline.
class ApertiumPipeline {
 public:
  enum class Status { translated, failedToStart, stopped, timedOut, tooLarge, cancelled };
  struct Reply {
    Status status = Status::stopped;
    std::string stream;  // the translation in stream format when translated
  };

  explicit ApertiumPipeline(std::filesystem::path modeFile);
  ~ApertiumPipeline();
  ApertiumPipeline(const ApertiumPipeline&) = delete;
  ApertiumPipeline& operator=(const ApertiumPipeline&) = delete;

  // `stream` must hold no NUL byte. A reply larger than `maxReply` is refused, and a
  // pipeline that did not answer in time is killed, so the next request starts afresh; so
  // is one whose request was cancelled through `stop` (the program quitting).
  Reply translate(std::string_view stream, std::chrono::steady_clock::time_point deadline,
                  std::size_t maxReply, const std::stop_token& stop = {});

 private:
  std::unique_ptr<ChildProcess> startEngine() const;

  const std::filesystem::path modeFile_;
  // One request at a time. A flag under a plain mutex rather than a timed mutex: the wait
  // for it must end on a stop as well as at the deadline, and ThreadSanitizer cannot follow
  // the C library's timed mutex locks.
  std::mutex mutex_;
  std::condition_variable_any freed_;
  bool busy_ = false;                   // guarded by mutex_
  std::unique_ptr<ChildProcess> proc_;  // used only by the request that set busy_
};

}  // namespace verbaloom
