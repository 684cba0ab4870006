// The tile of an audio console (types 1 to 3). While the console is the current device the tile
// grows by one row per present storage volume of the console (with a usage bar and the used and
// total gigabytes) and, while the console's memory card is mounted on the computer for a
// transfer, by a memory-card tile. A click chooses the console, opens its settings and sets the
// console pages' mode: the card transfer (2) when the card is hit or the console is in card
// transfer, the pads (3) in pad transfer, else the home page (0). Message thread only.
#pragma once

#include "console/BravixUIMode.h"
#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "session/SessionInfo.h"
#include "ui/shell/DeviceComponent.h"
#include "ui/shell/StorageDevice.h"

#include <memory>

class HidDevices;

class BravixDevice : public DeviceComponent, private SyncPropertyBase<SvSyncTypes::StorageVolume::State_t>::Listener
{
public:
    using VolumeState = SvSyncTypes::StorageVolume::State_t;

    static constexpr int tileHeight = 97;
    static constexpr int rowHeight = 22;

    BravixDevice(SessionInfo& info, Property_Base<BaseSessionInfo::UID>& currentDevice,
                 Property_Base<BaseSessionInfo::UID>& currentSettingsDevice, Property_Base<BravixUIMode>& uiMode,
                 SvSyncTypes::StorageVolumes& volumes, HidDevices& hidDevices);
    ~BravixDevice() override;

    void mouseDown(const juce::MouseEvent& e) override;
    // A press on the tile, or on its memory-card tile (`onCard`); a screen reader's press on
    // either is the same.
    void Press(bool onCard);
    void paint(juce::Graphics& g) override;
    // The rows and the card tile take the tile's width.
    void resized() override;

    // Makes the rows and the card tile anew and sets the tile's height.
    void UpdateVolumes();
    // The console's name and firmware, as screen readers read the tile.
    void UpdateDescription();

    // One storage volume's row: an icon, a usage bar and "<used>GB / <total>GB".
    class VolumeInfo : public juce::Component, private SyncPropertyBase<VolumeState>::Listener
    {
    public:
        static constexpr int barX = 65;
        static constexpr int barLength = 133;

        explicit VolumeInfo(SvSyncTypes::StorageVolume& volume);
        ~VolumeInfo() override;
        // Reads the volume's sizes in whole GiB.
        void Update();
        void paint(juce::Graphics& g) override;

        // Whole gigabytes (2^30 bytes); a console's sizes reach past int's.
        juce::int64 used = 0, total = 0;
        SvSyncTypes::StorageVolume& volume;
        std::unique_ptr<juce::Drawable> icon;

    private:
        void valueChanged(SyncPropertyBase<VolumeState>&) override { Update(); }
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VolumeInfo)
    };

    SessionInfo& info;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    Property_Base<BaseSessionInfo::UID>& currentSettingsDevice;
    Property_Base<BravixUIMode>& uiMode;
    SvSyncTypes::StorageVolumes& volumes;
    HidDevices& hidDevices;
    std::unique_ptr<juce::Drawable> picture;
    std::unique_ptr<StorageDevice> cardTile;
    std::unique_ptr<VolumeInfo> firstRow, secondRow;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void valueChanged(SyncPropertyBase<VolumeState>&) override { UpdateVolumes(); }
    SvSyncTypes::StorageVolume* Volume(int index);

    sigslot::scoped_connection currentConnection, nameConnection, transferModeConnection, transferPathConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BravixDevice)
};

// The five fields of a volume state as the tile draws them (within their domain: the total 0 or
// more, the free bytes within it): total and free bytes, a flag, whether the volume is present,
// and whether it is ready (a present volume that is not ready shows a full yellow bar).
struct StorageVolumeFields
{
    juce::int64 totalBytes = 0, freeBytes = 0;
    bool third = false, present = false, ready = false;
};
StorageVolumeFields readStorageVolumeState(const SvSyncTypes::StorageVolume& volume);
