#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include "speech/ReadAloud.h"

class QAudioSink;
class QIODevice;

namespace verbaloom {

// Plays an utterance through Qt Multimedia's QAudioSink, writing samples as the synthesis
// makes them. The sink's buffer is short, so speech starts as soon as the first block is
// there; the queue behind it bounds how much audio waits.
class QtAudioOutput final : public QObject, public AudioOutput {
 public:
  explicit QtAudioOutput(QObject* parent = nullptr);
  ~QtAudioOutput() override;
  QtAudioOutput(const QtAudioOutput&) = delete;
  QtAudioOutput& operator=(const QtAudioOutput&) = delete;

  std::function<void()> waker() override;
  std::optional<std::string> play(std::shared_ptr<SampleQueue> samples,
                                  std::function<void()> ended) override;
  void stop() override;

  // Milliseconds of audio the sink holds ahead of the speaker.
  static constexpr int kBufferMilliseconds = 60;

 private:
  // Shared with the synthesis thread's waker; cleared when this object goes.
  struct WakeTarget {
    std::mutex mutex;
    QtAudioOutput* output = nullptr;
    std::atomic<bool> posted{false};
  };

  void feed();
  void finish();

  std::shared_ptr<WakeTarget> wakeTarget_;
  std::unique_ptr<QAudioSink> sink_;
  QIODevice* device_ = nullptr;
  std::shared_ptr<SampleQueue> samples_;
  std::function<void()> ended_;
  QTimer refill_;
  qint64 silenceLeft_ = -1;  // of the closing silence; negative before it begins
  int tailTicks_ = 0;
  std::chrono::steady_clock::time_point pressed_;
  bool firstWritten_ = false;
};

}  // namespace verbaloom
