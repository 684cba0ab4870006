// A storage medium as a tile: a USB mass-storage device, the folder of local recordings on the
// computer, or (as part of a console's tile) the console's memory card. A click chooses it.
// Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "ui/shell/DeviceComponent.h"

#include <memory>

class StorageDevice : public DeviceComponent
{
public:
    // `kind` 1: a USB drive (also the local recordings tile), 0: a memory card.
    StorageDevice(BaseSessionInfo::UID uid, Property_Base<BaseSessionInfo::UID>& currentDevice, int kind,
                  juce::String name);

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics& g) override;

    Property_Base<BaseSessionInfo::UID>& currentDevice;
    std::unique_ptr<juce::Drawable> icon;
    const int kind;
    const juce::String name;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StorageDevice)
};
