// The fuzz targets replayed over their seeds and deterministic damage of them, in the test
// program: a seed or a mutation that crashes or trips a check fails here too.
#include "FuzzTargets.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace {

juce::Array<juce::File> seeds(const char* kind)
{
    return juce::File(TESSIV_TEST_SOURCE_DIR).getChildFile("fixtures/update/fuzz").getChildFile(kind)
        .findChildFiles(juce::File::findFiles, false);
}

void replay(const char* kind, int (*target)(const std::uint8_t*, std::size_t))
{
    const auto files = seeds(kind);
    ASSERT_FALSE(files.isEmpty());
    juce::Random random(7);
    for (const auto& f : files)
    {
        juce::MemoryBlock seed;
        ASSERT_TRUE(f.loadFileAsData(seed));
        target(static_cast<const std::uint8_t*>(seed.getData()), seed.getSize());
        // Cut short, bytes flipped, bytes dropped: the kinds of damage a download or a disk does.
        for (int round = 0; round < 300; ++round)
        {
            juce::MemoryBlock damaged(seed);
            auto* bytes = static_cast<std::uint8_t*>(damaged.getData());
            switch (round % 3)
            {
            case 0:
                damaged.setSize((size_t) random.nextInt((int) damaged.getSize() + 1));
                break;
            case 1:
                for (int i = 0; i < 4 && damaged.getSize() > 0; ++i)
                    bytes[random.nextInt((int) damaged.getSize())] = (std::uint8_t) random.nextInt(256);
                break;
            default:
                if (damaged.getSize() > 0)
                    damaged.removeSection((size_t) random.nextInt((int) damaged.getSize()), 1 + (size_t) random.nextInt(8));
                break;
            }
            target(static_cast<const std::uint8_t*>(damaged.getData()), damaged.getSize());
        }
    }
}

} // namespace

TEST(FuzzReplay, IntelHexReaderTakesItsSeedsAndTheirDamage)
{
    replay("hex", &tessiv::fuzz::intelHexReader);
}

TEST(FuzzReplay, ManifestReadersTakeTheirSeedsAndTheirDamage)
{
    replay("manifest", &tessiv::fuzz::firmwareManifests);
}

TEST(FuzzReplay, AppArchiveCheckTakesItsSeedsAndTheirDamage)
{
    replay("zip", &tessiv::fuzz::appArchive);
}

TEST(FuzzReplay, AppUpdateAnswerTakesTheManifestSeedsAndTheirDamage)
{
    replay("manifest", &tessiv::fuzz::appUpdateAnswer);
}
