// The gallery's checks of the text a window draws, on small windows of the test's own: a text
// scrolled past the edge of a scrolling view is not cut by the view's owner, while a label that
// itself runs out of its panel is; the drawn texts of each kind of component, and each fault the
// walk reports of them. And in the real window: a wireless page's caption made far too long.
#include "transport/QuorVendorId.h"
#include "ui/wireless/LumoSettings.h"

#include "GalleryWalk.h"

#include "support/AppOnScreen.h"
#include "support/DrawnTextChecks.h"
#include "support/DrawnTexts.h"
#include "support/Gallery.h"
#include "support/MessageLoop.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedWirelessDevice.h"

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

namespace {

// A component that writes its text with Graphics itself, in `area` (which may run past it).
struct Painted : juce::Component
{
    juce::String text { "Painted" };
    juce::Rectangle<int> area;
    juce::Colour colour { juce::Colours::white };
    void paint(juce::Graphics& g) override
    {
        g.setColour(colour);
        g.setFont(juce::Font(15.0f));
        g.drawText(text, area.isEmpty() ? getLocalBounds() : area, juce::Justification::centredLeft, false);
    }
};

struct Backdrop : juce::Component
{
    juce::Colour colour { juce::Colours::black };
    void paint(juce::Graphics& g) override { g.fillAll(colour); }
};

// A window of the test's own on the desktop, black behind its children.
struct TextWindow : Backdrop
{
    TextWindow()
    {
        setOpaque(true);
        setBounds(100, 100, 400, 200);
    }
    void show()
    {
        addToDesktop(0);
        setVisible(true);
        tessiv::test::pumpMessages(50);
    }
    ~TextWindow() override { removeFromDesktop(); }
};

const DrawnText* find(const std::vector<DrawnText>& texts, const juce::String& text)
{
    for (const auto& t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

} // namespace

TEST(GalleryTextChecks, TheTextsOfLabelsButtonsComboBoxesEditorsAndPaintsAreRecordedWithTheirComponentPlaceAndColours)
{
    TextWindow w;
    juce::Label label({}, "A label");
    juce::TextButton button("Continue");
    juce::ComboBox combo;
    juce::TextEditor editor;
    Painted painted;
    combo.addItem("First choice", 1);
    combo.setSelectedId(1, juce::dontSendNotification);
    editor.setText("Typed text", false);
    label.setColour(juce::Label::textColourId, juce::Colour(0xffb4b4b4));
    for (auto* c : std::initializer_list<juce::Component*> { &label, &button, &combo, &editor, &painted })
        w.addAndMakeVisible(*c);
    label.setBounds(10, 10, 120, 24);
    button.setBounds(150, 10, 120, 24);
    combo.setBounds(10, 50, 160, 24);
    editor.setBounds(200, 50, 160, 24);
    painted.setBounds(10, 100, 120, 24);
    w.show();

    const auto texts = drawnTexts(w);
    struct Case
    {
        const char* text;
        juce::Component* within;
    };
    for (const auto& c : { Case { "A label", &label }, Case { "Continue", &button }, Case { "First choice", &combo },
                           Case { "Typed text", &editor }, Case { "Painted", &painted } })
    {
        SCOPED_TRACE(c.text);
        const auto* t = find(texts, c.text);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->component == c.within || c.within->isParentOf(t->component)) << describe(*t);
        EXPECT_TRUE(c.within->getLocalBounds().toFloat().contains(t->boundsIn(*c.within))) << t->boundsIn(*c.within).toString();
        EXPECT_TRUE(t->shownAtAll());
    }
    // The label's grey over the window's black; the painted white likewise.
    const auto* grey = find(texts, "A label");
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->colour, juce::Colour(0xffb4b4b4));
    EXPECT_EQ(grey->behind, juce::Colours::black);
    EXPECT_NEAR(grey->contrast(), contrastRatio(juce::Colour(0xffb4b4b4), juce::Colours::black), 0.01);
    // (A text of the child only when asked for the child.)
    const auto ofButton = drawnTexts(button);
    ASSERT_EQ(ofButton.size(), 1u);
    EXPECT_EQ(ofButton[0].text, "Continue");
}

TEST(GalleryTextChecks, DrawnTextFaultsAreTextOutsideItsComponentOverAnotherShortenedWithControlsOrFaint)
{
    // A panel with two painted captions side by side and a button below them.
    struct Scene
    {
        TextWindow window;
        Backdrop panel, cover;
        Painted a, b;
        juce::TextButton button { "OK" };
        // A caption as the wireless pages make them: read-only, wrapped, no scroll bars.
        juce::TextEditor caption;
        Scene()
        {
            b.text = "Neighbour";
            window.addAndMakeVisible(panel);
            panel.setBounds(0, 0, 400, 200);
            for (auto* c : std::initializer_list<juce::Component*> { &a, &b, &button, &caption })
                panel.addAndMakeVisible(*c);
            a.setBounds(10, 10, 120, 24);
            b.setBounds(200, 10, 120, 24);
            button.setBounds(10, 100, 80, 24);
            caption.setReadOnly(true);
            caption.setMultiLine(true, true);
            caption.setScrollbarsShown(false);
            caption.setText("Mode", false);
            caption.setBounds(200, 100, 90, 40);
        }
    };
    struct Case
    {
        const char* name;
        std::function<void(Scene&)> set;
        const char* fault; // the start of the one fault expected; empty: none
    };
    const Case cases[] {
        { "a text whole inside its component", [](Scene&) {}, "" },
        { "a text drawn past its component's right edge",
          [](Scene& s) {
              s.a.text = "A caption made far too long for its place";
              s.a.area = { 0, 0, 400, 24 };
          },
          "outside" },
        { "a text drawn over its neighbour's", [](Scene& s) { s.b.setBounds(40, 14, 120, 24); }, "over" },
        { "a button's text shortened", [](Scene& s) { s.button.setButtonText(juce::String::repeatedString(juce::String::charToString(0x25cf), 12)); }, "shortened" },
        { "grey #B4B4B4 on white",
          [](Scene& s) {
              s.panel.colour = juce::Colours::white;
              s.a.colour = juce::Colour(0xffb4b4b4);
              s.b.colour = juce::Colours::black;
          },
          "contrast" },
        { "white text of a component at 30 % on black", [](Scene& s) { s.a.setAlpha(0.3f); }, "contrast" },
        { "a caption wrapped past the foot of its editor",
          [](Scene& s) { s.caption.setText("Gain Mode made far too long for its place", false); }, "cut" },
        { "a text past the foot of an editor that scrolls",
          [](Scene& s) {
              s.caption.setScrollbarsShown(true);
              s.caption.setText("Gain Mode made far too long for its place", false);
          },
          "" },
        { "an escape sequence painted as it came", [](Scene& s) { s.a.text = juce::String("a\x1b[2Jb"); }, "control" },
        { "a button's text with a right-to-left override",
          [](Scene& s) { s.button.setButtonText(juce::String(juce::CharPointer_UTF8("O\xe2\x80\xaeK"))); }, "control" },
        { "a caption holding a tab, which draws as a gap", [](Scene& s) { s.caption.setText("a\tb", false); }, "control" },
        { "a caption broken on purpose by a line feed", [](Scene& s) { s.caption.setText("Gain\nMode", false); }, "" },
        { "a text in a wholly transparent colour over another, as an alert's for screen readers",
          [](Scene& s) {
              s.b.colour = juce::Colours::transparentBlack;
              s.b.setBounds(s.a.getBounds().translated(4, 0));
          },
          "" },
        { "a faint text under an opaque component over it",
          [](Scene& s) {
              s.a.colour = juce::Colour(0xff101010);
              s.cover.setOpaque(true);
              s.cover.colour = juce::Colours::darkgrey;
              s.panel.addAndMakeVisible(s.cover);
              s.cover.setBounds(s.a.getBounds().expanded(4));
          },
          "" },
        { "a faint text under a panel painted over it that does not say it is opaque",
          [](Scene& s) {
              s.a.colour = juce::Colour(0xff101010);
              s.cover.colour = juce::Colours::darkgrey;
              s.panel.addAndMakeVisible(s.cover);
              s.cover.setBounds(s.a.getBounds().expanded(4));
          },
          "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Scene scene;
        c.set(scene);
        scene.window.show();
        const auto seen = seenDrawnTexts();
        auto faults = drawnTextFaults(seen);
        // Painted only as glyphs, the windows show every fault of their place and letters that
        // pixels show, in the same words.
        const auto fromGlyphs = drawnTextFaults(seenDrawnTexts(Painting::glyphs));
        for (const auto& f : faults)
        {
            if (f.startsWith("over") || f.startsWith("shortened"))
                continue;
            EXPECT_TRUE(fromGlyphs.contains(f)) << f << "\nnot among\n" << fromGlyphs.joinIntoString("\n");
        }
        faults.addArray(contrastFaults(seen));
        if (*c.fault == 0)
            EXPECT_TRUE(faults.isEmpty()) << faults.joinIntoString("\n");
        else
        {
            ASSERT_EQ(faults.size(), 1) << faults.joinIntoString("\n");
            EXPECT_TRUE(faults[0].startsWith(c.fault)) << faults[0];
        }
    }
}

// A hostile walk's look after each case: a text a component paints itself with a control
// character, or past its component, is reported, one the page drew past its component at rest
// is not, and a text painted over by a panel, which only pixels tell, is looked at again in
// pixels and not reported.
TEST(GalleryTextChecks, AWalksChecksReportWhatACaseAddsToThePagesTexts)
{
    struct Scene
    {
        TextWindow window;
        Painted readOut, ownCaption;
        Backdrop cover;
        Scene()
        {
            ownCaption.text = "Made wider than its place";
            ownCaption.area = { 0, 0, 300, 24 };
            for (auto* c : std::initializer_list<juce::Component*> { &readOut, &ownCaption })
                window.addAndMakeVisible(*c);
            readOut.setBounds(10, 10, 120, 24);
            ownCaption.setBounds(10, 100, 120, 24);
            cover.colour = juce::Colours::darkgrey;
            cover.setBounds(readOut.getBounds().expanded(4));
        }
    };
    struct Case
    {
        const char* name;
        std::function<void(Scene&)> set;
        const char* fault; // the start of the one fault expected; empty: none
        int looksInPixels;
    };
    const Case cases[] {
        { "the page as it was", [](Scene&) {}, "", 0 },
        { "a read-out painted with an escape sequence", [](Scene& s) { s.readOut.text = "-12\x1b[2J dB"; }, "control: ", 1 },
        { "a read-out painted past its component",
          [](Scene& s) {
              s.readOut.text = "2147483647 dB, a number far too long";
              s.readOut.area = { 0, 0, 400, 24 };
          },
          "outside: ", 1 },
        { "the caption the page drew past its component at rest, longer", [](Scene& s) { s.ownCaption.text << " and longer"; }, "", 0 },
        { "a read-out past its component under a panel painted over it",
          [](Scene& s) {
              s.readOut.text = "2147483647 dB";
              s.readOut.area = { 0, 0, 124, 24 };
              s.readOut.setBounds(10, 10, 20, 24);
              s.window.addAndMakeVisible(s.cover);
          },
          "", 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.window.show();
        DrawnTextChecks checks;
        checks.atRest();
        c.set(scene);
        scene.window.repaint();
        pumpMessages(20);
        const auto added = checks.added();
        juce::StringArray lines;
        for (const auto& f : added)
            lines.add(f.line);
        if (*c.fault == 0)
            EXPECT_TRUE(added.empty()) << lines.joinIntoString("\n");
        else
        {
            ASSERT_EQ(added.size(), 1u) << lines.joinIntoString("\n");
            EXPECT_TRUE(added[0].line.startsWith(c.fault)) << added[0].line;
            EXPECT_EQ(added[0].component, &scene.readOut);
        }
        EXPECT_EQ(checks.looks(), 1);
        EXPECT_EQ(checks.looksInPixels(), c.looksInPixels);
    }
}

// The caption under a second-generation receiver's "Gain Mode" button, a read-only editor that
// wraps and cannot scroll, made far too long: the labels' check does not measure it, so it passed
// while the picture showed it over the row below; the drawn texts show it cut at the editor's foot.
TEST(GalleryTextChecks, AWirelessCaptionMadeFarTooLongFailsInTheRealWindow)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& receiver = app.plug<SimulatedWirelessDevice>({ QuorVendorId, 42, "GALLERY-CAPTION", "gallery-caption", 99 });
    receiver.setReportOneAnswer(54, 0);
    receiver.setReportOneAnswer(119, 1);
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("GALLERY-CAPTION"));
    auto* page = app.shownPage<LumoSettings>();
    ASSERT_NE(page, nullptr);
    auto& caption = page->gainModeCaption;
    ASSERT_TRUE(pollWhilePumping([&] { return caption.isShowing(); }));
    pumpMessages(300);
    const auto ofCaption = [&](const juce::StringArray& faults) {
        juce::StringArray found;
        for (const auto& f : faults)
            if (f.contains("juce::TextEditor " + caption.getScreenBounds().toString()) || f.contains("made far too"))
                found.add(f);
        return found;
    };
    EXPECT_TRUE(ofCaption(drawnTextFaults(seenDrawnTexts())).isEmpty()) << drawnTextFaults(seenDrawnTexts()).joinIntoString("\n");

    caption.setText(caption.getText() + " made far too long for its place", false);
    app.window().repaint();
    pumpMessages(300);
    EXPECT_TRUE(ofCaption(textFaults(seenTexts(applicationTexts()))).isEmpty());
    const auto found = ofCaption(drawnTextFaults(seenDrawnTexts()));
    ASSERT_FALSE(found.isEmpty()) << "the screen is in " << app.screenshot("long-caption").getFullPathName();
    EXPECT_TRUE(found[0].startsWith("cut: ")) << found.joinIntoString("\n");
}
