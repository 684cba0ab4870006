/*
 * Draws and runs the chooser for a wireless unit's button mode. The three free functions map a
 * mode number and device type to an icon, a text and the list of modes on offer, and the popover
 * turns that list into one clickable item per mode. Show rebuilds the items before it opens the
 * call-out, because the box takes its size from them. A click looks up the target device again,
 * writes the mode into its record and closes the box.
 */
#include "ui/wireless/WirelessButtonModePopOver.h"

#include "session/TessivSession.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/CallOut.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

std::unique_ptr<juce::Drawable> buttonModeIcon(int mode, int deviceType)
{
    std::unique_ptr<juce::Drawable> icon;
    switch (mode)
    {
        case 0:
            // This icon is used as drawn. The others are recoloured after loading, and only if
            // loading gave a drawable, so a missing picture ends as null and the item shows its
            // text alone.
            if (deviceType == BaseSessionInfo::LumoRx)
                return createArtworkDrawable("mode-backlight.svg");
            if ((icon = createArtworkDrawable("mode-none.svg")) != nullptr)
                icon->replaceColour(juce::Colours::black, juce::Colour(0xFF848484));
            return icon;
        case 1:
            if ((icon = createArtworkDrawable("mode-marker.svg")) != nullptr)
                icon->replaceColour(juce::Colours::black, juce::Colour(0xFF498F37));
            return icon;
        case 2:
            if ((icon = createArtworkDrawable("mode-mute.svg")) != nullptr)
                icon->replaceColour(juce::Colours::white, juce::Colour(0xFFFF5C00));
            return icon;
        case 3:
            if ((icon = createArtworkDrawable("mode-record.svg")) != nullptr)
                icon->replaceColour(juce::Colour(0xFF848484), paletteColour(26));
            return icon;
        default: return nullptr;
    }
}

juce::String buttonModeText(int mode, int deviceType)
{
    switch (mode)
    {
        case 0: return juce::translate(deviceType == BaseSessionInfo::LumoRx ? "Backlight" : "None");
        case 1: return juce::translate("MARKER");
        case 2: return juce::translate("MUTE");
        case 3: return juce::translate("Record");
        default: return {};
    }
}

// The order of each list is the order on screen from top to bottom. An unknown type or product
// gives an empty list, and the popover then has no items and no height.
std::vector<int> buttonModesOffered(int t, int productId)
{
    switch (t)
    {
        case 5: return { 1, 0 };
        case 6: return { 2, 1, 3, 0 };
        case 10:
        case 13: return { 0, 1, 3 };
        case 11:
        case 12: return { 0, 1, 2 };
        case 14: return { 0, 1 };
        case 19:
        case 20:
            if (productId == 99)
                return { 0, 1 };
            if (productId == 86 || productId == 95)
                return { 0, 1, 2 };
            return {};
        default: return {};
    }
}

// ---- Item --------------------------------------------------------------------------------------

WirelessButtonModePopOver::Item::Item(int m, juce::String t, std::unique_ptr<juce::Drawable> i, bool s)
    : juce::Button({}), mode(m), text(std::move(t)), icon(std::move(i)), selected(s)
{
    setDescription(text);
    setToggleable(true);
    setToggleState(selected, juce::dontSendNotification);
}

void WirelessButtonModePopOver::Item::paintButton(juce::Graphics& g, bool over, bool)
{
    // The bottom pixel is left unpainted, which separates this item from the next.
    const int h = getHeight() - 1;
    auto colour = juce::Colour(selected ? 0xFF353535 : 0xFF545554);
    // Hovering moves each channel a little towards white: 0x35 is 53, and 255 - 202 / 1.1 gives
    // 71.
    if (over)
        colour = juce::Colour((juce::uint8) (255 - (255 - colour.getRed()) / 1.1),
                              (juce::uint8) (255 - (255 - colour.getGreen()) / 1.1),
                              (juce::uint8) (255 - (255 - colour.getBlue()) / 1.1));
    g.setColour(colour);
    g.fillRect(0, 0, getWidth(), h);
    const auto font = makeAppFont(1, 1.0f).withPointHeight(12.0f);
    g.setFont(font);
    g.setColour(juce::Colours::white);
    if (icon == nullptr)
    {
        g.drawText(text, 0, 0, getWidth(), h, juce::Justification::centred, true);
        return;
    }
    // c is the left edge of a 15 wide icon cell. At the normal width of 116 it is 80, or 75 for
    // mode 2, and the text ends 7 before it. The 11 x 16 icon of mode 1 lands at x 82, y 10.
    const int c = getWidth() - 21 - (mode == 2 ? 5 : 0) - 15;
    const int boxW = mode == 1 ? 11 : mode == 2 ? 14 : 15;
    const int boxH = mode == 1 ? 16 : mode == 2 ? 20 : 15;
    const juce::Rectangle<int> box(c + (15 - boxW) / 2, (h - boxH) / 2, boxW, boxH);
    icon->drawWithin(g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    g.drawText(text, 0, 0, std::max(c - 7, 0), h, juce::Justification::centredRight, true);
}

// ---- Popover -----------------------------------------------------------------------------------

WirelessButtonModePopOver::WirelessButtonModePopOver(TessivSession& s, Property_Base<BaseSessionInfo::UID>& t)
    : session(s), target(t)
{
}

WirelessButtonModePopOver::~WirelessButtonModePopOver()
{
    removeAllChildren();
}

void WirelessButtonModePopOver::Dismiss()
{
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->exitModalState(0);
}

void WirelessButtonModePopOver::Update()
{
    // Counts down because removing a child shifts the ones after it. The children are detached
    // here and destroyed by the clear that follows, as the vector owns them.
    for (int i = getNumChildComponents(); --i >= 0;)
        removeChildComponent(i);
    items.clear();
    const auto uid = target.get();
    const int t = (int) uid.type;
    auto& info = session.FindDevice(uid).info;
    const int current = (int) info.buttonMode.get();
    for (const int mode : buttonModesOffered(t, (int) info.transmitterProductId.get()))
    {
        auto item = std::make_unique<Item>(mode, buttonModeText(mode, t), buttonModeIcon(mode, t), mode == current);
        item->onClick = [this, mode] {
            // Reads the target when clicked rather than using the uid from the rebuild, so the
            // write goes to the device the page points at now.
            session.FindDevice(target.get()).info.buttonMode.set(WirelessDevice::ButtonModeType(mode));
            Dismiss();
        };
        addAndMakeVisible(*item);
        items.push_back(std::move(item));
    }
    setSize(itemWidth, itemHeight * (int) items.size());
    // setSize calls resized only when the size differs. With as many items as before, the new ones
    // would otherwise get no bounds.
    resized();
}

void WirelessButtonModePopOver::Show(juce::Rectangle<int> area)
{
    Dismiss();
    Update();
    // The call-out owns this plain wrapper, and the popover is only its child. Closing the box
    // destroys the wrapper and leaves the popover alive for the next Show.
    auto content = std::make_unique<juce::Component>();
    content->setSize(getWidth(), getHeight());
    setTopLeftPosition(0, 0);
    content->addAndMakeVisible(this);
    auto& box = launchCallOut(std::move(content), area);
    box.setAlwaysOnTop(true);
    box.setArrowSize(0.0f);
}

void WirelessButtonModePopOver::resized()
{
    int y = 0;
    int remaining = getHeight();
    for (auto& item : items)
    {
        const int h = std::min(remaining, itemHeight);
        item->setBounds(0, y, getWidth(), h);
        y += h;
        remaining -= h;
        // The one pixel gaps come out of the total height. Three items in 114 pixels get 38, 38
        // and 36.
        const int gap = std::min(remaining, 1);
        y += gap;
        remaining -= gap;
    }
}
