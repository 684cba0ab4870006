/*
 * Plugs two devices into the rig, scans, then asks the session for them by matching and
 * non-matching identifiers. A miss hands back a reference to a shared fall-back object, which is
 * shown by comparing addresses as well as contents. The static look-ups take the device range and
 * an identifier.
 */
#include "devices/CommsInputDevice.h"
#include "session/Session.h"
#include "videoconsole/CambrelLayouts.h"

#include "support/SessionRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

TEST(SessionAccessors, ALookUpThatFindsNoEntryHandsBackTheSharedDefaults)
{
    SessionRig rig;
    auto session = rig.make();
    const int id = rig.bus.plug({ 35, "QUILLO-A" });
    const int console = rig.bus.plug({ 48, "CONSOLE-A" });
    rig.hid.Scan();
    auto& devices = session->devices;

    auto& found = session->FindDevice(UID(BaseSessionInfo::Quillo, (std::uint32_t) id));
    EXPECT_EQ((int) found.info.uid.id, id);
    // Same number as the entry just found but another type: a look-up that compared the number
    // alone would return the QUILLO entry here.
    auto& wrongType = session->FindDevice(UID(BaseSessionInfo::Optrel, (std::uint32_t) id));
    EXPECT_EQ(wrongType.info.uid, UID {}) << "both halves must match";
    EXPECT_FALSE(wrongType.info.connected.get());
    EXPECT_EQ(wrongType.info.firmwareVersion, (HidVersion { 255, 255, 255 }));
    EXPECT_EQ(wrongType.model, nullptr);
    EXPECT_EQ(&wrongType, &session->FindDevice(UID(7, 7)));

    // An audio console has no video console parts: every video console look-up falls back.
    const UID consoleUid(1, (std::uint32_t) console);
    // Sending through the fall-back returns false, so a caller can send without first testing
    // whether the look-up found a console.
    auto& osc = Session::GetCambrelOSC(devices.begin(), devices.end(), consoleUid);
    EXPECT_FALSE(osc.SendMessage(juce::OSCMessage("/device/refresh")));
    EXPECT_EQ(&osc, &Session::GetCambrelOSC(devices.begin(), devices.end(), UID {}));
    EXPECT_EQ(Session::GetCambrelLayouts(devices.begin(), devices.end(), consoleUid).layoutGroups.size(), 0u);
    EXPECT_EQ(&session->GetCambrelSFTPClient(consoleUid), &session->GetCambrelSFTPClient(UID {}));

    // Not ready: no entry; the interface's second input not found; a console without its tree.
    EXPECT_FALSE(Session::IsDeviceReady(devices.begin(), devices.end(), UID(9, 9)));
    EXPECT_FALSE(Session::IsDeviceReady(devices.begin(), devices.end(), found.info.uid));
    EXPECT_FALSE(Session::IsDeviceReady(devices.begin(), devices.end(), consoleUid));
}
