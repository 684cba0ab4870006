// The audio console host switching between two consoles, a large one and a compact one, 200
// times a run (each switch drops the previous console's pages and builds the new one's: the home
// page, the audio setup page with its nine strips and thirteen tiles, the pads page with its
// grid, effects with their input buttons, mixer and back-channel pages), beside building the same
// page classes with the same buttons directly, without the host, into a plain component of the
// host's size. What the host adds: the HID description look-up, the active flags of the
// session's entries, the mode and the layout. Both sides run on the message thread in the
// thread's processor time, the message loop running untimed between two switches, in
// interleaved runs whose median ratio counts; each run checks that both ended with the compact
// console's page set. (A switch is about 3 ms: fewer than a few hundred a run left single runs
// spreading by a half on a loaded machine.)
//
// Not shipped; run by hand:  bench_console_host [switches] [runs]   (default 200 switches, 9 runs).
// Target: the host at most 1.2 x the pages built directly; exit code 2 when it is missed, 1 when
// a check fails.
#include "Benches.h"
#include "BenchTiming.h"
#include "audio/streams/FilePlayer.h"
#include "console/EngineViews.h"
#include "console/PadAssigner.h"
#include "platform/XEventsAnnounced.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/audio_setup/AudioSetupPanel.h"
#include "ui/console/pads/CustomizePadsPage.h"
#include "ui/kit/TextTable.h"

#include "support/MessageLoop.h"
#include "support/SessionRig.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench_console_host {

namespace {

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// The page classes of one console, built as the host builds them.
struct DirectPages
{
    std::unique_ptr<BravixHomePanel> home;
    std::unique_ptr<AudioSetupPanel> setup;
    std::unique_ptr<CustomizePadsPage> pads;
};

} // namespace

int run(int argc, char** argv)
{
    const int switches = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    juce::ScopedJuceInitialiser_GUI gui;
    installTextTable();

    using namespace tessiv::test;
    using UID = BaseSessionInfo::UID;
    SessionRig rig;
    platform::FakeHidBackend sessionBackend;
    HidDevices sessionHid { sessionBackend, false };
    auto session = rig.make(sessionHid);
    std::vector<UID> consoles;
    for (const auto& [type, product] : { std::pair<int, std::uint16_t> { 1, 0x30 }, { 2, 0x4F } })
    {
        const int id = rig.bus.plug({ product, "BENCH-CONSOLE-" + std::to_string(type) });
        auto& info = session->devices[(std::size_t) consoles.size()].info;
        info.uid = UID(type, (std::uint32_t) id);
        info.connected.set(true);
        consoles.push_back(info.uid);
    }
    rig.hid.Scan();

    auto& client = *session->syncClient;
    ConsoleViews views(client);
    sigslot::signal_st<> back, leaveTransfer, leavePads;
    sigslot::signal_st<int> audioSetup;
    juce::AudioFormatManager formats;
    Property_Base<BravixUIMode> uiMode { BravixMain };
    Property_Base<UID> current { BaseSessionInfo::noDevice };
    PadAssigner padAssigner { client, [](UID) { return juce::String(); }, formats };
    Property_Base<int> selectedPad { -1 };
    Property_Base<EffectType> effect { EffectType::Reverb };
    juce::TimeSliceThread playerThread { "Console host bench player" };
    FilePlayer player { playerThread, formats };
    Property_Base<bool> accessible { true };
    Property_Base<std::pair<UID, bool>> deviceFlag { { BaseSessionInfo::noDevice, false } };
    Property_Base<ConfigTabType> configTab { ConfigTabType::Output };
    Property_Base<ConfigButtonType> configButton { ConfigButtonType::Headphones };
    sigslot::signal_st<bool> padsSignal, resetDevice, deviceInfo, lockout;
    Property_Base<MixType> mixType { MixType::Headphones1Mix };
    Property_Base<juce::String> customMix;

    BravixSettings host(back, audioSetup, client, formats, uiMode, *views.brightness, *views.soundPads,
                        *views.currentShow, *views.soundPadsRecorder, *session, current, rig.hid, padAssigner,
                        *views.networkData, *views.miscSystem, *views.storageVolumes, *views.output,
                        *views.masterChannel, *views.recorder, leaveTransfer, selectedPad, effect, player, accessible,
                        deviceFlag, configTab, configButton, *views.streamMixes, padsSignal, mixType, resetDevice,
                        deviceInfo, *views.selectedBank, lockout, customMix);
    host.setSize(889, 649);

    ShowControl showControl(client);
    juce::Component plain;
    plain.setSize(889, 649);
    DirectPages direct;
    const juce::String inputWord = juce::translate("Input"), effectsWord = juce::translate("effects");
    const auto buildDirect = [&](bool large) {
        for (juce::Component* p : std::initializer_list<juce::Component*> { direct.home.get(), direct.setup.get(),
                                                                           direct.pads.get() })
            if (p != nullptr)
                plain.removeChildComponent(p);
        direct = {};
        direct.home = std::make_unique<BravixHomePanelBravixTamlo>(uiMode, *views.currentShow, showControl,
                                                                   *views.miscSystem, *views.storageVolumes, accessible);
        if (large)
            direct.setup = std::make_unique<AudioSetupPanelBravix>(client, accessible, *views.output);
        else
            direct.setup = std::make_unique<AudioSetupPanelTamlo>(client, accessible, *views.output);
        for (int i = 0; i < 9; ++i)
            direct.setup->AddStrip(i, audioSetup);
        for (int kind = 0; kind < 16; ++kind)
            if (kind < 4 || kind > 6)
                direct.setup->AddSource(InputSourceType(kind));
        const int perBank = large ? 8 : 6;
        if (large)
            direct.pads = std::make_unique<CustomizePadsPageBravix>(
                *views.soundPads, selectedPad, formats, *session, current, rig.hid, padAssigner, effect, client,
                accessible, *views.miscSystem, padsSignal, *views.selectedBank, perBank, false);
        else
            direct.pads = std::make_unique<CustomizePadsPageTamlo>(
                *views.soundPads, selectedPad, formats, *session, current, rig.hid, padAssigner, effect, client,
                accessible, *views.miscSystem, padsSignal, *views.selectedBank, perBank, false);
        auto& page = *direct.pads;
        std::unique_ptr<PadBankPanel> grid;
        if (large)
            grid = std::make_unique<PadBankPanelBravix>(*views.soundPads, selectedPad, page.clearDialog->showSignal,
                                                        *views.selectedBank, *session, current, formats,
                                                        page.soundDropped, page.padViewsFlag, page.importingPad,
                                                        *views.miscSystem, page.modeOverlay->showSignal, 64, 8, 8);
        else
            grid = std::make_unique<PadBankPanelTamlo>(*views.soundPads, selectedPad, page.clearDialog->showSignal,
                                                       *views.selectedBank, *session, current, formats,
                                                       page.soundDropped, page.padViewsFlag, page.importingPad,
                                                       *views.miscSystem, page.modeOverlay->showSignal, 48, 6, 8);
        page.SetBankPanel(std::move(grid));
        std::unique_ptr<PadsFXPage> effects;
        if (large)
            effects = std::make_unique<PadsFXPageBravix>(*views.soundPads, selectedPad, effect, client);
        else
            effects = std::make_unique<PadsFXPageTamlo>(*views.soundPads, selectedPad, effect, client);
        BravixSettings::AddInputEffectsButtons(*effects, large ? 4 : 2, inputWord, effectsWord);
        page.SetFXPage(std::move(effects));
        std::unique_ptr<PadsMixerPageBravixTamlo> mixer;
        std::unique_ptr<BackChannelPage> backChannel;
        if (large)
        {
            mixer = std::make_unique<PadsMixerPageBravix>(*views.soundPads, selectedPad, formats, *session, current,
                                                          padAssigner, page.importingPad, player, leavePads, client);
            backChannel = std::make_unique<BackChannelPageBravix>(*views.soundPads, selectedPad);
        }
        else
        {
            mixer = std::make_unique<PadsMixerPageTamlo>(*views.soundPads, selectedPad, formats, *session, current,
                                                         padAssigner, page.importingPad, player, leavePads, client);
            backChannel = std::make_unique<BackChannelPageTamlo>(*views.soundPads, selectedPad);
        }
        mixer->SetBackChannelPage(std::move(backChannel));
        page.SetMixerPage(std::move(mixer));
        for (juce::Component* p : std::initializer_list<juce::Component*> { direct.home.get(), direct.setup.get(),
                                                                           direct.pads.get() })
        {
            plain.addChildComponent(p);
            p->setBounds(plain.getLocalBounds());
        }
        direct.home->setVisible(true);
    };

    // Both end on the compact console: its home page, 9 strips and 13 tiles, 6 pads a bank and
    // two input-effects buttons.
    const auto compactPagesIn = [](BravixHomePanel* home, AudioSetupPanel* setup, CustomizePadsPage* pads) {
        return home != nullptr && home->isVisible() && setup != nullptr && setup->strips.size() == 9
               && setup->sources.size() == 13 && pads != nullptr && pads->padsPerBank == 6
               && pads->fxPage != nullptr && pads->fxPage->inputButtons.size() == 2;
    };
    // Between two switches the message loop runs, untimed, as it does between two clicks, and
    // hears every event of the X connection as the application's does (XEventsAnnounced): the
    // events of the pages' desktop windows are read and handled there. Left unread they piled up
    // in Xlib's queue, and each window's destruction searched the whole pile, so that a switch
    // cost more the more switches came before it, on both sides.
    const auto settle = [] { tessiv::test::pumpMessages(1); };
    const auto timeHost = [&]() -> double {
        double spent = 0.0;
        for (int i = 0; i < switches; ++i)
        {
            const double start = threadSeconds();
            current.set(consoles[(std::size_t) ((i + (switches % 2 == 0 ? 0 : 1)) % 2)]);
            spent += threadSeconds() - start;
            settle();
        }
        const double seconds = spent / switches;
        return compactPagesIn(host.homePage.get(), host.audioSetupPage.get(), host.padsPage.get()) ? seconds : -1;
    };
    const auto timeDirect = [&]() -> double {
        double spent = 0.0;
        for (int i = 0; i < switches; ++i)
        {
            const double start = threadSeconds();
            buildDirect((i + (switches % 2 == 0 ? 0 : 1)) % 2 == 0);
            spent += threadSeconds() - start;
            settle();
        }
        const double seconds = spent / switches;
        return compactPagesIn(direct.home.get(), direct.setup.get(), direct.pads.get()) ? seconds : -1;
    };

    bench::Outcome outcome;
    if (timeHost() < 0 || timeDirect() < 0)
    {
        outcome.fail("both sides end with the compact console's pages");
        return outcome.exitCode();
    }
    // (Once JUCE's display is open.)
    const platform::XEventsAnnounced xEvents;
    const auto r = bench::interleave(runs, timeHost, timeDirect);
    const auto what = "console host, " + std::to_string(switches) + " switches, vs the pages alone";
    outcome.judge(what.c_str(), r, 1.2, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("console_host", run);

} // namespace bench_console_host
