// The processing chain page of an input, headless: simple and advanced mode, the processors
// offered by a hosted USB device, the toggles and ACTIVE, the reset on leaving advanced mode
// with its confirmation, and which input and console the editors are linked to.
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/audio/ProcessingTypeList.h"
#include "ui/videoconsole/audio/SorvikProcessingPanel.h"

#include "support/MessageLoop.h"
#include "ui/videoconsole/audio/MixerRig.h"

#include <gtest/gtest.h>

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

} // namespace processingChainTest
