// The marker overlays: the next and previous marker of the chosen kind around the play
// position (falling back to the ends, none at the very ends), what is drawn of the cues and
// dropout ranges in view, and what the overview's instance publishes.
#include "ui/recordings/WaveformMarkers.h"

#include "WaveRig.h"
#include "support/PixelProbe.h"

#include <gtest/gtest.h>

using tessiv::test::WaveRig;

namespace {

class WaveformMarkersTest : public ::testing::Test
{
protected:
    std::unique_ptr<WaveformPanel::Markers> make(int isOverview)
    {
        auto m = std::make_unique<WaveformPanel::Markers>(*rig.player, *rig.library, rig.next, rig.previous,
                                                          rig.search, isOverview);
        // 1000 pixels for 10 seconds, the play head in the middle.
        m->setBounds(0, 0, 1000, 100);
        m->centreX.set(500);
        m->pixelsPerMs.set(0.1);
        return m;
    }

    static juce::Image paintOverBlack(juce::Component& c)
    {
        juce::Image image(juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        c.paintEntireComponent(g, false);
        return image;
    }

    WaveRig rig;
};

// Whether `got` is within 1 of `want` in each channel (blending rounds); the first few pixels
// that are not are reported as failures, `reportedSoFar` of them already.
bool reportUnlessNear(juce::Colour got, juce::Colour want, int x, int y, int reportedSoFar)
{
    const bool near = std::abs(want.getRed() - got.getRed()) <= 1 && std::abs(want.getGreen() - got.getGreen()) <= 1
                      && std::abs(want.getBlue() - got.getBlue()) <= 1;
    if (! near && reportedSoFar < 5)
        ADD_FAILURE() << "pixel " << x << ", " << y << ": " << got.toDisplayString(false) << " for "
                      << want.toDisplayString(false);
    return near;
}

} // namespace

TEST_F(WaveformMarkersTest, NeighboursOfThePlayPositionByKind)
{
    // User cues at 10 and 20 s, a dropout's own cue at 30 s; dropout ranges from 25 and 40 s.
    rig.current(60.0, { { 20.0, false }, { 10.0, false }, { 30.0, true } }, { { 25.0, 26.0 }, { 40.0, 40.0 } });
    auto markers = make(0);
    rig.select(0);

    constexpr auto s = WaveRig::samples;
    struct Case
    {
        MarkerSearch kind;
        double at;
        unsigned long long previous, next;
    };
    const Case cases[] = {
        { UserMarkers, 15.0, s(10.0), s(20.0) },
        { UserMarkers, 10.0, 0, s(20.0) },              // a cue at the position is neither
        { UserMarkers, 0.0, WaveRig::none, s(10.0) },   // nothing before the very start
        { UserMarkers, 25.0, s(20.0), s(60.0) },        // no marker after: the end
        { UserMarkers, 60.0, s(20.0), WaveRig::none },  // nothing after the very end
        { Dropouts, 15.0, 0, s(25.0) },                 // the dropout's own cue is no user marker
        { Dropouts, 30.0, s(25.0), s(40.0) },
        { MarkerSearch(2), 22.0, s(20.0), s(25.0) },    // both lists
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(int(c.kind)) + " at " + juce::String(c.at));
        rig.search.set(c.kind);
        markers->positionSamples.set(s(c.at));
        EXPECT_EQ(rig.previous.get(), c.previous);
        EXPECT_EQ(rig.next.get(), c.next);
    }
}

TEST_F(WaveformMarkersTest, DropoutSearchWithoutDropoutsOffersTheEnds)
{
    rig.current(60.0, { { 10.0, false } });
    auto markers = make(0);
    rig.select(0);
    rig.search.set(Dropouts);
    markers->positionSamples.set(WaveRig::samples(5.0));
    EXPECT_EQ(rig.previous.get(), 0u);
    EXPECT_EQ(rig.next.get(), WaveRig::samples(60.0));
    markers->positionSamples.set(0);
    EXPECT_EQ(rig.previous.get(), WaveRig::none);
}

TEST_F(WaveformMarkersTest, TheOverviewsInstancePublishesFromTheStart)
{
    rig.current(60.0, { { 10.0, false }, { 20.0, false } });
    auto overview = make(1);
    overview->centreX.set(0);
    rig.select(0);
    EXPECT_EQ(rig.previous.get(), WaveRig::none);
    EXPECT_EQ(rig.next.get(), WaveRig::samples(10.0));
}

TEST_F(WaveformMarkersTest, DrawsTheCuesAndDropoutsInView)
{
    // The view spans 25 to 35 s around 30 s. In view are: a dropout range before the first cue in
    // view (left out), a zero-length dropout at 27 s and a user cue at 26 s; the next cue after
    // the view is at 50 s.
    rig.current(60.0, { { 26.0, false }, { 34.0, true }, { 50.0, false } },
                { { 25.2, 25.5 }, { 27.0, 27.0 } });
    const auto dropout = juce::Colours::black.overlaidWith(juce::Colour(0xb2ee8282u));
    const auto cue = juce::Colours::black.overlaidWith(juce::Colour(0xb251c56au));
    const auto near = [](juce::Colour a, juce::Colour b)
    {
        return std::abs(a.getRed() - b.getRed()) <= 1 && std::abs(a.getGreen() - b.getGreen()) <= 1
               && std::abs(a.getBlue() - b.getBlue()) <= 1;
    };

    for (int isOverview : { 0, 1 })
    {
        SCOPED_TRACE(isOverview);
        auto markers = make(isOverview);
        rig.select(0);
        markers->positionSamples.set(WaveRig::samples(30.0));
        EXPECT_EQ(markers->firstVisible, 0);
        EXPECT_EQ(markers->lastVisible, 2);

        const auto image = paintOverBlack(*markers);
        EXPECT_TRUE(near(image.getPixelAt(35, 50), juce::Colours::black)) << "range before the first cue in view";
        EXPECT_TRUE(near(image.getPixelAt(200, 50), dropout)) << "zero-length range, 2 pixels wide";
        EXPECT_TRUE(near(image.getPixelAt(201, 50), dropout));
        EXPECT_TRUE(near(image.getPixelAt(202, 50), juce::Colours::black));
        EXPECT_TRUE(near(image.getPixelAt(100, 50), cue)) << "the user cue at 26 s";
        EXPECT_TRUE(near(image.getPixelAt(900, 50), juce::Colours::black)) << "the dropout's own cue at 34 s";
        // Flags only in the main view.
        EXPECT_EQ(near(image.getPixelAt(205, 5), dropout), isOverview == 0);
        EXPECT_EQ(near(image.getPixelAt(105, 5), cue), isOverview == 0);
    }
}

TEST_F(WaveformMarkersTest, DropoutRangesAreDrawnWhereverTheyLieInTheList)
{
    // The view spans 25 to 35 s around 30 s (100 pixels a second); the first cue in view is at
    // 26 s, the last one (after the view) at 50 s. A range is drawn when it reaches from the first
    // to the last, whatever the order of the recording's list and however long the ranges before
    // it in time are.
    const auto dropout = juce::Colours::black.overlaidWith(juce::Colour(0xb2ee8282u));
    struct Case
    {
        const char* what;
        std::vector<std::pair<double, double>> ranges;
        std::vector<int> marked, clear; // columns at y 50
    };
    const Case cases[] = {
        { "a long range from before the view, after short ones that end before it",
          { { 20.0, 20.1 }, { 21.0, 21.1 }, { 10.0, 26.5 }, { 22.0, 22.1 }, { 23.0, 23.1 }, { 24.0, 24.1 } },
          { 0, 149 }, { 151 } },
        { "the same, listed the other way round",
          { { 24.0, 24.1 }, { 23.0, 23.1 }, { 22.0, 22.1 }, { 10.0, 26.5 }, { 21.0, 21.1 }, { 20.0, 20.1 } },
          { 0, 149 }, { 151 } },
        { "ranges in view listed after one past the last cue",
          { { 28.0, 28.0 }, { 55.0, 56.0 }, { 33.0, 33.5 } },
          { 300, 301, 800, 849 }, { 302, 850, 0 } },
    };
    rig.current(60.0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto& m = rig.library->GetRecording(0).markers;
        m = {};
        m.markers = { { 0, 0, 26.0 * WaveRig::rate }, { 0, 0, 50.0 * WaveRig::rate } };
        for (const auto& [from, to] : c.ranges)
            m.dropouts.push_back({ from * WaveRig::rate, to * WaveRig::rate });
        auto markers = make(0);
        rig.select(0);
        markers->positionSamples.set(WaveRig::samples(30.0));
        const auto image = paintOverBlack(*markers);
        for (int x : c.marked)
        {
            const auto got = image.getPixelAt(x, 50);
            EXPECT_TRUE(std::abs(got.getRed() - dropout.getRed()) <= 1 && std::abs(got.getGreen() - dropout.getGreen()) <= 1
                        && std::abs(got.getBlue() - dropout.getBlue()) <= 1)
                << "column " << x << ": " << got.toDisplayString(false);
        }
        for (int x : c.clear)
            EXPECT_EQ(image.getPixelAt(x, 50), juce::Colours::black) << "column " << x;
    }
}

TEST_F(WaveformMarkersTest, OverAKnownBackdropTheMarksLookAsBlendedOverIt)
{
    // Flags, cue lines and a dropout range over them, alone and together; painted over each
    // backdrop once with the overlay told about it (a picture copied in) and once not (blended),
    // a few marks and many.
    struct Marks
    {
        const char* what;
        std::vector<std::pair<double, bool>> cues;
        std::vector<std::pair<double, double>> dropouts;
    };
    Marks many { "many marks", {}, {} };
    for (int i = 0; i < 300; ++i)
        many.cues.push_back({ 25.0 + i * 0.031, i % 7 == 3 });
    for (int i = 0; i < 18; ++i)
        many.dropouts.push_back({ 25.1 + i * 0.5, 25.1 + i * 0.5 + (i % 3) * 0.07 });
    const Marks sets[] = { { "a few marks", { { 26.0, false }, { 26.05, false }, { 29.0, false } }, { { 25.9, 26.3 }, { 27.0, 27.0 } } },
                           many };
    const auto paintOver = [](juce::Component& c, juce::Colour backdrop, juce::Image::PixelFormat format)
    {
        juce::Image image(format, c.getWidth(), c.getHeight(), true);
        juce::Graphics g(image);
        g.fillAll(backdrop);
        c.paintEntireComponent(g, false);
        return image;
    };
    for (const auto& set : sets)
        for (const auto backdrop : { juce::Colours::black, juce::Colour(0xff203040u) })
            for (const auto format : { juce::Image::ARGB, juce::Image::RGB })
            {
                SCOPED_TRACE(juce::String(set.what) + ", " + backdrop.toDisplayString(false) + (format == juce::Image::RGB ? " RGB" : " ARGB"));
                rig.current(60.0, set.cues, set.dropouts);
                auto markers = make(0);
                rig.select(0);
                markers->positionSamples.set(WaveRig::samples(30.0));
                const auto blended = paintOver(*markers, backdrop, format);
                markers->backdrop.set(backdrop);
                const auto copied = paintOver(*markers, backdrop, format);
                EXPECT_EQ(tessiv::test::differingPixels(copied, blended, 5), 0);
                EXPECT_NE(blended.getPixelAt(100, 5), backdrop) << "a flag is drawn";
            }
}

TEST_F(WaveformMarkersTest, AFlagNarrowsToItsTipBothWays)
{
    // A cue's flag on the first ten rows, from its line rightwards: 2, 5, 8, 11 and 14 pixels wide
    // down to the middle and back (the cue at 26 s lies at x 100 of a view from 25 to 35 s).
    rig.current(60.0, { { 26.0, false }, { 50.0, false } });
    auto markers = make(0);
    rig.select(0);
    markers->positionSamples.set(WaveRig::samples(30.0));
    const auto image = paintOverBlack(*markers);
    const int widths[] = { 2, 5, 8, 11, 14, 14, 11, 8, 5, 2 };
    for (int y = 0; y < 10; ++y)
    {
        int width = 0;
        while (100 + width < image.getWidth() && image.getPixelAt(100 + width, y) != juce::Colours::black)
            ++width;
        EXPECT_EQ(width, widths[y]) << "row " << y;
        EXPECT_EQ(image.getPixelAt(99, y), juce::Colours::black) << "row " << y;
    }
}

TEST_F(WaveformMarkersTest, CrowdedFlagsDrawTheUnionOfTheirShapes)
{
    // Flags a few pixels apart overlap; zero-length dropouts out of order. What is drawn of all of
    // them together is what is drawn of each alone, pixel by pixel (the view spans 25 to 35 s,
    // 100 pixels a second). A row of flags 11 pixels apart crowds the view enough that all of
    // them are drawn as a dense view's are, each alone as a sparse view's is.
    std::vector<std::pair<double, bool>> cues = { { 26.0, false }, { 26.03, false }, { 26.05, false },
                                                  { 26.2, false }, { 29.99, false }, { 30.0, false } };
    for (int i = 0; i < 16; ++i)
        cues.push_back({ 31.0 + 0.11 * i, false });
    const std::vector<std::pair<double, double>> dropouts = { { 26.1, 26.1 }, { 26.02, 26.02 }, { 30.04, 30.04 } };
    const auto flagsOf = [&](const std::vector<std::pair<double, bool>>& c,
                             const std::vector<std::pair<double, double>>& d)
    {
        // A start cue (never drawn) at the view's left edge and a cue after it keep a dropout
        // alone in view.
        rig.library->GetRecording(0).markers = {};
        auto& m = rig.library->GetRecording(0).markers;
        m.markers.push_back({ 1, 0, 25.0 * WaveRig::rate });
        for (const auto& [at, isDropout] : c)
            m.markers.push_back({ 0, (std::uint8_t) (isDropout ? 1 : 0), at * WaveRig::rate });
        m.markers.push_back({ 0, 0, 50.0 * WaveRig::rate });
        for (const auto& [from, to] : d)
            m.dropouts.push_back({ from * WaveRig::rate, to * WaveRig::rate });
        auto markers = make(0);
        rig.select(0);
        markers->positionSamples.set(WaveRig::samples(30.0));
        return paintOverBlack(*markers);
    };

    rig.current(60.0);
    const auto all = flagsOf(cues, dropouts);
    std::vector<juce::Image> cuesAlone, dropoutsAlone;
    for (const auto& c : cues)
        cuesAlone.push_back(flagsOf({ c }, {}));
    for (const auto& d : dropouts)
        dropoutsAlone.push_back(flagsOf({}, { d }));

    const juce::Colour dropout(0xb2ee8282u), cue(0xb251c56au);
    const juce::Colour colours[] = { juce::Colours::black, juce::Colours::black.overlaidWith(dropout),
                                     juce::Colours::black.overlaidWith(cue),
                                     juce::Colours::black.overlaidWith(dropout.overlaidWith(cue)) };
    const auto under = [](const std::vector<juce::Image>& images, int x, int y)
    {
        return std::any_of(images.begin(), images.end(),
                           [&](const juce::Image& i) { return i.getPixelAt(x, y) != juce::Colours::black; });
    };
    int wrong = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < all.getWidth(); ++x)
        {
            const auto want = colours[(under(dropoutsAlone, x, y) ? 1 : 0) + (under(cuesAlone, x, y) ? 2 : 0)];
            const auto got = all.getPixelAt(x, y);
            wrong += reportUnlessNear(got, want, x, y, wrong) ? 0 : 1;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(WaveformMarkersTest, ACueJustLeftOfTheViewReachesIntoIt)
{
    // The view spans 25 to 35 s (100 pixels a second) and shows a cue at 26 s; one more cue lies
    // left of it, before 25 s. Its line is two columns wide and its flag up to 14 pixels on row 5:
    // what of either lies right of x 0 is drawn.
    const auto cue = juce::Colours::black.overlaidWith(juce::Colour(0xb251c56au));
    struct Case
    {
        const char* what;
        double at;
        std::vector<juce::Point<int>> marked, clear;
    };
    const Case cases[] = {
        { "its line's second column", 24.995, { { 0, 50 } }, { { 1, 50 } } },
        { "the wide rows of its flag", 24.955, { { 0, 5 }, { 8, 5 }, { 0, 2 } }, { { 9, 5 }, { 0, 0 }, { 0, 50 } } },
        { "a flag whose widest row ends left of the view", 24.855, {}, { { 0, 4 }, { 0, 5 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        rig.current(60.0, { { c.at, false }, { 26.0, false }, { 50.0, false } });
        auto markers = make(0);
        rig.select(0);
        markers->positionSamples.set(WaveRig::samples(30.0));
        ASSERT_EQ(markers->firstVisible, 1) << "the cue at " << c.at << " s lies left of the view";
        const auto image = paintOverBlack(*markers);
        for (const auto& p : c.marked)
        {
            const auto got = image.getPixelAt(p.x, p.y);
            EXPECT_TRUE(std::abs(got.getRed() - cue.getRed()) <= 1 && std::abs(got.getGreen() - cue.getGreen()) <= 1
                        && std::abs(got.getBlue() - cue.getBlue()) <= 1)
                << p.toString() << ": " << got.toDisplayString(false);
        }
        for (const auto& p : c.clear)
            EXPECT_EQ(image.getPixelAt(p.x, p.y), juce::Colours::black) << p.toString();
    }
}

TEST_F(WaveformMarkersTest, ZoomedOutCuesSharingAColumnDrawWhatEachDrawsAlone)
{
    // A second a pixel: the view spans 100 to 1100 s around 600 s. Groups of cues share a column
    // or two, a dropout's own cue or a start cue (neither drawn) first in some; one cue stands
    // alone on the column after a group. Drawn together they are the union of each drawn alone.
    std::vector<std::pair<double, int>> cues; // position, kind (0 user, 1 dropout's own, 2 start)
    const auto group = [&](double from, int count, int firstKind)
    {
        for (int i = 0; i < count; ++i)
            cues.push_back({ from + i * 0.95 / count, i == 0 ? firstKind : 0 });
    };
    group(300.0, 20, 1);
    cues.push_back({ 301.0, 0 });
    group(330.0, 40, 2);
    group(359.5, 30, 0); // across two columns
    group(400.0, 3, 1);
    group(1099.9, 5, 0); // the last in view, lines and flags reaching out of it

    rig.current(1200.0);
    const auto paintWith = [&](const std::vector<std::pair<double, int>>& these)
    {
        auto& m = rig.library->GetRecording(0).markers;
        m = {};
        for (const auto& [at, kind] : these)
            m.markers.push_back({ (std::uint8_t) (kind == 2 ? 1 : 0), (std::uint8_t) (kind == 1 ? 1 : 0), at * WaveRig::rate });
        m.markers.push_back({ 0, 0, 1150.0 * WaveRig::rate });
        auto markers = make(0);
        markers->pixelsPerMs.set(0.001);
        rig.select(0);
        markers->positionSamples.set(WaveRig::samples(600.0));
        return paintOverBlack(*markers);
    };
    const auto all = paintWith(cues);
    std::vector<juce::Image> alone;
    for (const auto& c : cues)
        if (c.second == 0)
            alone.push_back(paintWith({ c }));

    const auto cue = juce::Colours::black.overlaidWith(juce::Colour(0xb251c56au));
    int wrong = 0;
    for (int y = 0; y < all.getHeight(); ++y)
        for (int x = 0; x < all.getWidth(); ++x)
        {
            const bool marked = std::any_of(alone.begin(), alone.end(),
                                            [&](const juce::Image& i) { return i.getPixelAt(x, y) != juce::Colours::black; });
            const auto want = marked ? cue : juce::Colours::black, got = all.getPixelAt(x, y);
            wrong += reportUnlessNear(got, want, x, y, wrong) ? 0 : 1;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(WaveformMarkersTest, CuesCloserThanAColumnAcrossTheViewDrawWhatSparseOnesDraw)
{
    // A second a pixel: the view spans 100 to 1100 s around 600 s. Cues every half second from
    // left of the view to right of it mark every column between; drawn together they are the
    // union of what every thirtieth of them draws (each set 15 columns apart, drawn one by one).
    // Also with one gap wider than a column in the middle, and with the play position between
    // two columns.
    struct Case
    {
        const char* what;
        double gapAt; // a gap of 1.3 s after the cue there (0: none)
        double position;
    };
    const Case cases[] = {
        { "no gap", 0.0, 600.0 },
        { "a gap wider than a column", 600.2, 600.0 },
        { "between two columns", 0.0, 600.37 },
    };
    rig.current(1200.0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<double> cues;
        for (double at = 95.25; at < 1106.0; at += 0.5)
            cues.push_back(at + (c.gapAt > 0.0 && at > c.gapAt ? 1.3 : 0.0));
        const auto paintWith = [&](const std::vector<double>& these)
        {
            auto& m = rig.library->GetRecording(0).markers;
            m = {};
            for (const auto at : these)
                m.markers.push_back({ 0, 0, at * WaveRig::rate });
            m.markers.push_back({ 0, 0, 1150.0 * WaveRig::rate });
            auto markers = make(0);
            markers->pixelsPerMs.set(0.001);
            rig.select(0);
            markers->positionSamples.set(WaveRig::samples(c.position));
            return paintOverBlack(*markers);
        };
        const auto all = paintWith(cues);
        std::vector<juce::Image> sparse;
        for (size_t first = 0; first < 30; ++first)
        {
            std::vector<double> these;
            for (size_t i = first; i < cues.size(); i += 30)
                these.push_back(cues[i]);
            sparse.push_back(paintWith(these));
        }
        const auto cue = juce::Colours::black.overlaidWith(juce::Colour(0xb251c56au));
        int wrong = 0, marked = 0;
        for (int y = 0; y < all.getHeight(); ++y)
            for (int x = 0; x < all.getWidth(); ++x)
            {
                const bool under = std::any_of(sparse.begin(), sparse.end(),
                                               [&](const juce::Image& i) { return i.getPixelAt(x, y) != juce::Colours::black; });
                marked += under ? 1 : 0;
                const auto want = under ? cue : juce::Colours::black, got = all.getPixelAt(x, y);
                wrong += reportUnlessNear(got, want, x, y, wrong) ? 0 : 1;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(marked, 0);
    }
}

TEST_F(WaveformMarkersTest, MovedOrZoomedItPaintsWhatAFreshOverlayPaints)
{
    // Over a known backdrop the overlay keeps what it found for a view (the marks' columns, its
    // flags and the picture of them) while they stay the same. Moved by less than a column, by
    // parts of one that take some flags but not others into the next column (one left of the view
    // whose tip reaches in, one in view), by a few columns, back, and zoomed, it must paint what an
    // overlay made for that view paints.
    rig.current(60.0, { { 24.955, false }, { 26.009, false }, { 26.3, false }, { 29.0, false }, { 31.2, true } },
                { { 27.0, 27.0 }, { 28.0, 28.4 } });
    auto kept = make(0);
    rig.select(0);
    kept->backdrop.set(juce::Colours::black);
    struct Step
    {
        const char* what;
        double seconds, pixelsPerMs;
    };
    const Step steps[] = {
        { "the first view", 30.0, 0.1 },
        { "less than a column", 30.0004, 0.1 },
        { "the flag left of the view into the next column", 30.006, 0.1 },
        { "a few columns", 30.03, 0.1 },
        { "back", 30.0, 0.1 },
        { "zoomed", 30.0, 0.05 },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        kept->pixelsPerMs.set(step.pixelsPerMs);
        kept->positionSamples.set(WaveRig::samples(step.seconds));
        auto fresh = make(0);
        fresh->backdrop.set(juce::Colours::black);
        fresh->pixelsPerMs.set(step.pixelsPerMs);
        fresh->positionSamples.set(WaveRig::samples(step.seconds));
        const auto got = paintOverBlack(*kept), want = paintOverBlack(*fresh);
        EXPECT_EQ(tessiv::test::differingPixels(got, want), 0);
    }
}
