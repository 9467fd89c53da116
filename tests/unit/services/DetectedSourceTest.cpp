// What each reply says about the language it detected. The replies come from a remote
// server, so the tables hold hostile ones beside the ordinary.
#include <gtest/gtest.h>

#include <string>

#include "services/Shapers.h"

namespace verbaloom {
namespace {

// One table row holds a label for the trace, the raw reply, and the code the parser must report.
// An empty string means nothing was detected.
struct Case {
  const char* name;
  std::string reply;
  std::string detected;
};

TEST(DetectedSource, Google) {
  // The detected code is the third top-level member, and only when that member is a string.
  // Anything else, including broken, cut-off or deeply nested input, must give an empty string
  // rather than fail.
  const Case cases[] = {
      {"ordinary", R"([[["Hallo","Hello",null,null,10]],null,"en",null,null,null,1,[]])", "en"},
      {"a region", R"([[["你好","hello",null,null,3]],null,"zh-CN"])", "zh-CN"},
      {"blanks after the commas", R"([[["Hallo", "Hello"]], null, "de"])", "de"},
      {"no third member", R"([[["Hallo","Hello"]],null])", ""},
      {"not a string", R"([[["Hallo","Hello"]],null,7])", ""},
      {"null", R"([[["Hallo","Hello"]],null,null])", ""},
      {"an object, not an array", R"({"2":"en"})", ""},
      {"cut short", R"([[["Hallo","Hello"]],null,"e)", ""},
      {"an escape that is no character", R"([[["a","b"]],null,"\ud800"])", ""},
      {"not JSON", "<html>sorry</html>", ""},
      {"empty", "", ""},
      {"deep nesting", std::string(100000, '['), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(googleDetectedSource(c.reply), c.detected);
  }
}

TEST(DetectedSource, Yandex) {
  // The XML declaration is optional; replies with and without it are read the same way.
  const std::string decl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  // The source is the part before the dash in the lang attribute of the Translation element. A
  // pair inside the text content, a value without a dash, or an unclosed attribute gives nothing.
  const Case cases[] = {
      {"ordinary", decl + R"(<Translation code="200" lang="de-en"><text>hi</text></Translation>)",
       "de"},
      {"no declaration", R"(<Translation code="200" lang="fr-en"><text>hi</text></Translation>)",
       "fr"},
      {"a pair in the text only",
       R"(<Translation code="200"><text> lang="de-en"</text></Translation>)", ""},
      {"no dash", R"(<Translation lang="en"><text>hi</text></Translation>)", ""},
      {"dash after the value", R"(<Translation lang="en" x="a-b">)", ""},
      {"unclosed", R"(<Translation code="200" lang="de-)", ""},
      {"no element", "lang=\"de-en\"", ""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(yandexDetectedSource(c.reply), c.detected);
  }
}

}  // namespace
}  // namespace verbaloom
