/*
 * Forwarding ports that take calls before their backend exists: the flags monitor keeps a handler
 * until attach passes it on, the injector and selection source do nothing or answer empty until
 * attached, and the pasteboard reads the toolkit's clipboard until a watch is attached.
 */
#include "app/LateInputPorts.h"

#include <utility>

namespace verbaloom {

void LateFlagsMonitor::install(std::function<void(std::uint16_t keyCode)> handler) {
  if (monitor_)
    monitor_->install(std::move(handler));
  else
    handler_ = std::move(handler);
}

void LateFlagsMonitor::attach(std::unique_ptr<FlagsMonitor> monitor) {
  monitor_ = std::move(monitor);
  // std::exchange leaves handler_ empty, so afterwards the handler lives only in the monitor;
  // attaching null keeps it for a later attach.
  if (monitor_ && handler_) monitor_->install(std::exchange(handler_, nullptr));
}

void LateKeyInjector::postCopyShortcut() {
  if (injector_) injector_->postCopyShortcut();
}

void LateKeyInjector::attach(std::unique_ptr<KeyInjector> injector) {
  injector_ = std::move(injector);
}

void LateSelectionSource::request(Reply reply) {
  if (source_)
    source_->request(std::move(reply));
  else
    reply(std::nullopt);
}

void LateSelectionSource::attach(std::unique_ptr<SelectionSource> source) {
  source_ = std::move(source);
}

LatePasteboard::LatePasteboard(Pasteboard& own) : own_(own) {
  own_.setChangeHandler([this] {
    // Toolkit changes are reported only while no watch is attached; once one is, changes come from
    // the watch instead.
    if (!watch_) changed();
  });
}

LatePasteboard::~LatePasteboard() {
  // own_ is not owned here, so its handler, which captures this, is removed before this object
  // goes.
  own_.setChangeHandler(nullptr);
}

void LatePasteboard::changed() const {
  if (changed_) changed_();
}

void LatePasteboard::setChangeHandler(std::function<void()> changed) {
  changed_ = std::move(changed);
}

std::optional<std::string> LatePasteboard::text() const {
  return watch_ ? watch_->text() : own_.text();
}

std::uint64_t LatePasteboard::changeCount() const {
  return watch_ ? base_ + watch_->changeCount() : own_.changeCount();
}

void LatePasteboard::replaceWithText(const std::string& text) {
  own_.replaceWithText(text);
}

void LatePasteboard::attach(std::unique_ptr<Pasteboard> watch) {
  if (!watch) {
    watch_.reset();
    return;
  }
  // The count goes on from where the toolkit's clipboard left it, without a step: the
  // attach is no copy, and what the clipboard held before is not to be translated.
  const std::uint64_t own = own_.changeCount();
  const std::uint64_t seen = watch->changeCount();
  // With the toolkit at 7 and the watch at 2, base_ is 5 and the next read still gives 7; a watch
  // already ahead gets base 0.
  base_ = own > seen ? own - seen : 0;
  watch_ = std::move(watch);
  watch_->setChangeHandler([this] { changed(); });
}

}  // namespace verbaloom
