// The number at the start of a text from outside (a file's name, a field of a version), read as
// the C library's atoi reads it: white space first, a sign, then the digits up to the first other
// character or the text's end; a text without digits reads as 0. Every layer may use it.
#pragma once

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>

// The number clamped to int's range, where atoi's result is undefined; `pastInt` (when given)
// tells whether it was.
inline int clampedLeadingInt(std::string_view text, bool* pastInt = nullptr)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // The value is kept from growing past the first one outside int.
    constexpr long long beyond = (long long) INT_MAX + 1;
    long long value = 0;
    bool over = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        value = value * 10 + (text[i] - '0');
        over = over || value > beyond;
        value = std::min(value, beyond);
    }
    if (pastInt != nullptr)
        *pastInt = over || (! negative && value == beyond);
    return (int) std::clamp<long long>(negative ? -value : value, INT_MIN, INT_MAX);
}

// The number, or nothing for a number past int.
inline std::optional<int> leadingInt(std::string_view text)
{
    bool pastInt = false;
    const int value = clampedLeadingInt(text, &pastInt);
    return pastInt ? std::nullopt : std::optional<int>(value);
}
