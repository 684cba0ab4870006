// The video console's settings entry page: its tiles and their actions, the sub-page of each UI
// mode, the "Loading" status while the console is locked and the stream profiles tile while it
// is live; headless on the page rig, the windows on the test command's display.
#include "ui/videoconsole/CambrelAudioMixerWindow.h"
#include "ui/videoconsole/CambrelAutoSwitching.h"
#include "ui/videoconsole/CambrelDeviceConfig.h"
#include "ui/videoconsole/CambrelSceneBuilderWindow.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/videoconsole/CambrelShowButton.h"
#include "ui/videoconsole/CambrelStreamProfiles.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessiv::test;

namespace {

using R = juce::Rectangle<int>;
const BaseSessionInfo::UID deskA { BaseSessionInfo::Cambrel, 0x7F000001u };
const BaseSessionInfo::UID deskB { BaseSessionInfo::Cambrel, 0x7F000002u };

struct EntryPageRig : PageRig
{
    SessionInfo& a = Hold(0, deskA);
    SessionInfo& b = Hold(1, deskB);
    Property_Base<CambrelUIMode> mode { CambrelUIMode::CambrelSettingsHome };
    Property_Base<juce::String> status;
    CambrelSettings page { *session, mode, status, settings };

    EntryPageRig()
    {
        a.name.set("Desk A");
        b.name.set("Desk B");
        page.setSize(889, 649);
    }
    CambrelInfo& consoleA() { return a.cambrelInfo.cambrel; }
};

} // namespace

TEST(CambrelEntryPage, PlacesTheShowButtonAndTheFiveTiles)
{
    EntryPageRig rig;
    auto& p = rig.page;
    EXPECT_EQ(p.showButton->getBounds(), R(18, 21, 165, 55));
    EXPECT_EQ(p.sceneBuilderTile->getBounds(), R(18, 97, 258, 185));
    EXPECT_EQ(p.audioMixerTile->getBounds(), R(299, 97, 258, 185));
    EXPECT_EQ(p.deviceConfigurationTile->getBounds(), R(580, 97, 258, 185));
    EXPECT_EQ(p.autoSwitchingTile->getBounds(), R(18, 303, 258, 185));
    EXPECT_EQ(p.streamProfilesTile->getBounds(), R(299, 303, 258, 185));
    for (juce::Component* sub : { (juce::Component*) p.deviceConfig.get(), (juce::Component*) p.autoSwitching.get(),
                                  (juce::Component*) p.streamProfiles.get() })
    {
        EXPECT_EQ(sub->getBounds(), R(0, 0, 889, 649));
        EXPECT_FALSE(sub->isVisible()) << "the mode is not applied at construction";
    }
    EXPECT_EQ(p.sceneBuilderTile->getButtonText(), "Scene Builder");
    EXPECT_EQ(p.streamProfilesTile->getButtonText(), "Stream Profiles");
    EXPECT_NE(p.sceneBuilderTile->windowMark, nullptr);
    EXPECT_NE(p.audioMixerTile->windowMark, nullptr);
    EXPECT_EQ(p.deviceConfigurationTile->windowMark, nullptr);
    EXPECT_EQ(p.sceneBuilderTile->iconWidth, 119);
    EXPECT_EQ(p.sceneBuilderTile->iconHeight, 61);

    // Narrower than 838: the right-most column shrinks first, then has no width.
    p.setSize(700, 649);
    EXPECT_EQ(p.deviceConfigurationTile->getBounds(), R(580, 97, 120, 185));
    p.setSize(500, 649);
    EXPECT_EQ(p.audioMixerTile->getWidth(), 500 - 18 - 258 - 23);
    EXPECT_EQ(p.deviceConfigurationTile->getWidth(), 0);
}

TEST(CambrelEntryPage, EachUIModeShowsItsSubPage)
{
    EntryPageRig rig;
    struct Case
    {
        int mode;
        bool deviceConfig, autoSwitching, streamProfiles;
    };
    const Case cases[] = {
        { 3, true, false, false }, { 1, false, true, false }, { 2, false, false, true },
        { 6, true, false, false }, { 0, false, false, false }, { 4, true, false, false },
    };
    for (const auto& c : cases)
    {
        rig.mode.set(CambrelUIMode(c.mode));
        EXPECT_EQ(rig.page.deviceConfig->isVisible(), c.deviceConfig) << c.mode;
        EXPECT_EQ(rig.page.autoSwitching->shown.get(), c.autoSwitching) << c.mode;
        EXPECT_EQ(rig.page.autoSwitching->isVisible(), c.autoSwitching) << c.mode;
        EXPECT_EQ(rig.page.streamProfiles->isVisible(), c.streamProfiles) << c.mode;
    }
}

TEST(CambrelEntryPage, TheModeTilesWriteTheirModes)
{
    EntryPageRig rig;
    rig.page.target.set(deskA);
    const std::pair<juce::Button*, int> cases[] = {
        { rig.page.deviceConfigurationTile.get(), 3 },
        { rig.page.autoSwitchingTile.get(), 1 },
        { rig.page.streamProfilesTile.get(), 2 },
    };
    for (const auto& [tile, mode] : cases)
    {
        rig.mode.set(CambrelUIMode::CambrelSettingsHome);
        tile->triggerClick();
        pumpMessages(30);
        EXPECT_EQ((int) rig.mode.get(), mode) << tile->getButtonText();
    }
}

TEST(CambrelEntryPage, ALockedConsoleReadsLoadingUntilItsLockIsLifted)
{
    EntryPageRig rig;
    rig.consoleA().targetLocked.set(CambrelInfo::LockType::locked);
    rig.page.target.set(deskA);
    EXPECT_EQ(rig.status.get(), "Loading");
    rig.consoleA().targetLocked.set(CambrelInfo::LockType::unlocked);
    EXPECT_TRUE(rig.status.get().isEmpty());
    rig.consoleA().targetLocked.set(CambrelInfo::LockType(7));
    EXPECT_EQ(rig.status.get(), "Loading");
    // Another console clears it, and the first one's lock no longer reaches the page.
    rig.page.target.set(deskB);
    EXPECT_TRUE(rig.status.get().isEmpty());
    rig.consoleA().targetLocked.set(CambrelInfo::LockType::unlocked);
    rig.consoleA().targetLocked.set(CambrelInfo::LockType::locked);
    EXPECT_TRUE(rig.status.get().isEmpty());
    rig.page.target.set(deskA);
    EXPECT_EQ(rig.status.get(), "Loading");
    rig.page.target.set(BaseSessionInfo::noDevice);
    EXPECT_TRUE(rig.status.get().isEmpty());
}

TEST(CambrelEntryPage, TheStreamProfilesTileIsDisabledWhileTheConsoleIsLive)
{
    EntryPageRig rig;
    auto& tile = *rig.page.streamProfilesTile;
    rig.consoleA().live.set(true);
    rig.page.target.set(deskA);
    EXPECT_FALSE(tile.isEnabled());
    EXPECT_NEAR(tile.getAlpha(), 89.0f / 255.0f, 1e-6f) << "0.35 held as a transparency of 166";

    FailureSnapshots shots;
    const auto image = shots.take(rig.page, "live");
    // The disabled tile's strip is the grey at 0.35 over the page's gradient; the enabled ones'
    // are the grey itself.
    const auto strip = [&](const juce::Button& t) { return t.getBounds().getBottomLeft() + juce::Point<int>(4, -4); };
    EXPECT_TRUE(pixelIs(image, strip(*rig.page.autoSwitchingTile).x, strip(*rig.page.autoSwitchingTile).y, 0xFF3D3D3D,
                        "enabled-strip", 1));
    const auto dim = image.getPixelAt(strip(tile).x, strip(tile).y);
    EXPECT_LT(dim.getRed(), 0x3D - 20) << "the disabled tile is dimmed";
    // The tiles' own colours: the scene builder's green frame, the window mark.
    EXPECT_TRUE(pixelIs(image, 18 + 69, 97 + 74, 0xFF1FEF81, "scene-builder-icon", 40));
    EXPECT_TRUE(pixelIs(image, 18 + 230, 97 + 21, 0xFFEACFFF, "window-mark", 48));
    EXPECT_TRUE(pixelIs(image, 18 + 129, 97 + 10, 0xFF000000, "tile-face", 1));

    // Live ends: clickable again; a target of no device leaves the tile as it was.
    rig.consoleA().live.set(false);
    EXPECT_TRUE(tile.isEnabled());
    EXPECT_FLOAT_EQ(tile.getAlpha(), 1.0f);
    rig.consoleA().live.set(true);
    rig.page.target.set(BaseSessionInfo::noDevice);
    EXPECT_FALSE(tile.isEnabled());
    rig.consoleA().live.set(false);
    EXPECT_FALSE(tile.isEnabled()) << "unbound";
}

TEST(CambrelEntryPage, TheWindowTilesOpenTheirWindowsAndATargetChangeClosesThem)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    EntryPageRig rig;
    juce::DocumentWindow host("host", juce::Colours::black, 0, true);
    host.setUsingNativeTitleBar(false);
    host.setContentNonOwned(&rig.page, true);
    host.setTopLeftPosition(50, 40);
    host.setVisible(true);
    // Target changes before the mixer window was first opened have no window of it to close.
    rig.page.target.set(deskB);
    rig.page.target.set(deskA);

    auto& scene = *rig.page.sceneBuilderWindow;
    rig.page.sceneBuilderTile->triggerClick();
    rig.page.audioMixerTile->triggerClick();
    pumpMessages(50);
    // The tile's first click made the mixer window: the one the page gives now is the one shown.
    auto& mixer = rig.page.audioMixer();
    for (CambrelWindow* w : { (CambrelWindow*) &scene, (CambrelWindow*) &mixer })
    {
        EXPECT_TRUE(w->isOnDesktop());
        EXPECT_EQ(w->windowDevice.get(), deskA);
        // Centred on the page, as far as the screen lets it: the whole window stays on it, 12
        // pixels in from its edges.
        const auto screen = rig.page.getParentMonitorArea().reduced(12, 12);
        const auto expected = w->getScreenBounds().withCentre(rig.page.getScreenBounds().getCentre()).constrainedWithin(screen);
        EXPECT_TRUE(screen.contains(w->getScreenBounds())) << w->getScreenBounds().toString();
        EXPECT_LE(std::abs(w->getScreenX() - expected.getX()), 1) << w->getScreenBounds().toString();
        EXPECT_LE(std::abs(w->getScreenY() - expected.getY()), 1) << w->getScreenBounds().toString();
    }
    EXPECT_EQ(scene.getContentComponent()->getWidth(), 1323);
    EXPECT_EQ(mixer.getContentComponent()->getWidth(), 1197);

    // Clicked again while open: the same console, not moved.
    scene.setTopLeftPosition(5, 5);
    const auto where = scene.getScreenBounds();
    rig.page.sceneBuilderTile->triggerClick();
    pumpMessages(50);
    EXPECT_EQ(scene.getScreenBounds(), where);

    // Any target change closes both, even to the same console's neighbour.
    rig.page.target.set(deskB);
    for (CambrelWindow* w : { (CambrelWindow*) &scene, (CambrelWindow*) &mixer })
    {
        EXPECT_FALSE(w->isOnDesktop());
        EXPECT_EQ(w->windowDevice.get(), BaseSessionInfo::noDevice);
    }
    host.clearContentComponent();
}
