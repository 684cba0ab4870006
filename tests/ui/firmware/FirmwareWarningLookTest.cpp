// The wireless warning's pages and the firmware window's look.
#include "ui/firmware/FirmwareUpdateLook.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace tessiv::test {
namespace {

using Warning = FirmwareUpdateComponent::WirelessWarning;

// The buttons of an alert box, in the order it holds them.
juce::Array<juce::TextButton*> alertButtons(juce::AlertWindow& alert)
{
    juce::Array<juce::TextButton*> out;
    // Children come in the order the window holds them, so an index in the result tells the
    // buttons apart; the cast skips children of other types.
    for (auto* child : alert.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*>(child))
            out.add(b);
    return out;
}

struct WarningTest : ::testing::Test
{
    Warning warning;
    int proceeded = 0;
    // Declared last, so it is destroyed first and the slot is cut off before the counter and the
    // warning go.
    sigslot::scoped_connection link = warning.proceed.connect([this] { ++proceeded; });

    WarningTest() { warning.setBounds(0, 0, 445, 350); }

    // All four buttons must fit the page asked about, so a mixed state fails for both values of
    // `ask`.
    bool page(bool ask) const
    {
        auto& w = const_cast<Warning&>(warning);
        return w.ReadyButton().isVisible() == ask && w.NotAllButton().isVisible() == ask
               && w.GoBackButton().isVisible() == ! ask && w.ContinueButton().isVisible() == ! ask;
    }
};

TEST_F(WarningTest, PagesAndTheirChoices)
{
    EXPECT_FALSE(warning.isVisible());
    warning.visible.set(true);
    EXPECT_TRUE(warning.isVisible());
    EXPECT_TRUE(page(true));

    // Not all devices at hand, then back: nothing starts, and the next showing asks again.
    warning.NotAllButton().triggerClick();
    pumpMessages();
    EXPECT_TRUE(page(false));
    warning.GoBackButton().triggerClick();
    pumpMessages();
    EXPECT_FALSE(warning.isVisible());
    EXPECT_EQ(proceeded, 0);
    // The warning was left on its second page; showing it again must bring back the first.
    warning.visible.set(true);
    EXPECT_TRUE(page(true));

    // Continue anyway: once.
    warning.NotAllButton().triggerClick();
    pumpMessages();
    warning.ContinueButton().triggerClick();
    pumpMessages();
    EXPECT_EQ(proceeded, 1);

    // Ready is shown by hand instead of reopening the warning, since just the signal matters here:
    // it raises the count from 1 to 2.
    warning.ReadyButton().setVisible(true);
    warning.ReadyButton().triggerClick();
    pumpMessages();
    EXPECT_EQ(proceeded, 2);
}

TEST_F(WarningTest, ButtonsSitAboveEachOtherAtTheBottom)
{
    // The pages share two places, as one button of each pair shows at a time. The upper ends at
    // 250 + 39 = 289, 6 pixels above the lower.
    EXPECT_EQ(warning.NotAllButton().getBounds(), juce::Rectangle<int>(39, 295, 367, 39));
    EXPECT_EQ(warning.GoBackButton().getBounds(), juce::Rectangle<int>(39, 295, 367, 39));
    EXPECT_EQ(warning.ReadyButton().getBounds(), juce::Rectangle<int>(39, 250, 367, 39));
    EXPECT_EQ(warning.ContinueButton().getBounds(), juce::Rectangle<int>(39, 250, 367, 39));
}

TEST(FirmwareLook, ButtonFillByState)
{
    juce::Component parent;
    juce::TextButton button("B");
    parent.addAndMakeVisible(button);
    const juce::Colour blue(0xff5394f6);
    using Look = FirmwareUpdateComponent::LookAndFeel;

    EXPECT_EQ(Look::buttonFill(button, blue, false), blue);
    // Down: each channel divided by 1.1, truncated.
    EXPECT_EQ(Look::buttonFill(button, blue, true), juce::Colour((juce::uint8) (0x53 * 10 / 11), (juce::uint8) (0x94 * 10 / 11),
                                                                 (juce::uint8) (0xf6 * 10 / 11), (juce::uint8) 0xff));
    // Disabled, by itself or through a parent: half opacity.
    button.setEnabled(false);
    EXPECT_EQ(Look::buttonFill(button, blue, false).getAlpha(), 0x80);
    // Enabled again, so the next halving can come from the parent alone.
    button.setEnabled(true);
    parent.setEnabled(false);
    EXPECT_EQ(Look::buttonFill(button, blue, false).getAlpha(), 0x80);
}

TEST(FirmwareLook, ConfirmationHasNoAndYesWithTheirKeys)
{
    FirmwareUpdateComponent::LookAndFeel look;
    // The caller owns the returned window. A third label and a count of 3 are passed, yet two
    // buttons come out.
    std::unique_ptr<juce::AlertWindow> alert(look.createAlertWindow("Are you sure?", "Message", "No", "Yes", "Third",
                                                                    juce::MessageBoxIconType::NoIcon, 3, nullptr));
    ASSERT_EQ(alert->getNumButtons(), 2);
    const auto buttons = alertButtons(*alert);
    // Fatal, because juce::Array gives null for an index past its end and the lines below
    // dereference both entries.
    ASSERT_EQ(buttons.size(), 2);
    auto* no = buttons[0];
    auto* yes = buttons[1];
    EXPECT_EQ(no->getButtonText(), "No");
    EXPECT_EQ(yes->getButtonText(), "Yes");
    EXPECT_EQ(look.getAlertWindowButtonHeight(), 33);

    const auto widths = look.getWidthsForTextButtons(*alert, buttons);
    EXPECT_EQ(widths, (juce::Array<int> { 112, 112 }));
    EXPECT_EQ(yes->findColour(juce::TextButton::buttonColourId), juce::Colour(0xffc20000));
    EXPECT_EQ(no->findColour(juce::TextButton::buttonColourId), juce::Colour(0xff7a7a7a));

    struct Case
    {
        juce::KeyPress key;
        int result;
    };
    for (const auto& c : { Case { juce::KeyPress(juce::KeyPress::escapeKey), 0 },
                           Case { juce::KeyPress(juce::KeyPress::returnKey), 1 } })
    {
        std::unique_ptr<juce::AlertWindow> box(look.createAlertWindow("T", "M", "No", "Yes", {},
                                                                      juce::MessageBoxIconType::NoIcon, 2, nullptr));
        // 0 and 1 are both real results, so -1 marks "not answered yet".
        int result = -1;
        // The last argument keeps the box from deleting itself when dismissed; the unique_ptr owns
        // it.
        box->enterModalState(false, juce::ModalCallbackFunction::create([&result](int r) { result = r; }), false);
        EXPECT_TRUE(static_cast<juce::Component&>(*box).keyPressed(c.key));
        // The modal callback arrives through the message loop, not from within keyPressed().
        ASSERT_TRUE(pumpUntil([&result] { return result != -1; }));
        EXPECT_EQ(result, c.result);
    }
}

} // namespace
} // namespace tessiv::test
