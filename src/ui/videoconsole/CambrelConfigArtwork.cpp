/*
 * Builds the pictures as SVG text in memory and turns that text into drawables. Two local helpers
 * carry the shared work: svg() wraps a body of shapes in a document of the wanted size, and sun()
 * computes a rayed disc and passes it on to svg(). No picture is cached and no state is shared, so
 * a caller may recolour its drawable without touching another. The sizes of the tab and button
 * pictures are written out again in the tables of CambrelDeviceConfig.cpp, so a changed size has
 * to be changed there too.
 */
#include "ui/videoconsole/CambrelConfigArtwork.h"

#include "ui/videoconsole/CambrelArtwork.h"

namespace cambrelArtwork {

namespace {

// The viewBox repeats the width and height, so one unit in the body is one unit of the finished
// picture. A stroke reaches half its width to either side of its path, which is why shapes keep
// clear of the edges. The body goes in as it is, without escaping, so it has to be well-formed
// SVG.
std::unique_ptr<juce::Drawable> svg(int w, int h, const juce::String& body)
{
    juce::String text;
    text << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 "
         << w << " " << h << "\">" << body << "</svg>";
    // The pointer leads into the storage of text, which ends with this function, so it is good for
    // the length of the call only.
    return fromSvg(text.toRawUTF8());
}

// A sun of `rays` rays around a disc, centred in a square of `size`.
std::unique_ptr<juce::Drawable> sun(int size, const char* colour)
{
    // All measures scale with the size. For 28 the centre is 14, the disc has radius 5.6, and the
    // rays run from 8.96 to 13.16, which leaves a ring of free space around the disc.
    const float c = (float) size / 2.0f, r = (float) size * 0.2f, inner = (float) size * 0.32f,
                outer = (float) size * 0.47f;
    juce::String body;
    body << "<circle cx=\"" << c << "\" cy=\"" << c << "\" r=\"" << r << "\" fill=\"" << colour << "\"/>";
    // The count is fixed at eight, 45 degrees apart, starting at the right. SVG's y axis points
    // down, so i = 2, a quarter turn, gives the ray below the disc.
    for (int i = 0; i < 8; ++i)
    {
        const float a = juce::MathConstants<float>::twoPi * (float) i / 8.0f;
        // The ray width follows the size but stops at 1.5 so that small suns keep visible rays: 28
        // gives 2, 38 gives about 2.7, and 18 would give about 1.3 and so gets 1.5.
        body << "<line x1=\"" << c + inner * std::cos(a) << "\" y1=\"" << c + inner * std::sin(a) << "\" x2=\""
             << c + outer * std::cos(a) << "\" y2=\"" << c + outer * std::sin(a) << "\" stroke=\"" << colour
             << "\" stroke-width=\"" << juce::jmax(1.5f, (float) size / 14.0f) << "\" stroke-linecap=\"round\"/>";
    }
    return svg(size, size, body);
}

} // namespace

// The body ends at x 19 and the lens starts at x 20; that one unit of space keeps the two white
// shapes apart.
std::unique_ptr<juce::Drawable> videoTab()
{
    return svg(28, 24, "<rect x=\"1\" y=\"5\" width=\"18\" height=\"14\" rx=\"2\" fill=\"#FFFFFF\"/>"
                       "<path d=\"M20 10L27 6V18L20 14Z\" fill=\"#FFFFFF\"/>");
}

// SVG fills a path with black unless told otherwise, so an open zigzag like this one needs
// fill="none" to stay a line.
std::unique_ptr<juce::Drawable> audioTab()
{
    return svg(38, 22, "<path d=\"M1 11H7L10 3L14 19L18 1L22 21L26 6L29 15L31 11H37\" fill=\"none\" stroke=\"#FFFFFF\""
                       " stroke-width=\"2\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>");
}

std::unique_ptr<juce::Drawable> displayTab()
{
    return svg(35, 23, "<rect x=\"1\" y=\"1\" width=\"33\" height=\"17\" rx=\"2\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"2\"/>"
                       "<rect x=\"12\" y=\"20\" width=\"11\" height=\"3\" fill=\"#FFFFFF\"/>");
}

// Each tooth is the same upright bar, centred on x 14.5 and turned about the middle of the picture
// in steps of 45 degrees. It spans 8 to 14 units from the centre and the ring spans 7.5 to 11.5,
// so teeth and ring overlap and no gap shows between them.
std::unique_ptr<juce::Drawable> systemTab()
{
    juce::String body;
    for (int i = 0; i < 8; ++i)
        body << "<rect x=\"12.5\" y=\"0.5\" width=\"4\" height=\"6\" fill=\"#FFFFFF\" transform=\"rotate(" << i * 45
             << " 14.5 14.5)\"/>";
    body << "<circle cx=\"14.5\" cy=\"14.5\" r=\"9.5\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"4\"/>";
    return svg(29, 29, body);
}

// The button pictures from here to infoButton() use pure black because SubModeButton replaces
// exactly that colour with white. Another dark shade would not match and would stay dark on the
// dark column.
std::unique_ptr<juce::Drawable> outputsButton()
{
    return svg(30, 30, "<rect x=\"2\" y=\"4\" width=\"26\" height=\"17\" rx=\"2\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>"
                       "<path d=\"M15 24V29M10 29H20\" stroke=\"#000000\" stroke-width=\"2\"/>"
                       "<path d=\"M12 9L19 12.5L12 16Z\" fill=\"#000000\"/>");
}

// Each piece of the grid path is one straight line and encloses no area, so the default fill
// paints nothing and fill="none" can be left out. A bent piece would need it, as in
// switchingButton().
std::unique_ptr<juce::Drawable> frameRateButton()
{
    return svg(30, 30, "<rect x=\"2\" y=\"2\" width=\"26\" height=\"26\" rx=\"2\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>"
                       "<path d=\"M2 9H28M2 21H28M9 2V9M21 2V9M9 21V28M21 21V28\" stroke=\"#000000\" stroke-width=\"2\"/>");
}

std::unique_ptr<juce::Drawable> switchingButton()
{
    return svg(30, 21, "<path d=\"M2 6H22M17 1L23 6L17 11\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>"
                       "<path d=\"M28 15H8M13 10L7 15L13 20\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>");
}

std::unique_ptr<juce::Drawable> recordingButton()
{
    return svg(30, 30, "<circle cx=\"15\" cy=\"15\" r=\"13\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>"
                       "<circle cx=\"15\" cy=\"15\" r=\"7\" fill=\"#000000\"/>");
}

// The arc joins two points 17 units apart with a radius of 8.5, so it is an exact half circle. Its
// sweep flag of 1 bends it upwards, over the head.
std::unique_ptr<juce::Drawable> headphonesButton()
{
    return svg(23, 22, "<path d=\"M3 14V11A8.5 8.5 0 0 1 20 11V14\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>"
                       "<rect x=\"1\" y=\"13\" width=\"5\" height=\"8\" rx=\"1\" fill=\"#000000\"/>"
                       "<rect x=\"17\" y=\"13\" width=\"5\" height=\"8\" rx=\"1\" fill=\"#000000\"/>");
}

std::unique_ptr<juce::Drawable> monitorButton()
{
    return svg(13, 22, "<rect x=\"1\" y=\"1\" width=\"11\" height=\"20\" rx=\"2\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>"
                       "<circle cx=\"6.5\" cy=\"14\" r=\"3\" fill=\"#000000\"/><circle cx=\"6.5\" cy=\"5.5\" r=\"1.5\" fill=\"#000000\"/>");
}

// Each knob is 6 high and centred on its line, for example y 2 to 8 on the line at y 5. Moving a
// line means moving its knob with it.
std::unique_ptr<juce::Drawable> multitrackButton()
{
    return svg(24, 24, "<path d=\"M2 5H22M2 12H22M2 19H22\" stroke=\"#000000\" stroke-width=\"2\"/>"
                       "<rect x=\"5\" y=\"2\" width=\"4\" height=\"6\" fill=\"#000000\"/>"
                       "<rect x=\"14\" y=\"9\" width=\"4\" height=\"6\" fill=\"#000000\"/>"
                       "<rect x=\"9\" y=\"16\" width=\"4\" height=\"6\" fill=\"#000000\"/>");
}

std::unique_ptr<juce::Drawable> hdmiButton()
{
    return svg(30, 30, "<path d=\"M2 9H28V16L24 21H6L2 16Z\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\" stroke-linejoin=\"round\"/>"
                       "<rect x=\"7\" y=\"13\" width=\"16\" height=\"3\" fill=\"#000000\"/>");
}

// The same drawing as the two white suns of the display page, black here so that the button can
// recolour it.
std::unique_ptr<juce::Drawable> brightnessButton()
{
    return sun(28, "#000000");
}

// The ellipse has the same vertical radius as the circle, 10, so the two meet at the top and
// bottom like meridians on a globe.
std::unique_ptr<juce::Drawable> networkButton()
{
    return svg(23, 23, "<circle cx=\"11.5\" cy=\"11.5\" r=\"10\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>"
                       "<ellipse cx=\"11.5\" cy=\"11.5\" rx=\"4.5\" ry=\"10\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\"/>"
                       "<path d=\"M1.5 11.5H21.5\" stroke=\"#000000\" stroke-width=\"1.5\"/>");
}

std::unique_ptr<juce::Drawable> dateTimeButton()
{
    return svg(24, 24, "<circle cx=\"12\" cy=\"12\" r=\"10.5\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>"
                       "<path d=\"M12 5V12L17 15\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\" stroke-linecap=\"round\"/>");
}

// One unbroken line draws the whole rune: the first diagonal, the lower tip, the upright, the
// upper tip and the second diagonal. The order of the points matters, since each one is joined to
// the one before.
std::unique_ptr<juce::Drawable> bluetoothButton()
{
    return svg(24, 24, "<path d=\"M6 7L18 17L12 22V2L18 7L6 17\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\""
                       " stroke-linejoin=\"round\" stroke-linecap=\"round\"/>");
}

std::unique_ptr<juce::Drawable> infoButton()
{
    return svg(24, 24, "<circle cx=\"12\" cy=\"12\" r=\"10.5\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>"
                       "<rect x=\"11\" y=\"10\" width=\"2\" height=\"8\" fill=\"#000000\"/><circle cx=\"12\" cy=\"7\" r=\"1.3\" fill=\"#000000\"/>");
}

// The outline runs one unit inside the edges, so its stroke of 2 ends exactly on the borders of
// the 67 x 22 picture.
std::unique_ptr<juce::Drawable> hdmiConnector()
{
    return svg(67, 22, "<path d=\"M1 1H66V13L58 21H9L1 13Z\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"2\" stroke-linejoin=\"round\"/>"
                       "<rect x=\"11\" y=\"8\" width=\"45\" height=\"4\" fill=\"#FFFFFF\"/>");
}

// The corner radius of 10 is half the height of 20, which rounds both ends into full half circles.
std::unique_ptr<juce::Drawable> usbConnector()
{
    return svg(60, 22, "<rect x=\"1\" y=\"1\" width=\"58\" height=\"20\" rx=\"10\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"2\"/>"
                       "<rect x=\"10\" y=\"10\" width=\"40\" height=\"2\" fill=\"#FFFFFF\"/>");
}

std::unique_ptr<juce::Drawable> upArrow()
{
    return svg(13, 22, "<path d=\"M6.5 1V21M1 7L6.5 1L12 7\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"2\""
                       " stroke-linecap=\"round\" stroke-linejoin=\"round\"/>");
}

std::unique_ptr<juce::Drawable> instantSwitch()
{
    return svg(31, 37, "<circle cx=\"13\" cy=\"8\" r=\"6\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"2\"/>"
                       "<path d=\"M11 8V26L7 22L4 25L12 35H27L29 22L16 18V8Z\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"2\""
                       " stroke-linejoin=\"round\"/>");
}

std::unique_ptr<juce::Drawable> studioSwitch()
{
    return svg(31, 22, "<path d=\"M1 11H28M19 2L29 11L19 20\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"3\""
                       " stroke-linecap=\"round\" stroke-linejoin=\"round\"/>");
}

// Later SVG shapes paint over earlier ones, so the dark mark has to follow the triangle.
std::unique_ptr<juce::Drawable> warningSign()
{
    return svg(58, 51, "<path d=\"M29 1L57 50H1Z\" fill=\"#F4C10D\" stroke=\"#F4C10D\" stroke-width=\"1\" stroke-linejoin=\"round\"/>"
                       "<path d=\"M27 17H31L30.3 35H27.7Z\" fill=\"#171717\"/><circle cx=\"29\" cy=\"41\" r=\"2.4\" fill=\"#171717\"/>");
}

// The cups come after the band and cover its open ends, which reach down to y 40 while the cups
// start at y 36. The green bar comes last, to lie on top of the band.
std::unique_ptr<juce::Drawable> studioHeadphones()
{
    return svg(54, 67, "<path d=\"M8 40V27A19 19 0 0 1 46 27V40\" fill=\"none\" stroke=\"#3A3A3A\" stroke-width=\"5\"/>"
                       "<rect x=\"2\" y=\"36\" width=\"14\" height=\"26\" rx=\"5\" fill=\"#1F1F1F\" stroke=\"#8A8A8A\" stroke-width=\"2\"/>"
                       "<rect x=\"38\" y=\"36\" width=\"14\" height=\"26\" rx=\"5\" fill=\"#1F1F1F\" stroke=\"#8A8A8A\" stroke-width=\"2\"/>"
                       "<rect x=\"22\" y=\"6\" width=\"10\" height=\"3\" rx=\"1\" fill=\"#BDFF00\"/>");
}

std::unique_ptr<juce::Drawable> highSensitivityIcon()
{
    return svg(31, 45, "<g opacity=\"0.8\"><path d=\"M15.5 2C8 2 4 8 4 14V40H12V14C12 11 13.5 9 15.5 9S19 11 19 14V40H27V14C27 8 23 2 15.5 2Z\" fill=\"#000000\"/>"
                       "<rect x=\"2\" y=\"41\" width=\"27\" height=\"3\" fill=\"#000000\"/></g>");
}

// The band reaches down to y 28 and the cups start at y 27, so they overlap. The opacity is on the
// group because shapes made translucent one by one would show a darker strip there.
std::unique_ptr<juce::Drawable> lowSensitivityIcon()
{
    return svg(44, 44, "<g opacity=\"0.8\"><path d=\"M6 28V22A16 16 0 0 1 38 22V28H32V22A10 10 0 0 0 12 22V28Z\" fill=\"#000000\"/>"
                       "<rect x=\"3\" y=\"27\" width=\"11\" height=\"15\" rx=\"3\" fill=\"#000000\"/>"
                       "<rect x=\"30\" y=\"27\" width=\"11\" height=\"15\" rx=\"3\" fill=\"#000000\"/></g>");
}

std::unique_ptr<juce::Drawable> displayIcon()
{
    return svg(58, 37, "<rect x=\"1\" y=\"1\" width=\"56\" height=\"30\" rx=\"3\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"2\"/>"
                       "<rect x=\"21\" y=\"33\" width=\"16\" height=\"4\" fill=\"#FFFFFF\"/>");
}

std::unique_ptr<juce::Drawable> brightnessLow()
{
    return sun(18, "#FFFFFF");
}

std::unique_ptr<juce::Drawable> brightnessHigh()
{
    return sun(38, "#FFFFFF");
}

} // namespace cambrelArtwork
