// 64 changes of the selected pad with the voice-effects popup shown: the popup binds the new
// pad's effect set and its six editors (and the robot's three voice buttons) rebind to it, each
// listening to its properties and showing their values. Beside it, binding a bare effect set
// (SvSyncEffects::EffectsParameters) to the same pads, one after the other, held until the next.
//
// Both sides work on a console of their own (64 Effect pads, each with its set, at the other end
// of a session's tree client), in processor time of the message thread, in interleaved rounds
// whose median ratio counts. Each turn checks its result: every editor and the bare set must be
// bound to the pad changed to.
//
// Not shipped; run by hand (a display is given, bench/README.md):  bench_pad_effects [changes] [rounds]
// (default 64 changes a turn, 15 rounds). Target: the popup at most 1.5 x the bare sets'
// processor time; exit code 2 when it is missed, 1 when a check fails.
#include "Benches.h"
#include "BenchTiming.h"

#include "console/PadEffects.h"
#include "console/SvIds.h"
#include "ui/console/EffectsPopup.h"
#include "ui/console/pads/PadEffectEditor.h"

#include "support/PageRig.h"

#include <time.h>

#include <cstdio>
#include <memory>

namespace bench_pad_effects {

namespace {

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// 64 Effect pads, each with its voice-effect set.
juce::ValueTree effectPads()
{
    juce::ValueTree root("Sonvex");
    juce::ValueTree pads(SvIds::SOUNDPADS), effects(SvIds::PADEFFECTS);
    for (int i = 0; i < 64; ++i)
    {
        juce::ValueTree pad(SvIds::PAD);
        pad.setProperty(SvIds::padIdx, i, nullptr);
        pad.setProperty(SvIds::padType, 2, nullptr);
        pads.appendChild(pad, nullptr);
        juce::ValueTree set(SvIds::EFFECTS_PARAMETERS);
        set.setProperty(SvIds::effectsIdx, i, nullptr);
        set.setProperty(SvIds::echoDelay, (float) i / 64.0f, nullptr);
        effects.appendChild(set, nullptr);
    }
    root.appendChild(pads, nullptr);
    root.appendChild(effects, nullptr);
    return root;
}

struct Console
{
    tessiv::test::PageRig page;
    bool synced = false;
    Console()
    {
        page.console.state.copyPropertiesAndChildrenFrom(effectPads(), nullptr);
        synced = page.syncConsole();
    }
    SyncMultiClient& client() { return *page.session->syncClient; }
};

} // namespace

int run(int argc, char** argv)
{
    const int changes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 64;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    juce::ScopedJuceInitialiser_GUI gui;
    bench::Outcome outcome;

    Console popupConsole, bareConsole;
    if (! popupConsole.synced || ! bareConsole.synced)
    {
        std::fprintf(stderr, "the console links did not come up\n");
        return bench::runFailed;
    }

    SvSyncTypes::SoundPads pads(popupConsole.client());
    Property_Base<int> selectedPad { -1 };
    Property_Base<EffectType> effectType { EffectType::None };
    EffectsPopup popup(selectedPad, effectType, popupConsole.client(), pads);
    popup.setSize(1000, 700);
    popup.setVisible(true);
    effectType.set(EffectType::Echo);
    auto& effects = popup.getContent();

    int popupPad = 0;
    const auto popupTurn = [&]() -> double {
        bool agrees = true;
        const double start = threadSeconds();
        for (int n = 0; n < changes; ++n)
        {
            popupPad = (popupPad + 1) % 64;
            selectedPad.set(popupPad);
            agrees = agrees && effects.parameters != nullptr && effects.parameters->effectsIdx.get() == popupPad;
            for (auto& editor : effects.editors)
            {
                auto* e = dynamic_cast<PadEffectEditor*>(editor.get());
                agrees = agrees && e != nullptr && e->effects == effects.parameters;
            }
        }
        const double seconds = threadSeconds() - start;
        tessiv::test::pumpMessages(5);
        if (! agrees)
            std::fprintf(stderr, "the popup is not on pad %d\n", popupPad);
        return agrees ? seconds : -1.0;
    };

    std::shared_ptr<SvSyncEffects::EffectsParameters<false>> bare;
    int barePad = 0;
    const SyncPath path { SvIds::PADEFFECTS, SvIds::EFFECTS_PARAMETERS };
    const auto bareTurn = [&]() -> double {
        bool agrees = true;
        const double start = threadSeconds();
        for (int n = 0; n < changes; ++n)
        {
            barePad = (barePad + 1) % 64;
            bare.reset();
            bare = std::make_shared<SvSyncEffects::EffectsParameters<false>>(bareConsole.client(), path, barePad, barePad);
            agrees = agrees && bare->effectsIdx.get() == barePad
                     && std::abs(bare->echo.echoDelay.get() - (float) barePad / 64.0f) < 1.0e-6f;
        }
        const double seconds = threadSeconds() - start;
        tessiv::test::pumpMessages(5);
        if (! agrees)
            std::fprintf(stderr, "the bare set is not on pad %d\n", barePad);
        return agrees ? seconds : -1.0;
    };

    const auto changeRounds = bench::interleave(rounds, popupTurn, bareTurn);
    if (! changeRounds.ok)
        outcome.fail("a turn ended on the wrong pad");
    const juce::String what = juce::String(changes) + " selected-pad changes, popup shown vs bare sets";
    outcome.judge(what.toRawUTF8(), changeRounds, 1.5, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("pad_effects", run);

} // namespace bench_pad_effects
