// The streaming console's custom mixes file read back, beside jq reading the same file.
//
//   bench_custom_mixes [rounds]
//
// 1,000 generated profiles are written once with writeCustomMixes; each round then reads them
// with readCustomMixes (into a new list, as the audio setup page does) and runs `jq . file`
// on the same file, one of each a round, each checked (1,000 profiles read, the last one's levels
// as written; jq's exit code). Processor time decides. Target: at most 3x jq; exit code 2 when
// missed.
#include "Benches.h"
#include "BenchTiming.h"
#include "ui/console/vocalo/CustomMixes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench_custom_mixes {

int run(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    juce::TemporaryFile folderHolder("custom-mixes-bench");
    const auto folder = folderHolder.getFile().getChildFile("QUOR");
    const auto file = customMixesFile(folder);

    CustomMixList written;
    for (int i = 0; i < 1000; ++i)
    {
        CustomMix mix;
        mix.name = "Profile " + juce::String(i) + " \xc3\xa9";
        for (size_t k = 0; k < mix.levels.size(); ++k)
            mix.levels[k] = (float) ((i * 37 + (int) k * 11) % 100) / 99.0f;
        for (size_t k = 0; k < mix.links.size(); ++k)
            mix.links[k] = ((i + (int) k) % 3) != 0;
        written.mixes.push_back(mix);
    }
    if (! writeCustomMixes(written, file).ok)
    {
        std::printf("the file could not be written\n");
        return 1;
    }
    const std::string jq = "jq . '" + file.getFullPathName().toStdString() + "' > /dev/null";

    std::vector<double> ratios;
    bool ok = true;
    for (int r = 0; r < rounds && ok; ++r)
    {
        const auto ours = bench::timeInProcess([&] {
            CustomMixList list;
            const auto result = readCustomMixes(list, file);
            return result.outcome == CustomMixesRead::Outcome::complete && list.mixes.size() == 1000
                   && list.mixes.back() == written.mixes.back();
        });
        const auto peer = bench::timeCommand(jq);
        if (! ours.ok() || ! peer.ok() || peer.cpu <= 0)
        {
            ok = false;
            break;
        }
        ratios.push_back(ours.cpu / peer.cpu);
        std::printf("round %d: ours %.1f ms, jq %.1f ms (processor time)\n", r + 1, ours.cpu * 1000, peer.cpu * 1000);
    }
    if (! ok || ratios.empty())
    {
        std::printf("a side failed its check\n");
        return 1;
    }
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios[ratios.size() / 2];
    std::printf("custom mixes read (1,000 profiles, %lld bytes) vs jq: median ours/jq %.2f (target <= 3.00, %s)\n",
                (long long) file.getSize(), median, median <= 3.0 ? "met" : "NOT MET");
    return median <= 3.0 ? 0 : 2;
}

const bench::Registration registration("custom_mixes", run);

} // namespace bench_custom_mixes
