// The square setting button and the high-pass button that the wireless and USB pages share.
#include "support/PixelProbe.h"
#include "ui/wireless/HpfControl.h"
#include "ui/wireless/SettingsButton.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

void colour(ColouredDrawableButton& b)
{
    b.offColour = juce::Colour(0xFF444548);
    b.onColour = juce::Colour(0xFF4681CD);
    b.borderColour = juce::Colour(0xFF656565);
    b.fillColour = juce::Colour(0xFF444548);
}

// Neither edge is included, so adjacent areas share no pixels. The 0.9 threshold passes over the
// colours set above: the brightest, 0xFF4681CD, has brightness 205 / 255, about 0.8, so what
// counts is near-white text or picture.
int whitePixels(const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt(x, y).getBrightness() > 0.9f ? 1 : 0;
    return n;
}

} // namespace

TEST(HpfControlPicture, LeavesTheTopAndBottomFree)
{
    // The numbers fit 32 pixels kept free above and 10 below: 56 - 32 - 10 = 14. A height of 38
    // would give -4, and the expected height is 0.
    EXPECT_EQ(HpfControl::pictureArea(56, 56), juce::Rectangle<int>(0, 32, 56, 14));
    EXPECT_TRUE(HpfControl::pictureArea(56, 30).isEmpty());
    EXPECT_EQ(HpfControl::pictureArea(40, 38), juce::Rectangle<int>(0, 32, 40, 0));
    for (int kind : { 0, 1, 2 })
        EXPECT_NE(makeInputPicture(kind), nullptr) << kind;
    EXPECT_EQ(makeInputPicture(3), nullptr);
}

TEST(HpfControlPicture, AClickFlipsItsOwnStateFirst)
{
    HpfControl button(1);
    bool seen = false;
    // The state is read inside the handler, so a flip that came after onClick would leave seen
    // false.
    button.onClick = [&] { seen = button.getToggleState(); };
    button.triggerClick();
    // triggerClick only posts a message; without running the loop the handler would not have been
    // called by the check.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_TRUE(seen);
}

TEST(SettingButtonFaces, OnOffDisabledAndTheirTexts)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    SettingsButton button;
    colour(button);
    button.setSize(56, 56);
    button.setButtonText("Merged");
    auto off = render(button);
    EXPECT_TRUE(pixelIs(off, 10, 10, 0xFF444548, "settings-button-off"));
    EXPECT_TRUE(pixelIs(off, 28, 0, 0xFF656565, "settings-button-off"));
    EXPECT_GT(whitePixels(off, { 0, 37, 56, 14 }), 0);

    button.setToggleState(true, juce::dontSendNotification);
    auto on = render(button);
    EXPECT_TRUE(pixelIs(on, 10, 10, 0xFF4681CD, "settings-button-on"));

    // Disabled: the face at half alpha over the backdrop, the text no longer white.
    juce::Component parent;
    parent.setSize(56, 56);
    parent.addAndMakeVisible(button);
    // A component counts as disabled when its parent is, so the button's own flag stays untouched.
    // Its toggle is still on from the step before.
    parent.setEnabled(false);
    auto disabled = render(button);
    EXPECT_EQ(whitePixels(disabled, { 0, 37, 56, 14 }), 0);

    HpfControl hpf(0);
    colour(hpf);
    hpf.setSize(56, 56);
    hpf.setEnabled(false);
    auto hpfImage = snapshot(hpf, "hpf-control-disabled");
    // The picture keeps full opacity while the face is dimmed.
    EXPECT_GT(whitePixels(hpfImage, { 0, 32, 56, 14 }), 0);
    EXPECT_EQ(whitePixels(hpfImage, { 0, 0, 56, 32 }), 0);
}
