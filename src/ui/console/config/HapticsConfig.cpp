/*
 * Offers three exclusive choices for one synced setting, each with a picture, a button and a
 * caption. A click sends the choice to the property, and valueChanged marks the matching button,
 * recolours the captions and announces the choice. Buttons, captions and colours share the index 0
 * to 2, which is also cast to and from HapticMode, so their order must stay in step with that
 * type. The positions that paint uses are worked out in resized.
 */
#include "ui/console/config/HapticsConfig.h"

#include "console/ConsoleDomains.h"
#include "platform/Announcer.h"
#include "ui/console/ConsoleSvg.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace {

// A hand with its index finger on a control.
const char* const hapticHandSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 70 103">
<path fill="#fff" d="M27 6a6 6 0 0 1 12 0v36l3-1a6 6 0 0 1 7 4l1 1a6 6 0 0 1 8 3l1 1a6 6 0 0 1 9 5v21c0 14-10 27-25 27h-6c-9 0-15-4-20-11L3 69a6 6 0 0 1 9-8l9 9h6z"/>
</svg>)";

// Three arcs of vibration above the finger.
const char* const hapticArcsSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 41 33">
<g fill="none" stroke="#0085ff" stroke-width="3.2" stroke-linecap="round">
<path d="M13 29a9 9 0 0 1 15 0"/><path d="M7 21a17 17 0 0 1 27 0"/><path d="M2 13a25 25 0 0 1 37 0"/>
</g></svg>)";

// A clock: feedback only while the control is held.
const char* const hapticClockSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 33">
<circle cx="16" cy="17" r="14" fill="none" stroke="#ffd90f" stroke-width="3"/>
<path d="M16 9v9h7" fill="none" stroke="#ffd90f" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>
</svg>)";

constexpr int hapticHandWidth = 69, hapticHandHeight = 102;
constexpr int hapticArcWidth = 40, hapticArcHeight = 32;
constexpr int hapticClockSize = 32;

void drawHapticIcon(juce::Graphics& g, juce::Drawable* icon, juce::Point<int> centre, int w, int h)
{
    if (icon != nullptr)
        icon->drawWithin(g, juce::Rectangle<int>(centre.x - w / 2, centre.y - h / 2, w, h).toFloat(),
                         juce::RectanglePlacement::centred, 1.0f);
}

} // namespace

HapticsConfig::HapticsConfig(SyncMultiClient& client)
{
    haptics = std::make_unique<SyncProperty<HapticMode>>(client, SyncPath { "SYSTEM" }, "systemHapticSetting",
                                                         ConsoleDomains::systemHapticSetting, HapticMode::Off);
    haptics->addListener(this);

    offButton = std::make_unique<DeviceConfigButton>();
    onHoldButton = std::make_unique<DeviceConfigButton>();
    alwaysOnButton = std::make_unique<DeviceConfigButton>();
    handIcon = consoleSvg(hapticHandSvg);
    arcIcon = consoleSvg(hapticArcsSvg);
    clockIcon = consoleSvg(hapticClockSvg);
    setOpaque(false);

    // Set before the loop below, which uses the captions as the buttons' descriptions. The line
    // breaks are part of the translation keys.
    captions = { juce::translate("No\nHaptic\nFeedback"), juce::translate("Haptic\nFeedback\nOn Hold"),
                 juce::translate("Haptic\nFeedback\nAlways On") };
    captionColours.fill(paletteColour(70));

    for (int v = 0; v < 3; ++v)
    {
        auto* b = buttonOf(v);
        // Only sends the value; the button's active mark is left to valueChanged.
        b->onClick = [this, v] { haptics->setAsync((HapticMode) v); };
        b->setDescription(captions[(size_t) v]);
        addAndMakeVisible(*b);
    }
    // Marks the present value at once. The component is not on screen yet during construction, so
    // nothing is announced.
    valueChanged(*haptics);
}

// Stops the notifications first, then destroys the buttons before the property that their click
// handlers use.
HapticsConfig::~HapticsConfig()
{
    haptics->removeListener(this);
    alwaysOnButton.reset();
    onHoldButton.reset();
    offButton.reset();
    haptics.reset();
}

// The one place that maps a value to its button. Null for other values is relied on by
// valueChanged, which then announces nothing.
DeviceConfigButton* HapticsConfig::buttonOf(int value) const
{
    switch (value)
    {
        case 0: return offButton.get();
        case 1: return onHoldButton.get();
        case 2: return alwaysOnButton.get();
        default: return nullptr;
    }
}

void HapticsConfig::valueChanged(SyncPropertyBase<HapticMode>& property)
{
    if (&property != haptics.get())
        return;
    // A value outside 0 to 2 matches no index, so all three buttons become inactive and all
    // captions take the unselected colour.
    const int v = (int) haptics->get();
    for (int i = 0; i < 3; ++i)
    {
        auto* b = buttonOf(i);
        b->active = i == v;
        b->repaint();
        captionColours[(size_t) i] = paletteColour(i == v ? 64 : 70);
    }
    if (auto* selected = buttonOf(v); selected != nullptr && isShowing())
        platform::announcer().announce(selected->getDescription() + juce::translate(" selected"),
                                       platform::Announcer::Priority::medium);
    repaint();
}

// Centres the columns on the quarter lines of the width. At 800, q is 200 and the hands are
// centred at 200, 400 and 600, at height 139. The first button then spans 171 to 233 across and
// 219 to 281 down, and its caption starts 20 pixels below, at 301. Heights are fixed and do not
// follow the component's own.
void HapticsConfig::resized()
{
    const int q = getWidth() / 4;
    for (int i = 0; i < 3; ++i)
    {
        const int x = (i + 1) * q;
        handCentres[(size_t) i] = { x, hapticHandHeight / 2 + 88 };
        auto* b = buttonOf(i);
        b->setBounds(x + 2 - 31, 250 - 31, 62, 62);
        captionAreas[(size_t) i] = { x - 55, b->getBottom() + 20, 120, 100 };
    }
    // Arcs belong to the second and third columns only, and the clock to the second, which sets
    // the three choices apart. At a width of 800 the arcs are centred at 388 and 588 and the clock
    // at 430.
    arcCentres = { juce::Point<int>(2 * q - 12, hapticArcHeight / 2 + 78), juce::Point<int>(3 * q - 12, hapticArcHeight / 2 + 78) };
    clockCentre = { 2 * q + 30, hapticClockSize / 2 + 86 };
}

void HapticsConfig::paint(juce::Graphics& g)
{
    // Hands are drawn first, so the arcs and the clock lie on top where they overlap.
    for (const auto& c : handCentres)
        drawHapticIcon(g, handIcon.get(), c, hapticHandWidth, hapticHandHeight);
    for (const auto& c : arcCentres)
        drawHapticIcon(g, arcIcon.get(), c, hapticArcWidth, hapticArcHeight);
    drawHapticIcon(g, clockIcon.get(), clockCentre, hapticClockSize, hapticClockSize);

    g.setFont(makeAppFont(0, 1.0f).withPointHeight(18.0f));
    for (size_t i = 0; i < 3; ++i)
    {
        g.setColour(captionColours[i]);
        // Allows three lines, as many as each untranslated caption has.
        g.drawFittedText(captions[i], captionAreas[i], juce::Justification::centred, 3, 0.0f);
    }
}
