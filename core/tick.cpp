#include "core/store.h"

namespace orvane {

// The heartbeat. For now it only keeps time; activity, running applications, due reminders and
// daily re-planning join it here.
void OrvaneStore::tick() {
    const Instant now = services_.clock.now();
    lastTick_ = now;
    lastUptime_ = services_.clock.uptime();
    now_.set(now);
}

}  // namespace orvane
