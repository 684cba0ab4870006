// Runs the fuzz targets over seeds built by the tests and over deterministic mutations of them,
// so that every build checks the readers against damaged input, with or without libFuzzer.
#include "FuzzSeeds.h"
#include "FuzzTargets.h"

#include "support/OggTestPages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace tessiv::test;

namespace {

using tessiv::fuzz::Bytes;
using tessiv::fuzz::seeds;
using Target = std::function<int(const uint8_t*, size_t)>;

Target targetFor(const std::string& name)
{
    if (name == "uqz")
        return tessiv::fuzz::uqzReader;
    if (name == "eqz")
        return tessiv::fuzz::eqzReader;
    if (name == "rsk")
        return tessiv::fuzz::seekTableSidecar;
    if (name == "mp3")
        return tessiv::fuzz::mp3Reader;
    return tessiv::fuzz::riffReader;
}

Bytes mutate(const Bytes& seed, uint32_t& state)
{
    auto next = [&] { return state = state * 1664525u + 1013904223u, state >> 8; };
    Bytes b = seed;
    const int operations = 1 + int(next() % 4);
    for (int k = 0; k < operations && !b.empty(); ++k)
    {
        switch (next() % 6)
        {
            case 0: b[next() % b.size()] ^= uint8_t(1u << (next() % 8)); break;
            case 1: b.resize(next() % b.size()); break;
            case 2: b.insert(b.begin() + long(next() % b.size()), size_t(next() % 64), uint8_t(next())); break;
            case 3: b[next() % b.size()] = (next() & 1) ? 0xFF : 0x00; break;
            case 4:
            {
                const size_t from = next() % b.size();
                const size_t length = std::min<size_t>(b.size() - from, next() % 300);
                const Bytes piece(b.begin() + long(from), b.begin() + long(from + length));
                b.insert(b.begin() + long(next() % b.size()), piece.begin(), piece.end());
                break;
            }
            default:
            {
                // Large values in a four-byte field: sizes, granules, sequence numbers.
                const size_t at = next() % b.size();
                for (size_t i = at; i < std::min(b.size(), at + 4); ++i)
                    b[i] = uint8_t(next() | 0x80);
                break;
            }
        }
    }
    return b;
}

class FuzzReplay : public ::testing::TestWithParam<std::string>
{
};

TEST_P(FuzzReplay, SeedsAndMutationsNeverBreakTheReader)
{
    const auto target = targetFor(GetParam());
    const auto all = seeds();
    uint32_t state = 12345;
    for (const auto& seed : all.at(GetParam()))
    {
        EXPECT_EQ(target(seed.data(), seed.size()), 0);
        target(nullptr, 0);
        for (int i = 0; i < 120; ++i)
        {
            const Bytes input = mutate(seed, state);
            ASSERT_EQ(target(input.data(), input.size()), 0);
        }
    }
    // Inputs saved from libFuzzer runs that once failed stay here as regressions.
    const auto crashes = std::filesystem::path(TESSIV_TEST_SOURCE_DIR) / "fixtures" / "audio" / "fuzz" / GetParam();
    if (std::filesystem::is_directory(crashes))
        for (const auto& entry : std::filesystem::directory_iterator(crashes))
        {
            const auto bytes = readFile(entry.path().string());
            EXPECT_EQ(target(bytes.data(), bytes.size()), 0) << entry.path();
        }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzReplay, ::testing::Values("uqz", "eqz", "rsk", "riff", "mp3"));

// With TESSIV_FUZZ_SEEDS set, this writes the seeds the libFuzzer programs start from
// (tests/audio/fuzz/CMakeLists.txt), in place of what an earlier run added to that folder.
TEST(FuzzReplay, WritesSeedCorpus)
{
    const char* named = std::getenv("TESSIV_FUZZ_SEEDS");
    if (named != nullptr)
        std::filesystem::remove_all(named);
    const std::string folder = named != nullptr ? std::string(named) : makeTestFolder("fuzz-seeds");
    tessiv::fuzz::writeSeeds(folder);
    for (const char* name : { "uqz", "eqz", "rsk", "riff", "mp3" })
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / name / "seed0")) << name;
}

} // namespace
