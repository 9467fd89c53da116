// The four GET clients against a real server: the exact request each sends and the
// display string it makes of the reply.
#include <string>

#include "ServiceFixture.h"
#include "services/TransHTTP.h"
#include "window/TranslationClients.h"

namespace verbaloom::test {
namespace {

// XML declaration put before the XML replies the server sends.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
// The request targets are compared exactly, so this must equal the key the client puts in its
// query.
const std::string kYandexKey =
    "ahwyd.4.0.08386570N369824Y.4o3i4h6s0o4m2h6x.0123456789abcdef0123456789abcdef01234567";
const std::string kDictKey =
    "xchr.5.2.35805720D469524T.5q0g3w8w8i7k3j4d.cbefed2313782737eaeefb1957962694affbdd64";
// Compared exactly with what mcrsf returns, blanks included.
const std::string kUnsupported = "This  language pair is not currently supported";

// One plain request per client: the exact GET it sends to its own endpoint (every other
// endpoint refuses) and the display string it makes of the reply.
struct PlainRequest {
  const char* client;
  // The client under test, called as text, source and target, returning the string the window
  // shows.
  std::string (*translate)(const std::string&, const std::string&, const std::string&);
  // Settings key that this client reads its base address from; the test points only this key at
  // the live server.
  const std::string* endpoint;
  std::string reply;
  const char* contentType;
  const char* text;
  const char* from;
  const char* to;
  std::string shown;
  // Exact path and query the server must receive; for example, "zh CN" must arrive as "zh%20CN".
  std::string target;
};

// Every endpoint first points at a refused address, so a client that used another client's key
// would reach nothing and fail the single-request check. The dictionary case shows the display
// built from the entry's text, its translation and its meaning.
TEST_F(ServiceTest, EachClientSendsItsRequestAndShowsTheReply) {
  const PlainRequest cases[] = {
      {"google", google, &googleEndpointKey,
       R"([[["Hallo ","Hello ",null,null,10],["Welt","world",null,null,10]],null,"en"])",
       "application/json", "Hello world", "en", "zh CN", "Hallo Welt",
       "/translate_a/single?client=gtx&sl=en&tl=zh%20CN&dt=t&q=Hello%20world&ie=UTF-8&oe=UTF-8"},
      {"yandex_str", yandex_str, &yandexTranslateEndpointKey,
       kDecl + R"(<Translation code="200" lang="en-ru"><text>привет мир</text></Translation>)",
       "text/xml; charset=utf-8", "hello world", "en", "ru", "привет мир",
       "/api/v1.5/tr/translate?key=" + kYandexKey + "&text=hello%20world&lang=en-ru"},
      {"yandex_dic", yandex_dic, &yandexDictionaryEndpointKey,
       kDecl + R"(<DicResult><head/><def pos="noun"><text>time</text><tr pos="noun">)"
               R"(<text>время</text><mean><text>period</text></mean></tr></def></DicResult>)",
       "text/xml", "time", "en", "ru", " time \n время ➜ period ",
       "/api/v1/dicservice/lookup?key=" + kDictKey + "&text=time&lang=en-ru&[format=plain]"},
      {"mcrsf", mcrsf, &microsoftEndpointKey,
       R"(<string xmlns="http://schemas.microsoft.com/2003/10/Serialization/">Hallo Welt</string>)",
       "application/xml", "Hello world", "en", "de", "Hallo Welt",
       "/V2/Http.svc/Translate?appId=0123456789ABCDEF0123456789ABCDEF01234567"
       "&text=Hello%20world&from=en&to=de"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.client);
    LoopbackServer server;
    server.respondWith(c.reply, c.contentType);
    pointAllEndpointsAt(refusedBase());
    store_->setString(*c.endpoint, server.base());

    EXPECT_EQ(c.translate(c.text, c.from, c.to), c.shown);

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, c.target);
    // Besides the target, the header set and the empty body pin each request down to a plain GET.
    EXPECT_EQ(seen[0].headers, plainGetHeaders(server));
    EXPECT_EQ(seen[0].body, "");
  }
}

using GoogleTest = ServiceTest;

// The address carries the user's text: it goes to the log only when asked for.
TEST_F(GoogleTest, TracesTheAddressOnlyWhenVerbose) {
  // Without verbose diagnostics the log stays empty. With it, exactly one line "link" plus the
  // full address is written, and the request itself is the same as before.
  server_.respondWith(R"([[["Hallo","Hello",null,null,10]],null,"en"])", "application/json");
  store_->setString(googleEndpointKey, server_.base());

  EXPECT_EQ(google("Hello", "en", "de"), "Hallo");
  EXPECT_EQ(log_.str(), "");
  setVerboseDiagnostics(true);
  EXPECT_EQ(google("Hello", "en", "de"), "Hallo");

  ASSERT_EQ(server_.requests().size(), 2u);
  EXPECT_EQ(log_.str(), "link " + server_.base() + server_.requests()[1].target + "\n");
  EXPECT_EQ(server_.requests()[0].target, server_.requests()[1].target);
}

// A 403 page that quotes the requested address is still shown as "Server Not Responding ..."
// rather than as the page.
TEST_F(GoogleTest, RefusalPageQuotingTheAddressUsed) {
  server_.respond([this](const httplib::Request& req, httplib::Response& res) {
    res.status = 403;
    res.set_content("<html><p>unusual traffic from " + server_.base() + req.target + "</p></html>",
                    "text/html");
  });
  store_->setString(googleEndpointKey, server_.base());
  EXPECT_EQ(google("hi", "en", "de"), "Server Not Responding ...");
}

// Both a refused connection and a malformed base make google return ">". The trace is still
// written as one line starting with the address, and the server receives nothing.
TEST_F(GoogleTest, FailuresShowTheEmptyReplysLeftoverAndStillTrace) {
  const std::string bases[] = {refusedBase(), server_.base() + "/\xC3\xA9"};  // second: malformed
  setVerboseDiagnostics(true);
  for (const auto& base : bases) {
    log_.str("");
    store_->setString(googleEndpointKey, base);
    EXPECT_EQ(google("hi", "en", "de"), ">") << base;
    // rfind(..., 0) == 0 checks that the log starts with this text; the next line checks that it
    // holds only one newline, at the end.
    EXPECT_EQ(log_.str().rfind("link " + base + "/translate_a/single?client=gtx&sl=en", 0), 0u);
    EXPECT_EQ(log_.str().find('\n'), log_.str().size() - 1);
  }
  EXPECT_TRUE(server_.requests().empty());  // the malformed address sent nothing
}

using YandexStrTest = ServiceTest;

// The blank in "r u" is not encoded, so the address is malformed, no request leaves and the result
// is empty.
TEST_F(YandexStrTest, BlankInALanguageCodeIsNotReplacedSoNothingIsSent) {
  server_.respondWith("<text>x</text>");
  store_->setString(yandexTranslateEndpointKey, server_.base());
  EXPECT_EQ(yandex_str("hi", "en", "r u"), "");
  EXPECT_TRUE(server_.requests().empty());
}

using YandexDicTest = ServiceTest;

// A dictionary reply with no entry triggers exactly one translate request, shown as the second
// one. The translation's surrounding blanks are kept in the display.
TEST_F(YandexDicTest, EmptyEntryFallsBackToExactlyOneTranslateRequest) {
  server_.respond([](const httplib::Request& req, httplib::Response& res) {
    if (req.path.rfind("/api/v1/dicservice/", 0) == 0) {
      res.set_content(kDecl + "<DicResult><head/></DicResult>", "text/xml");
    } else {
      res.set_content(kDecl + "<Translation><text> zeit </text></Translation>", "text/xml");
    }
  });
  pointAllEndpointsAt(server_.base());

  EXPECT_EQ(yandex_dic("Zeit", "de", "en"), " zeit ");

  const auto seen = server_.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].target, "/api/v1.5/tr/translate?key=" + kYandexKey + "&text=Zeit&lang=de-en");
}

// The lookup is refused before reaching the server, so the only request seen is the fallback
// translate.
TEST_F(YandexDicTest, FailedLookupFallsBackToo) {
  server_.respondWith("<Translation><text>ok</text></Translation>");
  store_->setString(yandexDictionaryEndpointKey, refusedBase());
  store_->setString(yandexTranslateEndpointKey, server_.base());
  EXPECT_EQ(yandex_dic("word", "en", "ru"), "ok");
  EXPECT_EQ(server_.requests().size(), 1u);
}

// The blank in "zwei Worte" makes the lookup address malformed, so it is never sent. The fallback
// encodes it as %20, so one request is seen.
TEST_F(YandexDicTest, UnreplacedBlankMakesTheLookupMalformedAndTheFallbackSendsIt) {
  server_.respondWith("<Translation><text>two words</text></Translation>");
  pointAllEndpointsAt(server_.base());
  EXPECT_EQ(yandex_dic("zwei Worte", "de", "en"), "two words");
  const auto seen = server_.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target,
            "/api/v1.5/tr/translate?key=" + kYandexKey + "&text=zwei%20Worte&lang=de-en");
}

// A blank entry counts as an answer: it is returned as " " and no translate request follows.
TEST_F(YandexDicTest, ABlankEntryIsReturnedWithoutFallback) {
  server_.respondWith("<DicResult> </DicResult>");
  pointAllEndpointsAt(server_.base());
  EXPECT_EQ(yandex_dic("x", "en", "ru"), " ");
  EXPECT_EQ(server_.requests().size(), 1u);
}

using McrsfTest = ServiceTest;

// An HTML error page is shown as an unsupported pair regardless of the 400 status.
TEST_F(McrsfTest, ErrorPageWhateverTheStatusIsAnUnsupportedPair) {
  server_.respond([](const httplib::Request&, httplib::Response& res) {
    res.status = 400;
    res.set_content("<html><h1>Argument Exception</h1><p>Method: Translate()</p></html>",
                    "text/html");
  });
  store_->setString(microsoftEndpointKey, server_.base());
  EXPECT_EQ(mcrsf("hi", "en", "xx"), kUnsupported);
}

// TranslationClients::real() maps each query to a callable that is run with a default stop_token,
// which can never be stopped. A yandex query whose last field is false goes straight to translate;
// true tries the dictionary first. So five queries give six requests.
TEST_F(ServiceTest, RealClientsReachTheirOwnEndpoints) {
  server_.respondWith("{}", "application/json");
  pointAllEndpointsAt(server_.base());
  const TranslationClients clients = TranslationClients::real();
  const ServiceQuery queries[] = {{Service::google, "a", "en", "de", true},
                                  {Service::yandex, "b", "en", "de", false},
                                  {Service::yandex, "c", "en", "de", true},
                                  {Service::microsoft, "d", "en", "de", true},
                                  {Service::promt, "e", "en", "de", true}};
  for (const ServiceQuery& query : queries) clients.request(query)(std::stop_token());
  // "{}" is no dictionary entry: the lookup falls back to the translate API.
  const char* const expected[] = {
      "GET /translate_a/single?client=gtx&sl=en&tl=de&dt=t&q=a&",
      "GET /api/v1.5/tr/translate?key=",
      "GET /api/v1/dicservice/lookup?key=",
      "GET /api/v1.5/tr/translate?key=",
      "GET /V2/Http.svc/Translate?appId=",
      "POST /services/TranslationService.asmx/GetTranslateNew",
  };
  const auto seen = server_.requests();
  ASSERT_EQ(seen.size(), std::size(expected));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // Only a prefix is checked, since the tails carry keys and texts already covered elsewhere.
    EXPECT_EQ((seen[i].method + " " + seen[i].target).rfind(expected[i], 0), 0u) << seen[i].target;
  }
}

// "Detect language" as each service's own automatic source: the request each gets, and the
// language its reply names, which comes back with the translation.
TEST_F(ServiceTest, DetectLanguageGoesOutAsEachServicesAutomaticSource) {
  struct Case {
    const char* name;
    ServiceQuery query;
    std::string reply;
    std::string request;  // method and target
    std::string body;
    std::string detected;
  };
  // With "auto", google sends sl=auto, yandex sends the target alone as lang, microsoft drops
  // from, and promt sends dirCode 'a-en' with useAutoDetect:true. Only google and yandex report
  // the detected language from their replies; a chosen source reports nothing.
  const Case cases[] = {
      {"google",
       {Service::google, "Hallo%20Welt", "auto", "en", false},
       R"([[["Hello world","Hallo Welt",null,null,10]],null,"de"])",
       "GET /translate_a/single?client=gtx&sl=auto&tl=en&dt=t&q=Hallo%20Welt&ie=UTF-8&oe=UTF-8",
       "",
       "de"},
      {"yandex, the target alone",
       {Service::yandex, "Hallo Welt", "auto", "en", false},
       kDecl + R"(<Translation code="200" lang="de-en"><text>Hello world</text></Translation>)",
       "GET /api/v1.5/tr/translate?key=" + kYandexKey + "&text=Hallo%20Welt&lang=en",
       "",
       "de"},
      {"yandex, a word: no dictionary, which needs a pair",
       {Service::yandex, "Hallo", "auto", "en", true},
       kDecl + R"(<Translation code="200" lang="de-en"><text>Hello</text></Translation>)",
       "GET /api/v1.5/tr/translate?key=" + kYandexKey + "&text=Hallo&lang=en",
       "",
       "de"},
      {"microsoft, without a source",
       {Service::microsoft, "Hallo", "auto", "en", true},
       R"(<string xmlns="http://schemas.microsoft.com/2003/10/Serialization/">Hello</string>)",
       "GET /V2/Http.svc/Translate?appId=0123456789ABCDEF0123456789ABCDEF01234567&text=Hallo"
       "&to=en",
       "",
       ""},
      {"promt, its own switch",
       {Service::promt, "Hallo", "auto", "en", true},
       R"({"d":{"result":"Hello","resultNoTags":"Hello"}})",
       "POST /services/TranslationService.asmx/GetTranslateNew",
       "{dirCode:'a-en',template:'General',text:'Hallo',lang:'en',limit:3000,"
       "useAutoDetect:true,key:'',ts:'MainSite',tid:'',IsMobile:true}",
       ""},
      {"google, a chosen source: nothing detected",
       {Service::google, "Hallo", "de", "en", true},
       R"([[["Hello","Hallo",null,null,10]],null,"de"])",
       "GET /translate_a/single?client=gtx&sl=de&tl=en&dt=t&q=Hallo&ie=UTF-8&oe=UTF-8",
       "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server;
    server.respondWith(c.reply, "text/plain; charset=utf-8");
    pointAllEndpointsAt(server.base());

    // serviceRequest returns a callable; an empty stop_token lets it run to completion.
    const TransResult result = serviceRequest(c.query)(std::stop_token());
    ASSERT_TRUE(result.ok());
    // Only the start is compared because every reply's translation begins with "Hello".
    EXPECT_EQ(result.text.substr(0, 5), "Hello");
    EXPECT_EQ(result.detectedSource, c.detected);
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method + " " + seen[0].target, c.request);
    EXPECT_EQ(seen[0].body, c.body);
  }
}

// The offline engine cannot detect: no engine runs, and the window says what to do.
TEST_F(ServiceTest, OfflineAsksForTheSourceLanguageInsteadOfDetecting) {
  // The offline service with "auto" returns unavailable with this message instead of starting the
  // engine.
  const TransResult result =
      serviceRequest({Service::offline, "Hallo", "auto", "en", true})(std::stop_token());
  EXPECT_EQ(result.kind, Outcome::unavailable);
  EXPECT_EQ(result.text,
            "Offline translation cannot detect the language: choose the language of the text in "
            "place of “Detect language”.");
}

}  // namespace
}  // namespace verbaloom::test
