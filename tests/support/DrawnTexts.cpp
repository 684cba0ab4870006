#include "support/DrawnTexts.h"

#include "core/DeviceText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <optional>
#include <set>
#include <typeinfo>

namespace tessiv::test {

namespace {

// A glyph in its typeface's own units (a font of height one): its outline's bounds and its
// advance (the typefaces of JUCE on Linux number their glyphs by their letters).
struct UnitGlyph
{
    juce::Rectangle<float> bounds;
    float advance = 0.0f;
};

// Kept for the program's life with the typeface itself, so that an address is never another
// typeface's.
UnitGlyph unitGlyph(const juce::Font& font, int glyph)
{
    static std::map<std::pair<juce::Typeface*, int>, UnitGlyph> cache;
    static std::vector<juce::Typeface::Ptr> kept;
    auto typeface = font.getTypefacePtr();
    if (typeface == nullptr)
        return {};
    const auto key = std::make_pair(typeface.get(), glyph);
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    if (std::find(kept.begin(), kept.end(), typeface) == kept.end())
        kept.push_back(typeface);
    juce::Path outline;
    typeface->getOutlineForGlyph(glyph, outline);
    UnitGlyph g;
    g.bounds = outline.isEmpty() ? juce::Rectangle<float>() : outline.getBounds();
    g.advance = typeface->getStringWidth(juce::String::charToString((juce::juce_wchar) glyph));
    cache[key] = g;
    return g;
}

// A glyph drawn in a colour of its own, to tell afterwards how much of it was painted over.
struct GlyphMark
{
    juce::Rectangle<int> area;
    juce::Colour colour;
    int pixels = 0;
};

// The pixels of `image` in `area` (within it), over black.
std::vector<juce::Colour> pixelsOf(const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection(image.getBounds());
    std::vector<juce::Colour> out;
    if (area.isEmpty())
        return out;
    const juce::Image::BitmapData pixels(image, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    out.reserve((std::size_t) (area.getWidth() * area.getHeight()));
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            out.push_back(juce::Colours::black.overlaidWith(pixels.getPixelColour(x, y)));
    return out;
}

bool near(juce::Colour a, juce::Colour b)
{
    return std::abs(a.getRed() - b.getRed()) + std::abs(a.getGreen() - b.getGreen()) + std::abs(a.getBlue() - b.getBlue()) <= 12;
}

// The pixels of a glyph's mark that are still its colour.
int markPixels(const juce::Image& image, const GlyphMark& mark)
{
    int n = 0;
    for (const auto c : pixelsOf(image, mark.area))
        n += near(c, mark.colour) ? 1 : 0;
    return n;
}

// The colour of the n-th glyph's mark: opaque, and far from the marks drawn just before.
juce::Colour markColour(juce::uint32 n)
{
    return juce::Colour((juce::uint32) 0xff000000u | (((n + 1u) * 2654435761u) >> 8));
}

double luminance(juce::Colour c)
{
    const auto channel = [](juce::uint8 v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.getRed()) + 0.7152 * channel(c.getGreen()) + 0.0722 * channel(c.getBlue());
}

// A fill's colour as text takes it: a gradient's colours evened out; none for an image.
std::optional<juce::Colour> colourOf(const juce::FillType& fill)
{
    if (fill.isColour())
        return fill.colour;
    if (fill.isGradient() && fill.gradient != nullptr && fill.gradient->getNumColours() > 0)
    {
        const auto& g = *fill.gradient;
        auto c = g.getColour(0).interpolatedWith(g.getColour(g.getNumColours() - 1), 0.5f);
        return c.withMultipliedAlpha(fill.getOpacity());
    }
    return std::nullopt;
}

// The software renderer, with every glyph recorded and drawn in a colour of its own (its mark).
// The state it keeps beside the renderer's own (the transform, the fill, the font, the alpha of
// the components around) is what a glyph's place and colour need; transparency layers are not
// made: what is drawn in one is drawn with the layer's opacity instead. Painting only glyphs, it
// keeps the clips and draws nothing.
class RecordingContext : public juce::LowLevelGraphicsContext
{
public:
    RecordingContext(juce::Image& target, Painting p) : image(target), inner(target), pixels(p == Painting::pixels)
    {
        states.push_back({});
    }

    juce::Component* current = nullptr;
    std::vector<DrawnText> texts;

    // Ends the run being recorded.
    void endRun()
    {
        if (run.has_value())
        {
            finish(*run);
            texts.push_back(std::move(*run));
            samples.push_back(std::move(runSamples));
            runSamples.clear();
            run.reset();
        }
    }

    bool isVectorDevice() const override { return false; }
    void setOrigin(juce::Point<int> o) override
    {
        state().transform = juce::AffineTransform::translation(o).followedBy(state().transform);
        inner.setOrigin(o);
    }
    void addTransform(const juce::AffineTransform& t) override
    {
        state().transform = t.followedBy(state().transform);
        inner.addTransform(t);
    }
    float getPhysicalPixelScaleFactor() override { return inner.getPhysicalPixelScaleFactor(); }
    bool clipToRectangle(const juce::Rectangle<int>& r) override { return inner.clipToRectangle(r); }
    bool clipToRectangleList(const juce::RectangleList<int>& r) override { return inner.clipToRectangleList(r); }
    void excludeClipRectangle(const juce::Rectangle<int>& r) override { inner.excludeClipRectangle(r); }
    void clipToPath(const juce::Path& p, const juce::AffineTransform& t) override { inner.clipToPath(p, t); }
    void clipToImageAlpha(const juce::Image& i, const juce::AffineTransform& t) override { inner.clipToImageAlpha(i, t); }
    bool clipRegionIntersects(const juce::Rectangle<int>& r) override { return inner.clipRegionIntersects(r); }
    juce::Rectangle<int> getClipBounds() const override { return inner.getClipBounds(); }
    bool isClipEmpty() const override { return inner.isClipEmpty(); }
    void saveState() override
    {
        states.push_back(state());
        inner.saveState();
    }
    void restoreState() override
    {
        if (states.size() > 1)
            states.pop_back();
        inner.restoreState();
    }
    void beginTransparencyLayer(float opacity) override
    {
        saveState();
        state().layerOpacity *= opacity;
        forwardFill();
    }
    void endTransparencyLayer() override { restoreState(); }
    void setFill(const juce::FillType& f) override
    {
        state().fill = f;
        forwardFill();
    }
    void setOpacity(float o) override
    {
        state().fill.setOpacity(o);
        forwardFill();
    }
    void setInterpolationQuality(juce::Graphics::ResamplingQuality q) override { inner.setInterpolationQuality(q); }
    void fillRect(const juce::Rectangle<int>& r, bool replace) override
    {
        if (pixels)
            inner.fillRect(r, replace);
    }
    void fillRect(const juce::Rectangle<float>& r) override
    {
        if (pixels)
            inner.fillRect(r);
    }
    void fillRectList(const juce::RectangleList<float>& r) override
    {
        if (pixels)
            inner.fillRectList(r);
    }
    void fillPath(const juce::Path& p, const juce::AffineTransform& t) override
    {
        if (pixels)
            inner.fillPath(p, t);
    }
    void drawImage(const juce::Image& i, const juce::AffineTransform& t) override
    {
        if (pixels)
            inner.drawImage(i, t);
    }
    void drawLine(const juce::Line<float>& l) override
    {
        if (pixels)
            inner.drawLine(l);
    }
    void setFont(const juce::Font& f) override
    {
        state().font = f;
        inner.setFont(f);
    }
    const juce::Font& getFont() override { return state().font; }

    void drawGlyph(int glyph, const juce::AffineTransform& t) override
    {
        const auto& font = state().font;
        const auto unitOf = unitGlyph(font, glyph);
        const auto unit = unitOf.bounds;
        if (unit.isEmpty())
        {
            // A control character that draws nothing is still part of the text as drawn.
            if (breaksDeviceText((juce::juce_wchar) glyph))
            {
                if (run.has_value() && run->component == current)
                    run->text << juce::String::charToString((juce::juce_wchar) glyph);
                else
                {
                    if (pendingComponent != current)
                        pendingControls.clear();
                    pendingComponent = current;
                    pendingControls << juce::String::charToString((juce::juce_wchar) glyph);
                }
            }
            return;
        }
        const auto toLocal = juce::AffineTransform::scale(font.getHeight() * font.getHorizontalScale(), font.getHeight()).followedBy(t);
        const auto local = unit.transformedBy(toLocal);
        const auto device = local.transformedBy(state().transform);
        const auto toDevice = toLocal.followedBy(state().transform);
        const auto origin = juce::Point<float>(0.0f, 0.0f).transformedBy(toDevice);
        const auto end = juce::Point<float>(unitOf.advance, 0.0f).transformedBy(toDevice);
        const auto colour = colourOf(state().fill);
        const auto alpha = (colour.has_value() ? colour->getFloatAlpha() : 1.0f) * state().layerOpacity;
        const auto ownColour = colour.has_value() ? colour->withAlpha(alpha) : juce::Colour();

        const bool sameRun = run.has_value() && run->component == current && run->font == font && runColour == ownColour
                             && runColourKnown == colour.has_value() && std::abs(origin.y - runBaseline) < 0.5f
                             && origin.x >= runLastOrigin - 0.5f && origin.x - runLastEnd < font.getHeight();
        if (! sameRun)
        {
            endRun();
            run = DrawnText {};
            run->component = current;
            run->font = font;
            runColour = ownColour;
            runColourKnown = colour.has_value();
            runBaseline = origin.y;
            behindSamples.clear();
            if (pendingComponent == current)
                run->text = pendingControls;
            pendingControls.clear();
            pendingComponent = nullptr;
        }
        else if (origin.x - runLastEnd > 0.15f * font.getHeight())
            run->text << " ";
        runLastOrigin = origin.x;
        runLastEnd = end.x;
        run->text << juce::String::charToString((juce::juce_wchar) glyph);
        run->glyphs.push_back(device);
        run->ink = run->ink.isEmpty() ? device : run->ink.getUnion(device);
        const auto localInt = local.getSmallestIntegerContainer();
        // (A glyph in a fully transparent colour, as JUCE's alert draws the message it gives
        // screen readers, draws nothing: no mark either.)
        const bool invisible = alpha <= 0.0f;
        const bool shown = ! invisible && inner.clipRegionIntersects(localInt);
        run->glyphShown.push_back(shown);
        run->wholeInClip = run->wholeInClip && inner.getClipBounds().toFloat().expanded(0.5f).contains(local);
        if (! pixels)
            return;
        // What lies behind, then the glyph drawn as its mark.
        GlyphMark mark { device.getSmallestIntegerContainer(), markColour(marksDrawn++), 0 };
        for (const auto c : pixelsOf(image, mark.area))
            if (! isMark(c))
                behindSamples.push_back(c);
        if (invisible)
        {
            runSamples.push_back(mark);
            return;
        }
        inner.setFill(mark.colour);
        inner.drawGlyph(glyph, t);
        forwardFill();
        mark.pixels = markPixels(image, mark);
        markColours.insert(mark.colour.getARGB());
        runSamples.push_back(mark);
    }

    bool drawTextLayout(const juce::AttributedString&, const juce::Rectangle<float>&) override { return false; }

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::FillType fill;
        juce::Font font;
        float layerOpacity = 1.0f;
    };
    State& state() { return states.back(); }

    void forwardFill()
    {
        auto forwarded = state().fill;
        forwarded.setOpacity(forwarded.getOpacity() * state().layerOpacity);
        inner.setFill(forwarded);
    }

    void finish(DrawnText& t)
    {
        if (behindSamples.empty())
            t.behind = juce::Colours::black;
        else
        {
            // The colour most of the area has, by its luminance's median.
            auto middle = behindSamples.begin() + (std::ptrdiff_t) (behindSamples.size() / 2);
            std::nth_element(behindSamples.begin(), middle, behindSamples.end(),
                             [](juce::Colour a, juce::Colour b) { return luminance(a) < luminance(b); });
            t.behind = *middle;
        }
        // A text whose colour is an image's is taken as readable.
        t.colour = runColourKnown ? t.behind.overlaidWith(runColour) : t.behind.contrasting(1.0f);
    }

    juce::Image& image;
    juce::LowLevelGraphicsSoftwareRenderer inner;
    const bool pixels;
    std::vector<State> states;
    std::optional<DrawnText> run;
    juce::Colour runColour;
    bool runColourKnown = false;
    float runBaseline = 0.0f;
    float runLastOrigin = 0.0f;
    float runLastEnd = 0.0f;
    std::vector<juce::Colour> behindSamples;
    std::vector<GlyphMark> runSamples;
    // Control characters drawn as nothing before the next run of their component begins.
    juce::String pendingControls;
    juce::Component* pendingComponent = nullptr;
    juce::uint32 marksDrawn = 0;
    std::set<juce::uint32> markColours;
    bool isMark(juce::Colour c) const { return markColours.count(c.getARGB()) > 0; }

public:
    // Each glyph's mark, for each text of `texts`.
    std::vector<std::vector<GlyphMark>> samples;
};

// Whether the parts of `comp` its opaque children cover were left out of the clip (JUCE leaves
// them out of a component's own paint).
bool clipObscuredRegions(juce::Component& comp, juce::Graphics& g, juce::Rectangle<int> clip, juce::Point<int> delta)
{
    bool clipped = false;
    const auto& children = comp.getChildren();
    for (int i = children.size(); --i >= 0;)
    {
        auto& child = *children.getUnchecked(i);
        if (! child.isVisible() || child.isTransformed())
            continue;
        const auto within = clip.getIntersection(child.getBounds());
        if (within.isEmpty())
            continue;
        if (child.isOpaque() && child.getAlpha() >= 1.0f)
        {
            g.excludeClipRegion(within + delta);
            clipped = true;
        }
        else if (clipObscuredRegions(child, g, within - child.getPosition(), child.getPosition() + delta))
            clipped = true;
    }
    return clipped;
}

void paintEntire(juce::Component& c, juce::Graphics& g, RecordingContext& r, bool ignoreAlpha);

// As juce::Component::paintComponentAndChildren, with each paint recorded as the component's.
void paintWithChildren(juce::Component& c, juce::Graphics& g, RecordingContext& r)
{
    const auto clipBounds = g.getClipBounds();
    {
        juce::Graphics::ScopedSaveState saved(g);
        if (! (clipObscuredRegions(c, g, clipBounds, {}) && g.isClipEmpty()))
        {
            r.current = &c;
            c.paint(g);
            r.endRun();
        }
    }
    const auto& children = c.getChildren();
    for (int i = 0; i < children.size(); ++i)
    {
        auto& child = *children.getUnchecked(i);
        if (! child.isVisible())
            continue;
        juce::Graphics::ScopedSaveState saved(g);
        if (child.isTransformed())
        {
            g.addTransform(child.getTransform());
            if ((child.isPaintingUnclipped() && ! g.isClipEmpty()) || g.reduceClipRegion(child.getBounds()))
            {
                g.setOrigin(child.getPosition());
                paintEntire(child, g, r, false);
            }
        }
        else if (clipBounds.intersects(child.getBounds()))
        {
            if (child.isPaintingUnclipped())
            {
                g.setOrigin(child.getPosition());
                paintEntire(child, g, r, false);
            }
            else if (g.reduceClipRegion(child.getBounds()))
            {
                bool nothingClipped = true;
                for (int j = i + 1; j < children.size(); ++j)
                    if (auto& sibling = *children.getUnchecked(j); sibling.isOpaque() && sibling.isVisible() && ! sibling.isTransformed())
                    {
                        nothingClipped = false;
                        g.excludeClipRegion(sibling.getBounds());
                    }
                if (nothingClipped || ! g.isClipEmpty())
                {
                    g.setOrigin(child.getPosition());
                    paintEntire(child, g, r, false);
                }
            }
        }
    }
    juce::Graphics::ScopedSaveState saved(g);
    r.current = &c;
    c.paintOverChildren(g);
    r.endRun();
}

void paintEntire(juce::Component& c, juce::Graphics& g, RecordingContext& r, bool ignoreAlpha)
{
    if (! ignoreAlpha && c.getAlpha() < 1.0f)
    {
        g.beginTransparencyLayer(c.getAlpha());
        paintWithChildren(c, g, r);
        g.endTransparencyLayer();
    }
    else
        paintWithChildren(c, g, r);
}

// The texts of top-level window `window`, on screen.
std::vector<DrawnText> textsOfWindow(juce::Component& window, Painting painting)
{
    if (window.getWidth() <= 0 || window.getHeight() <= 0)
        return {};
    // (Painting only glyphs, the image is only the clips' extent: one byte a pixel.)
    juce::Image image(painting == Painting::pixels ? juce::Image::ARGB : juce::Image::SingleChannel, window.getWidth(),
                      window.getHeight(), true, juce::SoftwareImageType());
    RecordingContext context(image, painting);
    {
        juce::Graphics g(context);
        paintEntire(window, g, context, true);
    }
    context.endRun();
    // A glyph that more than half of was painted over after it (by a panel that does not say
    // it is opaque, a text of its own) is not shown; one too thin to keep a whole pixel of its
    // mark goes with the nearest glyph of its text that can tell.
    for (std::size_t t = 0; painting == Painting::pixels && t < context.texts.size(); ++t)
    {
        auto& text = context.texts[t];
        const auto& marks = context.samples[t];
        std::vector<int> covered(marks.size(), -1);
        for (std::size_t g = 0; g < marks.size(); ++g)
            if (marks[g].pixels > 0)
                covered[g] = markPixels(image, marks[g]) * 2 <= marks[g].pixels ? 1 : 0;
        for (std::size_t g = 0; g < marks.size(); ++g)
        {
            int verdict = covered[g];
            for (std::size_t d = 1; verdict < 0 && d < marks.size(); ++d)
                if (g + d < marks.size() && covered[g + d] >= 0)
                    verdict = covered[g + d];
                else if (g >= d && covered[g - d] >= 0)
                    verdict = covered[g - d];
            if (verdict == 1)
                text.glyphShown[g] = false;
        }
    }
    const auto offset = window.getScreenPosition().toFloat();
    for (auto& t : context.texts)
    {
        for (auto& glyph : t.glyphs)
            glyph += offset;
        t.ink += offset;
    }
    return std::move(context.texts);
}

} // namespace

bool DrawnText::shownAtAll() const
{
    return std::find(glyphShown.begin(), glyphShown.end(), true) != glyphShown.end();
}

juce::Rectangle<float> DrawnText::boundsIn(const juce::Component& c) const
{
    return ink - c.getScreenPosition().toFloat();
}

double DrawnText::contrast() const
{
    return contrastRatio(colour, behind);
}

std::vector<DrawnText> drawnTexts(juce::Component& root)
{
    auto* top = root.getTopLevelComponent();
    if (top == nullptr || ! top->isOnDesktop())
        return {};
    auto texts = textsOfWindow(*top, Painting::pixels);
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                               [&](const DrawnText& t) { return t.component != &root && ! root.isParentOf(t.component); }),
                texts.end());
    return texts;
}

std::vector<DrawnText> drawnTextsOfAllWindows(Painting painting)
{
    std::vector<DrawnText> all;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent(i); window->isShowing())
        {
            auto texts = textsOfWindow(*window, painting);
            all.insert(all.end(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
        }
    return all;
}

double contrastRatio(juce::Colour a, juce::Colour b)
{
    const auto la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

juce::String classNameOf(const juce::Component& c)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    juce::String name(status == 0 && demangled != nullptr ? demangled : typeid(c).name());
    std::free(demangled);
    return name.replace("tessiv::", "");
}

juce::String visibleControls(const juce::String& text)
{
    juce::String shown;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (breaksDeviceText(*p))
            shown << "\\u" << juce::String::toHexString((int) *p).paddedLeft('0', 4).toUpperCase();
        else
            shown << juce::String::charToString(*p);
    return shown;
}

std::optional<juce::juce_wchar> firstControl(const juce::String& text, bool lineBreaksToo)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (breaksDeviceText(*p) && (lineBreaksToo || *p != '\n'))
            return *p;
    return std::nullopt;
}

juce::String describe(const DrawnText& t)
{
    auto where = classNameOf(*t.component);
    if (t.component->getName().isNotEmpty())
        where << " \"" << t.component->getName() << "\"";
    if (auto* parent = t.component->getParentComponent())
        where << " in " << classNameOf(*parent);
    return where + " draws \"" + visibleControls(t.text.substring(0, 60)) + "\"";
}

} // namespace tessiv::test
