// Which tile the device list makes for which device, in which order, how the tiles stack with
// and without a chosen device, where docked devices go, and what survives a rebuild.
#include "ui/kit/TextTable.h"
#include "update/FirmwareVersion.h"
#include "ui/shell/BravixDevice.h"
#include "ui/shell/DeviceListPanel.h"
#include "ui/shell/OutdatedDevice.h"
#include "ui/shell/SkarnCCDevice.h"
#include "ui/shell/StorageDevice.h"
#include "ui/shell/TessivDevice.h"
#include "ui/shell/UsbCambrelDevice.h"

#include "ShellRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using R = juce::Rectangle<int>;
using UID = BaseSessionInfo::UID;

namespace {

// Prepares a shell whose devices, folder and case data each test arranges before it builds the
// list, and then reads the resulting tiles as class names and bounds. A device present in the
// session reaches the list when the test calls listChanged, while some properties, such as the
// recordings folder and the case data, make the list rebuild itself. A rebuild replaces the tiles,
// so tests fetch them again after each change and keep no old pointer.
struct ListPanel : ::testing::Test
{
    void SetUp() override { installTextTable(); }

    // Makes the panel from the shell's present state, so a test arranges its first devices
    // beforehand. The reference holds until the panel is reset or built again.
    DeviceListPanel& Build()
    {
        panel = std::make_unique<DeviceListPanel>(*shell.session, shell.rig.hid, shell.detector, shell.listSignals(),
                                                  shell.current, shell.settingsDevice, shell.uiMode, *shell.volumes,
                                                  shell.settings);
        return *panel;
    }

    // The tiles' classes in order, as one text ("Tessiv Storage ...").
    juce::String Kinds() const
    {
        juce::StringArray kinds;
        for (auto* tile : panel->GetTiles())
        {
            // The first class that matches wins, so a class that derives from another in this
            // chain has to be tested before it. A tile of none of these classes adds no word, and
            // the text then comes out one word short.
            if (dynamic_cast<SkarnCCDevice*>(tile) != nullptr)
                kinds.add("Case");
            else if (dynamic_cast<TessivDevice*>(tile) != nullptr)
                kinds.add("Tessiv");
            else if (dynamic_cast<BravixDevice*>(tile) != nullptr)
                kinds.add("Console");
            else if (dynamic_cast<StorageDevice*>(tile) != nullptr)
                kinds.add("Storage");
            else if (dynamic_cast<OutdatedDevice*>(tile) != nullptr)
                kinds.add("Outdated");
            else if (dynamic_cast<UsbCambrelDevice*>(tile) != nullptr)
                kinds.add("UsbCambrel");
        }
        return kinds.joinIntoString(" ");
    }

    // Bounds of the visible tiles in list order. With a device chosen this is its tile alone, or
    // nothing if the device has none.
    std::vector<R> Shown() const
    {
        std::vector<R> bounds;
        for (auto* tile : panel->GetTiles())
            if (tile->isVisible())
                bounds.push_back(tile->getBounds());
        return bounds;
    }

    // A charge-case member: present, in a case, with the case's key text (or none yet).
    SessionInfo& Docked(int index, BaseSessionInfo::Type type, std::uint16_t product, const juce::String& serial,
                        const juce::String& caseId)
    {
        auto& info = shell.Present(index, type, product, serial);
        // The flag is set before the id, as a device's own reads do, so a member with an empty id
        // is in a case that it cannot name yet.
        info.chargeCasePresent.set(true);
        info.chargeCaseId.set(caseId);
        return info;
    }

    // `serial` made unique to the current round of a table of cases (the bus keeps what a
    // round plugged in).
    juce::String Unique(const juce::String& serial) const { return serial + round; }

    // Declared before the panel, which holds references into it and must be destroyed first.
    ShellRig shell;
    std::unique_ptr<DeviceListPanel> panel;
    // Empty except in the table of cases below, where it differs for each case.
    juce::String round;
};

} // namespace

TEST_F(ListPanel, NoDevicesAndNoFolderGiveNothing)
{
    auto& list = Build();
    EXPECT_TRUE(list.GetTiles().isEmpty());
    // An empty list keeps its width of 311 and gives up its height alone.
    EXPECT_EQ(list.getBounds(), R(0, 0, 311, 0));
    EXPECT_EQ(list.selectedTileBounds.get(), R());
}

TEST_F(ListPanel, TheLocalRecordingsTileComesLastWhileAFolderIsSet)
{
    // Just a setting here: the folder is not created, and the tile appears all the same.
    shell.settings.localContentsPath.set("/home/u/Recordings");
    auto& list = Build();
    ASSERT_EQ(list.GetTiles().size(), 1);
    auto* local = dynamic_cast<StorageDevice*>(list.GetTiles()[0]);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->uid, BaseSessionInfo::localRecordings);
    EXPECT_EQ(local->name, "Local Recordings");
    EXPECT_EQ(local->getBounds(), R(0, 0, 311, 97));

    shell.Present(0, BaseSessionInfo::LumoRx, 31, "RX-1");
    // Marking a device present does not change the list by itself. This announces it, and the
    // receiver then comes before the recordings tile although that was there first.
    shell.listChanged();
    EXPECT_EQ(Kinds(), "Tessiv Storage");
    shell.settings.localContentsPath.set({});
    EXPECT_EQ(Kinds(), "Tessiv") << "the folder's change rebuilds the list";
}

TEST_F(ListPanel, TileClassesByDevice)
{
    // On the bus but without a place in the session, so it can be listed only as an outdated
    // device. The returned id is needed for its uid below.
    const int stranger = shell.Plug(99, "TALVO-9");                              // not taken up
    shell.usb.devices.push_back([] {
        Usb::Device d;
        d.serialNumber = "CAM-USB";
        d.productId = 109;
        d.vendorId = QuorVendorId;
        return d;
    }());
    shell.Present(0, BaseSessionInfo::Bravix, 48, "DESK-1", "Desk");
    shell.Hold(1, BaseSessionInfo::consoleStorageOf(1));
    // Goes with the storage held in slot 1. The second storage gets an entry of its own in the
    // same way.
    shell.session->pendingRefreshIds.push_back(1);                             // keeps the volume listed
    shell.Hold(2, BaseSessionInfo::consoleStorageOf(2));
    shell.session->pendingRefreshIds.push_back(2);
    shell.Present(3, BaseSessionInfo::SkarnChargeCase, 90, "CASE-1");
    shell.Present(4, BaseSessionInfo::Orvin, 53, "MIC-1");
    // A receiver whose case flag is not set gets its own tile even though a charge case is listed.
    shell.Present(5, BaseSessionInfo::SkarnRx, 88, "RX-OUT");                 // out of its case
    shell.settings.localContentsPath.set("/home/u/Recordings");
    auto& list = Build();
    // The USB device and the one not taken up come first, then the session's slots 0 to 5 in
    // order, then the recordings folder.
    EXPECT_EQ(Kinds(), "UsbCambrel Outdated Console Storage Storage Case Tessiv Tessiv Storage");
    const auto& tiles = list.GetTiles();
    EXPECT_EQ(tiles[1]->uid, UID::of(BaseSessionInfo::Talvo, stranger));
    EXPECT_EQ(dynamic_cast<StorageDevice*>(tiles[3])->name, "Removable Storage 1");
    EXPECT_EQ(dynamic_cast<StorageDevice*>(tiles[4])->name, "Removable Storage 2");
    EXPECT_EQ(tiles[3]->getDescription(), "Removable Storage 1 USB");
    EXPECT_EQ(tiles[5]->keyText, "CASE-1");
    // Heights by kind, stacked with one pixel between.
    const int heights[] { 90, 90, 97, 97, 97, 90, 90, 90, 97 };
    int y = 0;
    for (int i = 0; i < tiles.size(); ++i)
    {
        EXPECT_EQ(tiles[i]->getBounds(), R(0, y, 311, heights[i])) << i;
        y += heights[i] + 1;
    }
    // The pixel of spacing also follows the last tile: nine tiles of 838 pixels in all make a list
    // of 847.
    EXPECT_EQ(list.getHeight(), y);
}

TEST_F(ListPanel, StackingWithAndWithoutAChosenDevice)
{
    auto& receiver = shell.Present(0, BaseSessionInfo::LumoRx, 31, "RX-1");
    shell.Hold(1, BaseSessionInfo::consoleStorageOf(1));
    shell.session->pendingRefreshIds.push_back(1);
    auto& transmitter = shell.Present(2, BaseSessionInfo::LumoTx, 30, "TX-1");
    auto& list = Build();
    // Tops are 0, then 90 + 1 = 91, then 91 + 97 + 1 = 189. The list ends at 189 + 90 + 1 = 280.
    EXPECT_EQ(Shown(), (std::vector<R> { R(0, 0, 311, 90), R(0, 91, 311, 97), R(0, 189, 311, 90) }));
    EXPECT_EQ(list.getBounds(), R(0, 0, 311, 280));
    EXPECT_EQ(list.selectedTileBounds.get(), R());

    int notices = 0;
    sigslot::scoped_connection counting = list.selectedTileBounds.changed.connect([&](const R&) { ++notices; });
    shell.current.set(BaseSessionInfo::consoleStorageOf(1));
    // The chosen tile moves to the top and the others are hidden, so its y changes from 91 to 0
    // and the list shrinks to 97 + 1 = 98.
    EXPECT_EQ(Shown(), std::vector<R> { R(0, 0, 311, 97) });
    EXPECT_EQ(list.getBounds(), R(0, 0, 311, 98));
    EXPECT_EQ(list.selectedTileBounds.get(), R(0, 0, 311, 97));
    // One notice for one choice: listeners must not see bounds from halfway through the layout.
    EXPECT_EQ(notices, 1);

    shell.current.set(transmitter.uid);
    EXPECT_EQ(Shown(), std::vector<R> { R(0, 0, 311, 90) });
    EXPECT_EQ(list.selectedTileBounds.get(), R(0, 0, 311, 90));

    // The chosen device goes: nothing shows until the choice changes.
    shell.rig.bus.unplug((int) transmitter.uid.id);
    shell.rig.hid.Scan();
    shell.session->devices[2].info.connected.set(false);
    shell.listChanged();
    // The choice still names the device that went, and the list does not clear it. The other tiles
    // stay hidden and the bounds are empty until the choice is reset below.
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(list.getHeight(), 0);
    EXPECT_EQ(list.selectedTileBounds.get(), R());
    shell.current.set(BaseSessionInfo::noDevice);
    EXPECT_EQ(Shown().size(), 2u);
    juce::ignoreUnused(receiver);
}

TEST_F(ListPanel, AReceiverWithAnOutdatedTransmitterBehindIt)
{
    // A session that takes the receiver up itself, so that its model relays the transmitter.
    const auto savedVersions = firmwareVersionList;
    FirmwareVersionRecord minimum;
    // Product 86 needs at least 3.0.0, so the 2.9.9 given to the transmitter below is just too
    // old.
    minimum.productId = 86;
    minimum.latest = { 3, 0, 0 };
    firmwareVersionList = { minimum };
    auto session = shell.rig.make();
    const int rx = shell.Plug(70, "RX-FW");
    ASSERT_TRUE(settleArrivals(*session));
    auto& receiver = session->FindDevice(UID::of(BaseSessionInfo::DovraRx, rx)).info;
    ASSERT_TRUE(receiver.connected.get());
    receiver.name.set("Booth");
    const auto relayUid = BaseSessionInfo::txThruOf((std::uint32_t) rx, 0);
    auto* relay = session->FindTxThru(relayUid);
    // The relay's record exists before any transmitter is there. Its present flag, not the record,
    // says whether one is.
    ASSERT_NE(relay, nullptr);

    // Built over the local session instead of the shell's, and declared after it so that it is
    // destroyed first.
    DeviceListPanel list(*session, shell.rig.hid, shell.detector, shell.listSignals(), shell.current,
                         shell.settingsDevice, shell.uiMode, *shell.volumes, shell.settings);
    ASSERT_EQ(list.GetTiles().size(), 1);
    EXPECT_NE(dynamic_cast<TessivDevice*>(list.GetTiles()[0]), nullptr) << "no transmitter behind it yet";

    // Product and version are set before the present flag, so the transmitter is complete by the
    // time it counts as present.
    relay->productId.set(86);
    relay->firmwareVersion.set({ 2, 9, 9 });
    relay->present.set(true);
    // Checks the session's own verdict first, so that a failure further down points at the list.
    ASSERT_TRUE(session->TransmitterNeedsUpdate(relayUid));
    shell.listChanged();
    ASSERT_EQ(list.GetTiles().size(), 1);
    auto* outdated = dynamic_cast<OutdatedDevice*>(list.GetTiles()[0]);
    ASSERT_NE(outdated, nullptr);
    // The tile stands for the receiver, with the receiver's uid and name, and replaces its normal
    // tile. The number of tiles stays at one.
    EXPECT_EQ(outdated->uid, receiver.uid);
    EXPECT_TRUE(outdated->transmitterUpdate) << "the orange badge";
    EXPECT_EQ(outdated->nameLabel.getText(), "Booth");
    firmwareVersionList = savedVersions;
}

TEST_F(ListPanel, DockedDevicesGoIntoTheirCaseWhereverTheyAreListed)
{
    // Members before their case in the list: the case's tile does not exist yet when they come.
    auto& receiver = Docked(0, BaseSessionInfo::SkarnRx, 88, "RX-1", "CASE-1");
    auto& first = Docked(1, BaseSessionInfo::SkarnTx, 86, "TX-1", "CASE-1");
    auto& chargeCase = shell.Present(2, BaseSessionInfo::SkarnChargeCase, 90, "CASE-1");
    // Another type and product than the first transmitter, and listed after the case. It must
    // still take the second slot.
    auto& second = Docked(3, BaseSessionInfo::KestoTx, 95, "TX-2", "CASE-1");
    auto& list = Build();
    // One tile for four devices: docked members get none of their own while the case has a slot
    // for them.
    ASSERT_EQ(Kinds(), "Case");
    auto* tile = dynamic_cast<SkarnCCDevice*>(list.GetTiles()[0]);
    EXPECT_EQ(tile->uid, chargeCase.uid);
    EXPECT_EQ(tile->receiverSlot.get(), receiver.uid);
    // Transmitter slots are filled in list order, so TX-1 from slot 1 comes before TX-2 from slot
    // 3.
    EXPECT_EQ(tile->firstTransmitterSlot.get(), first.uid);
    EXPECT_EQ(tile->secondTransmitterSlot.get(), second.uid);
    // A case with members is 340 high, against 90 for an empty one.
    EXPECT_EQ(tile->getBounds(), R(0, 0, 311, 340));
    EXPECT_EQ(list.getHeight(), 341);

    // Choosing a member shows the case's tile.
    for (auto* member : { &receiver, &second })
    {
        shell.current.set(member->uid);
        EXPECT_EQ(Shown(), std::vector<R> { R(0, 0, 311, 340) });
        EXPECT_EQ(list.selectedTileBounds.get(), R(0, 0, 311, 340));
    }
}

TEST_F(ListPanel, EveryPresentDockedDeviceGetsATile)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, which the lambdas fit because they capture nothing. They reach
        // the fixture through the parameter.
        void (*arrange)(ListPanel&);
        const char* kinds;
    };
    // The rule behind the table: a member goes into the case its id names, or into the sole case
    // when the id is empty. If no case fits, if two could, or if both transmitter slots are taken,
    // it falls back to a tile of its own. A device is therefore shown twice or lost in none of
    // them.
    const Case cases[] {
        { "a case id that no tile has",
          [](ListPanel& t) { t.Docked(0, BaseSessionInfo::SkarnRx, 88, t.Unique("RX-1"), t.Unique("CASE-9")); },
          "Tessiv" },
        { "an empty case id and no case",
          [](ListPanel& t) { t.Docked(0, BaseSessionInfo::SkarnRx, 88, t.Unique("RX-1"), {}); }, "Tessiv" },
        { "a third transmitter in a full case",
          [](ListPanel& t) {
              t.shell.Present(0, BaseSessionInfo::SkarnChargeCase, 90, t.Unique("CASE-1"));
              for (int i = 1; i <= 3; ++i)
                  t.Docked(i, BaseSessionInfo::SkarnTx, 86, t.Unique("TX-" + juce::String(i)), t.Unique("CASE-1"));
          },
          "Case Tessiv" },
        { "two cases, an empty case id",
          [](ListPanel& t) {
              t.shell.Present(0, BaseSessionInfo::SkarnChargeCase, 90, t.Unique("CASE-1"));
              t.shell.Present(1, BaseSessionInfo::SkarnChargeCase, 122, t.Unique("CASE-2"));
              t.Docked(2, BaseSessionInfo::SkarnTx, 86, t.Unique("TX-1"), {});
          },
          "Case Case Tessiv" },
        { "one case, an empty case id: into the case",
          [](ListPanel& t) {
              t.Docked(0, BaseSessionInfo::SkarnTx, 86, t.Unique("TX-1"), {});
              t.shell.Present(1, BaseSessionInfo::SkarnChargeCase, 90, t.Unique("CASE-1"));
          },
          "Case" },
        { "a case id that names a device that is no case",
          [](ListPanel& t) {
              t.shell.Present(0, BaseSessionInfo::LumoRx, 31, t.Unique("CASE-1"));
              t.Docked(1, BaseSessionInfo::SkarnTx, 86, t.Unique("TX-1"), t.Unique("CASE-1"));
          },
          "Tessiv Tessiv" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The hash of the case's name gives serials that differ between rounds. Ids carry the same
        // suffix, so members and cases of one round still match.
        round = "-" + juce::String(juce::String(c.name).hashCode64());
        // The panel goes before the shell is cleared, so it does not watch devices that are being
        // taken away.
        panel.reset();
        shell.Clear();
        c.arrange(*this);
        Build();
        EXPECT_EQ(Kinds(), c.kinds);
    }
}

TEST_F(ListPanel, ACaseIdThatArrivesRebuildsTheList)
{
    auto& receiver = Docked(0, BaseSessionInfo::SkarnRx, 88, "RX-1", {});
    auto& list = Build();
    EXPECT_EQ(Kinds(), "Tessiv");
    // Without listChanged the list does not know of the case yet. The id's change on the next line
    // is then the one thing that can cause the rebuild, which finds the case as well.
    shell.Present(1, BaseSessionInfo::SkarnChargeCase, 90, "CASE-1"); // not announced yet
    receiver.chargeCaseId.set("CASE-1");
    EXPECT_EQ(Kinds(), "Case");
    // Fetched again because the rebuild replaced the tiles.
    EXPECT_EQ(dynamic_cast<SkarnCCDevice*>(list.GetTiles()[0])->receiverSlot.get(), receiver.uid);
}

TEST_F(ListPanel, ADevicesPlaceFollowsItsCaseFlagAndKeyChangedAfterTheListWasBuilt)
{
    // Taken up before its first reads tell the case it sits in; then taken out; then put into
    // another case.
    struct Step
    {
        const char* what;
        bool inCase;
        const char* caseId;
        const char* kinds;
        int inCaseNumber; // the case tile whose first transmitter slot holds it; -1: none
    };
    // Each step starts from the state the one before it left. In the last one the case flag stays
    // true and just the id changes, from CASE-2 to CASE-1, so a list that followed the flag alone
    // would miss it.
    const Step steps[] {
        { "out of its case", false, "", "Case Case Tessiv", -1 },
        { "its first reads: in the first case", true, "CASE-1", "Case Case", 0 },
        { "taken out", false, "", "Case Case Tessiv", -1 },
        { "into the second case", true, "CASE-2", "Case Case", 1 },
        { "moved to the first case", true, "CASE-1", "Case Case", 0 },
    };
    shell.Present(0, BaseSessionInfo::SkarnChargeCase, 90, "CASE-1");
    shell.Present(1, BaseSessionInfo::SkarnChargeCase, 122, "CASE-2");
    auto& transmitter = shell.Present(2, BaseSessionInfo::SkarnTx, 86, "TX-1");
    auto& list = Build();
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        // In the order the device's reads set them.
        transmitter.chargeCasePresent.set(step.inCase);
        // Between the two sets the device may be in a case with no id yet. With two cases listed
        // that fits neither, so it has a tile of its own until the id comes. No listChanged is
        // called in this loop.
        transmitter.chargeCaseId.set(step.caseId);
        EXPECT_EQ(Kinds(), step.kinds);
        // Both cases are checked in every step, so a slot still holding the device after it has
        // left fails too. In the step "into the second case", case 0 must hold no device and case
        // 1 the transmitter.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(dynamic_cast<SkarnCCDevice&>(*list.GetTiles()[i]).firstTransmitterSlot.get(),
                      i == step.inCaseNumber ? transmitter.uid : BaseSessionInfo::noDevice)
                << "case " << i;
    }
}

TEST_F(ListPanel, AHalfTypedNameSurvivesARebuild)
{
    auto& receiver = shell.Present(0, BaseSessionInfo::LumoRx, 31, "RX-1", "Desk");
    shell.Present(1, BaseSessionInfo::LumoTx, 30, "TX-1");
    auto& list = Build();
    shell.current.set(receiver.uid);
    auto* tile = dynamic_cast<TessivDevice*>(list.GetTiles()[0]);
    ASSERT_NE(tile, nullptr);
    tile->nameLabel.showEditor();
    // Changes the open editor's text without confirming it, so the device's name is still "Desk".
    tile->nameLabel.getCurrentTextEditor()->setText("Desk2Le");

    shell.listChanged();
    // The old tile and its editor are gone after the rebuild, so both are looked up anew.
    auto* rebuilt = dynamic_cast<TessivDevice*>(list.GetTiles()[0]);
    ASSERT_NE(rebuilt, nullptr);
    auto* editor = rebuilt->nameLabel.getCurrentTextEditor();
    ASSERT_NE(editor, nullptr) << "the edit is open again";
    EXPECT_EQ(editor->getText(), "Desk2Le");
    // The rebuild must carry the text over and not commit it: closing the old editor must not
    // write "Desk2Le" to the device.
    EXPECT_EQ(receiver.name.get(), "Desk") << "nothing written yet";
}

TEST_F(ListPanel, AChosenConsoleKeepsItsRowsOverARebuild)
{
    auto& console = shell.Present(0, BaseSessionInfo::Bravix, 48, "DESK-1");
    shell.SetVolume(0, juce::int64 { 8 } << 30, 0, true, true);
    // Chosen before the list is built, so the tile has to grow while it is being made and not on a
    // later change of the choice.
    shell.current.set(console.uid);
    auto& list = Build();
    // One volume gives a single row of 22 and the 22 below it: 97 + 22 + 22 = 141.
    EXPECT_EQ(list.GetTiles()[0]->getHeight(), 97 + 22 + 22);
    shell.Present(1, BaseSessionInfo::LumoRx, 31, "RX-1");
    shell.listChanged();
    auto* rebuilt = dynamic_cast<BravixDevice*>(list.GetTiles()[0]);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->getHeight(), 97 + 22 + 22);
    ASSERT_NE(rebuilt->firstRow, nullptr);
    // A row made during the rebuild must also be laid out. Without that its width would still be
    // 0, even with the tile at the right height.
    EXPECT_EQ(rebuilt->firstRow->getWidth(), 311);
    // The published bounds take in the rows, not just the 97 pixels of the unchosen tile.
    EXPECT_EQ(list.selectedTileBounds.get(), R(0, 0, 311, 141));
}
