// The gallery's check of text cut off by a component around it, on a small window: a text
// scrolled past the edge of a scrolling view is not cut by the view's owner, while a label that
// itself runs out of its panel is.
#include "support/Gallery.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using namespace tessiv::test::gallery;

namespace {

struct Window : juce::Component
{
    juce::Component row, item;
    juce::Viewport view;
    juce::Label label { {}, "Fade In/Out" };
};

} // namespace

TEST(GalleryTextChecks, TextIsCutByTheEdgeOfItsPanelNotByTheOwnerOfItsScrollingView)
{
    struct Case
    {
        const char* name;
        // The label's place in the row: as its scrolling view shows it, or as the row's child.
        juce::Rectangle<int> place;
        bool labelInAnItem;
        bool cut;
    };
    const Case cases[] {
        { "a text scrolled half past its view's left edge", { -50, 0, 100, 30 }, true, false },
        { "a text whole inside its view", { 20, 0, 100, 30 }, true, false },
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
            // The row's scrolling view, its content scrolled so that the item lies at `place`.
            w.row.addAndMakeVisible(w.view);
            w.view.setBounds(w.row.getLocalBounds());
            w.view.setScrollBarsShown(false, false, true, true);
            w.item.setBounds(0, 0, 400, 30);
            w.view.setViewedComponent(&w.item, false);
            w.item.addAndMakeVisible(w.label);
            w.label.setBounds(100 + c.place.getX(), 0, c.place.getWidth(), c.place.getHeight());
            w.view.setViewPosition(100, 0);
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
