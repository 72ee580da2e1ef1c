// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/freed_memory.h"

#include <malloc.h>

namespace orvane::platform {

void returnFreedMemory() {
    ::malloc_trim(0);
}

}  // namespace orvane::platform
