/*
 * Follows colourPickChannel: each change looks up the source of that channel, binds sourceColour
 * to the source's colour and moves the slider to the matching swatch. In the other direction, a
 * slider move writes the swatch through sourceColour. A channel number outside 0 to 8 means closed
 * and releases the binding; the popup requests this by writing -1 when a click lands beside the
 * picker.
 */
#include "ui/console/audio_setup/ChannelColorPicker.h"

#include "console/ConsoleDomains.h"
#include "console/Channel.h"
#include "console/SvIds.h"
#include "ui/kit/Palette.h"

namespace {
constexpr int noPickedSourceNode = -2;
} // namespace

ChannelColorPicker::ChannelColorPicker(Property_Base<int>& picker, SyncMultiClient& c)
    : colourPickChannel(picker), client(c)
{
    setOpaque(false);
    slider.setLookAndFeel(&sliderLook);
    slider.addListener(this);
    slider.setOpaque(false);
    slider.setSliderStyle(juce::Slider::LinearHorizontal);
    slider.setRange(0.0, 11.0, 1.0);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    addAndMakeVisible(slider);
    // The signal reports changes only, so the handler is also called once by hand to take up the
    // value the property already has.
    channelConnection = colourPickChannel.changed.connect([this](int) { OnPickerChannelChanged(); });
    OnPickerChannelChanged();
}

ChannelColorPicker::~ChannelColorPicker()
{
    // The slider must let go of sliderLook and of this listener before the members are destroyed.
    slider.removeListener(this);
    slider.setLookAndFeel(nullptr);
}

void ChannelColorPicker::OnPickerChannelChanged()
{
    const int n = colourPickChannel.get();
    if (n < 0 || n > 8)
    {
        sourceColour.reset();
        return;
    }
    int c = -1;
    {
        // A temporary property is enough here: only the source code is needed, and the colour
        // binding made below is the one that lasts.
        SyncProperty<InputSourceType> source(client, n, SyncPath { SvIds::CHANNEL }, SvIds::channelInputSource,
                                             ConsoleDomains::channelInputSource, InputSourceType::none);
        c = (int) source.get();
    }
    // Following a new channel shows its colour; the slider is moved without telling anyone.
    sourceColour = std::make_unique<SyncProperty<juce::Colour>>(client, c < 0 || c > 15 ? noPickedSourceNode : c,
                                                                SyncPath { SvIds::INPUTSOURCE }, SvIds::inputColour,
                                                                ConsoleDomains::inputColour, juce::Colour());
    // Codes 0 to 6, the inputs and linked pairs, get 13 slider positions (0 to 12); all others get
    // 12 (0 to 11). A channel without a source passes -1 and is bound to noPickedSourceNode.
    sliderLook.SetColourIndex(c < 0 || c > 15 ? -1 : c);
    slider.setRange(0.0, (c >= 0 && c <= 6) ? 12.0 : 11.0, 1.0);
    const auto current = sourceColour->get();
    int position = 0;
    for (int i = 0; i < (int) sliderLook.colours.size(); ++i)
        if (sliderLook.colours[(std::size_t) i].getARGB() == current.getARGB())
        {
            position = i;
            break;
        }
    slider.setValue(position, juce::dontSendNotification);
    resized();
    repaint();
}

void ChannelColorPicker::sliderValueChanged(juce::Slider* s)
{
    if (s != &slider || sourceColour == nullptr || sliderLook.colours.empty())
        return;
    // The slider's range is set apart from the list's size, so the position is clamped to the last
    // swatch before it is used as an index.
    const int v = juce::jlimit(0, (int) sliderLook.colours.size() - 1, (int) slider.getValue());
    const auto chosen = sliderLook.colours[(std::size_t) v];
    // Choosing the colour the source already has writes nothing.
    if (chosen.getARGB() != sourceColour->get().getARGB())
        sourceColour->setAsync(chosen);
}

void ChannelColorPicker::paint(juce::Graphics& g)
{
    g.setGradientFill(makeGradientFromColours(getLocalBounds().toFloat(), gradientColoursForType(3), false));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 8.0f);
}

void ChannelColorPicker::resized()
{
    slider.setBounds(getLocalBounds());
}

ChannelColorPopup::ChannelColorPopup(Property_Base<int>& pick, SyncMultiClient& client)
    : juce::DialogWindow("ColorPicker", juce::Colour(0x00ffffff), false, false, 1.0f),
      colourPickChannel(pick),
      picker(pick, client)
{
    // The base constructor was told not to add the window to the desktop and not to close on
    // Escape, so whoever creates the popup has to show it.
    setTitleBarButtonsRequired(juce::DocumentWindow::closeButton, false);
    setUsingNativeTitleBar(false);
    setTitleBarHeight(0);
    setOpaque(false);
    setResizable(false, false);
    setContentNonOwned(&picker, false);
    hideConnection = hideSignal.connect([this] { Hide(); });
}

ChannelColorPopup::~ChannelColorPopup()
{
    // The picker is a member that the window does not own, so it is taken out before members and
    // base class are destroyed.
    clearContentComponent();
}

void ChannelColorPopup::mouseDown(const juce::MouseEvent& e)
{
    if (colourPickChannel.get() == -1)
        return;
    const auto where = e.getEventRelativeTo(this).getPosition();
    if (! picker.getBoundsInParent().contains(where))
        colourPickChannel.set(-1);
}

void ChannelColorPopup::paint(juce::Graphics&)
{
}

void ChannelColorPopup::resized()
{
    // The base class lays out the content first, so the picker's own bounds must be set
    // afterwards. In a window 600 wide and 100 high, the picker lands at x 45, y 28, with a width
    // of 224 and a height of 35.
    juce::DialogWindow::resized();
    auto area = getLocalBounds();
    area.removeFromBottom(37);
    auto row = area.removeFromBottom(35);
    row.removeFromLeft(45);
    row.removeFromRight(331);
    picker.setBounds(row);
}

void ChannelColorPopup::closeButtonPressed()
{
    Hide();
}
