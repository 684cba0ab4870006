// The professional receiver's page, bound with its two nested transmitter pages, while the
// session's volume scan finds and loses a console volume 200 times (each a registry device
// signal), beside the same scan entries and signals with the page's device unbound. Both sides
// must leave the nested pages as they were, or the run fails.
//
// Not shipped; run by hand (a display is given, bench/README.md):  bench_skarn_page [rounds]   (default 9).
// Target: at most 1.2 x the unbound page (processor time, the median of the interleaved rounds'
// ratios); exit code 2 when it is missed, 1 when a check fails.
#include "Benches.h"
#include "BenchTiming.h"
#include "devices/jobs/LumoDiskFormatter.h"
#include "session/TessivSession.h"
#include "transport/HidDevices.h"
#include "ui/kit/TextTable.h"
#include "ui/wireless/SkarnSettings.h"

#include "support/SessionRig.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace bench_skarn_page {

namespace {

using UID = BaseSessionInfo::UID;

double skarnThreadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

} // namespace

int run(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    constexpr int signals = 200;
    juce::ScopedJuceInitialiser_GUI juce;
    installTextTable();

    tessiv::test::SessionRig rig;
    platform::FakeHidBackend backend;
    HidDevices hid { backend, false };
    auto session = rig.make(hid);
    juce::TimeSliceThread formatterThread { "bench formatter" };
    LumoDiskFormatter formatter { hid, formatterThread };
    auto hold = [&](int index, UID uid) -> SessionInfo& {
        auto& info = session->devices[(size_t) index].info;
        info.uid = uid;
        info.connected.set(true);
        return info;
    };
    const UID receiver { BaseSessionInfo::SkarnRx, 70 };
    hold(0, receiver);
    hold(1, BaseSessionInfo::txThruOf(70, 0)).transmitterProductId.set(86);
    hold(2, BaseSessionInfo::txThruOf(70, 1)).transmitterProductId.set(99);
    const int volumeEntry = 3;

    sigslot::signal_st<> diagnostics;
    Property_Base<UID> current { receiver };
    Property_Base<bool> hidden { false };
    platform::FakeClock clock;
    SkarnSettings page { *session, diagnostics, current, formatter, hidden, &clock };

    // One scan's worth: the entry of a console volume taken and freed again, as the scan does.
    const auto scan = [&] {
        auto& entry = session->devices[(size_t) volumeEntry].info;
        const double before = skarnThreadSeconds();
        for (int i = 0; i < signals / 2; ++i)
        {
            const auto uid = BaseSessionInfo::consoleStorageOf(volumeEntry);
            entry.uid = uid;
            entry.connected.set(true);
            entry.consoleCommon.storageVolumePath.set("/media/bench/CONSOLE-" + juce::String(i));
            session->deviceChanged(uid);
            entry.connected.set(false);
            entry.consoleCommon.storageVolumePath.set({});
            session->deviceChanged(uid);
            entry.uid = BaseSessionInfo::noDevice;
        }
        return skarnThreadSeconds() - before;
    };

    bench::Outcome outcome;
    // Each side runs its scans with the page as that side has it; the nested pages the page holds
    // must be the ones it held before (a page built again would be a rebuild the signals caused).
    const auto side = [&](UID target) {
        return [&, target] {
            page.target.set(target);
            page.setSize(889, page.getHeight());
            auto* first = page.txPage1.get();
            auto* second = page.txPage2.get();
            if (first == nullptr || second == nullptr)
                return -1.0;
            // Many passes of the scan per round: a round of 200 signals alone is too short to time.
            double cpu = 0;
            for (int pass = 0; pass < 1000; ++pass)
                cpu += scan();
            return page.txPage1.get() == first && page.txPage2.get() == second ? cpu : -1.0;
        };
    };
    const auto bound = side(receiver);
    const auto unbound = side(BaseSessionInfo::noDevice);
    const auto r = bench::interleave(rounds, bound, unbound);
    if (! r.ok)
        outcome.fail("the page holds both nested pages and the volume scan's signals leave them as they were");
    outcome.judge("200 volume-scan signals, page bound / unbound", r, 1.2, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("skarn_page", run);

} // namespace bench_skarn_page
