/*
 * Turns an enumerator or a device type into a drawable that the caller owns. Most pictures go from
 * their SVG text through parseSvg and stay vectors, while the memory card and the streaming
 * console are also drawn into a bitmap of fixed size by rasterised. makeRoleBadge only chooses a
 * badge and gets it from makeTilePicture. A null result means there is no picture, so callers have
 * to allow for it.
 */
#include "ui/shell/TilePictures.h"

#include "session/BaseSessionInfo.h"
#include "ui/kit/Artwork.h"
#include "ui/shell/DevicePresentation.h"

namespace {

// The frame is inset by 0.5 so that its stroke, 1 wide, ends exactly on the 20 x 12 edge instead
// of being clipped.
const char* const txBadgeSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="12" viewBox="0 0 20 12">
<rect x="0.5" y="0.5" width="19" height="11" rx="1.5" fill="none" stroke="#000000" stroke-width="1"/>
<path fill="#000000" d="M3.2 3h5v1.3H6.5V9H5V4.3H3.2zM9.3 3h1.7l1.5 2.2L14 3h1.7l-2.3 2.9L15.8 9h-1.7l-1.6-2.3L10.9 9H9.2l2.4-3.1z"/>
</svg>)svg";

// Shares the frame and the X with the TX badge, so a change to either belongs in both. The bowl of
// the R runs in the opposite direction to the letter's outline, which keeps it open under SVG's
// default nonzero fill rule.
const char* const rxBadgeSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="12" viewBox="0 0 20 12">
<rect x="0.5" y="0.5" width="19" height="11" rx="1.5" fill="none" stroke="#000000" stroke-width="1"/>
<path fill="#000000" d="M3.5 3h2.6c1.3 0 2 .7 2 1.7 0 .8-.4 1.3-1.1 1.6L8.3 9H6.7L5.6 6.6H4.9V9H3.5zM4.9 4.2v1.3h1.1c.5 0 .7-.2.7-.65S6.5 4.2 6 4.2zM9.3 3h1.7l1.5 2.2L14 3h1.7l-2.3 2.9L15.8 9h-1.7l-1.6-2.3L10.9 9H9.2l2.4-3.1z"/>
</svg>)svg";

// The even-odd rule turns the inner rectangle into an opening of 20 x 12.66; the last subpath is
// the terminal on the right.
const char* const batteryOutlineSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="14" viewBox="0 0 24 14">
<path fill="#848484" fill-rule="evenodd" d="M0 0h21.33v14H0zM0.67 0.67v12.66h20V0.67zM21.33 2.67H24v8.66h-2.67z"/>
</svg>)svg";

// Sized to the outline's opening: centred there, 17.33 x 10 leaves a gap of 1.33 on each side.
const char* const batteryLevelSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="18" height="10" viewBox="0 0 18 10">
<rect x="0" y="0" width="17.3333" height="10" fill="#65C979"/>
</svg>)svg";

// The circle of radius 2.8 around (8, 8.5) is a hole under the even-odd rule, so whatever lies
// behind the gear shows through its middle.
const char* const gearSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="17" viewBox="0 0 16 17">
<path fill="#FFFFFF" fill-rule="evenodd" d="M6.6 0h2.8l.4 2.3 1.5.7 1.9-1.4 2 2-1.4 1.9.7 1.5 2.3.4v2.8l-2.3.4-.7 1.5 1.4 1.9-2 2-1.9-1.4-1.5.7-.4 2.3H6.6l-.4-2.3-1.5-.7-1.9 1.4-2-2 1.4-1.9-.7-1.5L0 9.9V7.1l2.3-.4.7-1.5L1.6 3.3l2-2 1.9 1.4 1.5-.7zM8 5.7a2.8 2.8 0 1 0 0 5.6 2.8 2.8 0 0 0 0-5.6z"/>
</svg>)svg";

// The two gradients run in opposite directions, so plug and body meet at y = 11 in different
// tones: white at the foot of the plug is also the top of the body, and each darkens away from
// there.
const char* const usbDriveSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="38" viewBox="0 0 32 38">
<defs>
<linearGradient id="body" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#E3E3E3"/></linearGradient>
<linearGradient id="plug" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#E3E3E3"/><stop offset="1" stop-color="#FFFFFF"/></linearGradient>
</defs>
<rect x="9" y="0" width="14" height="11" rx="1" fill="url(#plug)"/>
<rect x="12" y="3" width="3" height="3" fill="#9A9A9A"/><rect x="17" y="3" width="3" height="3" fill="#9A9A9A"/>
<rect x="4" y="11" width="24" height="27" rx="3" fill="url(#body)"/>
</svg>)svg";

// The closing line from (1, 14) to (12, 1) makes the cut corner. The five contacts are 4 wide and
// repeat every 7.
const char* const memoryCardSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="58" height="43" viewBox="0 0 58 43">
<path fill="#FFFFFF" d="M12 1h42a3 3 0 0 1 3 3v35a3 3 0 0 1-3 3H4a3 3 0 0 1-3-3V14z"/>
<path fill="#3A3A3A" d="M16 4h4v9h-4zM23 4h4v9h-4zM30 4h4v9h-4zM37 4h4v9h-4zM44 4h4v9h-4z"/>
</svg>)svg";

const char* const volumeCardSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="17" viewBox="0 0 12 17">
<path fill="#FFFFFF" fill-rule="evenodd" d="M3.5 0H11a1 1 0 0 1 1 1v15a1 1 0 0 1-1 1H1a1 1 0 0 1-1-1V3.5zM4 2v3h1V2zM6 2v3h1V2zM8 2v3h1V2z"/>
</svg>)svg";

const char* const volumeDriveSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="15" viewBox="0 0 12 15">
<path fill="#FFFFFF" fill-rule="evenodd" d="M1 0h10a1 1 0 0 1 1 1v13a1 1 0 0 1-1 1H1a1 1 0 0 1-1-1V1a1 1 0 0 1 1-1zM6 10a1.5 1.5 0 1 0 0 3 1.5 1.5 0 0 0 0-3z"/>
</svg>)svg";

// The arrow is a hole in the red shape. It spans 13.5 to 25.5 across and 5 to 18 down, inside the
// white rectangle drawn first, so it looks white on any background.
const char* const updateBadgeSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="39" height="23" viewBox="0 0 39 23">
<rect x="12" y="5" width="15" height="13" fill="#FFFFFF"/>
<path fill="#FF0000" fill-rule="evenodd" d="M5 0h29a5 5 0 0 1 5 5v13a5 5 0 0 1-5 5H5a5 5 0 0 1-5-5V5a5 5 0 0 1 5-5zM19.5 5l-6 6.5h4V18h4v-6.5h4z"/>
</svg>)svg";

const char* const backChevronSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="14" viewBox="0 0 8 14">
<path fill="black" d="M0.3 1.7a1 1 0 0 1 1.4-1.4L7.7 6.3a1 1 0 0 1 0 1.4L1.7 13.7a1 1 0 0 1-1.4-1.4L5.6 7z"/>
</svg>)svg";

std::unique_ptr<juce::Drawable> parseSvg(const char* text)
{
    // Text that is not well-formed XML gives a null pointer here, and the function then returns
    // null.
    if (auto xml = juce::parseXML(juce::String::fromUTF8(text)))
        return juce::Drawable::createFromSVG(*xml);
    return nullptr;
}

// A bitmap of `size` pixels with the picture drawn to fill it.
std::unique_ptr<juce::Drawable> rasterised(const juce::Drawable* picture, int width, int height)
{
    // Starts out cleared to transparent, so a null picture yields a blank bitmap of the requested
    // size, not a null drawable.
    juce::Image image(juce::Image::ARGB, width, height, true);
    if (picture != nullptr)
    {
        juce::Graphics g(image);
        // Scales the picture with its proportions kept. The 58 x 43 card fills its bitmap exactly;
        // a picture of another shape leaves transparent margins.
        picture->drawWithin(g, juce::Rectangle<float>((float) width, (float) height),
                            juce::RectanglePlacement::centred, 1.0f);
    }
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage(image);
    return drawable;
}

} // namespace

std::unique_ptr<juce::Drawable> makeTilePicture(TilePicture picture)
{
    // There is no default case, so compilers that check enum switches can report a new enumerator
    // without a picture. The return after the switch covers values outside the enum.
    switch (picture)
    {
        case TilePicture::txBadge: return parseSvg(txBadgeSvg);
        case TilePicture::rxBadge: return parseSvg(rxBadgeSvg);
        case TilePicture::batteryOutline: return parseSvg(batteryOutlineSvg);
        case TilePicture::batteryLevel: return parseSvg(batteryLevelSvg);
        case TilePicture::gear: return parseSvg(gearSvg);
        case TilePicture::usbDrive: return parseSvg(usbDriveSvg);
        case TilePicture::memoryCard: return rasterised(parseSvg(memoryCardSvg).get(), 58, 43);
        case TilePicture::volumeCard: return parseSvg(volumeCardSvg);
        case TilePicture::volumeDrive: return parseSvg(volumeDriveSvg);
        case TilePicture::updateBadge: return parseSvg(updateBadgeSvg);
        case TilePicture::backChevron: return parseSvg(backChevronSvg);
        case TilePicture::streamingConsole:
            // The one picture not taken from the SVG text above: it comes from the artwork that
            // belongs to the Vocalo device type.
            return rasterised(createArtworkDrawable(devicePictureOfType(BaseSessionInfo::Vocalo)).get(), 64, 64);
    }
    return nullptr;
}

std::unique_ptr<juce::Drawable> makeRoleBadge(std::int32_t type, bool withKesto)
{
    switch (type)
    {
        case 6: case 8: case 11: case 14: case 18:
            return makeTilePicture(TilePicture::txBadge);
        case 12:
            // The one type that depends on the flag: makeRoleBadge(12, false) gives null,
            // makeRoleBadge(12) the TX badge.
            return withKesto ? makeTilePicture(TilePicture::txBadge) : nullptr;
        case 5: case 7: case 10: case 13: case 17:
            return makeTilePicture(TilePicture::rxBadge);
        default:
            return nullptr;
    }
}
