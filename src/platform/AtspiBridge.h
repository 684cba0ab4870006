// The application's accessibility on the desktop's accessibility bus (AT-SPI 2, at-spi2-core):
// how Orca and every other screen reader on Linux reads, moves through and works our windows.
//
// What it promises:
// - It follows the desktop's accessibility switches (org.a11y.Status on the session bus:
//   IsEnabled and ScreenReaderEnabled, ScreenReaderStatus). While both are false nothing is
//   exported, no bus is open and JUCE's notices cost a check each; once one is true it finds the
//   accessibility bus (AT_SPI_BUS_ADDRESS, else org.a11y.Bus.GetAddress on the session bus),
//   connects and registers the application with the registry (org.a11y.atspi.Socket.Embed, again
//   whenever the registry changes owner), and it unregisters (Unembed) and closes when both are
//   false again or the bridge goes.
// - The objects are those of AtspiTree: the application's root at
//   /org/a11y/atspi/accessible/root, one object per handler below /org/a11y/atspi/accessible/,
//   and the clients' cache at /org/a11y/atspi/cache. A call on an object that has gone answers
//   org.freedesktop.DBus.Error.UnknownObject.
// - Events go out only while some client listens for them (the registry's registered events).
// - Keys: while a screen reader listens for keys, each key press and release of our windows is
//   first offered to it (DeviceEventController.NotifyListenersSync) and reaches the window on the
//   answer, or after `keyWaitMs` without one; a key the screen reader takes is dropped.
// - The bus is served from the message loop, as JUCE reads its handlers there: its connection is
//   watched among the loop's descriptors (for output only while output is queued), its time-outs
//   by a timer, and at most `messagesPerTurn` messages are handled in one turn of the loop, so
//   that a client that floods it never starves the window. Nothing on the message thread waits on
//   the bus: finding, connecting and the last flush happen on a thread of the bridge's own.
// - JUCE's announcements go to the widgets' announcer (Announcer.h): one voice.
//
// Message thread only.
#pragma once

#include "platform/AccessibilityBridge.h"
#include "platform/AtspiTree.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace platform {

class AtspiBridge final : public AccessibilityBridge
{
public:
    struct Options
    {
        // The session bus the switches and the accessibility bus's address are read from (a D-Bus
        // address); empty for the user's own, where AT_SPI_BUS_ADDRESS, when set, names the
        // accessibility bus itself.
        juce::String sessionBus;
        // The application's name, as the root object is called.
        juce::String applicationName;
        // How long a key waits for the screen reader's answer.
        int keyWaitMs = 100;
        // The bus messages handled in one turn of the message loop at most.
        int messagesPerTurn = 32;
        // Where a line about a bus that could not be reached goes; standard error when empty.
        std::function<void(const juce::String&)> warn;
        // Called before each answer that lists an object's children (GetChildren,
        // GetChildAtIndex); empty in the application. For measurements.
        std::function<void()> answeringChildren;
    };

    explicit AtspiBridge(Options options);
    // Unregisters from the registry, and closes the bus on the bridge's thread; waits two seconds
    // at most for that thread.
    ~AtspiBridge() override;

    // Whether the objects are exported now: the bus is open and served.
    bool exporting() const;
    // Whether the registry has answered the registration.
    bool embedded() const;
    // The connection's unique name on the accessibility bus; empty while none is open.
    juce::String busName() const;
    // The objects (for tests and the audit of what a client sees).
    atspi::AtspiTree& tree();
    // The keys that went on to their windows without the screen reader's answer, its time up.
    int keysPassedUnanswered() const;

    void notice(const juce::AccessibilityHandler& handler, Notice notice) override;
    void event(const juce::AccessibilityHandler& handler, juce::AccessibilityEvent event) override;
    void gone(const juce::AccessibilityHandler& handler) override;
    void announce(const juce::String& text, juce::AccessibilityHandler::AnnouncementPriority priority) override;
    bool offerKey(const Key& key, std::function<void(bool consumed)> answered) override;

private:
    struct Impl;
    std::shared_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AtspiBridge)
};

// The bridge of the user's own desktop.
std::shared_ptr<AccessibilityBridge> makeSystemAccessibilityBridge(const juce::String& applicationName);

} // namespace platform
