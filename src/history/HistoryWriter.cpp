#include "history/HistoryWriter.h"

namespace verbaloom {

HistoryWriter::HistoryWriter(std::filesystem::path file, MainLoop& loop, std::ostream& warnings)
    : loop_(loop), warnings_(warnings) {
  thread_ = std::jthread(
      [this, file = std::move(file)](const std::stop_token& stop) { work(stop, file); });
}

HistoryWriter::~HistoryWriter() {
  thread_.request_stop();
  ready_.notify_all();
  thread_.join();
}

void HistoryWriter::run(Task task) {
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  ready_.notify_one();
}

std::string HistoryWriter::offReason() const {
  const std::lock_guard lock(mutex_);
  return offReason_;
}

void HistoryWriter::setOffHandler(std::function<void(const std::string& reason)> handler) {
  const std::lock_guard lock(mutex_);
  offHandler_ = std::move(handler);
  // Off before anyone listened: told now.
  if (!offReason_.empty() && offHandler_)
    loop_.post([handler = offHandler_, reason = offReason_] { handler(reason); });
}

void HistoryWriter::work(const std::stop_token& stop, const std::filesystem::path& file) {
  HistoryStore store(file, warnings_);
  bool reported = false;
  // The store turns off at most once, opening or on a failed write; told once.
  const auto reportOff = [&] {
    if (reported || store.isOn()) return;
    reported = true;
    const std::lock_guard lock(mutex_);
    offReason_ = store.offReason();
    if (offHandler_) loop_.post([handler = offHandler_, reason = offReason_] { handler(reason); });
  };
  reportOff();
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      // Stopping waits for the queue to empty: what was handed over is written.
      ready_.wait(lock, [&] { return !queue_.empty() || stop.stop_requested(); });
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task(store);
    reportOff();
  }
}

}  // namespace verbaloom
