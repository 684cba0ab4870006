/*
 * Draws the processor rows and the closed drop-down, and runs the popup that joins them. State
 * comes in through `onMask` and `selectedType`, whose change handlers copy it into each row's `on`
 * and `selected`, and the rows repaint themselves. A choice in the popup travels back through
 * `chosen` into `selectedType`, so the rows and the closed box follow the same signal whoever
 * changed the selection. The rows and the popup's look belong to the selector and are only lent to
 * a menu, so they have to outlive it.
 */
#include "ui/videoconsole/audio/ProcessingTypeList.h"

#include "ui/kit/AccessibleControl.h"
#include "ui/videoconsole/CambrelFont.h"

namespace processingTypeList {

// Has to equal the #7C7C7C written in the icon bodies: the highlighted copy is made by replacing
// exactly this colour, and an icon drawn in another grey would stay grey when selected.
constexpr juce::uint32 iconGrey = 0xff7c7c7c;
constexpr juce::uint32 textColour = 0xffc3d652;

std::unique_ptr<juce::Drawable> svg(int w, int h, const char* body)
{
    // The view box equals the size, so a body is drawn in units of its icon box: the 11 x 12 icon
    // uses coordinates up to 11 and 12.
    const auto text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String(w) + "\" height=\""
                      + juce::String(h) + "\" viewBox=\"0 0 " + juce::String(w) + " " + juce::String(h) + "\">"
                      + juce::String(body) + "</svg>";
    // A body that does not parse gives a null drawable, which the row's constructor and paint both
    // accept by leaving the icon out.
    const auto xml = juce::parseXML(text);
    return xml != nullptr ? juce::Drawable::createFromSVG(*xml) : nullptr;
}

} // namespace processingTypeList

using Type = SorvikProcessingPanel::ProcessingType;

juce::String TypeItem::nameOf(Type t)
{
    switch (t)
    {
        case Type::HighPass: return "HIGH PASS FILTER";
        case Type::DeEsser: return "DE-ESSER";
        case Type::NoiseGate: return "NOISE GATE";
        case Type::Compressor: return "COMPRESSOR";
        case Type::Equaliser: return "3-BAND EQ";
        case Type::Exciter: return "EXCITER";
        case Type::Panning: return "PANNING";
        default: return {};
    }
}

// The sizes repeat those passed to `svg` in `iconOf`. Change both together, or the icon is scaled
// to fit the old box.
juce::Rectangle<int> TypeItem::iconBoxOf(Type t)
{
    switch (t)
    {
        case Type::HighPass: return { 11, 12 };
        case Type::DeEsser: return { 12, 12 };
        case Type::NoiseGate: return { 18, 10 };
        case Type::Compressor: return { 14, 17 };
        case Type::Equaliser: return { 10, 10 };
        case Type::Exciter: return { 11, 11 };
        case Type::Panning: return { 16, 6 };
        default: return {};
    }
}

std::unique_ptr<juce::Drawable> TypeItem::iconOf(Type t)
{
    using processingTypeList::svg;
    switch (t)
    {
        case Type::HighPass:
            return svg(11, 12, R"(<path d="M1 11C3 3 5 1 10 1" stroke="#7C7C7C" stroke-width="1.5" fill="none"/>)");
        case Type::DeEsser:
            return svg(12, 12, R"(<path d="M9 2C6 0 2 2 4 5S10 7 8 10 3 11 2 9" stroke="#7C7C7C" stroke-width="1.5" fill="none"/>)");
        case Type::NoiseGate:
            return svg(18, 10, R"(<path d="M0 9H5V1H13V9H18" stroke="#7C7C7C" stroke-width="1.5" fill="none"/>)");
        case Type::Compressor:
            return svg(14, 17, R"(<path d="M7 0V6M4 3L7 6L10 3M7 17V11M4 14L7 11L10 14M0 8.5H14" stroke="#7C7C7C" stroke-width="1.5" fill="none"/>)");
        case Type::Equaliser:
            return svg(10, 10, R"(<rect x="0" y="4" width="2" height="6" fill="#7C7C7C"/><rect x="4" y="0" width="2" height="10" fill="#7C7C7C"/><rect x="8" y="6" width="2" height="4" fill="#7C7C7C"/>)");
        case Type::Exciter:
            return svg(11, 11, R"(<path d="M5.5 0L7 4L11 5.5L7 7L5.5 11L4 7L0 5.5L4 4Z" fill="#7C7C7C"/>)");
        case Type::Panning:
            return svg(16, 6, R"(<path d="M0 3L4 0V6ZM16 3L12 0V6ZM5 2.25H11V3.75H5Z" fill="#7C7C7C"/>)");
        default: return nullptr;
    }
}

TypeItem::TypeItem(Type t) : icon(iconOf(t)), iconBox(iconBoxOf(t)), name(nameOf(t))
{
    if (icon != nullptr)
    {
        // The white copy is made once here, so that painting only has to pick one of the two
        // drawables.
        highlightedIcon = icon->createCopy();
        highlightedIcon->replaceColour(juce::Colour(processingTypeList::iconGrey), juce::Colours::white);
    }
    connections.emplace_back(on.changed.connect([this](bool) { repaint(); }));
    connections.emplace_back(selected.changed.connect([this](bool) { repaint(); }));
}

TypeItem::~TypeItem() = default;

void TypeItem::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll(juce::Colours::black);
    // The icon is centred in a column of 42 and the name starts where it ends. In a 258 x 30 row
    // the 11 x 12 icon lands at (15, 9), and the state takes the last 50 pixels, from 208.
    const int c = juce::jmin(w, 42);
    if (auto* d = selected.get() ? highlightedIcon.get() : icon.get())
        d->drawWithin(g,
                      juce::Rectangle<int>((c - iconBox.getWidth()) / 2, (h - iconBox.getHeight()) / 2,
                                           iconBox.getWidth(), iconBox.getHeight())
                          .toFloat(),
                      juce::RectanglePlacement::centred, 1.0f);
    const auto k = selected.get() ? juce::Colours::white : juce::Colour(processingTypeList::textColour);
    g.setFont(makeCambrelFont(14.0f));
    g.setColour(k);
    g.drawText(name, c, 0, w - c, h, juce::Justification::centredLeft, true);
    const int stateWidth = juce::jmin(w - c, 50);
    g.setColour(on.get() ? k : k.withAlpha((juce::uint8) 0x80));
    g.drawText(juce::translate(on.get() ? "ON" : "OFF").toUpperCase(), w - stateWidth, 0, stateWidth, h,
               juce::Justification::centred, true);
}

SorvikProcessingPanel::TypeSelector::TypeSelector(Property_Base<Type>& selected) : selectedType(selected)
{
    popupLook.setColour(juce::PopupMenu::backgroundColourId, juce::Colours::black);
    // The type numbers 0 to 6 are also the bit numbers in `onMask`. The switch types and `None`
    // get no row.
    for (int t = 0; t <= 6; ++t)
    {
        auto row = std::make_unique<TypeItem>((Type) t);
        rows[(Type) t] = std::move(row);
    }
    // Connected after the rows exist, since both handlers walk `rows`.
    connections.emplace_back(onMask.changed.connect([this](unsigned char m) { OnOnMaskChanged(m); }));
    connections.emplace_back(selectedType.changed.connect([this](Type) { OnSelectedTypeChanged(); }));
}

// The flag is cleared first, so a menu callback that arrives during or after the dismissal leaves
// the selector alone. The rows and the look still exist while the menus close, because members are
// destroyed after this body.
SorvikProcessingPanel::TypeSelector::~TypeSelector()
{
    *alive = false;
    connections.clear();
    // An open popup shows our rows and draws with our look.
    juce::PopupMenu::dismissAllActiveMenus();
}

void SorvikProcessingPanel::TypeSelector::OnOnMaskChanged(unsigned char m)
{
    // A mask of 9 (binary 1001) turns on rows 0 and 3, the high pass filter and the compressor,
    // and turns the others off.
    for (auto& [t, row] : rows)
        row->on.set(((m >> (int) t) & 1) != 0);
}

void SorvikProcessingPanel::TypeSelector::OnSelectedTypeChanged()
{
    // With `None` selected no row matches, so they all end up unselected and the closed box shows
    // an empty name.
    for (auto& [t, row] : rows)
        row->selected.set(t == selectedType.get());
    repaint();
    AccessibleControl::changed(*this);
}

// Builds a fresh menu each time from `availableTypes`, in that list's order. A list holding only
// switch types or `None` gives an empty menu.
juce::PopupMenu SorvikProcessingPanel::TypeSelector::buildMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&popupLook);
    for (const auto t : availableTypes.get())
    {
        // A type without a row is not offered.
        auto it = rows.find(t);
        if (it == rows.end())
            continue;
        // Item numbers are shifted by one because the menu reports 0 when it is closed without a
        // choice, and type 0 is a real processor. The compressor, type 3, becomes item 4, and
        // `chosen` subtracts the one again. The row is passed by reference and stays ours.
        menu.addCustomItem((int) t + 1, *it->second, 258, 30, true, nullptr, TypeItem::nameOf(t));
    }
    return menu;
}

void SorvikProcessingPanel::TypeSelector::chosen(int result)
{
    if (result > 0)
        selectedType.set((Type) (result - 1));
}

void SorvikProcessingPanel::TypeSelector::mouseDown(const juce::MouseEvent&)
{
    ShowMenu();
}

std::unique_ptr<juce::AccessibilityHandler> SorvikProcessingPanel::TypeSelector::createAccessibilityHandler()
{
    return AccessibleControl::selector(juce::translate("Processor"), [this] { ShowMenu(); },
                                       [this] { return TypeItem::nameOf(selectedType.get()); })
        .handlerFor(*this);
}

void SorvikProcessingPanel::TypeSelector::ShowMenu()
{
    auto menu = buildMenu();
    // This returns at once and the answer comes later, when the selector may be gone. The callback
    // therefore holds its own share of the flag and tests it before touching `this`.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this).withMinimumWidth(getWidth()),
                       [this, alive = alive](int result) {
                           if (*alive)
                               chosen(result);
                       });
}

void SorvikProcessingPanel::TypeSelector::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 5.0f);
    g.setColour(juce::Colour(processingTypeList::textColour));
    g.setFont(makeCambrelFont(14.0f));
    // The same indent as in the rows, so the closed name lines up with the names in the popup.
    const int c = juce::jmin(w, 42);
    g.drawText(TypeItem::nameOf(selectedType.get()), c, 0, w - c, h, juce::Justification::centredLeft, true);
    juce::Path triangle;
    // The triangle is 13 wide and 8 high, points down and leaves 18 pixels to its right. At 262 x
    // 29 its top left corner is (231, 10).
    const float x = (float) (w - 31), y = (float) ((h - 8) / 2);
    triangle.addTriangle(x, y, x + 13.0f, y, x + 6.5f, y + 8.0f);
    g.fillPath(triangle);
}
