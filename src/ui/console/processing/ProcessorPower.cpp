/*
 * Draws a power button and a lamp for the selected channel processor and switches that processor
 * on or off. A click runs TogglePower, which only changes the record; the record's changed signal
 * then brings Refresh, which asks IsOn, picks the lamp picture and tells accessibility when the
 * state has flipped. The same path serves changes from elsewhere, a new selection and a switch
 * between the channel's and the hosted record. IsOn and TogglePower have parallel switches over
 * the processor type and should be extended together.
 */
#include "ui/console/processing/ProcessorPower.h"

#include "ui/console/processing/ChannelRotaryStyle.h"
#include "ui/console/processing/RackArtwork.h"
#include "ui/kit/AccessibleControl.h"

#include <utility>

namespace {

// A row `size` high at `top`, `width` wide (one more when the column is odd), centred in the
// column right of the strip.
juce::Rectangle<int> channelPowerRow(int strip, int columnWidth, int top, int size, int width)
{
    // Halving rounds down and the width is taken from the margins, so the row stays centred. With
    // a strip of 7 and width 26, a column of 102 gives x 45 and width 26; a column of 103 gives x
    // 45 and width 27.
    const int x = strip + (columnWidth - width) / 2;
    return { x, top, columnWidth - 2 * ((columnWidth - width) / 2), size };
}

} // namespace

ProcessorPower::PowerButton::PowerButton() : juce::Button({})
{
    setOpaque(false);
}

std::unique_ptr<juce::AccessibilityHandler> ProcessorPower::PowerButton::createAccessibilityHandler()
{
    // A press is juce::Button's own: the click, from the message loop.
    return AccessibleControl { .role = juce::AccessibilityRole::toggleButton,
                               .title = [] { return juce::translate("Power"); },
                               .press = [this] { triggerClick(); },
                               .toggle = [this] { triggerClick(); },
                               .checked = [this] { return isOn(); } }
        .handlerFor(*this);
}

void ProcessorPower::PowerButton::resized()
{
    const int cx = getWidth() / 2, cy = getHeight() / 2;
    // The odd sizes put a middle pixel on cx and cy, which keeps the three areas concentric. In a
    // 62 x 62 button they start at 1, 12 and 15.
    outerArea = { cx - 30, cy - 30, 61, 61 };
    innerArea = { cx - 19, cy - 19, 39, 39 };
    ringArea = { cx - 16, cy - 16, 33, 33 };
}

void ProcessorPower::PowerButton::paintButton(juce::Graphics& g, bool, bool isDown)
{
    rack::paintPowerButton(g, outerArea, innerArea, ringArea, isDown);
}

ProcessorPower::ProcessorPower(Property_Base<ChannelProcessorType>& selected, ProcessingProperties& channel,
                               ProcessingProperties& hosted, Property_Base<bool>& available,
                               Property_Base<bool>& channelSelected)
    : selectedProcessor(selected), channelProcessing(channel), hostedProcessing(hosted),
      hostedProcessingAvailable(available), hostedChannelSelected(channelSelected)
{
    setOpaque(false);
    powerButton = std::make_unique<PowerButton>();
    powerIcon = rack::makePowerSymbol();
    // Both pictures are made once and owned here; lamp merely points at the one to draw.
    lampOnPicture = rack::makeLamp(true);
    lampOffPicture = rack::makeLamp(false);
    powerButton->onClick = [this] { TogglePower(); };
    // Reports the cached state, so what accessibility reads agrees with the lamp on show.
    powerButton->isOn = [this] { return lampOn; };
    addAndMakeVisible(*powerButton);

    // Takes and ignores whatever arguments a signal carries, so one slot fits properties of
    // different types.
    const auto refresh = [this](auto&&...) { Refresh(); };
    connections.emplace_back(selectedProcessor.changed.connect(refresh));
    // Both records are followed for good, so a change of the record in use needs no relinking. A
    // change in the other one just leads to the same answer again.
    for (auto* r : { &hostedProcessing, &channelProcessing })
    {
        connections.emplace_back(r->hpf.on.changed.connect(refresh));
        connections.emplace_back(r->deesser.on.changed.connect(refresh));
        connections.emplace_back(r->fx.noiseGate.changed.connect(refresh));
        connections.emplace_back(r->fx.compressor.changed.connect(refresh));
        connections.emplace_back(r->fx.exciter.changed.connect(refresh));
        connections.emplace_back(r->fx.bassEnhancer.changed.connect(refresh));
    }
    // Panning is followed on the channel's own record alone, matching what IsOn and TogglePower
    // use for it.
    connections.emplace_back(channelProcessing.panOn.changed.connect(refresh));
    connections.emplace_back(hostedProcessingAvailable.changed.connect(refresh));
    connections.emplace_back(hostedChannelSelected.changed.connect(refresh));

    lamp = lampOffPicture.get();
    Refresh();
}

ProcessorPower::~ProcessorPower()
{
    // The slots capture this, so they are cut before the pictures and the button are destroyed.
    connections.clear();
}

bool ProcessorPower::IsOn() const
{
    auto& r = processingInUse(channelProcessing, hostedProcessing, hostedProcessingAvailable, hostedChannelSelected);
    switch (selectedProcessor.get())
    {
        case ChannelProcessorType::highPass: return r.hpf.on.get();
        case ChannelProcessorType::deEsser: return r.deesser.on.get();
        case ChannelProcessorType::noiseGate: return r.fx.noiseGate.get().enabled;
        case ChannelProcessorType::compressor: return r.fx.compressor.get().enabled;
        // Covers two structures: the lamp is lit if either the exciter or the bass enhancer is
        // enabled.
        case ChannelProcessorType::exciter: return r.fx.exciter.get().enabled || r.fx.bassEnhancer.get().enabled;
        case ChannelProcessorType::panning: return channelProcessing.panOn.get();
        // These two have no switch here, so the lamp stays dark for them and a click changes
        // nothing.
        case ChannelProcessorType::equaliser:
        case ChannelProcessorType::none: break;
    }
    return false;
}

void ProcessorPower::Refresh()
{
    // Stores the new state and hands back the old one in a single step. The repaint follows
    // regardless, but accessibility hears only of a real change, not of each knob movement that
    // alters a structure. The button must exist by the first call.
    const bool was = std::exchange(lampOn, IsOn());
    lamp = lampOn ? lampOnPicture.get() : lampOffPicture.get();
    repaint();
    if (was != lampOn)
        AccessibleControl::changed(*powerButton);
}

void ProcessorPower::TogglePower()
{
    auto& r = processingInUse(channelProcessing, hostedProcessing, hostedProcessingAvailable, hostedChannelSelected);
    switch (selectedProcessor.get())
    {
        case ChannelProcessorType::highPass: r.hpf.on.set(! r.hpf.on.get()); break;
        case ChannelProcessorType::deEsser: r.deesser.on.set(! r.deesser.on.get()); break;
        case ChannelProcessorType::noiseGate:
        {
            // The switch is one member of a structure that is set as a whole, so a copy is changed
            // and written back; the other members keep their values. The compressor works the same
            // way.
            auto p = r.fx.noiseGate.get();
            p.enabled = ! p.enabled;
            r.fx.noiseGate.set(p);
            break;
        }
        case ChannelProcessorType::compressor:
        {
            auto p = r.fx.compressor.get();
            p.enabled = ! p.enabled;
            r.fx.compressor.set(p);
            break;
        }
        case ChannelProcessorType::exciter:
        {
            auto exciter = r.fx.exciter.get();
            auto bass = r.fx.bassEnhancer.get();
            exciter.enabled = ! exciter.enabled;
            bass.enabled = ! bass.enabled;
            r.fx.exciter.set(exciter);
            r.fx.bassEnhancer.set(bass);
            break;
        }
        case ChannelProcessorType::panning: channelProcessing.panOn.set(! channelProcessing.panOn.get()); break;
        case ChannelProcessorType::equaliser:
        case ChannelProcessorType::none: break;
    }
}

void ProcessorPower::resized()
{
    const int W = getWidth(), H = getHeight();
    int y = std::min(H, 70);
    const int s = std::min(W, 7);
    const int w = W - s;
    // Hands out rows from the top down and never more than are left. The full stack ends at 70 +
    // 26 + 17 + 62 + 16 + 48 = 239; at a height of 200 the bezel starts at 191 and gets the last
    // 9, and anything after it would get 0.
    const auto take = [&](int n) {
        const int rows = std::max(0, std::min(H - y, n));
        const int top = y;
        y += rows;
        return std::pair<int, int>(top, rows);
    };
    const auto [iconTop, iconRows] = take(26);
    iconArea = channelPowerRow(s, w, iconTop, iconRows, 26);
    // The result is dropped on purpose: this call and the one for 16 rows just move y on to leave
    // a gap.
    take(17);
    const auto [buttonTop, buttonRows] = take(62);
    powerButton->setBounds(channelPowerRow(s, w, buttonTop, buttonRows, 62));
    take(16);
    const auto [bezelTop, bezelRows] = take(48);
    bezelArea = channelPowerRow(s, w, bezelTop, bezelRows, 48);
    // Centred on the bezel, which puts the lamp 8 pixels inside a 48 pixel one.
    lampArea = { bezelArea.getX() + (bezelArea.getWidth() - 32) / 2, bezelArea.getY() + (bezelArea.getHeight() - 32) / 2,
                 32, 32 };
}

void ProcessorPower::paint(juce::Graphics& g)
{
    if (powerIcon != nullptr)
        powerIcon->drawWithin(g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    // Drawn before the lamp, which lies within it.
    rack::paintLampBezel(g, bezelArea);
    if (lamp != nullptr)
        lamp->drawWithin(g, lampArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
