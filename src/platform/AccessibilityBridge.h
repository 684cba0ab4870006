// What JUCE's accessibility handlers tell the desktop's accessibility service, and the bridge
// that passes it on (on Linux the AT-SPI bridge, AtspiBridge.h).
//
// JUCE's own back end on Linux is empty: its handlers stay inside the process. Ours
// (cmake/juce/juce_gui_basics_accessible.cpp, compiled into juce_gui_basics' own translation
// unit) calls the bridge installed here for every notice a handler raises, for each key one of
// our windows receives, and for JUCE's announcements. This header is all that file includes of
// ours, and it defines everything it declares: the JUCE library links nothing above itself.
//
// Message thread only, installing included. While no bridge is installed, handlers tell nothing
// and keys go straight to their windows.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

namespace platform {

class AccessibilityBridge
{
public:
    // What JUCE itself notices about a handler (its InternalAccessibilityEvent).
    enum class Notice
    {
        created,
        destroyed,
        movedOrResized,
        // The handler took the focus, or gave it away (AccessibilityHandler::hasFocus tells which).
        focusChanged,
        windowOpened,
        windowClosed
    };

    // A key press or release that reached one of our windows, as the X server sent it.
    struct Key
    {
        bool pressed = true;
        // The key's symbol (X11 keysym), its hardware key code and the modifier mask.
        unsigned int keysym = 0;
        unsigned int keycode = 0;
        unsigned int modifiers = 0;
        // The X server's time of the key, in milliseconds.
        unsigned int time = 0;
        // The text the key types (empty for keys that type none).
        juce::String text;
    };

    virtual ~AccessibilityBridge() = default;

    virtual void notice(const juce::AccessibilityHandler& handler, Notice notice) = 0;
    // What a component or JUCE said changed (AccessibilityHandler::notifyAccessibilityEvent).
    virtual void event(const juce::AccessibilityHandler& handler, juce::AccessibilityEvent event) = 0;
    // The handler is being destroyed: the last call about it. Its address is all that remains
    // valid (its derived parts are gone already).
    virtual void gone(const juce::AccessibilityHandler& handler) = 0;
    virtual void announce(const juce::String& text, juce::AccessibilityHandler::AnnouncementPriority priority) = 0;

    // A key for one of our windows. True: the bridge holds it, and calls `answered` exactly once,
    // later, on the message thread, with whether a screen reader took it for itself (the key is
    // then dropped); false: nothing wants it, and it goes on at once.
    virtual bool offerKey(const Key& key, std::function<void(bool consumed)> answered) = 0;
};

namespace detail {
inline std::atomic<AccessibilityBridge*> installedAccessibilityBridge { nullptr };
} // namespace detail

// The installed bridge; null while none is.
inline AccessibilityBridge* accessibilityBridge()
{
    return detail::installedAccessibilityBridge.load(std::memory_order_acquire);
}

// Installs `bridge` (null: none). The caller keeps it alive until it installs another or none.
inline void installAccessibilityBridge(AccessibilityBridge* bridge)
{
    detail::installedAccessibilityBridge.store(bridge, std::memory_order_release);
}

// Installs a bridge for the lifetime of the scope and then removes it.
class ScopedAccessibilityBridge
{
public:
    explicit ScopedAccessibilityBridge(AccessibilityBridge& bridge) { installAccessibilityBridge(&bridge); }
    ~ScopedAccessibilityBridge() { installAccessibilityBridge(nullptr); }
    ScopedAccessibilityBridge(const ScopedAccessibilityBridge&) = delete;
    ScopedAccessibilityBridge& operator=(const ScopedAccessibilityBridge&) = delete;
};

} // namespace platform
