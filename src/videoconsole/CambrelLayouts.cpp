/*
 * Turns the console's layouts text into groups of layouts and works out where their rectangles lie
 * on the frame. Parsing walks the XML from group to layout to rectangle, fills gaps in a rectangle
 * with full-frame defaults, and draws each layout's icon once its rectangles are read. The results
 * keep document order, which the choice of the default layer relies on. Numbers from the text may
 * lie anywhere in int, so the drawing and placing code widens before it subtracts and clamps
 * before it converts back. The functions share no changing state.
 */
#include "videoconsole/CambrelLayouts.h"

#include "core/XmlText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

// Leading digits with an optional sign, after optional white space; 0 without digits. Values
// beyond the range of int are clamped.
int readInt(const juce::String& text)
{
    // strtoll stops at its own 64-bit limits with the sign kept, so even a longer digit string
    // reaches the clamp on the right side.
    const auto v = std::strtoll(text.toRawUTF8(), nullptr, 10);
    return (int) std::clamp<long long>(v, INT_MIN, INT_MAX);
}

// The fallback serves only a missing attribute: one that is present without digits reads as 0, so
// cropR="" gives 0 and not 1920.
int intAttribute(const juce::XmlElement& e, const char* name, int whenAbsent)
{
    return e.hasAttribute(name) ? readInt(e.getStringAttribute(name)) : whenAbsent;
}

// Six decimals, as printf's %f, in the C locale whatever the process locale is.
std::string fixed6(float v)
{
    // The largest float takes 39 digits, and with a sign, a point and six decimals 47 characters,
    // so the buffer cannot run out.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

CambrelLayoutRectangle readRectangle(const juce::XmlElement& e)
{
    CambrelLayoutRectangle r;
    r.name = e.getStringAttribute("name");
    r.left = intAttribute(e, "left", 0);
    r.top = intAttribute(e, "top", 0);
    r.cropL = intAttribute(e, "cropL", 0);
    r.cropR = intAttribute(e, "cropR", 1920);
    r.cropT = intAttribute(e, "cropT", 0);
    r.cropB = intAttribute(e, "cropB", 1080);
    // The text holds per cent: "25" becomes 0.25. Dividing by 100.0 rather than 100 keeps the
    // fraction.
    r.scale = (float) (intAttribute(e, "scale", 100) / 100.0);
    r.height = intAttribute(e, "height", -1);
    r.iconColour = CambrelLayouts::colourOfName(e.getStringAttribute("iconColour"));
    return r;
}

} // namespace

juce::String CambrelLayouts::colourOfName(const juce::String& name)
{
    static const std::pair<const char*, const char*> table[] {
        { "grey50", "#7F7F7F" }, { "magenta", "#FF00FF" }, { "quorGreen", "#1BBD71" },
        { "cyan", "#00FFFF" },   { "quorYellow", "#FFDF37" }, { "red", "#FF0000" },
        { "green", "#00FF00" },  { "blue", "#0000FF" },   { "orange", "#FFB800" },
        { "white", "#FFFFFF" },  { "black", "#000000" },
    };
    for (const auto& [key, colour] : table)
        if (name == key)
            return colour;
    return "#FFFFFF";
}

juce::String CambrelLayouts::makeIcon(const std::vector<CambrelLayoutRectangle>& rectangles)
{
    std::string svg = "<svg width=\"1920\" height=\"1080\" viewBox=\"0 0 1920 1080\" fill=\"black\" "
                      "xmlns=\"http://www.w3.org/2000/svg\">\r\n";
    for (const auto& r : rectangles)
    {
        // The crop edges may lie anywhere in the range of int: their distance needs 64 bits.
        const auto cropWidth = (std::int64_t) r.cropR - r.cropL;
        const auto cropHeight = (std::int64_t) r.cropB - r.cropT;
        // An explicit height is taken as it stands, while one derived from the crop is scaled:
        // 1080 lines at 0.5 give 540. The width has no such override.
        const float h = r.height != -1 ? (float) r.height : (float) cropHeight * r.scale;
        const float w = (float) cropWidth * r.scale;
        // Edges left of the frame or above it are drawn a frame's size out at most: nothing that
        // far out shows in the icon, and JUCE takes a drawable's bounds as ints (an edge at
        // -2.6e10 overflowed them, undefined).
        const auto leftEdge = [](float x) { return std::max(x, -1920.0f); };
        const auto topEdge = [](float y) { return std::max(y, -1080.0f); };
        const float left = leftEdge((float) r.left), top = topEdge((float) r.top);
        // Cut at the frame's right end: left 1440 with a width of 960 would reach 2400, so right
        // is 1920 and the drawn width 480.
        const float right = leftEdge(std::min((float) r.left + w, 1920.0f));
        const float bottom = topEdge(std::min((float) r.top + h, 1080.0f));
        // For a left beyond the frame or a negative crop, right falls below left. With left 2000,
        // right is 1920, so x is 1920 and the width 0; SVG allows no negative width.
        const float x = std::min(left, right);
        const float y = std::min(top, bottom);
        const float width = std::max(right - left, 0.0f);
        const float height = std::max(bottom - top, 0.0f);
        svg += "<rect x=\"" + fixed6(x) + "\" y=\"" + fixed6(y) + "\" width=\"" + fixed6(width) + "\" height=\""
               + fixed6(height) + "\" stroke=\"" + r.iconColour.toStdString() + "\" stroke-width=\"50\"/>\r\n";
    }
    svg += "</svg>\r\n";
    return juce::String::fromUTF8(svg.c_str());
}

juce::Rectangle<int> CambrelLayouts::frameOf(const CambrelLayoutRectangle& r)
{
    constexpr int frameWidth = 1920, frameHeight = 1080;
    // A NaN fails the comparison and infinity the second test; both become 0, which gives an empty
    // size.
    const double scale = r.scale > 0.0f && std::isfinite(r.scale) ? (double) r.scale : 0.0;
    const double width = ((double) r.cropR - (double) r.cropL) * scale;
    const double height = ((double) r.cropB - (double) r.cropT) * scale;
    const int x = std::clamp(r.left, 0, frameWidth), y = std::clamp(r.top, 0, frameHeight);
    // The limit is applied while the size is still a double, because converting one beyond int is
    // undefined. A crop of 1920 at 0.33 gives 633; with left at 1600 only 320 remain.
    const auto cut = [](double size, int room) { return size > 0.0 ? (int) std::min(size, (double) room) : 0; };
    return { x, y, cut(width, frameWidth - x), cut(height, frameHeight - y) };
}

std::optional<CambrelLayoutRectangle> CambrelLayouts::defaultLayer(const std::vector<CambrelLayoutGroup>& groups)
{
    if (groups.empty() || groups.front().layouts.empty() || groups.front().layouts.front().rectangles.size() < 2)
        return std::nullopt;
    const auto& second = groups.front().layouts.front().rectangles[1];
    // Written as a negated range so that a NaN scale is turned down too. A scale of "150" reads as
    // 1.5 and gives no default layer.
    if (! (second.scale > 0.0f && second.scale <= 1.0f) || second.left < 0 || second.left >= 1920 || second.top < 0
        || second.top >= 1080)
        return std::nullopt;
    return second;
}

std::vector<CambrelLayoutGroup> CambrelLayouts::parse(const juce::String& xmlText)
{
    std::vector<CambrelLayoutGroup> groups;
    // (JUCE's parser never ends on some texts a console can send: an instruction followed by text
    // inside an element.)
    if (! isXmlTextJuceParses(xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8()))
        return groups;
    const auto root = juce::XmlDocument::parse(xmlText);
    if (root == nullptr)
        return groups;
    // The root's own tag name is not checked, and only direct children count at each level; other
    // elements are passed over.
    for (auto* g : root->getChildWithTagNameIterator("LayoutGroup"))
    {
        CambrelLayoutGroup group;
        group.name = g->getStringAttribute("name");
        for (auto* l : g->getChildWithTagNameIterator("Layout"))
        {
            CambrelLayout layout;
            for (auto* r : l->getChildWithTagNameIterator("Rectangle"))
                layout.rectangles.push_back(readRectangle(*r));
            layout.icon = makeIcon(layout.rectangles);
            group.layouts.push_back(std::move(layout));
        }
        groups.push_back(std::move(group));
    }
    return groups;
}
