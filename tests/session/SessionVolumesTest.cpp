#include "console/SyncTreeDevice.h"
#include "devices/CommsInputDevice.h"
#include "session/Session.h"

#include "support/MessageLoop.h"
#include "support/ScriptedMassStorage.h"
#include "support/MessageThreadWatchdog.h"
#include "support/SessionRig.h"
#include "support/Tools.h"

#include <gtest/gtest.h>


using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

namespace {

struct SessionVolumeRig
{
    SessionRig rig;
    ScriptedMassStorage storage;
    std::unique_ptr<TessivSession> session;
    std::vector<UID> changes;
    std::vector<juce::String> ejected;
    sigslot::scoped_connection changed;

    // The mount table is the scripted one unless `mountInfo` names another.
    void make(const std::string& mountInfo = {})
    {
        auto o = rig.options();
        o.volumeRoots = { storage.mediaRoot() };
        o.storage = storage.environment();
        if (! mountInfo.empty())
            o.storage.mountInfoPath = mountInfo;
        session = rig.make(std::move(o));
        changed = session->deviceChanged.connect([this](UID u) { changes.push_back(u); });
    }
    void scan() { ASSERT_TRUE(tessiv::test::scanVolumes(*session)); }

    // A console whose link is up (unless `linkUp` is false), with its eject recorded instead of run.
    SyncTreeDevice& plugConsole(const std::string& serial, bool linkUp = true)
    {
        const int id = rig.bus.plug({ 48, serial });
        rig.hid.Scan();
        auto* console = dynamic_cast<SyncTreeDevice*>(session->FindDevice(UID(1, (std::uint32_t) id)).model.get());
        EXPECT_NE(console, nullptr);
        console->eject = [this](const juce::String& path) {
            ejected.push_back(path);
            return true;
        };
        if (console != nullptr && linkUp)
            bringLinkUp(*console);
        return *console;
    }
    static void bringLinkUp(SyncTreeDevice& console)
    {
        console.commsActive.changed.block();
        console.commsActive.set(true);
        console.commsActive.changed.unblock();
    }
    Session::Device& entry(int index) { return session->devices[(std::size_t) index]; }
};

} // namespace

// A look at the volumes that does not answer (a mount table behind a FIFO nobody writes, standing
// in for a stalled mount) holds that look alone, never the window nor the session's end; once it
// answers, what it found is applied.
TEST(SessionVolumes, ALookThatDoesNotAnswerHoldsNeitherTheWindowNorTheSessionsEnd)
{
    SessionVolumeRig v;
    const auto point = v.storage.mount({ "CONSOLE", { "Sonvex" }, "CONS-1" });
    const auto table = juce::File(v.storage.environment().mountInfoPath).loadFileAsString();
    const auto folder = makeTempFolder("tessiv-stalled-mounts");
    const auto mountInfo = folder.getChildFile("mountinfo");
    Fifo fifo(mountInfo);
    ASSERT_TRUE(fifo.made());
    MessageThreadWatchdog watchdog;
    watchdog.doing("a volume scan whose mount table does not answer");
    v.make(mountInfo.getFullPathName().toStdString());
    v.session->timerCallback(Session::volumeScanTimerId);
    pumpMessages();
    EXPECT_TRUE(v.session->VolumeLookOut());
    EXPECT_TRUE(v.changes.empty());

    ASSERT_TRUE(pumpUntil([&] { return fifo.answer(table); }));
    ASSERT_TRUE(pumpUntil([&] { return ! v.changes.empty(); }));
    const UID orphan(BaseSessionInfo::ConsoleStorage, 0);
    EXPECT_EQ(v.changes, std::vector<UID> { orphan });
    EXPECT_EQ(v.entry(0).info.consoleCommon.storageVolumePath.get(), juce::String(point + "/Sonvex"));

    // The scan's next look waits on the table again, and the session goes without it.
    watchdog.doing("the session going while its volume look waits");
    ASSERT_TRUE(pumpUntil([&] { return v.session->VolumeLookOut(); }));
    v.changed.disconnect();
    v.session.reset();
    pumpMessages();
    EXPECT_TRUE(fifo.releasedAReader()) << "the look still waited";
    pumpMessages();
    folder.deleteRecursively();
}

TEST(SessionVolumes, AnOrphanConsoleVolumeIsRegisteredThenTiedToItsConsoleWhenThatArrives)
{
    SessionVolumeRig v;
    const auto point = v.storage.mount({ "CONSOLE", { "Sonvex" }, "CONS-1" });
    v.make();
    v.scan();
    const UID orphan(BaseSessionInfo::ConsoleStorage, 0);
    ASSERT_EQ(v.changes, std::vector<UID> { orphan });
    EXPECT_TRUE(v.entry(0).info.connected.get());
    EXPECT_EQ(v.entry(0).info.consoleCommon.storageVolumePath.get(), juce::String(point + "/Sonvex"));
    EXPECT_EQ(v.entry(0).model, nullptr);

    v.scan();
    EXPECT_EQ(v.changes.size(), 1u) << "an unchanged table changes nothing";

    v.changes.clear();
    auto& console = v.plugConsole("CONS-1");
    v.scan();
    EXPECT_EQ(console.transferMode.get(), TransferModeType::massStorage);
    EXPECT_EQ(console.storageVolume.get(), juce::String(point + "/Sonvex"));
    EXPECT_EQ(console.syncTransferMode.get(), TransferModeType::none) << "nothing is written to the console";
    EXPECT_TRUE(v.ejected.empty());
    // The console's own arrival, then the orphan's departure.
    ASSERT_EQ(v.changes.size(), 2u);
    EXPECT_EQ(v.changes[1], orphan);
    EXPECT_EQ(v.entry(0).info.uid, UID {});
    EXPECT_FALSE(v.entry(0).info.connected.get());
}

// The console's storage is mounted already when the console arrives (plugged in before the
// program started): the first look finds its folder before the console's link is up, and a
// look after the link came up ties it, though the folders are the same.
TEST(SessionVolumes, AConsolesVolumeFoundBeforeItsLinkIsUpIsTiedOnceTheLinkIsUp)
{
    SessionVolumeRig v;
    const auto point = v.storage.mount({ "CONSOLE", { "Sonvex" }, "CONS-1" });
    v.make();
    auto& console = v.plugConsole("CONS-1", false);
    v.scan();
    EXPECT_TRUE(console.storageVolume.get().isEmpty()) << "tied before the link is up";

    SessionVolumeRig::bringLinkUp(console);
    v.scan();
    EXPECT_EQ(console.storageVolume.get(), juce::String(point + "/Sonvex"));
    EXPECT_EQ(console.transferMode.get(), TransferModeType::massStorage);
    EXPECT_TRUE(v.ejected.empty());
    const auto changes = v.changes.size();
    v.scan();
    EXPECT_EQ(v.changes.size(), changes) << "a look after it is tied changes nothing";
}

TEST(SessionVolumes, AConsolesVolumeThatGoesIsNoLongerItsVolumeAndIsNotEjected)
{
    SessionVolumeRig v;
    v.make();
    auto& console = v.plugConsole("CONS-7");
    const auto point = v.storage.mount({ "GONE", { "Sonvex" }, "CONS-7" });
    v.scan();
    ASSERT_EQ(console.storageVolume.get(), juce::String(point + "/Sonvex"));
    const auto uid = v.session->GetActiveDeviceUids().front();
    EXPECT_EQ(v.session->FindDevice(uid).info.consoleCommon.storageVolume.get(), juce::String(point + "/Sonvex"));

    v.storage.unmount("GONE");
    v.scan();
    EXPECT_EQ(console.storageVolume.get(), "");
    EXPECT_EQ(v.session->FindDevice(uid).info.consoleCommon.storageVolume.get(), "");
    // Switching the console out of its transfer mode then asks for no eject of what is gone.
    console.transferMode.set(TransferModeType::none);
    EXPECT_TRUE(v.ejected.empty());
}

TEST(SessionVolumes, AVolumeWithBothFoldersEndsAtThePadsModeWithoutAnEject)
{
    SessionVolumeRig v;
    v.make();
    auto& console = v.plugConsole("CONS-2");
    const auto point = v.storage.mount({ "BOTH", { "Sonvex", "pads" }, "CONS-2" });
    v.scan();
    EXPECT_EQ(console.transferMode.get(), (TransferModeType) 2);
    EXPECT_EQ(console.storageVolume.get(), juce::String(point + "/pads"));
    EXPECT_TRUE(v.ejected.empty()) << "the scan never ejects what it found";
    EXPECT_EQ(console.syncTransferMode.get(), TransferModeType::none);
    EXPECT_EQ(v.session->GetActiveDeviceUids().size(), 1u) << "no orphan entry";
}

TEST(SessionVolumes, OnlyUsbVolumesDirectlyBelowTheMediaFolderCount)
{
    SessionVolumeRig v;
    v.storage.mountElsewhere(v.storage.mediaRoot(), { "Sonvex" });
    v.storage.mountElsewhere(v.storage.fixture().path("mnt/other"), { "Sonvex" });
    v.storage.mountElsewhere(v.storage.mediaRoot() + "/deep/er", { "Sonvex" });
    v.storage.mount({ "INTERNAL", { "Sonvex" }, "CONS-3", 0, 48, false });
    v.storage.mount({ "PLAIN", {}, "CONS-3" });
    v.storage.addSystemMounts(20);
    v.make();
    v.scan();
    EXPECT_TRUE(v.changes.empty());
    EXPECT_TRUE(v.session->consoleVolumePaths.empty());
}

// A volume whose mount point is not UTF-8 (a label in a legacy code page) names no folder the
// application can open: it is left out, and the others are listed as they are.
TEST(SessionVolumes, AMountPointThatIsNotUtf8IsLeftOut)
{
    SessionVolumeRig v;
    v.storage.mount({ "CONS\xe9", { "Sonvex", "pads" }, "CONS-8" });
    v.storage.mount({ "\xff\xfe", { "Sonvex" }, "CONS-9" });
    const auto good = v.storage.mount({ "GOOD", { "Sonvex" }, "CONS-10" });
    v.make();
    v.scan();
    EXPECT_EQ(v.session->consoleVolumePaths, std::vector<juce::String> { juce::String(good + "/Sonvex") });
    EXPECT_TRUE(v.session->padsVolumePaths.empty());
    EXPECT_EQ(v.changes.size(), 1u);
}

TEST(SessionVolumes, UnmountingAnOrphanFreesItsEntryWithOneChange)
{
    SessionVolumeRig v;
    v.storage.mount({ "A", { "Sonvex" }, "CONS-4" });
    v.storage.mount({ "B", { "Sonvex" }, "CONS-5" });
    v.make();
    v.scan();
    ASSERT_EQ(v.changes.size(), 2u);
    v.changes.clear();
    v.storage.unmount("A");
    v.scan();
    EXPECT_EQ(v.changes, std::vector<UID> { UID(BaseSessionInfo::ConsoleStorage, 0) });
    EXPECT_EQ(v.entry(1).info.uid, UID(BaseSessionInfo::ConsoleStorage, 1));
}

TEST(SessionVolumes, WakeGivesAStorageVolumesInputDeviceNoId)
{
    SessionVolumeRig v;
    v.storage.mount({ "A", { "Sonvex" }, "CONS-6" });
    v.make();
    v.scan();
    auto& orphan = v.entry(0);
    ASSERT_EQ(orphan.info.uid, UID(BaseSessionInfo::ConsoleStorage, 0));
    orphan.info.uid = UID(BaseSessionInfo::ConsoleStorage, 7); // an index that could pass for a HID id
    v.rig.appSuspended.set(true);
    ASSERT_TRUE(pumpUntil([&] { return v.session->suspended.get(); }));
    v.rig.appSuspended.set(false);
    ASSERT_TRUE(pumpUntil([&] { return ! v.session->suspended.get(); }));
    EXPECT_EQ(orphan.inputDevices[0]->deviceIndex.get(), -1);
}
