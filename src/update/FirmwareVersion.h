// Firmware and application versions, and the process-wide version data start-up fills.
#pragma once

#include <juce_core/juce_core.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

struct FirmwareVersion
{
    std::uint8_t major = 0, minor = 0, patch = 0;

    bool isKnown() const noexcept { return major != 0 || minor != 0 || patch != 0; }
    friend auto operator<=>(const FirmwareVersion&, const FirmwareVersion&) = default;
};

// "%d.%d.%d".
juce::String formatVersion(int major, int minor, int patch);
inline juce::String formatVersion(const FirmwareVersion& v) { return formatVersion(v.major, v.minor, v.patch); }

// One product of the firmware version list.
struct FirmwareVersionRecord
{
    std::uint16_t productId = 0;
    FirmwareVersion latest;
    juce::String text;
    std::optional<FirmwareVersion> minimum;
};

// Filled by start-up; read by the firmware checks and updaters.
extern std::vector<FirmwareVersionRecord> firmwareVersionList;
extern juce::String appUpdateDownloadUrl;
