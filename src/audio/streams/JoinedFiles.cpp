#include "audio/streams/JoinedFiles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace joinedfiles {

namespace {

// The most samples a reader's position counts, and so the most a stream's positions reach.
constexpr std::uint64_t largestCount = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

// A count from a non-negative double, truncated, and the largest count for one beyond it (a
// conversion out of the range of the integer is undefined).
std::uint64_t countOf(double value)
{
    if (!(value > 0.0))
        return 0;
    if (value >= static_cast<double>(largestCount))
        return largestCount;
    return static_cast<std::uint64_t>(value);
}

} // namespace

std::optional<std::uint64_t> totalLength(const std::vector<std::int64_t>& lengths)
{
    std::uint64_t total = 0;
    for (const auto length : lengths)
    {
        // Three files claiming the largest length each wrapped the sum to less than any of them.
        if (length < 0 || static_cast<std::uint64_t>(length) > largestCount - total)
            return std::nullopt;
        total += static_cast<std::uint64_t>(length);
    }
    return total;
}

std::optional<Stretch> stretchAt(const std::vector<std::int64_t>& lengths, std::uint64_t position, std::uint64_t wanted)
{
    std::uint64_t fileStart = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i)
    {
        const auto fileLength = static_cast<std::uint64_t>(lengths[i]);
        if (position >= fileStart && position < fileStart + fileLength)
            return Stretch { i, position - fileStart, std::min(fileStart + fileLength - position, wanted) };
        fileStart += fileLength;
    }
    return std::nullopt;
}

std::uint64_t outputLength(std::uint64_t length, double ratio)
{
    if (!(ratio > 0.0))
        return 0;
    // (441000 samples, not 440999, for ten seconds at 48000 Hz played at 44100 Hz.)
    return countOf(std::floor(static_cast<double>(length) / ratio + 1e-6));
}

std::uint64_t inputPosition(std::uint64_t outputSample, double ratio)
{
    return countOf(static_cast<double>(outputSample) * ratio);
}

} // namespace joinedfiles
