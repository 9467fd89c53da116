#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace verbaloom {

// Finding the next occurrence of one byte, for the one-pass shapers. Markup is dense: the
// next "<" or quote is mostly a few bytes away, where a memchr call costs more than the
// scan itself, yet a reply may also be one tag megabytes long, where nothing beats memchr.
// So the first bytes are tested a word at a time in line, and memchr takes over after that.

namespace scan_detail {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

// The high bit of every byte of `word` that equals `c`. Bytes above a match may be flagged
// falsely (the borrow runs on), but the lowest flag is always a true match.
inline std::uint64_t matches(std::uint64_t word, unsigned char c) {
  const std::uint64_t x = word ^ (kOnes * c);
  return (x - kOnes) & ~x & (kOnes << 7);
}

// Byte offset of the first flagged byte in memory order.
inline std::size_t firstFlagged(std::uint64_t flags) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::size_t>(std::countr_zero(flags)) / 8;
  } else {
    return static_cast<std::size_t>(std::countl_zero(flags)) / 8;
  }
}

}  // namespace scan_detail

// Position of the first `c` in d[from..n), or n.
inline std::size_t findByte(const char* d, std::size_t from, std::size_t n, char c) {
  constexpr std::size_t kInLine = 32;
  std::size_t r = from;
#if defined(__SSE2__)
  if (n - r >= kInLine) {
    // One test for all 32 bytes, so the branch depends on whether the byte is near, not
    // on how near.
    const __m128i want = _mm_set1_epi8(c);
    const auto lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + r));
    const auto hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + r + 16));
    const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(lo, want))) |
                      static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(hi, want))) << 16;
    if (mask != 0) return r + static_cast<std::size_t>(std::countr_zero(mask));
    r += kInLine;
  }
#endif
  const auto uc = static_cast<unsigned char>(c);
  const std::size_t near = n - r < kInLine ? n : r + kInLine;
  for (; near - r >= 8; r += 8) {
    std::uint64_t word;
    std::memcpy(&word, d + r, 8);
    if (const std::uint64_t flags = scan_detail::matches(word, uc)) {
      return r + scan_detail::firstFlagged(flags);
    }
  }
  for (; r < near; ++r) {
    if (d[r] == c) return r;
  }
  if (r == n) return n;
  const void* hit = std::memchr(d + r, c, n - r);
  return hit == nullptr ? n : static_cast<std::size_t>(static_cast<const char*>(hit) - d);
}

// Position of the first `a` or `b` in d[from..n), or n: one pass where two searches would
// each read the whole span.
inline std::size_t findEither(const char* d, std::size_t from, std::size_t n, char a, char b) {
  std::size_t r = from;
#if defined(__SSE2__)
  const __m128i wantA = _mm_set1_epi8(a);
  const __m128i wantB = _mm_set1_epi8(b);
  for (; n - r >= 16; r += 16) {
    const auto v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + r));
    const auto mask = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, wantA), _mm_cmpeq_epi8(v, wantB))));
    if (mask != 0) return r + static_cast<std::size_t>(std::countr_zero(mask));
  }
#else
  for (; n - r >= 8; r += 8) {
    std::uint64_t word;
    std::memcpy(&word, d + r, 8);
    // Each mask's lowest flag is exact, so the lowest of both is too.
    const std::uint64_t flags = scan_detail::matches(word, static_cast<unsigned char>(a)) |
                                scan_detail::matches(word, static_cast<unsigned char>(b));
    if (flags != 0) return r + scan_detail::firstFlagged(flags);
  }
#endif
  for (; r < n; ++r) {
    if (d[r] == a || d[r] == b) return r;
  }
  return n;
}

// The next position of one byte at or after a read position. The answer stays valid until
// the read position passes it (the shapers only write behind their read position), so a
// byte that is rare in the reply is searched for once rather than at every stop.
class NextByte {
 public:
  NextByte(const char* d, std::size_t n, char c) : d_(d), n_(n), c_(c) {}
  std::size_t from(std::size_t r) {
    if (!known_ || at_ < r) {
      at_ = findByte(d_, r, n_, c_);
      known_ = true;
    }
    return at_;
  }

 private:
  const char* d_;
  std::size_t n_;
  char c_;
  std::size_t at_ = 0;
  bool known_ = false;
};

}  // namespace verbaloom
