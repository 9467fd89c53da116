/*
 * On glibc, malloc_trim(0) returns freed heap pages; elsewhere nothing happens.
 */
#include "platform/qt/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace verbaloom {

void releaseFreedHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace verbaloom
