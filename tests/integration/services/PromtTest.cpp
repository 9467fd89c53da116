// The PROMT client against a real server: the POST it sends, the hand-back of the reply
// from the worker thread, and that a silent server cannot keep the caller waiting.
#include <chrono>
#include <string>

#include "ServiceFixture.h"
#include "services/JSONReq.h"

namespace verbaloom::test {
namespace {

class PromtTest : public ServiceTest {
 protected:
  JSONReq re_;
};

// The ASCII apostrophes in the input are sent as ’ while %20 passes unchanged. In the reply, the
// comma of resultNoTags becomes a line break, giving "Bonjour\n l’été".
TEST_F(PromtTest, PostsTheTemplateWithItsHeadersAndReadsThePlainResult) {
  server_.respondWith(R"({"d":{"result":"<b>Bonjour</b>","resultNoTags":"Bonjour, l’été"}})",
                      "application/json; charset=utf-8");
  // Only the PROMT endpoint is pointed at the server.
  store_->setString(promtEndpointKey, server_.base());

  EXPECT_EQ(re_.promt("it's%20l'été", "en", "fr"), "Bonjour\n l’été");

  const auto seen = server_.requests();
  ASSERT_EQ(seen.size(), 1u);
  const std::string body =
      "{dirCode:'en-fr',template:'General',text:'it’s%20l’été',lang:'fr',limit:3000,"
      "useAutoDetect:false,key:'',ts:'MainSite',tid:'',IsMobile:true}";
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].target, "/services/TranslationService.asmx/GetTranslateNew");
  EXPECT_EQ(seen[0].body, body);
  auto expectedHeaders = plainGetHeaders();
  expectedHeaders["Content-Type"] = "application/json";
  expectedHeaders["Content-Length"] = std::to_string(body.size());  // bytes, not letters
  EXPECT_EQ(seen[0].headers, expectedHeaders);
}

TEST_F(PromtTest, EmptyPlainResultTakesTheMarkedUpOne) {
  // With resultNoTags empty, result is used, and its <br/> becomes a line break.
  server_.respondWith(R"({"d":{"result":"one<br/>two","resultNoTags":""}})", "application/json");
  store_->setString(promtEndpointKey, server_.base());
  EXPECT_EQ(re_.promt("x", "en", "ru"), "one\ntwo");
}

TEST_F(PromtTest, ReplyThatIsNotJsonIsLoggedAndGivesNothing) {
  server_.respondWith("<html>Service Unavailable</html>", "text/html");
  store_->setString(promtEndpointKey, server_.base());
  EXPECT_EQ(re_.promt("x", "en", "ru"), std::nullopt);
  // rfind at position 0 is a starts-with test on the logged text.
  EXPECT_EQ(log_.str().rfind("error-", 0), 0u) << log_.str();
}

TEST_F(PromtTest, NoAnswerEndsTheWaitAtTheTimeOut) {
  SilentServer silent;
  setHttpTimeout(std::chrono::milliseconds(300));
  // A silent server, a refused port and an unparsable address must each end in nothing within the
  // 300 ms time-out.
  const std::string bases[] = {silent.base(), refusedBase(), "not a url"};
  for (const auto& base : bases) {
    store_->setString(promtEndpointKey, base);
    EXPECT_EQ(re_.promt("x", "en", "ru"), std::nullopt) << base;
  }
  EXPECT_EQ(log_.str(), "");  // no reply, so nothing to log
}

}  // namespace
}  // namespace verbaloom::test
