#include "platform/Announcer.h"

#include "platform/SpeechDispatcherAnnouncer.h"

namespace platform {

namespace {

// Says nothing: what widgets announce while no announcer is installed (a test of a widget alone).
class SilentAnnouncer final : public Announcer
{
public:
    void announce(const juce::String&, Priority) override {}
};

std::shared_ptr<Announcer>& installed()
{
    static std::shared_ptr<Announcer> a;
    return a;
}

} // namespace

std::shared_ptr<Announcer> makeSystemAnnouncer()
{
    return std::make_shared<SpeechDispatcherAnnouncer>(SpeechDispatcherAnnouncer::Options {});
}

Announcer& announcer()
{
    static SilentAnnouncer silent;
    if (installed() == nullptr)
        return silent;
    return *installed();
}

void installAnnouncer(std::shared_ptr<Announcer> a)
{
    installed() = std::move(a);
}

} // namespace platform
