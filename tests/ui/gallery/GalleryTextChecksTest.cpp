// The gallery's check of text cut off by a component around it, on a small window: a row that
// scrolls by moving its items cuts an item's text at its edge as a scrolling view does, while a
// label that itself runs out of its panel is cut.
#include "support/Gallery.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using namespace tessiv::test::gallery;

namespace {

struct Window : juce::Component
{
    juce::Component row, item;
    juce::Label label { {}, "Fade In/Out" };
};

} // namespace

TEST(GalleryTextChecks, TextCutAtTheEdgeOfARowIsAFaultOnlyWhenItsItemLiesInside)
{
    struct Case
    {
        const char* name;
        // The item's place in the row (the label fills the item), or the label's own place in
        // the row when the label is the row's child.
        juce::Rectangle<int> place;
        bool labelInAnItem;
        bool cut;
    };
    const Case cases[] {
        { "an item scrolled half past the row's left edge", { -50, 0, 100, 30 }, true, false },
        { "an item whole inside the row", { 20, 0, 100, 30 }, true, false },
        { "a label half past its panel's left edge", { -50, 0, 100, 30 }, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Window w;
        w.setOpaque(true);
        w.setBounds(100, 100, 300, 100);
        w.addAndMakeVisible(w.row);
        w.row.setBounds(50, 20, 200, 30);
        if (c.labelInAnItem)
        {
            w.row.addAndMakeVisible(w.item);
            w.item.setBounds(c.place);
            w.item.addAndMakeVisible(w.label);
            w.label.setBounds(w.item.getLocalBounds());
        }
        else
        {
            w.row.addAndMakeVisible(w.label);
            w.label.setBounds(c.place);
        }
        w.label.setBorderSize({});
        w.addToDesktop(0);
        w.setVisible(true);
        pumpMessages(50);
        const auto faults = textFaults(seenTexts({ measureLabel }));
        bool cut = false;
        for (const auto& f : faults)
            cut = cut || f.startsWith("cut");
        EXPECT_EQ(cut, c.cut) << faults.joinIntoString("\n");
        w.removeFromDesktop();
    }
}
