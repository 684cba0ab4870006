// What a device page is built on in headless tests: a session on the HID fake whose entries a
// test fills by hand (it follows a HID registry of its own), the HID registry the pages ask for
// device descriptions, a console at the other end of the session's tree client, a fake clock
// for the pages' timers, the announcer fake, settings in a private folder with an output
// watcher over fake audio devices, and pictures of the page kept when the test fails.
#pragma once

#include "audio/OutputDeviceWatcher.h"
#include "library/ApplicationSettings.h"
#include "platform/Announcer.h"
#include "platform/FakeAudioDevices.h"
#include "transport/QuorVendorId.h"
#include "ui/kit/TextTable.h"

#include "support/AudioFixtures.h"
#include "support/LoopbackConsole.h"
#include "support/MessageLoop.h"
#include "support/PixelProbe.h"
#include "support/SessionRig.h"
#include "support/Tools.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tessiv::test {

struct PageRig
{
    PageRig() { installTextTable(); }

    SessionRig rig;
    platform::FakeHidBackend sessionBackend;
    HidDevices sessionHid { sessionBackend, false };
    std::unique_ptr<TessivSession> session = rig.make(sessionHid);
    // The console the session's tree client mirrors: a test fills its `state`, then
    // syncConsole(); what the pages write arrives there.
    LoopbackConsole console { *session->syncClient };
    platform::FakeClock clock;
    std::shared_ptr<platform::FakeAnnouncer> announcer = std::make_shared<platform::FakeAnnouncer>();
    platform::ScopedAnnouncer announcerInstalled { announcer };
    platform::FakeAudioDevices audio;
    OutputDeviceWatcher watcher { {}, audio };
    // The settings' folder, removed with what they wrote once they are gone.
    TemporaryFolder scratch;
    juce::File folder = scratch.get();
    ApplicationSettings settings { watcher, folder, clock };
    FailureSnapshots snapshots;

    // The session's entry `index` holds `uid`, as the session leaves it once the model is bound.
    SessionInfo& Hold(int index, BaseSessionInfo::UID uid, HidVersion version = { 1, 0, 0 })
    {
        auto& info = session->devices[(size_t) index].info;
        info.uid = uid;
        info.firmwareVersion = version;
        info.connected.set(true);
        return info;
    }

    // A QUOR device of `productId` and serial number `serial` attached to the HID registry the
    // pages ask for descriptions, as a console's key (its HID id); a test failure and the
    // no-device UID when the registry does not list it.
    BaseSessionInfo::UID plugHidDevice(std::uint16_t productId, const std::string& serial)
    {
        platform::HidDeviceDescription d;
        d.uniqueId = serial;
        d.vendorId = QuorVendorId;
        d.productId = productId;
        d.serialNumber = serial;
        d.usagePage = 0xFF00;
        sessionBackend.attach(d);
        sessionHid.Scan();
        for (const int id : sessionHid.GetDeviceIds())
            if (sessionHid.GetDeviceInfo(id)->serialNumber == juce::String(serial))
                return { BaseSessionInfo::Bravix, (std::uint32_t) id };
        ADD_FAILURE() << "not listed: " << serial;
        return BaseSessionInfo::noDevice;
    }

    // Connects the console: the tree client asks for its state and mirrors it. False when the
    // mirror does not come.
    bool syncConsole()
    {
        console.connect();
        return pumpUntil([this] { return session->syncClient->synced && session->syncClient->tree.isValid(); });
    }

    // `page` at its own size over `backdrop`; kept as a PNG beside the test program, and named
    // in each failure, when the test fails (FailureSnapshots).
    juce::Image snapshot(juce::Component& page, const juce::String& name, juce::Colour backdrop = juce::Colours::black)
    {
        return snapshots.take(page, name, backdrop);
    }
};

} // namespace tessiv::test
