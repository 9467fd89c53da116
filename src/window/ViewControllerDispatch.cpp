// The translation dispatch: requests leave for workers and their answers come back to the
// interface thread, where only the answer to the window's latest question is shown. Per
// text there is one request at most per service and language pair, and one answer cached.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "services/TextPrep.h"
#include "settings/DetectLanguage.h"
#include "window/FailureText.h"
#include "window/ServiceSegments.h"
#include "window/ViewController.h"

namespace verbaloom {
namespace {

constexpr std::size_t kMaxGraphemes = 1000;
constexpr double kGoogleBackOff = 2.0;
const std::string kTooManyWords = "too many words";
// Long enough that a quick answer replaces the previous result without a flash between.
constexpr double kBusyDelay = 0.15;
const std::string kBusyText = "Translating\u2026";
const std::string kCheckingText = "Checking for updates\u2026";
constexpr std::size_t kMaxInFlight = 4;
constexpr double kFirstCoolDown = 60;
constexpr double kLongestCoolDown = 3600;

bool hasLengthLimit(Service service) {
  return service == Service::yandex || service == Service::microsoft;
}

bool tooLong(const std::string& text) {
  // Every cluster takes at least one byte, so short texts need no segmentation.
  return text.size() > kMaxGraphemes && graphemeLength(text) > kMaxGraphemes;
}

template <typename Container, typename Item>
bool holds(const Container& c, const Item& item) {
  return std::find(c.begin(), c.end(), item) != c.end();
}

}  // namespace

void ViewController::showAsked(const std::string& text) {
  // Typing still waiting for its pause is the user's newer text, and no empty question
  // wipes what the field holds: it stays.
  if (typingTimer_.isValid() || text.empty()) return;
  if (ports_.view.consoleText() != text) ports_.view.setConsoleText(text);
}

void ViewController::translate(Service service, const std::string& text) {
  showAsked(text);
  if (text.empty()) {
    // Nothing to ask any service; it is still the window's latest question.
    awaited_ = Question{text, ResultKey{service, leftLanguageCode(), rightLanguageCode()}};
    return showResult(*awaited_, {});
  }
  const Question q{text, ResultKey{service, leftLanguageCode(), rightLanguageCode()}};
  // The cache holds one text's answers; another text's are never served.
  if (text != resultsText_) {
    results_.clear();
    resultsText_ = text;
  }
  awaited_ = q;
  if (checkingForUpdates_) {
    heldForCheck_ = true;
    return;
  }
  if (auto hit = results_.find(q.key); hit != results_.end()) {
    showResult(q, hit->second);
    return;
  }
  if (coolingDown(service)) {
    showFailure(q, TransResult::failure(Outcome::rateLimited));
    return;
  }
  // While the back-off runs a Google request waits for its end instead of going out.
  if (service == Service::google && googleBackOffTimer_.isValid()) {
    googleHeldBack_ = text;
    armBusy();
    return;
  }
  if (service == Service::google) googleHeldBack_.reset();
  if (holds(inFlight_, q) || holds(waiting_, q)) {
    armBusy();  // its answer is on the way
    return;
  }
  if (inFlight_.size() >= kMaxInFlight) {
    waiting_.push_back(q);
    armBusy();
    return;
  }
  send(q);
}

void ViewController::send(const Question& q) {
  const Service service = q.key.service;
  const bool replace = hasLengthLimit(service) && tooLong(q.text);
  // The offline translator reads plain text; the "&" rule and the encoding are for URLs.
  ServiceQuery query{
      service,
      service == Service::offline ? q.text : preparedText(replace ? kTooManyWords : q.text),
      q.key.source, q.key.target, q.text.find(' ') == std::string::npos};

  ServiceWork work;
  bool failed = false;
  try {
    if (ports_.clients.request) {
      work = ports_.clients.request(query);
    }
  } catch (...) {
    // The same exception from the work on a worker is an unreadable reply; no request has
    // gone out here, but the user sees the same failure, and it is never cached.
    failed = true;
  }
  inFlight_.push_back(q);
  if (service == Service::google) {
    googleBackOffTimer_ = ports_.scheduler.schedule(
        kGoogleBackOff, false, [this](Timer& timer) { googleBackOffEnded(timer); });
  }
  if (isAwaited(q)) armBusy();
  if (failed) {
    onResult(q, TransResult::failure(Outcome::unreadable));
    return;
  }
  if (!work) {
    // No client to ask: an empty answer, as for a request that came back empty.
    onResult(q, TransResult::success({}));
    return;
  }
  ports_.runner.start(std::move(work),
                      [this, q, alive = std::weak_ptr<int>(alive_)](const TransResult& result) {
                        if (alive.lock()) onResult(q, result);
                      });
}

void ViewController::onResult(const Question& q, const TransResult& result) {
  if (auto it = std::find(inFlight_.begin(), inFlight_.end(), q); it != inFlight_.end()) {
    inFlight_.erase(it);
  }
  const Service service = q.key.service;
  if (result.ok()) {
    coolDowns_.erase(service);
    const Answer answer{result.text, result.detectedSource};
    if (isAwaited(q)) showResult(q, answer);
    if (q.text == resultsText_) results_[q.key] = answer;
  } else {
    if (result.kind == Outcome::rateLimited) startCoolDown(service, result.retryAfter);
    if (isAwaited(q)) showFailure(q, result);
  }
  sendWaiting();
}

void ViewController::sendWaiting() {
  while (inFlight_.size() < kMaxInFlight && !waiting_.empty()) {
    const Question q = std::move(waiting_.front());
    waiting_.pop_front();
    // What the window no longer asks is dropped; the rest goes through the usual checks.
    if (q.text != resultsText_ || results_.count(q.key) != 0 || coolingDown(q.key.service))
      continue;
    if (q.key.service == Service::google && googleBackOffTimer_.isValid()) {
      if (isAwaited(q)) googleHeldBack_ = q.text;
      continue;
    }
    send(q);
  }
}

bool ViewController::isAwaited(const Question& q) const {
  // A changed language pair makes every earlier question stale.
  return awaited_ && *awaited_ == q && q.key.source == leftLanguageCode() &&
         q.key.target == rightLanguageCode();
}

void ViewController::armBusy() {
  answered_ = false;
  busyTimer_.invalidate();
  busyTimer_ = ports_.scheduler.schedule(kBusyDelay, false, [this](Timer&) {
    if (answered_) return;
    shown_ = Shown::busy;
    ports_.view.showBusy(kBusyText, true);
  });
}

bool ViewController::cancel() {
  if (shown_ != Shown::busy || checkingForUpdates_ || !awaited_) return false;
  const Question given = *awaited_;
  googleHeldBack_.reset();
  std::erase(waiting_, given);
  showResult(given, {});
  // Its answer, should it still come, is cached (Return shows it) but not shown now.
  awaited_.reset();
  return true;
}

void ViewController::showResult(const Question& q, const Answer& answer, bool fromHistory) {
  answered_ = true;
  busyTimer_.invalidate();
  shown_ = Shown::result;
  shownFor_ = q;
  failedQuestion_.reset();
  ports_.view.setResultText(answer.text);
  std::string detected;
  if (isDetectLanguage(q.key.source) && !answer.text.empty()) {
    if (auto name = detectedLanguageName(answer.detectedSource)) detected = "Detected: " + *name;
  }
  ports_.view.showDetectedLanguage(detected);
  const bool standIn = hasLengthLimit(q.key.service) && tooLong(q.text);
  if (recorder_ != nullptr && !fromHistory && !standIn && !q.text.empty() && !answer.text.empty())
    recorder_->resultShown(
        {q.text, answer.text, q.key.service, q.key.source, q.key.target, textSource_});
}

void ViewController::showStored(const ShownTranslation& stored) {
  typingTimer_.invalidate();
  service_ = stored.service;
  currentText_ = stored.text;
  if (stored.text != resultsText_) {
    results_.clear();
    resultsText_ = stored.text;
  }
  const Question q{stored.text, ResultKey{stored.service, stored.source, stored.target}};
  results_[q.key] = Answer{stored.result, {}};
  awaited_ = q;
  // The switch, the stored choice, the console and the title all show the stored service
  // and text, as a choice of the user's would.
  standardDefaults().setString(serviceKey, serviceName(service_));
  ports_.view.selectSegment(segmentOfService(service_));
  ports_.view.setConsoleText(stored.text);
  showResult(q, results_[q.key], true);
  if (ports_.view.hasWindow()) ports_.view.setTitle(serviceName(service_));
}

void ViewController::showFailure(const Question& q, const TransResult& result) {
  answered_ = true;
  busyTimer_.invalidate();
  shown_ = Shown::failure;
  failedQuestion_ = q;
  failedRetryable_ = offersRetry(result.kind);
  double retryIn = 0;
  if (auto it = coolDowns_.find(q.key.service); it != coolDowns_.end()) {
    retryIn = it->second.until - ports_.scheduler.now();
  }
  ports_.view.showFailure(failureMessage(q.key.service, result, retryIn), offersRetry(result.kind),
                          result.kind == Outcome::rateLimited && q.key.service == Service::google);
}

bool ViewController::coolingDown(Service service) const {
  auto it = coolDowns_.find(service);
  return it != coolDowns_.end() && it->second.timer.isValid();
}

void ViewController::startCoolDown(Service service, std::optional<long> retryAfter) {
  CoolDown& c = coolDowns_[service];
  c.next = c.next == 0 ? kFirstCoolDown : std::min(c.next * 2, kLongestCoolDown);
  double wait = c.next;
  if (retryAfter) wait = std::clamp(static_cast<double>(*retryAfter), 1.0, kLongestCoolDown);
  c.until = ports_.scheduler.now() + wait;
  c.timer.invalidate();
  c.timer =
      ports_.scheduler.schedule(wait, false, [this, service](Timer&) { coolDownEnded(service); });
}

void ViewController::coolDownEnded(Service service) {
  // The message promised to try again: do so if the window still shows it.
  if (shown_ == Shown::failure && failedQuestion_ && failedQuestion_->key.service == service &&
      isAwaited(*failedQuestion_)) {
    const Question q = *failedQuestion_;
    translate(q.key.service, q.text);
  }
}

void ViewController::restoreService() {
  if (auto name = standardDefaults().stringForKey(serviceKey)) {
    if (auto service = serviceNamed(*name)) service_ = *service;
  }
  ports_.view.selectSegment(segmentOfService(service_));
}

void ViewController::setCheckingForUpdates(bool checking) {
  if (checking == checkingForUpdates_) return;
  checkingForUpdates_ = checking;
  if (checking) {
    busyTimer_.invalidate();
    answered_ = false;
    shown_ = Shown::busy;
    ports_.view.showBusy(kCheckingText, false);
    return;
  }
  if (std::exchange(heldForCheck_, false) && awaited_) {
    const Question q = *awaited_;
    translate(q.key.service, q.text);
  } else {
    showResult(awaited_.value_or(Question{}), {});
  }
}

void ViewController::retry() {
  if (shown_ != Shown::failure || !failedQuestion_ || !failedRetryable_) return;
  const Question q = *failedQuestion_;
  translate(q.key.service, q.text);
}

void ViewController::googleBackOffEnded(Timer& /*timer*/) {
  // Dropping the held-back request would leave the view showing the translation of an
  // earlier text with nothing to tell the user; it goes out now, still 2 s after the last.
  googleBackOffTimer_.invalidate();
  std::optional<std::string> held = std::exchange(googleHeldBack_, std::nullopt);
  if (held && service_ == Service::google && *held == currentText_)
    translate(Service::google, currentText_);
}

void ViewController::serviceChosen() {
  const std::optional<Service> service = serviceAtSegment(ports_.view.selectedSegment());
  if (!service) return;
  service_ = *service;
  standardDefaults().setString(serviceKey, serviceName(service_));
  translate(service_, currentText_);
  if (ports_.view.hasWindow()) ports_.view.setTitle(serviceName(service_));
}

}  // namespace verbaloom
