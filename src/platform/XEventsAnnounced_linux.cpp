// JUCE's X connection comes from its window system's header, which only a file that asks for the
// X headers sees: it compiles on its own, outside its library's batch.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/XEventsAnnounced.h"

#include "platform/X11EventWake.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

struct XEventsAnnounced::Watch
{
    Watch(::Display* d, int wake) : display(d), wakeFd(wake), connection(x11ConnectionOf(d))
    {
        juce::LinuxEventLoop::registerFdCallback(wakeFd, [this](int) { handOver(); });
    }

    ~Watch()
    {
        stopX11EventWake(display);
        juce::LinuxEventLoop::unregisterFdCallback(wakeFd);
        ::close(wakeFd);
    }

    // Events read into Xlib's queue since JUCE last looked go to JUCE's own reader of the
    // connection, which takes every event waiting. Those JUCE's reader read itself it has taken
    // already: nothing waits then.
    void handOver()
    {
        std::uint64_t raised = 0;
        [[maybe_unused]] const auto read = ::read(wakeFd, &raised, sizeof raised);
        if (x11EventsWaiting(display) > 0)
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(connection);
    }

    ::Display* const display;
    const int wakeFd;
    const int connection;
};

XEventsAnnounced::XEventsAnnounced()
{
    auto* windows = juce::XWindowSystem::getInstance();
    auto* display = windows != nullptr ? windows->getDisplay() : nullptr;
    if (display == nullptr)
        return;
    const int wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0)
        return;
    if (! startX11EventWake(display, wakeFd))
    {
        ::close(wakeFd);
        return;
    }
    watch = std::make_unique<Watch>(display, wakeFd);
}

XEventsAnnounced::~XEventsAnnounced() = default;

} // namespace platform
