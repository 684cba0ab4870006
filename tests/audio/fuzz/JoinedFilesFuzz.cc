// libFuzzer target: the playback stream's joining of a recording's files and its positions, from
// whatever lengths the files' readers claim (a WAV's 64-bit data size says what it likes) and
// rates the stream plays (1 to 768 kHz, the files' and the output's).
//
// The input gives up to eight lengths (a byte choosing one of a few telling ones, or eight bytes
// of its own), the files' rate and the output's, a position, a read's size and an output sample.
// Nothing may crash or trip a sanitizer (a float made an integer out of its range included). The
// joined length is the files' lengths summed, or nothing when one is negative or the sum passes
// the largest int64 (what a reader's position counts); a read from a position is covered by its
// parts exactly, each inside its file and the files in order; the output length and a seek's
// input position stay within an int64, and a position at the output's end lies within the files.
#include "audio/streams/JoinedFiles.h"

#include "support/FuzzBytes.h"

#include <cstdlib>
#include <limits>

namespace {

using tessiv::fuzz::FuzzBytes;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

std::int64_t takeLength(FuzzBytes& in)
{
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int64_t telling[] = { 0, 1, largest, largest - 1, -1, std::numeric_limits<std::int64_t>::min(),
                                                std::int64_t(1) << 62, 48000ll * 3600 };
    const auto pick = in.next();
    if (pick < std::size(telling))
        return telling[pick];
    return (std::int64_t) in.littleEndian(8);
}

double takeRate(FuzzBytes& in)
{
    return 1000.0 + double(in.littleEndian(4) % 767001);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    std::vector<std::int64_t> lengths(in.next() % 9);
    for (auto& length : lengths)
        length = takeLength(in);
    const double fileRate = takeRate(in);
    const double ratio = fileRate / takeRate(in);
    const auto position = in.littleEndian(8) >> (in.next() % 64);
    const auto wanted = 1 + in.littleEndian(4) % (std::uint64_t(1) << 24);
    const auto outputSample = in.littleEndian(8);

    constexpr auto largest = (unsigned __int128) std::numeric_limits<std::int64_t>::max();
    unsigned __int128 sum = 0;
    bool negative = false;
    for (const auto length : lengths)
    {
        negative = negative || length < 0;
        sum += length < 0 ? 0 : (unsigned __int128) length;
    }
    const auto total = joinedfiles::totalLength(lengths);
    if (negative || sum > largest)
    {
        check(!total.has_value());
        return 0;
    }
    check(total.has_value() && *total == (std::uint64_t) sum);

    std::uint64_t at = position, covered = 0;
    std::size_t lastFile = 0;
    while (covered < wanted)
    {
        const auto stretch = joinedfiles::stretchAt(lengths, at, wanted - covered);
        if (!stretch)
            break;
        check(stretch->file < lengths.size() && stretch->file >= lastFile && stretch->count > 0
              && stretch->count <= wanted - covered);
        check(stretch->start + stretch->count <= (std::uint64_t) lengths[stretch->file]);
        lastFile = stretch->file;
        at += stretch->count;
        covered += stretch->count;
    }
    check(covered == std::min<std::uint64_t>(wanted, *total > position ? *total - position : 0));

    const auto outputLength = joinedfiles::outputLength(*total, ratio);
    check(outputLength <= (std::uint64_t) largest);
    check(joinedfiles::inputPosition(outputSample, ratio) <= (std::uint64_t) largest);
    // (Below 2^52 samples every length is a double exactly.)
    if (*total < (std::uint64_t(1) << 52))
        check(joinedfiles::inputPosition(outputLength, ratio) <= *total);
    return 0;
}
