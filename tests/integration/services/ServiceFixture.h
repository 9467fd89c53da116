#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "LoopbackServer.h"
#include "services/Http.h"
#include "settings/Constants.h"
#include "settings/Diagnostics.h"
#include "settings/MemoryDefaults.h"

namespace verbaloom::test {

// Every test gets its own store, diagnostics sink and loopback server; the time-out is
// kept short enough that a fault shows as a failure rather than a stuck run.
class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setStandardDefaults(store_);
    setDiagnosticStream(&log_);
    setHttpTimeout(std::chrono::seconds(10));
  }
  void TearDown() override {
    setHttpTimeout(std::chrono::seconds(60));
    setDiagnosticStream(nullptr);
    setVerboseDiagnostics(false);
    setStandardDefaults(nullptr);
  }

  void pointAllEndpointsAt(const std::string& base) {
    for (const auto* key :
         {&googleEndpointKey, &yandexTranslateEndpointKey, &yandexDictionaryEndpointKey,
          &microsoftEndpointKey, &promtEndpointKey}) {
      store_->setString(*key, base);
    }
  }

  // What a GET with no headers of our own looks like on the wire.
  static std::map<std::string, std::string> plainGetHeaders(const LoopbackServer& server) {
    return {{"Accept", "*/*"}, {"Host", server.base().substr(std::string("http://").size())}};
  }
  std::map<std::string, std::string> plainGetHeaders() const { return plainGetHeaders(server_); }

  std::shared_ptr<MemoryDefaults> store_ = std::make_shared<MemoryDefaults>();
  std::ostringstream log_;
  LoopbackServer server_;
};

}  // namespace verbaloom::test
