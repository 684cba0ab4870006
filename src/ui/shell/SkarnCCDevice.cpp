/*
 * Builds and places the sub-tiles of the charge case. A change of any slot rebuilds all three
 * through UpdateChildren(), which also sets the tile's height and ends with the highlight; a
 * change of the current device recolours the existing sub-tiles without rebuilding them.
 */
#include "ui/shell/SkarnCCDevice.h"

#include <algorithm>

SkarnCCDevice::SkarnCCDevice(Session& session, SessionInfo& info, HidDevices& hidDevices,
                             Property_Base<BaseSessionInfo::UID>& currentDevice,
                             Property_Base<BaseSessionInfo::UID>& currentSettingsDevice)
    : TessivDevice(session, info, hidDevices, currentDevice, currentSettingsDevice)
{
    for (auto* slot : { &receiverSlot, &firstTransmitterSlot, &secondTransmitterSlot })
        slotConnections.push_back(slot->changed.connect([this](BaseSessionInfo::UID) { UpdateChildren(); }));
    highlightConnection = currentDevice.changed.connect([this](BaseSessionInfo::UID) { UpdateHighlight(); });
}

SkarnCCDevice::~SkarnCCDevice()
{
    // Disconnected first, so that no signal rebuilds or recolours sub-tiles while they are being
    // deleted.
    highlightConnection.disconnect();
    slotConnections.clear();
    for (auto& tile : subTiles)
        tile.reset();
}

Property_Base<BaseSessionInfo::UID>& SkarnCCDevice::Slot(int index)
{
    return index == 0 ? receiverSlot : index == 1 ? firstTransmitterSlot : secondTransmitterSlot;
}

bool SkarnCCDevice::Holds(BaseSessionInfo::UID uid) const
{
    // Empty slots hold the no-device UID too, so without this test it would count as docked.
    if (uid == BaseSessionInfo::noDevice)
        return false;
    return receiverSlot.get() == uid || firstTransmitterSlot.get() == uid || secondTransmitterSlot.get() == uid;
}

void SkarnCCDevice::UpdateChild(std::unique_ptr<TessivDevice>& tile, BaseSessionInfo::UID slot)
{
    // The old tile goes even if the slot's UID is the same; pointers to a sub-tile do not outlive
    // this call.
    if (tile != nullptr)
    {
        removeChildComponent(tile.get());
        tile.reset();
    }
    if (slot.id == 0xFFFFFFFFu)
        return;
    tile = std::make_unique<TessivDevice>(session, session.FindDevice(slot).info, hidDevices, currentDevice,
                                          currentSettingsDevice);
    tile->backgroundTop.set(juce::Colour(0xff1f1f1fu));
    tile->backgroundBottom.set(juce::Colour(0x5e121212u));
    tile->backgroundInset.set(10);
    addAndMakeVisible(*tile);
}

void SkarnCCDevice::UpdateChildren()
{
    // Two docked devices give 70 + 2 * 90 = 250; an empty case would give 70 and is raised to 90.
    int height = caseHeight;
    for (int i = 0; i < 3; ++i)
    {
        UpdateChild(subTiles[(std::size_t) i], Slot(i).get());
        if (subTiles[(std::size_t) i] != nullptr)
            height += subTileHeight;
    }
    setBounds(getX(), getY(), getWidth(), std::max(subTileHeight, height));
    // A size that did not change lays nothing out: place the new sub-tiles anyway.
    resized();
    UpdateHighlight();
}

void SkarnCCDevice::UpdateHighlight()
{
    for (int i = 0; i < 3; ++i)
    {
        auto& tile = subTiles[(std::size_t) i];
        if (tile == nullptr)
            continue;
        const bool selected = currentDevice.get() == Slot(i).get();
        tile->textColour.set(selected ? juce::Colour(0xff000000u) : juce::Colour(0xffffffffu));
        tile->backgroundTop.set(selected ? juce::Colour(0xffffffffu) : juce::Colour(0xff1f1f1fu));
        tile->backgroundBottom.set(selected ? juce::Colour(0xffffffffu) : juce::Colour(0x5e121212u));
    }
}

void SkarnCCDevice::resized()
{
    TessivDevice::resized();
    const int W = getWidth(), H = getHeight();
    // y never passes H, so no height turns negative. With H = 200 and three sub-tiles they get 90,
    // 40 and 0 pixels.
    int y = std::min(H, caseHeight);
    for (auto& tile : subTiles)
        if (tile != nullptr)
        {
            const int h = std::min(subTileHeight, H - y);
            tile->setBounds(0, y, W, h);
            y += h;
        }
}
