#include "GalleryWalk.h"

#include "AccessibilityAudit.h"
#include "GalleryContrastExemptions.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/MultilineLabel.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>

namespace tessiv::test::gallery {

namespace {

std::optional<TextLayout> measureMultilineLabel(juce::Component& c)
{
    auto* label = dynamic_cast<MultilineLabel*>(&c);
    if (label == nullptr || label->colour.isTransparent())
        return std::nullopt;
    TextLayout t;
    t.text = label->text;
    t.font = makeAppFont(label->bold ? 1 : 0, 1.0f).withPointHeight(label->fontHeight);
    t.area = label->getLocalBounds();
    t.justification = label->justification;
    t.maxLines = label->maxLines >= 1 ? label->maxLines
                                      : label->getHeight() / std::max(1, (int) std::ceil(t.font.getHeight()));
    return t;
}

} // namespace

const std::vector<TextMeasure>& applicationTexts()
{
    static const std::vector<TextMeasure> measures { measureLabel, measureMultilineLabel };
    return measures;
}

bool clickAndWait(AppOnScreen& app, juce::Component* target, const std::function<bool()>& until, int maxMs)
{
    // Showing is not enough: a page shown over a button leaves it showing, and the click would
    // land on the page.
    if (target == nullptr || ! pollWhilePumping([&] { return app.reachable(*target); }, 5000))
        return false;
    // The pointer comes to the target first and the window sees it there, then the click, as a
    // hand moves and then presses.
    const auto at = app.screenCentreOf(*target);
    app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
    pumpMessages(150);
    app.x.run({ app.x.xdotool, "click", "1" });
    return pollWhilePumping(until, maxMs);
}

void walk(AppOnScreen& app, Family& family, const std::vector<View>& views, const std::function<void()>& settle,
          const std::vector<KnownFault>& known)
{
    for (const auto& view : views)
    {
        bool reached = view.open();
        if (! reached && (reached = view.open()))
        {
            // A user tries again; the walk goes on, and the fault is told.
            ADD_FAILURE() << family.name << ": " << view.name << " was reached only at the second try";
        }
        if (! reached)
        {
            const auto file = family.unreachable(view.name, "could not be reached");
            ADD_FAILURE() << family.name << ": " << view.name << " could not be reached; the screen is in "
                          << file.getFullPathName();
            return;
        }
        settle();
        const auto drawn = seenDrawnTexts();
        // A label none of whose glyphs shows as the window paints (a cover's veil drawn across
        // it, whose own text then lies over it) is not seen.
        auto seen = seenTexts(applicationTexts());
        seen.erase(std::remove_if(seen.begin(), seen.end(),
                                  [&](const SeenText& t) {
                                      return std::none_of(drawn.begin(), drawn.end(), [&](const DrawnText& d) {
                                          return d.component == t.component && d.shownAtAll();
                                      });
                                  }),
                   seen.end());
        auto faults = textFaults(seen);
        // What a screen reader finds wanting in the same view.
        faults.addArray(accessibilityFaults());
        faults.addArray(drawnTextFaults(drawn));
        const auto matches = [&](const juce::String& fault) {
            return [&](const KnownFault& k) {
                return (*k.family == 0 || family.name == k.family) && (*k.view == 0 || view.name == k.view)
                       && std::regex_search(fault.toStdString(), std::regex(k.fault));
            };
        };
        // (Colours the design gives are not faults.)
        const auto& exempt = contrastExemptions();
        for (const auto& fault : contrastFaults(drawn))
            if (std::none_of(exempt.begin(), exempt.end(), matches(fault)))
                faults.add(fault);
        const auto file = family.keep(view.name, faults);
        for (const auto& fault : faults)
        {
            const bool isKnown = std::any_of(known.begin(), known.end(), matches(fault));
            if (! isKnown)
                ADD_FAILURE() << family.name << ", " << view.name << ": " << fault << "\n  (" << file.getFullPathName() << ")";
        }
    }
}

} // namespace tessiv::test::gallery
