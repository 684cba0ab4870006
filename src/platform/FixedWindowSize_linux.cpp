#include "platform/FixedWindowSize.h"

#include "platform/X11SizeHints.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace platform {

struct FixedWindowSize::Watcher
{
    // JUCE's connection reports the events of its windows only to JUCE; this one hears the
    // property changes of the window it watches. Both reach the display that DISPLAY names.
    explicit Watcher(juce::Component& w) : window(w)
    {
        if (! hints.connected())
            return;
        juce::LinuxEventLoop::registerFdCallback(hints.fileDescriptor(), [this](int) { readEvents(); });
        follow();
    }

    ~Watcher()
    {
        if (hints.connected())
            juce::LinuxEventLoop::unregisterFdCallback(hints.fileDescriptor());
    }

    // Watches the component's current native window and mends its hints now.
    void follow()
    {
        if (! hints.connected())
            return;
        auto* peer = window.getPeer();
        hints.watch(peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0);
        mend();
        readEvents();
    }

private:
    juce::Component& window;
    X11SizeHints hints;

    // Mends the hints whenever they changed. A mend's own round trip to the server can bring
    // in further events, which the descriptor no longer announces: look again until none came.
    void readEvents()
    {
        while (hints.takeHintsChanged())
            mend();
    }

    // Puts the limits in unless the hints already hold the window's size as both. The rest of
    // the hints (JUCE's position and size) stays as JUCE wrote it.
    void mend()
    {
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return;
        // The physical size JUCE gives a top-level window.
        const auto size = juce::Desktop::getInstance().getDisplays().logicalToPhysical(peer->getBounds());
        hints.limitSize(size.getWidth(), size.getHeight());
    }
};

FixedWindowSize::FixedWindowSize(juce::Component& window) : watcher(std::make_unique<Watcher>(window))
{
}

FixedWindowSize::~FixedWindowSize() = default;

void FixedWindowSize::windowChanged()
{
    watcher->follow();
}

} // namespace platform
