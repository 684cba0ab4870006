/*
 * Draws a fixed, disabled tile whose picture, two lines of text and busy bar are placed from the
 * same margins, so paint() and resized() have to change together.
 */
#include "ui/shell/UsbCambrelDevice.h"

#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/shell/DevicePresentation.h"

#include <algorithm>

UsbCambrelDevice::UsbCambrelDevice()
    : DeviceComponent(BaseSessionInfo::usbVideoConsole, {}),
      picture(createArtworkDrawable(devicePictureOfType(BaseSessionInfo::Cambrel)))
{
    setEnabled(false);
    // The bar's value stays at -1, outside 0 to 1, which makes a JUCE progress bar show its
    // endless busy animation.
    addAndMakeVisible(busyBar);
}

void UsbCambrelDevice::resized()
{
    const int w = std::max(0, getWidth() - 30), h = std::max(0, std::min(getHeight(), 90) - 30);
    // Centres the bar under the picture's 65-wide column at x = 32. On a 300 x 90 tile, h is 60
    // and the bar lands at (34, 75), right below the picture.
    busyBar.setBounds(15 + std::min(17, w) + (std::min(65, w - 17) - 60) / 2, 50 + (h - 10) / 2, 60, 10);
}

void UsbCambrelDevice::paint(juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    // Content height stops growing at a tile height of 90, where the text rows are 20 high; the
    // background still fills the full height.
    const int h = std::max(0, std::min(H, 90) - 30);
    const int t = h / 3;
    g.setGradientFill(juce::ColourGradient(juce::Colour(0x00000000u), 0.0f, 0.0f, juce::Colour(0xff494949u), 0.0f,
                                           (float) H, false));
    g.fillRect(0, 0, W, H);
    if (picture != nullptr)
        picture->drawWithin(g, juce::Rectangle<int>(32, 15, 65, h).toFloat(), juce::RectanglePlacement::centred, 0.5f);
    g.setColour(juce::Colour(0x80ffffffu));
    g.setFont(makeAppFont(1, 1.0f).withPointHeight(14.0f));
    g.drawText("Cambrel", 107, 15, W - 122, t, juce::Justification::centredLeft, true);
    g.setColour(juce::Colour(0x80b4b4b4u));
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
    g.drawText("USB", 107, 15 + t, W - 122, std::min(t, h - t), juce::Justification::centredLeft, true);
}
