/*
 * Builds the command strings sent to sway and reads its JSON replies and events. Commands are
 * concatenated around a key or pid. Payloads are parsed without exceptions and checked field by
 * field, so any unexpected shape yields false or no key. `tappedKey` recognises the program's own
 * bindings by the tap prefix that `bindCommand` puts before the key.
 */
#include "platform/sway/IpcMessages.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace verbaloom::sway {
namespace {

// What the program's bindings run: nothing, but the binding event names the key.
constexpr std::string_view kTapCommand = "nop verbaloom-tap ";

nlohmann::json parse(std::string_view payload) {
  // allow_exceptions=false: malformed input gives a discarded value instead of a throw.
  return nlohmann::json::parse(payload, nullptr, false);
}

// True only for an object whose "success" member is the boolean true. A missing member, a string
// "true" or a non-object all read as false.
bool isSuccess(const nlohmann::json& result) {
  if (!result.is_object()) return false;
  const auto success = result.find("success");
  return success != result.end() && success->is_boolean() && success->get<bool>();
}

// Key names as the binding was made with: keysym names, never anything a command could
// hide in.
bool isKeyName(std::string_view name) {
  // Accepts 1 to 64 letters, digits or underscores, so a key read from an event cannot carry
  // spaces, separators or brackets.
  return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

}  // namespace

// For example, Shift_L gives "bindsym --release Shift_L nop verbaloom-tap Shift_L". The key names
// the binding and also ends the command that `tappedKey` reads back.
std::string bindCommand(std::string_view key) {
  return "bindsym --release " + std::string(key) + " " + std::string(kTapCommand) +
         std::string(key);
}

std::string unbindCommand(std::string_view key) {
  return "unbindsym --release " + std::string(key);
}

std::string focusCommand(long pid) {
  return "[pid=" + std::to_string(pid) + "] focus";
}

std::string floatNewWindowsCommand(long pid) {
  return "for_window [pid=" + std::to_string(pid) + "] floating enable";
}

std::string floatWindowsCommand(long pid) {
  return "[pid=" + std::to_string(pid) + "] floating enable";
}

bool subscribed(std::string_view payload) {
  return isSuccess(parse(payload));
}

bool commandsSucceeded(std::string_view payload) {
  const nlohmann::json results = parse(payload);
  // An empty array reads as failure, so a reply that ran no command is not taken as success.
  return results.is_array() && !results.empty() &&
         std::all_of(results.begin(), results.end(), isSuccess);
}

std::optional<std::string> tappedKey(const Frame& frame) {
  if (frame.type != kBindingEvent) return std::nullopt;
  const nlohmann::json event = parse(frame.payload);
  if (!event.is_object()) return std::nullopt;
  const auto binding = event.find("binding");
  if (binding == event.end() || !binding->is_object()) return std::nullopt;
  const auto command = binding->find("command");
  if (command == binding->end() || !command->is_string()) return std::nullopt;
  const std::string_view run = command->get_ref<const std::string&>();
  // Bindings whose command lacks the tap prefix, such as the user's own, yield no key.
  if (!run.starts_with(kTapCommand)) return std::nullopt;
  const std::string_view key = run.substr(kTapCommand.size());
  if (!isKeyName(key)) return std::nullopt;
  return std::string(key);
}

}  // namespace verbaloom::sway
