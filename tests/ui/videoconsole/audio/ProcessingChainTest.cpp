// The processing chain page of an input, headless: simple and advanced mode, the processors
// offered by a hosted USB device, the toggles and ACTIVE, the reset on leaving advanced mode
// with its confirmation, and which input and console the editors are linked to; pictures of the
// toggle grid and of the panning editor probed at their colours.
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/audio/ProcessingTypeList.h"
#include "ui/videoconsole/audio/SorvikProcessingPanel.h"

#include "support/MessageLoop.h"
#include "support/PixelProbe.h"
#include "ui/videoconsole/audio/MixerRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace tessiv::test;

namespace processingChainTest {

using Source = CambrelInfo::AudioSourceType;
using Type = SorvikProcessingPanel::ProcessingType;
using Capability = SorvikProcessingPanel::Capability;

struct ChainRig : MixerRig
{
    Property_Base<BaseSessionInfo::UID> device { BaseSessionInfo::noDevice };
    Property_Base<Source> selected { Source::none };
    Property_Base<bool> holdOpen { false };
    CambrelDialogues dialogues;
    SorvikProcessingPanel page { *session, device, selected, holdOpen, dialogues };

    ChainRig(int source = 0)
    {
        dialogues.setSize(800, 600);
        page.setSize(611, 411);
        selected.set((Source) source);
        device.set(deskA);
        page.active.set(true);
    }
    CambrelInfo::AudioSource& input(int n) { return consoleA().audioSources[(size_t) n]; }
    std::vector<juce::String> visibleGrid()
    {
        std::vector<juce::String> names;
        for (auto* t : page.gridToggles)
            if (t->isVisible())
                names.push_back(t->getName());
        return names;
    }
    // Presses the dialogue's button with that text.
    void answer(const juce::String& text)
    {
        for (auto* button : { &dialogues.okButton, &dialogues.cancelButton })
            if (button->getButtonText() == text)
            {
                button->triggerClick();
                pumpMessages(50);
                return;
            }
        ADD_FAILURE() << "no button " << text << " among " << dialogues.okButton.getButtonText() << ", "
                      << dialogues.cancelButton.getButtonText();
    }
};

TEST(ProcessingChain, HostedProductIdsOfferTheirTypesAndCapability)
{
    struct Case
    {
        unsigned short pid;
        std::vector<Type> types;
        Capability capability;
    };
    const std::vector<Type> all { Type::HighPass, Type::DeEsser, Type::NoiseGate, Type::Compressor, Type::Equaliser,
                                  Type::Exciter, Type::Panning };
    const std::vector<Type> switches { Type::NoiseGateSwitch, Type::CompressorSwitch, Type::ExciterSwitch };
    const Case cases[] = {
        { 0, all, Capability::full },
        { 74, { Type::NoiseGate, Type::Compressor, Type::Exciter }, Capability::full },
        { 84, { Type::NoiseGate, Type::Compressor, Type::Exciter }, Capability::full },
        { 21, switches, Capability::reduced },
        { 51, switches, Capability::reduced },
        { 62, switches, Capability::reduced },
        { 70, { Type::None }, Capability::reduced },
        { 112, { Type::None }, Capability::reduced },
        { 38, all, Capability::none },
        { 78, all, Capability::none },
        { 99, all, Capability::reduced },
        { 65535, all, Capability::reduced },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pid);
        EXPECT_EQ(SorvikProcessingPanel::typesFor(c.pid), c.types);
        EXPECT_EQ(SorvikProcessingPanel::capabilityOf(23, c.pid), c.capability);
        EXPECT_EQ(SorvikProcessingPanel::capabilityOf(24, c.pid), c.capability);
        // Only the hosted inputs look at a product id.
        EXPECT_EQ(SorvikProcessingPanel::capabilityOf(0, c.pid), Capability::full);
    }
}

TEST(ProcessingChain, HostedDevicesShowTheirGridOrNothing)
{
    struct Case
    {
        unsigned short pid;
        std::vector<juce::String> grid;
        bool advanced, logo;
    };
    const Case cases[] = {
        { 51, { "GATE", "COMP", "LUMEXA", "DUNVEX" }, false, true },
        { 70, {}, false, true },
        { 38, {}, false, false },
        { 99, { "HPF", "DE-ESS", "GATE", "COMP", "EQ", "LUMEXA", "DUNVEX", "PAN" }, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pid);
        ChainRig rig(23);
        rig.input(23).wirelessPid.set(c.pid);
        EXPECT_EQ(rig.visibleGrid(), c.grid);
        EXPECT_EQ(rig.page.advancedToggle.isVisible(), c.advanced);
        EXPECT_EQ(rig.page.processingToggle.isVisible(), c.advanced);
        EXPECT_EQ(rig.page.logoVisible, c.logo);
        EXPECT_FALSE(rig.page.typeSelector->isVisible());
    }

    // Four in one row are centred vertically; eight make two rows at the area's top and bottom.
    ChainRig rig(23);
    rig.input(23).wirelessPid.set(51);
    EXPECT_EQ(rig.page.noiseGateSwitchToggle.getY(), 80 + (411 - 160 - 68) / 2);
    rig.input(23).wirelessPid.set(99);
    EXPECT_EQ(rig.page.highPassToggle.getY(), 80);
    EXPECT_EQ(rig.page.lumexaToggle.getY(), 411 - 80 - 68);

    // A hold flips the processor and keeps the grid; a tap opens its editor with the header.
    rig.page.noiseGateToggle.held();
    EXPECT_TRUE(rig.input(23).noiseGate.on.get());
    EXPECT_TRUE(rig.page.noiseGateToggle.getToggleState());
    EXPECT_EQ(rig.page.selectedType.get(), Type::None);
    rig.page.noiseGateToggle.tapped();
    EXPECT_EQ(rig.page.selectedType.get(), Type::NoiseGate);
    EXPECT_TRUE(rig.page.noiseGatePanel.isVisible());
    EXPECT_TRUE(rig.page.typeSelector->isVisible());
    EXPECT_TRUE(rig.page.activeToggle.isVisible());
    EXPECT_TRUE(rig.page.activeToggle.getToggleState());
    // Switch toggles flip on a tap.
    rig.input(23).wirelessPid.set(51);
    rig.page.compressorSwitchToggle.tapped();
    EXPECT_TRUE(rig.input(23).compressor.on.get());
}

TEST(ProcessingChain, SimpleAndAdvancedModes)
{
    ChainRig rig(3);
    auto& p = rig.page;
    rig.input(3).dsp.depth.set(40);
    EXPECT_TRUE(p.simplePanel.isVisible());
    EXPECT_EQ((int) p.simplePanel.depth.get(), 40);
    EXPECT_TRUE(p.advancedToggle.isVisible());
    EXPECT_FALSE(p.typeSelector->isVisible());
    EXPECT_FALSE(p.highPassPanel.isVisible());

    // ADVANCED from simple mode: no dialogue, the first offered editor opens.
    p.buttonClicked(&p.advancedToggle);
    EXPECT_TRUE(rig.input(3).dsp.advanced.get());
    EXPECT_FALSE(rig.holdOpen.get());
    EXPECT_EQ(p.selectedType.get(), Type::HighPass);
    EXPECT_TRUE(p.highPassPanel.isVisible());
    EXPECT_FALSE(p.simplePanel.isVisible());
    EXPECT_TRUE(p.typeSelector->isVisible());
    EXPECT_TRUE(p.advancedToggle.getToggleState());
    // None falls back to the first editor at once.
    p.selectedType.set(Type::None);
    EXPECT_EQ(p.selectedType.get(), Type::HighPass);

    // ACTIVE flips the shown processor; the mask follows the source's flags.
    p.selectedType.set(Type::Equaliser);
    p.OnActiveClicked();
    EXPECT_TRUE(rig.input(3).eq.on.get());
    EXPECT_TRUE(p.activeToggle.getToggleState());
    EXPECT_EQ(p.typeSelector->onMask.get(), 1 << 4);
    rig.input(3).hpf.on.set(true);
    EXPECT_EQ(p.typeSelector->onMask.get(), (1 << 4) | 1);

    // The editors edit the source, and the source's changes reach them.
    p.equaliserPanel.midGain.set(3.0f);
    EXPECT_FLOAT_EQ(rig.input(3).eq.midGain.get(), 3.0f);
    rig.input(3).deesser.frequency.set(7000.0f);
    EXPECT_FLOAT_EQ(p.deEsserPanel.frequency.get(), 7000.0f);

    // PROCESSING off: editor toggles disabled and half transparent, the editors take no clicks.
    p.buttonClicked(&p.processingToggle);
    EXPECT_TRUE(rig.input(3).dsp.processing.get());
    p.buttonClicked(&p.processingToggle);
    EXPECT_FALSE(rig.input(3).dsp.processing.get());
    EXPECT_FALSE(p.highPassToggle.isEnabled());
    EXPECT_LT(p.highPassToggle.getAlpha(), 0.6f);
    EXPECT_TRUE(p.noiseGateSwitchToggle.isEnabled());
    bool self = true, children = true;
    p.equaliserPanel.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
}

TEST(ProcessingChain, LeavingAdvancedModeAsksThenResetsByInputType)
{
    struct Case
    {
        int inputType;
        int depth, sparkle, punch;
        bool enabled;
    };
    const Case cases[] = { { 0, 75, 80, 70, false }, { 11, 70, 75, 70, false }, { 1, 75, 80, 70, true },
                           { 2, 75, 80, 70, true },  { 3, 70, 75, 70, true },   { 8, 70, 75, 70, true },
                           { 10, 75, 80, 70, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.inputType);
        const auto d = SorvikProcessingPanel::simpleDefaultsFor(c.inputType);
        EXPECT_EQ((int) d.depth, c.depth);
        EXPECT_EQ((int) d.sparkle, c.sparkle);
        EXPECT_EQ((int) d.punch, c.punch);
        EXPECT_EQ(d.enabled, c.enabled);
    }
    for (const auto& [t, want] : { std::pair { 12, true }, std::pair { -1, true }, std::pair { 13, false },
                                   std::pair { -2, false } })
        EXPECT_EQ(SorvikProcessingPanel::simpleDefaultsFor(t).depth, want ? 75 : 70) << t;

    TESSIV_SKIP_WITHOUT_DISPLAY();
    for (const bool proceed : { false, true })
    {
        SCOPED_TRACE(proceed ? "CONTINUE" : "CANCEL");
        ChainRig rig(0);
        auto& src = rig.input(0);
        src.inputType.set((InputComboType) 3);
        src.dsp.advanced.set(true);
        src.noiseGate.range.set(20.0f);
        src.noiseGate.hold.set(300.0f);
        src.hpf.on.set(true);
        rig.page.buttonClicked(&rig.page.advancedToggle);
        EXPECT_TRUE(rig.holdOpen.get());
        EXPECT_TRUE(src.dsp.advanced.get()) << "nothing changes before the answer";
        rig.answer(proceed ? "CONTINUE" : "CANCEL");
        EXPECT_FALSE(rig.holdOpen.get()) << "either answer lets the page close again";
        EXPECT_EQ(src.dsp.advanced.get(), ! proceed);
        if (proceed)
        {
            EXPECT_EQ((int) src.dsp.depth.get(), 70);
            EXPECT_EQ((int) src.dsp.sparkle.get(), 75);
            EXPECT_EQ((int) src.dsp.punch.get(), 70);
            EXPECT_TRUE(src.dsp.processing.get());
            EXPECT_FLOAT_EQ(src.noiseGate.range.get(), 91.0f);
            EXPECT_FLOAT_EQ(src.noiseGate.hold.get(), 300.0f);
            EXPECT_FALSE(src.hpf.on.get());
            EXPECT_TRUE(src.eq.on.get());
            EXPECT_TRUE(rig.page.simplePanel.isVisible());
        }
        else
        {
            EXPECT_FLOAT_EQ(src.noiseGate.range.get(), 20.0f);
            EXPECT_TRUE(src.hpf.on.get());
        }
    }
}

TEST(ProcessingChain, FollowsOneInputAndLetsTheOldOneGo)
{
    ChainRig rig(2);
    auto& p = rig.page;
    EXPECT_TRUE(p.panningPanel.stereo.get());
    rig.selected.set((Source) 0);
    EXPECT_FALSE(p.panningPanel.stereo.get());
    // The input left is unlinked both ways.
    rig.input(2).hpf.frequency.set(150.0f);
    EXPECT_NE(p.highPassPanel.frequency.get(), 150.0f);
    p.highPassPanel.frequency.set(33.0f);
    EXPECT_FLOAT_EQ(rig.input(0).hpf.frequency.get(), 33.0f);
    EXPECT_FLOAT_EQ(rig.input(2).hpf.frequency.get(), 150.0f);

    // Another console: the old one's input no longer reaches the editors.
    rig.device.set(MixerRig::deskB);
    rig.input(0).hpf.frequency.set(44.0f);
    EXPECT_NE(p.highPassPanel.frequency.get(), 44.0f);
    // Inactive: nothing linked, nothing shown.
    p.active.set(false);
    rig.consoleB().audioSources[0].hpf.frequency.set(55.0f);
    EXPECT_NE(p.highPassPanel.frequency.get(), 55.0f);
    EXPECT_FALSE(p.advancedToggle.isVisible());
    // A hosted input put the default list back when left.
    p.active.set(true);
    rig.selected.set((Source) 23);
    rig.consoleB().audioSources[23].wirelessPid.set(51);
    rig.selected.set((Source) 0);
    EXPECT_EQ(p.typeSelector->availableTypes.get().size(), 7u);
}

// The pixels of `area` brighter than the toggles' dome ever is: the picture on a toggle.
juce::Rectangle<int> pictureIn(const juce::Image& image, juce::Rectangle<int> area)
{
    juce::Rectangle<int> box;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto c = image.getPixelAt(x, y); c.getRed() > 0x90 && c.getRed() == c.getBlue())
                box = box.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : box.getUnion({ x, y, 1, 1 });
    return box;
}

// The brightest red channel along rows [y0, y1) of `area`.
int brightestRed(const juce::Image& image, juce::Rectangle<int> area, int y0, int y1)
{
    int best = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = std::max(best, (int) image.getPixelAt(x, y).getRed());
    return best;
}

TEST(ProcessingChain, GridTogglesShowTheirPicturesInsideTheirRings)
{
    // Each picture is fitted into the square the toggle keeps for it: for a 68 px toggle, the dome
    // is 60 px wide and the square 60 / sqrt 2 less twice the picture's inset.
    struct Case
    {
        const char* name;
        int width, height, inset;
    };
    const Case cases[] = { { "HPF", 21, 24, 5 },    { "DE-ESS", 22, 22, 5 }, { "GATE", 32, 25, 3 },
                           { "COMP", 35, 32, 3 },   { "EQ", 19, 19, 7 },     { "LUMEXA", 27, 13, 5 },
                           { "DUNVEX", 27, 13, 5 }, { "PAN", 30, 12, 3 } };
    const juce::Colour backdrop(0xff171717u);
    FailureSnapshots shots;
    ChainRig rig(23);
    auto& src = rig.input(23);
    src.dsp.processing.set(true);
    src.wirelessPid.set(99);
    src.hpf.on.set(true);
    src.noiseGate.on.set(true);
    src.eq.on.set(true);
    src.exciter.on.set(true);
    const auto grid = shots.take(rig.page, "grid", backdrop);
    const std::set<juce::String> lit { "HPF", "GATE", "EQ", "LUMEXA", "DUNVEX" };

    std::map<juce::String, juce::Rectangle<int>> cells;
    for (auto* t : rig.page.gridToggles)
        if (t->isVisible())
            cells[t->getName()] = t->getBounds();
    ASSERT_EQ(cells.size(), std::size(cases));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto cell = cells[c.name];
        ASSERT_EQ(cell.getWidth(), 68);
        const int cy = cell.getCentreY();
        // The ring lit in the page's green while the processor is on, black while it is off.
        EXPECT_TRUE(pixelIs(grid, cell.getX() + 1, cy, lit.count(c.name) ? 0xffbdff00 : 0xff000000, "grid", 2));

        const auto picture = pictureIn(grid, cell);
        ASSERT_FALSE(picture.isEmpty()) << "no picture";
        const float side = 0.5f * 60.0f * std::sqrt(2.0f) - 2.0f * (float) c.inset;
        const float scale = side / (float) std::max(c.width, c.height);
        const float w = (float) c.width * scale, h = (float) c.height * scale;
        // The drawings keep within a pixel of their canvas; the brightness cut takes off the rest.
        EXPECT_GE((float) picture.getWidth(), w - 3.0f);
        EXPECT_LE((float) picture.getWidth(), w + 1.0f);
        EXPECT_GE((float) picture.getHeight(), h - 3.0f);
        EXPECT_LE((float) picture.getHeight(), h + 1.0f);
        EXPECT_NEAR(picture.toFloat().getCentreX(), cell.toFloat().getCentreX(), 1.5f);
        EXPECT_NEAR(picture.toFloat().getCentreY(), cell.toFloat().getCentreY(), 1.5f);
        // Shaded from white at its top to grey at its bottom.
        EXPECT_GE(brightestRed(grid, cell, picture.getY(), picture.getY() + 3), 0xe8);
        const int bottom = brightestRed(grid, cell, picture.getBottom() - 3, picture.getBottom());
        EXPECT_GE(bottom, 0xb8);
        EXPECT_LE(bottom, 0xe0);
    }
    // The two exciter toggles have pictures of their own.
    const auto lumexa = grid.getClippedImage(cells["LUMEXA"]), dunvex = grid.getClippedImage(cells["DUNVEX"]);
    EXPECT_GT(differingPixels(lumexa, dunvex, 0), 100);

    // With processing off the eight are drawn at half strength over the page.
    src.dsp.processing.set(false);
    const auto dimmed = shots.take(rig.page, "grid without processing", backdrop);
    const auto half = [&](juce::uint8 v, juce::uint8 under) { return (juce::uint32) (under + (v - under) * 127 / 255); };
    const auto hpf = cells["HPF"];
    const juce::uint32 dimGreen = 0xff000000u | (half(0xbd, 0x17) << 16) | (half(0xff, 0x17) << 8) | half(0x00, 0x17);
    EXPECT_TRUE(pixelIs(dimmed, hpf.getX() + 1, hpf.getCentreY(), dimGreen, "grid without processing", 3));
    EXPECT_LE(brightestRed(dimmed, hpf, hpf.getY(), hpf.getBottom()), half(0xff, 0x17) + 2);

    // A hosted device with switches only: the switch toggles, each drawn as the editor toggle
    // of its processor is.
    src.dsp.processing.set(true);
    src.wirelessPid.set(51);
    shots.take(rig.page, "switches", backdrop);
    const std::pair<ToggleWithHold*, ToggleWithHold*> sameAs[] = {
        { &rig.page.noiseGateSwitchToggle, &rig.page.noiseGateToggle },
        { &rig.page.compressorSwitchToggle, &rig.page.compressorToggle },
        { &rig.page.lumexaSwitchToggle, &rig.page.lumexaToggle },
        { &rig.page.dunvexSwitchToggle, &rig.page.dunvexToggle }
    };
    for (const auto& [toggle, editorToggle] : sameAs)
    {
        SCOPED_TRACE(editorToggle->getName());
        ASSERT_TRUE(toggle->isVisible());
        ASSERT_EQ(toggle->getBounds().getWidth(), 68);
        editorToggle->setSize(68, 68);
        EXPECT_EQ(differingPixels(render(*toggle, backdrop), render(*editorToggle, backdrop)), 0);
    }
}

TEST(ProcessingChain, ThePanningBarsAre46PixelsHigh)
{
    // The graph sits at (14, 70) in the editor, which takes the whole page; its bars are centred
    // in its height less 30, 15 below its top.
    const juce::Colour green(0xffbdff00u);
    const auto greenRows = [&](const juce::Image& image, int x) {
        std::vector<int> rows;
        for (int y = 70; y < 70 + 205; ++y)
            if (image.getPixelAt(x, y) == green)
                rows.push_back(y);
        return rows;
    };
    const auto span = [](int top, int height) {
        std::vector<int> rows;
        for (int y = top; y < top + height; ++y)
            rows.push_back(y);
        return rows;
    };
    // Two columns, 40 px in from either side of the graph, and where the bars cross them.
    const int left = 14 + 40, right = 14 + 196 - 40;
    const int monoTop = 70 + (175 - 46) / 2 + 15, stereoTop = 70 + (175 - 2 * 46) / 2 + 15;
    struct Case
    {
        const char* name;
        int source;
        std::vector<std::pair<int, int>> barTops; // column, top row
    };
    const Case cases[] = {
        // Panned full left: one bar on the left.
        { "mono", 0, { { left, monoTop } } },
        // The left channel full left, the right full right, each bar in its own row.
        { "stereo", 2, { { left, stereoTop }, { right, stereoTop + 46 } } },
    };
    FailureSnapshots shots;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChainRig rig(c.source);
        auto& src = rig.input(c.source);
        src.dsp.processing.set(true);
        src.panning.on.set(true);
        src.panning.pan.set(0.0f);
        src.panning.panL.set(0.0f);
        src.panning.panR.set(100.0f);
        src.dsp.advanced.set(true);
        rig.page.selectedType.set(Type::Panning);
        ASSERT_TRUE(rig.page.panningPanel.graph->isVisible());
        const auto image = shots.take(rig.page, juce::String("panning ") + c.name);
        for (const auto& [column, top] : c.barTops)
            EXPECT_EQ(greenRows(image, column), span(top, 46)) << "column " << column;
    }
}

} // namespace processingChainTest
