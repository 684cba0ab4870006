#include "videoconsole/remote/TransformText.h"

#include "videoconsole/remote/CambrelTextTables.h"

#include <array>
#include <cmath>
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

// The first four non-empty tokens of one group (missing ones are empty). The text is walked
// byte by byte: the separators are ASCII, and a text that is not valid UTF-8 is still read
// safely.
std::array<std::string_view, 4> tokensOf(std::string_view group)
{
    std::array<std::string_view, 4> out;
    int found = 0;
    std::size_t start = 0;
    for (std::size_t k = 0; k <= group.size() && found < 4; ++k)
    {
        const char c = k < group.size() ? group[k] : ',';
        if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
        {
            if (k > start)
                out[(size_t) found++] = group.substr(start, k - start);
            start = k + 1;
        }
    }
    return out;
}

float finiteFloat(std::string_view text)
{
    const auto f = (float) decimalOf(text);
    return std::isfinite(f) ? f : 0.0f;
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
        return juce::Rectangle<int>(atoiOf(k[0]), atoiOf(k[1]), atoiOf(k[2]), atoiOf(k[3]));
    };
    if (count > 0)
        t.rect1 = intRect(groups[0]);
    if (count > 1)
    {
        const auto k = tokensOf(groups[1]);
        t.rect2 = { finiteFloat(k[0]), finiteFloat(k[1]), finiteFloat(k[2]), finiteFloat(k[3]) };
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

