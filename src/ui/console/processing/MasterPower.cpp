/*
 * Connects one on flag at a time, that of the processor on show, to a push button and a lamp. A
 * click writes the inverted flag to the property and does not touch the lamp; the lamp follows
 * when the property's listener call reaches SetPowerState. A change of processor takes the same
 * last step, reading the newly shown flag afresh. The layout is a single column filled from top to
 * bottom, whose rows shrink to nothing when the height runs out.
 */
#include "ui/console/processing/MasterPower.h"

#include "ui/console/processing/RackArtwork.h"

namespace {

// A band of height `size` below `top`, `width` wide (one more when the column width is odd),
// centred in the column right of the 7-pixel strip.
juce::Rectangle<int> powerColumnRow(int columnWidth, int top, int size, int width)
{
    // The widths passed in are even, so an odd column needs the extra pixel for equal margins:
    // column 83 and width 26 give w = 27 with 28 pixels on either side.
    const int w = width + ((columnWidth & 1) != 0 ? 1 : 0);
    return { 7 + (columnWidth - width) / 2, top, w, size };
}

} // namespace

MasterPower::MasterPowerButton::MasterPowerButton() : juce::Button({})
{
    setOpaque(false);
}

void MasterPower::MasterPowerButton::resized()
{
    // The odd sizes centre each square on the pixel (cx, cy): in a 62-pixel button cx is 31 and
    // the outer area covers 1 to 61.
    const int cx = getWidth() / 2, cy = getHeight() / 2;
    outerArea = { cx - 30, cy - 30, 61, 61 };
    innerArea = { cx - 19, cy - 19, 39, 39 };
    ringArea = { cx - 16, cy - 16, 33, 33 };
}

void MasterPower::MasterPowerButton::paintButton(juce::Graphics& g, bool, bool isDown)
{
    rack::paintPowerButton(g, outerArea, innerArea, ringArea, isDown);
}

MasterPower::MasterPower(Property_Base<MasterProcType>& type, SvSyncTypes::MasterChannel<false>& channel)
    : procType(type), levorixOn(channel.masterLevorixOn), delayOn(channel.masterDelayOn)
{
    powerButton = std::make_unique<MasterPowerButton>();
    powerIcon = rack::makePowerSymbol();
    setOpaque(false);

    levorixOn.addListener(this);
    delayOn.addListener(this);

    powerButton->onClick = [this] {
        // The second of two quick clicks reads what the first stored, before the tree has it.
        if (auto* flag = flagOf(procType.get()))
            flag->setAsync(! flag->get());
    };
    addAndMakeVisible(*powerButton);

    procTypeConnection = procType.changed.connect([this](MasterProcType t) { OnProcTypeChanged(t); });
    // The signal reports later changes, so the first state is fetched here. The button must exist
    // by now, because SetPowerState sets its description.
    OnProcTypeChanged(procType.get());
}

MasterPower::~MasterPower()
{
    levorixOn.removeListener(this);
    delayOn.removeListener(this);
    procTypeConnection.disconnect();
}

// The flags are reference members, so this const method can still hand out a pointer through which
// the click handler writes.
SyncProperty<bool>* MasterPower::flagOf(MasterProcType t) const
{
    switch (t)
    {
        case MasterProcType::Levorix: return &levorixOn;
        case MasterProcType::OutputDelay: return &delayOn;
    }
    return nullptr;
}

void MasterPower::OnProcTypeChanged(MasterProcType t)
{
    if (auto* flag = flagOf(t))
        SetPowerState(flag->get());
    repaint();
}

// Both flags stay subscribed whichever processor is shown, and the sender is told apart by its
// address. Dropping a change of the hidden one loses nothing, as OnProcTypeChanged reads its flag
// when it comes on show.
void MasterPower::valueChanged(SyncPropertyBase<bool>& property)
{
    MasterProcType index;
    if (&property == &levorixOn)
        index = MasterProcType::Levorix;
    else if (&property == &delayOn)
        index = MasterProcType::OutputDelay;
    else
        return;
    // The lamp shows only the processor on show.
    if (index != procType.get())
        return;
    SetPowerState(property.get());
}

void MasterPower::SetPowerState(bool on)
{
    lampOn = on;
    lamp = rack::makeLamp(on);
    powerButton->setDescription(on ? juce::translate("Power button on. Click to turn Off")
                                   : juce::translate("Power button off. Click to turn on"));
    repaint();
}

void MasterPower::resized()
{
    const int W = getWidth(), H = getHeight();
    int y = std::min(H, 70);
    const int strip = std::min(W, 7);
    const int w = W - strip;
    // Hands out the next n rows, or what is left of the height, and moves y past them. With H =
    // 300 the icon takes 70 to 96, the button 113 to 175 and the bezel 191 to 239.
    auto take = [&](int n) {
        const int rows = std::max(0, std::min(H - y, n));
        const int top = y;
        y += rows;
        return std::pair<int, int>(top, rows);
    };

    auto [iconTop, iconRows] = take(26);
    iconArea = powerColumnRow(w, iconTop, iconRows, 26);
    take(H - y <= 16 ? H - y : 17);
    auto [buttonTop, buttonRows] = take(62);
    powerButton->setBounds(powerColumnRow(w, buttonTop, buttonRows, 62));
    take(16);
    auto [bezelTop, bezelRows] = take(48);
    bezelArea = powerColumnRow(w, bezelTop, bezelRows, 48);
    lampArea = { bezelArea.getX() + (bezelArea.getWidth() - 32) / 2, bezelArea.getY() + (bezelArea.getHeight() - 32) / 2,
                 32, 32 };
}

void MasterPower::paint(juce::Graphics& g)
{
    // The lamp is null until a known processor's flag was shown; it is drawn after the bezel so
    // that it lies on top.
    if (powerIcon != nullptr)
        powerIcon->drawWithin(g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    rack::paintLampBezel(g, bezelArea);
    if (lamp != nullptr)
        lamp->drawWithin(g, lampArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
