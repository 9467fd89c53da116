#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sway/IpcFrames.h"

namespace verbaloom::sway {

inline constexpr std::uint32_t kRunCommand = 0;
inline constexpr std::uint32_t kSubscribe = 2;
inline constexpr std::uint32_t kBindingEvent = 0x80000005;

// The program's release binding on `key`, and its removal.
std::string bindCommand(std::string_view key);
std::string unbindCommand(std::string_view key);
std::string focusCommand(long pid);
// Makes the windows of process `pid` float: those it opens from now on, and those it has.
std::string floatNewWindowsCommand(long pid);
std::string floatWindowsCommand(long pid);

// What the payloads say. Each reads what the compositor sent with no trust in its shape:
// a payload that is not JSON, or JSON of another shape, reads as failure or as no tap.

// The reply to a subscription: {"success": true}.
bool subscribed(std::string_view payload);
// The reply to a command: one {"success": true} for every command it ran.
bool commandsSucceeded(std::string_view payload);
// The key of a tap that one of the program's own bindings reports; none for every other
// frame (another program's binding, another event, a malformed one).
std::optional<std::string> tappedKey(const Frame& frame);

}  // namespace verbaloom::sway
