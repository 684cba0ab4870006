// Whether a screen reader is running, as the desktop's accessibility bus says: the
// `ScreenReaderEnabled` property of `org.a11y.Status` on the session bus's `org.a11y.Bus`
// (object /org/a11y/bus). Orca sets it while it runs. Beside it, the same interface's
// `IsEnabled`: the desktop's switch for assistive technologies in general (GNOME sets it with
// its accessibility settings, other tools without a screen reader).
//
// Both properties are read once the bus is reached and followed as they change (their
// PropertiesChanged signal, and the accessibility bus coming and going), on a thread of its own;
// nothing here waits on the caller's thread. The accessibility bus is not started for the
// question (no auto-start). Each is false while the session bus or the accessibility bus is
// absent, while the first answer is pending, and after any answer for it that is not a boolean.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace platform {

class ScreenReaderStatus
{
public:
    // `busAddress`: the session bus's address (a D-Bus address such as unix:path=...); empty for
    // the user's own session bus.
    explicit ScreenReaderStatus(const juce::String& busAddress = {});
    // `changed` is called on the follower's thread after either property may have changed (an
    // answer, a change signal, the accessibility bus going); it must not wait.
    ScreenReaderStatus(const juce::String& busAddress, std::function<void()> changed);
    // Stops following; returns once the thread has ended.
    ~ScreenReaderStatus();

    // Any thread. ScreenReaderEnabled.
    bool isActive() const;
    // Any thread. IsEnabled.
    bool isAccessibilityEnabled() const;
    // False when the session bus could not be reached: the status stays false.
    bool isFollowing() const;

private:
    struct Follower;
    std::unique_ptr<Follower> follower;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ScreenReaderStatus)
};

} // namespace platform
