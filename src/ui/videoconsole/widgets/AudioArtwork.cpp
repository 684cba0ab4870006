/*
 * Builds vector pictures from SVG text at run time. Each public function pairs a body of shapes
 * with a canvas size, and svg() wraps the two in a document and hands it to cambrelArtwork to be
 * parsed; colours chosen by the caller are first turned into text by hex(). Nothing is cached or
 * shared between calls, so they may come in any order, but each one parses again, which makes it
 * worth keeping the result rather than asking for it on every paint.
 */
#include "ui/videoconsole/widgets/AudioArtwork.h"

#include "ui/videoconsole/CambrelArtwork.h"

namespace audioArtwork {

namespace {

// Drops the alpha, since SVG's short colour form has no room for it: 0x80ff0000 becomes "#FF0000".
// A translucent colour is therefore drawn opaque, and transparency has to be applied when the
// picture is painted.
juce::String hex(juce::Colour c)
{
    return "#" + c.toDisplayString(false);
}

// The viewBox repeats the width and height, so one unit in a body is one unit of the picture's
// nominal size, and shapes outside 0 to w and 0 to h fall off the canvas. The body goes in
// unescaped and must be well-formed SVG elements.
std::unique_ptr<juce::Drawable> svg(int w, int h, const juce::String& body)
{
    const auto text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String(w) + "\" height=\""
                      + juce::String(h) + "\" viewBox=\"0 0 " + juce::String(w) + " " + juce::String(h) + "\">" + body
                      + "</svg>";
    // The raw pointer belongs to the local string, so it is good only until this function returns.
    return cambrelArtwork::fromSvg(text.toRawUTF8());
}

// The bodies of the input icons on 24 x 24, in black.
const char* sourceBody(int type)
{
    // The returned literals live as long as the program, so no caller frees them. Keep their fills
    // and strokes at exactly #000000: the audio source button recolours the icon by replacing
    // black, and another shade would stay as it is.
    switch (type)
    {
        case 0: // a combo jack with a one
        case 1:
            return R"(<circle cx="12" cy="12" r="10" fill="none" stroke="#000000" stroke-width="2"/><circle cx="12" cy="12" r="3" fill="#000000"/>)";
        case 2: // two jacks joined
            return R"(<circle cx="7" cy="12" r="6" fill="none" stroke="#000000" stroke-width="2"/><circle cx="17" cy="12" r="6" fill="none" stroke="#000000" stroke-width="2"/>)";
        case 3: // a handheld microphone with waves
        case 4:
            return R"(<rect x="9" y="2" width="6" height="11" rx="3" fill="#000000"/><path d="M12 13V22M8 22H16" stroke="#000000" stroke-width="2" fill="none"/><path d="M4 6Q2 9 4 12M20 6Q22 9 20 12" stroke="#000000" stroke-width="1.5" fill="none"/>)";
        case 5: // a film frame with a play mark
            return R"(<rect x="2" y="4" width="20" height="16" rx="2" fill="none" stroke="#000000" stroke-width="2"/><path d="M10 8L16 12L10 16Z" fill="#000000"/>)";
        case 6: // a note
            return R"(<path d="M9 18V4L20 2V16" stroke="#000000" stroke-width="2" fill="none"/><circle cx="6" cy="18" r="3" fill="#000000"/><circle cx="17" cy="16" r="3" fill="#000000"/>)";
        case 19: // the Bluetooth rune
            return R"(<path d="M7 7L17 17L12 22V2L17 7L7 17" stroke="#000000" stroke-width="2" fill="none"/>)";
        case 20: case 21: case 22: case 23: case 24: // the USB plug
            return R"(<path d="M12 2V20M12 20L8 16V12M12 16L16 12V10" stroke="#000000" stroke-width="2" fill="none"/><circle cx="12" cy="21" r="2" fill="#000000"/><rect x="14" y="7" width="4" height="3" fill="#000000"/><circle cx="8" cy="11" r="1.5" fill="#000000"/>)";
        case 25: // a window with a dot
            return R"(<rect x="2" y="4" width="20" height="15" rx="2" fill="none" stroke="#000000" stroke-width="2"/><circle cx="12" cy="11.5" r="3" fill="#000000"/><path d="M8 22H16" stroke="#000000" stroke-width="2"/>)";
        default:
            // The range is tested here rather than listed as twelve case labels. Types 7 to 18
            // take this picture; whatever is left, negative numbers included, falls through to the
            // plain jack below.
            if (type >= 7 && type <= 18) // an HDMI plug
                return R"(<path d="M2 7H22V13L18 17H6L2 13Z" fill="none" stroke="#000000" stroke-width="2"/><path d="M6 10H18" stroke="#000000" stroke-width="2"/>)";
            return R"(<rect x="9" y="2" width="6" height="12" fill="#000000"/><path d="M12 14V22" stroke="#000000" stroke-width="2"/>)";
    }
}

} // namespace

std::unique_ptr<juce::Drawable> sourceIcon(int type)
{
    // No range check is needed, because sourceBody has an answer for every int.
    return svg(24, 24, sourceBody(type));
}

std::unique_ptr<juce::Drawable> gear()
{
    // The dashes form the teeth: the outer circle is 2 x pi x 5 = 31.4 long and a dash with its
    // gap takes 3.9, which gives about eight. The second circle overlaps the inner edge of the
    // dashes and joins them into one wheel. Changing the radius means changing the dash lengths
    // too.
    return svg(16, 17, R"(<circle cx="8" cy="8.5" r="5" fill="none" stroke="#FFFFFF" stroke-width="2.5" stroke-dasharray="2.6 1.3"/><circle cx="8" cy="8.5" r="4" fill="none" stroke="#FFFFFF" stroke-width="1.5"/><circle cx="8" cy="8.5" r="1.5" fill="#FFFFFF"/>)");
}

std::unique_ptr<juce::Drawable> speakerSlash()
{
    return svg(16, 16, R"(<path d="M2 6H5L9 2V14L5 10H2Z" fill="#FFFFFF"/><path d="M1 1L15 15" stroke="#FFFFFF" stroke-width="1.5"/>)");
}

std::unique_ptr<juce::Drawable> headphones()
{
    // The band runs from x 10 to 61, exactly twice the radius of 25.5, so the arc is a true half
    // circle. Both cups mirror each other about the middle, x 35.5.
    return svg(71, 71, R"(<path d="M10 46V36A25.5 25.5 0 0 1 61 36V46" fill="none" stroke="#FFFFFF" stroke-width="6"/><rect x="6" y="42" width="13" height="23" rx="4" fill="#FFFFFF"/><rect x="52" y="42" width="13" height="23" rx="4" fill="#FFFFFF"/>)");
}

std::unique_ptr<juce::Drawable> chainOpen()
{
    // With half the stroke added, the left link ends at 6.5 and the right one starts there, so the
    // two just touch.
    return svg(13, 13, R"(<rect x="0.75" y="4" width="5" height="5" rx="2.5" fill="none" stroke="#FFFFFF" stroke-width="1.5"/><rect x="7.25" y="4" width="5" height="5" rx="2.5" fill="none" stroke="#FFFFFF" stroke-width="1.5"/>)");
}

std::unique_ptr<juce::Drawable> chainClosed()
{
    // The links are 7 wide instead of 5 and overlap in the middle. The outer edges stay at 0 and
    // 13 as in the open chain, so swapping one picture for the other does not make it jump.
    return svg(13, 13, R"(<rect x="0.75" y="4" width="7" height="5" rx="2.5" fill="none" stroke="#FFFFFF" stroke-width="1.5"/><rect x="5.25" y="4" width="7" height="5" rx="2.5" fill="none" stroke="#FFFFFF" stroke-width="1.5"/>)");
}

std::unique_ptr<juce::Drawable> cross(juce::Colour c)
{
    return svg(16, 16, "<path d=\"M3 3L13 13M13 3L3 13\" stroke=\"" + hex(c)
                           + "\" stroke-width=\"2\" stroke-linecap=\"round\" fill=\"none\"/>");
}

std::unique_ptr<juce::Drawable> handleGrid(juce::Colour c)
{
    juce::String body;
    // Squares of 3 at a pitch of 6 start at 0, 6 and 12, so the last ends at 15, the canvas size.
    // Change the pitch or the count and the size passed to svg() must follow.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            body << "<rect x=\"" << col * 6 << "\" y=\"" << row * 6 << "\" width=\"3\" height=\"3\" fill=\"" << hex(c)
                 << "\"/>";
    return svg(15, 15, body);
}

std::unique_ptr<juce::Drawable> circleBar(juce::Colour c)
{
    // The bar's ends lie about 6.4 from the centre, within the ring's stroke of 5.5 to 7.5, so
    // they merge with it and do not stick out.
    return svg(16, 16, "<circle cx=\"8\" cy=\"8\" r=\"6.5\" fill=\"none\" stroke=\"" + hex(c)
                           + "\" stroke-width=\"2\"/><path d=\"M3.5 12.5L12.5 3.5\" stroke=\"" + hex(c)
                           + "\" stroke-width=\"2\"/>");
}

std::unique_ptr<juce::Drawable> liveMarker(juce::Colour c)
{
    // The box spans x 16 to 42 and is centred on 29, half the width; the bar lies to its left and
    // the space to its right stays empty. Dot and waves are fixed white, so they vanish if the
    // caller's colour is white.
    return svg(58, 23, "<rect x=\"0\" y=\"10.5\" width=\"13.5\" height=\"2\" fill=\"" + hex(c)
                           + "\"/><rect x=\"16\" y=\"0.5\" width=\"26\" height=\"22\" rx=\"4\" fill=\"" + hex(c)
                           + "\"/><circle cx=\"29\" cy=\"11.5\" r=\"2\" fill=\"#FFFFFF\"/>"
                             "<path d=\"M25 7.5Q22 11.5 25 15.5M33 7.5Q36 11.5 33 15.5\" stroke=\"#FFFFFF\" "
                             "stroke-width=\"1.5\" fill=\"none\"/>");
}

std::unique_ptr<juce::Drawable> plus()
{
    return svg(10, 11, R"(<rect x="4" y="0" width="2" height="11" fill="#000000"/><rect x="0" y="4.5" width="10" height="2" fill="#000000"/>)");
}

// Canvas sizes differ from mix to mix, from 11 x 21 to 29 x 42, so a caller must fit the picture
// to its own area. It must also test for null, which any value outside 0 to 10 yields.
std::unique_ptr<juce::Drawable> mixIcon(int mix)
{
    switch (mix)
    {
        case 0:
            return svg(31, 21, R"(<circle cx="15.5" cy="10.5" r="3" fill="#FFFFFF"/><path d="M9 4Q4 10.5 9 17M22 4Q27 10.5 22 17M5 1Q-2 10.5 5 20M26 1Q33 10.5 26 20" stroke="#FFFFFF" stroke-width="2" fill="none"/>)");
        case 1:
        case 2:
            return svg(23, 21, R"(<path d="M3 14V11A8.5 8.5 0 0 1 20 11V14" fill="none" stroke="#FFFFFF" stroke-width="2"/><rect x="1" y="12" width="5" height="9" rx="2" fill="#FFFFFF"/><rect x="17" y="12" width="5" height="9" rx="2" fill="#FFFFFF"/>)");
        case 3:
            return svg(26, 21, R"(<path d="M1 7H5L11 2V19L5 14H1Z" fill="#FFFFFF"/><path d="M14 7Q16 10.5 14 14M17 4Q21 10.5 17 17M20 1Q26 10.5 20 20" stroke="#FFFFFF" stroke-width="1.5" fill="none"/>)");
        case 4:
            return svg(21, 21, R"(<circle cx="10.5" cy="10.5" r="9" fill="none" stroke="#FFFFFF" stroke-width="2"/><circle cx="10.5" cy="10.5" r="4.5" fill="#FFFFFF"/>)");
        case 5:
            return svg(29, 42, R"(<path d="M6 12L23 29L14.5 37.5V4.5L23 13L6 30" stroke="#FFFFFF" stroke-width="3" fill="none"/>)");
        case 7:
            return svg(21, 21, R"(<path d="M2 2H19V15H8L3 19V15H2Z" fill="none" stroke="#FFFFFF" stroke-width="2"/>)");
        case 6:
        case 8:
        case 9:
        case 10:
            return svg(11, 21, R"(<path d="M5.5 1V18M5.5 18L2 14V10M5.5 14L9 10V8" stroke="#FFFFFF" stroke-width="1.5" fill="none"/><circle cx="5.5" cy="19" r="1.8" fill="#FFFFFF"/>)");
        default:
            return nullptr;
    }
}

std::unique_ptr<juce::Drawable> chevronUp()
{
    return svg(14, 8, R"(<path d="M1 7L7 1L13 7" stroke="#000000" stroke-width="2" fill="none"/>)");
}

std::unique_ptr<juce::Drawable> chevronDown()
{
    return svg(14, 8, R"(<path d="M1 1L7 7L13 1" stroke="#000000" stroke-width="2" fill="none"/>)");
}

std::unique_ptr<juce::Drawable> compressor()
{
    juce::String body;
    // Even heights keep the bars centred on y 11, as the halving below is in whole numbers: 20
    // starts at 1 and ends at 21. An odd height would sit half a unit low.
    const int heights[] = { 8, 14, 20, 16, 12, 18, 10 };
    for (int k = 0; k < 7; ++k)
        body << "<rect x=\"" << (1 + k * 3.5) << "\" y=\"" << (11 - heights[k] / 2) << "\" width=\"2\" height=\""
             << heights[k] << "\" rx=\"1\" fill=\"#FFFFFF\"/>";
    // T mirrors the previous control point, (6, 6) about (12.5, 11) to (19, 16), so the curve
    // passes the middle without a kink.
    body << "<path d=\"M0 14Q6 6 12.5 11T25 8\" stroke=\"#FFFFFF\" stroke-width=\"1.5\" fill=\"none\"/>";
    return svg(25, 22, body);
}

std::unique_ptr<juce::Drawable> clock()
{
    // Both arc flags are 1, so the arc goes clockwise the long way round, about 300 degrees, and
    // leaves its gap at the upper right, where the arrowhead sits.
    return svg(22, 22, R"(<path d="M19 11A8 8 0 1 1 15 4" stroke="#FFFFFF" stroke-width="2" fill="none"/><path d="M13 1L17 4L13 7Z" fill="#FFFFFF"/><path d="M11 6V11L14 14" stroke="#FFFFFF" stroke-width="2" fill="none"/>)");
}

} // namespace audioArtwork
