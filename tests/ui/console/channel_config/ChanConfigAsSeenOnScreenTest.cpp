// The channel configuration dialog as a user sees and uses it in the real main window (xdotool
// under openbox), on one start of the application: strip 4's configure button on a console whose
// channel uses preset 3 and whose source has no colour yet; then the presets page.
#include "ui/console/channel_config/MicSelector.h"
#include "ui/console/channel_config/PresetSelector.h"
#include "ui/console/channel_config/ProcessingOnScreen.h"
#include "ui/kit/Palette.h"

#include "support/OwnDisplay.h"
#include "support/PixelProbe.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

constexpr int openChannel = 3;

juce::ValueTree consoleForTheDialog()
{
    auto root = consoleWithBasicProcessing();
    auto presets = root.getOrCreateChildWithName("FXPRESETS", nullptr);
    presets.removeAllChildren(nullptr);
    for (int index = 0; index < 5; ++index)
    {
        SvSyncEffects::ChannelProcessingPreset p;
        p.name = "Preset " + juce::String(index);
        presets.appendChild(juce::ValueTree("FXPRESET")
                                .setProperty("fxPresetIdx", index, nullptr)
                                .setProperty("fxPresetContents", p.toText(), nullptr),
                            nullptr);
    }
    getChildOfTypeAt(root, "CHANNEL", openChannel).setProperty("channelCurrentFxPreset", 3, nullptr);
    // No colour yet: the console's default, ARGB 0, as the console at rest sends it.
    getChildOfTypeAt(root, "INPUTSOURCE", openChannel).setProperty("inputColour", "00000000", nullptr);
    return root;
}

// How many pixels of `area` are at least as bright as `level` in each channel.
int brightPixels(const juce::Image& image, juce::Rectangle<int> area, int level)
{
    int n = 0;
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt(x, y);
            n += c.getRed() >= level && c.getGreen() >= level && c.getBlue() >= level ? 1 : 0;
        }
    return n;
}

} // namespace

TEST(ChanConfigAsSeenOnScreen, ASourceWithoutColourAndTheCurrentPresetAsTheUserFirstMeetsThem)
{
    if (! runOnOwnDisplay(true))
        return;
    ProcessingOnScreen s;
    s.console = &s.app.plug<SimulatedConsole>({ QuorVendorId, 0x30, "BRAVIX-P", "bravix-p" });
    s.console->loadState(consoleForTheDialog());
    ASSERT_TRUE(s.app.start() && s.app.makeCurrent("BRAVIX-P"));
    auto& host = *s.app.host().bravixSettings;
    ASSERT_TRUE(pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); }));
    auto* home = dynamic_cast<BravixHomePanelBravixTamlo*>(host.homePage.get());
    ASSERT_TRUE(home != nullptr && pollWhilePumping([&] { return home->audioSetupButton->isEnabled(); })
                && s.app.consoleLinkDrained());
    s.app.click(*home->audioSetupButton);
    ASSERT_TRUE(pollWhilePumping([&] {
        return host.audioSetupPage != nullptr && host.audioSetupPage->isShowing() && host.audioSetupPage->strips.size() == 9;
    }));
    s.dialog = s.app.content().chanConfigPopup.get();
    s.app.click(host.audioSetupPage->strips[(size_t) openChannel]->configureButton);
    ASSERT_TRUE(pollWhilePumping([&] { return s.dialog->isShowing() && s.dialog->channelIndex.get() == openChannel; }))
        << "no channel configuration; the screen is in " << s.app.screenshot("seen-open").getFullPathName();
    auto& panel = *s.dialog->bravixContent;
    auto& tab = s.tab();
    auto& setup = *s.dialog->bravixSourceSetup;

    // A source with no colour yet: the header's icon, the lit page dot and the chosen microphone
    // are drawn in a colour that shows on the dark face, not in black.
    {
        FailureSnapshots snapshots;
        const auto face = snapshots.take(panel, "no-colour");
        EXPECT_GT(brightPixels(face, panel.iconArea, 0x70), 30) << "the header's icon";
        const auto dot = panel.getLocalArea(panel.pageDots.get(), panel.pageDots->DotArea(openChannel));
        EXPECT_GT(brightPixels(face, dot.withSizeKeepingCentre(4, 4), 0x50), 0) << "the lit page dot";
        MicSelectButton* chosen = nullptr;
        for (auto& b : setup.micSelector->buttons)
            if (b != nullptr && b->selected && b->isShowing())
                chosen = b.get();
        ASSERT_NE(chosen, nullptr);
        const auto corner = panel.getLocalArea(chosen, juce::Rectangle<int>(3, 3, 4, 4));
        EXPECT_GT(brightPixels(face, corner, 0x50), 0) << "the chosen microphone's ground";
    }

    // The presets page lights the console's current preset of the channel, and only that one.
    ASSERT_TRUE(pollWhilePumping([&] { return tab.presetsToggle->isShowing(); }));
    s.app.click(*tab.presetsToggle);
    ASSERT_TRUE(pollWhilePumping([&] { return tab.presetSelector->isShowing() && tab.presetSelector->items.size() == 5; }))
        << "no presets; the screen is in " << s.app.screenshot("seen-presets").getFullPathName();
    for (auto& row : tab.presetSelector->items)
        EXPECT_EQ(row->selected, row->index == 3) << "preset " << row->index;
    {
        FailureSnapshots snapshots;
        const auto lit = snapshots.take(*tab.presetSelector->items[3], "preset-3");
        EXPECT_TRUE(pixelIs(lit, 4, 4, paletteColour(112).getARGB(), "lit row", 2));
    }
}
