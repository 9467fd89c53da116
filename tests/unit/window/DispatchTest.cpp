// The translation dispatch: what each client receives, the cache, the Google back-off and
// the service switch.
#include <stdexcept>

#include "WindowFixture.h"

namespace verbaloom::test {
namespace {

std::string repeat(const std::string& unit, std::size_t times) {
  std::string s;
  for (std::size_t i = 0; i < times; ++i) s += unit;
  return s;
}

class DispatchTest : public WindowTest {
 protected:
  void SetUp() override {
    launchedBeforeWith(false);
    load();
  }
  void choose(int segment) {
    view.segment = segment;
    vc->serviceChosen();
  }
  // Asks `text` of `service` as the user would on a fresh window: the service's segment
  // first (with no text yet nothing is sent), then Return in the console.
  void ask(ViewController& window, Service service, const std::string& text) {
    view.segment = segmentOf(service);
    window.serviceChosen();
    view.console = text;
    window.consoleEntered();
  }
  static int segmentOf(Service service) {
    switch (service) {
      case Service::google:
        return 0;
      case Service::microsoft:
        return 1;
      case Service::yandex:
        return 2;
      case Service::promt:
        return 3;
      case Service::offline:
        return 4;
    }
    return -1;
  }
};

TEST_F(DispatchTest, EachServiceGetsThePreparedTextAndTheStoredCodes) {
  struct Case {
    Service service;
    std::string text;
    std::string client;
    std::string sent;
  };
  const std::vector<Case> cases = {
      {Service::google, "salt & pepper", "google", "salt%20%20and%20%20pepper"},
      {Service::microsoft, "été", "mcrsf", "%C3%A9t%C3%A9"},
      {Service::promt, "a+b=c", "promt", "a+b=c"},
      {Service::yandex, "hello", "yandex_dic", "hello"},
      {Service::yandex, "hello\nworld", "yandex_dic", "hello%0Aworld"},  // only a blank separates
      {Service::yandex, "hello\tworld", "yandex_dic", "hello%09world"},
      {Service::yandex, "hello world", "yandex_str", "hello%20world"},
      // The offline translator reads the text itself, not a URL query.
      {Service::offline, "salt & pepper été", "offline", "salt & pepper été"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    clients.calls.clear();
    ViewController fresh(ports());
    ask(fresh, c.service, c.text);
    ASSERT_EQ(clients.calls.size(), 1u);
    EXPECT_EQ(clients.calls[0].client, c.client);
    EXPECT_EQ(clients.calls[0].str, c.sent);
    EXPECT_EQ(clients.calls[0].lft, "en");
    EXPECT_EQ(clients.calls[0].rght, "de");
    EXPECT_EQ(view.result, c.client + ":" + c.sent);
    view.result.clear();
    fresh.serviceChosen();  // the same service again: the answer comes from the cache
    EXPECT_EQ(clients.calls.size(), 1u);
    EXPECT_EQ(view.result, c.client + ":" + c.sent);
  }
}

// "Detect language" is sent as its stored code; each client turns it into its service's
// own automatic source. The window names what the service detected beside the result.
TEST_F(DispatchTest, DetectedLanguageIsShownBesideTheResultOfADetectingRequest) {
  struct Case {
    const char* name;
    std::string source;    // the stored source code
    std::string detected;  // what the reply says
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"detected", "auto", "fr", "Detected: French"},
      {"a region", "auto", "zh-TW", "Detected: Chinese(Traditional)"},
      {"a code the catalogue lacks", "auto", "xx", ""},
      {"hostile", "auto", "<b>fr</b>\n\"", ""},
      {"the reply says nothing", "auto", "", ""},
      {"a chosen source", "en", "en", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store->setString(leftLanguageCodeKey, c.source);
    clients.calls.clear();
    clients.result = [&c](const ClientRecorder::Call& call) {
      TransResult r = TransResult::success("[" + call.rght + "] " + call.str);
      r.detectedSource = c.detected;
      return r;
    };
    view.detected = "stale";
    ViewController fresh(ports());
    ask(fresh, Service::google, "bonjour");
    ASSERT_EQ(clients.calls.size(), 1u);
    EXPECT_EQ(clients.calls[0].lft, c.source);
    EXPECT_EQ(view.result, "[de] bonjour");
    EXPECT_EQ(view.detected, c.shown);
    // From the cache the result comes with its language again.
    view.detected.clear();
    fresh.serviceChosen();
    EXPECT_EQ(clients.calls.size(), 1u);
    EXPECT_EQ(view.detected, c.shown);
  }
  // A failure says nothing of a language.
  clients.result = [](const ClientRecorder::Call&) {
    return TransResult::failure(Outcome::noConnection);
  };
  store->setString(leftLanguageCodeKey, "auto");
  ViewController failing(ports());
  ask(failing, Service::google, "hallo");
  EXPECT_EQ(view.style, FakeTranslatorView::Style::failure);
  EXPECT_EQ(view.detected, "");
}

TEST_F(DispatchTest, YandexAndMicrosoftTranslateTooManyWordsPastAThousandClusters) {
  const std::string tooMany = "too%20many%20words";
  const std::string e = "e\u0301";  // one cluster, two code points, three bytes
  struct Case {
    const char* name;
    Service service;
    std::string text;
    std::string client;
    bool replaced;
  };
  const std::vector<Case> cases = {
      {"1000 to Microsoft", Service::microsoft, repeat("a", 1000), "mcrsf", false},
      {"1001 to Microsoft", Service::microsoft, repeat("a", 1001), "mcrsf", true},
      {"1000 with blanks to Yandex", Service::yandex, repeat("a ", 500), "yandex_str", false},
      {"1001 with blanks to Yandex", Service::yandex, repeat("a ", 500) + "a", "yandex_str", true},
      // The single-word test is taken on the text as received.
      {"1001 without blank", Service::yandex, repeat("a", 1001), "yandex_dic", true},
      {"combining 1000", Service::microsoft, repeat(e, 1000), "mcrsf", false},
      {"combining 1001", Service::microsoft, repeat(e, 1001), "mcrsf", true},
      {"5000 to Google", Service::google, repeat("a", 5000), "google", false},
      {"5000 to PROMT", Service::promt, repeat("a", 5000), "promt", false},
      {"1001 offline", Service::offline, repeat("a ", 500) + "a", "offline", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clients.calls.clear();
    ViewController fresh(ports());
    ask(fresh, c.service, c.text);
    ASSERT_EQ(clients.calls.size(), 1u);
    EXPECT_EQ(clients.calls[0].client, c.client);
    if (c.replaced) {
      EXPECT_EQ(clients.calls[0].str, tooMany);
    } else {
      EXPECT_NE(clients.calls[0].str, tooMany);
      EXPECT_GE(clients.calls[0].str.size(), 1000u);
    }
  }
}

TEST_F(DispatchTest, CacheAsksEachServiceOncePerText) {
  view.console = "hello";
  vc->consoleEntered();  // Google
  choose(1);
  clock.advance(5);  // the back-off is not what keeps Google quiet here
  choose(0);
  EXPECT_EQ(clients.calls.size(), 2u);
  EXPECT_EQ(view.result, "google:hello");
  EXPECT_EQ(view.resultWrites, 3);
}

TEST_F(DispatchTest, MissingClientShowsAnEmptyResultAndAThrowingOneAFailure) {
  ViewControllerPorts ports{clock,  pasteboard, keys, view,   app,
                            center, monitor,    {},   runner, selection};
  ViewController bare(ports);
  view.result = "before";
  EXPECT_NO_THROW(ask(bare, Service::microsoft, "x"));
  EXPECT_EQ(view.result, "");
  int throws = 0;
  ports.clients.request = [&throws](const ServiceQuery&) -> ServiceWork {
    ++throws;
    throw std::runtime_error("boom");
  };
  ViewController throwing(ports);
  view.result = "before";
  EXPECT_NO_THROW(ask(throwing, Service::promt, "x"));
  EXPECT_EQ(view.style, FakeTranslatorView::Style::failure);
  EXPECT_EQ(view.result, "PROMT sent a reply that could not be read.");
  throwing.serviceChosen();  // nothing was cached: the service is asked again
  EXPECT_EQ(throws, 2);
  EXPECT_EQ(view.style, FakeTranslatorView::Style::failure);
}

TEST_F(DispatchTest, GoogleBackOffHoldsRequestsUntilTwoSecondsAfterTheLast) {
  typeAndPause("one");  // sent at 0.5 s
  EXPECT_EQ(clients.count("google"), 1u);

  clock.advance(1.4);
  typeAndPause("two");  // a new text at 2.4 s, while the back-off runs: nothing goes out yet
  EXPECT_EQ(clients.count("google"), 1u);
  EXPECT_EQ(view.result, "google:one");

  clock.advance(0.1);  // 2.0 s after the first request returned
  ASSERT_EQ(clients.count("google"), 2u);
  EXPECT_EQ(clients.calls.back().str, "two");
  EXPECT_EQ(view.result, "google:two");

  // The next back-off has begun: a held request whose service or text is no longer
  // current is not sent.
  clock.advance(0.5);
  typeAndPause("three");
  typeAndPause("four");
  choose(1);
  clock.advance(5);
  EXPECT_EQ(clients.count("google"), 2u);
  EXPECT_EQ(view.result, "mcrsf:four");
}

TEST_F(DispatchTest, HeldGoogleRequestGoesOutForTheLatestTextOnly) {
  for (const char* text : {"one", "two", "three"}) typeAndPause(text);  // 0.5, 1 and 1.5 s
  clock.advance(0.99);
  EXPECT_EQ(clients.count("google"), 1u);
  clock.advance(0.01);  // 2 s after the first
  ASSERT_EQ(clients.count("google"), 2u);
  EXPECT_EQ(clients.calls.back().str, "three");
}

TEST_F(DispatchTest, CachedGoogleResultIsShownWhileTheBackOffRuns) {
  view.console = "word";
  vc->consoleEntered();                 // Return with Google while the back-off is idle: sent
  choose(1);                            // Microsoft for the same text
  ASSERT_EQ(clock.activeTimers(), 1u);  // the Google back-off
  choose(0);
  EXPECT_EQ(view.result, "google:word");
  EXPECT_EQ(clients.count("google"), 1u);
  EXPECT_EQ(clients.count("mcrsf"), 1u);
  EXPECT_EQ(view.title, "Google");
}

TEST_F(DispatchTest, SegmentsSwitchServiceAndTitleAndMinusOneDoesNothing) {
  const std::vector<std::pair<int, Service>> segments = {{1, Service::microsoft},
                                                         {2, Service::yandex},
                                                         {3, Service::promt},
                                                         {4, Service::offline},
                                                         {0, Service::google}};
  for (const auto& [index, service] : segments) {
    choose(index);
    EXPECT_EQ(view.title, serviceName(service));
  }
  // Before any text was given there is nothing to ask any service.
  EXPECT_TRUE(clients.calls.empty());

  view.result = "kept";
  for (int bad : {-1, 5}) {
    choose(bad);
    EXPECT_EQ(view.title, "Google");
    EXPECT_EQ(view.result, "kept");
  }
  EXPECT_TRUE(clients.calls.empty());
  typeAndPause("word");  // still Google's
  ASSERT_EQ(clients.calls.size(), 1u);
  EXPECT_EQ(clients.calls[0].client, "google");
}

// The fifth segment keeps its own cache slot, and its requests wait for no back-off.
TEST_F(DispatchTest, OfflineSegmentHasItsOwnSlotAndNoBackOff) {
  view.console = "good morning";
  vc->consoleEntered();  // Google
  choose(4);
  ASSERT_EQ(clients.calls.size(), 2u);
  EXPECT_EQ(clients.calls[1].client, "offline");
  EXPECT_EQ(clients.calls[1].str, "good morning");
  EXPECT_EQ(view.result, "offline:good morning");
  EXPECT_EQ(view.title, "Offline");
  for (int segment : {0, 4, 0, 4}) choose(segment);  // back and forth: all from the cache
  EXPECT_EQ(clients.calls.size(), 2u);
  EXPECT_EQ(view.result, "offline:good morning");

  // Texts in quick succession each go out at once, inside the Google back-off.
  ASSERT_EQ(clock.activeTimers(), 1u);  // the back-off
  for (const char* text : {"one", "two"}) {
    typeAndPause(text);
    EXPECT_EQ(view.result, std::string("offline:") + text);
  }
  EXPECT_EQ(clients.count("offline"), 3u);

  // Another pair is asked again; the first pair's answer comes back from the cache.
  store->setString(rightLanguageCodeKey, "es");
  vc->languagesChanged();
  EXPECT_EQ(clients.calls.back().rght, "es");
  store->setString(rightLanguageCodeKey, "de");
  vc->languagesChanged();
  EXPECT_EQ(clients.count("offline"), 4u);
  EXPECT_EQ(view.result, "offline:two");
}

TEST_F(DispatchTest, SwitchWithoutWindowChangesServiceButNoTitle) {
  view.window = false;
  view.title = "none";
  choose(2);
  EXPECT_EQ(view.title, "none");
  typeAndPause("two words");
  ASSERT_EQ(clients.calls.size(), 1u);
  EXPECT_EQ(clients.calls[0].client, "yandex_str");
}

}  // namespace
}  // namespace verbaloom::test
