// The factory reset window and the on-board recordings prompt as a user meets them: real
// windows on a display of their own with a window manager, Escape pressed and the window
// manager's close (Alt+F4) sent with xdotool; neither closes them.
#include "ShellPageRig.h"

#include "devices/jobs/LumoFactoryResetter.h"
#include "ui/shell/FactoryResetWindow.h"
#include "ui/shell/OnboardRecordingsWindow.h"

#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/OwnDisplay.h"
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

