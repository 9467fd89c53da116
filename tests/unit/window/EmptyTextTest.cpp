// No service is ever asked to translate an empty text, whichever way it comes in.
#include <functional>

#include "WindowFixture.h"

namespace verbaloom::test {
namespace {

TEST_F(WindowTest, NoRequestForAnEmptyText) {
  struct Case {
    const char* name;
    bool firstLaunch;
    std::function<void()> act;
  };
  // firstLaunch true leaves out launchedBeforeWith(false), so those cases load with only the
  // standard defaults set below; the rest load as a later start.
  const std::vector<Case> cases = {
      {"Return in the empty console with Yandex", false,
       [this] {
         view.segment = 2;
         vc->serviceChosen();
         vc->consoleEntered();
       }},
      {"Return in the empty console at the first start", true, [this] { vc->consoleEntered(); }},
      {"the highlighted segment clicked before any text", true,
       [this] {
         view.segment = 0;
         vc->serviceChosen();
       }},
      {"another segment clicked before any text", false,
       [this] {
         view.segment = 3;
         vc->serviceChosen();
       }},
      {"the console cleared", false,
       [this] {
         view.console = "";
         // Clearing the console alone changes nothing; posting the text-change notification is
         // what the controller reacts to, as it would to typing.
         center.post(AppNotification::controlTextDidChange);
       }},
      {"an empty text copied", true, [this] { pasteboard.copy(""); }},
      {"an empty text handed over", false, [this] { vc->handOff(""); }},
      {"a segment clicked after a language change with the watch on", true,
       [this] {
         vc->languagesChanged();
         view.segment = 1;
         vc->serviceChosen();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old controller is dropped and the store replaced before each case, so no cache, held
    // request or setting from the previous case can carry over.
    vc.reset();
    clients.calls.clear();
    store = std::make_shared<MemoryDefaults>();
    setStandardDefaults(store);
    if (!c.firstLaunch) launchedBeforeWith(false);
    load();
    vc->viewDidAppear();
    c.act();
    // Five seconds outlasts every timer that could hold a request, so a request delayed rather
    // than refused would still show up here.
    clock.advance(5);
    EXPECT_TRUE(clients.calls.empty());
    // The result stays empty: no placeholder or failure text is written for an empty input.
    EXPECT_EQ(view.result, "");
  }
}

}  // namespace
}  // namespace verbaloom::test
