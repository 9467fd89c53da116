#include "window/ServiceProvider.h"

#include "WindowFixture.h"

namespace verbaloom::test {
namespace {

TEST(ServiceProvider, TextGoesToTheMailboxAndNothingElseIsAnError) {
  auto store = std::make_shared<MemoryDefaults>();
  setStandardDefaults(store);
  std::ostringstream out;
  setDiagnosticStream(&out);
  const ServiceProvider provider;

  EXPECT_EQ(provider.service(std::string("selected text")), std::nullopt);
  EXPECT_EQ(store->stringForKey(service_go), "selected text");
  EXPECT_EQ(out.str(), "");

  store->removeObjectForKey(service_go);
  for (const std::optional<std::string>& none :
       {std::optional<std::string>{}, std::optional<std::string>("")}) {
    EXPECT_EQ(provider.service(none), "Could not find the text for parsing.");
  }
  EXPECT_EQ(out.str(), "service error\nservice error\n");
  EXPECT_TRUE(store->snapshot().empty());
  setDiagnosticStream(nullptr);
}

TEST_F(WindowTest, HandOffFromTheProviderIsTranslatedAndTheMailboxEmptied) {
  launchedBeforeWith(false);
  load();
  const ServiceProvider provider;
  EXPECT_EQ(provider.service(std::string("bonjour")), std::nullopt);
  ASSERT_EQ(clients.calls.size(), 1u);
  EXPECT_EQ(clients.calls[0].str, "bonjour");
  EXPECT_FALSE(store->objectForKey(service_go));
}

}  // namespace
}  // namespace verbaloom::test
