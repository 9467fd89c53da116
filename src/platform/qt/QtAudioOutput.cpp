#include "platform/qt/QtAudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <array>
#include <chrono>
#include <iostream>
#include <vector>

#include "speech/SampleQueue.h"
#include "speech/Synthesizer.h"

namespace verbaloom {
namespace {

constexpr int kRefillMilliseconds = 15;

QAudioFormat speechFormat() {
  QAudioFormat format;
  format.setSampleRate(Synthesizer::kSampleRate);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  return format;
}

}  // namespace

QtAudioOutput::QtAudioOutput(QObject* parent)
    : QObject(parent), wakeTarget_(std::make_shared<WakeTarget>()) {
  wakeTarget_->output = this;
  refill_.setInterval(kRefillMilliseconds);
  connect(&refill_, &QTimer::timeout, this, &QtAudioOutput::feed);
}

QtAudioOutput::~QtAudioOutput() {
  {
    const std::lock_guard lock(wakeTarget_->mutex);
    wakeTarget_->output = nullptr;
  }
  stop();
}

std::function<void()> QtAudioOutput::waker() {
  return [target = wakeTarget_] {
    // One wake-up waiting in the event loop is enough.
    if (target->posted.exchange(true)) return;
    const std::lock_guard lock(target->mutex);
    if (target->output == nullptr) return;
    QMetaObject::invokeMethod(
        target->output,
        [target] {
          target->posted = false;
          if (target->output != nullptr) target->output->feed();
        },
        Qt::QueuedConnection);
  };
}

std::optional<std::string> QtAudioOutput::play(std::shared_ptr<SampleQueue> samples,
                                               std::function<void()> ended) {
  stop();
  pressed_ = std::chrono::steady_clock::now();
  firstWritten_ = false;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return "No audio output device: cannot read aloud.";
  const QAudioFormat format = speechFormat();
  auto sink = std::make_unique<QAudioSink>(device, format);
  sink->setBufferSize(format.bytesForDuration(qint64{kBufferMilliseconds} * 1000));
  QIODevice* io = sink->start();
  // With no usable device start() fails quietly: stopped, with an error, and no signal.
  if (io == nullptr || sink->state() == QAudio::StoppedState || sink->error() != QAudio::NoError)
    return "The audio output device cannot be opened: cannot read aloud.";
  sink_ = std::move(sink);
  device_ = io;
  samples_ = std::move(samples);
  ended_ = std::move(ended);
  silenceLeft_ = -1;
  tailTicks_ = 0;
  refill_.start();
  feed();
  return std::nullopt;
}

void QtAudioOutput::stop() {
  refill_.stop();
  ended_ = nullptr;
  samples_.reset();
  device_ = nullptr;
  if (sink_) {
    sink_->stop();
    sink_.reset();
  }
}

void QtAudioOutput::feed() {
  if (!sink_ || !samples_) return;
  if (sink_->state() == QAudio::StoppedState && sink_->error() != QAudio::NoError) {
    std::cout << "verbaloom: the audio output stopped with an error" << std::endl;
    samples_->cancel();
    finish();
    return;
  }
  std::array<std::int16_t, 4096> block{};
  while (true) {
    const auto room = static_cast<std::size_t>(sink_->bytesFree()) / sizeof(std::int16_t);
    if (room == 0) break;
    const std::size_t count = samples_->pop(std::span(block.data(), std::min(room, block.size())));
    if (count == 0) break;
    const auto bytes = static_cast<qint64>(count) * qint64{sizeof(std::int16_t)};
    device_->write(reinterpret_cast<const char*>(block.data()), bytes);
    if (!firstWritten_) {
      // What the latency benchmark reads: from the press to the first samples in the sink.
      firstWritten_ = true;
      const auto spent = std::chrono::duration_cast<std::chrono::microseconds>(
          std::chrono::steady_clock::now() - pressed_);
      std::cout << "verbaloom: reading aloud: first samples to the audio output after "
                << static_cast<double>(spent.count()) / 1000.0 << " ms" << std::endl;
    }
  }
  if (!samples_->drained()) return;
  // A sink that never drains (a sound server gone quiet) is let go after two seconds.
  if (++tailTicks_ * kRefillMilliseconds > 2000) {
    finish();
    return;
  }
  // The sink starts playing once its buffer is full, and what is last in it must be pushed
  // out: a buffer's length of silence ends every utterance.
  if (silenceLeft_ < 0) silenceLeft_ = sink_->bufferSize();
  if (silenceLeft_ > 0) {
    const qint64 length = std::min<qint64>(silenceLeft_, sink_->bytesFree());
    const std::vector<char> silence(static_cast<std::size_t>(std::max<qint64>(length, 0)), 0);
    if (length > 0) silenceLeft_ -= std::max<qint64>(device_->write(silence.data(), length), 0);
    if (silenceLeft_ > 0) return;
  }
  // Played out when the sink has room for all of its buffer again, or ran dry.
  if (sink_->bytesFree() >= sink_->bufferSize() || sink_->state() == QAudio::IdleState) finish();
}

void QtAudioOutput::finish() {
  std::function<void()> ended = std::move(ended_);
  stop();
  if (ended) ended();
}

}  // namespace verbaloom
