// JUCE shows its X11 classes (XWindowSystem, the X11Symbols function table) only behind this
// switch; the X headers' macros stay in this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/FixedWindowSize.h"

namespace platform {

struct FixedWindowSize::Watcher
{
    explicit Watcher(juce::Component& w) : window(w)
    {
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
        if (system == nullptr || ! system->isX11Available())
            return;
        // JUCE's connection reports the events of its windows only to JUCE; this one hears the
        // property changes of the window it watches. Both reach the display that DISPLAY names.
        display = x11->xOpenDisplay(nullptr);
        if (display == nullptr)
            return;
        juce::LinuxEventLoop::registerFdCallback(x11->xConnectionNumber(display), [this](int) { readEvents(); });
        follow();
    }

    ~Watcher()
    {
        if (display == nullptr)
            return;
        juce::LinuxEventLoop::unregisterFdCallback(x11->xConnectionNumber(display));
        if (handle != 0)
            x11->xSelectInput(display, handle, NoEventMask);
        x11->xCloseDisplay(display);
    }

    // Watches the component's current native window and mends its hints now.
    void follow()
    {
        if (display == nullptr)
            return;
        auto* peer = window.getPeer();
        const auto now = peer != nullptr ? (::Window) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
        if (now != handle)
        {
            if (handle != 0)
                x11->xSelectInput(display, handle, NoEventMask);
            handle = now;
            if (handle != 0)
                x11->xSelectInput(display, handle, PropertyChangeMask);
        }
        mend();
        readEvents();
    }

private:
    juce::Component& window;
    juce::X11Symbols* const x11 = juce::X11Symbols::getInstance();
    ::Display* display = nullptr;
    ::Window handle = 0;

    // Mends the hints whenever they changed. A mend's own round trip to the server can bring
    // in further events, which the descriptor no longer announces: look again until none came.
    void readEvents()
    {
        for (;;)
        {
            bool hintsChanged = false;
            while (x11->xPending(display) > 0)
            {
                XEvent event;
                x11->xNextEvent(display, &event);
                if (event.type == PropertyNotify && event.xproperty.window == handle
                    && event.xproperty.atom == XA_WM_NORMAL_HINTS)
                    hintsChanged = true;
            }
            if (! hintsChanged)
                return;
            mend();
        }
    }

    // Puts the limits in unless the hints already hold the window's size as both. The rest of
    // the hints (JUCE's position and size) stays as JUCE wrote it.
    void mend()
    {
        auto* peer = window.getPeer();
        if (handle == 0 || peer == nullptr)
            return;
        // The physical size JUCE gives a top-level window.
        const auto size = juce::Desktop::getInstance().getDisplays().logicalToPhysical(peer->getBounds());

        XSizeHints hints {};
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The property is 18 32-bit fields, in the order of XSizeHints; Xlib hands them over as longs.
        if (x11->xGetWindowProperty(display, handle, XA_WM_NORMAL_HINTS, 0, 18, False, XA_WM_SIZE_HINTS, &type,
                                    &format, &count, &after, &data)
                == Success
            && data != nullptr)
        {
            const auto* v = reinterpret_cast<const long*>(data);
            if (type == XA_WM_SIZE_HINTS && format == 32 && count >= 9)
            {
                hints.flags = v[0];
                hints.x = (int) v[1];
                hints.y = (int) v[2];
                hints.width = (int) v[3];
                hints.height = (int) v[4];
                hints.min_width = (int) v[5];
                hints.min_height = (int) v[6];
                hints.max_width = (int) v[7];
                hints.max_height = (int) v[8];
            }
            if (type == XA_WM_SIZE_HINTS && format == 32 && count >= 18)
            {
                hints.width_inc = (int) v[9];
                hints.height_inc = (int) v[10];
                hints.min_aspect = { (int) v[11], (int) v[12] };
                hints.max_aspect = { (int) v[13], (int) v[14] };
                hints.base_width = (int) v[15];
                hints.base_height = (int) v[16];
                hints.win_gravity = (int) v[17];
            }
            x11->xFree(data);
        }

        const long limits = PMinSize | PMaxSize;
        if ((hints.flags & limits) == limits && hints.min_width == size.getWidth()
            && hints.max_width == size.getWidth() && hints.min_height == size.getHeight()
            && hints.max_height == size.getHeight())
            return;

        hints.flags |= limits;
        hints.min_width = hints.max_width = size.getWidth();
        hints.min_height = hints.max_height = size.getHeight();
        x11->xSetWMNormalHints(display, handle, &hints);
        x11->xFlush(display);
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
