// How the files of one recording join into one stream, and where a position of it lies, from
// the lengths the files' readers claim, and how positions at the files' rate and at the output
// rate answer each other. No file is read here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace joinedfiles {

// The files' lengths end to end; nothing when one is negative or the sum passes the largest
// int64, the most samples a reader's position counts.
std::optional<std::uint64_t> totalLength(const std::vector<std::int64_t>& lengths);

// A part of a read that one file holds: `count` samples of file `file` from its sample `start`.
struct Stretch
{
    std::size_t file = 0;
    std::uint64_t start = 0;
    std::uint64_t count = 0;
};

// The part that a read of `wanted` samples from `position` of the joined files begins with; nothing
// when no file holds `position`. Reading the rest from `position + count` on gives the next part.
std::optional<Stretch> stretchAt(const std::vector<std::int64_t>& lengths, std::uint64_t position,
                                 std::uint64_t wanted);

// The joined files' length at the output rate, for `ratio` (the files' rate over the output's):
// truncated, but not below a whole number that the division only misses by rounding. Neither it
// nor a position below passes the largest int64: a length or a seek that would is taken as that.
std::uint64_t outputLength(std::uint64_t length, double ratio);

// The files' sample that output sample `outputSample` starts at.
std::uint64_t inputPosition(std::uint64_t outputSample, double ratio);

} // namespace joinedfiles
