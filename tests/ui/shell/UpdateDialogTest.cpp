// The application update dialog: its veil and panel over a 1200 x 649 window, and how it
// follows the application updater's signals and passes "Cancel" on.
#include "ui/kit/TextTable.h"
#include "ui/shell/TessivUpdateWindow.h"
#include "update/TessivAppUpdater.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using R = juce::Rectangle<int>;

namespace {

// Puts the dialog in a plain 1200 x 649 component and drives it by calling the updater's start and
// finish and setting its progress, then reads visibility, bounds and bar back. Each dialog test
// builds a rig of its own, so no run carries over into the next. Members are destroyed in reverse
// order, which takes the window down before its parent and the updater it was built from.
struct UpdateDialogRig
{
    UpdateDialogRig()
    {
        installTextTable();
        content.setSize(1200, 649);
        content.addChildComponent(window);
        window.setBounds(content.getLocalBounds());
    }
    TessivAppUpdater updater { juce::String(), juce::String() };
    juce::Component content;
    TessivUpdateWindow window { updater };
};

TEST(UpdateDialog, PanelIsCentredOverTheWindow)
{
    UpdateDialogRig rig;
    auto& panel = rig.window.getPanel();
    // Centred both ways: (1200 - 492) / 2 = 354 and (649 - 169) / 2 = 240.
    EXPECT_EQ(panel.getBounds(), R(354, 240, 492, 169));
    EXPECT_EQ(panel.status.getBounds(), R(0, 0, 492, 56));
    EXPECT_EQ(panel.progressBar.getBounds(), R(44, 72, 403, 24));
    EXPECT_EQ(panel.button->getBounds(), R(106, 116, 280, 49));
    EXPECT_EQ(panel.status.getText(), "Downloading...");
    EXPECT_EQ(panel.button->text.getText(), "Cancel");
    EXPECT_FALSE(rig.window.isOnDesktop()) << "a child of the main window's content";
    // addChildComponent adds without showing, so the dialog stays hidden until a run starts.
    EXPECT_FALSE(rig.window.isVisible());
}

TEST(UpdateDialog, FollowsTheUpdatersRun)
{
    UpdateDialogRig rig;
    auto& panel = rig.window.getPanel();
    rig.updater.updateStarted();
    EXPECT_TRUE(rig.window.isVisible());
    rig.updater.progress.set(0.4);
    EXPECT_DOUBLE_EQ(panel.progress, 0.4);

    rig.updater.updateStarted();
    EXPECT_TRUE(rig.window.isVisible()) << "a second start keeps the dialog up";
    EXPECT_DOUBLE_EQ(panel.progress, 0.0) << "and puts the bar back to 0";

    // Only the request is watched here: the updater's own reaction ends a run that is not there.
    int cancels = 0;
    rig.updater.cancelRequest.disconnect_all();
    // Declared after the rig and the counter, the scoped connection is cut before either goes
    // away.
    sigslot::scoped_connection counted = rig.updater.cancelRequest.connect([&] { ++cancels; });
    panel.button->triggerClick();
    // triggerClick only posts the click, so the message loop has to run before the count can
    // change.
    ASSERT_TRUE(pumpUntil([&] { return cancels == 1; }, 5000));
    EXPECT_TRUE(rig.window.isVisible()) << "up until the updater says the run has ended";

    rig.updater.updateFinished();
    EXPECT_FALSE(rig.window.isVisible());
}

TEST(UpdateDialog, EscapeAndTheCloseButtonLeaveItUp)
{
    UpdateDialogRig rig;
    rig.updater.updateStarted();
    static_cast<juce::Component&>(rig.window).keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    pumpMessages(30);
    EXPECT_TRUE(rig.window.isVisible());
    rig.window.closeButtonPressed();
    EXPECT_TRUE(rig.window.isVisible());
}

TEST(UpdateDialog, QuietButtonShowsAFaintFaceOnlyWhilePressed)
{
    TessivUpdateComponent::UpdateButton button(true);
    button.setSize(280, 49);
    for (bool down : { false, true })
    {
        juce::Image image(juce::Image::ARGB, 280, 49, true);
        juce::Graphics g(image);
        button.paintButton(g, false, down);
        const auto centre = image.getPixelAt(140, 24);
        // The image starts fully transparent, so this alpha is the button's own paint: 0x1a is 26
        // of 255, about a tenth.
        EXPECT_EQ(centre.getAlpha(), down ? 0x1a : 0) << down;
    }
}

} // namespace
