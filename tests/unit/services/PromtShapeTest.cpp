/*
 * Checks how the translator's JSON reply becomes display text. The plain resultNoTags field is
 * used, falling back to the marked-up result when it is empty, and any other shape gives nullopt.
 * The fixture points the diagnostic stream at a string buffer for each test. Tests can then check
 * that shape errors stay silent while parse errors log exactly one line.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "services/Shapers.h"
#include "settings/Diagnostics.h"

namespace verbaloom {
namespace {

class ShapePromt : public ::testing::Test {
 protected:
  void SetUp() override { setDiagnosticStream(&log_); }
  void TearDown() override { setDiagnosticStream(nullptr); }
  std::ostringstream log_;
};

TEST_F(ShapePromt, Replies) {
  struct Case {
    const char* name;
    std::string reply;
    std::optional<std::string> shown;
  };
  // In the plain text each comma becomes a line break and the blank after it is kept. In the
  // marked-up fallback only the br tag becomes a line break, and other tags stay.
  const Case cases[] = {
      {"plain result, every comma a line break",
       R"({"d":{"result":"x<br/>y","resultNoTags":"Hello, world, again"}})",
       "Hello\n world\n again"},
      {"empty plain result takes the marked-up one",
       R"({"d":{"result":"one<br/>two <b>bold</b>","resultNoTags":""}})", "one\ntwo <b>bold</b>"},
      {"JSON but not an object", "[1,2]", std::nullopt},
      {"no d", R"({"e":{}})", std::nullopt},
      {"d not an object", R"({"d":"text"})", std::nullopt},
      {"no resultNoTags", R"({"d":{"result":"x"}})", std::nullopt},
      {"resultNoTags not a string", R"({"d":{"result":"x","resultNoTags":7}})", std::nullopt},
      {"empty plain result and no result", R"({"d":{"resultNoTags":""}})", std::nullopt},
      {"result not a string", R"({"d":{"resultNoTags":"","result":null}})", std::nullopt},
      {"integer beyond 64 bits elsewhere",
       R"({"d":{"resultNoTags":"ok","n":123456789012345678901234567890}})", "ok"},
      {"byte-order mark", "\xEF\xBB\xBF{\"d\":{\"resultNoTags\":\"ok\"}}", "ok"},
      {"the last of duplicate members counts",
       R"({"d":{"resultNoTags":"a"},"d":{"resultNoTags":"b","resultNoTags":"c"}})", "c"},
  };
  for (const auto& c : cases) EXPECT_EQ(shapePromt(c.reply), c.shown) << c.name;
  // Replies that parse but have the wrong shape give nullopt without writing anything to the log.
  EXPECT_EQ(log_.str(), "");
}

TEST_F(ShapePromt, ParseErrorsAreLoggedOnce) {
  const std::string notJson[] = {"", "<html>busy</html>", "{\"d\":\"\xff\"}",
                                 std::string(200000, '[')};
  for (const auto& reply : notJson) {
    log_.str("");
    EXPECT_EQ(shapePromt(reply), std::nullopt);
    const std::string line = log_.str();
    // The single logged line starts with error- and ends with its only line feed.
    EXPECT_EQ(line.rfind("error-", 0), 0u) << line;
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
  }
}

TEST_F(ShapePromt, DeepNestingIsReadWithoutStackHazard) {
  // Two hundred thousand levels of nested arrays sit inside an otherwise valid reply. The parser
  // must read past them and still find resultNoTags.
  const std::size_t depth = 200000;
  const std::string reply = R"({"d":{"resultNoTags":"ok","z":)" + std::string(depth, '[') +
                            std::string(depth, ']') + "}}";
  EXPECT_EQ(shapePromt(reply), "ok");
  EXPECT_EQ(log_.str(), "");
}

}  // namespace
}  // namespace verbaloom
