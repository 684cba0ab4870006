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

// The first four non-empty tokens of one group. The text is walked byte by byte: the
// separators are ASCII, and a text that is not valid UTF-8 is still read safely.
std::array<juce::String, 4> tokensOf(const juce::String& group)
{
    std::array<juce::String, 4> out;
    int found = 0;
    const std::string_view bytes(group.toRawUTF8());
    std::size_t start = 0;
    for (std::size_t k = 0; k <= bytes.size() && found < 4; ++k)
    {
        const char c = k < bytes.size() ? bytes[k] : ',';
        if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
        {
            if (k > start)
                out[(size_t) found++] = juce::String::fromUTF8(bytes.data() + start, (int) (k - start));
            start = k + 1;
        }
    }
    return out;
}

float finiteFloat(const juce::String& text)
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
    juce::StringArray groups;
    const std::string_view bytes(text.toRawUTF8());
    for (std::size_t start = 0;;)
    {
        const auto bar = bytes.find('|', start);
        groups.add(juce::String::fromUTF8(bytes.data() + start, (int) ((bar == std::string_view::npos ? bytes.size() : bar) - start)));
        if (bar == std::string_view::npos || groups.size() == 3)
            break;
        start = bar + 1;
    }
    const auto intRect = [](const juce::String& g) {
        const auto k = tokensOf(g);
        return juce::Rectangle<int>(atoiOf(k[0]), atoiOf(k[1]), atoiOf(k[2]), atoiOf(k[3]));
    };
    if (groups.size() > 0)
        t.rect1 = intRect(groups[0]);
    if (groups.size() > 1)
    {
        const auto k = tokensOf(groups[1]);
        t.rect2 = { finiteFloat(k[0]), finiteFloat(k[1]), finiteFloat(k[2]), finiteFloat(k[3]) };
    }
    if (groups.size() > 2)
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

