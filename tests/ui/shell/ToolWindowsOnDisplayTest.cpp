// The factory reset window and the on-board recordings prompt as a user meets them: real
// windows on a display of their own with a window manager, Escape pressed and the window
// manager's close (Alt+F4) sent with xdotool; neither closes them. Where they, and JUCE's own
// file chooser, come on the screen.
#include "ShellPageRig.h"

#include "devices/jobs/LumoFactoryResetter.h"
#include "ui/kit/WindowPlacement.h"
#include "ui/shell/FactoryResetWindow.h"
#include "ui/shell/OnboardRecordingsWindow.h"

#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/OwnDisplay.h"
#include "support/Tools.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

TEST(ToolWindows, EscapeAndTheWindowManagersCloseLeaveThemUp)
{
    if (! runOnOwnDisplay(true))
        return;
    XWindows x;
    ASSERT_TRUE(x.xdotool.isNotEmpty() && x.xwininfo.isNotEmpty()) << "xdotool and x11-utils (scripts/packages.txt)";

    PageRig args;
    platform::FakeClock clock;
    LumoFactoryResetter resetter { args.rig.hid, args.rig.jobThread, clock };
    FactoryResetWindow reset { args.rig.hid, resetter, args.rig.updater, *args.session, clock };
    Property_Base<BaseSessionInfo::UID> current { BaseSessionInfo::noDevice };
    OnboardRecordingsWindow prompt { *args.session, args.settings, current };

    reset.Open();
    args.session->transmittersOutOfCase.set({ BaseSessionInfo::UID(11, 0x2001u) });
    for (juce::DocumentWindow* window : std::initializer_list<juce::DocumentWindow*> { &reset, &prompt })
    {
        SCOPED_TRACE(window == &reset ? "factory reset" : "on-board recordings");
        ASSERT_TRUE(pollWhilePumping([&] { return x.mapped(*window); }));
        x.press(*window, "Escape");
        pumpMessages(300);
        EXPECT_TRUE(x.mapped(*window)) << "Escape leaves the window up";
        x.press(*window, "alt+F4");
        pumpMessages(300);
        EXPECT_TRUE(x.mapped(*window)) << "the window manager's close leaves the window up";
    }
    EXPECT_TRUE(reset.open.get());
    EXPECT_TRUE(prompt.shown.get());

    reset.getComponent().cancelButton.triggerClick();
    prompt.shown.set(false);
    EXPECT_TRUE(pollWhilePumping([&] { return reset.getPeer() == nullptr && prompt.getPeer() == nullptr; }));
    EXPECT_FALSE(reset.open.get());
}


// While the user works in another application, none of ours is active: the tool windows and JUCE's
// own file chooser still come over the main window, here away from the screen's centre, and not
// over the screen's centre.
TEST(ToolWindows, OpenOverTheMainWindowWhenNoWindowOfOursIsActive)
{
    if (! runOnOwnDisplay(true))
        return;
    XWindows x;
    ASSERT_TRUE(x.xdotool.isNotEmpty() && x.xwininfo.isNotEmpty()) << "xdotool and x11-utils (scripts/packages.txt)";
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;

    StandInMainWindow stand(screen.getTopLeft() + juce::Point<int>(20, 30), 700, 560);
    auto& main = stand.window;
    auto* content = &stand.content;
    ASSERT_TRUE(pollWhilePumping([&] { return x.mapped(main) && x.settled(main); }));

    PageRig args;
    platform::FakeClock clock;
    LumoFactoryResetter resetter { args.rig.hid, args.rig.jobThread, clock };
    FactoryResetWindow reset { args.rig.hid, resetter, args.rig.updater, *args.session, clock };
    Property_Base<BaseSessionInfo::UID> current { BaseSessionInfo::noDevice };
    OnboardRecordingsWindow prompt { *args.session, args.settings, current, content };
    const auto folder = makeTempFolder("tessiv-chooser");
    juce::FileChooser chooser("Choose", folder, "*");
    bool answered = false;

    struct Case
    {
        const char* name;
        std::function<juce::Component*()> open;
        std::function<void()> close;
    };
    const Case cases[] = {
        { "factory reset",
          [&]() -> juce::Component* {
              reset.Open(content);
              return &reset;
          },
          [&] { reset.getComponent().cancelButton.triggerClick(); } },
        { "on-board recordings",
          [&]() -> juce::Component* {
              args.session->transmittersOutOfCase.set({ BaseSessionInfo::UID(11, 0x2001u) });
              return &prompt;
          },
          [&] { prompt.shown.set(false); } },
        { "file chooser",
          [&]() -> juce::Component* {
              launchChooserOver(chooser, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                [&](const juce::FileChooser&) { answered = true; }, content);
              return dynamic_cast<juce::FileChooserDialogBox*>(juce::Component::getCurrentlyModalComponent());
          },
          [&] {
              juce::Component::getCurrentlyModalComponent()->exitModalState(0);
              pollWhilePumping([&] { return answered; });
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(x.leaveForAnotherApplication(main)) << "a window of ours is still active";
        juce::Component::SafePointer<juce::Component> window(c.open());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(pollWhilePumping([&] { return x.mapped(*window) && x.settled(*window); }));
        // (Where the window manager placed it elsewhere as it mapped it, it is put back within a
        // second.)
        pollWhilePumping([&] { return x.geometry(*window).getCentre().getDistanceFrom(x.geometry(main).getCentre()) <= 2; }, 3000);
        ASSERT_TRUE(x.settled(*window));
        const auto at = x.geometry(*window);
        const auto over = x.geometry(main);
        EXPECT_NEAR(at.getCentreX(), over.getCentreX(), 2) << at.toString() << " over " << over.toString();
        EXPECT_NEAR(at.getCentreY(), over.getCentreY(), 2) << at.toString() << " over " << over.toString();
        c.close();
        ASSERT_TRUE(pollWhilePumping([&] { return window == nullptr || window->getPeer() == nullptr || ! x.mapped(*window); }));
    }
    folder.deleteRecursively();
}
