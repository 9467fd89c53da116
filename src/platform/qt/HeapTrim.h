#pragma once

namespace verbaloom {

// Hands the heap pages that start-up allocated and has freed again (parsed configuration,
// layout passes, the version list) back to the system, so they do not stay resident for
// the whole session. Cheap, and a no-op where the C library cannot do it.
void releaseFreedHeap();

}  // namespace verbaloom
