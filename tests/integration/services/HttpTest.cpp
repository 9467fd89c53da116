// The HTTP layer's own promises: bodies whatever the status, redirects, the UTF-8 rule,
// the reply-size cap, failures as "nothing", and the asynchronous POST's completion.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "ServiceFixture.h"
#include "services/Http.h"
#include "services/TransHTTP.h"

namespace verbaloom::test {
namespace {

using HttpTest = ServiceTest;

// A 404 still yields its body as text, and a redirect is followed to its target.
TEST_F(HttpTest, BodyWhateverTheStatusAndRedirectsFollowed) {
  server_.respond([](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/moved") {
      res.set_redirect("/final");
    } else if (req.path == "/final") {
      res.set_content("arrived", "text/plain");
    } else {
      res.status = 404;
      res.set_content("not here", "text/plain");
    }
  });
  EXPECT_EQ(httpGetText(server_.base() + "/missing"), "not here");
  EXPECT_EQ(httpGetText(server_.base() + "/moved"), "arrived");
  const auto seen = server_.requests();
  // Three requests arrive: /missing, /moved and the followed /final, so the redirect cost exactly
  // one extra request.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].target, "/final");
}

TEST_F(HttpTest, BodyThatIsNotUtf8IsAFailedTextFetch) {
  // A lone 0xE9 byte at the end is not valid UTF-8.
  const std::string latin1 = "caf\xE9";
  server_.respondWith(latin1, "text/plain; charset=iso-8859-1");
  pointAllEndpointsAt(server_.base());
  // The raw fetch returns the bytes untouched, while the text fetch refuses them. The Microsoft
  // client then gives "" and the Google client gives ">" for the failed fetch.
  EXPECT_EQ(httpGetBytes(server_.base() + "/"), latin1);
  EXPECT_EQ(httpGetText(server_.base() + "/"), std::nullopt);
  EXPECT_EQ(mcrsf("x", "en", "de"), "");
  EXPECT_EQ(google("x", "en", "de"), ">");
}

TEST_F(HttpTest, EightMebibyteRepliesArriveWholeAndShape) {
  // 8u << 20 is 8,388,608 bytes, both for the plain text and for the inside of the single tag.
  const std::string text(8u << 20, 'a');
  const std::string oneTag = "<" + std::string(8u << 20, 'x') + ">";
  server_.respond([&](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.path == "/text" ? text : oneTag, "text/plain");
  });
  pointAllEndpointsAt(server_.base());
  const auto body = httpGetText(server_.base() + "/text");
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(body->size(), text.size());
  // The clients fetch the one-tag body here and must give the same results as for the non-UTF-8
  // reply.
  EXPECT_EQ(mcrsf("x", "en", "de"), "");
  EXPECT_EQ(google("x", "en", "de"), ">");
}

TEST_F(HttpTest, ReplyOverTheCapIsAFailedFetch) {
  // One byte over the cap. The /sized path announces the size up front, while every other path
  // streams with no length given, so the cap must also hold while reading.
  const std::size_t size = kMaxReplyBytes + 1;
  server_.respond([size](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/sized") {
      res.set_content(std::string(size, 'a'), "text/plain");  // announced by Content-Length
      return;
    }
    res.set_chunked_content_provider(
        "text/plain", [size](std::size_t offset, httplib::DataSink& sink) {
          const std::string chunk(1u << 20, 'a');
          if (offset >= size) {
            sink.done();
          } else {
            // offset is the number of bytes already sent, and min trims the last chunk so exactly
            // size bytes go out. For example, 5 bytes short of size, only 5 are written.
            sink.write(chunk.data(), std::min(chunk.size(), size - offset));
          }
          return true;
        });
  });
  EXPECT_EQ(httpGetBytes(server_.base() + "/sized"), std::nullopt);
  EXPECT_EQ(httpGetBytes(server_.base() + "/chunked"), std::nullopt);
}

TEST_F(HttpTest, NoConnectionOrNoAnswerIsNothing) {
  SilentServer silent;
  // The 300 ms time-out bounds the silent case; the refused address fails at once.
  setHttpTimeout(std::chrono::milliseconds(300));
  EXPECT_EQ(httpGetText(refusedBase() + "/"), std::nullopt);
  EXPECT_EQ(httpGetText(silent.base() + "/"), std::nullopt);
  pointAllEndpointsAt(silent.base());
  EXPECT_EQ(yandex_dic("x", "en", "ru"), "");  // two silent requests, both bounded
}

// Runs httpPostAsync and waits for its completion, noting the thread it ran on.
struct PostOutcome {
  // Counts completion calls, so a test can check that the completion ran once.
  std::optional<std::string> reply;
  std::thread::id thread;
  int calls = 0;
};

// The promise is set only on the first call, because a second set_value would throw future_error;
// the wait has no time limit of its own.
PostOutcome post(const std::string& url, const HttpHeaders& headers, std::string body) {
  PostOutcome out;
  std::promise<void> finished;
  httpPostAsync(url, headers, std::move(body), [&](std::optional<std::string> reply) {
    out.reply = std::move(reply);
    out.thread = std::this_thread::get_id();
    if (++out.calls == 1) finished.set_value();
  });
  finished.get_future().wait();
  return out;
}

// The caller's Content-Length of 2 is stale for the 10-byte "hello body". The server must see 10
// and echo the whole body, with no Expect header. The completion must run on a thread other than
// the caller's.
TEST_F(HttpTest, PostCompletesOnAWorkerWithTheTrueContentLength) {
  server_.respond([](const httplib::Request& req, httplib::Response& res) {
    res.set_content("got " + req.body, "text/plain");
  });
  // A stale Content-Length from the caller must not truncate or stall the body.
  const auto out = post(server_.base() + "/p",
                        {{"Content-Type", "text/x-test"}, {"Content-Length", "2"}}, "hello body");
  EXPECT_EQ(out.reply, "got hello body");
  EXPECT_NE(out.thread, std::this_thread::get_id());
  const auto seen = server_.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].headers.at("Content-Length"), "10");
  EXPECT_EQ(seen[0].headers.at("Content-Type"), "text/x-test");
  EXPECT_EQ(seen[0].headers.count("Expect"), 0u);
}

// The redirect turns the POST into a GET with no body, as "GET 0" shows. The stale Content-Length
// of 4 must not leave the follow-up waiting for body bytes.
TEST_F(HttpTest, PostRedirectedToAGetDoesNotHang) {
  server_.respond([](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/old") {
      res.set_redirect("/new");
    } else {
      res.set_content(req.method + " " + std::to_string(req.body.size()), "text/plain");
    }
  });
  const auto out = post(server_.base() + "/old", {{"Content-Length", "4"}}, "data");
  EXPECT_EQ(out.reply, "GET 0");
}

TEST_F(HttpTest, MalformedPostAddressSendsNothingAndCompletesOnce) {
  // The space makes the address malformed, so nothing is sent and the completion still runs
  // exactly once, with nothing.
  const auto out = post(server_.base() + "/a b", {}, "x");
  EXPECT_EQ(out.reply, std::nullopt);
  EXPECT_EQ(out.calls, 1);
  EXPECT_TRUE(server_.requests().empty());
}

// With an hour-long time-out, only cancellation lets the child finish: a pending request
// must neither keep the process from exiting nor lose its completion.
TEST(HttpExit, PendingPostIsCancelledWhenTheProcessExits) {
  // The threadsafe style re-runs the test binary for the child instead of forking the current
  // process state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SilentServer silent;
  EXPECT_EXIT(
      {
        setHttpTimeout(std::chrono::hours(1));
        httpPostAsync(silent.base() + "/", {}, "x", [](std::optional<std::string> reply) {
          // The completion writes to stderr, which EXPECT_EXIT matches against "completion:
          // nothing". So the pending request must end with nothing, and its completion must run
          // before the exit finishes.
          std::fprintf(stderr, "completion: %s\n", reply ? "reply" : "nothing");
        });
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "completion: nothing");
}

}  // namespace
}  // namespace verbaloom::test
