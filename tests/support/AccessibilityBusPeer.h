// A session bus of a test's own (dbus-daemon --session) holding a stand-in for the desktop's
// accessibility bus: the name org.a11y.Bus with the object /org/a11y/bus, whose org.a11y.Status
// interface has the ScreenReaderEnabled property that Orca sets while it runs. The stand-in
// answers for the property and signals each change (PropertiesChanged) as the real one does; it
// can also leave the bus and come back, send a change of the wrong type, and let a client that
// does not own the name send the change.
#pragma once

#include "support/HttpsTestServer.h"

#include <juce_core/juce_core.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace tessiv::test {

class AccessibilityBusPeer
{
public:
    explicit AccessibilityBusPeer(bool screenReaderEnabled);
    ~AccessibilityBusPeer();
    AccessibilityBusPeer(const AccessibilityBusPeer&) = delete;
    AccessibilityBusPeer& operator=(const AccessibilityBusPeer&) = delete;

    bool isReady() const { return ready; }
    // The private session bus's address.
    juce::String address() const { return busAddress; }

    // Sets the property and signals the change.
    void setScreenReaderEnabled(bool enabled);
    // The accessibility bus leaves the session bus (its name is released) or comes back.
    void leave();
    void comeBack();
    // A PropertiesChanged that says ScreenReaderEnabled is the text "true" (not a boolean).
    void sendTextForTheProperty();
    // Another client of the session bus, which does not own org.a11y.Bus, sends the change
    // "ScreenReaderEnabled is true" from the accessibility bus's path.
    void impostorSaysEnabled();

    // Returns once every client that asked for the property has handled all that the bus sent it
    // before (each answers a ping after what came before it); false when one does not answer.
    bool reachedEveryReader();

private:
    void run();
    static int getEnabled(sd_bus*, const char*, const char*, const char*, sd_bus_message*, void*, sd_bus_error*);

    std::unique_ptr<PeerProcess> daemon;
    juce::String busAddress;
    sd_bus* bus = nullptr;
    sd_bus_slot* object = nullptr;
    std::mutex lock; // the bus is used by the thread and by the test
    bool enabled = false;
    std::set<std::string> readers; // the unique names that asked for the property
    bool ready = false;
    std::atomic<bool> quit { false };
    std::thread thread;
};

} // namespace tessiv::test
