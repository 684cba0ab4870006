/*
 * Draws a storage medium's tile and sends mouse clicks and screen reader presses through the same
 * `press` function, so that an owner replacing it changes both. The selected state is read from
 * the shared current-device property when asked for.
 */
#include "ui/shell/StorageDevice.h"

#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"
#include "ui/shell/TilePictures.h"

StorageDevice::StorageDevice(BaseSessionInfo::UID uid, Property_Base<BaseSessionInfo::UID>& currentDevice, int kind,
                             juce::String name)
    : DeviceComponent(uid, {}), currentDevice(currentDevice),
      icon(makeTilePicture(kind == 0 ? TilePicture::memoryCard : TilePicture::usbDrive)), kind(kind),
      name(std::move(name))
{
    // The member is named through `this` because the parameter of the same name has been moved
    // from. A card called "A" is described as "A MicroSD".
    setDescription(this->name + " " + (kind != 0 ? "USB" : "MicroSD"));
}

void StorageDevice::mouseDown(const juce::MouseEvent&)
{
    // An owner may leave `press` empty, and calling an empty std::function throws.
    if (press)
        press();
}

std::unique_ptr<juce::AccessibilityHandler> StorageDevice::createAccessibilityHandler()
{
    // Named by its description.
    return AccessibleControl { .role = juce::AccessibilityRole::button,
                               .press = [this] {
                                   if (press)
                                       press();
                               },
                               .selected = [this] { return currentDevice.get() == uid; } }
        .handlerFor(*this);
}

void StorageDevice::paint(juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    g.setGradientFill(juce::ColourGradient(juce::Colour(0x00000000u), 0.0f, 0.0f, juce::Colour(0xff494949u), 0.0f,
                                           (float) H, false));
    g.fillRect(0, 0, W, H);
    if (icon != nullptr)
        icon->drawWithin(g, { 33.0f, 25.0f, 62.0f, 47.0f }, juce::RectanglePlacement::centred, 1.0f);
    g.setColour(paletteColour(1));
    // A card's name starts level with the icon's top at 25; a drive's is smaller and sits near the
    // icon's middle.
    if (kind == 0)
    {
        g.setFont(makeAppFont(0, 1.0f).withPointHeight(16.0f));
        g.drawText(name, 105, 25, 150, 22, juce::Justification::centredLeft, true);
    }
    else
    {
        g.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
        g.drawText(name, 105, 36, 150, 22, juce::Justification::centredLeft, true);
    }
}
