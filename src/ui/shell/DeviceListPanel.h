// The column of device tiles in the main window's sidebar: one tile per listed device, in the
// order buildDeviceList gives, and a "Local Recordings" tile last while a local recordings
// folder is set.
//
// The tile class follows the device: an outdated tile for a device the session has not taken
// up (and for a receiver whose transmitter needs a firmware update), the console, storage,
// charge-case and USB video-console tiles for their types, and the generic tile for every other.
// Receivers and transmitters docked in a charge case show inside the case's tile; they are
// placed once every tile exists, so the list's order does not matter, and a docked device whose
// case has no tile (or whose case is full) gets a tile of its own.
//
// With no device chosen every tile shows; with a device chosen only its tile (or the case tile
// it is docked in) shows, at the top, and `selectedTileBounds` tells the sidebar where it is.
// Every change of the device list, of the local recordings folder and of a dockable device's
// in-case flag or case id (which arrive with its first reads, after the list took it up) builds
// all tiles anew; a name being typed on the chosen device's tile is carried over.
// Message thread only.
#pragma once

#include "console/BravixUIMode.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/shell/DeviceComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class ApplicationSettings;
class HidDevices;
class TessivSession;
namespace SvSyncTypes {
struct StorageVolumes;
}
namespace Usb {
class DeviceDetector;
}

// The main window's two plain signals the device list takes, handed by name
// (`{ .firmwareUpdateRequest = ..., .deviceListChanged = ... }`): as two arguments of one type
// they were once handed the wrong way round, and nothing caught it.
struct DeviceListSignals
{
    // Emitted by an outdated tile's update button: the firmware-update window opens.
    sigslot::signal_st<>& firmwareUpdateRequest;
    // Emitted when the devices changed: the tiles are built anew.
    sigslot::signal_st<>& deviceListChanged;
};

class DeviceListPanel : public juce::Component, public juce::ComponentListener
{
public:
    static constexpr int tileWidth = 311;
    static constexpr int tileHeight = 90;
    static constexpr int storageTileHeight = 97;

    DeviceListPanel(TessivSession& session, HidDevices& hidDevices, Usb::DeviceDetector& usbDetector,
                    DeviceListSignals signals, Property_Base<BaseSessionInfo::UID>& currentDevice,
                    Property_Base<BaseSessionInfo::UID>& currentSettingsDevice,
                    Property_Base<BravixUIMode>& consoleUIMode, SvSyncTypes::StorageVolumes& storageVolumes,
                    ApplicationSettings& settings);
    ~DeviceListPanel() override;

    // Bounds of the shown tile of the current device; empty when none matches.
    Property_Base<juce::Rectangle<int>> selectedTileBounds;

    void UpdateDevices();
    virtual void UpdateLayout();

    void componentMovedOrResized(juce::Component&, bool, bool) override { UpdateLayout(); }
    void paint(juce::Graphics& g) override;

    // The tiles in list order.
    const juce::OwnedArray<DeviceComponent>& GetTiles() const noexcept { return tiles; }

private:
    // The tile of `uid`, also a sub-tile of a charge case; null when none.
    DeviceComponent* TileOf(BaseSessionInfo::UID uid);

    TessivSession& session;
    HidDevices& hidDevices;
    Usb::DeviceDetector& usbDetector;
    sigslot::signal_st<>& firmwareUpdateRequest;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    Property_Base<BaseSessionInfo::UID>& currentSettingsDevice;
    Property_Base<BravixUIMode>& consoleUIMode;
    SvSyncTypes::StorageVolumes& storageVolumes;
    ApplicationSettings& settings;
    juce::OwnedArray<DeviceComponent> tiles;
    std::vector<sigslot::scoped_connection> rebuildConnections;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeviceListPanel)
};
