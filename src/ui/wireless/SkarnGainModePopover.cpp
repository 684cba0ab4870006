/*
 * Fills a call-out with one row for each gain mode the current routing offers. An update closes
 * the call-out, rebuilds the rows, marks the current mode and resizes the popover; a click emits
 * the row's mode and closes the call-out.
 */
#include "ui/wireless/GainModeItem.h"
#include "ui/wireless/SkarnSettings.h"

SkarnSettings::GainModePopover::GainModePopover()
{
    setSize(width, 4 * rowPitch);
}

SkarnSettings::GainModePopover::~GainModePopover()
{
    removeAllChildren();
    items.clear();
}

// Clearing bit 2 maps 7 onto 3, so those two routings get modes 1 and 2; 4, for example, becomes 0
// and keeps all four.
std::vector<int> SkarnSettings::GainModePopover::modesOffered(SkarnRx::RoutingType r)
{
    // Timecode 1 and 5 carry timecode on a side the headset and headphone modes would use.
    if (((int) r & ~4) == 3)
        return { 1, 2 };
    return { 1, 2, 3, 4 };
}

void SkarnSettings::GainModePopover::DismissBox()
{
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->exitModalState(0);
}

void SkarnSettings::GainModePopover::Update()
{
    DismissBox();
    removeAllChildren();
    items.clear();
    for (int mode : modesOffered(routing.get()))
    {
        auto item = std::make_unique<GainModeItem>(mode);
        item->onClick = [this, mode] {
            gainModeChosen(WirelessDevice::OutputGainMode(mode));
            DismissBox();
        };
        addAndMakeVisible(*item);
        items.push_back(std::move(item));
    }
    OnGainModeChanged(gainMode.get());
    setBounds(getX(), getY(), width, rowPitch * (int) items.size());
    // setBounds runs resized only when the size changes, so with an equal row count the new items
    // would have no bounds.
    resized();
}

void SkarnSettings::GainModePopover::OnGainModeChanged(WirelessDevice::OutputGainMode mode)
{
    for (auto& item : items)
        item->selected.set(item->mode == (int) mode);
}

void SkarnSettings::GainModePopover::resized()
{
    int y = 0;
    const int h = getHeight();
    for (auto& item : items)
    {
        const int row = std::max(std::min(38, h - y), 0);
        item->setBounds(0, y, getWidth(), row);
        y += row + std::max(std::min(1, h - y - row), 0);
    }
}
