/*
 * Checks the parsing of compositor IPC replies and events, and the commands that register the
 * program's key tap. tappedKey returns a key name only for a kBindingEvent frame whose payload is
 * an object holding a "binding" object whose "command" string is the program's nop prefix followed
 * by a bare key name. commandsSucceeded and subscribed each accept only a literal boolean true for
 * "success". bindCommand and unbindCommand are tested together with tappedKey, so that the event
 * produced by a bound key parses back to that same key.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/sway/IpcMessages.h"

namespace verbaloom::sway {
namespace {

TEST(SwayIpcMessages, TapsComeOnlyFromTheProgramsOwnBindingEvents) {
  struct Case {
    std::uint32_t type;
    std::string payload;
    std::optional<std::string> key;
  };
  // Rejected inputs cover wrong frame types, non-object or missing fields, truncated or invalid
  // JSON, a NUL escape inside the key, and 100000 nested brackets. The key part is also rejected
  // when it is empty, when it is followed by a second command, or when it has no blank after the
  // prefix.
  const std::vector<Case> cases = {
      {kBindingEvent,
       R"({"change":"run","binding":{"command":"nop verbaloom-tap Shift_L","symbol":"Shift_L"}})",
       "Shift_L"},
      {kBindingEvent, R"({"binding":{"command":"nop verbaloom-tap Super_L"}})", "Super_L"},
      // Another program's binding, another event, a reply.
      {kBindingEvent, R"({"binding":{"command":"exec foot"}})", std::nullopt},
      {0x80000003, R"({"binding":{"command":"nop verbaloom-tap Shift_L"}})", std::nullopt},
      {kRunCommand, R"({"binding":{"command":"nop verbaloom-tap Shift_L"}})", std::nullopt},
      // Shapes the compositor never sends.
      {kBindingEvent, R"({"binding":"nop verbaloom-tap Shift_L"})", std::nullopt},
      {kBindingEvent, R"({"binding":["nop verbaloom-tap Shift_L"]})", std::nullopt},
      {kBindingEvent, R"({"binding":null})", std::nullopt},
      {kBindingEvent, R"({"binding":{"command":7}})", std::nullopt},
      {kBindingEvent, R"({"binding":{"command":["nop verbaloom-tap Shift_L"]}})", std::nullopt},
      {kBindingEvent, R"({"binding":{}})", std::nullopt},
      {kBindingEvent, R"({"change":"run"})", std::nullopt},
      {kBindingEvent, R"(["binding"])", std::nullopt},
      {kBindingEvent, R"("binding")", std::nullopt},
      {kBindingEvent, R"({"binding":{"command":"nop verbaloom-tap Shift_L"})", std::nullopt},
      {kBindingEvent, "", std::nullopt},
      {kBindingEvent, "\xff\xfe{}", std::nullopt},
      {kBindingEvent, R"({"binding":{"command":"nop verbaloom-tap Shift_L\u0000"}})", std::nullopt},
      {kBindingEvent, std::string(100000, '['), std::nullopt},
      // Only a key name follows our command's prefix.
      {kBindingEvent, R"({"binding":{"command":"nop verbaloom-tap "}})", std::nullopt},
      {kBindingEvent, R"({"binding":{"command":"nop verbaloom-tap Shift_L; exec foot"}})",
       std::nullopt},
      {kBindingEvent, R"({"binding":{"command":"nop verbaloom-tapShift_L"}})", std::nullopt},
  };
  // Only the first 80 bytes of the payload are printed, so the 100000-byte case cannot flood a
  // failure message.
  for (const Case& c : cases) {
    EXPECT_EQ(tappedKey(Frame{c.type, c.payload}), c.key) << c.payload.substr(0, 80);
  }
}

TEST(SwayIpcMessages, OnlyAnExplicitTrueIsSuccess) {
  struct Case {
    std::string payload;
    bool commands;
    bool subscription;
  };
  // A command reply must be a non-empty array in which every element has "success": true. A
  // subscription reply must be a single object with "success": true. So
  // [{"success":true},{"success":false}] fails as a command reply, and [] fails as both.
  const std::vector<Case> cases = {
      {R"([{"success":true}])", true, false},
      {R"([{"success":true},{"success":true}])", true, false},
      {R"([{"success":true},{"success":false,"error":"No matching node."}])", false, false},
      {R"({"success":true})", false, true},
      {R"({"success":false})", false, false},
      {R"([])", false, false},
      {R"([{"success":"true"}])", false, false},
      {R"({"success":1})", false, false},
      {R"([{"success":null}])", false, false},
      {R"([{}])", false, false},
      {R"([true])", false, false},
      {R"({"success":true)", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(commandsSucceeded(c.payload), c.commands) << c.payload;
    EXPECT_EQ(subscribed(c.payload), c.subscription) << c.payload;
  }
}

// The bind command must begin with "bindsym --release <key> ". The text after that prefix, put
// into an event as the binding's command, must give the key back through tappedKey.
TEST(SwayIpcMessages, TheBindingsEventNamesItsKey) {
  for (const std::string key : {"Shift_L", "Super_L", "Control_L", "XF86Fn"}) {
    const std::string bind = bindCommand(key);
    const std::string prefix = "bindsym --release " + key + " ";
    ASSERT_EQ(bind.substr(0, prefix.size()), prefix);
    const std::string event =
        R"({"change":"run","binding":{"command":")" + bind.substr(prefix.size()) + R"("}})";
    EXPECT_EQ(tappedKey(Frame{kBindingEvent, event}), key);
    EXPECT_EQ(unbindCommand(key), "unbindsym --release " + key);
  }
}

}  // namespace
}  // namespace verbaloom::sway
