// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvane::platform {

// Hands the pages that freed allocations left in the C library's heaps back to the system. A
// start allocates and frees a good deal (font lists, locale data, desktop entries) that the heap
// would otherwise keep resident for the whole run.
void returnFreedMemory();

}  // namespace orvane::platform
