// The translation dispatch: one text, one service, one request at most per service.
#include <cstddef>
#include <optional>
#include <utility>

#include "services/TextPrep.h"
#include "window/ViewController.h"

namespace verbaloom {
namespace {

constexpr std::size_t kMaxGraphemes = 1000;
constexpr double kGoogleBackOff = 2.0;
const std::string kTooManyWords = "too many words";

bool hasLengthLimit(Trans service) {
  return service == Trans::yandx || service == Trans::mcrsft;
}

bool tooLong(const std::string& text) {
  // Every cluster takes at least one byte, so short texts need no segmentation.
  return text.size() > kMaxGraphemes && graphemeLength(text) > kMaxGraphemes;
}

// The order of the service switch's segments.
std::optional<Trans> serviceAtSegment(int index) {
  switch (index) {
    case 0:
      return Trans::ggle;
    case 1:
      return Trans::mcrsft;
    case 2:
      return Trans::yandx;
    case 3:
      return Trans::prmt;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string ViewController::callClient(Trans service, const std::string& prepared,
                                       const std::string& lft, bool singleWord) const {
  const TranslationClients& c = ports_.clients;
  // A client that is missing or fails unexpectedly shows as an empty result, like a
  // request that came back empty, instead of taking the window down.
  try {
    switch (service) {
      case Trans::ggle:
        if (c.google) return c.google(prepared, lft, lang_key(false));
        break;
      case Trans::mcrsft:
        if (c.mcrsf) return c.mcrsf(prepared, lft, lang_key(false));
        break;
      case Trans::yandx:
        if (singleWord && c.yandex_dic) return c.yandex_dic(prepared, lft, lang_key(false));
        if (!singleWord && c.yandex_str) return c.yandex_str(prepared, lft, lang_key(false));
        break;
      case Trans::prmt:
        if (c.promt) return c.promt(prepared, lft, lang_key(false)).value_or("");
        break;
      case Trans::offln:  // not offered by the window yet
        break;
    }
  } catch (...) {
  }
  return {};
}

void ViewController::translate(Trans service, const std::string& strTrans) {
  if (strTrans.empty()) return ports_.view.setResultText({});  // nothing to ask any service
  // Keyed by the service actually asked, so a result can never land in another's slot.
  const std::string key = rawValue(service);
  if (auto hit = allTransDic_.find(key); hit != allTransDic_.end()) {
    ports_.view.setResultText(hit->second);
    return;
  }
  // While the back-off runs a Google request waits for its end instead of going out; the
  // view keeps showing what it showed until then.
  if (service == Trans::ggle && tmrGoogle_.isValid()) {
    googleHeldBack_ = strTrans;
    return;
  }
  if (service == Trans::ggle) googleHeldBack_.reset();

  const bool singleWord = strTrans.find(' ') == std::string::npos;
  const std::string lft = lang_key(true);
  const bool replace = hasLengthLimit(service) && tooLong(strTrans);
  const std::string prepared = preparedText(replace ? kTooManyWords : strTrans);

  const std::string result = callClient(service, prepared, lft, singleWord);
  TranslatorView& view = ports_.view;
  view.setResultText(result);
  if (service == Trans::ggle) {
    allTransDic_[key] = view.resultText();
    tmrGoogle_ = ports_.scheduler.schedule(kGoogleBackOff, false,
                                           [this](Timer& timer) { disableGoogle(timer); });
  } else {
    allTransDic_[key] = result;
  }
}

void ViewController::disableGoogle(Timer& /*timer*/) {
  // Dropping the held-back request would leave the view showing the translation of an
  // earlier text with nothing to tell the user; it goes out now, still 2 s after the last.
  tmrGoogle_.invalidate();
  std::optional<std::string> held = std::exchange(googleHeldBack_, std::nullopt);
  if (held && idService_ == Trans::ggle && *held == transStr_) translate(Trans::ggle, transStr_);
}

void ViewController::selService() {
  const std::optional<Trans> service = serviceAtSegment(ports_.view.selectedSegment());
  if (!service) return;
  idService_ = *service;
  translate(idService_, transStr_);
  if (ports_.view.hasWindow()) ports_.view.setTitle(rawValue(idService_));
}

}  // namespace verbaloom
