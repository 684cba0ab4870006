// The tile of the professional wireless system's charge case: a generic tile for the case, with
// a sub-tile for each docked device the device list puts into its three slots (the receiver,
// then two transmitters). The sub-tile of the current device is drawn white with black text.
// Message thread only.
#pragma once

#include "ui/shell/TessivDevice.h"

#include <array>
#include <memory>

class SkarnCCDevice : public TessivDevice
{
public:
    static constexpr int caseHeight = 70;
    static constexpr int subTileHeight = 90;

    SkarnCCDevice(Session& session, SessionInfo& info, HidDevices& hidDevices,
                  Property_Base<BaseSessionInfo::UID>& currentDevice,
                  Property_Base<BaseSessionInfo::UID>& currentSettingsDevice);
    ~SkarnCCDevice() override;

    Property_Base<BaseSessionInfo::UID> receiverSlot { BaseSessionInfo::noDevice };
    Property_Base<BaseSessionInfo::UID> firstTransmitterSlot { BaseSessionInfo::noDevice };
    Property_Base<BaseSessionInfo::UID> secondTransmitterSlot { BaseSessionInfo::noDevice };

    void resized() override;
    // Builds the three sub-tiles anew and sets the tile's height.
    void UpdateChildren();
    void UpdateHighlight();
    // Whether `uid` (a device, not the no-device UID) sits in one of the slots.
    bool Holds(BaseSessionInfo::UID uid) const;

    // The sub-tiles in slot order; null where a slot is empty.
    std::array<std::unique_ptr<TessivDevice>, 3> subTiles;

private:
    void UpdateChild(std::unique_ptr<TessivDevice>& tile, BaseSessionInfo::UID slot);
    Property_Base<BaseSessionInfo::UID>& Slot(int index);

    std::vector<sigslot::scoped_connection> slotConnections;
    sigslot::scoped_connection highlightConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SkarnCCDevice)
};
