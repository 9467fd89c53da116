// The asynchronous POST: each request gets its own thread, owned by a process-wide set
// that cancels and joins whatever is still running when the process exits, so no thread
// outlives the objects it uses.
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>

#include "services/CurlTransfer.h"
#include "services/Http.h"

namespace verbaloom {
namespace {

struct PostJob {
  std::string url;
  HttpHeaders headers;
  std::string body;
  bool send = false;  // false: a malformed address, answered without a request
  std::function<void(std::optional<std::string>)> done;
  std::atomic<bool> finished{false};

  void complete(std::optional<std::string> reply) noexcept {
    try {
      done(std::move(reply));
    } catch (...) {
      // A throwing completion must not take the worker (and the process) down with it.
    }
  }

  void run(const std::stop_token& stop) noexcept {
    std::optional<std::string> reply;
    if (send) reply = performRequest(url, headers, &body, stop);
    complete(stop.stop_requested() ? std::nullopt : std::move(reply));
    finished.store(true);
  }
};

class PostThreads {
 public:
  static PostThreads& instance() {
    static PostThreads threads;
    return threads;
  }

  PostThreads(const PostThreads&) = delete;
  PostThreads& operator=(const PostThreads&) = delete;

  ~PostThreads() {
    std::list<Worker> running;
    {
      std::lock_guard lock(mutex_);
      running.swap(workers_);
    }
    for (auto& w : running) {
      w.thread.request_stop();
      // An exit() called from inside a completion cannot join its own thread.
      if (w.thread.get_id() == std::this_thread::get_id()) w.thread.detach();
    }
    // ~jthread joins the rest; a cancelled transfer ends within about a second.
  }

  // Throws only when no thread can be started; the job is then untouched.
  void start(const std::shared_ptr<PostJob>& job) {
    std::lock_guard lock(mutex_);
    reapFinished();
    // The slot first: once the thread runs, nothing may fail and complete the job twice.
    auto& worker = workers_.emplace_back(Worker{std::jthread(), job});
    try {
      worker.thread = std::jthread([job](const std::stop_token& stop) { job->run(stop); });
    } catch (...) {
      workers_.pop_back();
      throw;
    }
  }

 private:
  PostThreads() = default;

  struct Worker {
    std::jthread thread;
    std::shared_ptr<PostJob> job;
  };

  void reapFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
      if (it->job->finished.load()) {
        it->thread.join();
        it = workers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::mutex mutex_;
  std::list<Worker> workers_;
};

}  // namespace

void httpPostAsync(const std::string& url, const HttpHeaders& headers, std::string body,
                   std::function<void(std::optional<std::string>)> done) {
  std::shared_ptr<PostJob> job;
  try {
    job = std::make_shared<PostJob>();
    job->done = std::move(done);
    job->send = isWellFormedUrl(url);
    if (job->send) {
      job->url = url;
      job->headers = headers;
      job->body = std::move(body);
    }
    PostThreads::instance().start(job);
  } catch (...) {
    // No worker: answer here, so a caller waiting for the completion is never stranded.
    if (job && job->done) {
      job->complete(std::nullopt);
    } else if (done) {
      try {
        done(std::nullopt);
      } catch (...) {
      }
    }
  }
}

}  // namespace verbaloom
