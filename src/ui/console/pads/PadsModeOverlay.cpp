/*
 * Draws a half-transparent sheet with a centred message panel, and its Continue button sets the
 * current console's transfer mode to pad storage. Visibility follows showSignal alone; the button
 * does not hide the cover itself.
 */
#include "ui/console/pads/PadsModeOverlay.h"

#include "ui/console/pads/PadArtwork.h"
#include "ui/kit/Fonts.h"

PadsModeOverlay::PadsModeOverlay(Session& deviceSession, Property_Base<BaseSessionInfo::UID>& currentDevice)
{
    setOpaque(false);
    // The first flag makes the cover take clicks, so they do not reach what lies below; the second
    // lets the button receive its own.
    setInterceptsMouseClicks(true, true);
    showConnection = showSignal.connect([this](bool v) { setVisible(v); });
    icon = padArtwork("pad-transfer.svg");
    continueButton.setButtonText(juce::translate("Continue"));
    continueButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFFD6D6D6));
    continueButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xFF000000));
    continueButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xFF000000));
    // Both references are kept for the button's lifetime and must outlive it. The device is looked
    // up at each click, so the console current at that moment is switched.
    continueButton.onClick = [&deviceSession, &currentDevice] {
        deviceSession.FindDevice(currentDevice.get()).info.consoleCommon.transferMode.set(TransferModeType::padStorage);
    };
    addAndMakeVisible(continueButton);
}

PadsModeOverlay::~PadsModeOverlay() = default;

void PadsModeOverlay::resized()
{
    // Uses the same 336 by 236 panel as paint, so change both together. The button is centred: 29
    // + 278 + 29 = 336.
    continueButton.setBounds((getWidth() - 336) / 2 + 29, (getHeight() - 236) / 2 + 186, 278, 34);
}

void PadsModeOverlay::paint(juce::Graphics& g)
{
    const int x0 = (getWidth() - 336) / 2, y0 = (getHeight() - 236) / 2;
    g.fillAll(juce::Colour(0x80000000));
    g.setColour(juce::Colour(0xFF3A3A3A));
    g.fillRoundedRectangle(juce::Rectangle<int>(x0, y0, 336, 236).toFloat(), 12.0f);
    if (icon != nullptr)
        icon->drawWithin(g, juce::Rectangle<int>(x0 + 145, y0 + 16, 46, 39).toFloat(), juce::RectanglePlacement::centred,
                         1.0f);
    g.setColour(juce::Colour(0xFF2B2B2B));
    g.fillRect(x0, y0 + 71, 336, 1);
    g.setColour(juce::Colour(0xFF505050));
    g.fillRect(x0, y0 + 72, 336, 1);
    g.setColour(juce::Colour(0xFFFFFFFF));
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(18.0f));
    g.drawFittedText(message, { x0 + 13, y0 + 110, 310, 36 }, juce::Justification::centred, 2, 0.0f);
}
