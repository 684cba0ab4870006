#include "support/Gallery.h"

#include "support/MessageLoop.h"

#include <algorithm>
#include <cmath>

namespace tessiv::test::gallery {

namespace {

// A pixel of slack for rounding: the looks place text on whole pixels.
constexpr float slack = 1.0f;

// The lines the text takes at full width in `width`, and its widest line.
int linesAtFullWidth(const TextLayout& t, float width, float& widest)
{
    const auto explicitLines = juce::StringArray::fromLines(t.text);
    widest = 0.0f;
    if (explicitLines.size() > 1 || t.maxLines <= 1)
    {
        for (const auto& line : explicitLines)
            widest = std::max(widest, t.font.getStringWidthFloat(line));
        return std::max(1, explicitLines.size());
    }
    widest = t.font.getStringWidthFloat(t.text);
    if (widest <= width + slack)
        return 1;
    // Wrapped at word breaks, as many words on a line as fit: the fewest lines it can take.
    juce::GlyphArrangement wrapped;
    wrapped.addJustifiedText(t.font, t.text, 0.0f, 0.0f, width, juce::Justification::left);
    const auto box = wrapped.getBoundingBox(0, -1, true);
    widest = std::min(widest, box.getWidth());
    return std::max(1, (int) std::lround(box.getBottom() / t.font.getHeight()));
}

bool isTextComponent(juce::Component* c, const std::vector<TextMeasure>& measures)
{
    if (c == nullptr)
        return false;
    for (const auto& m : measures)
        if (m(*c).has_value())
            return true;
    return false;
}

// Whether a window in front of the window of `c` covers the point `at` (screen).
bool underAnotherWindow(juce::Component& c, juce::Point<int> at)
{
    auto* top = c.getTopLevelComponent();
    auto& desktop = juce::Desktop::getInstance();
    int topIndex = 0;
    while (topIndex < desktop.getNumComponents() && desktop.getComponent(topIndex) != top)
        ++topIndex;
    for (int i = topIndex + 1; i < desktop.getNumComponents(); ++i)
        if (auto* front = desktop.getComponent(i); front->isVisible() && front->getScreenBounds().contains(at))
            return true;
    return false;
}

// Whether a user sees the point of `c` at `at` (screen): not under a window in front of c's
// window, nor under a component that is neither c's own, its parent's, nor another text.
bool seenAt(juce::Component& c, juce::Point<int> at, const std::vector<TextMeasure>& measures)
{
    auto* top = c.getTopLevelComponent();
    if (top == nullptr || ! top->isOnDesktop())
        return false;
    if (underAnotherWindow(c, at))
        return false;
    auto* hit = top->getComponentAt(top->getLocalPoint(nullptr, at));
    return hit == &c || c.isParentOf(hit) || (hit != nullptr && hit->isParentOf(&c)) || isTextComponent(hit, measures);
}

void collect(juce::Component& c, const std::vector<TextMeasure>& measures, std::vector<SeenText>& out)
{
    if (! c.isVisible() || c.getWidth() <= 0 || c.getHeight() <= 0)
        return;
    for (const auto& m : measures)
    {
        auto layout = m(c);
        if (! layout.has_value() || layout->text.trim().isEmpty() || layout->font.getHeight() <= 0.0f)
            continue;
        SeenText seen;
        seen.component = &c;
        seen.layout = *layout;
        const auto area = layout->area.toFloat();
        float widest = 0.0f;
        seen.linesNeeded = linesAtFullWidth(*layout, area.getWidth(), widest);
        seen.fullWidth = widest;
        // The glyphs where the look draws them (squeezed or shortened when too wide).
        juce::GlyphArrangement drawn;
        drawn.addFittedText(layout->font, layout->text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                            layout->justification, std::max(1, layout->maxLines));
        // (The glyphs' outlines: a glyph's own box is the whole line's height.)
        juce::Rectangle<float> inkLocal;
        for (int g = 0; g < drawn.getNumGlyphs(); ++g)
        {
            juce::Path outline;
            drawn.getGlyph(g).createPath(outline);
            if (! outline.isEmpty())
                inkLocal = inkLocal.isEmpty() ? outline.getBounds() : inkLocal.getUnion(outline.getBounds());
        }
        seen.area = c.localAreaToGlobal(layout->area);
        seen.ink = c.localAreaToGlobal(inkLocal);
        if (seen.ink.isEmpty() || ! seenAt(c, seen.ink.getCentre().roundToInt(), measures))
            break;
        // Scrolled out of its view: not seen.
        bool inView = true;
        for (auto* p = c.getParentComponent(); p != nullptr && inView; p = p->getParentComponent())
            inView = p->getScreenBounds().toFloat().intersects(seen.ink);
        if (inView)
            out.push_back(seen);
        break;
    }
    for (auto* child : c.getChildren())
        collect(*child, measures, out);
}

// The ancestor that cuts the text's rectangle off, other than a scrolling view (whose
// content a user scrolls); null when none does. Above a scrolling view only what it shows of the
// text is looked at: a text scrolled past its view's edge is not cut again by the view's owner.
juce::Component* cutBy(const SeenText& t)
{
    auto shown = t.ink;
    for (auto* p = t.component->getParentComponent(); p != nullptr; p = p->getParentComponent())
    {
        const auto area = p->getScreenBounds().toFloat();
        const bool scrolls = dynamic_cast<juce::Viewport*>(p) != nullptr
                             || dynamic_cast<juce::Viewport*>(p->getParentComponent()) != nullptr;
        if (scrolls)
            shown = shown.getIntersection(area);
        else if (! area.expanded(slack).contains(shown))
            return p;
    }
    return nullptr;
}


} // namespace

std::optional<TextLayout> measureLabel(juce::Component& c)
{
    auto* label = dynamic_cast<juce::Label*>(&c);
    if (label == nullptr || label->isBeingEdited() || label->findColour(juce::Label::textColourId).isTransparent())
        return std::nullopt;
    auto* look = dynamic_cast<juce::Label::LookAndFeelMethods*>(&label->getLookAndFeel());
    if (look == nullptr)
        return std::nullopt;
    TextLayout t;
    t.text = label->getText();
    t.font = look->getLabelFont(*label);
    t.area = look->getLabelBorderSize(*label).subtractedFrom(label->getLocalBounds());
    t.justification = label->getJustificationType();
    t.maxLines = std::max(1, (int) ((float) t.area.getHeight() / t.font.getHeight()));
    return t;
}

std::vector<SeenText> seenTexts(const std::vector<TextMeasure>& measures)
{
    std::vector<SeenText> out;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent(i); window->isShowing())
            collect(*window, measures, out);
    return out;
}

juce::String describe(const SeenText& t)
{
    auto where = classNameOf(*t.component);
    if (t.component->getName().isNotEmpty())
        where << " \"" << t.component->getName() << "\"";
    if (auto* parent = t.component->getParentComponent())
        where << " in " << classNameOf(*parent);
    return where + " \"" + t.layout.text.replace("\n", "\\n").substring(0, 60) + "\"";
}

juce::StringArray textFaults(const std::vector<SeenText>& texts, const std::function<bool(const SeenText&)>& mayElide)
{
    juce::StringArray faults;
    const auto fmt = [](float v) { return juce::String(v, 1); };
    for (const auto& t : texts)
    {
        const auto& l = t.layout;
        const bool elides = mayElide && mayElide(t);
        if (! elides && (t.linesNeeded > std::max(1, l.maxLines) || t.fullWidth > (float) l.area.getWidth() + slack))
            faults.add("too wide: " + describe(t) + " needs " + fmt(t.fullWidth) + " px on " + juce::String(t.linesNeeded)
                       + " line(s), has " + juce::String(l.area.getWidth()) + " px on " + juce::String(l.maxLines) + " in "
                       + l.font.toString());
        if (! t.component->getScreenBounds().toFloat().expanded(slack).contains(t.ink))
            faults.add("cut: " + describe(t) + ": its glyphs take " + t.ink.toNearestInt().toString() + ", its component "
                       + t.component->getScreenBounds().toString() + " (" + l.font.toString() + ", "
                       + fmt(l.font.getHeight()) + " px)");
        else if (auto* by = cutBy(t))
            faults.add("cut: " + describe(t) + " runs out of " + classNameOf(*by) + " " + by->getScreenBounds().toString()
                       + " at " + t.ink.toNearestInt().toString());
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
        {
            const auto& a = texts[i];
            const auto& b = texts[j];
            if (a.component->getTopLevelComponent() != b.component->getTopLevelComponent())
                continue;
            const auto both = a.ink.getIntersection(b.ink);
            if (both.getWidth() > slack && both.getHeight() > slack)
                faults.add("overlap: " + describe(a) + " and " + describe(b) + " share " + both.toNearestInt().toString());
        }
    return faults;
}

namespace {

// The shown glyphs of `t`, together.
juce::Rectangle<float> shownInk(const DrawnText& t)
{
    juce::Rectangle<float> ink;
    for (std::size_t g = 0; g < t.glyphs.size(); ++g)
        if (t.glyphShown[g])
            ink = ink.isEmpty() ? t.glyphs[g] : ink.getUnion(t.glyphs[g]);
    return ink;
}

// Whether a user can scroll `p`'s content into view: it is a scrolling view, or the content
// holder inside one, other than a text editor's whose scroll bars are hidden (a read-only
// caption cut at its foot cannot be scrolled).
bool userScrolls(juce::Component& p)
{
    auto* view = dynamic_cast<juce::Viewport*>(&p);
    if (view == nullptr)
        view = dynamic_cast<juce::Viewport*>(p.getParentComponent());
    if (view == nullptr)
        return false;
    auto* editor = dynamic_cast<juce::TextEditor*>(view->getParentComponent());
    return editor == nullptr || editor->areScrollbarsShown();
}

// The first component around the text's component that cuts one of its glyphs off (shown or
// not), and that glyph: a glyph that a scrolling view hides is scrolled away, not cut, and is
// not looked at further out.
std::pair<juce::Component*, juce::Rectangle<float>> drawnCutBy(const DrawnText& t)
{
    for (const auto& glyph : t.glyphs)
        for (auto* p = t.component->getParentComponent(); p != nullptr; p = p->getParentComponent())
            if (! p->getScreenBounds().toFloat().expanded(slack).contains(glyph))
            {
                if (userScrolls(*p))
                    break;
                // (A text editor's own scrolling view is named by its editor.)
                auto* editor = p->findParentComponentOfClass<juce::TextEditor>();
                return { editor != nullptr && editor->isParentOf(t.component) && p != editor ? editor : p, glyph };
            }
    return { nullptr, {} };
}

// The text a component holds whole, where it is a component that holds one.
std::optional<juce::String> heldText(juce::Component& c)
{
    if (auto* button = dynamic_cast<juce::Button*>(&c))
        return button->getButtonText();
    if (auto* label = dynamic_cast<juce::Label*>(&c))
        return label->getText();
    // (A text editor's text is drawn by a component inside its scrolling view.)
    auto* p = c.getParentComponent();
    for (int up = 0; up < 3 && p != nullptr; ++up, p = p->getParentComponent())
        if (auto* editor = dynamic_cast<juce::TextEditor*>(p))
            return editor->getText();
    return std::nullopt;
}

bool endsInEllipsis(const juce::String& s)
{
    const auto t = s.trimEnd();
    return t.endsWith("...") || t.endsWithChar((juce::juce_wchar) 0x2026);
}

juce::String codePoint(juce::juce_wchar c)
{
    return "U+" + juce::String::toHexString((int) c).paddedLeft('0', 4).toUpperCase();
}

juce::String hex(juce::Colour c)
{
    return "#" + c.toDisplayString(false);
}

} // namespace

std::vector<DrawnText> seenDrawnTexts(Painting painting)
{
    std::vector<DrawnText> seen;
    for (auto& t : drawnTextsOfAllWindows(painting))
    {
        // (Glyphs painted over are not known without pixels, so neither is the middle of what
        // shows: another window in front may hide it or not.)
        const auto ink = shownInk(t);
        if (! ink.isEmpty() && (painting == Painting::glyphs || ! underAnotherWindow(*t.component, ink.getCentre().roundToInt())))
            seen.push_back(std::move(t));
    }
    return seen;
}

juce::StringArray drawnTextFaults(const std::vector<DrawnText>& texts)
{
    juce::StringArray faults;
    for (const auto& t : texts)
    {
        if (! t.component->getScreenBounds().toFloat().expanded(slack).contains(t.ink))
            faults.add("outside: " + describe(t) + ": its glyphs take " + t.ink.toNearestInt().toString() + ", its component "
                       + t.component->getScreenBounds().toString());
        else if (const auto [by, at] = drawnCutBy(t); by != nullptr)
            faults.add("cut: " + describe(t) + " runs out of " + classNameOf(*by) + " " + by->getScreenBounds().toString() + " at "
                       + at.toNearestInt().toString());
        const auto held = heldText(*t.component);
        if (held.has_value() && endsInEllipsis(t.text) && ! endsInEllipsis(*held))
            faults.add("shortened: " + describe(t) + " for \"" + visibleControls(held->substring(0, 60)) + "\"");
        // A device's text shows its control characters as spaces: drawn, or held by the
        // component that draws it (a line feed may break a text on purpose).
        if (const auto c = firstControl(t.text))
            faults.add("control: " + describe(t) + " draws " + codePoint(*c));
        else if (const auto h = held.has_value() ? firstControl(*held, false) : std::nullopt)
            faults.add("control: " + describe(t) + " for \"" + visibleControls(held->substring(0, 60)) + "\", which holds "
                       + codePoint(*h));
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
        {
            const auto& a = texts[i];
            const auto& b = texts[j];
            if (a.component->getTopLevelComponent() != b.component->getTopLevelComponent() || ! a.ink.intersects(b.ink))
                continue;
            // The same text drawn again in its place (a shadow, a second pass) is one text to a user.
            if (a.text == b.text && (a.component == b.component || a.ink.getPosition().getDistanceFrom(b.ink.getPosition()) < 0.5f))
                continue;
            juce::Rectangle<float> both;
            for (std::size_t ga = 0; ga < a.glyphs.size(); ++ga)
                for (std::size_t gb = 0; gb < b.glyphs.size(); ++gb)
                    if (a.glyphShown[ga] && b.glyphShown[gb])
                        if (const auto shared = a.glyphs[ga].getIntersection(b.glyphs[gb]); shared.getWidth() > slack && shared.getHeight() > slack)
                            both = both.isEmpty() ? shared : both.getUnion(shared);
            if (! both.isEmpty())
                faults.add("over: " + describe(a) + " and " + describe(b) + " share " + both.toNearestInt().toString());
        }
    return faults;
}

juce::StringArray contrastFaults(const std::vector<DrawnText>& texts, double minimum)
{
    juce::StringArray faults;
    for (const auto& t : texts)
        // (The text of a control that is off, a disabled one, is not asked to be read: WCAG's
        // rule for inactive controls.)
        if (const auto ratio = t.contrast(); ratio < minimum && t.component->isEnabled())
            faults.add("contrast: " + describe(t) + " in " + hex(t.colour) + " on " + hex(t.behind) + " ("
                       + juce::String(ratio, 2) + ":1)");
    return faults;
}

juce::File galleryRoot()
{
    return juce::File(TESSIV_TEST_BINARY_DIR).getParentDirectory().getChildFile("gallery");
}

Family::Family(juce::String familyName, XWindows& windows)
    : name(std::move(familyName)), x(windows), folder(galleryRoot().getChildFile(name))
{
    folder.deleteRecursively();
    folder.createDirectory();
    writeList();
}

juce::File Family::keep(const juce::String& viewName, const juce::StringArray& faults)
{
    // The application's windows that are up, together, as the X server shows them.
    juce::Rectangle<int> shown;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent(i); window->isShowing())
            shown = shown.isEmpty() ? window->getScreenBounds() : shown.getUnion(window->getScreenBounds());
    const auto screen = desktop.getDisplays().getTotalBounds(true);
    shown = shown.getIntersection(screen);
    if (shown.isEmpty())
        shown = screen;
    const auto file = folder.getChildFile(juce::String(++count).paddedLeft('0', 2) + "-"
                                          + juce::File::createLegalFileName(viewName.replaceCharacter(' ', '-').replaceCharacter(',', '_'))
                                          + ".png");
    x.run({ x.import, "-window", "root", "-crop",
            juce::String(shown.getWidth()) + "x" + juce::String(shown.getHeight()) + "+" + juce::String(shown.getX()) + "+"
                + juce::String(shown.getY()),
            "+repage", file.getFullPathName() });
    auto entry = std::make_unique<juce::DynamicObject>();
    entry->setProperty("name", viewName);
    entry->setProperty("file", name + "/" + file.getFileName());
    juce::Array<juce::var> list;
    for (const auto& f : faults)
        list.add(f);
    entry->setProperty("faults", list);
    entries.add(juce::JSON::toString(juce::var(entry.release()), true));
    writeList();
    return file;
}

juce::File Family::unreachable(const juce::String& viewName, const juce::String& why)
{
    return keep(viewName + " (not reached)", juce::StringArray(why));
}

void Family::writeList()
{
    folder.getChildFile("views.json").replaceWithText("[" + entries.joinIntoString(",\n") + "]\n");
    writeIndex();
}

void writeIndex()
{
    // The families in the order a person meets them in the device list's kinds; others after.
    const juce::StringArray order { "large-console", "compact-console", "streaming-console", "video-console", "usb-microphones", "wireless" };
    auto root = galleryRoot();
    juce::StringArray families;
    for (const auto& f : order)
        if (root.getChildFile(f).getChildFile("views.json").existsAsFile())
            families.add(f);
    for (const auto& d : root.findChildFiles(juce::File::findDirectories, false))
        if (! families.contains(d.getFileName()) && d.getChildFile("views.json").existsAsFile())
            families.add(d.getFileName());

    const auto esc = [](const juce::String& s) {
        return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
    };
    juce::String html;
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Tessiv gallery</title>\n"
         << "<style>body{font-family:sans-serif;background:#222;color:#ddd}figure{display:inline-block;vertical-align:top;"
            "margin:8px;max-width:620px}img{max-width:600px;border:1px solid #555}figcaption{margin-top:4px}"
            ".faults{color:#f88;font-size:12px;white-space:pre-wrap}a{color:#9cf}</style></head><body>\n"
         << "<h1>Tessiv gallery</h1>\n<p>";
    for (const auto& f : families)
        html << "<a href=\"#" << esc(f) << "\">" << esc(f) << "</a> ";
    html << "</p>\n";
    for (const auto& f : families)
    {
        html << "<h2 id=\"" << esc(f) << "\">" << esc(f) << "</h2>\n";
        const auto views = juce::JSON::parse(root.getChildFile(f).getChildFile("views.json"));
        if (auto* list = views.getArray())
            for (const auto& v : *list)
            {
                html << "<figure><a href=\"" << esc(v["file"].toString()) << "\"><img src=\"" << esc(v["file"].toString())
                     << "\" loading=\"lazy\"></a><figcaption>" << esc(v["name"].toString());
                if (auto* faults = v["faults"].getArray(); faults != nullptr && ! faults->isEmpty())
                {
                    html << "<div class=\"faults\">";
                    for (const auto& fault : *faults)
                        html << esc(fault.toString()) << "\n";
                    html << "</div>";
                }
                html << "</figcaption></figure>\n";
            }
    }
    html << "</body></html>\n";
    root.createDirectory();
    root.getChildFile("index.html").replaceWithText(html);
}

} // namespace tessiv::test::gallery
