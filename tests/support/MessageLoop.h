// Helpers that drive JUCE's message loop from a test.
#pragma once

#include <functional>

namespace tessiv::test {

// Delivers pending messages (posted calls, async updates, timer ticks that are due) for at
// most `maxMs` of message-loop time, stopping as soon as `done` returns true. Returns done().
// The limit only tells an event that comes late from one that never comes, so it is generous
// enough for a loaded machine; how long the wait took judges nothing.
bool pumpUntil(const std::function<bool()>& done, int maxMs = 30000);

// Delivers what is pending now, briefly. Something that happens on another thread may or may
// not have arrived afterwards: wait for it with pumpUntil.
void pumpMessages(int ms = 20);

// Delivers every message posted before the call (a button's triggerClick, a text editor's change
// notice), however loaded the machine: it posts one of its own and pumps until that has run.
// False when it never ran within `maxMs`.
bool deliverPosted(int maxMs = 30000);

// Waits until `busy` (a worker with work queued) is false and every message posted before then
// has been delivered, and `busy` is still false: what a worker does and what its answers post,
// however loaded the machine. False when it never got there within `maxMs`.
bool settleWorker(const std::function<bool()>& busy, int maxMs = 30000);

} // namespace tessiv::test
