// The streaming console's custom mixes file read back, beside the floor of that work: the same
// file read and parsed by rapidjson, with the same parse options, into the same values.
//
//   bench_custom_mixes [reads per turn] [rounds]   (default 20 reads, 9 rounds)
//
// 1,000 generated profiles are written once with writeCustomMixes. Our turn reads them with
// readCustomMixes into a new list, as the audio setup page does; the floor's turn loads the file,
// parses it and fills a list of the same mixes (each profile's name, and its levels and links
// found by their keys in a hash table made once), without the reader's checks of the profiles' shape, its keeping of the
// first of a repeated name or key, or its defaults for missing keys. Every turn is checked: 1,000
// profiles, equal to those written. Processor time of this thread; the sides take turns at going
// first and the median of the rounds' ratios counts. Target: at most 2x the floor; exit code 2
// when missed, 1 when a check fails.
#include "Benches.h"
#include "BenchTiming.h"
#include "ui/console/vocalo/CustomMixes.h"

#include <cereal/archives/json.hpp>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bench_custom_mixes {

namespace {

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// The keys' places in a mix: the levels' 0-13, the links' 14-20.
const std::unordered_map<std::string_view, int>& keyPlaces()
{
    static const auto places = [] {
        std::unordered_map<std::string_view, int> m;
        for (unsigned i = 0; i < 14; ++i)
            m.emplace(customMixLevelKey(i), (int) i);
        for (unsigned i = 0; i < 7; ++i)
            m.emplace(customMixLinkKey(i), 14 + (int) i);
        return m;
    }();
    return places;
}

// The floor: the file's profiles, in file order, loaded as the reader loads it; false when the
// file is not the list of objects it should be.
bool readBare(const juce::File& file, std::vector<CustomMix>& mixes)
{
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData(bytes))
        return false;
    rapidjson::Document document;
    constexpr unsigned flags = rapidjson::kParseFullPrecisionFlag | rapidjson::kParseIterativeFlag
                               | rapidjson::kParseValidateEncodingFlag;
    document.Parse<flags>(static_cast<const char*>(bytes.getData()), bytes.getSize());
    if (document.HasParseError() || ! document.IsObject())
        return false;
    const auto& places = keyPlaces();
    for (const auto& member : document.GetObject())
    {
        CustomMix mix;
        mix.name = juce::String::fromUTF8(member.name.GetString(), (int) member.name.GetStringLength());
        for (const auto& element : member.value.GetArray())
        {
            const auto& key = element["key"];
            const auto place = places.find(std::string_view(key.GetString(), key.GetStringLength()));
            if (place == places.end())
                continue;
            const float value = (float) element["value"].GetDouble();
            if (place->second < 14)
                mix.levels[(size_t) place->second] = value;
            else
                mix.links[(size_t) place->second - 14] = value != 0.0f;
        }
        mixes.push_back(std::move(mix));
    }
    return true;
}

} // namespace

int run(int argc, char** argv)
{
    const int reads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("custom-mixes-bench", {})
                            .getChildFile("QUOR");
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

    bench::Outcome outcome;
    const auto r = bench::interleave(
        rounds,
        [&] {
            bool same = true;
            double t = 0;
            for (int i = 0; i < reads; ++i)
            {
                CustomMixList list;
                const double t0 = threadSeconds();
                const auto result = readCustomMixes(list, file);
                t += threadSeconds() - t0;
                same = same && result.outcome == CustomMixesRead::Outcome::complete && list.mixes == written.mixes;
            }
            return same ? t / reads : -1.0;
        },
        [&] {
            bool same = true;
            double t = 0;
            for (int i = 0; i < reads; ++i)
            {
                std::vector<CustomMix> mixes;
                const double t0 = threadSeconds();
                const bool read = readBare(file, mixes);
                t += threadSeconds() - t0;
                same = same && read && mixes == written.mixes;
            }
            return same ? t / reads : -1.0;
        });
    const auto bytes = file.getSize();
    folder.getParentDirectory().deleteRecursively();
    if (! r.ok)
        outcome.fail("both sides read the 1,000 profiles written");
    std::printf("custom mixes file read (1,000 profiles, %lld bytes) beside rapidjson's parse into the same values\n",
                (long long) bytes);
    outcome.judge("read vs rapidjson into the same values", r, 2.0, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("custom_mixes", run);

} // namespace bench_custom_mixes
