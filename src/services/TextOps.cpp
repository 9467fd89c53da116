// The two text operations every shaper is built from. Both work in place where the text
// cannot grow and make at most one allocation where it can, so a shaper costs a few
// memchr-speed passes over the reply.
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "services/Shapers.h"

namespace verbaloom {
namespace {

std::size_t findFrom(const std::string& text, std::string_view pattern, std::size_t from) {
  // A long pattern (the XML declaration) is rare and lets memmem skip far ahead, while
  // std::string::find stops at every "<". Short patterns can be frequent, and there
  // memmem's per-call table set-up would cost more than it saves.
  if (pattern.size() < 8) return text.find(pattern, from);
  const void* hit =
      ::memmem(text.data() + from, text.size() - from, pattern.data(), pattern.size());
  return hit == nullptr ? std::string::npos
                        : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

}  // namespace

void stripTags(std::string& text) {
  // Hand-written instead of a regex engine: "<[^>]+>" has no backtracking worth the name
  // (the run of non-">" always ends at the first ">"), so one forward scan finds every
  // leftmost match, and an 8 MiB tag costs one memchr rather than deep recursion.
  char* d = text.data();
  const std::size_t n = text.size();
  std::size_t r = 0;
  std::size_t w = 0;
  while (r < n) {
    const void* lt = std::memchr(d + r, '<', n - r);
    if (lt == nullptr) break;
    const auto open = static_cast<std::size_t>(static_cast<const char*>(lt) - d);
    std::memmove(d + w, d + r, open - r);
    w += open - r;
    r = open;
    const void* gt = std::memchr(d + open + 1, '>', n - open - 1);
    // Without a later ">" neither this "<" nor any after it can start a match.
    if (gt == nullptr) break;
    const auto close = static_cast<std::size_t>(static_cast<const char*>(gt) - d);
    if (close == open + 1) {
      // "<>" needs at least one character between: keep the "<" and rescan after it.
      d[w++] = '<';
      r = open + 1;
      continue;
    }
    r = close + 1;
  }
  std::memmove(d + w, d + r, n - r);
  w += n - r;
  text.resize(w);
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  std::size_t pos = findFrom(text, from, 0);
  if (pos == std::string::npos) return;

  if (to.size() <= from.size()) {
    // The write position never overtakes the read position, so compact in place.
    char* d = text.data();
    std::size_t r = 0;
    std::size_t w = 0;
    while (pos != std::string::npos) {
      std::memmove(d + w, d + r, pos - r);
      w += pos - r;
      std::memcpy(d + w, to.data(), to.size());
      w += to.size();
      r = pos + from.size();
      pos = findFrom(text, from, r);
    }
    std::memmove(d + w, d + r, text.size() - r);
    w += text.size() - r;
    text.resize(w);
    return;
  }

  // Growing: count first so the result is allocated once at its final size.
  std::size_t count = 0;
  for (std::size_t p = pos; p != std::string::npos; p = findFrom(text, from, p + from.size())) {
    ++count;
  }
  std::string out;
  out.resize(text.size() + count * (to.size() - from.size()));
  char* o = out.data();
  std::size_t r = 0;
  while (pos != std::string::npos) {
    std::memcpy(o, text.data() + r, pos - r);
    o += pos - r;
    std::memcpy(o, to.data(), to.size());
    o += to.size();
    r = pos + from.size();
    pos = findFrom(text, from, r);
  }
  std::memcpy(o, text.data() + r, text.size() - r);
  text = std::move(out);
}

}  // namespace verbaloom
