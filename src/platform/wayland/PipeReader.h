#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

namespace verbaloom::wayland {

// Reads what another program writes into a pipe, on the main loop, until it closes its end;
// gives up after `wait` or past `limit` bytes. `done` runs once, with nothing on failure;
// then the reader deletes itself from the main loop, so it must be made with new.
class PipeReader final : public QObject {
 public:
  using Done = std::function<void(std::optional<std::string> bytes)>;
  PipeReader(int fd, int waitMs, std::size_t limit, Done done);
  ~PipeReader() override;
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

 private:
  void readSome();
  void finish(std::optional<std::string> bytes);

  int fd_;
  std::size_t limit_;
  Done done_;
  std::string bytes_;
  QSocketNotifier notifier_;
  QTimer timeout_;
};

}  // namespace verbaloom::wayland
