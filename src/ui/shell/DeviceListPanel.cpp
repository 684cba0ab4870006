/*
 * Builds the column of device tiles and decides which of them show. UpdateDevices throws all tiles
 * away and makes them again from the session's list, in passes: tiles for the devices that stand
 * alone, then a case or a tile of its own for each docked device, then the local recordings. It
 * runs again when the device list, the recordings folder, or a dockable device's case flag or case
 * id changes. A change of the current device needs UpdateLayout alone, which hides or stacks the
 * existing tiles and publishes the selected one's bounds.
 */
#include "ui/shell/DeviceListPanel.h"

#include "library/ApplicationSettings.h"
#include "session/TessivSession.h"
#include "ui/kit/Palette.h"
#include "ui/shell/BravixDevice.h"
#include "ui/shell/DevicePresentation.h"
#include "ui/shell/OutdatedDevice.h"
#include "ui/shell/SkarnCCDevice.h"
#include "ui/shell/StorageDevice.h"
#include "ui/shell/TessivDevice.h"
#include "ui/shell/UsbCambrelDevice.h"

#include <memory>

namespace {

using UID = BaseSessionInfo::UID;

bool isDockableReceiver(std::int32_t type)
{
    return type == BaseSessionInfo::SkarnRx || type == BaseSessionInfo::KestoRx;
}

bool isDockableTransmitter(std::int32_t type)
{
    return type == BaseSessionInfo::SkarnTx || type == BaseSessionInfo::KestoTx;
}

// Puts a docked device into the case tile's slot for it; false when the slot (for a transmitter,
// both slots) is taken.
bool dockInto(SkarnCCDevice& chargeCase, UID uid)
{
    // Whatever is not a dockable receiver is treated as a transmitter from here on, so callers
    // must pass dockable devices only.
    if (isDockableReceiver(uid.type))
    {
        if (chargeCase.receiverSlot.get() != BaseSessionInfo::noDevice)
            return false;
        chargeCase.receiverSlot.set(uid);
        return true;
    }
    if (chargeCase.firstTransmitterSlot.get() == BaseSessionInfo::noDevice)
        chargeCase.firstTransmitterSlot.set(uid);
    else if (chargeCase.secondTransmitterSlot.get() == BaseSessionInfo::noDevice)
        chargeCase.secondTransmitterSlot.set(uid);
    else
        return false;
    return true;
}

} // namespace

DeviceListPanel::DeviceListPanel(TessivSession& session, HidDevices& hidDevices, Usb::DeviceDetector& usbDetector,
                                 DeviceListSignals signals, Property_Base<UID>& currentDevice, Property_Base<UID>& currentSettingsDevice,
                                 Property_Base<BravixUIMode>& consoleUIMode, SvSyncTypes::StorageVolumes& storageVolumes,
                                 ApplicationSettings& settings)
    : session(session), hidDevices(hidDevices), usbDetector(usbDetector), firmwareUpdateRequest(signals.firmwareUpdateRequest),
      currentDevice(currentDevice), currentSettingsDevice(currentSettingsDevice), consoleUIMode(consoleUIMode),
      storageVolumes(storageVolumes), settings(settings)
{
    // An opaque component promises JUCE that it covers its whole area, which paint keeps by
    // filling all of it.
    setOpaque(true);
    connections.push_back(currentDevice.changed.connect([this](UID) { UpdateLayout(); }));
    connections.push_back(signals.deviceListChanged.connect([this] { UpdateDevices(); }));
    connections.push_back(settings.localContentsPath.changed.connect([this](const juce::String&) { UpdateDevices(); }));
    UpdateDevices();
}

// The panel leaves the tiles' listeners before the tiles go, so that it is not called back while
// they are being destroyed.
DeviceListPanel::~DeviceListPanel()
{
    for (auto* tile : tiles)
        tile->removeComponentListener(this);
    rebuildConnections.clear();
    tiles.clear();
    connections.clear();
}

// Looks inside charge cases too, since a docked device has no entry of its own in `tiles`. Returns
// null when no tile stands for the device.
DeviceComponent* DeviceListPanel::TileOf(UID uid)
{
    for (auto* tile : tiles)
    {
        if (tile->uid == uid)
            return tile;
        if (auto* chargeCase = dynamic_cast<SkarnCCDevice*>(tile))
            for (auto& sub : chargeCase->subTiles)
                if (sub != nullptr && sub->uid == uid)
                    return sub.get();
    }
    return nullptr;
}

void DeviceListPanel::UpdateDevices()
{
    // A name being typed lives in the tile, so it must be read before the tiles are cleared; it is
    // put back at the end, once docked devices are in their cases and can be found again.
    juce::String pendingName;
    if (auto* tile = TileOf(currentDevice.get()))
        pendingName = tile->GetPendingName();
    for (auto* tile : tiles)
        tile->removeComponentListener(this);
    tiles.clear();
    rebuildConnections.clear();

    const auto list = buildDeviceList(session, hidDevices, usbDetector);
    // These counts cover the whole list, including devices that end up with an OutdatedDevice
    // tile. They serve further down to judge whether a docked device without a case id can be
    // placed without doubt.
    int cases = 0, receivers = 0, transmitters = 0;
    for (const auto& uid : list)
    {
        cases += uid.type == BaseSessionInfo::SkarnChargeCase ? 1 : 0;
        receivers += isDockableReceiver(uid.type) ? 1 : 0;
        transmitters += isDockableTransmitter(uid.type) ? 1 : 0;
    }

    const auto plainTile = [this](SessionInfo& record) {
        return std::make_unique<TessivDevice>(session, record, hidDevices, currentDevice, currentSettingsDevice);
    };

    // Every tile but those of docked devices, at its place in the list.
    std::vector<std::unique_ptr<DeviceComponent>> made(list.size());
    // Holds indices into `list`. The matching entries of `made` stay null until the docking pass,
    // and remain null for a device that goes into a case.
    std::vector<std::size_t> docked;
    int storageNumber = 1;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const auto uid = list[i];
        auto& record = session.FindDevice(uid).info;
        // The USB video console counts as active whatever its record's connected flag says.
        const bool active = record.connected.get() || uid == BaseSessionInfo::usbVideoConsole;
        // A receiver is also shown as outdated when either of the two transmitters reached through
        // it needs an update.
        const bool transmitterOutdated =
            BaseSessionInfo::isReceiver(uid.type)
            && (session.TransmitterNeedsUpdate(BaseSessionInfo::txThruOf(uid.id, 0))
                || session.TransmitterNeedsUpdate(BaseSessionInfo::txThruOf(uid.id, 1)));
        // This test comes before those on the type, so a disconnected or outdated device is never
        // docked, and an outdated case offers no slots.
        if (! active || transmitterOutdated)
            made[i] = std::make_unique<OutdatedDevice>(uid, session, hidDevices, firmwareUpdateRequest);
        else if (uid == BaseSessionInfo::usbVideoConsole)
            made[i] = std::make_unique<UsbCambrelDevice>();
        else if (BaseSessionInfo::isConsole(uid.type))
            made[i] = std::make_unique<BravixDevice>(record, currentDevice, currentSettingsDevice, consoleUIMode,
                                                     storageVolumes, hidDevices);
        else if (uid.type == BaseSessionInfo::ConsoleStorage)
            made[i] = std::make_unique<StorageDevice>(uid, currentDevice, 1,
                                                      "Removable Storage " + juce::String(storageNumber++));
        else if (uid.type == BaseSessionInfo::SkarnChargeCase)
            made[i] = std::make_unique<SkarnCCDevice>(session, record, hidDevices, currentDevice, currentSettingsDevice);
        else if (isDockableReceiver(uid.type) || isDockableTransmitter(uid.type))
        {
            // Its place follows its case: the flag comes with the device's first reads, after
            // the list that took the device up was built, and goes when it leaves the case.
            rebuildConnections.push_back(record.chargeCasePresent.changed.connect([this](bool) { UpdateDevices(); }));
            if (record.chargeCasePresent.get())
                docked.push_back(i);
            else
                made[i] = plainTile(record);
        }
        else
            made[i] = plainTile(record);
    }

    // Docked devices, once every case has its tile: into their case's slots, else a tile of their
    // own. One whose case id has not arrived yet is placed again when it arrives.
    std::vector<std::pair<SkarnCCDevice*, UID>> placements;
    // With an empty id the first case tile will do, which is why the caller first makes sure that
    // there is just one case. Otherwise the case's key text has to equal the id.
    const auto caseTile = [&](const juce::String& caseId) -> SkarnCCDevice* {
        for (auto& tile : made)
            if (auto* c = dynamic_cast<SkarnCCDevice*>(tile.get()))
                if (caseId.isEmpty() || c->keyText == caseId)
                    return c;
        return nullptr;
    };
    // The slots are not filled until the tiles have been added, so the room left is counted from
    // the placements made so far. The limits of one receiver and two transmitters match the slots
    // that dockInto fills.
    const auto slotsLeft = [&](SkarnCCDevice* c, UID uid) {
        int receiversIn = 0, transmittersIn = 0;
        for (const auto& [target, placed] : placements)
            if (target == c)
                (isDockableReceiver(placed.type) ? receiversIn : transmittersIn)++;
        return isDockableReceiver(uid.type) ? receiversIn < 1 : transmittersIn < 2;
    };
    for (const auto i : docked)
    {
        const auto uid = list[i];
        auto& record = session.FindDevice(uid).info;
        const auto caseId = record.chargeCaseId.get();
        SkarnCCDevice* target = nullptr;
        // A key that arrives places the device; one that changes moves it to that case.
        rebuildConnections.push_back(record.chargeCaseId.changed.connect([this](const juce::String&) { UpdateDevices(); }));
        if (caseId.isEmpty())
        {
            // Without an id a device is placed only if there is no choice to make. One case, one
            // receiver and two transmitters all find their place; with three transmitters listed
            // it is open which two belong there, so each waits for its id under a tile of its own.
            const bool placeable = cases == 1
                                   && ((isDockableReceiver(uid.type) && receivers == 1)
                                       || (isDockableTransmitter(uid.type) && transmitters < 3));
            if (placeable)
                target = caseTile({});
        }
        else
            target = caseTile(caseId);

        // An unknown case id, a lone case shown as outdated, or a full case all lead to a plain
        // tile, so no docked device drops out of the list. A third transmitter naming the same
        // case ends here.
        if (target != nullptr && slotsLeft(target, uid))
            placements.emplace_back(target, uid);
        else
            made[i] = plainTile(record);
    }

    for (auto& tile : made)
    {
        if (tile == nullptr)
            continue;
        const bool tall = dynamic_cast<BravixDevice*>(tile.get()) != nullptr
                          || dynamic_cast<StorageDevice*>(tile.get()) != nullptr;
        // For a console this height is provisional: UpdateVolumes below replaces it with the
        // height its rows need, now that the width is known.
        tile->setBounds(tile->getX(), tile->getY(), tileWidth, tall ? storageTileHeight : tileHeight);
        tile->addComponentListener(this);
        addAndMakeVisible(*tile);
        // Ownership passes to `tiles`, but the object stays where it is, so the case pointers kept
        // in `placements` remain valid for the docking below.
        auto* added = tiles.add(tile.release());
        // A console chosen before the rebuild keeps its storage rows.
        if (auto* console = dynamic_cast<BravixDevice*>(added))
            console->UpdateVolumes();
    }
    for (const auto& [target, uid] : placements)
        dockInto(*target, uid);

    // Added after the devices, so it is the last tile; without a recordings folder there is none.
    if (settings.localContentsPath.get().isNotEmpty())
    {
        auto local = std::make_unique<StorageDevice>(BaseSessionInfo::localRecordings, currentDevice, 1,
                                                     juce::translate("Local Recordings"));
        local->setBounds(local->getX(), local->getY(), tileWidth, storageTileHeight);
        local->addComponentListener(this);
        addAndMakeVisible(*local);
        tiles.add(local.release());
    }

    if (pendingName.isNotEmpty())
        if (auto* tile = TileOf(currentDevice.get()))
            tile->RestorePendingName(pendingName);

    UpdateLayout();
}

void DeviceListPanel::UpdateLayout()
{
    const auto current = currentDevice.get();
    const bool noneChosen = current == BaseSessionInfo::noDevice;
    int y = 0;
    juce::Rectangle<int> selected;
    // With no device chosen all tiles show; otherwise just the one that matches, and none at all
    // if the current device is not in the list. A charge case also matches through a device it
    // holds, so choosing a docked receiver keeps its case visible.
    for (auto* tile : tiles)
    {
        bool matches = tile->uid == current;
        if (auto* chargeCase = dynamic_cast<SkarnCCDevice*>(tile))
            matches = matches || chargeCase->Holds(current);
        tile->setVisible(matches || noneChosen);
        if (! tile->isVisible())
            continue;
        // Visible tiles stack from the top with one pixel between them: heights of 60 and 141 put
        // the second at 61 and make the panel 203 high.
        tile->setBounds(0, y, tile->getWidth(), tile->getHeight());
        y += tile->getHeight() + 1;
        if (matches)
            selected = tile->getBounds();
    }
    setBounds(getX(), getY(), tileWidth, y);
    // Set last, when the tiles have their final places; the rectangle is empty when nothing is
    // selected.
    selectedTileBounds.set(selected);
}

void DeviceListPanel::paint(juce::Graphics& g)
{
    g.fillAll(paletteColour(28));
}
