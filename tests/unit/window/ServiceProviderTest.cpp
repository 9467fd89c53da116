/*
 * Checks ServiceProvider, which hands a service request's text to a receiver callback and returns
 * no message when it does. Missing or empty text returns an error message and writes "service
 * error" to the diagnostic stream without reaching the receiver. Text that arrives before any
 * receiver is set is held, only the latest, and given to the first receiver set. The last test
 * wires the receiver to the translator window's handOff.
 */
#include "window/ServiceProvider.h"

#include "WindowFixture.h"

namespace verbaloom::test {
namespace {

TEST(ServiceProvider, TextGoesToTheReceiverAndNothingElseIsAnError) {
  std::ostringstream out;
  setDiagnosticStream(&out);
  ServiceProvider provider;
  std::vector<std::string> received;
  provider.setReceiver([&](const std::string& text) { received.push_back(text); });

  EXPECT_EQ(provider.service(std::string("selected text")), std::nullopt);
  EXPECT_EQ(received, std::vector<std::string>{"selected text"});
  EXPECT_EQ(out.str(), "");

  // No value and an empty string both count as missing, and each writes its own diagnostic line.
  for (const std::optional<std::string>& none :
       {std::optional<std::string>{}, std::optional<std::string>("")}) {
    EXPECT_EQ(provider.service(none), "Could not find the text for parsing.");
  }
  EXPECT_EQ(out.str(), "service error\nservice error\n");
  EXPECT_EQ(received.size(), 1u);
  setDiagnosticStream(nullptr);
}

TEST(ServiceProvider, TextAcceptedBeforeTheReceiverIsGivenToIt) {
  ServiceProvider provider;
  EXPECT_EQ(provider.service(std::string("early")), std::nullopt);
  EXPECT_EQ(provider.service(std::string("later")), std::nullopt);
  std::vector<std::string> received;
  provider.setReceiver([&](const std::string& text) { received.push_back(text); });
  // Only the latest early text is kept, so "early" never arrives.
  EXPECT_EQ(received, std::vector<std::string>{"later"});
  provider.setReceiver([&](const std::string& text) { received.push_back(text); });
  EXPECT_EQ(received.size(), 1u);  // given once
}

TEST_F(WindowTest, HandOffFromTheProviderIsTranslated) {
  launchedBeforeWith(false);
  load();
  ServiceProvider provider;
  provider.setReceiver([this](const std::string& text) { vc->handOff(text); });
  EXPECT_EQ(provider.service(std::string("bonjour")), std::nullopt);
  ASSERT_EQ(clients.calls.size(), 1u);
  EXPECT_EQ(clients.calls[0].str, "bonjour");
}

}  // namespace
}  // namespace verbaloom::test
