// What a device's values do to the texts the application's windows draw, for the walks that send
// a device's hostile values to a page: each text every showing window draws (support/DrawnTexts.h)
// looked at for the faults a device's text or number can cause, in the gallery's words
// (gallery::drawnTextFaults): a control character drawn, or held by the component that draws the
// text but for a line feed ("control"), glyphs outside the component that draws them
// ("outside"), and a text cut off by a component around it other than a scrolling view ("cut").
//
// A page may have a fault of its own at rest that no value of the device's causes (a caption a
// look draws a pixel past its box): the walk keeps the page's faults at rest and reports only
// those a case adds, by the component and the kind. A control character is reported whenever
// it is drawn, at rest too.
//
// A walk looks after every case, over a thousand times a page, so `added` first paints the
// windows as glyphs only (support/DrawnTexts.h's Painting::glyphs), which finds every fault that
// pixels find and some texts pixels would show hidden; only when that finds one the page did not
// have does it paint them in pixels, whose faults it reports.
//
//     DrawnTextChecks texts;
//     texts.atRest();                       // on the page, before the cases
//     for (const auto& c : cases) { send(c); for (const auto& f : texts.added()) ADD_FAILURE() << f.line; }
//
// Message thread.
#pragma once

#include "support/DrawnTexts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tessiv::test {

struct DrawnTextFault
{
    const juce::Component* component = nullptr;
    // "control", "outside" or "cut".
    std::string kind;
    // The gallery's line for it.
    juce::String line;
};

// The faults of those kinds among `texts`, one for each text and kind.
std::vector<DrawnTextFault> deviceTextFaults(const std::vector<DrawnText>& texts);

// A failure's text for `faults`: how many, then the first five lines, each on a line of its own;
// empty when there are none.
std::string faultsReport(const std::vector<DrawnTextFault>& faults);

class DrawnTextChecks
{
public:
    // The texts the windows draw now that a user sees (gallery::seenDrawnTexts), and their faults.
    static std::vector<DrawnTextFault> faultsNow(Painting painting = Painting::pixels);

    // Keeps the windows' faults now as the page's own: outside and cut texts of these components
    // are not reported by `added`.
    void atRest();
    // The faults the windows' texts have now that the page did not have at rest.
    std::vector<DrawnTextFault> added();

    // How often `added` looked, and how often of those it painted the windows in pixels.
    int looks() const { return looked; }
    int looksInPixels() const { return lookedInPixels; }

private:
    std::vector<DrawnTextFault> addedOf(std::vector<DrawnTextFault> faults) const;

    std::set<std::pair<const juce::Component*, std::string>> ownFaults;
    int looked = 0;
    int lookedInPixels = 0;
};

} // namespace tessiv::test
