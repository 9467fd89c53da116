/*
 * A bounded ring buffer, guarded by one mutex, that carries samples from one producer to one
 * consumer. push blocks on room_ while the ring is full. pop never blocks and signals room_ when
 * it frees space, and cancel empties the ring and also signals room_. wake_ is always called
 * outside the lock.
 */
#include "speech/SampleQueue.h"

#include <algorithm>

namespace verbaloom {

// A capacity of 0 is raised to 1, so the modulo arithmetic and the room check stay valid.
SampleQueue::SampleQueue(std::size_t capacity, std::function<void()> wake)
    : ring_(std::max<std::size_t>(capacity, 1)), wake_(std::move(wake)) {}

bool SampleQueue::push(std::span<const std::int16_t> samples) {
  bool wasEmpty = false;
  while (!samples.empty()) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return cancelled_ || size_ < ring_.size(); });
    if (cancelled_) return false;
    // Wakes only when a chunk lands in an empty queue. For example, with capacity 4, pushing 10
    // samples into an empty queue writes 4 and wakes the consumer. If the consumer then pops all
    // 4, the next chunk finds the queue empty and wakes it again.
    wasEmpty = wasEmpty || size_ == 0;
    const std::size_t count = std::min(samples.size(), ring_.size() - size_);
    // Writes start at the tail, head_ + size_, and wrap around the ring.
    for (std::size_t i = 0; i < count; ++i) ring_[(head_ + size_ + i) % ring_.size()] = samples[i];
    size_ += count;
    samples = samples.subspan(count);
    lock.unlock();
    // wake_ runs outside the lock, so the callback can call back into the queue.
    if (wasEmpty && wake_) wake_();
    wasEmpty = false;
  }
  return true;
}

void SampleQueue::finish(std::optional<std::string> failure) {
  {
    const std::lock_guard lock(mutex_);
    finished_ = true;
    failure_ = std::move(failure);
  }
  if (wake_) wake_();
}

std::size_t SampleQueue::pop(std::span<std::int16_t> out) {
  std::size_t count = 0;
  {
    const std::lock_guard lock(mutex_);
    count = std::min(out.size(), size_);
    for (std::size_t i = 0; i < count; ++i) out[i] = ring_[(head_ + i) % ring_.size()];
    head_ = (head_ + count) % ring_.size();
    size_ -= count;
  }
  // The producer is woken only when room was actually freed.
  if (count > 0) room_.notify_all();
  return count;
}

std::size_t SampleQueue::available() const {
  const std::lock_guard lock(mutex_);
  return size_;
}

bool SampleQueue::drained() const {
  const std::lock_guard lock(mutex_);
  return (finished_ || cancelled_) && size_ == 0;
}

std::optional<std::string> SampleQueue::failure() const {
  const std::lock_guard lock(mutex_);
  return failure_;
}

void SampleQueue::cancel() {
  {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
    // Queued samples are dropped, so drained() turns true at once.
    size_ = 0;
  }
  room_.notify_all();
}

bool SampleQueue::cancelled() const {
  const std::lock_guard lock(mutex_);
  return cancelled_;
}

}  // namespace verbaloom
