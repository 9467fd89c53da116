#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace verbaloom {

class SampleQueue;

// One text to read: its voice and speed, and the queue its samples go to.
struct Utterance {
  std::string text;
  std::string voice;
  int wordsPerMinute = 175;
  std::shared_ptr<SampleQueue> samples;
};

// The one thread that talks to espeak-ng. It starts the library as soon as it runs, so the
// first press does not wait for it, then reads one utterance at a time, piece by piece into
// the utterance's queue, and finishes the queue (with the reason when it fails). A new
// utterance cancels the one before it.
class SpeechWorker {
 public:
  SpeechWorker();
  ~SpeechWorker();
  SpeechWorker(const SpeechWorker&) = delete;
  SpeechWorker& operator=(const SpeechWorker&) = delete;

  void speak(Utterance utterance);
  // Cancels whatever is being read or waits to be.
  void stop();

 private:
  void run(const std::stop_token& stopping);

  std::mutex mutex_;
  std::condition_variable_any wakeUp_;
  std::optional<Utterance> waiting_;
  std::shared_ptr<SampleQueue> current_;
  std::jthread thread_;  // last: stopped and joined before the members above go
};

}  // namespace verbaloom
