/*
 * Tests how a version list is read, how the version gate acts on it, and the separate fetch helper
 * program. parseVersionList takes XML or binary property-list bytes and returns an optional
 * VersionList whose two entries are themselves optional. versionGate compares the list's current
 * version with the running one and first writes the review flag into a defaults store, which the
 * tests check with an in-memory store and a change counter. The fetch-helper tests start a real
 * cpp-httplib server on loopback, run the helper through popen and compare its exit status and
 * stdout byte for byte.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <plist/plist.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/VersionList.h"
#include "settings/Constants.h"
#include "settings/MemoryDefaults.h"

namespace verbaloom {
namespace {

// Wraps the given key/value entries in an XML plist header and a top-level dict, so each case
// writes only its entries. Entries of any type, or malformed ones, pass through unchanged.
std::string xmlList(const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\"><dict>" +
         entries + "</dict></plist>\n";
}

// Builds a binary plist with libplist holding the two entries the parser looks for. plist_to_bin
// allocates the output, so it is released with free after copying, and the dict is freed
// separately.
std::string binaryList(const char* version, bool review) {
  plist_t dict = plist_new_dict();
  plist_dict_set_item(dict, "current version", plist_new_string(version));
  plist_dict_set_item(dict, "isReview", plist_new_bool(review ? 1 : 0));
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(dict, &bytes, &length);
  // The length-taking constructor keeps the NUL bytes that binary plists contain; a C-string
  // constructor would stop at the first one.
  std::string out(bytes, length);
  std::free(bytes);
  plist_free(dict);
  return out;
}

TEST(ParseVersionList, ReadsBothFormsAndOnlyTypedEntries) {
  const auto xml = parseVersionList(
      xmlList("<key>current version</key><string>1.2</string><key>isReview</key><true/>"));
  ASSERT_TRUE(xml);
  EXPECT_EQ(xml->currentVersion, "1.2");
  EXPECT_EQ(xml->isReview, true);

  const auto binary = parseVersionList(binaryList("1.3", false));
  ASSERT_TRUE(binary);
  EXPECT_EQ(binary->currentVersion, "1.3");
  EXPECT_EQ(binary->isReview, false);

  // Entries of the wrong type count as absent rather than being coerced.
  const auto wrongTypes = parseVersionList(
      xmlList("<key>current version</key><real>1.2</real><key>isReview</key><string>YES</string>"));
  ASSERT_TRUE(wrongTypes);
  EXPECT_FALSE(wrongTypes->currentVersion);
  EXPECT_FALSE(wrongTypes->isReview);
}

TEST(ParseVersionList, UnreadableInputIsNoListAtAll) {
  std::string truncated = binaryList("1.2", true);
  // Halving a valid binary list keeps its header but loses the rest, so the parser must reject
  // bytes that merely start like a list.
  truncated.resize(truncated.size() / 2);
  const std::vector<std::string> cases = {
      "",
      "not a property list",
      "<html><body><h1>404 Not Found</h1></body></html>",
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>1.2</string></array></plist>",
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>current version</key>",
      truncated,
      std::string("bplist00\xff\xff\xff\xff", 12),
  };
  // Streaming the bytes into the failure message names the input that was wrongly accepted.
  for (const auto& bytes : cases) EXPECT_FALSE(parseVersionList(bytes)) << bytes;
}

// One gate scenario: the list as fetched (nullopt means the fetch failed), the outcome expected,
// and the review flag the store should then hold.
struct GateCase {
  std::optional<VersionList> list;
  GateOutcome outcome;
  std::optional<bool> storedReview;  // nothing: "reviewKey" must stay unwritten
};

// Each case gets a fresh MemoryDefaults whose observer counts change notifications. For example
// {"1.3", true} is unsupported against "1.2", yet reviewKey still holds true with exactly one
// change; a list missing isReview stores false; a failed fetch writes nothing.
TEST(VersionGate, DecidesAfterStoringReviewFlag) {
  const std::vector<GateCase> cases = {
      {VersionList{"1.2", true}, GateOutcome::run, true},
      {VersionList{"1.2", false}, GateOutcome::run, false},
      {VersionList{"1.3", true}, GateOutcome::unsupported, true},
      {VersionList{"1.1", false}, GateOutcome::unsupported, false},
      {VersionList{"1.2.0", false}, GateOutcome::unsupported, false},
      {VersionList{"1.2 ", false}, GateOutcome::unsupported, false},
      {VersionList{" 1.2", false}, GateOutcome::unsupported, false},
      // A list that lacks entries still applies the settings once, through the write.
      {VersionList{std::nullopt, true}, GateOutcome::unsupported, true},
      {VersionList{"1.2", std::nullopt}, GateOutcome::run, false},
      {VersionList{std::nullopt, std::nullopt}, GateOutcome::unsupported, false},
      {std::nullopt, GateOutcome::noConnection, std::nullopt},
  };
  for (const auto& c : cases) {
    MemoryDefaults defaults;
    int changes = 0;
    const ObserverHandle observer = defaults.addObserver([&] { ++changes; });
    // The running version is "1.2" and the match is exact, so "1.2.0", "1.2 " and " 1.2" are all
    // unsupported.
    EXPECT_EQ(versionGate(c.list, "1.2", defaults), c.outcome);
    if (c.storedReview) {
      EXPECT_EQ(defaults.objectForKey(reviewKey), std::optional<Value>(*c.storedReview));
      EXPECT_EQ(changes, 1);
    } else {
      // With no list at all the store must stay untouched: no keys and no notifications.
      EXPECT_TRUE(defaults.snapshot().empty());
      EXPECT_EQ(changes, 0);
    }
  }
}

// A real HTTP server on loopback, answering every GET with one status and body.
class ListServer {
 public:
  // Status and body are captured by value because the handler runs on the server thread after the
  // constructor returns. The ".*" pattern answers every path.
  ListServer(int status, std::string body) {
    server_.Get(".*", [status, body](const httplib::Request&, httplib::Response& response) {
      response.status = status;
      response.set_content(body, "application/octet-stream");
    });
    // Binding to any free loopback port lets tests run side by side without fixed ports; the
    // chosen port goes into url().
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is lost on a server whose loop has not begun yet.
    while (!server_.is_running()) std::this_thread::yield();
  }
  // stop() must come before join(), or the listening thread would never return and the join would
  // block forever.
  ~ListServer() {
    server_.stop();
    thread_.join();
  }
  // The path is arbitrary, since the handler answers every GET alike.
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/tq.plist"; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Runs the fetch helper on `url`; its exit status and everything it wrote to stdout.
struct HelperRun {
  int status = -1;
  std::string out;
};

// The URL is single-quoted for the shell and stderr is discarded, so out holds only the helper's
// stdout. status stays -1 when popen fails or the helper does not exit normally (for example, when
// it is killed by a signal).
HelperRun runFetchHelper(const std::string& url) {
  HelperRun run;
  const std::string command = std::string(VERBALOOM_FETCH_HELPER) + " '" + url + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
  const int wait = pclose(pipe);
  run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  return run;
}

TEST(FetchHelper, WritesTheBodyByteForByte) {
  // A binary list is used because its NUL bytes would expose any text-mode or C-string handling in
  // the helper.
  const std::string list = binaryList("1.2", true);  // binary: holds NUL bytes
  ASSERT_NE(list.find('\0'), std::string::npos);
  const ListServer server(200, list);
  const HelperRun run = runFetchHelper(server.url());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, list);
  const auto parsed = parseVersionList(run.out);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->currentVersion, "1.2");
}

TEST(FetchHelper, FailuresWriteNothingAndExitNonZero) {
  std::string closed;
  {
    const ListServer gone(200, binaryList("1.2", true));
    // Only the URL is kept; the server stops at the end of this block, so nothing listens on that
    // port when the helper connects.
    closed = gone.url();
  }
  const HelperRun refused = runFetchHelper(closed);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");

  // A blank in the path makes this URL malformed, and port 1 is unlikely to be served, so the
  // helper must fail without output either way.
  const HelperRun malformed = runFetchHelper("http://127.0.0.1:1/a b");
  EXPECT_EQ(malformed.status, 1);
  EXPECT_EQ(malformed.out, "");

  // An error page arrives as it is and is then no list at all.
  const ListServer notFound(404, "<html><body>Not Found</body></html>");
  const HelperRun page = runFetchHelper(notFound.url());
  // An HTTP error still exits 0 with the body written; telling it apart is left to
  // parseVersionList.
  EXPECT_EQ(page.status, 0);
  EXPECT_FALSE(parseVersionList(page.out));
}

}  // namespace
}  // namespace verbaloom
