// The video console's time zones: a fixed list of 137 rows that the console knows by index.
// Only a row's index is exchanged with the console, so the rows keep their order and number
// exactly; the other fields serve the time and date page (the item text, the offset it matches
// against the computer's zone, and the zone's name in the tz database).
#pragma once

#include <array>

struct TimeZoneInfo
{
    const char* displayName; // "(UTC+05:45) Kathmandu"
    const char* path;        // "/usr/share/zoneinfo/" + the tz database's zone name
    int hours;               // 0 to 14
    int minutes;             // 0, 30 or 45
    bool negative;           // west of UTC

    // The standard offset in minutes, east of UTC positive.
    constexpr int offsetMinutes() const noexcept
    {
        const int m = hours * 60 + minutes;
        return negative ? -m : m;
    }
};

constexpr int numTimeZones = 137;

// Rows 33 ("(UTC-03:00) Brasilia") and 39 ("(UTC-03:00) Saint Pierre and Miquelon") carry the
// zone Etc/GMT+2 and -02:00 although their names say -03:00; the console knows the rows as they
// stand, so they are kept.
extern const std::array<TimeZoneInfo, numTimeZones> timeZones;

// The row index whose offset is `offsetMinutes`, scanning from row 0; -1 when none has it.
int firstTimeZoneWithOffset(int offsetMinutes);
