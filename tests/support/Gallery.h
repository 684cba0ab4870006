// A gallery of the application's views, for a person to look at and for two checks of the text
// they draw. Each view a walk reaches is kept as one PNG of what the X server shows (the main
// window and every other window of the application that is up: alerts, call-outs, tool windows)
// under <gallery>/<family>/, and an index page (<gallery>/index.html) shows every family's views
// that are there. The X server's picture, not the component's own rendering, since what a user
// sees there can differ from what JUCE paints into an image: a window of its own placed by the
// window manager, a child window whose alpha the server drops without a compositing manager.
//
// The checks work on the component tree. Text that a component draws (a juce::Label in its look's
// font and border, and the project's own text components, given as `TextMeasure`s) is measured as
// it is drawn: it is faulty when it is wider than the room it has on the lines it may use (the look
// then squeezes or shortens it), when its glyphs run out of its component (which clips them), or
// when something other than a scrolling view cuts them off; two texts are faulty when their
// glyphs' rectangles overlap. Only text a user can see is looked at: showing, not empty, not transparent,
// and not covered by another window or by a component that is neither its own nor another text.
//
// The checks of drawn text (drawnTextFaults, contrastFaults) look at every text the windows
// draw, as support/DrawnTexts.h records it from their paint: buttons, editors, combo boxes and
// the texts pages paint themselves as well as labels.
#pragma once

#include "support/DrawnTexts.h"
#include "support/XWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

namespace tessiv::test::gallery {

// What a text component draws, as its paint draws it.
struct TextLayout
{
    juce::String text;
    juce::Font font;
    // Where the text may go, in the component's coordinates.
    juce::Rectangle<int> area;
    juce::Justification justification { juce::Justification::centredLeft };
    // The most lines it is drawn on.
    int maxLines = 1;
};

// The layout of the text `c` draws, when it is a text component of the kind; nothing otherwise.
using TextMeasure = std::function<std::optional<TextLayout>(juce::Component& c)>;

// juce::Label (and its subclasses, a combo box's or a slider's text box among them), measured with
// the label's own look: its font, its border and the lines the look draws on.
std::optional<TextLayout> measureLabel(juce::Component& c);

// One text a user sees, with where it lies on screen.
struct SeenText
{
    juce::Component* component = nullptr;
    TextLayout layout;
    // On screen: the room the text has, and the rectangle its glyphs take as the look draws them.
    juce::Rectangle<int> area;
    juce::Rectangle<float> ink;
    float fullWidth = 0.0f;
    int linesNeeded = 1;
};

// Every text of the application's visible windows a user can see.
std::vector<SeenText> seenTexts(const std::vector<TextMeasure>& measures);

// A component's place for a person: its class, its name and its text.
juce::String describe(const SeenText& text);

// The faults of the texts, one line each: too wide, too tall, cut off, overlapping.
// `mayElide` says which texts may be shortened by their look.
juce::StringArray textFaults(const std::vector<SeenText>& texts,
                             const std::function<bool(const SeenText&)>& mayElide = {});

// The texts the application's windows draw (support/DrawnTexts.h) that a user can see: some of
// it shown, and the middle of what shows not under a window in front of its own. Painted only
// as glyphs, the texts a user may see: every text with a glyph inside its clip, under another
// window or not (all that pixels find, and some more).
std::vector<DrawnText> seenDrawnTexts(Painting painting = Painting::pixels);

// The faults of drawn texts, one line each: glyphs outside the component that draws them
// ("outside"), or cut off by a component around it other than a scrolling view ("cut"); a
// text drawn over another ("over"); a text shortened with an ellipsis where its component (a
// button, a label, a combo box, a text editor) holds it whole ("shortened"); a control
// character drawn, or held by the component that draws the text, but for a line feed ("control").
juce::StringArray drawnTextFaults(const std::vector<DrawnText>& texts);

// The texts under `minimum` contrast with what lies behind them ("contrast"), with both colours;
// the texts of disabled components (inactive controls) are not looked at.
juce::StringArray contrastFaults(const std::vector<DrawnText>& texts, double minimum = 3.0);

// The folder the galleries are written to (the build folder's gallery/).
juce::File galleryRoot();

// One family's views, kept as they are reached. The family's folder is emptied when it starts;
// the index is written again whenever a view is kept.
class Family
{
public:
    Family(juce::String familyName, XWindows& windows);

    // Keeps what the screen shows as the next view, `name`, with the faults found in it.
    juce::File keep(const juce::String& name, const juce::StringArray& faults);
    // A view the walk could not reach: kept in the index with the screen as it was.
    juce::File unreachable(const juce::String& name, const juce::String& why);

    const juce::String name;

private:
    XWindows& x;
    juce::File folder;
    int count = 0;
    void writeList();
    juce::StringArray entries;
};

// Writes <gallery>/index.html from the families' lists found there.
void writeIndex();

} // namespace tessiv::test::gallery
