#include "services/DebianRelease.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace verbaloom {
namespace {

using namespace std::string_literals;

constexpr auto bookworm = DebianRelease::bookworm;
constexpr auto trixie = DebianRelease::trixie;

TEST(DebianRelease, FromOsReleaseText) {
  struct Case {
    std::string text;
    std::optional<DebianRelease> release;
  };
  const Case cases[] = {
      // The files the two releases ship (shortened).
      {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
       "VERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\nVERSION_CODENAME=bookworm\nID=debian\n",
       bookworm},
      {"PRETTY_NAME=\"Debian GNU/Linux 13 (trixie)\"\nVERSION_ID=\"13\"\nID=debian\n", trixie},
      // Quoting as os-release allows; a point release; a carriage return.
      {"ID='debian'\nVERSION_ID=12\n", bookworm},
      {"ID=debian\r\nVERSION_ID=\"13.8\"\r\n", trixie},
      // Testing and unstable carry no VERSION_ID; a later release keeps the newest table.
      {"ID=debian\nVERSION_CODENAME=forky\n", trixie},
      {"ID=debian\nVERSION_ID=14\n", trixie},
      // Older than the tables, or another system: no package is named.
      {"ID=debian\nVERSION_ID=\"11\"\n", std::nullopt},
      {"ID=ubuntu\nID_LIKE=debian\nVERSION_ID=\"24.04\"\n", std::nullopt},
      {"ID_LIKE=debian\nVERSION_ID=12\n", std::nullopt},
      // Text that does not say, or says something else than it seems.
      {"", std::nullopt},
      {"ID=debian", trixie},
      {"IDX=debian\nVERSION_ID=12\n", std::nullopt},
      {"# ID=debian\nVERSION_ID=12\n", std::nullopt},
      {" ID=debian\nVERSION_ID=12\n", std::nullopt},
      {"ID=\"debian\nVERSION_ID=12\n", std::nullopt},
      {"ID=debian\nVERSION_ID=twelve\n", std::nullopt},
      {"ID=debian\nVERSION_ID=12abc\n", std::nullopt},
      {"ID=debian\nVERSION_ID=-12\n", std::nullopt},
      {"ID=debian\nVERSION_ID=99999999999999999999\n", std::nullopt},
      {"ID=debian\nVERSION_ID=\"\"\n", trixie},
      {"ID=debian\nVERSION_ID=\"\n", std::nullopt},
      {"ID=debian\0\nVERSION_ID=12\n"s, std::nullopt},
      // The last assignment counts, as when a shell reads the file.
      {"ID=ubuntu\nID=debian\nVERSION_ID=13\nVERSION_ID=12\n", bookworm},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(debianReleaseFromOsRelease(c.text), c.release) << c.text;
  }
}

}  // namespace
}  // namespace verbaloom
