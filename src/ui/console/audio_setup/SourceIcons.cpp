/*
 * Builds the page's icons in code, either by parsing SVG text put together here or by filling JUCE
 * paths, and keeps most of them for reuse. Requests for common icons go to a numbered slot and the
 * rest to a text key; on a miss the matching make function runs and its result is stored. SVG
 * drawings are also stored under their own text, so one request can fill two entries. The cache
 * has no lock, so these functions must all be called from one thread.
 */
#include "ui/console/audio_setup/SourceIcons.h"

#include "ui/kit/Fonts.h"

#include <array>
#include <map>

namespace audiosetup {

// Both are used further down, ahead of their definitions.
std::unique_ptr<juce::Drawable> makeDigitDisc(int digit);
std::unique_ptr<juce::Drawable> makeComboInputIcon(int input);

namespace {

// The drawings made so far, by what they were made from; gone when JUCE shuts down.
class DrawingCache : public juce::DeletedAtShutdown
{
public:
    static DrawingCache& get()
    {
        // Created on first use with plain new; DeletedAtShutdown is what deletes it.
        if (instance == nullptr)
            instance = new DrawingCache();
        return *instance;
    }
    // Resetting the pointer keeps get() from returning a deleted cache.
    ~DrawingCache() override { instance = nullptr; }

    // An unknown key gets an empty entry, which the caller is expected to fill.
    Icon& operator[](const juce::String& key) { return items[key]; }
    // The drawings a strip or tile asks for whenever its source changes, by number: their keys
    // hold the whole drawing's text, which took longer to build and compare than the page's own
    // work on a change.
    Icon& operator[](int slot) { return numbered[(std::size_t) slot]; }

private:
    static inline DrawingCache* instance = nullptr;
    std::map<juce::String, Icon> items;
    std::array<Icon, 56> numbered;
};

// The drawing made under `key`, made by `make` the first time.
template <typename Make>
Icon cached(const juce::String& key, Make&& make)
{
    // The reference has to survive make(), which may add entries to the same map, as the headset
    // does through svg(). A std::map keeps references valid on insertion; a container that moves
    // its elements would not.
    auto& d = DrawingCache::get()[key];
    // A null result counts as missing, so a drawing that failed is tried again at the next
    // request.
    if (d == nullptr)
        d = Icon(make());
    return d;
}

// The numbered drawings (see DrawingCache): the strips' and the tiles' source icons, the input
// type icons, the digit discs and the combo input icons.
enum Slot
{
    // The ranges follow one another without gaps and must not overlap, since the array index is
    // not checked. Code 15 for a container takes slot 31, and combo input 9 takes slot 55, the
    // last one.
    sourceSlots = 0,     // code * 2 + forContainer, codes 0 to 15
    inputTypeSlots = 32, // 0 to 3
    digitSlots = 36,     // 0 to 9
    comboSlots = 46,     // 0 to 9, up to the cache's 56
};

// The drawing in `slot`, made by `make` the first time; a null drawing is asked for again.
template <typename Make>
Icon cachedAt(int slot, Make&& make)
{
    auto& d = DrawingCache::get()[slot];
    if (d == nullptr)
        d = make();
    return d;
}

// Parsed once per drawing; callers get copies.
Icon svg(int w, int h, const juce::String& body)
{
    // Size and body together form the key. Codes 7 and 9 ask for the same 24 by 35 drawing in a
    // container, so it is parsed once for both.
    return cached("svg " + juce::String(w) + "x" + juce::String(h) + body, [&] {
        std::unique_ptr<juce::Drawable> drawing;
        const juce::String text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String(w) + "\" height=\""
                              + juce::String(h) + "\" viewBox=\"0 0 " + juce::String(w) + " " + juce::String(h)
                              + "\">"
                              // An empty frame: the drawing's bounds are its whole size, not just what it covers.
                              + "<rect x=\"0\" y=\"0\" width=\"" + juce::String(w) + "\" height=\"" + juce::String(h)
                              + "\" fill=\"none\"/>" + body + "</svg>";
        // Text that does not parse leaves the drawing null, which stops a debug build at the
        // assertion.
        if (auto xml = juce::parseXML(text))
            drawing = juce::Drawable::createFromSVG(*xml);
        jassert(drawing != nullptr);
        return drawing;
    });
}

// The outline of `text` fitted into `area`, in the application font.
juce::Path glyphs(const juce::String& text, juce::Rectangle<float> area)
{
    juce::GlyphArrangement arrangement;
    // The text is kept to one line and squeezed to the area's width if needed.
    arrangement.addFittedText(makeAppFont(1, area.getHeight()), text, area.getX(), area.getY(), area.getWidth(),
                              area.getHeight(), juce::Justification::centred, 1);
    juce::Path p;
    arrangement.createPath(p);
    return p;
}

std::unique_ptr<juce::Drawable> pathDrawable(juce::Path p, juce::Colour fill, int w, int h)
{
    // A transparent frame keeps the drawing's size whatever its path covers.
    auto composite = std::make_unique<juce::DrawableComposite>();
    auto frame = std::make_unique<juce::DrawableRectangle>();
    frame->setRectangle(juce::Parallelogram<float>(juce::Rectangle<float>(0.0f, 0.0f, (float) w, (float) h)));
    frame->setFill(juce::Colours::transparentBlack);
    // Ownership passes to the composite, which deletes its children, hence the release().
    composite->addAndMakeVisible(frame.release());
    auto shape = std::make_unique<juce::DrawablePath>();
    shape->setPath(p);
    shape->setFill(fill);
    composite->addAndMakeVisible(shape.release());
    // Content area and bounding box are equal, so path units map to pixels one to one.
    composite->setContentArea(juce::Rectangle<float>(0.0f, 0.0f, (float) w, (float) h));
    composite->setBoundingBox(juce::Rectangle<float>(0.0f, 0.0f, (float) w, (float) h));
    return composite;
}

const char* const white = "#ffffff";

// The tip hangs from the top edge and the rest is measured from the bottom, so height stretches
// only the stem. At h = 35 the stem runs from 6 to 28, the branches leave it at 21 and 25, and the
// disc at 31 with radius 4 ends on the lower edge. Sideways the fork reaches 10.5 from the centre
// whatever the width, so w must be at least 21.
juce::String usbBody(int w, int h)
{
    const float cx = (float) w / 2.0f;
    juce::String b;
    b << "<g fill=\"none\" stroke=\"" << white << "\" stroke-width=\"2.5\" stroke-linecap=\"round\">"
      << "<path d=\"M" << cx << " 6 V" << (h - 7) << "\"/>"
      << "<path d=\"M" << cx << " " << (h - 14) << " L" << (cx - 8) << " " << (h - 20) << " V" << (h - 25) << "\"/>"
      << "<path d=\"M" << cx << " " << (h - 10) << " L" << (cx + 8) << " " << (h - 16) << " V" << (h - 22) << "\"/>"
      << "</g>"
      << "<path d=\"M" << cx << " 0 L" << (cx + 4) << " 7 H" << (cx - 4) << " Z\" fill=\"" << white << "\"/>"
      << "<circle cx=\"" << cx << "\" cy=\"" << (h - 4) << "\" r=\"4\" fill=\"" << white << "\"/>"
      << "<circle cx=\"" << (cx - 8) << "\" cy=\"" << (h - 26) << "\" r=\"2.5\" fill=\"" << white << "\"/>"
      << "<rect x=\"" << (cx + 5.5f) << "\" y=\"" << (h - 25) << "\" width=\"5\" height=\"5\" fill=\"" << white << "\"/>";
    return b;
}

juce::String barsBody(int w, int h)
{
    juce::String b;
    // Five bars and four equal gaps make nine columns. At w = 32 each is about 3.56 wide, bar i
    // starts at column 2 * i and the last one ends at the right edge.
    const float bw = (float) w / 9.0f;
    const float heights[] = { 0.5f, 0.8f, 1.0f, 0.65f, 0.4f };
    for (int i = 0; i < 5; ++i)
    {
        const float bh = heights[i] * (float) h;
        // SVG's y grows downwards, so a bar's top is the height minus its length; at h = 29 the
        // first bar starts at 14.5.
        b << "<rect x=\"" << (bw * 2.0f * (float) i) << "\" y=\"" << ((float) h - bh) << "\" width=\"" << bw
          << "\" height=\"" << bh << "\" rx=\"1\" fill=\"" << white << "\"/>";
    }
    return b;
}

// Codes 0 to 6 have no drawing here and give null; dragContainerIcon() handles 0 to 3 itself. The
// container versions are mostly a pixel smaller than the strip versions.
Icon makeSourceIcon(int code, bool forContainer)
{
    switch (code)
    {
        case 7:
            return forContainer ? svg(24, 35, usbBody(24, 35)) : svg(25, 36, usbBody(25, 36));
        case 9:
            return forContainer ? svg(24, 35, usbBody(24, 35)) : svg(28, 36, usbBody(28, 36));
        case 8:
        {
            // Only the height differs between the two uses, and the tail's tip is drawn down to
            // it.
            const int w = forContainer ? 22 : 22, h = forContainer ? 24 : 25;
            return svg(w, h, "<path d=\"M3 1 H19 A3 3 0 0 1 22 4 V14 A3 3 0 0 1 19 17 H10 L4 " + juce::String(h)
                                 + " V17 H3 A3 3 0 0 1 0 14 V4 A3 3 0 0 1 3 1 Z\" fill=\"#ffffff\"/>");
        }
        case 10:
        {
            const int w = forContainer ? 28 : 29, h = forContainer ? 41 : 42;
            // One continuous line that crosses itself. The 2 pixel inset at top and bottom leaves
            // room for half of the 3 pixel stroke.
            const float cx = (float) w / 2.0f, top = 2.0f, bottom = (float) h - 2.0f, mid = (float) h / 2.0f;
            juce::String d;
            d << "M" << (cx - 9) << " " << (mid - 9) << " L" << (cx + 9) << " " << (mid + 9) << " L" << cx << " "
              << bottom << " V" << top << " L" << (cx + 9) << " " << (mid - 9) << " L" << (cx - 9) << " " << (mid + 9);
            return svg(w, h, "<path d=\"" + d + "\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"3\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>");
        }
        case 11:
            return forContainer ? svg(32, 29, barsBody(32, 29)) : svg(33, 30, barsBody(33, 30));
        case 12:
            // Both uses share one size, so their two slots are filled from a single parsed
            // drawing.
            return svg(26, 26, "<rect x=\"0\" y=\"7\" width=\"26\" height=\"12\" rx=\"6\" fill=\"#ffffff\"/>"
                               "<rect x=\"1\" y=\"12\" width=\"8\" height=\"10\" rx=\"4\" fill=\"#ffffff\"/>"
                               "<rect x=\"17\" y=\"12\" width=\"8\" height=\"10\" rx=\"4\" fill=\"#ffffff\"/>"
                               "<path d=\"M5 12.5 H10 M7.5 10 V15\" stroke=\"#000000\" stroke-width=\"1.6\"/>"
                               "<circle cx=\"18\" cy=\"11\" r=\"1.4\" fill=\"#000000\"/><circle cx=\"20.5\" cy=\"14\" r=\"1.4\" fill=\"#000000\"/>");
        case 13:
            return svg(20, 21, "<path d=\"M7 2 L20 0 V3 L7 5 Z\" fill=\"#ffffff\"/>"
                               "<rect x=\"7\" y=\"2\" width=\"2\" height=\"15\" fill=\"#ffffff\"/>"
                               "<rect x=\"18\" y=\"0\" width=\"2\" height=\"14\" fill=\"#ffffff\"/>"
                               "<ellipse cx=\"4.5\" cy=\"17.5\" rx=\"4.5\" ry=\"3.3\" fill=\"#ffffff\"/>"
                               "<ellipse cx=\"15.5\" cy=\"14.5\" rx=\"4.5\" ry=\"3.3\" fill=\"#ffffff\"/>");
        case 14:
        {
            const int h = forContainer ? 17 : 18;
            // The even-odd rule cuts the inner triangle out of the letter. At h = 17 its base is
            // at 9.5 and the gap between the legs begins at 12.5, which leaves a crossbar 3 thick.
            return svg(17, h, "<path d=\"M7 0 H10 L17 " + juce::String(h) + " H13.6 L12 " + juce::String(h - 4.5f)
                                  + " H5 L3.4 " + juce::String(h) + " H0 Z M6 " + juce::String(h - 7.5f) + " H11 L8.5 4 Z\" fill=\"#ffffff\" fill-rule=\"evenodd\"/>");
        }
        case 15:
        {
            const int w = forContainer ? 15 : 16, h = forContainer ? 17 : 18;
            juce::String d;
            // The two bowls meet at half the height, 8.5 for h = 17; the float division matters,
            // as integers would give 8. The holes end at 7 and start again at 10, and the even-odd
            // rule turns them into openings.
            d << "M0 0 H" << (w - 6) << " A5 4.3 0 0 1 " << (w - 6) << " " << (h / 2.0f) << " A5.5 4.5 0 0 1 "
              << (w - 6) << " " << h << " H0 Z M3 3 V" << (h / 2.0f - 1.5f) << " H" << (w - 6) << " A2.5 2.5 0 0 0 "
              << (w - 6) << " 3 Z M3 " << (h / 2.0f + 1.5f) << " V" << (h - 3) << " H" << (w - 6) << " A2.8 2.8 0 0 0 "
              << (w - 6) << " " << (h / 2.0f + 1.5f) << " Z";
            return svg(w, h, "<path d=\"" + d + "\" fill=\"#ffffff\" fill-rule=\"evenodd\"/>");
        }
        default:
            return nullptr;
    }
}

Icon sourceIcon(int code, bool forContainer)
{
    // Must come before the slot is computed: code 16 would land on slot 32, the first input type
    // icon.
    if (code < 0 || code > 15)
        return nullptr;
    // Strip and container versions sit side by side: code 7 uses slots 14 and 15.
    return cachedAt(sourceSlots + code * 2 + (forContainer ? 1 : 0), [&] { return makeSourceIcon(code, forContainer); });
}

} // namespace

// Null for codes 0 to 6 as well as for codes out of range, so callers need to check.
Icon stripSourceIcon(int code) { return sourceIcon(code, false); }

// The four drawings differ in natural size, from 15 by 36 to 40 by 30.
static Icon makeInputTypeIcon(int inputType)
{
    switch (inputType)
    {
        case 0:
            return svg(27, 37, "<rect x=\"8\" y=\"0\" width=\"11\" height=\"22\" rx=\"5.5\" fill=\"#ffffff\"/>"
                               "<path d=\"M3 15 V18 A10.5 10.5 0 0 0 24 18 V15\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2.5\"/>"
                               "<rect x=\"12.25\" y=\"28\" width=\"2.5\" height=\"6\" fill=\"#ffffff\"/>"
                               "<rect x=\"6\" y=\"34.5\" width=\"15\" height=\"2.5\" fill=\"#ffffff\"/>");
        case 1:
            return svg(15, 36, "<rect x=\"6\" y=\"0\" width=\"3\" height=\"22\" fill=\"#ffffff\"/>"
                               "<rect x=\"4.5\" y=\"0\" width=\"6\" height=\"4\" rx=\"1\" fill=\"#ffffff\"/>"
                               "<ellipse cx=\"7.5\" cy=\"22.5\" rx=\"5.5\" ry=\"4.5\" fill=\"#ffffff\"/>"
                               "<ellipse cx=\"7.5\" cy=\"30\" rx=\"7.5\" ry=\"6\" fill=\"#ffffff\"/>"
                               "<circle cx=\"7.5\" cy=\"26\" r=\"2\" fill=\"#000000\"/>");
        case 2:
            return svg(28, 24, "<circle cx=\"16\" cy=\"12\" r=\"10.5\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2.5\"/>"
                               "<path d=\"M0 12 H15\" stroke=\"#ffffff\" stroke-width=\"2.5\"/>"
                               "<path d=\"M11 7 L17 12 L11 17 Z\" fill=\"#ffffff\"/>");
        case 3:
            return svg(40, 30, "<circle cx=\"20\" cy=\"25.5\" r=\"3.5\" fill=\"#ffffff\"/>"
                               "<g fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2.5\" stroke-linecap=\"round\">"
                               "<path d=\"M13 20 A10 10 0 0 1 27 20\"/><path d=\"M8 15 A17 17 0 0 1 32 15\"/>"
                               "<path d=\"M2 10 A26 26 0 0 1 38 10\"/></g>");
        default:
            return nullptr;
    }
}

Icon inputTypeIcon(int inputType)
{
    // Type 4 would otherwise read slot 36, which belongs to digit 0.
    if (inputType < 0 || inputType > 3)
        return nullptr;
    return cachedAt(inputTypeSlots + inputType, [inputType] { return makeInputTypeIcon(inputType); });
}

Icon digitDisc(int digit)
{
    // Numbers outside 0 to 9 still work but are stored by text key, as they have no slot.
    if (digit >= 0 && digit <= 9)
        return cachedAt(digitSlots + digit, [digit] { return Icon(makeDigitDisc(digit)); });
    return cached("digit " + juce::String(digit), [digit] { return makeDigitDisc(digit); });
}

std::unique_ptr<juce::Drawable> makeDigitDisc(int digit)
{
    juce::Path p;
    p.addEllipse(0.0f, 0.0f, 21.0f, 21.0f);
    p.addPath(glyphs(juce::String(digit), { 5.0f, 3.5f, 11.0f, 14.0f }));
    // With the even-odd rule the digit, covered by both disc and glyph, becomes a hole that shows
    // the background.
    p.setUsingNonZeroWinding(false);
    return pathDrawable(p, juce::Colours::white, 21, 21);
}

Icon headsetIcon()
{
    // Drawn in black and recoloured white, as the compact console's artwork is.
    return cached("headset", [] {
    auto d = svg(142, 171, "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"12\" stroke-linecap=\"round\">"
                           "<path d=\"M14 96 V74 A57 57 0 0 1 128 74 V96\"/>"
                           "<path d=\"M22 128 C22 150 40 160 70 160\"/></g>"
                           "<rect x=\"0\" y=\"84\" width=\"32\" height=\"52\" rx=\"12\" fill=\"#000000\"/>"
                           "<rect x=\"110\" y=\"84\" width=\"32\" height=\"52\" rx=\"12\" fill=\"#000000\"/>"
                           "<rect x=\"64\" y=\"151\" width=\"26\" height=\"18\" rx=\"9\" fill=\"#000000\"/>");
    // The recolouring works on a copy, so the black drawing that svg() stored under its own text
    // stays black.
    auto white = d != nullptr ? d->createCopy() : nullptr;
    if (white != nullptr)
        white->replaceColour(juce::Colours::black, juce::Colours::white);
    return white;
    });
}

Icon comboInputIcon(int input)
{
    // Same split as digitDisc(): slots for 0 to 9, text keys beyond.
    if (input >= 0 && input <= 9)
        return cachedAt(comboSlots + input, [input] { return Icon(makeComboInputIcon(input)); });
    return cached("combo " + juce::String(input), [input] { return makeComboInputIcon(input); });
}

std::unique_ptr<juce::Drawable> makeComboInputIcon(int input)
{
    juce::Path p;
    // The digit in a small ring.
    p.addEllipse(7.0f, 0.0f, 16.0f, 16.0f);
    p.addEllipse(8.6f, 1.6f, 12.8f, 12.8f);
    p.addPath(glyphs(juce::String(input), { 10.0f, 2.5f, 10.0f, 11.0f }));
    // The round connector with its three pins.
    p.addEllipse(0.0f, 20.0f, 30.0f, 30.0f);
    p.addEllipse(2.5f, 22.5f, 25.0f, 25.0f);
    p.addEllipse(9.0f, 27.0f, 4.0f, 4.0f);
    p.addEllipse(17.0f, 27.0f, 4.0f, 4.0f);
    p.addEllipse(13.0f, 39.0f, 4.0f, 4.0f);
    // Under the even-odd rule every second outline cuts out and every third fills again. The 16
    // and 12.8 circles leave a ring 1.6 thick with a solid digit inside; the 30 and 25 circles
    // leave one 2.5 thick with solid pins.
    p.setUsingNonZeroWinding(false);
    return pathDrawable(p, juce::Colours::white, 30, 50);
}

Icon dragContainerIcon(int code, Model model)
{
    switch (code)
    {
        // Codes count from 0 and the inputs shown count from 1.
        case 0: return comboInputIcon(1);
        case 1: return comboInputIcon(2);
        case 2:
            if (model == Model::compact)
            {
                auto d = headsetIcon();
                return d;
            }
            return comboInputIcon(3);
        case 3: return comboInputIcon(4);
        // The linked pairs 4 to 6 end up here and get null; their container loads two combo icons
        // instead.
        default: return sourceIcon(code, true);
    }
}

// Built anew on each call, unlike the cached icons.
Icon gearIcon()
{
    juce::Path p;
    const float cx = 8.5f, cy = 9.0f;
    for (int i = 0; i < 16; ++i)
    {
        const float angle = juce::MathConstants<float>::twoPi * (float) i / 16.0f;
        // Sixteen points alternate between radius 8.5 and 6.5, which gives eight teeth. Angles run
        // clockwise from the top: point 0 is at (8.5, 0.5) and point 4 at (17, 9).
        const float r = (i % 2 == 0) ? 8.5f : 6.5f;
        const auto pt = juce::Point<float>(cx + r * std::sin(angle), cy - r * std::cos(angle));
        if (i == 0)
            p.startNewSubPath(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubPath();
    // The even-odd rule makes this circle the hole in the middle.
    p.addEllipse(cx - 2.6f, cy - 2.6f, 5.2f, 5.2f);
    p.setUsingNonZeroWinding(false);
    return Icon(pathDrawable(p, juce::Colour(0xff4f4f4f), 17, 18));
}

Icon crossIcon()
{
    return svg(10, 10, "<path d=\"M1 1 L9 9 M9 1 L1 9\" stroke=\"#ffffff\" stroke-width=\"2\" stroke-linecap=\"round\"/>");
}

Icon colourRingIcon()
{
    juce::String body = "<g opacity=\"0.3\">";
    const char* const tints[] = { "#e0e0e0", "#c8c8c8", "#b0b0b0", "#d4d4d4", "#bcbcbc", "#a4a4a4" };
    for (int i = 0; i < 6; ++i)
    {
        // Six arcs of 60 degrees, each shortened by 0.12 radians to leave a gap. They run
        // clockwise at radius 12 around (14, 14), the first from (14, 2), and the 4 wide stroke
        // reaches the frame's edge at 14.
        const float a0 = juce::MathConstants<float>::twoPi * (float) i / 6.0f;
        const float a1 = a0 + juce::MathConstants<float>::twoPi / 6.0f - 0.12f;
        body << "<path d=\"M" << (14 + 12 * std::sin(a0)) << " " << (14 - 12 * std::cos(a0)) << " A12 12 0 0 1 "
             << (14 + 12 * std::sin(a1)) << " " << (14 - 12 * std::cos(a1)) << "\" fill=\"none\" stroke=\"" << tints[i]
             << "\" stroke-width=\"4\"/>";
    }
    // The pen shape goes inside the faded group, and its closing tag ends the group opened at the
    // start.
    body << "<path d=\"M10 18 L17 11 L19 13 L12 20 L9 21 Z\" fill=\"#d0d0d0\"/></g>";
    return svg(28, 28, body);
}

Icon linkIcon()
{
    // The two links span 1.5 to 12.5 and 9.5 to 20.5, so they overlap by 3.
    return svg(22, 21, "<g fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2.4\">"
                       "<rect x=\"1.5\" y=\"6.5\" width=\"11\" height=\"8\" rx=\"4\"/>"
                       "<rect x=\"9.5\" y=\"6.5\" width=\"11\" height=\"8\" rx=\"4\"/></g>");
}

Icon warningTriangle()
{
    // The exclamation mark comes second because later SVG elements are painted on top.
    return svg(58, 51, "<path d=\"M29 1 L57 50 H1 Z\" fill=\"#f4c10d\"/>"
                       "<path d=\"M27 17 H31 V36 H27 Z M27 40 H31 V44 H27 Z\" fill=\"#000000\"/>");
}

} // namespace audiosetup
