/*
 * Implements the fake ports whose declarations carry no bodies. The notification center calls the
 * handlers registered for a name; the application control posts didHide through that center; the
 * client recorder names the serving client, records each call and builds work that answers it; and
 * the runner either performs work at once or keeps it pending until finish().
 */
#include "support/FakePorts.h"

#include <algorithm>

namespace verbaloom::test {

// Handlers for a name run in order of registration, since a multimap keeps equal keys in insertion
// order; a handler registered during this post is not called by it.
void FakeNotificationCenter::post(AppNotification name) const {
  // Copied: a handler may register further observers.
  std::vector<std::function<void()>> toCall;
  auto [first, last] = handlers.equal_range(name);
  for (auto it = first; it != last; ++it) toCall.push_back(it->second);
  for (const auto& handler : toCall) handler();
}

// Every call is counted, but didHide is posted only when the application goes from shown to
// hidden.
void FakeAppControl::hide() {
  ++hideCalls;
  if (hidden) return;
  hidden = true;
  center_.post(AppNotification::didHide);
}

std::string ClientRecorder::clientName(const ServiceQuery& query) {
  switch (query.service) {
    case Service::google:
      return "google";
    case Service::yandex:
      // Yandex is split into two clients by whether the query is a single word.
      return query.singleWord ? "yandex_dic" : "yandex_str";
    case Service::microsoft:
      return "mcrsf";
    case Service::promt:
      return "promt";
    case Service::offline:
      return "offline";
  }
  // Reached only for a service value outside the listed ones.
  return {};
}

TranslationClients ClientRecorder::clients() {
  TranslationClients c;
  c.request = [this](const ServiceQuery& query) -> ServiceWork {
    // The call is recorded when the request is addressed, before any work runs; the work captures
    // its own copy of the call.
    calls.push_back(Call{clientName(query), query.text, query.source, query.target});
    return [this, call = calls.back()](std::stop_token) {
      // Precedence: `result` wins, then `answer` (where nothing counts as an empty success), then
      // "<client>:<text>".
      if (result) return result(call);
      if (answer) return TransResult::success(answer(call).value_or(""));
      return TransResult::success(call.client + ":" + call.str);
    };
  };
  return c;
}

void FakeRunner::start(ServiceWork work, Done done) {
  ++started;
  if (immediate) {
    // Runs the work with a default stop_token, on which no stop can be requested, and reports
    // inside start().
    done(work(std::stop_token()));
    return;
  }
  pending.push_back(Job{std::move(work), std::move(done)});
}

void FakeRunner::finish(std::size_t index, std::optional<TransResult> result) {
  // at() throws for an index beyond the pending jobs; the job is moved out before it is erased,
  // and a given result skips the work.
  Job job = std::move(pending.at(index));
  pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
  job.done(result ? std::move(*result) : job.work(std::stop_token()));
}

std::size_t ClientRecorder::count(const std::string& client) const {
  return static_cast<std::size_t>(
      std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.client == client; }));
}

}  // namespace verbaloom::test
