// The number at the start of a text from outside (a file's name, a field of a version), read as
// the C library's atoi reads it: white space first, a sign, then the digits up to the first other
// character or the text's end; a text without digits reads as 0. A number past int, for which
// atoi's result is undefined, reads as nothing. Every layer may use it.
#pragma once

#include <climits>
#include <optional>
#include <string_view>

inline std::optional<int> leadingInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    constexpr long long beyond = (long long) INT_MAX + 1;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if ((value = value * 10 + (text[i] - '0')) > beyond)
            return std::nullopt;
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return (int) value;
}
