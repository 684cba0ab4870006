/*
 * Lays out the waveform view and keeps its layers on one time scale and one centre column. A new
 * recording or a finished open sets the zoom range, and ApplyZoom turns the zoom into pixels per
 * millisecond for each layer. A timer hands the player's position to the layers and the time
 * labels, while drags, the wheel, the overview and the selection's auto-scroll all move the player
 * through SeekTo. Most signals are connected only while the panel is shown, so showing it runs
 * their handlers once to catch up. TimeLabel keeps its text as a picture and redraws only the
 * columns whose glyphs changed.
 */
#include "ui/recordings/WaveformPanel.h"

#include "audio/metadata/RecordingMarkers.h"
#include "audio/streams/FilePlayer.h"
#include "library/TessivContents.h"
#include "ui/kit/ColouredDrawableButton.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/WaveformThumbnail.h"
#include "ui/recordings/PlayerTimes.h"
#include "ui/recordings/TransportPanel.h"
#include "ui/recordings/WaveformArtwork.h"
#include "ui/recordings/WaveformMarkers.h"
#include "ui/recordings/WaveformOverview.h"
#include "ui/recordings/WaveformPictures.h"
#include "ui/recordings/WaveformPlayHead.h"
#include "ui/recordings/WaveformSelection.h"
#include "ui/recordings/WaveformTimeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// The widest window the zoom allows, in seconds.
constexpr double widestWindowSeconds = 7200.0;

} // namespace

// An empty result means that there is no such companion: either the name came back unchanged, or
// its extension is not .EQZ in upper or lower case.
juce::String levelsFileBeside(const juce::String& path)
{
    const auto candidate = TessivContents::markerCompanionName(path);
    return candidate != path && juce::File(candidate).getFileExtension().equalsIgnoreCase(".EQZ") ? candidate
                                                                                                  : juce::String();
}

// Takes the stream's opening settings as they are at the moment of the call, so it is called for
// each new recording, before the strip is given its files.
void openLevelsAsThePlayer(WaveformThumbnail& strip, FilePlayer& player, std::chrono::milliseconds patience)
{
    auto& stream = player.GetStream();
    strip.opener = stream.opener;
    strip.openClock = stream.openClock;
    strip.openingFormats = stream.openingFormats;
    strip.companionOf = levelsFileBeside;
    // The recording's own open did not answer in time: its levels, on the same mount, would
    // only add their wait to the stream's.
    strip.openPatience = stream.opening.get() ? std::chrono::milliseconds(0) : patience;
}

// The seconds shown at zoom 1. The limits belong to the longer window: a recording of 79 s gets 50
// s, one of exactly 80 s gets 100 s.
double WaveformPanel::baseWindowSeconds(float duration)
{
    if (duration < 30.0f)
        return 10.0;
    if (duration < 80.0f)
        return 50.0;
    if (duration < 1080.0f)
        return 100.0;
    return 300.0;
}

WaveformPanel::TimeLabel::TimeLabel(juce::Colour b) : backdrop(b)
{
    // The label's pictures are RGB without alpha, so a translucent backdrop could not be kept in
    // them.
    jassert(backdrop.isOpaque());
}

// Paint reuses its picture while this holds, so whatever affects the label's drawing has to be
// compared here or the label goes stale.
bool WaveformPanel::TimeLabel::Look::operator==(const Look& o) const
{
    return text == o.text && font == o.font && justification == o.justification && border == o.border
           && minimumHorizontalScale == o.minimumHorizontalScale && textColour == o.textColour
           && backgroundColour == o.backgroundColour && outlineColour == o.outlineColour && enabled == o.enabled
           && width == o.width && height == o.height;
}

WaveformPanel::TimeLabel::Look WaveformPanel::TimeLabel::currentLook()
{
    // Colours are looked up once and kept, as this runs at each paint; colourChanged and
    // lookAndFeelChanged have them looked up again.
    if (!coloursKnown)
    {
        textColour = findColour(textColourId);
        backgroundColour = findColour(backgroundColourId);
        outlineColour = findColour(outlineColourId);
        coloursKnown = true;
    }
    Look look;
    look.text = getText();
    look.font = getFont();
    look.justification = getJustificationType();
    look.border = getBorderSize();
    look.minimumHorizontalScale = getMinimumHorizontalScale();
    look.textColour = textColour;
    look.backgroundColour = backgroundColour;
    look.outlineColour = outlineColour;
    look.enabled = isEnabled();
    look.width = getWidth();
    look.height = getHeight();
    return look;
}

void WaveformPanel::TimeLabel::lookAndFeelChanged()
{
    juce::Label::lookAndFeelChanged();
    // Look has no field for the look and feel itself, so the comparison in paint would miss this
    // change. What was learnt about its drawing and its glyphs' ink is dropped too.
    pictureValid = false;
    coloursKnown = false;
    ownGlyphs = OwnGlyphs::unknown;
    inkAtOrigin.clear();
}

void WaveformPanel::TimeLabel::colourChanged()
{
    juce::Label::colourChanged();
    // The picture can stay valid: the colours looked up next are part of Look, and paint redraws
    // only if they really differ.
    coloursKnown = false;
}

// The layout has to match the look and feel's to the pixel, or the short route in paint is never
// taken. Empty text or an area without size gives no glyphs. The number of lines is what fits: an
// area 40 high with a font 18 high allows 2.
juce::GlyphArrangement WaveformPanel::TimeLabel::glyphsOf(const Look& look)
{
    // As LookAndFeel_V2::drawLabel has Graphics::drawFittedText lay the text out.
    auto& lf = getLookAndFeel();
    const auto font = lf.getLabelFont(*this);
    const auto area = lf.getLabelBorderSize(*this).subtractedFrom(juce::Rectangle<int>(look.width, look.height));
    juce::GlyphArrangement glyphs;
    if (look.text.isNotEmpty() && !area.isEmpty())
        glyphs.addFittedText(font, look.text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                             (float) area.getHeight(), look.justification,
                             std::max(1, (int) ((float) area.getHeight() / font.getHeight())), look.minimumHorizontalScale);
    return glyphs;
}

juce::Colour WaveformPanel::TimeLabel::glyphColour(const Look& look) const
{
    // Disabled text is drawn at half strength, as LookAndFeel_V2 does it.
    return look.textColour.withMultipliedAlpha(look.enabled ? 1.0f : 0.5f);
}

// The pixel columns a glyph may touch, empty for one without ink. The outlines are kept by
// character and advance alone, so the map holds for a single font and must be cleared when the
// font changes, as paint does.
juce::Range<int> WaveformPanel::TimeLabel::inkOf(const juce::PositionedGlyph& glyph)
{
    if (glyph.isWhitespace())
        return {};
    // The outline's left and right of the glyph's own left, by character and advance (which
    // follows the font's horizontal scale).
    const auto key = std::pair(glyph.getCharacter(), glyph.getRight() - glyph.getLeft());
    auto found = inkAtOrigin.find(key);
    if (found == inkAtOrigin.end())
    {
        juce::Path outline;
        glyph.createPath(outline);
        const auto bounds = outline.getBounds();
        found = inkAtOrigin.emplace(key, outline.isEmpty() ? juce::Range<float>()
                                                           : juce::Range<float>(bounds.getX() - glyph.getLeft(), bounds.getRight() - glyph.getLeft()))
                    .first;
    }
    // A glyph whose left is 100.3 with ink from 1.2 to 9.6 right of it covers 101.5 to 109.9,
    // which gives the range 99 to 112 once rounded outwards and widened.
    if (found->second.isEmpty())
        return {};
    // The renderer covers the pixels the outline touches, with x moved by up to half a pixel for a
    // hinted typeface: two pixels more each way hold them.
    return { (int) std::floor(glyph.getLeft() + found->second.getStart()) - 2, (int) std::ceil(glyph.getLeft() + found->second.getEnd()) + 2 };
}

void WaveformPanel::TimeLabel::drawGlyphs(juce::Image& into, juce::GlyphArrangement& glyphs, juce::Colour colour,
                                          juce::Rectangle<int> area)
{
    // Each glyph that has pixels in the area is drawn whole, over the backdrop, into a picture of
    // the label's size, and the area is copied from there: the renderer fills the pixels a clip
    // cuts a glyph at with other arithmetic (a pixel at a time, not a run) than it fills them with
    // when the glyph is whole.
    area = area.getIntersection(into.getBounds());
    if (area.isEmpty())
        return;
    // The scratch image is used again while the size stays the same, so outside the area it holds
    // leftovers from earlier calls. They do no harm, as only the area is copied out.
    if (!scratch.isValid() || scratch.getBounds() != into.getBounds())
        scratch = juce::Image(juce::Image::RGB, into.getWidth(), into.getHeight(), false, juce::SoftwareImageType());
    {
        juce::Graphics g(scratch);
        {
            // The clip is for the backdrop fill alone. It is lifted before the glyphs are drawn,
            // because they have to be drawn whole.
            const juce::Graphics::ScopedSaveState state(g);
            g.reduceClipRegion(area);
            waveformPixels::fillAll(g, backdrop);
        }
        g.setColour(colour);
        // In the order the arrangement draws them.
        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
            if (const auto& glyph = glyphs.getGlyph(i); !glyph.isWhitespace() && inkOf(glyph).intersects(area.getHorizontalRange()))
                glyph.draw(g);
    }
    // The pixels are read only after the graphics context above has ended. The row copy needs both
    // images in the same pixel format, and paint makes its own in RGB like the scratch.
    const juce::Image::BitmapData from(scratch, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to(into, juce::Image::BitmapData::readWrite);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        std::memcpy(to.getPixelPointer(area.getX(), y), from.getPixelPointer(area.getX(), y), (size_t) (area.getWidth() * to.pixelStride));
}

// The caller must pass an area that holds every pixel of the drawn image that may differ from the
// backdrop, since whatever lies outside it is later filled with plain backdrop.
void WaveformPanel::TimeLabel::keepPicture(juce::Rectangle<int> within, juce::Image::PixelFormat format)
{
    pictureArea = {};
    picture = {};
    within = within.getIntersection(drawn.getBounds());
    if (within.isEmpty())
        return;
    // Only the part that differs from the backdrop is kept: the rest is filled. A row, or the part
    // of it outside the box found so far, is compared whole first.
    const juce::Image::BitmapData pixels(drawn, juce::Image::BitmapData::readOnly);
    // The rows below are stepped through as arrays of PixelRGB, which is right only when the
    // pixels lie that close together.
    jassert(pixels.pixelStride == (int) sizeof(juce::PixelRGB));
    const int x0 = within.getX(), w = within.getWidth();
    // The box starts inside out, so the first row that differs is searched over its whole width
    // from both sides and sets both edges.
    int left = w, right = 0, top = within.getBottom(), bottom = 0;
    juce::PixelRGB under;
    under.set(backdrop.getPixelARGB());
    const std::vector<juce::PixelRGB> plain((size_t) w, under);
    const auto differs = [under](const juce::PixelRGB& p)
    {
        return p.getRed() != under.getRed() || p.getGreen() != under.getGreen() || p.getBlue() != under.getBlue();
    };
    const auto plainRun = [&plain](const juce::PixelRGB* from, int count)
    {
        // A count of 0 occurs once the box has reached an edge, and counts as plain.
        return count <= 0 || std::memcmp(from, plain.data(), sizeof(juce::PixelRGB) * (size_t) count) == 0;
    };
    for (int y = within.getY(); y < within.getBottom(); ++y)
    {
        const auto* row = reinterpret_cast<const juce::PixelRGB*>(pixels.getPixelPointer(x0, y));
        if (plainRun(row, w))
            continue;
        top = std::min(top, y);
        bottom = y + 1;
        // Only the part left of the box can widen it to the left. With the box at 60 to 120 and
        // ink in this row from 40 to 100, the pixels 0 to 59 differ and left becomes 40. The
        // search needs no bound, because the comparison has just shown that a differing pixel
        // exists.
        if (!plainRun(row, left))
        {
            int x = 0;
            while (!differs(row[x]))
                ++x;
            left = x;
        }
        // The same on the right: in that example the pixels from 120 on are plain, so right stays
        // as it is.
        if (!plainRun(row + right, w - right))
        {
            int x = w - 1;
            while (!differs(row[x]))
                --x;
            right = x + 1;
        }
    }
    // Kept in the format of what it is copied onto.
    if (left < right)
    {
        // The columns were counted from x0 and go back to label coordinates here. When no pixel
        // differed, the picture stays invalid and paint has only the backdrop to fill.
        pictureArea = { x0 + left, top, right - left, bottom - top };
        picture = waveformPixels::opaquePictureIn(drawn.getClippedImage(pictureArea), format);
    }
}

// Takes one of three routes: straight drawing, a redraw of the changed columns, or a full redraw
// through juce::Label. The last two only bring the kept picture up to date, and the end of the
// method copies it in.
void WaveformPanel::TimeLabel::paint(juce::Graphics& g)
{
    // While it is edited, or where a pixel is not a point, it is drawn straight over its backdrop.
    if (isBeingEdited() || g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
    {
        g.fillAll(backdrop);
        juce::Label::paint(g);
        return;
    }

    auto look = currentLook();
    const auto format = waveformPixels::opaquePictureFormat(g);
    const int w = getWidth(), h = getHeight();
    // A label without ink has no picture and so no format to compare; without the isValid test it
    // would be redrawn at each paint.
    if (!pictureValid || !(look == pictured) || (picture.isValid() && picture.getFormat() != format))
    {
        auto textless = look;
        // With the old text put in, the comparison asks whether anything but the text has changed.
        textless.text = pictured.text;
        const bool sameLook = pictureValid && textless == pictured && drawn.isValid() && drawn.getWidth() == w
                              && drawn.getHeight() == h && (!picture.isValid() || picture.getFormat() == format);
        if (!sameLook)
        {
            ownGlyphs = OwnGlyphs::unknown;
            inkAtOrigin.clear();
        }
        // Allowed only after a full redraw has shown that glyphs drawn here give the same pixels
        // as the look and feel does.
        if (sameLook && ownGlyphs == OwnGlyphs::same)
        {
            // Only the glyphs that differ from those drawn, where they were and where they go: the
            // columns their outlines reach, all the way down.
            auto glyphs = glyphsOf(look);
            // When a centred "0:41" becomes "0:42" and both digits are equally wide, only the last
            // digit's columns are collected. If the widths differ the text is centred anew, so the
            // glyphs move and all of them are collected.
            juce::Range<int> columns;
            // (A glyph without ink, a space, adds nothing: an empty range would reach to column 0.)
            const auto add = [&columns](juce::Range<int> ink)
            {
                if (!ink.isEmpty())
                    columns = columns.isEmpty() ? ink : columns.getUnionWith(ink);
            };
            const int before = picturedGlyphs.getNumGlyphs(), after = glyphs.getNumGlyphs();
            for (int i = 0; i < std::max(before, after); ++i)
            {
                if (i < before && i < after)
                {
                    const auto& a = picturedGlyphs.getGlyph(i);
                    const auto& b = glyphs.getGlyph(i);
                    // Same character at the same place: its pixels are already right, and the
                    // glyph is skipped.
                    if (a.getCharacter() == b.getCharacter() && a.isWhitespace() == b.isWhitespace()
                        && a.getLeft() == b.getLeft() && a.getRight() == b.getRight() && a.getBaselineY() == b.getBaselineY())
                        continue;
                }
                // The old ink must be wiped and the new ink drawn, so both ranges count; when one
                // text is longer, its extra glyphs have only one of the two.
                if (i < before)
                    add(inkOf(picturedGlyphs.getGlyph(i)));
                if (i < after)
                    add(inkOf(glyphs.getGlyph(i)));
            }
            juce::Rectangle<int> changed(columns.getStart(), 0, columns.getLength(), h);
            // An underline is drawn under a glyph and across to the next: all of it is drawn again.
            if (getLookAndFeel().getLabelFont(*this).isUnderlined())
                changed = { w, h };
            changed = changed.getIntersection({ w, h });
            // The new look and glyphs are stored even if no column changed, so that the next paint
            // compares with what is really shown.
            pictured = std::move(look);
            picturedGlyphs = std::move(glyphs);
            if (!changed.isEmpty())
            {
                drawGlyphs(drawn, picturedGlyphs, glyphColour(pictured), changed);
                // The earlier box still holds the glyphs that stayed, and the changed columns hold
                // the new ones, so together they cover all the ink.
                keepPicture(pictureArea.getUnion(changed), format);
            }
        }
        else
        {
            pictured = std::move(look);
            // Set for a label without size as well, which then simply has no picture.
            pictureValid = true;
            pictureArea = {};
            picture = {};
            if (w > 0 && h > 0)
            {
                if (!drawn.isValid() || drawn.getWidth() != w || drawn.getHeight() != h)
                    drawn = juce::Image(juce::Image::RGB, w, h, false, juce::SoftwareImageType());
                {
                    juce::Graphics into(drawn);
                    // The drawn image may hold the previous text, and the label need not fill its
                    // own background, so the backdrop goes down first.
                    waveformPixels::fillAll(into, backdrop);
                    juce::Label::paint(into);
                }
                keepPicture({ w, h }, format);
                // Seen once with glyphs, the look and feel's drawing is known: either its text's
                // glyphs alone over the backdrop, or something else.
                if (ownGlyphs != OwnGlyphs::differ)
                    picturedGlyphs = glyphsOf(pictured);
                // The question is settled only by text with ink: with blank text the two drawings
                // could match whatever the look and feel does to glyphs.
                if (ownGlyphs == OwnGlyphs::unknown)
                {
                    bool inked = false;
                    for (int i = 0; i < picturedGlyphs.getNumGlyphs() && !inked; ++i)
                        inked = !inkOf(picturedGlyphs.getGlyph(i)).isEmpty();
                    if (inked)
                    {
                        juce::Image own(juce::Image::RGB, w, h, false, juce::SoftwareImageType());
                        // Drawn by the same method as the short route, over the whole label, so
                        // equal bytes here vouch for what that route will produce.
                        drawGlyphs(own, picturedGlyphs, glyphColour(pictured), { w, h });
                        const juce::Image::BitmapData a(own, juce::Image::BitmapData::readOnly);
                        const juce::Image::BitmapData b(drawn, juce::Image::BitmapData::readOnly);
                        bool same = true;
                        for (int y = 0; y < h && same; ++y)
                            same = std::memcmp(a.getLinePointer(y), b.getLinePointer(y), (size_t) (w * a.pixelStride)) == 0;
                        // The answer holds until something other than the text changes. After
                        // differ, each new text takes the full redraw.
                        ownGlyphs = same ? OwnGlyphs::same : OwnGlyphs::differ;
                    }
                }
            }
        }
    }

    {
        // The fill and the picture share the label out between them without overlap, so each pixel
        // is written once and the opaque label is fully covered.
        const juce::Graphics::ScopedSaveState state(g);
        g.excludeClipRegion(pictureArea);
        if (!g.isClipEmpty())
            waveformPixels::fillAll(g, backdrop);
    }
    if (picture.isValid())
        waveformPixels::drawOpaquePicture(g, picture, pictureArea.getX(), pictureArea.getY());
}

WaveformPanel::WaveformPanel(FilePlayer& p, juce::AudioFormatManager& formats,
                             Property_Base<BaseSessionInfo::UID>& currentDevice,
                             Property_Base<unsigned long long>& nextMarker,
                             Property_Base<unsigned long long>& previousMarker,
                             Property_Base<MarkerSearch>& markerSearch, TessivContents& l)
    : player(p), library(l)
{
    // The overlays take references to the player, the library and its selection edges, so the
    // panel, the overview and the main view all work on the same selection.
    playHead = std::make_unique<PlayHead>();
    playHead->setOpaque(false);
    thumbnail = std::make_unique<WaveformThumbnail>(formats, std::make_unique<DBCurve>(defaultDBCurve()));
    timeline = std::make_unique<Timeline>(recordingStart);
    timeline->setOpaque(true);
    markers = std::make_unique<Markers>(player, library, nextMarker, previousMarker, markerSearch, 0);
    selection = std::make_unique<Selection>(player, library.SelectionStart, library.SelectionEnd);
    overview = std::make_unique<Overview>(player, library, formats, nextMarker, previousMarker, markerSearch,
                                          library.SelectionStart, library.SelectionEnd);
    clockIcon = waveformArtwork::clockFace();
    transport = std::make_unique<TransportPanel>(player, library, currentDevice, nextMarker, previousMarker,
                                                 markerSearch);
    zoomInButton = std::make_unique<ColouredDrawableButton>(ColouredDrawableButton::roundedRectangle);
    zoomOutButton = std::make_unique<ColouredDrawableButton>(ColouredDrawableButton::roundedRectangle);
    unavailableLabel.setText(juce::translate("Waveform not available"), juce::dontSendNotification);

    setOpaque(true);
    addAndMakeVisible(*overview);

    thumbnail->symmetric.set(true);
    thumbnail->barWidth.set(11);
    thumbnail->backgroundColour.set(juce::Colour(0xff000000u));
    thumbnail->waveColour.set(juce::Colour(0xff9f9f9fu));
    thumbnail->setOpaque(true); // it fills its black background first
    // From here on the thumbnail's paint includes the markers, so the overlay and its strip have
    // to be laid out to match; resized does that.
    markers->drawMarksInto(thumbnail.get()); // the waveform draws the marks on its own columns
    markers->backdrop.set(juce::Colour(0xff000000u)); // the panel's black, wherever the waveform is not
    // Held apart from the connections that come and go with the panel's visibility, so a new
    // sample rate reaches the thumbnail even while the panel is hidden.
    rateConnection = player.sampleRate.changed.connect([this](double r) { thumbnail->sampleRate.set(r); });
    thumbnail->sampleRate.set(player.sampleRate.get());

    // A drag that starts on any of these scrubs.
    for (juce::Component* c : std::initializer_list<juce::Component*> { thumbnail.get(), timeline.get(), markers.get(),
                                                                         playHead.get(), selection.get() })
    {
        c->setMouseCursor(juce::MouseCursor::DraggingHandCursor);
        c->addMouseListener(this, false);
        // The order of the list is also the stacking order: the thumbnail lies lowest and the
        // selection on top.
        addAndMakeVisible(c);
    }

    elapsedLabel.setOpaque(true);
    elapsedLabel.setFont(makeAppFont(1, 1.0f).withHeight(52.0f));
    elapsedLabel.setJustificationType(juce::Justification::centredTop);
    addAndMakeVisible(elapsedLabel);
    clockLabel.setOpaque(true);
    clockLabel.setFont(makeAppFont(1, 1.0f).withHeight(18.0f));
    clockLabel.setJustificationType(juce::Justification::centredTop);
    addAndMakeVisible(clockLabel);
    addAndMakeVisible(*clockIcon);
    addAndMakeVisible(*transport);

    zoomInButton->addListener(this);
    zoomInButton->setDescription(juce::translate("Zoom in"));
    addAndMakeVisible(*zoomInButton);
    zoomOutButton->addListener(this);
    zoomOutButton->setDescription(juce::translate("Zoom out"));
    addAndMakeVisible(*zoomOutButton);

    unavailableLabel.setInterceptsMouseClicks(false, false);
    unavailableLabel.setFont(makeAppFont(0, 1.0f).withHeight(14.0f));
    unavailableLabel.setJustificationType(juce::Justification::centred);
    // Added without being shown; ShowWhetherAvailable decides when it appears.
    addChildComponent(unavailableLabel);

    // What changes seldom is drawn from images of its own while the waveform moves under it. The
    // transport's buttons are, not the transport: its black strip is filled cheaper than copied.
    // The buttons and the clock icon stand on black (the transport's, the clock label's): their
    // pictures are drawn over it and copied in. The zoom buttons stand on the waveform but fill
    // their whole bounds with their black first, so theirs are drawn over black too.
    for (juce::Component* c : std::initializer_list<juce::Component*> { zoomInButton.get(), zoomOutButton.get() })
        c->setCachedComponentImage(new WaveformPictureOverBackdrop(*c, juce::Colour(0xff000000u)));
    clockIcon->setCachedComponentImage(new WaveformPictureOverBackdrop(*clockIcon, juce::Colour(0xff000000u)));
    // This has to come after the transport has made its buttons. Each component owns the cached
    // image it is given.
    for (auto* button : transport->getChildren())
        button->setCachedComponentImage(new WaveformPictureOverBackdrop(*button, juce::Colour(0xff000000u)));

    shownConnection = shown.changed.connect([this](bool s) { OnShownChanged(s); });
    // Called by hand because the label colours and the zoom buttons' images are set nowhere else
    // in the constructor.
    lookAndFeelChanged();
}

WaveformPanel::~WaveformPanel()
{
    // Signals and the timer are stopped first, so that no handler runs on children that are
    // already gone, and the listeners are removed while the children still exist.
    connections.clear();
    shownConnection.disconnect();
    rateConnection.disconnect();
    stopTimer();
    for (juce::Component* c : std::initializer_list<juce::Component*> { thumbnail.get(), timeline.get(), markers.get(),
                                                                         playHead.get(), selection.get() })
        c->removeMouseListener(this);
    // The children go in the reverse order of their making.
    zoomOutButton.reset();
    zoomInButton.reset();
    transport.reset();
    clockIcon.reset();
    overview.reset();
    selection.reset();
    markers.reset();
    timeline.reset();
    thumbnail.reset();
    playHead.reset();
}

void WaveformPanel::lookAndFeelChanged()
{
    if (clockIcon != nullptr)
        clockIcon->replaceColour(juce::Colour(0xff565656u), juce::Colour(0xffffffffu));
    for (auto* label : { &elapsedLabel, &clockLabel })
    {
        label->setColour(juce::Label::textColourId, juce::Colour(0xfff3f3f3u));
        label->setColour(juce::Label::backgroundColourId, juce::Colour(0xff000000u));
        label->setColour(juce::Label::outlineColourId, juce::Colour(0xff000000u));
    }
    for (auto* button : { zoomInButton.get(), zoomOutButton.get() })
    {
        if (button == nullptr)
            continue;
        auto image = waveformArtwork::magnifier(button == zoomInButton.get());
        image->replaceColour(juce::Colour(0xff000000u), juce::Colour(0xffffffffu));
        button->setImages(image.get());
        button->offColour = juce::Colour(0xff545454u);
        button->onColour = juce::Colour(0xff464646u);
        button->borderColour = juce::Colour(0xff595959u);
        button->fillColour = juce::Colour(0xff000000u);
        button->repaint();
    }
}

void WaveformPanel::paint(juce::Graphics& g)
{
    // The black is filled only where no child covers it: the waveform, the ruler and the transport
    // fill their bounds, and the marker overlay's band above the waveform is a picture of its marks
    // over this black. (The opaque time labels are left out of it by the component tree.)
    for (juce::Component* child : std::initializer_list<juce::Component*> { thumbnail.get(), timeline.get(),
                                                                             transport.get() })
        if (child->isVisible() && child->isOpaque())
            g.excludeClipRegion(child->getBounds());
    // The band comes in the overlay's coordinates and has to be moved into the panel's before it
    // is cut out.
    if (const auto band = markers->opaqueArea(); !band.isEmpty())
        g.excludeClipRegion(band + markers->getPosition());
    if (!g.isClipEmpty())
        waveformPixels::fillAll(g, juce::Colour(0xff000000u));
}

// Takes the space from the edges inwards, with r as the height still free. At 900 by 600 the
// transport gets rows 535 to 599, the top strip 25 rows, the ruler rows 495 to 534 and the markers
// rows 25 to 494. The waveform starts 17 rows lower, at 42, which leaves room for the flags. The
// min and max calls keep small panels from getting negative sizes.
void WaveformPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int tb = std::min(h, 65);
    transport->setBounds(0, h - tb, w, tb);
    int r = h - tb;

    const int top = std::min(r, 25);
    r -= top;
    overview->setBounds(5, 5, std::max(w - 10, 0), std::max(top - 10, 0));

    zoomInButton->setBounds(852, 214, 27, 22);
    zoomOutButton->setBounds(821, 214, 27, 22);

    const int tl = std::min(r, 40);
    r -= tl;
    timeline->setBounds(0, top + r, w, tl);

    markers->setBounds(0, top, w, r);
    playHead->setBounds(w / 2 - 8, top, 17, r);
    const juce::Rectangle<int> waveform(0, top + 17, w, std::max(r - 17, 0));
    thumbnail->setBounds(waveform);
    selection->setBounds(waveform);
    unavailableLabel.setBounds(waveform);

    elapsedLabel.setBounds(0, 425, w, 52);
    clockLabel.setBounds(0, 490, w, 25);
    clockIcon->setBounds(218, 490, 20, 20);

    // The play head is 17 wide and starts 8 left of w / 2, so this gives w / 2 exactly. The layers
    // below all start at x = 0, so the same column is right for each of them.
    const int centre = playHead->getX() + playHead->getWidth() / 2;
    timeline->centreX.set(centre);
    thumbnail->playheadX.set(centre);
    markers->centreX.set(centre);
    selection->centreX.set(centre);

    // The scales are widths divided by time, so a new width needs them worked out again even
    // though the zoom has not changed.
    ApplyZoom(zoom.get());
}

// A recording of 60 s has a base of 50 s, so z = 0.5 shows 25 s. A layer 900 wide then gets 900 /
// 25000 = 0.036 pixels per millisecond, and the ruler a tick every 2.5 s.
void WaveformPanel::ApplyZoom(double z)
{
    const double visible = baseWindowSeconds(playerTimes::duration(player)) * z;
    const double visibleMs = visible * 1000.0;
    const auto scaleFor = [visibleMs](const juce::Component& c) { return visibleMs > 0.0 ? c.getWidth() / visibleMs : 0.0; };

    overview->visibleSeconds.set((float) visible);
    timeline->pixelsPerMs.set(scaleFor(*timeline));
    timeline->tickSeconds.set(visible / 10.0);
    thumbnail->zoom.set(scaleFor(*thumbnail));
    markers->pixelsPerMs.set(scaleFor(*markers));
    selection->pixelsPerMs.set(scaleFor(*selection));

    // Exact comparison works here, because the limits are put into the zoom unchanged by the
    // clamps in buttonClicked and ApplyDuration.
    zoomInButton->setEnabled(zoomMin != z);
    zoomOutButton->setEnabled(z != zoomMax);
    repaint();
}

void WaveformPanel::buttonClicked(juce::Button* button)
{
    // Without a real range, as for a recording of a second or less, there is nothing to zoom, and
    // std::clamp requires its limits in order.
    if (!(zoomMin < zoomMax))
        return;
    double z = zoom.get();
    // The zoom counts time shown, not magnification: half the value shows half the time, twice as
    // wide.
    if (button == zoomInButton.get())
        z *= 0.5;
    else if (button == zoomOutButton.get())
        z *= 2.0;
    else
        return;
    zoom.set(std::clamp(z, zoomMin, zoomMax));
}

void WaveformPanel::OnFilesChanged(juce::StringArray files)
{
    // Emptied first, so that a path loaded again is opened again.
    if (!thumbnail->files.get().isEmpty())
        thumbnail->files.set({});
    UpdateTimeDisplays();

    const bool loaded = !files.isEmpty() && files[0].isNotEmpty();
    // The levels are looked at where they are opened, off this thread: a file missing or empty
    // shows once its open has answered.
    openLevelsAsThePlayer(*thumbnail, player, levelsPatience);
    thumbnail->files.set(files);
    ShowWhetherAvailable();
    // With nothing loaded, the zoom and its range stay as the last recording left them.
    if (!loaded)
        return;
    ApplyDuration();
}

// Three cases: nothing loaded hides the waveform, ruler and message; a loaded recording with
// missing levels shows the message and the ruler; otherwise the waveform and its controls appear.
// Called both for new files and when filesMissing changes, since that answer comes later than the
// files.
void WaveformPanel::ShowWhetherAvailable()
{
    const bool loaded = playerTimes::isLoaded(player);
    const bool missing = thumbnail->filesMissing.get();
    unavailableLabel.setVisible(loaded && missing);
    for (juce::Component* c : std::initializer_list<juce::Component*> { playHead.get(), thumbnail.get(), selection.get(),
                                                                         overview.get(), zoomInButton.get(),
                                                                         zoomOutButton.get() })
        c->setVisible(loaded && !missing);
    timeline->setVisible(loaded);
    setMouseCursor(loaded ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
}

void WaveformPanel::ApplyDuration()
{
    const float duration = playerTimes::duration(player);
    const double base = baseWindowSeconds(duration);
    // The narrowest window is one second and the widest is the whole recording, up to the limit.
    // For 40 s the base is 50, so the zoom runs from 0.02 to 0.8 and starts at 0.8, the value
    // nearest to 1. With a duration of 0 the range is empty and the zoom becomes zoomMin.
    zoomMin = 1.0 / base;
    zoomMax = std::min((double) duration, widestWindowSeconds) / base;
    // Stored even when equal, so that a new recording always gets its scales.
    zoom.setAlways(zoomMax > zoomMin ? std::clamp(1.0, zoomMin, zoomMax) : zoomMin);
}

void WaveformPanel::OnRecordingChanged(int)
{
    std::int64_t created = 0;
    bool isFloat = false;
    {
        // The record is a reference into the library, so what is needed is copied out under the
        // lock. The properties are set after its release, so their listeners do not run while it
        // is held.
        const std::lock_guard<std::recursive_mutex> l(library.CurrentIndexLock);
        const auto& record = library.GetRecording(library.CurrentIndex);
        created = record.creationTime;
        isFloat = record.isFloat32;
    }
    recordingStart.set(juce::Time(created));
    thumbnail->waveColour.set(juce::Colour(isFloat ? 0xff40baffu : 0xff9f9f9fu));
}

void WaveformPanel::OnSelectionRangeChanged(std::uint64_t)
{
    const auto s = library.SelectionStart.get(), e = library.SelectionEnd.get();
    const auto length = playerTimes::length(player);
    // A selection of the whole recording counts as none. With a length of 1000, 0 to 400 and 300
    // to 1000 are active, while 0 to 1000 and 300 to 300 are not.
    const bool active = (s != 0 && s != e) || (s == 0 && e != 0 && e != length);
    selection->hasSelection.set(active);
    overview->hasSelection.set(active);
}

void WaveformPanel::OnShownChanged(bool isShown)
{
    // Cleared on showing too, so that being told twice to show cannot leave each handler connected
    // twice.
    connections.clear();
    if (isShown)
    {
        connections.emplace_back(zoom.changed.connect([this](double z) { ApplyZoom(z); }));
        connections.emplace_back(player.files.changed.connect([this](const juce::StringArray& f) { OnFilesChanged(f); }));
        connections.emplace_back(thumbnail->filesMissing.changed.connect([this](bool) { ShowWhetherAvailable(); }));
        // The duration may be known only once the open has ended, so the zoom range and the times
        // are worked out again then.
        connections.emplace_back(player.GetStream().opening.changed.connect([this](bool opening) {
            if (opening || !playerTimes::isLoaded(player))
                return;
            ApplyDuration();
            UpdateTimeDisplays();
        }));
        connections.emplace_back(library.CurrentIndexChanged.connect([this](int i) { OnRecordingChanged(i); }));
        connections.emplace_back(
            library.SelectionStart.changed.connect([this](std::uint64_t v) { OnSelectionRangeChanged(v); }));
        connections.emplace_back(
            library.SelectionEnd.changed.connect([this](std::uint64_t v) { OnSelectionRangeChanged(v); }));
        connections.emplace_back(overview->seekRequested.connect([this](float t) { OnSeekRequested(t); }));
        // What changed while the panel was hidden.
        OnRecordingChanged(library.CurrentIndex);
        OnFilesChanged(player.files.get());
        OnSelectionRangeChanged(library.SelectionStart.get());
        // Twenty times a second; this also sets the pace of AutoScrollStep, which moves a fixed
        // number of pixels per tick.
        startTimer(50);
    }
    else
    {
        stopTimer();
    }
    // Comes last, so that the panel appears with its contents already up to date.
    setVisible(isShown);
}

void WaveformPanel::SeekTo(float seconds)
{
    const float duration = playerTimes::duration(player);
    // The duration is divided by below, so 0 has to be turned away here.
    if (!playerTimes::canSeek(player) || duration <= 0.0f)
        return;
    const float t = std::clamp(seconds, 0.0f, duration);
    // 30 s into a recording of 120 s with 5760000 samples gives 0.25 of the length, sample
    // 1440000.
    player.SetPosition((std::uint64_t) (t / duration * (float) player.GetLength()));
    // The layers follow at once rather than at the next tick, which keeps a drag smooth.
    UpdateTimeDisplays();
}

void WaveformPanel::OnSeekRequested(float seconds)
{
    SeekTo(seconds);
}

void WaveformPanel::timerCallback()
{
    // The edge and the play position move first, so that the displays updated next show where they
    // ended up.
    AutoScrollStep();
    UpdateTimeDisplays();
}

void WaveformPanel::UpdateTimeDisplays()
{
    // Read once, so that all layers are drawn for the same sample even while playback moves on.
    const std::uint64_t p = player.position.load();
    const double rate = player.sampleRate.get();
    // Sample 72000 at 48000 Hz is 1500 ms. Before a rate is known the result is 0 rather than a
    // division by zero.
    const std::uint64_t ms = rate > 0.0 ? (std::uint64_t) ((double) p * 1000.0 / rate) : 0;
    timeline->positionMs.set(ms);
    selection->positionMs.set(ms);
    markers->positionSamples.set(p);
    thumbnail->position.set(p);

    const float duration = playerTimes::duration(player);
    const float elapsed = duration * player.progress.get();
    // The last argument depends on the recording's length, not on the time elapsed, so the text
    // keeps one form throughout.
    elapsedLabel.setText(quor::formatRecordingTime(elapsed, true, duration >= 3600.0f), juce::dontSendNotification);

    const auto start = recordingStart.get();
    // The start's own milliseconds are taken off, so the clock changes its second together with
    // the elapsed time. Starting at 10:00:00.700, half a second in would otherwise already read
    // 10:00:01.
    const juce::Time clock(start.toMilliseconds() - start.getMilliseconds() + (juce::int64) (elapsed * 1000.0f));
    clockLabel.setText(clock.toString(false, true, true, false), juce::dontSendNotification);
}

void WaveformPanel::mouseDown(const juce::MouseEvent&)
{
    dragging = false;
    // Each step of a drag is reckoned from this position rather than from the step before, so
    // rounding does not add up.
    dragStartSeconds = playerTimes::positionSeconds(player);
}

void WaveformPanel::mouseDrag(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown())
        return;
    // Only the difference of two positions is used, so it does not matter which child's
    // coordinates the event is in.
    const int dx = juce::roundToInt(e.position.x - e.mouseDownPosition.x);
    if (std::abs(dx) < 5 || !playerTimes::isLoaded(player))
        return;
    if (!dragging)
    {
        // Has to be read before the pause, and only at the drag's first step: later steps would
        // find the player paused and playback would not resume.
        wasPlaying = player.playing.load();
        player.Pause();
        dragging = true;
    }
    const double scale = thumbnail->zoom.get();
    if (scale == 0.0)
        return;
    // Pulling the waveform to the right shows earlier sound, hence the minus: 100 pixels at 0.02
    // pixels per millisecond go back 5 s.
    SeekTo((float) (-dx / (scale * 1000.0)) + dragStartSeconds);
}

void WaveformPanel::mouseUp(const juce::MouseEvent&)
{
    dragging = false;
    // Playback resumes after a drag that paused it, once: a later plain click never starts it.
    const bool resume = wasPlaying;
    wasPlaying = false;
    if (resume && !player.playing.load())
        player.Play();
}

void WaveformPanel::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const double scale = thumbnail->zoom.get();
    if (scale == 0.0 || !playerTimes::canSeek(player))
        return;
    // The axis that moved further counts, so a sideways swipe works as well as a wheel.
    const float delta = std::abs(wheel.deltaY) > std::abs(wheel.deltaX) ? wheel.deltaY : wheel.deltaX;
    // A delta of 1 moves the view by 30 pixels, whatever the zoom: at 0.02 pixels per millisecond
    // that is 1.5 s, towards the start for a positive delta.
    SeekTo(playerTimes::positionSeconds(player) + (float) (delta * -30.0 / (scale * 1000.0)));
}

void WaveformPanel::AutoScrollStep()
{
    using Mode = Selection::AutoScrollMode;
    Mode mode = selection->autoScrollMode.get();
    // Leaves early when no scroll is under way, and keeps the mode within the table it indexes
    // below.
    if (mode <= Selection::None || mode > Selection::EndRight)
        return;

    const std::uint64_t length = playerTimes::length(player);
    const auto s = library.SelectionStart.get(), e = library.SelectionEnd.get();
    // A right-button range that has shrunk to one point carries on with its other edge.
    if (juce::ModifierKeys::currentModifiers.isRightButtonDown() && s != 0 && s == e && s != length)
    {
        // Indexed by the mode's value, so the entries must follow the order of the enum. Start and
        // end change places while the direction stays.
        static constexpr Mode swapped[] = { Selection::None, Selection::EndLeft, Selection::EndRight,
                                            Selection::StartLeft, Selection::StartRight };
        mode = swapped[mode];
        selection->autoScrollMode.set(mode);
    }

    const double scale = selection->pixelsPerMs.get();
    if (!(scale > 0.0))
        return;
    const double rate = player.sampleRate.get();
    // The step is fixed in pixels, so it covers more time when zoomed out: speed 2 is 30 pixels,
    // which at 0.02 pixels per millisecond is 1500 ms, or 72000 samples at 48000 Hz.
    const auto stepMs = (std::int64_t) (selection->scrollSpeed.get() * 15 / scale);
    const auto step = (std::int64_t) ((double) stepMs * rate / 1000.0);
    const std::int64_t delta = mode == Selection::StartLeft || mode == Selection::EndLeft ? -step : step;

    // Negative values are caught before the cast, which would turn them into huge positions and so
    // into the end of the recording.
    const auto clampToRecording = [length](std::int64_t v) { return v < 0 ? 0 : std::min((std::uint64_t) v, length); };
    std::int64_t oldEdge, newEdge;
    if (mode == Selection::StartLeft || mode == Selection::StartRight)
    {
        oldEdge = (std::int64_t) s;
        // The start may reach the end but not pass it, which keeps the range in order; the other
        // branch holds the end back at the start in the same way.
        const std::int64_t v = std::min((std::int64_t) s + delta, (std::int64_t) library.SelectionEnd.get());
        library.SelectionStart.set(clampToRecording(v));
        // Read back after clamping, so that the play position moves only as far as the edge really
        // did and stands still once the edge is stopped.
        newEdge = (std::int64_t) library.SelectionStart.get();
    }
    else
    {
        oldEdge = (std::int64_t) e;
        const std::int64_t v = std::max((std::int64_t) e + delta, (std::int64_t) library.SelectionStart.get());
        library.SelectionEnd.set(clampToRecording(v));
        newEdge = (std::int64_t) library.SelectionEnd.get();
    }

    // Moving the play position by the same time as the edge keeps that edge at the same place on
    // screen while the waveform scrolls under it.
    if (playerTimes::canSeek(player) && rate > 0.0)
        SeekTo(playerTimes::positionSeconds(player) + (float) ((double) (newEdge - oldEdge) / rate));
}
