/*
 * Builds the console's pictures from SVG text held in the code. A picture function hands its
 * literal to fromSvg, which decodes it and passes it to fromSvgText, where it is parsed as XML and
 * turned into a drawable. Nothing is cached, so code that paints often keeps the result instead of
 * calling again. In each literal the viewBox equals the width and height, so coordinates are
 * pixels at the natural size, and later shapes paint over earlier ones.
 */
#include "ui/videoconsole/CambrelArtwork.h"

namespace cambrelArtwork {

// The text must be zero-terminated UTF-8, as the literals below are.
std::unique_ptr<juce::Drawable> fromSvg(const char* svg)
{
    return fromSvgText(juce::String::fromUTF8(svg));
}

std::unique_ptr<juce::Drawable> fromSvgText(const juce::String& svg)
{
    // Two cases give nullptr: text that does not parse as XML, and XML whose root is not an svg
    // element, where createFromSVG itself returns null. A caller has to test the result before
    // drawing it.
    if (auto xml = juce::XmlDocument::parse(svg))
        return juce::Drawable::createFromSVG(*xml);
    return nullptr;
}

std::unique_ptr<juce::Drawable> closeButton()
{
    // The raw literal ends at the first closing parenthesis followed by a quote, so an attribute
    // such as a url(...) fill would cut the text short. The cross is one filled outline of twelve
    // corners reaching from 4 to 12 both ways, centred on the circle's 8, 8.
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<circle cx="8" cy="8" r="8" fill="#EB6A5E"/>
<path d="M5 4L8 7L11 4L12 5L9 8L12 11L11 12L8 9L5 12L4 11L7 8L4 5Z" fill="#8C1A10"/></svg>)");
}

std::unique_ptr<juce::Drawable> minimiseButton()
{
    // The bar covers 3 to 13 across and 7 to 9 down, which centres it on the circle.
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<circle cx="8" cy="8" r="8" fill="#F3BD4F"/>
<rect x="3" y="7" width="10" height="2" fill="#8D581C"/></svg>)");
}

std::unique_ptr<juce::Drawable> arrowDown()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="7" viewBox="0 0 9 7">
<path d="M0 0H9L4.5 7Z" fill="#000000"/></svg>)");
}

std::unique_ptr<juce::Drawable> arrowRight()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="7" height="9" viewBox="0 0 7 9">
<path d="M0 0L7 4.5L0 9Z" fill="#000000"/></svg>)");
}

// The outlined shapes carry fill="none" because SVG fills a path with black by default, which
// would close up the open letter strokes.
std::unique_ptr<juce::Drawable> titleArtwork()
{
    // The console's plate: a frame of a screen and the model letters, drawn in strokes.
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="211" height="26" viewBox="0 0 211 26">
<rect x="1" y="3" width="30" height="20" rx="3" fill="none" stroke="#FFFFFF" stroke-width="2"/>
<path d="M12 8L21 13L12 18Z" fill="#FFFFFF"/>
<path d="M42 5H54L42 21H54" fill="none" stroke="#FFFFFF" stroke-width="2.4"/>
<path d="M60 5H68A4 4 0 0 1 68 13H60ZM60 13H69A4 4 0 0 1 69 21H60Z" fill="none" stroke="#FFFFFF" stroke-width="2.4"/>
<path d="M80 5V21H92" fill="none" stroke="#FFFFFF" stroke-width="2.4"/>
<rect x="104" y="12" width="105" height="2" fill="#6C6C6C"/></svg>)");
}

std::unique_ptr<juce::Drawable> logo()
{
    // The ring is one path: the inner circle (radius 72.5) runs the opposite way round to the
    // outer one (100.5), so the default nonzero fill rule leaves the middle open and a band 28
    // thick.
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="202" height="201" viewBox="0 0 202 201">
<path d="M101 0A100.5 100.5 0 1 0 101 201A100.5 100.5 0 1 0 101 0ZM101 28A72.5 72.5 0 1 1 101 173A72.5 72.5 0 1 1 101 28Z" fill="#000000"/>
<path d="M128 120L176 168L156 188L108 140Z" fill="#000000"/></svg>)");
}

std::unique_ptr<juce::Drawable> chevron()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="14" height="8" viewBox="0 0 14 8">
<path d="M0 1.4L1.4 0L7 5.2L12.6 0L14 1.4L7 8Z" fill="#000000"/></svg>)");
}

std::unique_ptr<juce::Drawable> infoIcon()
{
    // The same opposite-winding ring as in logo(), with radii 12 and 10, so the rim is 2 wide and
    // the page shows through inside it.
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">
<path d="M12 0A12 12 0 1 0 12 24A12 12 0 1 0 12 0ZM12 2A10 10 0 1 1 12 22A10 10 0 1 1 12 2Z" fill="#1FD6EF"/>
<rect x="10.8" y="10" width="2.4" height="8" fill="#1FD6EF"/>
<circle cx="12" cy="6.8" r="1.5" fill="#1FD6EF"/></svg>)");
}

std::unique_ptr<juce::Drawable> sceneBuilderTile()
{
    // A stroke lies half on each side of its edge, so the frames stand in by at least 1: the
    // right-hand ones end at 84.375 + 32.3047 + 1 = 117.68, inside the width of 118.
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="118" height="43" viewBox="0 0 118 43">
<rect x="1.5" y="1" width="75.1102" height="40.8392" fill="none" stroke="#1FEF81" stroke-width="2"/>
<rect x="84.375" y="1" width="32.3047" height="17.0582" fill="none" stroke="#1FEF81" stroke-width="2"/>
<rect x="84.375" y="24.7793" width="32.3047" height="17.0582" fill="none" stroke="#1FEF81" stroke-width="2"/></svg>)");
}

// The tracks stand 25 apart and a cap starts 7 to the left of its track, which centres it: track 9
// to 12 and cap 2 to 19 share the middle 10.5.
std::unique_ptr<juce::Drawable> audioMixerTile()
{
    // Three fader tracks with their caps, and the level marks between them: thirteen shapes.
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="71" height="69" viewBox="0 0 71 69">
<rect x="9" y="2" width="3" height="65" fill="#EACFFF"/>
<rect x="34" y="2" width="3" height="65" fill="#EACFFF"/>
<rect x="59" y="2" width="3" height="65" fill="#EACFFF"/>
<rect x="2" y="40" width="17" height="9" rx="2" fill="#EACFFF"/>
<rect x="27" y="14" width="17" height="9" rx="2" fill="#EACFFF"/>
<rect x="52" y="28" width="17" height="9" rx="2" fill="#EACFFF"/>
<rect x="19" y="6" width="5" height="2" fill="#EACFFF"/>
<rect x="19" y="20" width="5" height="2" fill="#EACFFF"/>
<rect x="19" y="34" width="5" height="2" fill="#EACFFF"/>
<rect x="19" y="48" width="5" height="2" fill="#EACFFF"/>
<rect x="46" y="6" width="5" height="2" fill="#EACFFF"/>
<rect x="46" y="34" width="5" height="2" fill="#EACFFF"/>
<rect x="46" y="62" width="5" height="2" fill="#EACFFF"/></svg>)");
}

// The order matters: the black disc covers the middle of the wheel and the smaller disc is painted
// on it. The black is an opaque fill, not a hole.
std::unique_ptr<juce::Drawable> deviceConfigTile()
{
    // A gear wheel with its hub, and three setting lines beside it: five shapes.
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="69" height="69" viewBox="0 0 69 69">
<path d="M30 2H39L41 10L47 13L54 8L61 15L56 22L59 28L67 30V39L59 41L56 47L61 54L54 61L47 56L41 59L39 67H30L28 59L22 56L15 61L8 54L13 47L10 41L2 39V30L10 28L13 22L8 15L15 8L22 13L28 10Z" fill="#CE40B7"/>
<circle cx="34.5" cy="34.5" r="11" fill="#000000"/>
<circle cx="34.5" cy="34.5" r="6" fill="#CE40B7"/>
<rect x="0" y="0" width="6" height="2" fill="#CE40B7"/>
<rect x="63" y="67" width="6" height="2" fill="#CE40B7"/></svg>)");
}

std::unique_ptr<juce::Drawable> autoSwitchingTile()
{
    // The Auto Switching page replaces exactly this black with transparent, so a part changed to a
    // near-black would stay visible there.
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="70" height="70" viewBox="0 0 70 70">
<g stroke="#000000" stroke-width="0.570426">
<rect x="33" y="2" width="4" height="12" fill="#FB4C41"/>
<circle cx="35" cy="4" r="3.5" fill="#FB4C41"/>
<rect x="12" y="14" width="46" height="40" rx="8" fill="#FB4C41"/>
<rect x="3" y="26" width="8" height="16" rx="3" fill="#FB4C41"/>
<rect x="59" y="26" width="8" height="16" rx="3" fill="#FB4C41"/>
<circle cx="25" cy="30" r="5" fill="#000000"/>
<circle cx="45" cy="30" r="5" fill="#000000"/>
<rect x="24" y="42" width="22" height="5" rx="2" fill="#000000"/>
<rect x="20" y="56" width="30" height="12" rx="3" fill="#FB4C41"/>
</g></svg>)");
}

std::unique_ptr<juce::Drawable> streamProfilesTile()
{
    // The large arc goes three quarters round from the top (22, 6) to the right (38, 22), leaving
    // the upper right quarter open towards the small signal mark.
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="58" height="57" viewBox="0 0 58 57">
<circle cx="22" cy="22" r="9" fill="none" stroke="#FFDF37" stroke-width="2"/>
<path d="M22 6A16 16 0 1 0 38 22" fill="none" stroke="#FFDF37" stroke-width="2"/>
<path d="M3 55C5 44 13 38 22 38C31 38 39 44 41 55" fill="none" stroke="#FFDF37" stroke-width="2"/>
<circle cx="48" cy="10" r="3" fill="#FFDF37"/>
<path d="M41 3A10 10 0 0 1 55 3L53.5 4.5A8 8 0 0 0 42.5 4.5Z" fill="#FFDF37"/>
<path d="M41 17A10 10 0 0 0 55 17L53.5 15.5A8 8 0 0 1 42.5 15.5Z" fill="#FFDF37"/></svg>)");
}

std::unique_ptr<juce::Drawable> windowMark()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="19" height="18" viewBox="0 0 19 18">
<path d="M16.4737 1.82669H1.85938V0H18.3004V16.4402H16.4737V1.82669Z" fill="#EACFFF"/>
<path d="M0.300781 16.7097L16.7419 0.269531L18.0336 1.56119L1.59251 18.0014L0.300781 16.7097Z" fill="#EACFFF"/></svg>)");
}

} // namespace cambrelArtwork
