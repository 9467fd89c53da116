/*
 * Converts both ways between the service switch's segment indices and services; both lookups read
 * the one serviceSegments table.
 */
#pragma once

#include <array>
#include <optional>

#include "settings/Constants.h"

namespace verbaloom {

// The services in the order of the service switch's segments.
inline constexpr std::array<Service, 5> serviceSegments{
    Service::google, Service::microsoft, Service::yandex, Service::promt, Service::offline};

inline std::optional<Service> serviceAtSegment(int index) {
  if (index < 0 || index >= static_cast<int>(serviceSegments.size())) return std::nullopt;
  return serviceSegments[static_cast<std::size_t>(index)];
}

// Returns -1 for a service with no segment, the same value the view uses for no selection.
inline int segmentOfService(Service service) {
  for (std::size_t i = 0; i < serviceSegments.size(); ++i)
    if (serviceSegments[i] == service) return static_cast<int>(i);
  return -1;
}

}  // namespace verbaloom
