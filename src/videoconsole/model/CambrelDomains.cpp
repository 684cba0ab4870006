#include "videoconsole/model/CambrelDomains.h"

#include <algorithm>
#include <cmath>

namespace CambrelDomains {

namespace {

// Whole pixels inside the picture on one axis: from 0, at most `extent` long, ending within it.
bool insidePicture(std::int64_t position, std::int64_t size, std::int64_t extent)
{
    return size >= 0 && position >= 0 && position + size <= extent;
}

} // namespace

// Where the editors can put one, in the console's 1920 x 1080 picture: the source area and the
// destination inside the picture, no rectangle of negative size, and the crop window inside the
// picture, its right and bottom edges up to the 10 output pixels (at the transform's own scale)
// that a crop strip may pull past the source.
bool transformOnPicture(const Info::TransformInfo& t)
{
    const auto& source = t.rect1;
    const auto& crop = t.rect2;
    const auto& destination = t.rect3;
    for (const auto* r : { &source, &destination })
        if (! insidePicture(r->getX(), r->getWidth(), Info::pictureWidth) || ! insidePicture(r->getY(), r->getHeight(), Info::pictureHeight))
            return false;
    const float cx = crop.getX(), cy = crop.getY(), cw = crop.getWidth(), ch = crop.getHeight();
    if (! std::isfinite(cx) || ! std::isfinite(cy) || ! std::isfinite(cw) || ! std::isfinite(ch))
        return false;
    if (cw < 0.0f || ch < 0.0f || cx < 0.0f || cy < 0.0f)
        return false;
    // The content scale, in source pixels per output pixel (1 for a destination under a pixel).
    const bool flat = destination.getWidth() < 1 || destination.getHeight() < 1;
    const double scale = flat ? 1.0 : std::min((double) cw / destination.getWidth(), (double) ch / destination.getHeight());
    const double past = 10.0 * scale;
    return (double) cx + cw <= Info::pictureWidth + past && (double) cy + ch <= Info::pictureHeight + past;
}

bool dateOnCalendar(const juce::Time& t)
{
    const auto year = t.getYear();
    return year >= 1900 && year <= 9999;
}

bool accessPointsListed(const std::vector<Info::WifiAccessPoint>& points)
{
    return std::all_of(points.begin(), points.end(),
                       [](const Info::WifiAccessPoint& p) { return p.level >= 0.0f && p.level <= 1.0f; });
}

} // namespace CambrelDomains
