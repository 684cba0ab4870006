// The voice-effect editors under AddressSanitizer: each editor follows the selected pad (and the
// channel effects page the dialog's channel) through a slot on a property that outlives it. Once
// the popup or the page is gone, changing what they followed must reach none of them; a call
// into a freed editor is reported here as an error.
#include "ui/console/EffectsPopup.h"
#include "ui/console/pads/PadEffectsLookup.h"
#include "ui/console/processing/ChannelEffects.h"

#include "console/SvIds.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

#include <memory>

using tessiv::test::pumpMessages;

namespace {

using PadType = SvSyncTypes::Pad::PadTypeIds;

struct VoiceEffectsAsan : ::testing::Test
{
    tessiv::test::PageRig page;
    std::unique_ptr<SvSyncTypes::SoundPads> pads;

    SyncMultiClient& client() { return *page.session->syncClient; }

    void SetUp() override
    {
        // The console's channel effect sets, one a channel.
        for (int c = 0; c < 4; ++c)
            page.console.state.appendChild(juce::ValueTree(SvIds::EFFECTS_PARAMETERS), nullptr);
        ASSERT_TRUE(page.syncConsole());
        pads = std::make_unique<SvSyncTypes::SoundPads>(client());
        for (int index : { 1, 2 })
        {
            auto p = pads->getOrCreate(index);
            p->padIdx.set(index);
            p->padType.set(PadType::Effect);
            obtainPadEffects(client(), index);
        }
    }

    void TearDown() override { pads.reset(); }
};

} // namespace

TEST_F(VoiceEffectsAsan, PadChangesAfterThePopupIsGoneReachNoEditor)
{
    Property_Base<int> selectedPad { -1 };
    Property_Base<EffectType> effectType { EffectType::Robot };
    {
        auto popup = std::make_unique<EffectsPopup>(selectedPad, effectType, client(), *pads);
        selectedPad.set(1);
        ASSERT_NE(popup->getContent().parameters, nullptr);
        pumpMessages();
    }
    // Another pad, the pad's type away from Effect and back, the chosen effect, and a change
    // of the set made on the console.
    selectedPad.set(2);
    pads->get(2)->padType.set(PadType::Sound);
    pads->get(2)->padType.set(PadType::Effect);
    effectType.set(EffectType::Echo);
    obtainPadEffects(client(), 2)->robot.robotOn.set(true);
    pumpMessages();
    SUCCEED();
}

TEST_F(VoiceEffectsAsan, ChannelChangesAfterTheEffectsPageIsGoneReachNoEditor)
{
    // The dialog's channel and effect choice outlive its effects page.
    Property_Base<int> channel { 1 };
    Property_Base<ChannelFXTypes> fxType { ChannelFXTypes::Echo };
    {
        auto fx = std::make_unique<ChannelEffects>(client(), channel, fxType);
        channel.set(2);
        ASSERT_NE(fx->echo->effects, nullptr);
        pumpMessages();
    }
    channel.set(3);
    channel.set(-1);
    fxType.set(ChannelFXTypes::Reverb);
    pumpMessages();
    SUCCEED();
}
