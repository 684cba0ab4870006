/*
 * Draws one pad type's tab and keeps it lit according to the selected pad. A new selection moves
 * the type listener from the old pad to the new one, and a type change on that pad comes in
 * through valueChanged. Both set `isCurrentType`, which paintButton reads for the background and
 * the icon's strength.
 */
#include "ui/console/pads/PadTypeTab.h"

#include "ui/console/pads/PadArtwork.h"
#include "ui/kit/Fonts.h"

namespace {

struct TabLook
{
    const char* caption;
    const char* artwork;
    int width, height;
};

// The numbers are those of the pad's type, as `type` is compared with padType cast to int; a case
// that is renumbered would light the wrong tab. An unknown type gets no caption and no artwork,
// and the tab then paints only its background.
TabLook tabLook(int type)
{
    switch (type)
    {
        case 1: return { "Sound", "pad-sound.svg", 33, 31 };
        case 2: return { "Effects", "pad-effect.svg", 31, 31 };
        case 3: return { "Mixer", "pad-mixer.svg", 25, 27 };
        case 4: return { "Midi", "pad-midi.svg", 44, 17 };
        default: return { "", nullptr, 0, 0 };
    }
}

const juce::Colour tabCaptionLit { 0xFFFFFFFF };
const juce::Colour tabCaptionDim { 0xFF5F5F5F };

} // namespace

PadTypeTab::PadTypeTab(int t, Property_Base<int>& selectedPad, SvSyncTypes::SoundPads& pads)
    : juce::Button({}), soundPads(pads), type(t)
{
    setOpaque(false);
    const auto look = tabLook(type);
    if (look.artwork != nullptr)
        icon = padArtwork(look.artwork, juce::Colour(0xFF000000), juce::Colour(0xFFFFFFFF));
    iconBounds.setSize(look.width, look.height);

    label.setOpaque(false);
    label.setAccessible(false);
    label.setEditable(false, false, false);
    label.setInterceptsMouseClicks(false, false);
    label.setJustificationType(juce::Justification::centred);
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(12.0f));
    label.setText(juce::translate(look.caption), juce::dontSendNotification);
    label.setColour(juce::Label::textColourId, tabCaptionDim);
    addAndMakeVisible(label);
    setDescription(juce::translate(look.caption));

    selectionConnection = selectedPad.changed.connect([this](int i) { OnSelectedPadChanged(i); });
    // The signal tells only of later changes, so the present selection is applied by hand. It
    // comes last because it colours the label.
    OnSelectedPadChanged(selectedPad.get());
}

PadTypeTab::~PadTypeTab()
{
    // The selection is cut off first, so that no change can attach this tab to another pad while
    // it is being destroyed.
    selectionConnection.disconnect();
    if (pad != nullptr)
        pad->padType.removeListener(this);
    pad.reset();
}

void PadTypeTab::OnSelectedPadChanged(int index)
{
    if (pad != nullptr)
    {
        // Without this the tab would go on hearing type changes of a pad that is no longer
        // selected.
        pad->padType.removeListener(this);
        pad.reset();
    }
    if (index == -1)
    {
        isCurrentType = false;
    }
    else
    {
        pad = soundPads.get(index);
        if (pad != nullptr)
        {
            pad->padType.addListener(this);
            isCurrentType = (int) pad->padType.get() == type;
        }
    }
    label.setColour(juce::Label::textColourId, isCurrentType ? tabCaptionLit : tabCaptionDim);
    repaint();
}

// A change to None is passed over, so the tab keeps its look until a real type arrives.
void PadTypeTab::valueChanged(SyncPropertyBase<SvSyncTypes::Pad::PadTypeIds>&)
{
    if (pad == nullptr || pad->padType.get() == SvSyncTypes::Pad::PadTypeIds::None)
        return;
    isCurrentType = (int) pad->padType.get() == type;
    repaint();
}

// From the bottom up: a gap of 14, the caption of 14, then the icon centred in what is left below
// a top gap of 14. For the Sound tab at 100 x 80 the caption starts at y 52 and the icon at (34,
// 18). Each strip is cut to the height that remains, so a low tab gets smaller strips and never
// negative ones.
void PadTypeTab::resized()
{
    const int w = getWidth(), h = getHeight();
    const int h1 = h - juce::jmin(h, 14);
    const int l = juce::jmin(h1, 14);
    label.setBounds(0, h1 - l, w, l);
    const int h2 = h1 - l;
    const int m = juce::jmin(h2, 14);
    iconBounds.setPosition(w / 2 - iconBounds.getWidth() / 2, m + (h2 - m) / 2 - iconBounds.getHeight() / 2);
}

void PadTypeTab::paintButton(juce::Graphics& g, bool, bool)
{
    const auto h = (float) getHeight();
    g.setGradientFill(isCurrentType ? juce::ColourGradient(juce::Colour(0xFF656565), 0, 0, juce::Colour(0xFF484848), 0, h, false)
                                    : juce::ColourGradient(juce::Colour(0xFF171717), 0, 0, juce::Colour(0xFF101010), 0, h, false));
    g.fillRect(getLocalBounds());
    if (icon != nullptr)
        icon->drawWithin(g, iconBounds.toFloat(), juce::RectanglePlacement::centred, isCurrentType ? 1.0f : 0.4f);
}
