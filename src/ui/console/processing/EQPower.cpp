/*
 * Shows four switches of the record in use as buttons and writes clicks back to them. FlagOf maps
 * a button to its switch in a given record, and both directions go through it: Refresh reads the
 * switches into the buttons, buttonClicked inverts one. A click does not light its button
 * directly; the switch's changed signal leads to Refresh, which does. Both directions do nothing
 * unless the equaliser is the selected processor.
 */
#include "ui/console/processing/EQPower.h"

#include "ui/console/ConsoleSvg.h"
#include "ui/console/processing/ChannelRotaryStyle.h"

namespace {

const char* const eqPowerIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="27" height="31" viewBox="0 0 27 31">
<path d="M8.2 7.6A11 11 0 1 0 18.8 7.6" fill="none" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round"/>
<rect x="12" y="1" width="3" height="14" rx="1.5" fill="#FFFFFF"/></svg>)";

// The three band icons are the letters H, M and L drawn as paths, so they need no font.
const char* const eqHighIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="17" height="21" viewBox="0 0 17 21">
<path d="M0 0h3.5v8.7h10V0H17v21h-3.5v-9h-10v9H0z" fill="#FFFFFF"/></svg>)";

const char* const eqMidIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="22" height="21" viewBox="0 0 22 21">
<path d="M0 0h4l7 12.5L18 0h4v21h-3.5V6.5L12.5 17h-3L3.5 6.5V21H0z" fill="#FFFFFF"/></svg>)";

const char* const eqLowIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="13" height="21" viewBox="0 0 13 21">
<path d="M0 0h3.5v17.7H13V21H0z" fill="#FFFFFF"/></svg>)";

} // namespace

EQPower::EQPower(Property_Base<ChannelProcessorType>& selected, ProcessingProperties& channel, ProcessingProperties& hosted,
                 Property_Base<bool>& available, Property_Base<bool>& channelSelected)
    : selectedProcessor(selected), channelProcessing(channel), hostedProcessing(hosted),
      hostedProcessingAvailable(available), hostedChannelSelected(channelSelected)
{
    setOpaque(false);
    struct Face
    {
        // A reference to the member pointer, so that filling a Face in the loop below creates the
        // panel's own button.
        std::unique_ptr<DeviceConfigButton>& button;
        const char* description;
        const char* icon;
        juce::Point<float> box;
    };
    for (const auto& face : { Face { eqButton, "Equalizer Power", eqPowerIconSvg, { 26.6f, 29.9f } },
                              Face { highButton, "Equalizer High Power", eqHighIconSvg, { 21.0f, 38.0f } },
                              Face { midButton, "Equalizer Mid Power", eqMidIconSvg, { 26.0f, 38.0f } },
                              Face { lowButton, "Equalizer Low Power", eqLowIconSvg, { 15.0f, 38.0f } } })
    {
        face.button = std::make_unique<DeviceConfigButton>();
        face.button->setDescription(juce::translate(face.description));
        face.button->activeColour = juce::Colour(0xffbdff00u);
        face.button->inactiveColour = juce::Colour(0xff000000u);
        face.button->icon = consoleSvg(face.icon);
        face.button->iconSize = face.box;
        face.button->addListener(this);
        addAndMakeVisible(*face.button);
    }

    // Takes any arguments, since the signals below carry different types and Refresh reads the
    // state afresh anyway.
    const auto refresh = [this](auto&&...) { Refresh(); };
    connections.emplace_back(selectedProcessor.changed.connect(refresh));
    // The switches of both records are connected once, for the panel's whole life. A change of
    // record then needs no reconnecting, only a Refresh that reads the other one; a change in the
    // record not in use costs a harmless redraw.
    for (auto* r : { &hostedProcessing, &channelProcessing })
        for (auto* flag : { &r->eq.on, &r->eq.lowOn, &r->eq.midOn, &r->eq.highOn })
            connections.emplace_back(flag->changed.connect(refresh));
    connections.emplace_back(hostedProcessingAvailable.changed.connect(refresh));
    connections.emplace_back(hostedChannelSelected.changed.connect(refresh));
    Refresh();
}

EQPower::~EQPower()
{
    // Cut first, so that no signal can start a Refresh while the buttons are being taken down.
    connections.clear();
    for (auto* b : { eqButton.get(), highButton.get(), midButton.get(), lowButton.get() })
        b->removeListener(this);
}

Property_Base<bool>* EQPower::FlagOf(juce::Button* button, ProcessingProperties& r) const
{
    if (button == eqButton.get())
        return &r.eq.on;
    if (button == highButton.get())
        return &r.eq.highOn;
    if (button == midButton.get())
        return &r.eq.midOn;
    if (button == lowButton.get())
        return &r.eq.lowOn;
    return nullptr;
}

void EQPower::Refresh()
{
    // The buttons keep their last look while another processor is selected. Selecting the
    // equaliser fires selectedProcessor.changed, which brings them up to date.
    if (selectedProcessor.get() != ChannelProcessorType::equaliser)
        return;
    auto& r = processingInUse(channelProcessing, hostedProcessing, hostedProcessingAvailable, hostedChannelSelected);
    for (auto* b : { eqButton.get(), highButton.get(), midButton.get(), lowButton.get() })
    {
        // FlagOf cannot return null here, because the loop runs over exactly the four buttons it
        // knows.
        b->active = FlagOf(b, r)->get();
        b->repaint();
    }
    repaint();
}

void EQPower::buttonClicked(juce::Button* button)
{
    if (selectedProcessor.get() != ChannelProcessorType::equaliser)
        return;
    // The record is looked up at the moment of the click, so the write goes to the one in use
    // then.
    auto& r = processingInUse(channelProcessing, hostedProcessing, hostedProcessingAvailable, hostedChannelSelected);
    if (auto* flag = FlagOf(button, r))
        flag->set(! flag->get());
}

void EQPower::resized()
{
    const int W = getWidth(), H = getHeight();
    // The leftmost 7 pixels are kept free and the 40 pixel buttons are centred in the rest: a
    // width of 67 gives x = 7 + 20 / 2 = 17.
    const int x0 = std::min(W, 7);
    const int x = x0 + (W - x0 - 40) / 2;
    // Ten pixels stay free above and below, and the rest is cut into four rows. A height of 303
    // leaves 283, so three rows get 70 and the last takes the remaining 73; the buttons then start
    // at y 25, 95, 165 and 236.
    const int total = std::max(H - 20, 0);
    const int row = total / 4;
    int y = 10, left = total;
    int i = 0;
    for (auto* b : { eqButton.get(), highButton.get(), midButton.get(), lowButton.get() })
    {
        const int h = i == 3 ? left : std::min(left, row);
        b->setBounds(x, y + (h - 40) / 2, 40, 40);
        y += h;
        left -= h;
        ++i;
    }
}
