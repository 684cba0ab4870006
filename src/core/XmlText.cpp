#include "core/XmlText.h"

#include "core/TextOfBytes.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// How deep the elements of the text nest, counted from the outside: every element opened and not
// closed by "/>" or an end tag counts, comments, CDATA, instructions and declarations do not, and a
// '>' inside an attribute's quotes ends nothing. It never counts less than the parser goes down.
int elementNesting(std::string_view text)
{
    int depth = 0, deepest = 0;
    const auto skipPast = [&](std::size_t from, std::string_view end) {
        const auto at = text.find(end, from);
        return at == std::string_view::npos ? text.size() : at + end.size();
    };
    for (std::size_t i = text.find('<'); i < text.size(); i = text.find('<', i))
    {
        const auto rest = text.substr(i);
        if (rest.starts_with("<!--"))
            i = skipPast(i + 4, "-->");
        else if (rest.starts_with("<![CDATA["))
            i = skipPast(i + 9, "]]>");
        else if (rest.starts_with("<?"))
            i = skipPast(i + 2, "?>");
        else if (rest.starts_with("<!"))
            i = skipPast(i + 2, ">");
        else if (rest.starts_with("</"))
        {
            depth = depth > 0 ? depth - 1 : 0;
            i = skipPast(i + 2, ">");
        }
        else
        {
            std::size_t j = i + 1;
            for (char quote = 0; j < text.size() && (quote != 0 || text[j] != '>'); ++j)
                if (quote != 0 ? text[j] == quote : (text[j] == '"' || text[j] == '\''))
                    quote = quote != 0 ? 0 : text[j];
            if (j >= text.size() || text[j - 1] != '/')
                deepest = std::max(deepest, ++depth);
            i = j + 1;
        }
    }
    return deepest;
}

} // namespace

bool isXmlTextJuceParses(const char* text, std::size_t size)
{
    if (size == 0 || size > std::size_t(std::numeric_limits<int>::max()) || std::memchr(text, 0, size) != nullptr
        || !isValidUtf8(text, int(size)))
        return false;
    // The root element begins at the first "<" that opens neither an instruction nor a
    // declaration or comment.
    const std::string_view view(text, size);
    std::size_t root = view.find('<');
    while (root != std::string_view::npos && root + 1 < size && (view[root + 1] == '?' || view[root + 1] == '!'))
        root = view.find('<', root + 1);
    if (root != std::string_view::npos && view.find("<?", root) != std::string_view::npos)
        return false;
    return elementNesting(view) <= maxXmlNesting;
}
