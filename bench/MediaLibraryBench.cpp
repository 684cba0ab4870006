// The scene builder's media library refreshed with a listing of 1,000 media files of the
// console's show folder: the console's file client delivers the listing (its items set on the
// message thread, as a finished listing is delivered) and the bound panel makes its rows (names
// by the device-text rule, kinds, sorted) and updates its list. Beside it, the same 1,000 names
// sorted alone with the panel's order (each name's collation key made, then the keys sorted),
// the least a sorted list has to do.
//
// Each turn delivers (or sorts) the listing `repeats` times, alternating two orders of the same
// names so that every delivery is a change. Processor time of the message thread, in
// interleaved rounds whose median ratio counts. Each turn checks its result: the panel's rows
// and the sorted names must be the same names in the same order.
//
// Not shipped; run by hand (a display is given, bench/README.md):  bench_media_library [repeats] [rounds]
// (default 50 deliveries a turn, 9 rounds). Target: the refresh at most 2 x the sort's
// processor time; exit code 2 when it is missed, 1 when a check fails.
#include "Benches.h"
#include "BenchTiming.h"

#include "session/CommsTargeteable.h"
#include "session/Session.h"
#include "ui/videoconsole/MediaLibraryPanel.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"

#include "ui/videoconsole/sceneeditor/SceneEditorRig.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace bench_media_library {

namespace {

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

struct ConsoleFiles : CommsTargeteable, CambrelSFTPClient
{
    explicit ConsoleFiles(HidDevices& hid) : CommsTargeteable(hid) {}
};

// 1,000 files as a show folder holds them: clips, songs and pictures with numbered names, some
// in a folder of the show.
std::vector<CambrelSFTPClient::Item> listing()
{
    const char* const extensions[] = { ".mp4", ".wav", ".png", ".jpg", ".MP4" };
    const char* const stems[] = { "Interview take ", "jingle-", "Logo ", "lower third ", "B-roll " };
    std::vector<CambrelSFTPClient::Item> items;
    for (int i = 0; i < 1000; ++i)
    {
        CambrelSFTPClient::Item item;
        item.folder = i % 7 == 0 ? "media/" : "";
        item.name = juce::String(stems[i % 5]) + juce::String((i * 7919) % 1000);
        item.extension = extensions[(i / 5) % 5];
        items.push_back(item);
    }
    return items;
}

} // namespace

int run(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    juce::ScopedJuceInitialiser_GUI gui;
    bench::Outcome outcome;

    tessiv::test::SceneEditorRig rig;
    auto made = std::make_unique<ConsoleFiles>(rig.sessionHid);
    auto& files = *made;
    rig.session->devices[0].model = std::move(made);
    MediaLibraryPanel panel(*rig.session, rig.target, rig.dialogues, rig.settings);
    panel.setSize(229, 700);
    panel.shown.set(true);
    panel.target.set(tessiv::test::sceneEditorDesk);

    std::vector<std::vector<CambrelSFTPClient::Item>> orders { listing(), listing() };
    std::mt19937 shuffle(85);
    std::shuffle(orders[0].begin(), orders[0].end(), shuffle);
    std::shuffle(orders[1].begin(), orders[1].end(), shuffle);

    // The names the sort side orders: the rows the panel would make, made once.
    std::vector<std::vector<MediaLibraryPanel::Row>> unsorted(2);
    for (int k = 0; k < 2; ++k)
        for (const auto& item : orders[(size_t) k])
            unsorted[(size_t) k].push_back({ item.GetFileName(), item.GetFileName(),
                                             *MediaLibraryPanel::KindOf(item.GetFileName()), item.folder, {} });
    std::vector<MediaLibraryPanel::Row> sorted;

    const auto sameNames = [](const std::vector<MediaLibraryPanel::Row>& a, const std::vector<MediaLibraryPanel::Row>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].name != b[i].name || a[i].folder != b[i].folder)
                return false;
        return true;
    };

    int delivered = 0;
    const auto refreshTurn = [&]() -> double {
        const double start = threadSeconds();
        for (int n = 0; n < repeats; ++n)
            files.items.set(orders[(size_t) (delivered++ % 2)]);
        const double seconds = threadSeconds() - start;
        return panel.GetRows().size() == 1000 && panel.getNumRows() == 1000 && sameNames(panel.GetRows(), sorted)
                   ? seconds
                   : -1.0;
    };
    int sortedTurns = 0;
    const auto sortTurn = [&]() -> double {
        const double start = threadSeconds();
        for (int n = 0; n < repeats; ++n)
        {
            sorted = unsorted[(size_t) (sortedTurns++ % 2)];
            for (auto& row : sorted)
                row.sortKey = MediaLibraryPanel::SortKeyOf(row.text);
            std::sort(sorted.begin(), sorted.end(), &MediaLibraryPanel::ComesBefore);
        }
        const double seconds = threadSeconds() - start;
        return sorted.size() == 1000 ? seconds : -1.0;
    };

    sortTurn();
    const auto r = bench::interleave(rounds, refreshTurn, sortTurn);
    if (! r.ok)
        outcome.fail("the panel's rows are not the sorted names");
    const juce::String what = juce::String(repeats) + " listings of 1,000 files: refresh vs sort";
    outcome.judge(what.toRawUTF8(), r, 2.0, 1e3, "ms");
    panel.target.set(BaseSessionInfo::noDevice);
    rig.session->devices[0].model.reset();
    return outcome.exitCode();
}

const bench::Registration registration("media_library", run);

} // namespace bench_media_library
