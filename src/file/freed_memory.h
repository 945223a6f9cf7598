// SPDX-License-Identifier: GPL-3.0-or-later
// Giving the system back what the heap holds free: a large text let go a
// piece at a time otherwise stays counted against the program until the
// heap's top is free, while the control fills up beside it. From the first
// call on, blocks of a megabyte or more go back the moment they are freed.
#pragma once

namespace lumbrel {

void ReturnFreedMemory();

}  // namespace lumbrel
