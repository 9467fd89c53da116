// How every client's requests end when the service fails, against real servers on
// loopback: each failure comes back as its own kind, never as a translation.
#include <chrono>
#include <string>
#include <vector>

#include "ServiceFixture.h"
#include "services/ServiceRequests.h"
#include "window/TranslationClients.h"

namespace verbaloom::test {
namespace {

// Each online client once, as the translator window asks it for "hello" or "hello there".
const ServiceQuery kAllClients[] = {{Service::google, {}, {}, {}, true},
                                    {Service::yandex, {}, {}, {}, false},
                                    {Service::yandex, {}, {}, {}, true},
                                    {Service::microsoft, {}, {}, {}, true},
                                    {Service::promt, {}, {}, {}, true}};

// Yandex appears twice in kAllClients, told apart only by singleWord, so the single-word query is
// labelled the dictionary to keep the two distinct in SCOPED_TRACE messages; every other service
// takes its label from serviceName.
std::string nameOf(const ServiceQuery& kind) {
  if (kind.service == Service::yandex) return kind.singleWord ? "Yandex dictionary" : "Yandex";
  return serviceName(kind.service);
}

class FailureKindsTest : public ServiceTest {
 protected:
  // Points every endpoint key at the same base, so whichever client runs reaches the loopback
  // server. It then fills in the text and the en to de pair on its own copy of the query, so
  // kAllClients is left unchanged. The request runs at once with a default-constructed stop_token,
  // which has no stop state and can never be stopped, so the call returns only when the request
  // itself ends.
  TransResult ask(ServiceQuery kind, const std::string& base, std::string text = "hello") {
    pointAllEndpointsAt(base);
    kind.text = std::move(text);
    kind.source = "en";
    kind.target = "de";
    return TranslationClients::real().request(kind)(std::stop_token());
  }
};

// Every case runs against all five client queries, and each must come back with the listed kind
// and empty text.
TEST_F(FailureKindsTest, ServerAnswersThatAreFailures) {
  struct Case {
    const char* name;
    httplib::Server::Handler handler;
    Outcome kind;
    long status;
    std::optional<long> retryAfter;
  };
  // The status column is compared only for httpError cases, so the 429 and 200 given for
  // rate-limited cases go unchecked; retryAfter is compared only for rateLimited cases.
  const std::vector<Case> cases = {
      {"429 with Retry-After",
       [](const httplib::Request&, httplib::Response& res) {
         res.status = 429;
         res.set_header("Retry-After", "120");
         res.set_content("Too Many Requests", "text/plain");
       },
       Outcome::rateLimited, 429, 120},
      {"429 without",
       [](const httplib::Request&, httplib::Response& res) {
         res.status = 429;
         res.set_content("<html>slow down</html>", "text/html");
       },
       Outcome::rateLimited, 429, std::nullopt},
      {"redirect to the sorry page",
       [](const httplib::Request& req, httplib::Response& res) {
         // rfind with position 0 is a starts-with test: the follow-up request for /sorry/index
         // gets the page, and every other path gets the 302.
         if (req.path.rfind("/sorry/", 0) == 0) {
           res.set_content("<html>please wait</html>", "text/html");
         } else {
           res.status = 302;
           res.set_header("Location", "/sorry/index?continue=x");
         }
       },
       Outcome::rateLimited, 200, std::nullopt},
      {"captcha page",
       [](const httplib::Request&, httplib::Response& res) {
         // A plain 200 HTML page that only its wording marks as a captcha; it must still be
         // classed as rateLimited, not unreadable.
         res.set_content("<html><form>Please show you're not a robot: captcha</form></html>",
                         "text/html; charset=UTF-8");
       },
       Outcome::rateLimited, 200, std::nullopt},
      {"500",
       [](const httplib::Request&, httplib::Response& res) {
         res.status = 500;
         res.set_content("<html>Internal Server Error &amp; more</html>", "text/html");
       },
       Outcome::httpError, 500, std::nullopt},
      {"503 empty", [](const httplib::Request&, httplib::Response& res) { res.status = 503; },
       Outcome::httpError, 503, std::nullopt},
      {"not the format",
       [](const httplib::Request&, httplib::Response& res) {
         // A 200 whose text matches none of the clients' reply formats.
         res.set_content("Welcome to our portal", "text/plain");
       },
       Outcome::unreadable, 0, std::nullopt},
      {"not UTF-8",
       [](const httplib::Request&, httplib::Response& res) {
         // The bytes 0xFF and 0xFE cannot occur in valid UTF-8, so the body fails the UTF-8 rule
         // even though it is well-formed markup.
         res.set_content("<x>\xFF\xFE</x>", "text/xml");
       },
       Outcome::unreadable, 0, std::nullopt},
      {"reset mid-body",
       [](const httplib::Request&, httplib::Response& res) {
         // The announced length is 1000 bytes, but only 11 are written before the provider aborts.
         // The partial "Hal" must not surface as a translation.
         res.set_content_provider(1000, "text/xml",
                                  [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                    sink.write("<string>Hal", 11);
                                    return false;  // drops the connection
                                  });
       },
       Outcome::noConnection, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    // respond swaps the handler on the running server, so each case starts fresh without a new
    // server.
    server_.respond(c.handler);
    for (const ServiceQuery& kind : kAllClients) {
      SCOPED_TRACE(std::string(c.name) + " / " + nameOf(kind));
      const TransResult r = ask(kind, server_.base());
      EXPECT_EQ(r.kind, c.kind);
      // Text must be empty for every failure, including the reset case where part of a body had
      // already arrived.
      EXPECT_EQ(r.text, "");
      if (c.kind == Outcome::httpError) {
        EXPECT_EQ(r.status, c.status);
      }
      if (c.kind == Outcome::rateLimited) {
        EXPECT_EQ(r.retryAfter, c.retryAfter);
      }
    }
  }
}

// 414 and 413 both map to tooLong with the server's status kept, for all five queries.
TEST_F(FailureKindsTest, TextsOverALimitSayWhoseLimit) {
  // The server's own word: the address (414) or the request (413) is too long for it.
  for (const int status : {414, 413}) {
    server_.respond([status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content("<html>Too long</html>", "text/html");
    });
    for (const ServiceQuery& kind : kAllClients) {
      SCOPED_TRACE(std::to_string(status) + " / " + nameOf(kind));
      const TransResult r = ask(kind, server_.base());
      EXPECT_EQ(r.kind, Outcome::tooLong);
      EXPECT_EQ(r.status, status);
    }
  }
  // A mebibyte of text makes an address longer than the HTTP library sends: it says so
  // before a byte goes out, and the server is never asked.
  server_.respondWith("[]");
  // The request count is taken before and compared after, proving that no over-long request
  // reached the server.
  const std::size_t before = server_.requests().size();
  std::string text;
  while (text.size() < (std::size_t{1} << 20)) text += "The yellow sun ";
  // Only the Google, Yandex translate and Microsoft queries (indices 0, 1 and 3) are checked here.
  // Their status stays 0 because no reply exists.
  for (const ServiceQuery& kind : {kAllClients[0], kAllClients[1], kAllClients[3]}) {
    SCOPED_TRACE(nameOf(kind));
    const TransResult r = ask(kind, server_.base(), text);
    EXPECT_EQ(r.kind, Outcome::tooLong);
    EXPECT_EQ(r.status, 0);
  }
  EXPECT_EQ(server_.requests().size(), before);
}

// The time-out is cut to 500 ms so the silent case ends quickly. A refused port must give
// noConnection. The silent socket, whose connection completes but never answers, must give timeout
// instead.
TEST_F(FailureKindsTest, NoServerOrNoAnswer) {
  setHttpTimeout(std::chrono::milliseconds(500));
  SilentServer silent;
  for (const ServiceQuery& kind : kAllClients) {
    SCOPED_TRACE(nameOf(kind));
    EXPECT_EQ(ask(kind, refusedBase()).kind, Outcome::noConnection);
    EXPECT_EQ(ask(kind, silent.base()).kind, Outcome::timeout);
  }
}

// Every body, including the JSON ones, is served as text/xml, so the clients are expected to read
// the body whatever its content type.
TEST_F(FailureKindsTest, RepliesThatAreAnswers) {
  struct Case {
    ServiceQuery kind;
    std::string body;
    std::string shown;
  };
  const std::string decl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  const std::vector<Case> cases = {
      {kAllClients[0], R"([[["Hallo","hello",null,null,10]],null,"en"])", "Hallo"},
      {kAllClients[1], decl + "<Translation><text>Hallo</text></Translation>", "Hallo"},
      {kAllClients[3], "<string>Hallo</string>", "Hallo"},
      {kAllClients[4], R"({"d":{"resultNoTags":"Hallo","result":"Hallo"}})", "Hallo"},
      // An empty reply is an empty result, for every client.
      {kAllClients[0], "", ""},
      {kAllClients[1], "", ""},
      {kAllClients[2], "", ""},
      {kAllClients[3], "", ""},
      {kAllClients[4], "", ""},
  };
  // Each empty reply must be ok with empty text, unlike the "not the format" failure, which is
  // unreadable.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(nameOf(c.kind)) + " " + c.body);
    server_.respondWith(c.body, "text/xml");
    const TransResult r = ask(c.kind, server_.base());
    EXPECT_EQ(r.kind, Outcome::ok);
    EXPECT_EQ(r.text, c.shown);
  }
}

// This is the same structure that reads as "Hallo" in RepliesThatAreAnswers; only the blanks
// differ, and they must make it unreadable.
TEST_F(FailureKindsTest, SpacedOutGoogleReplyCannotBeRead) {
  // A mirror's reply with blanks after the commas: cut apart it would show raw fragments.
  server_.respondWith(R"([[["Hallo", "hello", null, null, 10]], null, "en"])", "application/json");
  EXPECT_EQ(ask(kAllClients[0], server_.base()).kind, Outcome::unreadable);
}

// A 400 HTML page reporting an Argument Exception from Translate() becomes an ok result with a
// fixed message rather than an httpError. The expected text has two spaces after "This" and is
// matched exactly.
TEST_F(FailureKindsTest, MicrosoftsExceptionPageIsAnUnsupportedPair) {
  server_.respond([](const httplib::Request&, httplib::Response& res) {
    res.status = 400;
    res.set_content("<html><h1>Argument Exception</h1><p>Method: Translate()</p></html>",
                    "text/html");
  });
  const TransResult r = ask(kAllClients[3], server_.base());
  EXPECT_EQ(r.kind, Outcome::ok);
  EXPECT_EQ(r.text, "This  language pair is not currently supported");
}

// The single-word Yandex query first asks a path containing "dicservice". When that fails with
// 500, or answers 200 with an empty DicResult, it falls back to the translate API. If both fail,
// the translate API's 503 is the status reported, not the dictionary's 500.
TEST_F(FailureKindsTest, DictionaryFailureFallsBackToTheTranslateApi) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  struct Case {
    int dictionaryStatus;
    int translateStatus;
    Outcome kind;
    std::string text;
  };
  const std::vector<Case> cases = {
      {500, 200, Outcome::ok, "Hallo"},
      {200, 200, Outcome::ok, "Hallo"},  // an entry without text
      {500, 503, Outcome::httpError, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dictionaryStatus) + "/" + std::to_string(c.translateStatus));
    server_.respond([&](const httplib::Request& req, httplib::Response& res) {
      // The path alone decides which reply is sent, so one responder serves both requests of a
      // single ask.
      const bool dictionary = req.path.find("dicservice") != std::string::npos;
      res.status = dictionary ? c.dictionaryStatus : c.translateStatus;
      res.set_content(dictionary ? decl + "<DicResult/>"
                                 : decl + "<Translation><text>Hallo</text></Translation>",
                      "text/xml");
    });
    const TransResult r = ask(kAllClients[2], server_.base());
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.text, c.text);
    if (c.kind == Outcome::httpError) {
      EXPECT_EQ(r.status, 503);
    }
  }
}

}  // namespace
}  // namespace verbaloom::test
