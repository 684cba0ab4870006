// The tile of a device the application does not take up (it needs a firmware update or is not
// supported), and of a receiver whose transmitter needs one: the device's picture, what is known
// of its name and firmware, and an update badge (orange for the receiver, else red). A click
// asks the main window for its firmware-update window. A screen reader reads the tile as one
// button named by its texts and the update it needs. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "ui/shell/DeviceComponent.h"

#include <memory>

class HidDevices;
class Session;

class OutdatedDevice : public DeviceComponent
{
public:
    OutdatedDevice(BaseSessionInfo::UID uid, Session& session, HidDevices& hidDevices,
                   sigslot::signal_st<>& firmwareUpdateRequest);
    ~OutdatedDevice() override;

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    sigslot::signal_st<>& firmwareUpdateRequest;
    std::unique_ptr<juce::Drawable> roleBadge;
    juce::Point<int> badgePosition, badgeSize;
    juce::DrawableButton picture { "picture", juce::DrawableButton::ImageFitted };
    juce::Label nameLabel, firmwareLabel;
    std::unique_ptr<juce::Drawable> updateBadge;
    juce::Label connectionLabel;
    // Whether the badge was turned orange (a receiver whose transmitter needs the update).
    bool transmitterUpdate = false;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OutdatedDevice)
};
