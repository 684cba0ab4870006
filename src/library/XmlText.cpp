#include "library/XmlText.h"

#include "core/TextOfBytes.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <string_view>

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
    return root == std::string_view::npos || view.find("<?", root) == std::string_view::npos;
}
