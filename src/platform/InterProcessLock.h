// Named locks shared between processes: the application's single-instance lock and the probes
// of its sibling applications' locks.
#pragma once

#include "platform/Clock.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <set>

namespace platform {

class InterProcessLock
{
public:
    virtual ~InterProcessLock() = default;
    // Tries to take the lock for up to `timeoutMs` (0: one try). True when it is held.
    virtual bool enter(int timeoutMs) = 0;
    // Why the last `enter` failed when it could not even try the lock: what is wrong with the
    // lock's folder or file, naming it ("the lock folder /run/user/1000/QUOR belongs to another
    // user"). Empty after a success, and when another process holds the lock.
    virtual juce::String problem() const = 0;
    // Releases the lock if held.
    virtual void exit() = 0;
};

class InterProcessLocks
{
public:
    virtual ~InterProcessLocks() = default;
    virtual std::unique_ptr<InterProcessLock> create(const juce::String& name) = 0;
};

// Per-user lock files in `folder` (mode 0600), held with open-file-description locks, so
// that only the same user's processes can hold or block them. `folder` defaults to the
// user's runtime folder; the clock paces the waits. The folder is created when missing; one
// that is a link, not a folder, another user's, or open to other users is not used, and the
// lock's `problem` says which.
std::unique_ptr<InterProcessLocks> makeUserLocks(const juce::File& folder = {}, Clock& clock = systemClock());

// The default folder of the user locks: $XDG_RUNTIME_DIR/QUOR, else a private folder in /tmp.
juce::File defaultLockFolder();

// Locks in memory: `held` names the locks that another process holds. While `problem` is not
// empty, no lock can be tried and each reports that problem.
class FakeInterProcessLocks final : public InterProcessLocks
{
public:
    std::set<juce::String> held;
    juce::String problem;
    std::unique_ptr<InterProcessLock> create(const juce::String& name) override;
};

} // namespace platform
