// Spoken announcements for screen readers: a widget says what just changed (a gain read-out
// its new value) without moving the keyboard focus.
//
// Widgets announce through announcer(), the one that the application installed; while none is,
// nothing is said. The system's announcer speaks through speech-dispatcher while a screen reader
// runs (SpeechDispatcherAnnouncer.h); JUCE 7.0.5 has no accessibility back end on Linux and
// drops its own announcements there. Message thread only.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace platform {

class Announcer
{
public:
    // The order matches juce::AccessibilityHandler::AnnouncementPriority.
    enum class Priority
    {
        low,
        medium,
        high
    };

    virtual ~Announcer() = default;
    virtual void announce(const juce::String& text, Priority priority) = 0;
};

// Speech-dispatcher on the user's session, spoken while a screen reader runs.
std::shared_ptr<Announcer> makeSystemAnnouncer();

// The announcer widgets use: the installed one, else one that says nothing.
Announcer& announcer();
// Installs `a` for the widgets (nullptr: nothing is said). The application installs
// its platform's announcer at start-up and removes it at shut-down.
void installAnnouncer(std::shared_ptr<Announcer> a);

// Keeps what was announced, in order.
class FakeAnnouncer final : public Announcer
{
public:
    struct Announcement
    {
        juce::String text;
        Priority priority;
    };

    void announce(const juce::String& text, Priority priority) override { said.push_back({ text, priority }); }

    std::vector<Announcement> said;
};

// Installs an announcer for the lifetime of the scope and then removes it.
class ScopedAnnouncer
{
public:
    explicit ScopedAnnouncer(std::shared_ptr<Announcer> a) { installAnnouncer(std::move(a)); }
    ~ScopedAnnouncer() { installAnnouncer(nullptr); }
    ScopedAnnouncer(const ScopedAnnouncer&) = delete;
    ScopedAnnouncer& operator=(const ScopedAnnouncer&) = delete;
};

} // namespace platform
