#include "window/ThreadRunner.h"

#include <memory>

namespace verbaloom {

ThreadRunner::ThreadRunner(MainLoop& loop, std::size_t workers)
    : loop_(loop), maxWorkers_(workers == 0 ? 1 : workers) {}

ThreadRunner::~ThreadRunner() {
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
  }
  for (auto& worker : workers_) worker.request_stop();
  ready_.notify_all();
  workers_.clear();  // joins
}

void ThreadRunner::start(ServiceWork work, Done done) {
  std::lock_guard lock(mutex_);
  queue_.emplace_back(std::move(work), std::move(done));
  // A worker woken for an earlier job still counts as idle until it takes the lock, so
  // idle workers alone do not say that this job will be taken soon; waiting jobs beyond
  // the idle workers do say that it will not.
  if (queue_.size() > idle_ && workers_.size() < maxWorkers_) {
    workers_.emplace_back([this](const std::stop_token& stop) { this->work(stop); });
  }
  ready_.notify_one();
}

void ThreadRunner::work(const std::stop_token& stop) {
  for (;;) {
    std::pair<ServiceWork, Done> job;
    {
      std::unique_lock lock(mutex_);
      ++idle_;
      const bool got = ready_.wait(lock, stop, [this] { return !queue_.empty(); });
      --idle_;
      if (!got) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    TransResult result = TransResult::failure(Outcome::unreadable);
    try {
      if (job.first) result = job.first(stop);
    } catch (...) {
      // A client that throws has met a reply it could not take apart.
    }
    if (stop.stop_requested()) return;
    auto done = std::make_shared<Done>(std::move(job.second));
    loop_.post([done, result = std::move(result)]() mutable {
      if (*done) (*done)(std::move(result));
    });
  }
}

}  // namespace verbaloom
