// The streaming console's quick setup on the page rig: what each preset shows, the table of
// where the sources go, the layout in its band, and the presentation switch.
#include "ui/console/vocalo/VocaloQuickSetup.h"
#include "ui/console/vocalo/CustomMixes.h"

#include "console/DeviceViews.h"
#include "support/MessageLoop.h"
#include "support/PageRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

struct QuickSetupRig
{
    explicit QuickSetupRig(int preset)
    {
        rig.console.state.appendChild(juce::ValueTree("AUDIO").setProperty("activeVocaloMixPreset", preset, nullptr),
                                      nullptr);
        rig.console.state.appendChild(juce::ValueTree("SYSTEM").setProperty("presenterMode", false, nullptr), nullptr);
        EXPECT_TRUE(rig.syncConsole());
        misc = std::make_unique<SvSyncTypes::MiscSystem>(*rig.session->syncClient);
        page = std::make_unique<VocaloQuickSetup>(*rig.session->syncClient, uiMode, infoSignal, *misc);
        page->setSize(720, 330);
    }

    PageRig rig;
    Property_Base<BravixUIMode> uiMode { BravixMain };
    sigslot::signal_st<bool> infoSignal;
    std::unique_ptr<SvSyncTypes::MiscSystem> misc;
    std::unique_ptr<VocaloQuickSetup> page;
};

TEST(VocaloQuickSetup, EachPresetShowsItsButtonDescriptionTableAndSwitch)
{
    struct Case
    {
        int preset;
        int selectedButton; // -1: none
        int descriptor;     // the type shown; 99: none
        bool table, presenter;
    };
    const Case cases[] = {
        { 0, 0, 0, true, false },  { 1, 1, 1, true, true },    { 2, 2, 2, true, false },
        { 3, 3, 3, true, false },  { -1, -1, -1, false, false },
        // A preset no page knows is shown as the custom mix (the console plays none of the presets).
        { 9, -1, -1, false, false }, { -2, -1, -1, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.preset);
        QuickSetupRig q(c.preset);
        auto& page = *q.page;
        for (auto* b : page.mixProfileButtons)
            EXPECT_EQ(b->selected.get(), b->kind == c.selectedButton);
        for (auto* d : page.modeDescriptors)
            EXPECT_EQ(d->isVisible(), d->type == c.descriptor);
        EXPECT_EQ(page.mixProfileTable->isVisible(), c.table);
        EXPECT_EQ(page.presentationOnButton->isVisible(), c.presenter);
        EXPECT_EQ(page.infoButton->isVisible(), c.presenter);
        EXPECT_EQ(page.modeDescriptors[1]->getY() - page.band.getY(), 42);
        EXPECT_EQ(page.modeDescriptors[0]->getY() - page.band.getY(), 72);
    }
}

TEST(VocaloQuickSetup, TheTableTakesOutWhatEachPresetTakesOut)
{
    using T = MixProfileTable;
    struct Case
    {
        int preset;
        std::vector<std::pair<int, int>> out; // (mix: 0 stream, 1 headphones; column)
    };
    const Case cases[] = {
        { 0, {} },
        { 1, { { 0, T::soundPads }, { 1, T::soundPads } } },
        // Video Call keeps USB 1 in the stream mix on the table, though its mix silences it.
        { 2, { { 0, T::hdmi }, { 1, T::hdmi }, { 0, T::usb2 }, { 1, T::usb2 } } },
        { 3, { { 0, T::hdmi }, { 0, T::usb1 } } },
        { -1, {} },
        { 12, {} },
    };
    for (const auto& c : cases)
    {
        const auto in = T::SourcesInMixes(c.preset);
        for (int m = 0; m < 2; ++m)
            for (int col = 0; col < 5; ++col)
            {
                const bool out = std::find(c.out.begin(), c.out.end(), std::make_pair(m, col)) != c.out.end();
                EXPECT_EQ(in[(size_t) m][(size_t) col], ! out) << c.preset << " mix " << m << " column " << col;
            }
    }
    EXPECT_EQ(presetMixes[2].levels[4], 0.0f);
    EXPECT_FALSE(presetMixes[2].links[4]);
}

TEST(VocaloQuickSetup, ButtonsSitInTheBand)
{
    QuickSetupRig q(0);
    auto& page = *q.page;
    EXPECT_EQ(page.band, juce::Rectangle<int>(0, 82, 720, 248));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(page.mixProfileButtons[i]->getBounds(), juce::Rectangle<int>(17, 82 + 11 + 60 * i, 152, 47));
    EXPECT_EQ(page.mixProfileTable->getBounds(), juce::Rectangle<int>(720 - 251, 82 + 61, 251, 126));
    EXPECT_EQ(page.customButton->getBounds(), juce::Rectangle<int>(720 - 251 + 125 - 63, 82 + 202, 126, 27));
}

TEST(VocaloQuickSetup, ClicksWriteThePresetAndThePresenterMode)
{
    QuickSetupRig q(1);
    auto& page = *q.page;
    auto system = q.rig.console.state.getChildWithName("SYSTEM");
    page.presentationOnButton->onClick();
    ASSERT_TRUE(pumpUntil([&] { return (bool) system["presenterMode"]; }));
    ASSERT_TRUE(pumpUntil([&] { return page.presentationOnButton->highlighted; }));
    EXPECT_FALSE(page.presentationOffButton->highlighted);
    system.setProperty("presenterMode", false, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page.presentationOffButton->highlighted; }));

    page.customButton->onClick();
    EXPECT_EQ(q.uiMode.get(), BravixAudioSetup);
    auto audio = q.rig.console.state.getChildWithName("AUDIO");
    ASSERT_TRUE(pumpUntil([&] { return (int) audio["activeVocaloMixPreset"] == -1; }));
    ASSERT_TRUE(pumpUntil([&] { return page.modeDescriptors[4]->isVisible(); }));
    EXPECT_FALSE(page.mixProfileTable->isVisible());
    EXPECT_TRUE(page.modeDescriptors[4]->Text().getText().startsWith("A Custom mix is currently active."));
}

} // namespace
