// The queue between the synthesis thread and the audio output: bounded, in order, and
// never leaving its producer waiting once either side gives up.
#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

#include "speech/SampleQueue.h"

namespace verbaloom {
namespace {

TEST(SampleQueue, HoldsNoMoreThanItsCapacityAndKeepsTheOrderAcrossTheWrap) {
  std::atomic<int> wakes{0};
  SampleQueue queue(7, [&wakes] { ++wakes; });
  std::vector<std::int16_t> sent(1000);
  std::iota(sent.begin(), sent.end(), std::int16_t{0});
  std::jthread producer([&] {
    EXPECT_TRUE(queue.push(sent));
    queue.finish();
  });
  std::vector<std::int16_t> received;
  std::array<std::int16_t, 5> block{};
  while (!queue.drained()) {
    EXPECT_LE(queue.available(), 7U);
    const std::size_t count = queue.pop(block);
    received.insert(received.end(), block.begin(), block.begin() + static_cast<long>(count));
    if (count == 0) std::this_thread::yield();
  }
  EXPECT_EQ(received, sent);
  EXPECT_EQ(queue.failure(), std::nullopt);
  EXPECT_GE(wakes.load(), 2);  // the first samples and the end at least
}

TEST(SampleQueue, CancellingReleasesAWaitingProducer) {
  SampleQueue queue(4);
  const std::vector<std::int16_t> samples(100, 1);
  std::atomic<bool> pushed{true};
  std::jthread producer([&] { pushed = queue.push(samples); });
  while (queue.available() < 4) std::this_thread::yield();
  queue.cancel();
  producer.join();
  EXPECT_FALSE(pushed.load());
  EXPECT_TRUE(queue.drained());
  EXPECT_FALSE(queue.push(samples));
}

TEST(SampleQueue, AFailureReachesTheConsumer) {
  SampleQueue queue(4);
  queue.finish("no voice");
  EXPECT_TRUE(queue.drained());
  EXPECT_EQ(queue.failure(), "no voice");
}

}  // namespace
}  // namespace verbaloom
