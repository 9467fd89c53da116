/*
 * Decides whether a WM_CLASS string belongs to a terminal. It lowercases the string, keeps the
 * text after its last dot, and tests that against a fixed list or for the substring "terminal".
 */
#include "platform/x11/Terminals.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace verbaloom::x11 {

bool isKnownTerminal(std::string_view wmClassName) {
  std::string name(wmClassName);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The last dotted part: desktop ids such as "org.gnome.Terminal" name the program there.
  const std::string_view base = std::string_view(name).substr(name.rfind('.') + 1);
  // The array size must equal the number of names listed.
  static constexpr std::array<std::string_view, 27> kTerminals{"xterm",
                                                               "uxterm",
                                                               "rxvt",
                                                               "urxvt",
                                                               "gnome-terminal",
                                                               "terminal",
                                                               "konsole",
                                                               "xfce4-terminal",
                                                               "mate-terminal",
                                                               "lxterminal",
                                                               "qterminal",
                                                               "terminator",
                                                               "tilix",
                                                               "alacritty",
                                                               "kitty",
                                                               "foot",
                                                               "footclient",
                                                               "wezterm",
                                                               "st",
                                                               "st-256color",
                                                               "sakura",
                                                               "terminology",
                                                               "guake",
                                                               "tilda",
                                                               "yakuake",
                                                               "x-terminal-emulator",
                                                               "ptyxis"};
  // Exact names cover terminals without the word, such as "st" or "kitty"; the substring test
  // takes any other base containing "terminal", such as "io.elementary.terminal" after trimming to
  // "terminal".
  return std::find(kTerminals.begin(), kTerminals.end(), base) != kTerminals.end() ||
         base.find("terminal") != std::string_view::npos;
}

}  // namespace verbaloom::x11
