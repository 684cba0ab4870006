/*
 * Maps a slider position to one of sixteen fixed colours and back, for the headphone output named
 * by the shared channel number. User moves go through sliderValueChanged to that output's colour
 * property, and its reports return through valueChanged to the slider. The output is looked up at
 * each event, so whoever changes the channel must also call ShowColour to bring the slider along.
 * The popup owns the picker and only lends it to the dialog window.
 */
#include "ui/console/config/HeadphoneColorPicker.h"

#include "ui/kit/Palette.h"

const std::array<juce::Colour, 16>& HeadphoneColorPicker::colourList()
{
    static const std::array<juce::Colour, 16> list {
        juce::Colour(0xffd43580u), juce::Colour(0xff59dd20u), juce::Colour(0xff00c0e0u), juce::Colour(0xfffdba0eu),
        juce::Colour(0xffdd1919u), juce::Colour(0xffff7a00u), juce::Colour(0xffffb800u), juce::Colour(0xffffe600u),
        juce::Colour(0xff7ecc00u), juce::Colour(0xff00b800u), juce::Colour(0xff00daa6u), juce::Colour(0xff00cbf8u),
        juce::Colour(0xff0047ffu), juce::Colour(0xff7000ffu), juce::Colour(0xffad00ffu), juce::Colour(0xffff00e5u),
    };
    return list;
}

int HeadphoneColorPicker::indexOf(juce::Colour c)
{
    const auto& list = colourList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == c)
            return (int) i;
    return 0;
}

// Clamps, then truncates: cell 9 covers 9.0 up to just below 10.0, and the slider's top end, 16.0,
// lands in cell 15 instead of past the list.
int HeadphoneColorPicker::indexAt(double value)
{
    return (int) juce::jlimit(0.0, 15.0, value);
}

HeadphoneColorPicker::HeadphoneColorPicker(SvSyncTypes::Output& o, Property_Base<int>& channel)
    : output(o), pickerChannel(channel)
{
    // Listens to all outputs because the channel can change later; valueChanged drops reports from
    // the others.
    for (auto& h : output.headphones)
        h->headphoneColour.addListener(this);

    lookAndFeel = std::make_unique<ColorsSliderLookAndFeel>();
    lookAndFeel->colours.assign(colourList().begin(), colourList().end());
    lookAndFeel->colourCount = 16;

    slider.setLookAndFeel(lookAndFeel.get());
    slider.addListener(this);
    slider.setRange(0.0, (double) lookAndFeel->colourCount, 0.1);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    slider.setTitle(juce::translate("Headphone Color"));
    addAndMakeVisible(slider);
}

HeadphoneColorPicker::~HeadphoneColorPicker()
{
    for (auto& h : output.headphones)
        h->headphoneColour.removeListener(this);
    slider.removeListener(this);
    // The slider does not own its look, so it must let go of it before the reset below deletes it.
    slider.setLookAndFeel(nullptr);
    lookAndFeel.reset();
}

SyncProperty<juce::Colour>* HeadphoneColorPicker::colourOf(int channel) const
{
    if (channel < 0 || channel >= (int) output.headphones.size())
        return nullptr;
    return &output.headphones[(size_t) channel]->headphoneColour;
}

void HeadphoneColorPicker::paint(juce::Graphics& g)
{
    g.setGradientFill(juce::ColourGradient(paletteColour(130), 0.0f, 0.0f, paletteColour(128), 0.0f,
                                           (float) getHeight(), false));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 8.0f);
}

void HeadphoneColorPicker::resized()
{
    slider.setBounds(getLocalBounds());
}

// The half puts the thumb mid-cell: 0xff00b800 is entry 9, so the slider goes to 9.5, which
// indexAt reads back as 9.
void HeadphoneColorPicker::ShowColour(juce::Colour c)
{
    // Showing a colour writes nothing: only the user's moves do (a colour outside the list
    // would otherwise be replaced by the first one just by opening the picker).
    slider.setValue(indexOf(c) + 0.5, juce::dontSendNotification);
}

void HeadphoneColorPicker::sliderValueChanged(juce::Slider*)
{
    auto* colour = colourOf(pickerChannel.get());
    if (colour == nullptr)
        return;
    const auto chosen = colourList()[(size_t) indexAt(slider.getValue())];
    if (chosen != colour->get())
        colour->setAsync(chosen);
}

void HeadphoneColorPicker::valueChanged(SyncPropertyBase<juce::Colour>& p)
{
    auto* colour = colourOf(pickerChannel.get());
    if (colour == nullptr || &p != colour)
        return;
    // Compares colours, not positions, so a slider already in the right cell, say at 9.2, stays
    // there instead of jumping to 9.5.
    if (p.get() != colourList()[(size_t) indexAt(slider.getValue())])
        ShowColour(p.get());
}

// ---------------------------------------------------------------------------------------------

HeadphoneColorPopup::HeadphoneColorPopup(SvSyncTypes::Output& output, Property_Base<int>& pickerChannel)
    : juce::DialogWindow("Color Selection Slider", paletteColour(2), true, false, 1.0f)
{
    content = std::make_unique<HeadphoneColorPicker>(output, pickerChannel);
    setTitleBarButtonsRequired(juce::DocumentWindow::closeButton, false);
    setTitleBarHeight(0);
    setOpaque(false);
    setDraggable(false);
    setResizable(false, false);
    setContentNonOwned(content.get(), false);
}

HeadphoneColorPopup::~HeadphoneColorPopup()
{
    // The window holds a picker it does not own and must drop it before the picker is deleted.
    clearContentComponent();
    content.reset();
}

void HeadphoneColorPopup::resized()
{
    if (content != nullptr)
        content->setBounds(getLocalBounds());
}

void HeadphoneColorPopup::closeButtonPressed()
{
    setVisible(false);
}
