// The scene builder's live picture on a driver too old for it, as a user meets it: the application
// under openbox with Mesa told to offer OpenGL 3.1 and GLSL 1.40 only (below the picture's 3.2 and
// 1.50), a simulated console on the loopback, the scene builder opened from the console's tile.
// The picture cannot be drawn, and the preview says so, with its help link, in place of black.
#include "ui/videoconsole/CambrelSceneBuilderComponent.h"
#include "ui/videoconsole/CambrelSceneBuilderWindow.h"
#include "ui/videoconsole/RTSPComponent.h"
#include "ui/videoconsole/VideoPanel.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tessiv::test;

TEST(OldOpenGLOnScreen, BelowOpenGL32ThePreviewShowsTheMissingSupportNoticeAndItsLink)
{
    if (! runOnOwnDisplay(true))
        return;
    // Read by Mesa when the first context is made, in this process only.
    ::setenv("MESA_GL_VERSION_OVERRIDE", "3.1", 1);
    ::setenv("MESA_GLSL_VERSION_OVERRIDE", "140", 1);
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    network.answerAs("Studio Desk", "ZBL-0085", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    ASSERT_TRUE(app.start());
    auto* page = showConsolePage(app, "ZBL-0085");
    ASSERT_NE(page, nullptr);
    auto* window = openSceneBuilder(app, *page);
    ASSERT_NE(window, nullptr);
    const KeepsPointerMoving moving(app.x);
    auto& preview = *window->content->preview;
    auto& live = *preview.liveView;
    EXPECT_TRUE(pollWhilePumping([&] { return ! preview.openGLSupported.get(); }))
        << "the context was taken for one that draws the picture; "
        << app.screenshot("old-gl-supported").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return live.notice.isShowing() && live.helpLink.isShowing(); }))
        << app.screenshot("old-gl-no-notice").getFullPathName();
    EXPECT_EQ(live.notice.getText(), "MISSING OPENGL SUPPORT");
    ::unsetenv("MESA_GL_VERSION_OVERRIDE");
    ::unsetenv("MESA_GLSL_VERSION_OVERRIDE");
}
