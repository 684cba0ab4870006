/*
 * Builds each picture by handing a complete SVG document, written as a raw string, to one parser
 * that turns it into a drawable. Fixed pictures pass their text unchanged, while those with a
 * colour, direction or opacity splice these in first. Nothing is cached or shared: every call
 * parses again and returns a new object that the caller owns.
 */
#include "ui/recordings/WaveformArtwork.h"

namespace waveformArtwork {

namespace {

std::unique_ptr<juce::Drawable> fromSvg(const juce::String& text)
{
    const auto xml = juce::parseXML(text);
    // Stops debug builds only; in release, text that does not parse gives the caller a null
    // pointer.
    jassert(xml != nullptr);
    return xml != nullptr ? juce::Drawable::createFromSVG(*xml) : nullptr;
}

// Drops the alpha, since SVG takes it as a separate attribute: 0xb251c56a becomes #51C56A, and a
// translucent colour is drawn solid unless the caller adds an opacity.
juce::String svgColour(juce::Colour c)
{
    return "#" + c.toDisplayString(false);
}

} // namespace

std::unique_ptr<juce::Drawable> backArrow()
{
    return fromSvg(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="42" height="36" viewBox="0 0 42 36">
  <path d="M21 6 A13 13 0 1 1 8.5 22.5" fill="none" stroke="#F9F9F9" stroke-width="3" stroke-linecap="round"/>
  <path d="M21 0 L21 12 L13 6 Z" fill="#F9F9F9"/>
  <text x="21" y="23" font-size="9" text-anchor="middle" fill="#F9F9F9">15</text>
</svg>)svg");
}

std::unique_ptr<juce::Drawable> forwardArrow()
{
    // The shadow is the same arc moved by (1, 2) and comes first, because later shapes paint over
    // earlier ones. The svg delimiter is needed here: the transform contains a bracket followed by
    // a quote, which would end a plain raw string.
    return fromSvg(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="41" height="45" viewBox="0 0 41 45">
  <path d="M20 11 A13 13 0 1 0 32.5 27.5" fill="none" stroke="#000000" stroke-opacity="0.35" stroke-width="3" stroke-linecap="round" transform="translate(1 2)"/>
  <path d="M20 11 A13 13 0 1 0 32.5 27.5" fill="none" stroke="#F9F9F9" stroke-width="3" stroke-linecap="round"/>
  <path d="M20 5 L20 17 L28 11 Z" fill="#F9F9F9"/>
  <text x="20" y="28" font-size="9" text-anchor="middle" fill="#F9F9F9">30</text>
</svg>)svg");
}

std::unique_ptr<juce::Drawable> markerJump(bool forwards, juce::Colour flag)
{
    // Both arcs run three quarters round the centre (12.5, 12.5) from the top. The backward shapes
    // mirror the forward ones, x becoming 25 - x (22 to 3, 17 to 8), so edit them in pairs. The
    // flag is not mirrored.
    const juce::String arc = forwards ? "M12.5 3 A9.5 9.5 0 1 0 22 12.5" : "M12.5 3 A9.5 9.5 0 1 1 3 12.5";
    const juce::String head = forwards ? "M12.5 0 L12.5 6 L17 3 Z" : "M12.5 0 L12.5 6 L8 3 Z";
    return fromSvg(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="25" height="25" viewBox="0 0 25 25">
  <path d=")svg" + arc + R"svg(" fill="none" stroke="#F9F9F9" stroke-width="2"/>
  <path d=")svg" + head + R"svg(" fill="#F9F9F9"/>
  <path d="M10 8 L10 18 L11.5 18 L11.5 14 L16.5 11 L11.5 8 Z" fill=")svg"
                   + svgColour(flag) + R"svg("/>
</svg>)svg");
}

std::unique_ptr<juce::Drawable> markerFlag(juce::Colour flag)
{
    return fromSvg(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="37" height="25" viewBox="0 0 37 25">
  <path d="M14 3 L14 22 L16 22 L16 14 L25 8.5 L16 3 Z" fill=")svg"
                   + svgColour(flag) + R"svg("/>
</svg>)svg");
}

std::unique_ptr<juce::Drawable> clockFace()
{
    // The radius 8.5 plus half the stroke, 0.75, makes 9.25, which keeps the rim inside the 20 x
    // 20 box.
    return fromSvg(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">
  <circle cx="10" cy="10" r="8.5" fill="none" stroke="#565656" stroke-width="1.5"/>
  <path d="M10 4.5 L10 10 L14 12" fill="none" stroke="#565656" stroke-width="1.5" stroke-linecap="round"/>
</svg>)svg");
}

std::unique_ptr<juce::Drawable> magnifier(bool plus)
{
    // Both strokes cross at the lens centre (10.5, 10.5).
    const juce::String sign = plus ? "M7 10.5 L14 10.5 M10.5 7 L10.5 14" : "M7 10.5 L14 10.5";
    return fromSvg(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="28" height="23" viewBox="0 0 28 23">
  <circle cx="10.5" cy="10.5" r="7.5" fill="none" stroke="#000000" stroke-width="2"/>
  <path d="M16 16 L22 22" stroke="#000000" stroke-width="2.5" stroke-linecap="round"/>
  <path d=")svg" + sign + R"svg(" stroke="#000000" stroke-width="2"/>
</svg>)svg");
}

std::unique_ptr<juce::Drawable> trimHandle(bool roundedLeft, juce::Colour fill, float opacity)
{
    // The two outlines mirror each other, x becoming 6 - x.
    const juce::String bar = roundedLeft ? "M5 0 L6 0 L6 276 L5 276 A5 5 0 0 1 0 271 L0 5 A5 5 0 0 1 5 0 Z"
                                         : "M0 0 L1 0 A5 5 0 0 1 6 5 L6 271 A5 5 0 0 1 1 276 L0 276 Z";
    // The opacity, written with three decimals, applies to the bar alone; the grip stays solid
    // white, centred at (276 - 12) / 2 = 132.
    return fromSvg(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="6" height="276" viewBox="0 0 6 276">
  <path d=")svg" + bar + R"svg(" fill=")svg" + svgColour(fill) + R"svg(" fill-opacity=")svg"
                   + juce::String(opacity, 3) + R"svg("/>
  <rect x="2" y="132" width="2" height="12" fill="#FFFFFF"/>
</svg>)svg");
}

} // namespace waveformArtwork
