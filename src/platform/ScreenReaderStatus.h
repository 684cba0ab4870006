// Whether a screen reader is running, as the desktop's accessibility bus says: the
// `ScreenReaderEnabled` property of `org.a11y.Status` on the session bus's `org.a11y.Bus`
// (object /org/a11y/bus). Orca sets it while it runs.
//
// The property is read once the bus is reached and followed as it changes (its
// PropertiesChanged signal, and the accessibility bus coming and going), on a thread of its own;
// nothing here waits on the caller's thread. The accessibility bus is not started for the
// question (no auto-start). False while the session bus or the accessibility bus is absent, while
// the first answer is pending, and after any answer that is not a boolean.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace platform {

class ScreenReaderStatus
{
public:
    // `busAddress`: the session bus's address (a D-Bus address such as unix:path=...); empty for
    // the user's own session bus.
    explicit ScreenReaderStatus(const juce::String& busAddress = {});
    // Stops following; returns once the thread has ended.
    ~ScreenReaderStatus();

    // Any thread.
    bool isActive() const;
    // False when the session bus could not be reached: the status stays false.
    bool isFollowing() const;

private:
    struct Follower;
    std::unique_ptr<Follower> follower;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ScreenReaderStatus)
};

} // namespace platform
