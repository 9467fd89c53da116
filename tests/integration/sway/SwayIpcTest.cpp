/*
 * Drives SwayIpc against a fresh FakeSway per case, so SWAYSOCK always points at that case's
 * socket. Tests cover the event stream surviving malformed input, each command's result being
 * judged only by its own reply, focus requests not blocking teardown, and connecting only when the
 * subscription succeeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "FakeSway.h"
#include "platform/sway/IpcFrames.h"
#include "platform/sway/IpcMessages.h"
#include "platform/sway/SwayIpc.h"
#include "shell/EventLoop.h"

namespace verbaloom::sway {
namespace {

using test::FakeSway;
using When = FakeSway::Answer::When;
using verbaloom::test::runUntil;

// The exact command strings SwayIpc is expected to send, since they are compared with what the
// fake recorded.
const std::string kBindShift = "bindsym --release Shift_L nop verbaloom-tap Shift_L";
const std::string kUnbindShift = "unbindsym --release Shift_L";
const std::string kBindSuper = "bindsym --release Super_L nop verbaloom-tap Super_L";
const std::string kUnbindSuper = "unbindsym --release Super_L";

// Builds a raw frame header: magic, then size and type as their in-memory bytes, so a test can
// forge a magic or a length that encodeFrame would never produce.
std::string header(std::string_view magic, std::uint32_t size, std::uint32_t type) {
  std::string bytes(magic);
  bytes.append(reinterpret_cast<const char*>(&size), 4);
  bytes.append(reinterpret_cast<const char*>(&type), 4);
  return bytes;
}

// The binding value is inserted as raw JSON, so a case can put a string, a number or an object
// there.
std::string bindingEvent(const std::string& binding) {
  return encodeFrame(kBindingEvent, R"({"change":"run","binding":)" + binding + "}");
}

// An event shaped like the one a binding made by bindTap produces, with symbol and input type
// filled in.
std::string tap(const std::string& key) {
  return bindingEvent(R"({"command":"nop verbaloom-tap )" + key + R"(","symbol":")" + key +
                      R"(","input_type":"keyboard"})");
}

TEST(SwayIpc, TakesTapsFromTheEventSocketAndSurvivesWhateverElseComes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> taps;
    // Whether later events still count; otherwise the client hangs up.
    bool goesOn;
    // The server closes its side after the bytes.
    bool end = false;
  };
  // Cases with goesOn false break the framing itself, so the client is expected to hang up; the
  // truncated frame keeps 30 bytes, the 14-byte header and 16 bytes of payload, and then the end
  // of stream arrives mid-frame.
  const std::vector<Case> cases = {
      {"the program's binding", tap("Shift_L"), {"Shift_L"}, true},
      {"two taps in one write", tap("Shift_L") + tap("Super_L"), {"Shift_L", "Super_L"}, true},
      {"binding as a string", bindingEvent(R"("nop verbaloom-tap Shift_L")"), {}, true},
      {"command as a number", bindingEvent(R"({"command":7})"), {}, true},
      {"payload not JSON", encodeFrame(kBindingEvent, R"({"binding":{"command":)"), {}, true},
      {"another program's binding", bindingEvent(R"({"command":"exec foot"})"), {}, true},
      {"another kind of event", encodeFrame(0x80000003, R"({"change":"focus"})"), {}, true},
      {"bad magic", header("i3-ipx", 2, kBindingEvent) + "{}" + tap("Shift_L"), {}, false},
      {"absurd length", header("i3-ipc", 0xffffffff, kBindingEvent) + tap("Shift_L"), {}, false},
      {"truncated frame", tap("Shift_L").substr(0, 30), {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSway sway;
    std::vector<std::string> taps;
    std::string problem;
    auto ipc = SwayIpc::connect([&](const std::string& key) { taps.push_back(key); }, problem);
    ASSERT_TRUE(ipc) << problem;
    sway.sendEvents(c.bytes, c.end);
    // A Control_L tap sent after the case's bytes is a marker: once it is seen, everything before
    // it has been handled, and it is removed so only the case's taps are compared.
    if (c.goesOn) {
      sway.sendEvents(tap("Control_L"));
      ASSERT_TRUE(runUntil([&] { return !taps.empty() && taps.back() == "Control_L"; }));
      taps.pop_back();
    } else {
      // When the stream is broken the marker would never arrive, so the client's hang-up is
      // awaited instead.
      ASSERT_TRUE(runUntil([&] { return sway.eventsClosed(); }));
    }
    EXPECT_EQ(taps, c.taps);
  }
}

// The first command (a binding on Shift_L) is answered as the case says, everything else
// with success; then the binding moves to Super_L, and goes at exit.
TEST(SwayIpc, EveryCommandIsJudgedByItsOwnReply) {
  const std::string refusal = encodeFrame(kRunCommand, R"([{"success":false,"error":"busy"}])");
  // Sway may have made a binding it did not answer for: it is taken away again.
  const std::vector<std::string> unanswered = {kBindShift, kUnbindShift, kBindSuper, kUnbindSuper};
  // After a refusal no Shift_L unbind follows, as the binding counts as never made.
  const std::vector<std::string> refused = {kBindShift, kBindSuper, kUnbindSuper};
  struct Case {
    const char* name;
    FakeSway::Answer first;
    std::vector<std::string> commands;
  };
  // The held-back refusal arrives only once the next command is in, and is expected to change
  // nothing against no reply at all; the truncated reply keeps 20 bytes, the header and 6 bytes of
  // payload.
  const std::vector<Case> cases = {
      {"success",
       FakeSway::agree(kRunCommand, ""),
       {kBindShift, kUnbindShift, kBindSuper, kUnbindSuper}},
      {"refusal", {When::now, refusal}, refused},
      {"success not a boolean",
       {When::now, encodeFrame(kRunCommand, R"([{"success":"yes"}])")},
       refused},
      {"refusal later than the time-out", {When::beforeTheNextCommand, refusal}, unanswered},
      {"no reply", {When::never, ""}, unanswered},
      {"truncated reply", {When::now, refusal.substr(0, 20)}, unanswered},
      {"bad magic", {When::now, "i3-ipx" + refusal.substr(6)}, unanswered},
      {"reply of another type",
       {When::now, encodeFrame(kSubscribe, R"([{"success":true}])")},
       unanswered},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int commandsSeen = 0;
    FakeSway sway([&](std::uint32_t type, const std::string& payload) {
      // Only run-commands are counted, so only the first one, the Shift_L binding, gets the case's
      // answer.
      if (type == kRunCommand && ++commandsSeen == 1) return c.first;
      return FakeSway::agree(type, payload);
    });
    std::string problem;
    auto ipc = SwayIpc::connect({}, problem);
    ASSERT_TRUE(ipc) << problem;
    ipc->bindTap("Shift_L");
    ipc->bindTap("Super_L");
    // Destroying the client sends the unbinds; commands are read right after, so they are expected
    // to be recorded by then.
    ipc.reset();
    EXPECT_EQ(sway.commands(), c.commands);
  }
}

TEST(SwayIpc, FocusRequestsDoNotWaitForTheReply) {
  // Sway never answers the focus request, and the reply time-out outlasts the test.
  FakeSway sway([](std::uint32_t type, const std::string& payload) {
    // With a one-hour reply time-out below, any wait on this reply would outlast the test.
    if (payload == focusCommand(4242)) return FakeSway::Answer{When::never, ""};
    return FakeSway::agree(type, payload);
  });
  std::string problem;
  auto ipc = SwayIpc::connect({}, problem, std::chrono::hours(1));
  ASSERT_TRUE(ipc) << problem;
  ipc->focusPid(4242);
  ipc->bindTap("Shift_L");
  // Both requests must have reached the fake before teardown, or the expected list could not hold.
  ASSERT_TRUE(runUntil([&] { return sway.commands().size() == 2; }));
  // The worker is still waiting for the focus reply; going away must not wait for it.
  ipc.reset();
  // The focus request and the binding travel on connections of their own, in either order.
  std::vector<std::string> commands = sway.commands();
  std::sort(commands.begin(), commands.end());
  std::vector<std::string> expected = {focusCommand(4242), kBindShift, kUnbindShift};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(commands, expected);
}

TEST(SwayIpc, ConnectsOnlyWhenTheSubscriptionSucceeds) {
  struct Case {
    const char* name;
    std::string reply;
    bool connects;
  };
  const std::vector<Case> cases = {
      {"success", encodeFrame(kSubscribe, R"({"success":true})"), true},
      {"refusal", encodeFrame(kSubscribe, R"({"success":false})"), false},
      {"success as a string", encodeFrame(kSubscribe, R"({"success":"true"})"), false},
      {"not JSON", encodeFrame(kSubscribe, R"({"success":)"), false},
      {"bad magic", "i3-ipx" + encodeFrame(kSubscribe, R"({"success":true})").substr(6), false},
      {"reply of another type", encodeFrame(kRunCommand, R"({"success":true})"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSway sway([&](std::uint32_t type, const std::string& payload) {
      if (type == kSubscribe) return FakeSway::Answer{When::now, c.reply};
      return FakeSway::agree(type, payload);
    });
    std::string problem;
    // A null result means no connection; problem is printed only when the expectation fails.
    EXPECT_EQ(SwayIpc::connect({}, problem) != nullptr, c.connects) << problem;
  }
}

}  // namespace
}  // namespace verbaloom::sway
