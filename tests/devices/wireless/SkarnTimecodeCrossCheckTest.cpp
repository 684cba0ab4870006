// The professional receiver's timecode text beside libavutil's timecode formatter, which counts
// frames the same way (SMPTE drop frame at 29.97), over a sweep of frame numbers at every rate.
#include "devices/wireless/SkarnRx.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/timecode.h>
}

#include <vector>

using Rate = SkarnRx::FrameRate;

TEST(SkarnTimecode, EqualsLibavutilsTimecodeText)
{
    struct Case
    {
        Rate rate;
        AVRational fps;
        bool dropFrame;
        std::uint64_t ticksPerFiveFrames; // 48000 ticks a second: the value of a frame is this / 5
    };
    const Case cases[] = { { Rate::fps23976, { 24000, 1001 }, false, 10010 },
                           { Rate::fps24, { 24, 1 }, false, 10000 },
                           { Rate::fps25, { 25, 1 }, false, 9600 },
                           { Rate::fps2997Drop, { 30000, 1001 }, true, 8008 },
                           { Rate::fps2997, { 30000, 1001 }, false, 8008 },
                           { Rate::fps30, { 30, 1 }, false, 8000 } };

    for (const auto& c : cases)
    {
        AVTimecode tc {};
        ASSERT_EQ(av_timecode_init(&tc, c.fps,
                                   (c.dropFrame ? AV_TIMECODE_FLAG_DROPFRAME : 0) | AV_TIMECODE_FLAG_24HOURSMAX, 0,
                                   nullptr),
                  0);
        // Every frame of the first 25 minutes (the drop-frame minutes and ten-minute blocks), then
        // a prime stride over the whole 32-bit range of values (more than a day at every rate),
        // and the frames around each hour.
        const auto lastFrame = (std::uint64_t) 0xFFFFFFFFu * 5 / c.ticksPerFiveFrames;
        std::vector<std::uint64_t> frames;
        for (std::uint64_t f = 0; f < 30 * 60 * 25; ++f)
            frames.push_back(f);
        for (std::uint64_t f = 30 * 60 * 25; f <= lastFrame; f += 997)
            frames.push_back(f);
        for (std::uint64_t hour = 1; hour < 28; ++hour)
            for (std::int64_t d = -3; d <= 3; ++d)
            {
                const auto f = (std::int64_t) (hour * 3600 * (std::uint64_t) tc.fps) + d;
                if (f >= 0 && (std::uint64_t) f <= lastFrame)
                    frames.push_back((std::uint64_t) f);
            }

        int mismatches = 0;
        for (const auto f : frames)
        {
            // The smallest value that reaches frame f.
            const auto value = (f * c.ticksPerFiveFrames + 4) / 5;
            ASSERT_LE(value, 0xFFFFFFFFu);
            char expected[AV_TIMECODE_STR_SIZE];
            av_timecode_make_string(&tc, expected, (int) f);
            const auto ours = SkarnRx::FormatTimecode(c.rate, (std::uint32_t) value);
            if (ours != expected && ++mismatches <= 5)
                ADD_FAILURE() << "rate " << (int) c.rate << ", frame " << f << ": " << ours << " != " << expected;
        }
        EXPECT_EQ(mismatches, 0) << "rate " << (int) c.rate;
    }
}
