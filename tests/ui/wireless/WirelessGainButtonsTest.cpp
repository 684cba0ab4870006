// The receiver's fine gain square, driven with mouse presses on its halves as a user presses it,
// and the preset button's name and arrow.
#include "support/MessageLoop.h"
#include "support/PixelProbe.h"
#include "platform/Announcer.h"
#include "ui/kit/TextTable.h"
#include "ui/wireless/WirelessGainButtons.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using Step = WirelessDevice::OutputFineGain;

namespace {

// Presses and releases the mouse at x on the square, as the mouse source would deliver it.
void pressAt(WirelessFineGainButton& button, int x)
{
    // Only x matters to the callers; y is fixed at 28, half the square's height. The handlers are
    // called directly, so the press reaches the button without any hit test by the window.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> at((float) x, 28.0f);
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent down(source, at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                &button, &button, now, at, now, 1, false);
    const juce::MouseEvent up(source, at, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &button, &button, now, at, now, 1, false);
    button.mouseDown(down);
    button.mouseUp(up);
}

// Puts a 56 pixel square in a real desktop window, because the button's announcements depend on
// its being visible, and captures what is announced. The announcer is declared before the window
// and the button, so it is still installed while they are destroyed.
struct FineGainSquare : ::testing::Test
{
    FineGainSquare()
    {
        installTextTable();
        window.setBounds(0, 0, 100, 100);
        window.addAndMakeVisible(button);
        button.setBounds(10, 10, 56, 56);
        window.addToDesktop(0);
        window.setVisible(true);
    }
    // Takes the window off the desktop while the button is still its child. The button is then
    // destroyed before the window, as it is declared after it.
    ~FineGainSquare() override { window.removeFromDesktop(); }

    std::shared_ptr<platform::FakeAnnouncer> announcer = std::make_shared<platform::FakeAnnouncer>();
    platform::ScopedAnnouncer installed { announcer };
    juce::Component window;
    WirelessFineGainButton button;
};

} // namespace

// A step s stands for -30 + 3 * s decibels: step 7 gives -9 and step 10 gives 0. Values outside 0
// to 10 give an empty text, not a number beyond the scale.
TEST(GainStepTexts, StepsAreThreeDecibelsFromMinusThirty)
{
    const char* texts[] = { "-30", "-27", "-24", "-21", "-18", "-15", "-12", "-9", "-6", "-3", "0" };
    for (int s = 0; s <= 10; ++s)
        EXPECT_EQ(gainStepText(s), texts[s]) << s;
    for (int s : { -1, 11, 255 })
        EXPECT_TRUE(gainStepText(s).isEmpty()) << s;
}

TEST_F(FineGainSquare, TheLeftHalfStepsDownTheRightHalfUpAndBothEndsHold)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE(button.isShowing());
    struct Case
    {
        int from, x, to;
    };
    // The centre line (x = 28 of 56) belongs to the left half.
    const Case cases[] = { { 5, 10, 4 }, { 5, 28, 4 }, { 5, 29, 6 }, { 5, 50, 6 },
                           { 0, 5, 0 },  { 1, 5, 0 },  { 10, 50, 10 }, { 9, 50, 10 }, { 10, 5, 9 } };
    // The starting value is set before the counter is connected, so only changes made by the press
    // are counted. At an end, such as step 0 pressed at x 5, the value stays and no signal is
    // sent.
    for (const auto& c : cases)
    {
        button.value.set(Step(c.from));
        int changes = 0;
        sigslot::scoped_connection counting = button.value.changed.connect([&](Step) { ++changes; });
        pressAt(button, c.x);
        EXPECT_EQ((int) button.value.get(), c.to) << "from " << c.from << " at x " << c.x;
        EXPECT_EQ(changes, c.from == c.to ? 0 : 1) << "from " << c.from << " at x " << c.x;
    }
}

TEST_F(FineGainSquare, ShowsTheNumberItsSignAndWhichIconsWork)
{
    struct Case
    {
        int step;
        const char* digits;
        bool sign, minus, plus;
        const char* description;
    };
    // The number is shown without its sign, which has a label of its own. Step 3 is -30 + 9 = -21,
    // so it shows "21" with the sign visible. Step 12 has no text, which leaves two spaces in its
    // description.
    const Case cases[] = {
        { 10, "0", false, true, false, "Output Gain Fine 0 decibels" },
        { 0, "30", true, false, true, "Output Gain Fine Negative 30 decibels" },
        { 3, "21", true, true, true, "Output Gain Fine Negative 21 decibels" },
        { 9, "3", true, true, true, "Output Gain Fine Negative 3 decibels" },
        // A device value past the steps: no number, the sign, no plus.
        { 12, "", true, true, false, "Output Gain Fine Negative  decibels" },
    };
    for (const auto& c : cases)
    {
        button.value.set(Step(c.step));
        EXPECT_EQ(button.valueLabel.getText(), c.digits) << c.step;
        EXPECT_EQ(button.minusSignLabel.isVisible(), c.sign) << c.step;
        EXPECT_EQ(button.minusButton.isEnabled(), c.minus) << c.step;
        EXPECT_EQ(button.plusButton.isEnabled(), c.plus) << c.step;
        EXPECT_EQ(button.getDescription(), c.description) << c.step;
    }
    // The icons sit 3 pixels from the lower corners; the sign right before the centred number.
    EXPECT_EQ(button.minusButton.getBounds(), juce::Rectangle<int>(3, 43, 10, 10));
    // The square is 56 wide, so an icon of 10 with a margin of 3 starts at 56 - 3 - 10 = 43.
    EXPECT_EQ(button.plusButton.getBounds(), juce::Rectangle<int>(43, 43, 10, 10));
    // The loop ended on step 12, which has no digits. The sign's place depends on the width of the
    // number, so one with digits is set first.
    button.value.set(Step(0));
    const int t = (int) std::ceil(button.valueLabel.getFont().getStringWidthFloat("30"));
    // The sign's label runs from the left edge to 5 pixels past the start of the centred number.
    // If "30" were 20 pixels wide, that would be (56 - 20) / 2 + 5 = 23.
    EXPECT_EQ(button.minusSignLabel.getBounds(), juce::Rectangle<int>(0, 12, (56 - t) / 2 + 5, 18));
}

TEST_F(FineGainSquare, EachNewStepIsAnnouncedWhileShowing)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    button.value.set(Step(10));
    // Setting the starting value may itself be announced, so the list is emptied before counting.
    announcer->said.clear();
    pressAt(button, 5);
    pressAt(button, 5);
    // A value set by code is announced like a pressed one. The two presses went from 10 to 9 and
    // 8, so this is the third change.
    button.value.set(Step(10));
    ASSERT_EQ(announcer->said.size(), 3u);
    EXPECT_EQ(announcer->said[0].text, "Output Gain Fine Negative 3 decibels");
    EXPECT_EQ(announcer->said[1].text, "Output Gain Fine Negative 6 decibels");
    EXPECT_EQ(announcer->said[2].text, "Output Gain Fine 0 decibels");
    EXPECT_EQ(announcer->said[0].priority, platform::Announcer::Priority::medium);

    // Nothing is said for a square nobody sees, nor for a click that changes nothing.
    window.setVisible(false);
    button.value.set(Step(4));
    window.setVisible(true);
    button.value.set(Step(10));
    announcer->said.clear();
    // Step 10 is the upper end, so a press on the right half leaves the value alone.
    pressAt(button, 50);
    EXPECT_TRUE(announcer->said.empty());
}

TEST_F(FineGainSquare, PaintsAGreyRimAroundTheDarkFace)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    const auto image = render(button);
    // The first point is on the outermost row, where the rim is; the second is 5 pixels in from
    // the left, on the face.
    EXPECT_TRUE(pixelIs(image, 28, 0, 0xFF656565, "fine-gain"));
    EXPECT_TRUE(pixelIs(image, 5, 25, 0xFF444548, "fine-gain"));
}

TEST(PresetGainButton, NameOverTheArrowDimmedWhenDisabled)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    WirelessPresetGainButton button;
    button.setSize(56, 56);
    EXPECT_EQ(button.getImageBounds(), juce::Rectangle<float>(22.0f, 33.0f, 10.0f, 10.0f));
    // With one colour for the face in every state, the only difference left between the two
    // pictures is how the name and arrow are drawn.
    button.offColour = button.onColour = button.fillColour = juce::Colour(0xFF444548);
    button.borderColour = juce::Colour(0xFF656565);
    button.setButtonText("GH5");
    const auto enabled = render(button);
    button.setEnabled(false);
    const auto disabled = render(button);
    // The name's band (y 15 on) holds bright text only while enabled.
    auto brightest = [](const juce::Image& image) {
        // The rows stop at 27, above the arrow that starts at 33, and the columns keep 5 pixels
        // from each side. The rim has to stay out: its brightness is 101 / 255, about 0.4, which
        // would pass the lower limit below without any text.
        float b = 0.0f;
        for (int y = 15; y < 28; ++y)
            for (int x = 5; x < 51; ++x)
                b = std::max(b, image.getPixelAt(x, y).getBrightness());
        return b;
    };
    EXPECT_GT(brightest(enabled), 0.9f);
    EXPECT_LT(brightest(disabled), 0.75f);
    // The face alone has a brightness of 72 / 255, about 0.28, so a value above 0.3 shows that the
    // dimmed name is still drawn.
    EXPECT_GT(brightest(disabled), 0.3f);
}
