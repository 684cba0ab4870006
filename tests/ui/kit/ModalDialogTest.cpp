// The modal dialog in its four layouts: the box and its buttons as tables, the texts' rows,
// the popup's flag through buttons and Escape, and the show pictures and version numbers.
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SVDialogPopup.h"
#include "ui/kit/ShowIcons.h"
#include "ui/kit/TextTable.h"
#include "ui/kit/VersionTriplet.h"

#include "support/PixelProbe.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using tessiv::test::pixelIs;

namespace {

using R = juce::Rectangle<int>;

// Owns the visibility flag together with the dialog that is built on it. The flag is declared
// before the popup because members are built in declaration order and destroyed in reverse, so it
// outlives the dialog. It starts true, which here means hidden: showing the dialog turns it false.
struct Popup
{
    // The bounds give the box a place to be centred in, with each half truncated on its own: a
    // card 337 wide starts at 600 - 168 = 432, and a wide box 422 high at 324 - 211 = 113.
    explicit Popup(DialogLayout layout) : popup(layout, flag) { popup.setBounds(0, 0, 1200, 649); }
    SVDialogComponent& box() { return popup.getContent(); }
    Property_Base<bool> flag { true };
    SVDialogPopup popup;
};

} // namespace

// Holds the geometry as fixed numbers. In the wide layouts the gaps between buttons are 12 pixels
// and the side margins equal: 54 + 209 + 12 + 210 + 12 + 209 + 54 = 760.
TEST(ModalDialog, BoxesAndButtonsOfTheFourLayouts)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    struct Case
    {
        DialogLayout layout;
        // Relative to the box for the buttons, to the popup for the box. An empty rectangle stands
        // for a button that the layout hides.
        R box, button1, button2, button3;
        bool visible2, visible3;
    };
    // Layout 1's two buttons: 209 wide, button 1 at the right, 59 above the bottom; layout 3's
    // three 209-wide buttons with the middle one taking the odd pixel.
    const Case cases[] = {
        { DialogLayout::card, { 432, 182, 337, 284 }, { 29, 199, 279, 28 }, { 29, 235, 279, 34 }, {}, true, false },
        { DialogLayout::wide, { 220, 113, 760, 422 }, { 386, 294, 209, 69 }, { 165, 294, 209, 69 }, {}, true, false },
        { DialogLayout::compact, { 432, 234, 337, 180 }, { 76, 129, 185, 37 }, {}, {}, false, false },
        { DialogLayout::wideThree, { 220, 113, 760, 422 }, { 497, 294, 209, 69 }, { 275, 294, 210, 69 },
          { 54, 294, 209, 69 }, true, true },
    };
    for (const auto& c : cases)
    {
        Popup p(c.layout);
        auto& box = p.box();
        const auto what = "layout " + std::to_string((int) c.layout);
        EXPECT_EQ(box.getBounds(), c.box) << what;
        EXPECT_EQ(box.button1->getBounds(), c.button1) << what;
        EXPECT_TRUE(box.button1->isVisible()) << what;
        EXPECT_EQ(box.button2->isVisible(), c.visible2) << what;
        EXPECT_EQ(box.button3->isVisible(), c.visible3) << what;
        // A hidden button has no expected bounds in the table, so its place is left unchecked.
        if (c.visible2)
        {
            EXPECT_EQ(box.button2->getBounds(), c.button2) << what;
        }
        if (c.visible3)
        {
            EXPECT_EQ(box.button3->getBounds(), c.button3) << what;
        }
    }
}

TEST(ModalDialog, TextRowsFollowTheTextAndTheFonts)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    Popup card(DialogLayout::card);
    auto& box = card.box();
    // Row heights are derived from the fonts in use, so the expectations hold whatever typeface is
    // found.
    const float ht = box.titleFont.getHeight(), hm = box.messageFont.getHeight();
    box.SetTitle("Update available");
    // The text area begins where the second bar ends, 69 + 2 = 71, and ends at 189, ten pixels
    // above the first button.
    EXPECT_EQ(box.titleBounds, R(0, 71, 337, 118)) << "without a message the title takes the whole text area";
    EXPECT_EQ(box.iconBounds, R(0, 13, 337, 40));
    EXPECT_EQ(box.bar1, R(0, 67, 337, 2));
    EXPECT_EQ(box.bar2, R(0, 69, 337, 2));

    box.SetMessage("Firmware 2.1.0 is available for download.");
    EXPECT_EQ(box.titleLines, 1);
    // The title's row is one line taller than its text, plus 10, and the message gets what is left
    // of the 118. With a font height of 20, that is 50 for the title and 68 for the message.
    EXPECT_EQ(box.titleBounds, R(0, 71, 337, (int) (2 * ht + 10)));
    EXPECT_EQ(box.messageBounds, R(0, 71 + (int) (2 * ht + 10), 337, 118 - (int) (2 * ht + 10)));

    // A title wider than the box takes a line more.
    juce::String longTitle;
    // Grown by measuring with the box's own font, so the length adapts to the font instead of
    // relying on a fixed count of words.
    while (box.titleFont.getStringWidthFloat(longTitle) <= 337.0f)
        longTitle << "Update ";
    box.SetTitle(longTitle.trim());
    EXPECT_EQ(box.titleLines, 2);
    EXPECT_EQ(box.titleBounds.getHeight(), (int) (3 * ht + 10));

    Popup compact(DialogLayout::compact);
    auto& small = compact.box();
    small.SetTitle("Delete all recordings?");
    small.SetMessage("All recordings will be deleted immediately.");
    // The heights measured on the card are reused here, so this also relies on the compact layout
    // having fonts of the same height. The message ends at 122, seven pixels above the button at
    // 129.
    const int titleHeight = (int) ht, messageHeight = (int) hm;
    EXPECT_EQ(small.titleBounds, R(0, 7, 337, titleHeight));
    EXPECT_EQ(small.messageBounds, R(0, 122 - messageHeight, 337, messageHeight)) << "just above the button";

    Popup wide(DialogLayout::wide);
    wide.box().SetTitle("A new version of Tessiv is\navailable to download");
    // The font height is truncated before it is multiplied, unlike on the card: 20.6 gives 4 * 20
    // = 80, not 82. The column is the middle three fifths of the box, 152 + 456 + 152 = 760.
    EXPECT_EQ(wide.box().titleBounds, R(152, 173, 456, 4 * (int) ht));
    EXPECT_EQ(wide.box().iconBounds, R(0, 52, 760, 69));
}

// A card's message longer than its text column (the headphone warning) was squeezed onto one
// line from border to border; it wraps inside the margins of the card's buttons.
TEST(ModalDialog, ALongCardMessageWrapsInsideTheButtonsMargins)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    installTextTable();
    Popup card(DialogLayout::card);
    auto& box = card.box();
    // Set before both renders, so that the two pictures differ by the message and not by the
    // buttons.
    box.buttonCount = 1;
    box.SetMessage(" ");
    const auto without = tessiv::test::render(box);
    box.SetMessage("This will increase the headphone output. Please turn down your headphones first.");
    const auto with = tessiv::test::render(box);

    // The message's ink: where the two pictures differ inside the message's rows.
    juce::Rectangle<int> ink;
    // One flag for each row of the whole box, so that the box's own y is the index.
    std::vector<bool> inkRows((size_t) box.getHeight(), false);
    for (int y = box.messageBounds.getY(); y < box.messageBounds.getBottom(); ++y)
        for (int x = 0; x < box.getWidth(); ++x)
            if (with.getPixelAt(x, y) != without.getPixelAt(x, y))
            {
                // The first differing pixel becomes the rectangle and later ones widen it: (30,
                // 90) and then (31, 91) give (30, 90, 2, 2).
                ink = ink.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : ink.getUnion({ x, y, 1, 1 });
                inkRows[(size_t) y] = true;
            }
    ASSERT_FALSE(ink.isEmpty()) << "no message drawn";
    EXPECT_GE(ink.getX(), box.cardMargin()) << ink.toString();
    // The right edge is exclusive, so ink may touch the margin and still pass.
    EXPECT_LE(ink.getRight(), box.getWidth() - box.cardMargin()) << ink.toString();
    // A line of text is counted where an inked row follows a clear one: clear, ink, ink, clear,
    // ink makes two bands. The scan starts at row 1 because it looks one row back.
    int bands = 0;
    for (size_t y = 1; y < inkRows.size(); ++y)
        bands += inkRows[y] && ! inkRows[y - 1] ? 1 : 0;
    EXPECT_GE(bands, 2) << "the message is on one line";
}

TEST(ModalDialog, TheLayoutsIgnoreWhatTheyDoNotShow)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    Popup wide(DialogLayout::wide);
    int changes = 0;
    // Counts announcements, to tell a text that was dropped from one that was stored.
    wide.popup.textsChangedSignal.connect([&] { ++changes; });
    wide.box().SetMessage("ignored");
    EXPECT_TRUE(wide.box().message.isEmpty());
    EXPECT_EQ(changes, 0);
    wide.box().SetTitle("Title");
    EXPECT_EQ(changes, 1);
    // The description joins title and message with a space, which remains when the message is
    // empty.
    EXPECT_EQ(wide.popup.getDescription(), "Title ");

    Popup compact(DialogLayout::compact);
    // Index 3 has a picture, so a null icon means that the layout refused it, not that there was
    // none to set.
    compact.box().SetIcon(showIconImage(3));
    EXPECT_EQ(compact.box().icon, nullptr);
}

TEST(ModalDialog, AButtonRunsItsActionAndHidesTheDialog)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    Popup p(DialogLayout::card);
    int notified = 0;
    // The flag reports changes only, so the second show, which writes false over false, adds
    // nothing to the count.
    p.flag.changed.connect([&](bool) { ++notified; });
    p.popup.showSignal(true);
    p.popup.showSignal(true);
    EXPECT_TRUE(p.popup.isVisible());
    EXPECT_FALSE(p.flag.get());
    EXPECT_EQ(notified, 1) << "a second show changes nothing";

    int ran = 0;
    p.box().button2Function = [&] { ++ran; };
    // JUCE delivers a triggered click later, through the message loop, so the loop must be pumped
    // before anything can be checked. If the wait times out, the expectations after it report the
    // failure.
    p.box().button2->triggerClick();
    tessiv::test::pumpUntil([&] { return ran == 1; }, 2000);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(p.popup.isVisible());
    EXPECT_TRUE(p.flag.get());

    // An empty action hides as well.
    p.popup.showSignal(true);
    // With the actions cleared there is nothing to count, so the wait is on the popup's visibility
    // instead.
    p.box().ResetButtonFunctions();
    p.box().button1->triggerClick();
    tessiv::test::pumpUntil([&] { return ! p.popup.isVisible(); }, 2000);
    EXPECT_FALSE(p.popup.isVisible());
    EXPECT_TRUE(p.flag.get());
}

TEST(ModalDialog, EscapeHidesItThroughTheShowSignalSoTheFlagFollows)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    Popup p(DialogLayout::compact);
    int ran = 0, hidden = 0;
    p.box().button1Function = [&] { ++ran; };
    // Counts only the signals that hide, so the show below leaves it at 0 and Escape must bring it
    // to exactly 1.
    p.popup.showSignal.connect([&](bool show) { hidden += show ? 0 : 1; });
    p.popup.showSignal(true);
    ASSERT_FALSE(p.flag.get());

    // As the key reaches the window: through the component's public entry.
    EXPECT_TRUE(static_cast<juce::Component&>(p.popup).keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(p.popup.isVisible());
    EXPECT_TRUE(p.flag.get()) << "the owner's flag follows the dialog";
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(ran, 0) << "Escape runs no action";

    // Tried once hidden and once shown, so that neither a toggle nor a plain hide or show could
    // pass.
    p.popup.closeButtonPressed();
    EXPECT_FALSE(p.popup.isVisible());
    p.popup.showSignal(true);
    p.popup.closeButtonPressed();
    EXPECT_TRUE(p.popup.isVisible()) << "the close button does nothing";
}

TEST(ModalDialog, SnapshotsOfTheFourLayouts)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    installTextTable();
    struct Case
    {
        DialogLayout layout;
        const char* name;
        // Zero means that no area is probed.
        juce::uint32 probe; // the face inside a solid area
        juce::Point<int> at;
    };
    // The card's point lies on the first row of its upper bar. The wide boxes' point is left of
    // the title column and of the buttons.
    const Case cases[] = {
        { DialogLayout::card, "dialog-card", paletteColour(138).getARGB(), { 5, 67 } },
        { DialogLayout::wide, "dialog-wide", paletteColour(0).getARGB(), { 20, 200 } },
        { DialogLayout::compact, "dialog-compact", 0, { 0, 0 } },
        { DialogLayout::wideThree, "dialog-wide-three", paletteColour(0).getARGB(), { 20, 200 } },
    };
    for (const auto& c : cases)
    {
        Popup p(c.layout);
        auto& box = p.box();
        box.SetTitle(juce::translate("FW_UPDATE_AVAILABLE"));
        box.SetMessage(juce::translate("FW_UPDATE_AVAILABLE_MESSAGE"));
        box.SetIcon(showIconImage(0));
        box.button1->SetText(juce::translate("UPDATE"));
        box.button1->colour = paletteColour(43);
        box.button2->SetText(juce::translate("LATER"));
        box.button2->colour = juce::Colour(0xff5a5a5au);
        box.button3->SetText(juce::translate("DONT_USE"));
        box.button3->colour = juce::Colour(0xff5a5a5au);
        const auto image = tessiv::test::snapshot(box, c.name);
        if (c.probe != 0)
        {
            EXPECT_TRUE(pixelIs(image, c.at.x, c.at.y, c.probe, c.name));
        }
        // A button's face: its colour at the top, darker further down.
        const auto b1 = box.button1->getBounds();
        // One row below the top edge the face has already begun to darken, hence the tolerance of
        // 8.
        EXPECT_TRUE(pixelIs(image, b1.getX() + 3, b1.getY() + 1, paletteColour(43).getARGB(), c.name, 8));
        // The description is the translated text, so this needs the text table installed at the
        // start of the test.
        EXPECT_EQ(box.button1->getDescription(), "Update");
    }
    // The compact box's gradient runs from palette 136 at the top to 137 at the bottom.
    Popup compact(DialogLayout::compact);
    const auto image = tessiv::test::render(compact.box());
    // Column 168 is the middle of 337. The probes sit one row inside each end of the 180 rows,
    // where the gradient has moved slightly, hence the tolerance of 2.
    EXPECT_TRUE(pixelIs(image, 168, 1, paletteColour(136).getARGB(), "dialog-compact", 2));
    EXPECT_TRUE(pixelIs(image, 168, 178, paletteColour(137).getARGB(), "dialog-compact", 2));
}

TEST(ShowPictures, ThirtySixRoundPicturesOfOneHundredPixels)
{
    struct Case
    {
        int index;
        bool exists;
    };
    // The first, a middle and the last index, then the nearest one outside on either side.
    for (const auto& c : { Case { 0, true }, Case { 17, true }, Case { 35, true }, Case { 36, false }, Case { -1, false } })
    {
        auto picture = showIconImage(c.index);
        EXPECT_EQ(picture != nullptr, c.exists) << c.index;
        // EXPECT does not end the test, so a null picture must be skipped before it is used.
        if (picture == nullptr)
            continue;
        EXPECT_EQ(picture->getDrawableBounds(), juce::Rectangle<float>(0, 0, 100, 100)) << c.index;
        // Round: the corners are clear, the middle is not.
        juce::Image image(juce::Image::ARGB, 100, 100, true);
        juce::Graphics g(image);
        picture->drawAt(g, 0, 0, 1.0f);
        // The image starts fully transparent, so alpha 0 means nothing was drawn there. The corner
        // pixel is about 69 from the centre, beyond a radius of 50.
        EXPECT_EQ(image.getPixelAt(1, 1).getAlpha(), 0) << c.index;
        EXPECT_EQ(image.getPixelAt(50, 50).getAlpha(), 255) << c.index;
    }
}

// The major number is the lowest byte, then minor, then patch: 2.0.65 is 2 + 0 * 256 + 65 * 65536
// = 0x410002. Packed values therefore do not sort as versions do: 1.0.66 packs higher than 2.0.65.
// Text without exactly three pieces gives 0xFFFFFF.
TEST(VersionTriplet, PacksMajorMinorAndPatch)
{
    struct Case
    {
        const char* text;
        int packed;
    };
    // The last case is too large for an int, yet its low byte, 210, must survive the parsing.
    const Case cases[] = {
        { "2.0.65", 0x410002 },   // the application's own version
        { "1.2.3", 0x030201 },
        { "300.1.1", 0x01012C },  // 300 keeps its low 8 bits: 44
        { "2.0", 0xFFFFFF },
        { "1.2.3.4", 0xFFFFFF },
        { "", 0xFFFFFF },
        { "1..3", 0x030001 },     // an empty piece reads 0
        { "1.2b.x3", 0x000201 },  // leading digits only
        { "12345678901234567890.0.0", (int) (12345678901234567890ull % 256) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseVersionTriplet(c.text), c.packed) << c.text;
}
