/*
 * Checks where each service address comes from and which address strings count as well formed.
 * Addresses are built-in encrypted hosts unless the defaults store holds a non-empty string
 * override. The fixture installs an in-memory store as the standard defaults before each test and
 * clears it afterwards, so overrides set here do not reach later tests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "services/Endpoints.h"
#include "services/Http.h"
#include "settings/Constants.h"
#include "settings/MemoryDefaults.h"

namespace verbaloom {
namespace {

class EndpointsTest : public ::testing::Test {
 protected:
  void SetUp() override { setStandardDefaults(store_); }
  // Resetting to nullptr keeps later tests from reading this fixture's store.
  void TearDown() override { setStandardDefaults(nullptr); }
  std::shared_ptr<MemoryDefaults> store_ = std::make_shared<MemoryDefaults>();
};

TEST_F(EndpointsTest, BuiltInHostsUntilOverridden) {
  EXPECT_EQ(endpointBase(Endpoint::google), "https://translate.googleapis.com");
  // Every built-in address is encrypted: the text goes to no one else on the way.
  for (Endpoint e : {Endpoint::google, Endpoint::yandexTranslate, Endpoint::yandexDictionary,
                     Endpoint::microsoft, Endpoint::promt}) {
    EXPECT_EQ(endpointBase(e).rfind("https://", 0), 0u) << endpointBase(e);
  }

  store_->setString(googleEndpointKey, "http://127.0.0.1:8080");
  EXPECT_EQ(endpointBase(Endpoint::google), "http://127.0.0.1:8080");
  // Trailing slashes are dropped from a host override, and an empty override falls back to the
  // built-in host.
  store_->setString(microsoftEndpointKey, "http://mirror.example//");
  EXPECT_EQ(endpointBase(Endpoint::microsoft), "http://mirror.example");
  store_->setString(promtEndpointKey, "");
  EXPECT_EQ(endpointBase(Endpoint::promt), "https://www.online-translator.com");
  store_->setInteger(yandexTranslateEndpointKey, 5);  // not a string: ignored
  EXPECT_EQ(endpointBase(Endpoint::yandexTranslate), "https://translate.yandex.net");
  // Only the build names a version list; an empty key falls back to it.
  store_->setString(versionListKey, "");
  EXPECT_EQ(endpointBase(Endpoint::versionList), VERBALOOM_VERSION_LIST_URL);
  // The version list override is kept whole, trailing slash included, unlike the service hosts.
  store_->setString(versionListKey, "http://127.0.0.1:1/dir/");
  EXPECT_EQ(endpointBase(Endpoint::versionList), "http://127.0.0.1:1/dir/");  // whole address
}

TEST(IsWellFormedUrl, Addresses) {
  struct Case {
    std::string url;
    bool ok;
  };
  // Only http and https with a host are accepted. Blanks, control characters, an embedded NUL or
  // raw non-ASCII bytes reject the address, while percent escapes, plus signs and square brackets
  // in the query pass.
  const Case cases[] = {
      {"http://127.0.0.1:8080/x?a=b", true},
      {"https://host/p?q=%20&r=a+b", true},
      {"http://host/api?key=k&text=w&lang=en-ru&[format=plain]", true},
      {"", false},
      {"host/path", false},
      {"ftp://host/file", false},
      {"file:///etc/passwd", false},
      {"http://", false},
      {"http://host/a b", false},
      {"http://host/a\nb", false},
      {std::string("http://host/a\0b", 15), false},
      {"http://host/\xC3\xA9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isWellFormedUrl(c.url), c.ok) << c.url;
}

}  // namespace
}  // namespace verbaloom
