/*
 * Builds service-shaped replies of a requested size for the shaper benchmarks. Each generator
 * makes its own Words, which always starts from the same state, so a kind and size give the same
 * bytes on every call. Generators append whole records while the text plus its closing tail is
 * still shorter than `bytes`, so a reply can overshoot by up to one record. makeReply only picks
 * the generator for the kind.
 */
#include "Replies.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace verbaloom::bench {
namespace {

// A fixed mix of ASCII, accented, Cyrillic and CJK words keeps the byte patterns close to
// what the services return without depending on any data file.
constexpr std::array<std::string_view, 24> kWords = {
    "Hallo", "Welt",    "über",    "größere", "Straße",  "und",  "der",      "Zeit",
    "время", "перевод", "словарь", "больше",  "時間",    "翻訳", "le",       "très",
    "naïve", "déjà",    "schnell", "langsam", "Fenster", "Text", "Zwischen", "ablage"};

// Each call to next advances a 64-bit linear congruential state; sentence draws its length,
// separators and words from it in a fixed order, so changing that order changes every generated
// reply.
class Words {
 public:
  // A sentence of 4 to 15 words, capitalised by the word list, ending in a full stop.
  std::string sentence() {
    std::string out;
    // `next() % 12` is 0..11, so a sentence has 4 to 15 words.
    const std::size_t count = 4 + next() % 12;
    for (std::size_t i = 0; i < count; ++i) {
      // About one gap in nine becomes a comma; the first word never gets a separator before it.
      if (i > 0) out += next() % 9 == 0 ? ", " : " ";
      out += kWords[next() % kWords.size()];
    }
    out += '.';
    return out;
  }
  std::size_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // Only the upper bits are returned, because the low bits of a power-of-two-modulus
    // congruential generator repeat with short periods.
    return static_cast<std::size_t>(state_ >> 33);
  }

 private:
  std::uint64_t state_ = 0x5eed;
};

constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

std::string google(std::size_t bytes) {
  Words words;
  std::string out = "[[";
  const std::string_view tail = "],null,\"en\",null,null,null,1,[],[[\"en\"],null,[1],[\"en\"]]]";
  bool first = true;
  // The size is checked before a record is added, so a tiny `bytes` still yields "[[" plus the
  // tail.
  while (out.size() + tail.size() < bytes) {
    if (!first) out += ',';
    first = false;
    // Translated segment, source segment, then the per-record fields the service adds.
    std::string translated = words.sentence();
    // This appends a backslash and an `n` as two bytes, the escaped newline of a JSON string,
    // which the Google shapers turn into a real newline.
    if (words.next() % 5 == 0) translated += "\\n";
    out +=
        "[\"" + translated + " \",\"" + words.sentence() +
        " \",null,null,3,null,null,[[]],[[[\"7c2f0e9ab14d3c55e0a1\",\"tea_GermanEn_2022q2.md\"]]]]";
  }
  out += tail;
  return out;
}

std::string yandexStr(std::size_t bytes) {
  Words words;
  std::string out(kXmlDeclaration);
  out += "<Translation code=\"200\" lang=\"en-de\">";
  const std::string_view tail = "</Translation>";
  while (out.size() + tail.size() < bytes) {
    out += "<text>";
    // One to six sentences per text element; after each, one time in four an escaped ampersand
    // entity is appended instead of a newline.
    for (std::size_t i = 1 + words.next() % 6; i > 0; --i) {
      out += words.sentence();
      out += words.next() % 4 == 0 ? " &amp; " : "\n";
    }
    out += "</text>";
  }
  out += tail;
  return out;
}

std::string yandexDic(std::size_t bytes) {
  Words words;
  std::string out(kXmlDeclaration);
  out += "<DicResult><head></head>";
  const std::string_view tail = "</DicResult>";
  while (out.size() + tail.size() < bytes) {
    out +=
        "<def pos=\"noun\" ts=\"taɪm\"><text>" + std::string(kWords[words.next() % 24]) + "</text>";
    for (std::size_t v = 1 + words.next() % 3; v > 0; --v) {
      out += "<tr pos=\"noun\" fr=\"10\"><text>" + std::string(kWords[words.next() % 24]) +
             "</text><syn pos=\"noun\" fr=\"5\"><text>" + std::string(kWords[words.next() % 24]) +
             "</text></syn><mean><text>" + std::string(kWords[words.next() % 24]) +
             "</text></mean><ex><text>" + words.sentence() + "</text><tr><text>" +
             words.sentence() + "</text></tr></ex></tr>";
    }
    out += "</def>";
  }
  out += tail;
  return out;
}

std::string mcrsf(std::size_t bytes) {
  Words words;
  std::string out = "<string xmlns=\"http://schemas.microsoft.com/2003/10/Serialization/\">";
  const std::string_view tail = "</string>";
  while (out.size() + tail.size() < bytes) {
    out += words.sentence();
    out += words.next() % 7 == 0 ? " &lt;Zitat&gt;\n" : " ";
  }
  out += tail;
  return out;
}

std::string promt(std::size_t bytes) {
  Words words;
  std::string tagged;
  std::string plain;
  // The reply carries the text twice, with and without markup.
  while (2 * plain.size() + 200 < bytes) {
    const std::string sentence = words.sentence();
    // The backslash-quotes stay escaped inside the JSON string value of `result`.
    tagged += "<span class=\\\"s\\\">" + sentence + "</span><br/>";
    plain += sentence + ' ';
  }
  return "{\"d\":{\"__type\":\"TranslationResult:#PromtTranslatorService\",\"result\":\"" + tagged +
         "\",\"resultNoTags\":\"" + plain +
         "\",\"errCode\":0,\"errMessage\":null,\"ptsDirCode\":\"en-de\",\"isWord\":false}}";
}

std::string oneTag(std::size_t bytes) {
  // At least 3 bytes long; for example, bytes 5 gives "<xxx>", so stripping tags leaves nothing.
  std::string out(bytes < 3 ? 3 : bytes, 'x');
  out.front() = '<';
  out.back() = '>';
  return out;
}

}  // namespace

std::string makeReply(ReplyKind kind, std::size_t bytes) {
  switch (kind) {
    case ReplyKind::google:
      return google(bytes);
    case ReplyKind::yandexStr:
      return yandexStr(bytes);
    case ReplyKind::yandexDic:
      return yandexDic(bytes);
    case ReplyKind::mcrsf:
      return mcrsf(bytes);
    case ReplyKind::promt:
      return promt(bytes);
    case ReplyKind::oneTag:
      return oneTag(bytes);
  }
  // Reached only by a ReplyKind value outside the listed ones; it returns an empty reply.
  return {};
}

}  // namespace verbaloom::bench
