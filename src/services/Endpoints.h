#pragma once

#include <string>

namespace verbaloom {

enum class Endpoint { google, yandexTranslate, yandexDictionary, microsoft, promt, versionList };

// The base URL (scheme, host, optional port) of a service, read from its settings key on
// each call so a user or a test can point it elsewhere; the built-in host otherwise. For
// the version list: its whole address, empty when neither the settings nor the build name
// one.
std::string endpointBase(Endpoint endpoint);

}  // namespace verbaloom
