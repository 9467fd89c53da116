#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace verbaloom {

// The samples of one utterance on their way from the synthesis thread to the audio output:
// a ring of fixed capacity, so a long text never holds more than that much audio. The
// producer waits while it is full; either side can end it.
class SampleQueue {
 public:
  // `wake` is called on the producer's thread when samples arrive in an empty queue and
  // when the utterance ends, so the consumer need not poll while it waits for the first.
  explicit SampleQueue(std::size_t capacity, std::function<void()> wake = {});

  // Waits for room, then appends all of `samples`. False once the queue is cancelled.
  bool push(std::span<const std::int16_t> samples);
  // The synthesis is over: completely, or with the reason it stopped.
  void finish(std::optional<std::string> failure = std::nullopt);

  // Moves up to out.size() samples out without waiting; returns how many.
  std::size_t pop(std::span<std::int16_t> out);
  std::size_t available() const;
  // Finished and emptied: nothing more will come.
  bool drained() const;
  std::optional<std::string> failure() const;

  // Either side gives up: the producer stops at its next push.
  void cancel();
  bool cancelled() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable room_;
  std::vector<std::int16_t> ring_;
  std::size_t head_ = 0;  // next sample to pop
  std::size_t size_ = 0;
  bool finished_ = false;
  bool cancelled_ = false;
  std::optional<std::string> failure_;
  std::function<void()> wake_;
};

}  // namespace verbaloom
