#include "support/FakePorts.h"

#include <algorithm>

namespace verbaloom::test {

void FakeNotificationCenter::post(AppNotification name) const {
  // Copied: a handler may register further observers.
  std::vector<std::function<void()>> toCall;
  auto [first, last] = handlers.equal_range(name);
  for (auto it = first; it != last; ++it) toCall.push_back(it->second);
  for (const auto& handler : toCall) handler();
}

void FakeAppControl::hide() {
  ++hideCalls;
  if (hidden) return;
  hidden = true;
  center_.post(AppNotification::didHide);
}

TranslationClients ClientRecorder::clients() {
  auto make = [this](std::string name) {
    return [this, name](const std::string& str, const std::string& lft, const std::string& rght) {
      calls.push_back(Call{name, str, lft, rght});
      if (answer) return answer(calls.back());
      return std::optional<std::string>(name + ":" + str);
    };
  };
  auto plain = [make](std::string name) {
    return [call = make(std::move(name))](const std::string& str, const std::string& lft,
                                          const std::string& rght) {
      return call(str, lft, rght).value_or("");
    };
  };
  TranslationClients c;
  c.google = plain("google");
  c.yandex_str = plain("yandex_str");
  c.yandex_dic = plain("yandex_dic");
  c.mcrsf = plain("mcrsf");
  c.promt = make("promt");
  return c;
}

std::size_t ClientRecorder::count(const std::string& client) const {
  return static_cast<std::size_t>(
      std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.client == client; }));
}

}  // namespace verbaloom::test
