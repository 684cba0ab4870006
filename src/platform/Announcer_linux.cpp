#include "platform/Announcer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform {

namespace {

class JuceAnnouncer final : public Announcer
{
public:
    void announce(const juce::String& text, Priority priority) override
    {
        using P = juce::AccessibilityHandler::AnnouncementPriority;
        const auto p = priority == Priority::low ? P::low : priority == Priority::high ? P::high : P::medium;
        juce::AccessibilityHandler::postAnnouncement(text, p);
    }
};

std::shared_ptr<Announcer>& installed()
{
    static std::shared_ptr<Announcer> a;
    return a;
}

} // namespace

std::shared_ptr<Announcer> makeSystemAnnouncer()
{
    return std::make_shared<JuceAnnouncer>();
}

Announcer& announcer()
{
    if (installed() == nullptr)
        installed() = makeSystemAnnouncer();
    return *installed();
}

void installAnnouncer(std::shared_ptr<Announcer> a)
{
    installed() = std::move(a);
}

} // namespace platform
