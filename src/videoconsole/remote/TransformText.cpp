#include "videoconsole/remote/TransformText.h"

#include "videoconsole/remote/CambrelTextTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

using Info = CambrelInfo;
using namespace CambrelText;

juce::String transformInfoToText(const Info::TransformInfo& t)
{
    const auto ints = [](const juce::Rectangle<int>& r) {
        return juce::String(r.getX()) + " " + juce::String(r.getY()) + " " + juce::String(r.getWidth()) + " "
               + juce::String(r.getHeight());
    };
    const auto& f = t.rect2;
    const auto floats = numberText(f.getX()) + " " + numberText(f.getY()) + " " + numberText(f.getWidth()) + " "
                        + numberText(f.getHeight());
    return ints(t.rect1) + " | " + floats + " | " + ints(t.rect3);
}

namespace {

// The helpers below are always inlined: this file is compiled in one unit with many others, in
// which the compiler stops inlining small functions of its own accord, and a call per number
// would cost as much as reading it.

// The separators between the numbers of a group: ',', ';', ' ', '\t', '\r' and '\n', as bits
// of their codes (all below 64).
constexpr std::uint64_t transformSeparators =
    (1ull << ',') | (1ull << ';') | (1ull << ' ') | (1ull << '\t') | (1ull << '\r') | (1ull << '\n');

[[gnu::always_inline]] inline bool isTransformSeparator(char c)
{
    const auto u = (unsigned char) c;
    return u < 64 && ((transformSeparators >> u) & 1) != 0;
}

// The first four non-empty tokens of one group (missing ones are empty). The text is walked
// byte by byte: the separators are ASCII, and a text that is not valid UTF-8 is still read
// safely.
[[gnu::always_inline]] inline std::array<std::string_view, 4> tokensOf(std::string_view group)
{
    std::array<std::string_view, 4> out;
    const char* p = group.data();
    const char* const end = p + group.size();
    for (auto& token : out)
    {
        while (p != end && isTransformSeparator(*p))
            ++p;
        const char* const start = p;
        while (p != end && ! isTransformSeparator(*p))
            ++p;
        token = std::string_view(start, (std::size_t) (p - start));
    }
    return out;
}

// atoiOf, with the usual token (plain digits, not too many of them) read here.
[[gnu::always_inline]] inline int intOf(std::string_view token)
{
    std::size_t i = 0;
    int v = 0;
    for (; i < token.size() && i < 9 && token[i] >= '0' && token[i] <= '9'; ++i)
        v = v * 10 + (token[i] - '0');
    if (i == 0 || (i < token.size() && token[i] >= '0' && token[i] <= '9'))
        return atoiOf(token); // a sign, leading white space, no digit or a long number
    return v;
}

// decimalOf as a float, 0 where that is not finite. The usual token (digits, a point and more
// digits, fewer than 16 of them in all) is read here: an integer below 2^53 divided by an exact
// power of ten rounds the same as the full conversion.
[[gnu::always_inline]] inline float floatOf(std::string_view token)
{
    static constexpr double powersOfTen[] { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
    std::size_t i = 0;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (; i < token.size(); ++i)
    {
        const char c = token[i];
        if (c >= '0' && c <= '9')
        {
            digits = digits * 10 + (std::uint64_t) (c - '0');
            ++count;
            decimals += point ? 1 : 0;
        }
        else if (c == '.' && ! point)
            point = true;
        else
            break;
    }
    const bool plain = count > 0 && count < 16 && (i == token.size() || (token[i] != 'e' && token[i] != 'E'));
    if (! plain)
    {
        const auto f = (float) decimalOf(token);
        return std::isfinite(f) ? f : 0.0f;
    }
    return (float) ((double) digits / powersOfTen[decimals]);
}

} // namespace

Info::TransformInfo parseTransformText(const juce::String& text)
{
    Info::TransformInfo t;
    t.rect1 = {};
    t.rect2 = {};
    t.rect3 = {};
    if (text.isEmpty())
        return t;
    // At most three groups between bars; the text after a third bar belongs to the third.
    std::array<std::string_view, 3> groups;
    std::size_t count = 0;
    const std::string_view bytes(text.toRawUTF8());
    for (std::size_t start = 0;;)
    {
        const auto bar = bytes.find('|', start);
        groups[count++] = bytes.substr(start, (bar == std::string_view::npos ? bytes.size() : bar) - start);
        if (bar == std::string_view::npos || count == groups.size())
            break;
        start = bar + 1;
    }
    const auto intRect = [](std::string_view g) {
        const auto k = tokensOf(g);
        return juce::Rectangle<int>(intOf(k[0]), intOf(k[1]), intOf(k[2]), intOf(k[3]));
    };
    if (count > 0)
        t.rect1 = intRect(groups[0]);
    if (count > 1)
    {
        const auto k = tokensOf(groups[1]);
        t.rect2 = { floatOf(k[0]), floatOf(k[1]), floatOf(k[2]), floatOf(k[3]) };
    }
    if (count > 2)
        t.rect3 = intRect(groups[2]);
    return t;
}

juce::String multiLayerSourceToText(const MultiLayerSource& source)
{
    if (source.type != MultiLayerSource::Type::mediaFile)
        return source.text;
    const auto path = source.text.replaceCharacter('\\', '/');
    const int slash = path.lastIndexOfChar('/');
    return slash < 0 ? path : path.substring(slash + 1);
}
