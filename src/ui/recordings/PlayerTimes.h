// What the waveform and transport panels read of the file player, each 0 when the player has
// nothing to give: whether a recording is loaded, its length in samples, its duration and the
// play position in seconds. All of them in the player's output samples and rate.
#pragma once

#include "audio/streams/FilePlayer.h"

#include <cstdint>

namespace playerTimes {

// The player's files are not empty, and the first path is not empty.
inline bool isLoaded(const FilePlayer& player)
{
    const auto& files = player.files.get();
    return !files.isEmpty() && files[0].isNotEmpty();
}

inline bool hasReader(FilePlayer& player)
{
    return player.GetStream().GetFirstReader() != nullptr;
}

inline std::uint64_t length(FilePlayer& player)
{
    return hasReader(player) ? player.GetLength() : 0;
}

inline float duration(FilePlayer& player)
{
    const double rate = player.sampleRate.get();
    if (!hasReader(player) || rate <= 0.0)
        return 0.0f;
    return (float) ((double) player.GetLength() / rate);
}

inline float positionSeconds(FilePlayer& player)
{
    const double rate = player.sampleRate.get();
    return rate > 0.0 ? (float) ((double) player.position.load() / rate) : 0.0f;
}

// Whether the player can be moved: a recording is loaded, read, and longer than nothing.
inline bool canSeek(FilePlayer& player)
{
    return isLoaded(player) && hasReader(player) && player.GetLength() > 0;
}

} // namespace playerTimes
