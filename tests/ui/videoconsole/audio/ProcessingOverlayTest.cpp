// The audio processing page's overlay: which panels each mode shows and activates, and the
// three ways it closes (its button, a press outside the page, the keyboard focus leaving it),
// with and without `holdOpen`. The overlay lies in a window of its own on the test display, so
// that focus changes run as JUCE makes them.
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingComponent.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingOverlay.h"
#include "ui/videoconsole/audio/DelayPanel.h"
#include "ui/videoconsole/audio/LevorixPanel.h"
#include "ui/videoconsole/audio/SourceNavigation.h"

#include "ui/videoconsole/audio/MixerRig.h"
#include "support/MessageLoop.h"
#include "support/OwnDisplay.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace processingOverlayTest {

using Mode = CambrelAudioProcessingOverlay::ModeType;
using Source = CambrelInfo::AudioSourceType;

struct OverlayRig : MixerRig
{
    Property_Base<BaseSessionInfo::UID> device { deskA };
    Property_Base<CambrelInfo::MixType> mix { CambrelInfo::MixType(0) };
    CambrelDialogues dialogues;
    juce::Component window;
    juce::TextEditor outside;
    CambrelAudioProcessingOverlay overlay { *session, device, mix, dialogues };
    CambrelAudioProcessingComponent& page() { return *overlay.page; }

    OverlayRig()
    {
        place(4, 0);
        place(9, 1);
        window.setSize(1080, 600);
        outside.setBounds(0, 560, 200, 30);
        window.addAndMakeVisible(outside);
        overlay.setBounds(0, 0, 1080, 518);
        window.addChildComponent(overlay);
        window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        window.setVisible(true);
        pumpMessages(20);
    }
    ~OverlayRig() { window.removeFromDesktop(); }

    void openSource(int s)
    {
        overlay.selectedSource.set((Source) s);
        overlay.mode.set(Mode::Source);
    }
    bool isOpen() const { return overlay.mode.get() != Mode::None && overlay.isVisible(); }
    void pressAt(juce::Point<int> p)
    {
        const auto screen = overlay.localPointToGlobal(p).toFloat();
        overlay.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), {}, 0.0f,
                                           0.0f, 0.0f, 0.0f, 0.0f, &overlay, &overlay, juce::Time(), screen,
                                           juce::Time(), 1, false));
    }
};


TEST(ProcessingOverlay, ShowsAndActivatesThePanelOfItsMode)
{
    OverlayRig rig;
    EXPECT_FALSE(rig.overlay.isVisible());
    struct Case
    {
        Mode mode;
        bool levorix, delay, navigation;
    };
    for (const auto& c : { Case { Mode::Levorix, true, false, false }, Case { Mode::Delay, false, true, false },
                           Case { Mode::Source, false, false, true }, Case { Mode::Levorix, true, false, false },
                           Case { Mode::None, false, false, false } })
    {
        SCOPED_TRACE((int) c.mode);
        rig.overlay.mode.set(c.mode);
        EXPECT_EQ(rig.overlay.isVisible(), c.mode != Mode::None);
        EXPECT_EQ(rig.page().levorixPanel->active.get(), c.levorix);
        EXPECT_EQ(rig.page().levorixPanel->isVisible(), c.levorix);
        EXPECT_EQ(rig.page().delayPanel->active.get(), c.delay);
        EXPECT_EQ(rig.page().delayPanel->isVisible(), c.delay);
        EXPECT_EQ(rig.page().navigation->isVisible(), c.navigation);
    }
    EXPECT_EQ(rig.page().getBounds(), juce::Rectangle<int>(110, 8, 859, 431));
    EXPECT_EQ(rig.page().navigation->getBounds(), juce::Rectangle<int>(351, 11, 156, 69));
    EXPECT_EQ(rig.page().delayPanel->getBounds(), juce::Rectangle<int>(0, 89, 859, 342));
}

TEST(ProcessingOverlay, ClosesByItsButtonAndByAPressOutsideThePage)
{
    OverlayRig rig;
    rig.openSource(9);
    ASSERT_TRUE(rig.isOpen());
    rig.pressAt({ 300, 200 }); // on the page's background
    EXPECT_TRUE(rig.isOpen());
    rig.pressAt({ 50, 200 }); // on the dimmed mixer
    EXPECT_FALSE(rig.isOpen());
    EXPECT_EQ((int) rig.overlay.selectedSource.get(), -1) << "closed means -1, not 27";

    rig.overlay.mode.set(Mode::Delay);
    ASSERT_TRUE(rig.isOpen());
    rig.page().buttonClicked(&rig.page().closeButton);
    EXPECT_FALSE(rig.isOpen());
}

TEST(ProcessingOverlay, ClosesWhenTheFocusLeavesUnlessHeldOpen)
{
    // (On a display of its own: a window of another test on a shared one may take the focus.)
    if (! runOnOwnDisplay(false))
        return;
    OverlayRig rig;
    rig.overlay.mode.set(Mode::Delay);
    pumpMessages(10);
    ASSERT_TRUE(rig.isOpen());
    EXPECT_TRUE(rig.overlay.hasKeyboardFocus(true));

    // Within the page the focus may move freely.
    rig.page().delayPanel->valueEditor.grabKeyboardFocus();
    EXPECT_TRUE(rig.isOpen());

    // A panel moving the focus itself holds the page open.
    rig.overlay.holdOpen.set(true);
    rig.outside.grabKeyboardFocus();
    EXPECT_TRUE(rig.isOpen());
    rig.overlay.holdOpen.set(false);

    // The window handing the keyboard to another window (a pop-up menu of the page, clicked)
    // leaves nothing focused: the user is still on the page.
    rig.overlay.grabKeyboardFocus();
    auto* peer = rig.window.getPeer();
    ASSERT_NE(peer, nullptr);
    peer->handleFocusLoss();
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), nullptr);
    EXPECT_TRUE(rig.isOpen()) << "the window's focus went to another window";
    peer->handleFocusGain();
    EXPECT_TRUE(rig.isOpen());

    rig.overlay.grabKeyboardFocus();
    rig.outside.grabKeyboardFocus();
    EXPECT_FALSE(rig.isOpen());
}

TEST(ProcessingOverlay, StaysOpenWhenTheDelayDisablesItsFocusedButton)
{
    // (On a display of its own: a window of another test on a shared one may take the focus.)
    if (! runOnOwnDisplay(false))
        return;
    OverlayRig rig;
    rig.consoleA().audioDelay.valueMs.set(1);
    rig.consoleA().audioDelay.displayUnit.set(CambrelInfo::AudioDelayUnit::milliseconds);
    rig.overlay.mode.set(Mode::Delay);
    auto& minus = rig.page().delayPanel->minusButton;
    minus.setWantsKeyboardFocus(true);
    minus.grabKeyboardFocus();
    ASSERT_TRUE(minus.hasKeyboardFocus(false));
    rig.page().delayPanel->buttonClicked(&minus);
    EXPECT_EQ(rig.consoleA().audioDelay.valueMs.get(), 0);
    EXPECT_FALSE(minus.isEnabled());
    EXPECT_TRUE(rig.isOpen());
    EXPECT_FALSE(rig.overlay.holdOpen.get());
}

} // namespace processingOverlayTest
