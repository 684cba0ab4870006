// juce_gui_basics as Tessiv compiles it, in place of the module's own source (see
// cmake/TessivJuce.cmake): the module, and an accessibility back end for Linux, where JUCE 7.0.5
// has none and compiles empty stand-ins that keep every handler inside the process.
//
// The back end is JUCE's own pattern: the module's source leaves out its stand-ins when
// JUCE_NATIVE_ACCESSIBILITY_INCLUDED is set, and the native part of a handler
// (AccessibilityHandler::AccessibilityNativeImpl) and the four functions that pass notices on are
// defined here, where the handler's constructor and destructor are compiled. They hand
// everything to the accessibility bridge that the application installed
// (src/platform/AccessibilityBridge.h, a header of declarations and inline functions only, so that
// this library links nothing above itself); while none is installed they do nothing.
//
// Keys: a screen reader's own commands (Orca's) are keys typed in our window, which it hears
// before the window does, and may keep. Each key press and release that JUCE reads off the X
// connection is offered to the bridge; a key the bridge holds is taken out of JUCE's reading and
// handed to the window when the bridge answers, in the order the keys came, or dropped when the
// screen reader took it.

#ifdef JUCE_GUI_BASICS_H_INCLUDED
 #error "This file includes JUCE's module source: compile it on its own, without a prefix header"
#endif

#define JUCE_NATIVE_ACCESSIBILITY_INCLUDED 1

#include <juce_gui_basics/juce_gui_basics.cpp>

#include "platform/AccessibilityBridge.h"

#include <deque>
#include <memory>

namespace juce
{

namespace TessivAccessibility
{
    // The keys taken out of JUCE's reading, in the order they came. A key waits until the bridge
    // has answered for it and for every key before it.
    class HeldKeys
    {
    public:
        static HeldKeys& get()
        {
            static HeldKeys keys;
            return keys;
        }

        // Replaces JUCE's reader of the next event, once for each time JUCE loads Xlib's
        // functions (a display closed and opened again loads them again).
        void watchDisplay()
        {
            auto* symbols = X11Symbols::getInstanceWithoutCreating();

            if (symbols == nullptr || symbols->xNextEvent == &HeldKeys::nextEvent)
                return;

            readNext = symbols->xNextEvent;
            symbols->xNextEvent = &HeldKeys::nextEvent;
        }

    private:
        struct Held
        {
            XEvent event;
            bool answered = false;
            bool consumed = false;
        };

        // JUCE's loop over the connection's events calls this with the display locked, and
        // hands the event to its windows next; one whose window is None goes nowhere.
        static int nextEvent (::Display* display, XEvent* event)
        {
            auto& keys = get();
            const auto result = keys.readNext (display, event);

            if ((event->type == KeyPressEventType || event->type == KeyRelease) && event->xany.window != None)
                keys.offer (*event);

            return result;
        }

        void offer (XEvent& event)
        {
            auto* bridge = platform::accessibilityBridge();

            if (bridge == nullptr && queue.empty())
                return;

            auto held = std::make_shared<Held>();
            held->event = event;
            held->answered = true;

            if (bridge != nullptr)
            {
                platform::AccessibilityBridge::Key key;
                key.pressed = event.type == KeyPressEventType;
                key.keycode = event.xkey.keycode;
                key.modifiers = event.xkey.state;
                key.time = (unsigned int) event.xkey.time;

                char text[64] = {};
                KeySym sym = 0;
                auto copy = event.xkey;
                const auto length = X11Symbols::getInstanceWithoutCreating()->xLookupString (&copy, text, (int) sizeof (text) - 1, &sym, nullptr);
                key.keysym = (unsigned int) sym;

                if (length > 0 && (unsigned char) text[0] >= 0x20 && text[0] != 0x7f)
                    key.text = String::fromUTF8 (text, length);

                std::weak_ptr<Held> answer = held;
                held->answered = ! bridge->offerKey (key, [answer] (bool consumed)
                {
                    if (auto h = answer.lock())
                    {
                        h->answered = true;
                        h->consumed = consumed;
                        get().release();
                    }
                });
            }

            if (held->answered && queue.empty())
                return;

            queue.push_back (std::move (held));
            event.xany.window = None;
        }

        // Hands the window every key at the front that has been answered for.
        void release()
        {
            if (releasing)
                return;

            const ScopedValueSetter<bool> busy (releasing, true);

            while (! queue.empty() && queue.front()->answered)
            {
                auto held = queue.front();
                queue.pop_front();

                if (held->consumed)
                    continue;

                // (A key held while the display was closed goes nowhere.)
                if (auto* windows = XWindowSystem::getInstanceWithoutCreating(); windows != nullptr && windows->getDisplay() != nullptr)
                    if (auto* peer = dynamic_cast<LinuxComponentPeer*> (getPeerFor (held->event.xany.window)))
                        windows->handleWindowMessage (peer, held->event);
            }
        }

        X11Symbols::XNextEvent readNext = nullptr;
        bool releasing = false;
        std::deque<std::shared_ptr<Held>> queue;
    };
}

class AccessibilityHandler::AccessibilityNativeImpl
{
public:
    explicit AccessibilityNativeImpl (AccessibilityHandler& owner) : handler (owner)
    {
        // Handlers are made for components on a window: the display is open by then.
        TessivAccessibility::HeldKeys::get().watchDisplay();
    }

    ~AccessibilityNativeImpl()
    {
        if (auto* bridge = platform::accessibilityBridge())
            bridge->gone (handler);
    }

private:
    AccessibilityHandler& handler;

    JUCE_DECLARE_NON_COPYABLE (AccessibilityNativeImpl)
};

AccessibilityNativeHandle* AccessibilityHandler::getNativeImplementation() const
{
    return nullptr;
}

void notifyAccessibilityEventInternal (const AccessibilityHandler& handler, InternalAccessibilityEvent event)
{
    auto* bridge = platform::accessibilityBridge();

    if (bridge == nullptr)
        return;

    using Notice = platform::AccessibilityBridge::Notice;

    const auto notice = [event]
    {
        switch (event)
        {
            case InternalAccessibilityEvent::elementCreated:         return Notice::created;
            case InternalAccessibilityEvent::elementDestroyed:       return Notice::destroyed;
            case InternalAccessibilityEvent::elementMovedOrResized:  return Notice::movedOrResized;
            case InternalAccessibilityEvent::focusChanged:           return Notice::focusChanged;
            case InternalAccessibilityEvent::windowOpened:           return Notice::windowOpened;
            case InternalAccessibilityEvent::windowClosed:           return Notice::windowClosed;
        }

        return Notice::movedOrResized;
    }();

    bridge->notice (handler, notice);
}

void AccessibilityHandler::notifyAccessibilityEvent (AccessibilityEvent event) const
{
    if (auto* bridge = platform::accessibilityBridge())
        bridge->event (*this, event);
}

void AccessibilityHandler::postAnnouncement (const String& text, AnnouncementPriority priority)
{
    if (auto* bridge = platform::accessibilityBridge())
        bridge->announce (text, priority);
}

} // namespace juce
