// PiP layout templates: reading the console's XML and drawing each layout's icon.
#include "videoconsole/CambrelLayouts.h"

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <climits>

namespace {

juce::String layoutsWith(const juce::String& rectangles)
{
    return "<Layouts><LayoutGroup name=\"G\"><Layout>" + rectangles + "</Layout></LayoutGroup></Layouts>";
}

CambrelLayoutRectangle onlyRectangle(const juce::String& xml)
{
    const auto groups = CambrelLayouts::parse(layoutsWith(xml));
    EXPECT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.at(0).layouts.size(), 1u);
    EXPECT_EQ(groups.at(0).layouts.at(0).rectangles.size(), 1u);
    return groups.at(0).layouts.at(0).rectangles.at(0);
}

// The rect line that the icon draws for a single rectangle.
juce::String rectLineOf(const juce::String& rectangleXml)
{
    const auto groups = CambrelLayouts::parse(layoutsWith(rectangleXml));
    juce::StringArray lines;
    lines.addTokens(groups.at(0).layouts.at(0).icon, "\r\n", "");
    lines.removeEmptyStrings();
    return lines.size() == 3 ? lines[1] : juce::String();
}

// Runs a checker from the system on a file; its exit code.
int exitCodeOf(const juce::StringArray& command)
{
    juce::ChildProcess p;
    if (! p.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return -1;
    const auto output = p.readAllProcessOutput();
    if (p.getExitCode() != 0)
        ADD_FAILURE() << command.joinIntoString(" ") << ": " << output;
    return (int) p.getExitCode();
}

} // namespace

TEST(CambrelLayouts, RectangleAttributesAndTheirDefaults)
{
    const auto r = onlyRectangle("<Rectangle name=\"Main\" left=\"-20\" top=\"7\" cropL=\"10\" cropR=\"900\" "
                                 "cropT=\"5\" cropB=\"500\" scale=\"50\" height=\"200\" iconColour=\"quorGreen\"/>");
    EXPECT_EQ(r.name, "Main");
    EXPECT_EQ(r.left, -20);
    EXPECT_EQ(r.top, 7);
    EXPECT_EQ(r.cropL, 10);
    EXPECT_EQ(r.cropR, 900);
    EXPECT_EQ(r.cropT, 5);
    EXPECT_EQ(r.cropB, 500);
    EXPECT_FLOAT_EQ(r.scale, 0.5f);
    EXPECT_EQ(r.height, 200);
    EXPECT_EQ(r.iconColour, "#1BBD71");

    const auto d = onlyRectangle("<Rectangle/>");
    EXPECT_EQ(d.name, "");
    EXPECT_EQ(d.left, 0);
    EXPECT_EQ(d.cropR, 1920);
    EXPECT_EQ(d.cropB, 1080);
    EXPECT_EQ(d.height, -1);
    EXPECT_FLOAT_EQ(d.scale, 1.0f);
    EXPECT_EQ(d.iconColour, "#FFFFFF");

    EXPECT_EQ(onlyRectangle("<Rectangle left=\"12abc\" top=\"abc\" scale=\"99999999999999\"/>").left, 12);
    EXPECT_EQ(onlyRectangle("<Rectangle top=\"abc\"/>").top, 0);
}

TEST(CambrelLayouts, IconRectanglesAreClampedAtTheRightAndBottomOnly)
{
    struct Case
    {
        const char* rectangle;
        const char* line;
    };
    const Case cases[] {
        { "<Rectangle left=\"100\" top=\"50\"/>",
          "<rect x=\"100.000000\" y=\"50.000000\" width=\"1820.000000\" height=\"1030.000000\" stroke=\"#FFFFFF\" stroke-width=\"50\"/>" },
        { "<Rectangle scale=\"50\"/>",
          "<rect x=\"0.000000\" y=\"0.000000\" width=\"960.000000\" height=\"540.000000\" stroke=\"#FFFFFF\" stroke-width=\"50\"/>" },
        { "<Rectangle scale=\"50\" height=\"200\" iconColour=\"red\"/>",
          "<rect x=\"0.000000\" y=\"0.000000\" width=\"960.000000\" height=\"200.000000\" stroke=\"#FF0000\" stroke-width=\"50\"/>" },
        { "<Rectangle left=\"-100\" top=\"-10\" scale=\"25\" iconColour=\"Red\"/>",
          "<rect x=\"-100.000000\" y=\"-10.000000\" width=\"480.000000\" height=\"270.000000\" stroke=\"#FFFFFF\" stroke-width=\"50\"/>" },
        { "<Rectangle scale=\"abc\"/>",
          "<rect x=\"0.000000\" y=\"0.000000\" width=\"0.000000\" height=\"0.000000\" stroke=\"#FFFFFF\" stroke-width=\"50\"/>" },
        { "<Rectangle left=\"2000\" top=\"1100\"/>",
          "<rect x=\"1920.000000\" y=\"1080.000000\" width=\"0.000000\" height=\"0.000000\" stroke=\"#FFFFFF\" stroke-width=\"50\"/>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(rectLineOf(c.rectangle), c.line) << c.rectangle;
}

// Crop edges may hold any int the console sends; their distance must not wrap around.
TEST(CambrelLayouts, CropEdgesAtTheEndsOfTheIntRangeGiveTheirTrueDistance)
{
    const auto r = onlyRectangle("<Rectangle cropL=\"-2147483648\" cropR=\"2147483647\" "
                                 "cropT=\"-99999999999\" cropB=\"99999999999\"/>");
    EXPECT_EQ(r.cropL, INT_MIN);
    EXPECT_EQ(r.cropR, INT_MAX);
    EXPECT_EQ(r.cropT, INT_MIN);
    EXPECT_EQ(r.cropB, INT_MAX);

    struct Case
    {
        const char* rectangle;
        const char* line;
    };
    const Case cases[] {
        // The whole range: as wide as the frame once clamped.
        { "<Rectangle cropL=\"-2147483648\" cropR=\"2147483647\" cropT=\"-2147483648\" cropB=\"2147483647\"/>",
          "<rect x=\"0.000000\" y=\"0.000000\" width=\"1920.000000\" height=\"1080.000000\" stroke=\"#FFFFFF\" stroke-width=\"50\"/>" },
        // The whole range backwards: no size, its far edge where the distance puts it, but no
        // farther out than a frame's size (JUCE takes a drawable's bounds as ints, and the icon
        // of an edge that far out was undefined to draw).
        { "<Rectangle cropL=\"2147483647\" cropR=\"-2147483648\" cropT=\"2147483647\" cropB=\"-2147483648\"/>",
          "<rect x=\"-1920.000000\" y=\"-1080.000000\" width=\"0.000000\" height=\"0.000000\" stroke=\"#FFFFFF\" stroke-width=\"50\"/>" },
        // A scale at the top of the range as well.
        { "<Rectangle left=\"-2147483648\" cropL=\"-2147483648\" cropR=\"2147483647\" scale=\"2147483647\" height=\"-2147483648\"/>",
          "<rect x=\"-1920.000000\" y=\"-1080.000000\" width=\"3840.000000\" height=\"0.000000\" stroke=\"#FFFFFF\" stroke-width=\"50\"/>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(rectLineOf(c.rectangle), juce::String(c.line)) << c.rectangle;
}

// The template chooser draws each icon with JUCE, which takes a drawable's bounds as ints: an
// icon whose rectangle lay ten thousand million units left of the frame (a crop from one end of
// the int range to the other, scaled) was undefined to draw. Whatever the numbers, an icon lies
// within a frame's size of its own frame, and draws.
TEST(CambrelLayouts, AnIconLiesNearItsFrameWhateverTheNumbers)
{
    const char* rectangles[] {
        "<Rectangle cropL=\"2147483647\" cropR=\"1920\" scale=\"1200\"/>",
        "<Rectangle cropL=\"2147483647\" cropR=\"-2147483648\" cropT=\"2147483647\" cropB=\"-2147483648\"/>",
        "<Rectangle left=\"-2147483648\" cropL=\"-2147483648\" cropR=\"2147483647\" scale=\"2147483647\" height=\"-2147483648\"/>",
        "<Rectangle left=\"2147483647\" top=\"2147483647\" scale=\"-2147483648\"/>",
    };
    const juce::Rectangle<float> near(-1920.0f - 50.0f, -1080.0f - 50.0f, 3 * 1920.0f + 100.0f, 3 * 1080.0f + 100.0f);
    for (const auto* rectangle : rectangles)
    {
        SCOPED_TRACE(rectangle);
        const auto groups = CambrelLayouts::parse(juce::String("<L><LayoutGroup><Layout>") + rectangle
                                                  + "</Layout></LayoutGroup></L>");
        ASSERT_EQ(groups.size(), 1u);
        const auto xml = juce::XmlDocument::parse(groups[0].layouts[0].icon);
        ASSERT_NE(xml, nullptr);
        const auto icon = juce::Drawable::createFromSVG(*xml);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(near.contains(icon->getDrawableBounds())) << icon->getDrawableBounds().toString();
        juce::Image image(juce::Image::ARGB, 48, 27, true, juce::SoftwareImageType());
        juce::Graphics g(image);
        icon->drawWithin(g, { 0.0f, 0.0f, 48.0f, 27.0f }, juce::RectanglePlacement::centred, 1.0f);
    }
}

// JUCE's XML parser never ends on a processing instruction followed by text inside an element
// (it rolls back before the instruction to read the text and skips it again): a console's answer
// holding one is read as no layouts, and the reading ends.
TEST(CambrelLayouts, AnAnswerJucesParserWouldNeverFinishGivesNoLayouts)
{
    EXPECT_TRUE(CambrelLayouts::parse("<PipLayouts><LayoutGroup name=\"Two\"><Layout>"
                                      "<Rectangle<?x?>? name=\"Main\"/></Layout></LayoutGroup></PipLayouts>")
                    .empty());
    EXPECT_TRUE(CambrelLayouts::parse("<PipLayouts><?x?>text</PipLayouts>").empty());
    // An instruction before the root, the XML declaration among them, is read as usual.
    EXPECT_EQ(CambrelLayouts::parse("<?xml version=\"1.0\"?><PipLayouts><LayoutGroup name=\"Two\"/></PipLayouts>").size(),
              1u);
}

TEST(CambrelLayouts, ColourNamesMatchExactly)
{
    const std::pair<const char*, const char*> cases[] {
        { "grey50", "#7F7F7F" }, { "magenta", "#FF00FF" }, { "quorGreen", "#1BBD71" }, { "cyan", "#00FFFF" },
        { "quorYellow", "#FFDF37" }, { "red", "#FF0000" }, { "green", "#00FF00" }, { "blue", "#0000FF" },
        { "orange", "#FFB800" }, { "white", "#FFFFFF" }, { "black", "#000000" }, { "Red", "#FFFFFF" },
        { "", "#FFFFFF" }, { "purple", "#FFFFFF" },
    };
    for (const auto& [name, colour] : cases)
        EXPECT_EQ(CambrelLayouts::colourOfName(name), colour) << name;
}

TEST(CambrelLayouts, DocumentStructureAndBadInput)
{
    const auto groups = CambrelLayouts::parse(
        "<Anything><Other/><LayoutGroup name=\"One\"><Layout><Rectangle/><Rectangle/><Junk/></Layout><Layout/></LayoutGroup>"
        "<LayoutGroup/></Anything>");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "One");
    ASSERT_EQ(groups[0].layouts.size(), 2u);
    EXPECT_EQ(groups[0].layouts[0].rectangles.size(), 2u);
    EXPECT_TRUE(groups[1].layouts.empty());
    // A layout without rectangles: only the header and the closing line.
    juce::StringArray lines;
    lines.addTokens(groups[0].layouts[1].icon, "\r\n", "");
    lines.removeEmptyStrings();
    EXPECT_EQ(lines.size(), 2);
    EXPECT_TRUE(groups[0].layouts[1].icon.endsWith("</svg>\r\n"));

    EXPECT_TRUE(CambrelLayouts::parse("not xml <<<").empty());
    EXPECT_TRUE(CambrelLayouts::parse("").empty());
}

// A new two-layer scene places its second layer where the console's first layout puts its
// second rectangle, unless the text would put it off the frame: a scale of 21 million made the
// layer's size overflow int before it went to the console.
TEST(CambrelLayouts, DefaultLayerIsTakenOnlyWhereItLiesOnTheFrame)
{
    const juce::String main = "<Rectangle/>";
    struct Case
    {
        const char* name;
        juce::String rectangles;
        bool taken;
    };
    const Case cases[] {
        { "the usual corner", main + "<Rectangle left=\"1300\" top=\"700\" scale=\"30\"/>", true },
        { "full size at the origin", main + "<Rectangle left=\"0\" top=\"0\" scale=\"100\"/>", true },
        { "only one rectangle", main, false },
        { "scale past the int range", main + "<Rectangle left=\"10\" top=\"10\" scale=\"2147483647\"/>", false },
        { "scale above one", main + "<Rectangle left=\"10\" top=\"10\" scale=\"101\"/>", false },
        { "scale zero", main + "<Rectangle left=\"10\" top=\"10\" scale=\"0\"/>", false },
        { "scale negative", main + "<Rectangle left=\"10\" top=\"10\" scale=\"-50\"/>", false },
        { "left of the frame", main + "<Rectangle left=\"-1\" top=\"10\" scale=\"30\"/>", false },
        { "right of the frame", main + "<Rectangle left=\"1920\" top=\"10\" scale=\"30\"/>", false },
        { "below the frame", main + "<Rectangle left=\"10\" top=\"1080\" scale=\"30\"/>", false },
        { "above the frame", main + "<Rectangle left=\"10\" top=\"-2147483648\" scale=\"30\"/>", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto groups = CambrelLayouts::parse(layoutsWith(c.rectangles));
        const auto layer = CambrelLayouts::defaultLayer(groups);
        ASSERT_EQ(layer.has_value(), c.taken);
        if (c.taken)
        {
            EXPECT_EQ(layer->left, groups[0].layouts[0].rectangles[1].left);
        }
    }
    EXPECT_FALSE(CambrelLayouts::defaultLayer({}).has_value());
}

TEST(CambrelLayouts, IconsAreWellFormedSvgThatRenders)
{
    const auto groups = CambrelLayouts::parse(
        "<L><LayoutGroup name=\"Pip\"><Layout><Rectangle iconColour=\"quorYellow\"/>"
        "<Rectangle left=\"1200\" top=\"600\" scale=\"33\" iconColour=\"cyan\"/>"
        "<Rectangle left=\"-50\" top=\"-50\" scale=\"10\" height=\"300\" iconColour=\"black\"/></Layout></LayoutGroup></L>");
    ASSERT_EQ(groups.size(), 1u);
    const auto tmp = juce::File::createTempFile(".svg");
    const auto png = tmp.withFileExtension(".png");
    ASSERT_TRUE(tmp.replaceWithText(groups[0].layouts[0].icon, false, false, nullptr));
    EXPECT_EQ(exitCodeOf({ "/usr/bin/xmllint", "--noout", tmp.getFullPathName() }), 0);
    EXPECT_EQ(exitCodeOf({ "/usr/bin/rsvg-convert", "-o", png.getFullPathName(), tmp.getFullPathName() }), 0);
    const auto image = juce::ImageFileFormat::loadFrom(png);
    EXPECT_EQ(image.getWidth(), 1920);
    EXPECT_EQ(image.getHeight(), 1080);
    tmp.deleteFile();
    png.deleteFile();
}
