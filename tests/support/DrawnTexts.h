// The texts components draw, as they draw them: a window painted with the software renderer
// through a context that records every glyph its components draw (labels, buttons, text
// editors, combo boxes and whatever a page's own paint writes with Graphics), with where it lies,
// whether it shows, its colour and what lay behind it when it was drawn. Each glyph is drawn in
// a colour of its own, so that what is painted over it afterwards is seen, and what lies behind
// a text is what the window drew before it, other texts left out.
//
//     for (const auto& t : drawnTexts(page))
//         EXPECT_TRUE(page.getLocalBounds().toFloat().contains(t.boundsIn(page))) << describe(t);
//
// The window is painted as JUCE paints it (each component's paint, its children in order, the
// parts an opaque component covers left out, the paint over its children, a component's alpha),
// without component effects (a drop shadow) and at a scale of one. Text drawn as a path (a
// picture of letters) is not text here. Message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

namespace tessiv::test {

// One run of text a component drew: letters on one line, in one font and colour, in the order
// drawn; a line break, another font or colour, or a gap of more than a letter's height starts
// the next run.
struct DrawnText
{
    // The component whose paint (or paint over its children) drew it.
    juce::Component* component = nullptr;
    // Its letters as drawn, a space where the gap between two is a word's (an elided text ends
    // in "..." or "…"); a control character drawn (core/DeviceText.h's, which a page shows as
    // a space) is kept in it even where its font draws nothing for it.
    juce::String text;
    juce::Font font;
    // On screen: each glyph's outline bounds, and all of them together.
    std::vector<juce::Rectangle<float>> glyphs;
    juce::Rectangle<float> ink;
    // Whether each glyph shows: it fell inside the clip when it was drawn (a glyph under an
    // opaque component over it, or outside a clip its painter set, does not), its colour is not
    // wholly transparent, and no more than half of it was painted over afterwards (by a panel
    // that does not say it is opaque, or a faint veil). And whether all of the text fell inside
    // its clip.
    std::vector<bool> glyphShown;
    bool wholeInClip = true;
    // The text's colour with its own opacity and its components' alpha, over what lay behind it;
    // what lay behind it (opaque: the window's own backdrop is black, as an X server without a
    // compositing manager shows a window's transparent parts).
    juce::Colour colour;
    juce::Colour behind;

    bool shownAtAll() const;
    // The ink in `c`'s coordinates.
    juce::Rectangle<float> boundsIn(const juce::Component& c) const;
    // Its contrast with what lies behind it, 1 to 21.
    double contrast() const;
};

// How a window is painted for its texts. `pixels` paints it whole, as described above. `glyphs`
// runs every paint the same way but draws nothing: each text, its glyphs, its place and whether
// each glyph falls inside its clip are recorded as `pixels` records them, its colour is its own
// over black and nothing painted after a glyph hides it. A small part of the cost, for a check
// that repeats itself often and can tell from the glyphs alone where to look again in pixels.
enum class Painting
{
    pixels,
    glyphs
};

// The texts that `root` and the components inside it draw, as its window paints them, in the
// order they are drawn. Empty when `root` is not on the desktop.
std::vector<DrawnText> drawnTexts(juce::Component& root);

// The texts of every window of the application that is showing, windows in their order on the
// desktop (back to front).
std::vector<DrawnText> drawnTextsOfAllWindows(Painting painting = Painting::pixels);

// The contrast ratio of two opaque colours, as WCAG measures it: 1 to 21.
double contrastRatio(juce::Colour a, juce::Colour b);

// The first control character of `text` (core/DeviceText.h's: C0, DEL, C1, the line separators,
// the bidirectional controls), the line feed left out unless `lineBreaksToo`.
std::optional<juce::juce_wchar> firstControl(const juce::String& text, bool lineBreaksToo = true);

// `text` with each control character written as \uXXXX, for a message.
juce::String visibleControls(const juce::String& text);

// The component's place for a person: its class, its name and the text.
juce::String describe(const DrawnText& text);

// The class name of `c`, without the project's namespace.
juce::String classNameOf(const juce::Component& c);

} // namespace tessiv::test
