// A storage medium as a tile: a USB mass-storage device, the folder of local recordings on the
// computer, or (as part of a console's tile) the console's memory card. A click chooses it; a
// console's tile, which takes the clicks on its card, gives its card tile what a click does
// (`press`), so that a screen reader's press on the card does the same. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "ui/shell/DeviceComponent.h"

#include <functional>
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
    // What a press does: chooses the medium, unless its owner takes its clicks.
    std::function<void()> press = [this] { currentDevice.set(uid); };
    std::unique_ptr<juce::Drawable> icon;
    const int kind;
    const juce::String name;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StorageDevice)
};
