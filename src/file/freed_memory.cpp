// SPDX-License-Identifier: GPL-3.0-or-later
#include "file/freed_memory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lumbrel {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  // From the first call on, blocks of a megabyte or more (the pieces of a
  // large text) are mapped each on its own, so one let go goes back to the
  // system at once, whichever thread's heap would have kept it; left alone,
  // the heap raises this bound as such blocks are freed.
  static const bool largeBlocksApart = mallopt(M_MMAP_THRESHOLD, 1 << 20) != 0;
  static_cast<void>(largeBlocksApart);
  malloc_trim(0);
#endif
}

}  // namespace lumbrel
