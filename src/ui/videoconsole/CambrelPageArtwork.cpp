/*
 * Builds small vector pictures from SVG text written into the code and hands each one to the
 * caller as a new drawable. Most functions pass one fixed text to fromSvg. The rows of the
 * priority diagram share a helper that writes the text from a width and a microphone count, and
 * the gauge picks its needle by value. Nothing is kept between calls, so the functions can be
 * called in any order.
 */
#include "ui/videoconsole/CambrelPageArtwork.h"

#include "ui/videoconsole/CambrelArtwork.h"

namespace cambrelArtwork {

// The corners are set in from the edge to leave room for the stroke. The left one at 2.5 less half
// the stroke width of 3 reaches 1, still inside the picture.
std::unique_ptr<juce::Drawable> warningTriangle()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="56" height="47" viewBox="0 0 56 47">
<path d="M28 3L53.5 45H2.5Z" fill="none" stroke="#FFDF37" stroke-width="3" stroke-linejoin="round"/>
<path d="M26 15H30L29.3 32H26.7Z" fill="#FFDF37"/>
<circle cx="28" cy="37.5" r="2.2" fill="#FFDF37"/></svg>)");
}

std::unique_ptr<juce::Drawable> showAlertIcon()
{
    // The even-odd rule turns the two inner rectangles into holes, so the "!" shows whatever lies
    // behind the picture.
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="36" height="47" viewBox="0 0 36 47">
<path d="M10 0H33A3 3 0 0 1 36 3V44A3 3 0 0 1 33 47H3A3 3 0 0 1 0 44V10ZM16 12V30H20V12ZM16 34V38H20V34Z" fill="#FF0055" fill-rule="evenodd"/></svg>)");
}

std::unique_ptr<juce::Drawable> pencil()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="21" height="21" viewBox="0 0 21 21">
<path d="M14.5 1.5L18.5 5.5L7 17H3V13Z" fill="#949494" stroke="#252424" stroke-width="0.5"/>
<rect x="0" y="19" width="21" height="2" fill="#949494" stroke="#252424" stroke-width="0.5"/></svg>)");
}

std::unique_ptr<juce::Drawable> logoPlaceholder()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="35" height="25" viewBox="0 0 35 25">
<rect x="1" y="1" width="33" height="23" rx="2" fill="none" stroke="#CE40B7" stroke-width="2"/>
<path d="M4 21L13 11L19 17L24 13L31 21Z" fill="#CE40B7" stroke="#000000" stroke-width="0.5"/>
<circle cx="25" cy="7" r="2.5" fill="#CE40B7"/></svg>)");
}

std::unique_ptr<juce::Drawable> changeArrows()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="19" height="18" viewBox="0 0 19 18">
<path d="M2 5H14V2L18 6L14 10V7H2Z" fill="#848484"/>
<path d="M17 13H5V16L1 12L5 8V11H17Z" fill="#848484"/></svg>)");
}

std::unique_ptr<juce::Drawable> revealEye()
{
    // The control points lie outside the picture but the curve does not. The upper edge peaks at
    // 0.25 x 7 - 0.5 x 5 + 0.25 x 7 = 1.
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="14" viewBox="0 0 20 14">
<path d="M0 7Q10 -5 20 7Q10 19 0 7Z" fill="none" stroke="#949494" stroke-width="1.5"/>
<circle cx="10" cy="7" r="3" fill="#949494"/></svg>)");
}

namespace {

// A row of the priority diagram: a camera at the left, a line of `width` to one or two
// microphones at the right.
std::unique_ptr<juce::Drawable> diagramRow(int width, int microphones)
{
    // The width serves as both size and view box, so the row is drawn unscaled and only the line
    // grows. At 425 the line is 325 long and runs from 50 to 375.
    juce::String svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"35\" viewBox=\"0 0 "
        << width << " 35\">"
        << "<rect x=\"0\" y=\"8\" width=\"30\" height=\"20\" rx=\"3\" fill=\"#B7B7B7\"/>"
        << "<path d=\"M30 14L40 9V27L30 22Z\" fill=\"#B7B7B7\"/>"
        << "<rect x=\"50\" y=\"17\" width=\"" << (width - 100) << "\" height=\"2\" fill=\"#6C6C6C\"/>";
    for (int m = 0; m < microphones; ++m)
    {
        // Microphones are placed from the right edge inwards, 26 apart. At 479 the first is at 457
        // and the second at 431, just past the line's end at 429; a third at 405 would overlap it.
        const int x = width - 22 - 26 * m;
        svg << "<rect x=\"" << x << "\" y=\"4\" width=\"12\" height=\"18\" rx=\"6\" fill=\"#FB4C41\"/>"
            << "<rect x=\"" << (x + 5) << "\" y=\"22\" width=\"2\" height=\"9\" fill=\"#FB4C41\"/>";
    }
    svg << "</svg>";
    // The raw pointer is valid only while svg lives unchanged, so the text must be complete before
    // this call.
    return fromSvg(svg.toRawUTF8());
}

} // namespace

std::unique_ptr<juce::Drawable> hostRow()
{
    return diagramRow(425, 1);
}

std::unique_ptr<juce::Drawable> guestRow()
{
    return diagramRow(426, 1);
}

// The one row with two microphones, and wider to make room for the second.
std::unique_ptr<juce::Drawable> hostGuestRow()
{
    return diagramRow(479, 2);
}

std::unique_ptr<juce::Drawable> deviceButton()
{
    // The letter is drawn as a path and not as text, so it needs no font.
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="92" height="112" viewBox="0 0 92 112">
<rect x="1" y="1" width="90" height="110" rx="8" fill="#2C2C2C" stroke="#6C6C6C" stroke-width="2"/>
<rect x="16" y="30" width="60" height="52" rx="6" fill="#1D6AFF"/>
<path d="M34 66L46 40L58 66M39 56H53" fill="none" stroke="#FFFFFF" stroke-width="4"/></svg>)");
}

// The needle turns about 15, 21, the centre of the dial's arc. 0 points left, 1 straight up, and
// every other value, negative ones included, points right.
std::unique_ptr<juce::Drawable> holdGauge(int minHold)
{
    const char* needle = minHold == 0   ? R"(<path d="M15 21L5 16" stroke="#1FD6EF" stroke-width="3" stroke-linecap="round"/>)"
                         : minHold == 1 ? R"(<path d="M15 21L15 8" stroke="#1FEF81" stroke-width="3" stroke-linecap="round"/>)"
                                        : R"(<path d="M15 21L25 16" stroke="#FFDF37" stroke-width="3" stroke-linecap="round"/>)";
    // The text is left open here; the needle and the closing tag are added next.
    juce::String svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="24" viewBox="0 0 30 24">
<path d="M2 21A13 13 0 0 1 28 21" fill="none" stroke="#717171" stroke-width="3"/>)";
    svg << needle << "</svg>";
    return fromSvg(svg.toRawUTF8());
}

std::unique_ptr<juce::Drawable> removeCross()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="28" height="28" viewBox="0 0 28 28">
<circle cx="14" cy="14" r="13" fill="#585858"/>
<path d="M9 9L19 19M19 9L9 19" stroke="#FFFFFF" stroke-width="2.5" stroke-linecap="round"/></svg>)");
}

std::unique_ptr<juce::Drawable> plusSign()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="11" viewBox="0 0 10 11">
<path d="M4 0H6V4.5H10V6.5H6V11H4V6.5H0V4.5H4Z" fill="#000000"/></svg>)");
}

} // namespace cambrelArtwork
