// The on-board recordings prompt: when it opens, what "Continue" does to the listed
// transmitters and the current device, and "Don't ask me again".
#include "ShellPageRig.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/TessivLookAndFeel.h"
#include "ui/shell/OnboardRecordingsWindow.h"

#include "support/PixelProbe.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;
using R = juce::Rectangle<int>;

namespace {

// Tests the on-board recordings prompt on session entries filled by hand. Setting the session's
// list of transmitters out of their case opens the window, hides it or, when the user asked not to
// be asked, does its work at once. The effects are read back from the settings, the transmitter's
// massStorageState and currentDevice. Devices are held before the list is set, because the work
// can run inside that call. The last two tests check the layout and the drawn toggle text instead.
class OnboardPrompt : public ::testing::Test
{
protected:
    OnboardRecordingsComponent& ui() { return window.getComponent(); }
    // Callers check the window straight after this call without pumping messages, so the prompt
    // has to react while the property is being set.
    void list(std::vector<UID> uids) { args.session->transmittersOutOfCase.set(std::move(uids)); }
    void pressContinue()
    {
        // triggerClick only posts the click, so the messages must be pumped before its effects can
        // be checked.
        ui().continueButton.triggerClick();
        pumpMessages(30);
    }

    PageRig args;
    Property_Base<UID> currentDevice { BaseSessionInfo::noDevice };
    // Built from args and currentDevice, so it stays declared after them; it is then also
    // destroyed first.
    OnboardRecordingsWindow window { *args.session, args.settings, currentDevice };
    const UID transmitter { 11, 0x1001u };
    const UID receiver { 10, 0x1002u };
};

TEST_F(OnboardPrompt, ContinueOpensTheStorageAndChoosesTheOnlyDevice)
{
    args.Hold(0, transmitter);
    list({ transmitter });
    EXPECT_TRUE(window.shown.get());
    EXPECT_TRUE(window.isOnDesktop());

    // Ticked without a notification, so the setting can only become true through Continue reading
    // the toggle's state.
    ui().dontAskToggle.setToggleState(true, juce::dontSendNotification);
    pressContinue();
    EXPECT_TRUE(args.settings.dontAskAutomount.get());
    EXPECT_FALSE(window.shown.get());
    EXPECT_FALSE(window.isOnDesktop());
    EXPECT_EQ(args.session->GetWirelessInfo(transmitter).massStorageState.get(), MassStorageState::requested);
    EXPECT_EQ(currentDevice.get(), transmitter);
}

TEST_F(OnboardPrompt, WithAReceiverPresentTheCurrentDeviceStays)
{
    args.Hold(0, transmitter);
    // The receiver is held but not listed: its presence alone keeps currentDevice unset, while the
    // listed transmitter still gets its request.
    args.Hold(1, receiver);
    list({ transmitter });
    pressContinue();
    EXPECT_FALSE(args.settings.dontAskAutomount.get()) << "the box was not ticked";
    EXPECT_EQ(args.session->GetWirelessInfo(transmitter).massStorageState.get(), MassStorageState::requested);
    EXPECT_EQ(currentDevice.get(), BaseSessionInfo::noDevice);
}

TEST_F(OnboardPrompt, StorageThatEndedIsLeftAlone)
{
    args.Hold(0, transmitter);
    // Set before listing, so Continue meets a state that is already ended and must not turn it
    // back to requested.
    args.session->GetWirelessInfo(transmitter).massStorageState.set(MassStorageState::ended);
    list({ transmitter });
    pressContinue();
    EXPECT_EQ(args.session->GetWirelessInfo(transmitter).massStorageState.get(), MassStorageState::ended);
}

TEST_F(OnboardPrompt, OnceNotToBeAskedTheWorkIsDoneAtOnce)
{
    // Must be on before the list changes; list() alone then has the effects that Continue has
    // elsewhere.
    args.settings.dontAskAutomount.set(true);
    args.Hold(0, transmitter);
    list({ transmitter });
    EXPECT_FALSE(window.shown.get());
    EXPECT_FALSE(window.isOnDesktop());
    EXPECT_EQ(args.session->GetWirelessInfo(transmitter).massStorageState.get(), MassStorageState::requested);
    EXPECT_EQ(currentDevice.get(), transmitter);
}

TEST_F(OnboardPrompt, EveryShowAndHideUnticksTheBox)
{
    args.Hold(0, transmitter);
    list({ transmitter });
    ui().dontAskToggle.setToggleState(true, juce::dontSendNotification);
    // Hides the window without Continue, so the tick is dropped and never stored, as the last
    // check confirms.
    list({}); // unplugged
    EXPECT_FALSE(window.shown.get());
    EXPECT_FALSE(ui().dontAskToggle.getToggleState());
    list({ transmitter });
    EXPECT_TRUE(window.shown.get());
    EXPECT_FALSE(ui().dontAskToggle.getToggleState());
    EXPECT_FALSE(args.settings.dontAskAutomount.get());
}

TEST_F(OnboardPrompt, Layout)
{
    EXPECT_EQ(ui().getBounds().withZeroOrigin(), R(0, 0, 468, 200));
    EXPECT_EQ(ui().dontAskToggle.getBounds(), R(154, 97, 160, 20));
    EXPECT_EQ(ui().continueButton.getBounds(), R(159, 136, 149, 27));
    EXPECT_EQ(window.getTitleBarHeight(), 27);
    EXPECT_EQ(ui().continueButton.getComponentID(), "diagnosticsStyle");
    // At 120 high the button runs from 107 to 134, so its lower 14 pixels are cut off instead of
    // the button being squeezed.
    ui().setSize(468, 120);
    EXPECT_EQ(ui().continueButton.getBounds(), R(159, 107, 149, 27)) << "a row cut short keeps its control's height";
}

// "Don't ask me again" is drawn in the dialog's font (the message's, at 14 points): its ink as wide
// as that font draws the words.
TEST_F(OnboardPrompt, TheToggleIsInTheDialogsFont)
{
    // The columns of `area` that hold text (light on a dark ground): from the first to the last.
    const auto inkWidth = [](const juce::Image& image, juce::Rectangle<int> area) {
        int first = -1, last = -1;
        for (int x = area.getX(); x < area.getRight(); ++x)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                if (image.getPixelAt(x, y).getBrightness() > 0.5f)
                {
                    first = first < 0 ? x : first;
                    last = x;
                    // One bright pixel is enough to count the column; this leaves only the inner
                    // loop.
                    break;
                }
        // Both ends count: ink from column 12 to 80 is 69 wide. No ink gives 0.
        return first < 0 ? 0 : last - first + 1;
    };
    TessivLookAndFeel look;
    ui().setLookAndFeel(&look);
    const auto image = render(ui());
    // The look is a local that the window outlives, so it is detached before it goes.
    ui().setLookAndFeel(nullptr);

    juce::Image words(juce::Image::RGB, 300, 40, true);
    {
        juce::Graphics g(words);
        g.setColour(juce::Colours::white);
        g.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
        g.drawText(ui().dontAskToggle.getButtonText(), 10, 0, 280, 40, juce::Justification::centredLeft);
    }
    const int set = inkWidth(words, words.getBounds());
    // Without this, two empty drawings would both measure 0 and agree.
    ASSERT_GT(set, 50);
    // (Right of the tick box, which ends 21 px in.)
    EXPECT_NEAR(inkWidth(image, ui().dontAskToggle.getBounds().withTrimmedLeft(22)), set, 1);
}

} // namespace
