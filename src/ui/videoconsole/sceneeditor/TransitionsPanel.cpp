/*
 * Shows and edits the current console's transition: its kind, picked from a menu, and its
 * duration, changed in steps. One choice id from 1 to 24 stands for a type, subtype and invert
 * flag together, and menu items, ticks and icons all work from it. OnTargetChanged ties the
 * selector's three properties and the time label to the console's record, and a later device
 * change cuts those ties first. A menu choice goes into the selector's properties, whose changes
 * redraw the icon while bound. The time buttons write to the record, and the label follows its
 * change signal.
 */
#include "ui/videoconsole/sceneeditor/TransitionsPanel.h"

#include "ui/kit/AccessibleControl.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "videoconsole/model/PropertyLinks.h"

#include <algorithm>
#include <cmath>

namespace transitions {

using Type = CambrelInfo::TransitionType;
using SubType = CambrelInfo::TransitionSubType;

// White is the default because callers swap exactly that colour for the accent with replaceColour.
// A drawing made in another colour keeps it there.
std::unique_ptr<juce::Drawable> filled(const juce::Path& p, juce::Colour colour = juce::Colours::white)
{
    auto d = std::make_unique<juce::DrawablePath>();
    d->setPath(p);
    d->setFill(colour);
    return d;
}

// Turns a line into the outline of its stroke, so that frames and lines can be filled together
// with solid shapes in a single path.
juce::Path stroked(const juce::Path& p, float thickness)
{
    juce::Path out;
    juce::PathStrokeType(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::square).createStrokedPath(out, p);
    return out;
}

// Black drawings that the buttons recolour.
std::unique_ptr<juce::Drawable> minusDrawing()
{
    juce::Path p;
    p.addRectangle(0.0f, 0.0f, 10.0f, 3.0f);
    return filled(p, juce::Colours::black);
}

std::unique_ptr<juce::Drawable> plusDrawing()
{
    juce::Path p;
    p.addRectangle(0.0f, 4.0f, 10.0f, 3.0f);
    p.addRectangle(3.5f, 0.0f, 3.0f, 11.0f);
    return filled(p, juce::Colours::black);
}

// Made in the accent colour at once, since the panel draws it as it is. With its stroke the dial
// reaches from 0 to 11 across and from 2.5 to 13.5 down, which suits the 12 x 14 place in paint.
std::unique_ptr<juce::Drawable> stopwatchDrawing()
{
    juce::Path p;
    p.addRectangle(4.0f, 0.0f, 3.0f, 1.5f);
    juce::Path dial;
    dial.addEllipse(0.75f, 3.25f, 9.5f, 9.5f);
    p.addPath(stroked(dial, 1.5f));
    p.addRectangle(4.75f, 5.0f, 1.5f, 3.5f);
    return filled(p, TransitionsPanel::accent);
}

std::unique_ptr<juce::Drawable> chevronDrawing(juce::Colour colour)
{
    juce::Path p;
    p.startNewSubPath(1.0f, 1.0f);
    p.lineTo(7.0f, 7.0f);
    p.lineTo(13.0f, 1.0f);
    return filled(stroked(p, 2.0f), colour);
}

std::unique_ptr<juce::Drawable> arrowDrawing()
{
    juce::Path p;
    p.addTriangle(0.0f, 0.0f, 7.0f, 4.5f, 0.0f, 9.0f);
    return filled(p);
}

// The wipe's edge inside the 39 x 39 frame: the part already showing the next scene, filled.
juce::Path wipeShape(SubType s)
{
    juce::Path p;
    // The shapes stay between 4 and 36 on both axes, leaving a gap inside the frame. A subtype
    // that is not a wipe falls to the default and gives an empty path.
    switch (s)
    {
        case SubType::leftRight: p.addRectangle(4.0f, 4.0f, 16.0f, 32.0f); break;
        case SubType::topBottom: p.addRectangle(4.0f, 4.0f, 32.0f, 16.0f); break;
        case SubType::boxTopLeft: p.addRectangle(4.0f, 4.0f, 18.0f, 18.0f); break;
        case SubType::boxTopRight: p.addRectangle(18.0f, 4.0f, 18.0f, 18.0f); break;
        case SubType::boxBottomRight: p.addRectangle(18.0f, 18.0f, 18.0f, 18.0f); break;
        case SubType::boxBottomLeft: p.addRectangle(4.0f, 18.0f, 18.0f, 18.0f); break;
        case SubType::corners:
            // Two positions on each axis give four squares of 10, the far ones ending at 26 + 10 =
            // 36.
            for (const auto x : { 4.0f, 26.0f })
                for (const auto y : { 4.0f, 26.0f })
                    p.addRectangle(x, y, 10.0f, 10.0f);
            break;
        case SubType::barnDoorVertical: p.addRectangle(12.0f, 4.0f, 16.0f, 32.0f); break;
        case SubType::barnDoorHorizontal: p.addRectangle(4.0f, 12.0f, 32.0f, 16.0f); break;
        case SubType::diagonal1: p.addTriangle(4.0f, 4.0f, 30.0f, 4.0f, 4.0f, 30.0f); break;
        case SubType::diagonal2: p.addTriangle(36.0f, 4.0f, 36.0f, 30.0f, 10.0f, 4.0f); break;
        default: break;
    }
    return p;
}

} // namespace transitions

// Wipe subtypes 2 to 12 take two ids each, 2 * sub - 1 plain and the next one inverted: subtype 4
// gives 7 or 8, and subtype 12 gives 23 or 24. Anything not recognised, such as a wipe with
// another subtype, is reported as 1, the fade. ofId has to stay the exact reverse of this for ids
// 2 to 24.
int TransitionChoice::CurrentChoiceId(CambrelInfo::TransitionType t, CambrelInfo::TransitionSubType s, bool v)
{
    const int sub = (int) s;
    if (t == CambrelInfo::TransitionType::wipe)
        return sub >= 2 && sub <= 12 ? 2 * sub - 1 + (v ? 1 : 0) : 1;
    if (t == CambrelInfo::TransitionType::dip && s == CambrelInfo::TransitionSubType::dipBlack)
        return 2;
    return 1;
}

TransitionChoice TransitionChoice::ofId(int id)
{
    if (id == 2)
        return { CambrelInfo::TransitionType::dip, CambrelInfo::TransitionSubType::dipBlack, false };
    // Integer division brings both ids of a pair back to one subtype: 7 gives 8 / 2 = 4 and 8
    // gives 9 / 2 = 4. The even id is the inverted one. Ids outside 2 to 24 fall through to the
    // struct's default values.
    if (id >= 3 && id <= 24)
        return { CambrelInfo::TransitionType::wipe, (CambrelInfo::TransitionSubType) ((id + 1) / 2), id % 2 == 0 };
    return {};
}

// Returns null for ids outside 1 to 24. The drawings are white so that the caller can colour the
// chosen one.
std::unique_ptr<juce::Drawable> TransitionsPanel::MakeTransitionIcon(int id)
{
    using namespace transitions;
    if (id == 1)
    {
        // Two overlapping frames, the front one fading out.
        auto group = std::make_unique<juce::DrawableComposite>();
        juce::Path back;
        back.addRectangle(0.5f, 0.5f, 30.0f, 22.0f);
        auto b = filled(stroked(back, 1.0f));
        juce::Path front;
        front.addRectangle(14.0f, 12.0f, 30.0f, 22.0f);
        auto f = std::make_unique<juce::DrawablePath>();
        f->setPath(front);
        // The gradient runs level from x = 14 to x = 44, the front frame's full width, falling to
        // 15 percent opacity at its right edge.
        f->setFill(juce::FillType(juce::ColourGradient(juce::Colours::white, 14.0f, 0.0f,
                                                       juce::Colours::white.withAlpha(0.15f), 44.0f, 0.0f, false)));
        // The composite deletes its children, so both drawings are released to it.
        group->addAndMakeVisible(b.release());
        group->addAndMakeVisible(f.release());
        group->resetBoundingBoxToContentArea();
        return group;
    }
    if (id == 2)
    {
        juce::Path p;
        p.addRectangle(0.5f, 0.5f, 44.0f, 34.0f);
        juce::Path drawn = stroked(p, 1.0f);
        // The disc's centre, 22.5 by 17.5, is also the centre of the frame, whose outline fills 45
        // x 35, the size of the icon's place on the panel.
        drawn.addEllipse(14.5f, 9.5f, 16.0f, 16.0f);
        return filled(drawn);
    }
    if (id < 3 || id > 24)
        return nullptr;
    // From here the id is known to be a wipe. The frame is 40 x 40 with its stroke, so its centre
    // is at 20, 20, the point the mirroring below turns about: the left half, 4 to 20, becomes 20
    // to 36.
    const auto choice = TransitionChoice::ofId(id);
    juce::Path frame;
    frame.addRectangle(0.5f, 0.5f, 39.0f, 39.0f);
    juce::Path drawn = stroked(frame, 1.0f);
    auto shape = wipeShape(choice.subType);
    // The inverted wipe runs the other way: its drawing is its pair's, mirrored.
    if (choice.invert)
        shape.applyTransform(juce::AffineTransform::scale(-1.0f, -1.0f, 20.0f, 20.0f));
    drawn.addPath(shape);
    return filled(drawn);
}

// ---- Look -------------------------------------------------------------------------------------

TransitionsPanel::LookAndFeel::LookAndFeel() : submenuArrow(transitions::arrowDrawing()) {}

TransitionsPanel::LookAndFeel::~LookAndFeel() = default;

void TransitionsPanel::LookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area,
                                                      bool isSeparator, bool isActive, bool isHighlighted,
                                                      bool isTicked, bool hasSubMenu, const juce::String& text,
                                                      const juce::String&, const juce::Drawable* icon,
                                                      const juce::Colour*)
{
    // Separators and the highlighted row share this colour.
    const auto highlight = findColour(juce::PopupMenu::highlightedBackgroundColourId);
    if (isSeparator)
    {
        g.setColour(highlight);
        g.fillRect(area);
        return;
    }
    if (isActive && isHighlighted)
    {
        g.setColour(highlight);
        g.fillRect(area);
    }
    auto colour = isTicked ? TransitionsPanel::accent : findColour(juce::PopupMenu::textColourId);
    // An inactive item is drawn at half its alpha: 255 becomes 127.5, rounded to 128.
    if (!isActive)
        colour = colour.withAlpha((juce::uint8) std::min(255, (int) std::lround(colour.getAlpha() / 2.0)));
    auto r = area;
    // The icon takes a 20 wide place after a margin of 10, and the text then starts 7 further on,
    // at 37. Without an icon the text starts at 7.
    if (icon != nullptr)
    {
        icon->drawWithin(g, juce::Rectangle<float>((float) r.getX() + 10.0f, (float) r.getY(), 20.0f, (float) r.getHeight()),
                         juce::RectanglePlacement::centred, 1.0f);
        r.removeFromLeft(30);
    }
    g.setColour(colour);
    g.setFont(getPopupMenuFont());
    g.drawText(text, r.withTrimmedLeft(7), juce::Justification::centredLeft, true);
    // Placed from the full row and not from r, so an icon on the left does not move the arrow.
    if (hasSubMenu)
        submenuArrow->drawWithin(g, juce::Rectangle<float>((float) area.getRight() - 15.0f,
                                                           (float) area.getCentreY() - 5.0f, 7.0f, 10.0f),
                                 juce::RectanglePlacement::centred, 1.0f);
}

void TransitionsPanel::LookAndFeel::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int,
                                                              int& idealWidth, int& idealHeight)
{
    const int textWidth = (int) std::ceil(getPopupMenuFont().getStringWidthFloat(text));
    // Wipe items have an icon and no text, so they get the fixed 35, enough for the icon that ends
    // at 30. From a text width of 6 the width is the text plus 30, which gives 36 there and
    // carries on smoothly.
    idealWidth = textWidth < 6 ? 35 : textWidth + 30;
    idealHeight = isSeparator ? 2 : 28;
}

// ---- Type selector -----------------------------------------------------------------------------

TransitionsPanel::TypeSelector::TypeSelector(TransitionsPanel& o)
    : chevron(transitions::chevronDrawing(juce::Colours::white)), owner(o)
{
}

TransitionsPanel::TypeSelector::~TypeSelector() = default;

// Item ids are the choice ids, so the menu's result can go straight to Choose. The menu is built
// anew at each opening, which keeps the ticks in step with the selector.
juce::PopupMenu TransitionsPanel::TypeSelector::BuildMenu()
{
    const int c = TransitionChoice::CurrentChoiceId(type.get(), subType.get(), invert.get());
    juce::PopupMenu menu;
    // Set on each menu and submenu in turn. The look belongs to the panel and the menus only refer
    // to it.
    menu.setLookAndFeel(&owner.look);
    menu.addItem(1, "FADE", true, c == 1);
    menu.addSeparator();

    juce::PopupMenu dip;
    dip.setLookAndFeel(&owner.look);
    dip.addItem(2, "DIP BLACK", true, c == 2);
    menu.addSubMenu("DIP", dip, true, nullptr, c == 2);
    menu.addSeparator();

    juce::PopupMenu wipe;
    wipe.setLookAndFeel(&owner.look);
    // The lists give the order on screen, not numeric order, and each pair is a plain wipe
    // followed by its inverted one. Together they hold every id from 3 to 24 once; an id left out
    // could not be chosen or shown as ticked.
    for (const auto& [name, ids] : { std::make_pair("DIRECTIONAL", std::vector<int> { 3, 4, 5, 6, 23, 24, 21, 22 }),
                                     std::make_pair("BOX", std::vector<int> { 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }),
                                     std::make_pair("BARNDOOR", std::vector<int> { 19, 20, 17, 18 }) })
    {
        juce::PopupMenu sub;
        sub.setLookAndFeel(&owner.look);
        bool holdsCurrent = false;
        for (const int id : ids)
        {
            // Not null, because the ids listed above lie within 3 to 24. An id outside that range
            // would need a check before replaceColour.
            auto icon = MakeTransitionIcon(id);
            if (id == c)
                icon->replaceColour(juce::Colours::white, TransitionsPanel::accent);
            juce::PopupMenu::Item item;
            item.itemID = id;
            item.isTicked = id == c;
            item.image = std::move(icon);
            sub.addItem(std::move(item));
            sub.addSeparator();
            // Carries the tick up to the submenu's own entry, so the path to the current wipe can
            // be followed from the closed levels.
            holdsCurrent = holdsCurrent || id == c;
        }
        wipe.addSubMenu(name, sub, true, nullptr, holdsCurrent);
        wipe.addSeparator();
    }
    menu.addSubMenu("WIPE", wipe, true, nullptr, type.get() == CambrelInfo::TransitionType::wipe);
    menu.addSeparator();
    return menu;
}

void TransitionsPanel::TypeSelector::Choose(int id)
{
    // The menu returns 0 when it is dismissed without a choice; ofId would turn that into its
    // default and overwrite the current transition.
    if (id == 0)
        return;
    const auto choice = TransitionChoice::ofId(id);
    // The three values are set one after the other, so slots can run while the new type still
    // stands beside the old subtype or flag. The set is complete only after the last line. Id 8,
    // for example, sets wipe, subtype 4 and inverted.
    type.set(choice.type);
    subType.set(choice.subType);
    invert.set(choice.invert);
}

void TransitionsPanel::TypeSelector::mouseDown(const juce::MouseEvent&)
{
    ShowMenu();
}

// The spoken value names only the family: ids 3 to 24 all read as "WIPE", whatever their shape or
// direction.
std::unique_ptr<juce::AccessibilityHandler> TransitionsPanel::TypeSelector::createAccessibilityHandler()
{
    return AccessibleControl::selector(juce::translate("Transition"), [this] { ShowMenu(); },
                                       [this] {
                                           const int c = TransitionChoice::CurrentChoiceId(type.get(), subType.get(), invert.get());
                                           return juce::String(c == 1 ? "FADE" : c == 2 ? "DIP BLACK" : "WIPE");
                                       })
        .handlerFor(*this);
}

void TransitionsPanel::TypeSelector::ShowMenu()
{
    // The menu is asynchronous, and the panel with its selector may be gone by the time an item is
    // picked. The safe pointer then turns the callback into a no-op.
    juce::Component::SafePointer<TypeSelector> self(this);
    // The menu is placed against the whole panel, not against the selector, which is just 9 wide.
    BuildMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&owner), [self](int id) {
        if (self != nullptr)
            self->Choose(id);
    });
}

void TransitionsPanel::TypeSelector::paint(juce::Graphics& g)
{
    chevron->drawWithin(g, juce::Rectangle<float>((float) (getWidth() - 9) / 2.0f, (float) (getHeight() - 5) / 2.0f, 9.0f, 5.0f),
                        juce::RectanglePlacement::centred, 1.0f);
}

// ---- Panel -------------------------------------------------------------------------------------

TransitionsPanel::TransitionsPanel(Session& s, Property_Base<BaseSessionInfo::UID>& t)
    : session(s), target(t), timeIcon(transitions::stopwatchDrawing())
{
    // Holds only as long as paint covers the full bounds, corners included.
    setOpaque(true);
    setLookAndFeel(&look);
    timeLabel.setFont(makeCambrelFont(18.0f));
    timeLabel.setColour(juce::Label::textColourId, accent);
    timeLabel.setJustificationType(juce::Justification::centred);
    // A press on the time goes through the label to the panel, where it lies right of the
    // pictogram area and does nothing.
    timeLabel.setInterceptsMouseClicks(false, false);
    using Drawing = std::unique_ptr<juce::Drawable> (*)();
    for (const auto& [button, drawing] : { std::make_pair(&minusButton, Drawing(&transitions::minusDrawing)),
                                           std::make_pair(&plusButton, Drawing(&transitions::plusDrawing)) })
    {
        // Two separate drawings, because the on and off images are recoloured separately. Both
        // backgrounds are transparent, which leaves only the sign itself to be seen.
        auto off = drawing();
        auto on = drawing();
        button->offColour = juce::Colours::transparentBlack;
        button->onColour = juce::Colours::transparentBlack;
        setButtonImagesRecoloured(*button, off, on, accent, accent, accent.darker(0.3f));
        button->addListener(this);
        addAndMakeVisible(*button);
    }
    minusButton.setTitle(juce::translate("Shorter transition"));
    plusButton.setTitle(juce::translate("Longer transition"));
    addAndMakeVisible(typeSelector);
    addAndMakeVisible(separator);
    addAndMakeVisible(timeLabel);
    // Gives the panel an icon from the selector's initial values, as no device has been bound yet.
    UpdateTypeIcon();
    // Binds on the first change of the current device, not at once.
    targetConnection = target.changed.connect(&TransitionsPanel::OnTargetChanged, this);
}

TransitionsPanel::~TransitionsPanel()
{
    minusButton.removeListener(this);
    plusButton.removeListener(this);
    // The look is a member of this panel, so the component has to let go of it before it is
    // destroyed.
    setLookAndFeel(nullptr);
}

void TransitionsPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // Comes before the check for a console, so that the previous device can no longer change the
    // panel even when no new one takes its place.
    connections.clear();
    // No console: unbound, the last texts stay; a menu choice then changes only the selector.
    auto* info = presentCambrelInfo(session, uid);
    if (info == nullptr)
        return;
    connections.emplace_back(info->transitionTime.changed.connect(&TransitionsPanel::OnTransitionTimeChanged, this));
    // The links are kept in the same list as the slots, so one clear() cuts both on the next
    // device change.
    chain(info->transition, typeSelector.type, &connections);
    chain(info->transitionData, typeSelector.subType, &connections);
    chain(info->invertWipe, typeSelector.invert, &connections);
    // The icon is worked out from the selector, so it follows the selector's copies: a slot on
    // the record itself would run before the link has brought the new value over.
    connections.emplace_back(typeSelector.type.changed.connect([this](CambrelInfo::TransitionType) { UpdateTypeIcon(); }));
    connections.emplace_back(typeSelector.subType.changed.connect([this](CambrelInfo::TransitionSubType) { UpdateTypeIcon(); }));
    connections.emplace_back(typeSelector.invert.changed.connect([this](bool) { UpdateTypeIcon(); }));
    // Slots run on later changes only, so the values already in the record are shown by hand once.
    OnTransitionTimeChanged(info->transitionTime.get());
    UpdateTypeIcon();
}

// Milliseconds are shown as seconds with one decimal, so 1500 reads "1.5". Each button is switched
// off at its own end of the range: minus at 0, plus from maxTimeMs on.
void TransitionsPanel::OnTransitionTimeChanged(int ms)
{
    timeLabel.setText(juce::String::formatted("%.1f", ms / 1000.0), juce::dontSendNotification);
    minusButton.setEnabled(ms > 0);
    plusButton.setEnabled(ms < maxTimeMs);
}

void TransitionsPanel::buttonClicked(juce::Button* button)
{
    if (button != &minusButton && button != &plusButton)
        return;
    // Without a present console nothing is written: the shared default record stays as it is.
    auto* info = presentCambrelInfo(session, target.get());
    if (info == nullptr)
        return;
    // Worked out in long long, so that adding the step cannot overflow an int, and limited before
    // the cast back. A time less than one step above 0 goes to 0, and one less than a step below
    // maxTimeMs goes to maxTimeMs. The label is not touched here: it follows through
    // OnTransitionTimeChanged.
    const long long t = info->transitionTime.get();
    const long long next = button == &minusButton ? std::max(0LL, t - timeStepMs) : std::min((long long) maxTimeMs, t + timeStepMs);
    info->transitionTime.set((int) next);
}

// Has to run after each change of the selector's type, subtype or flag, since typeChoice and
// typeIcon are copies worked out from them and paint uses the stored icon.
void TransitionsPanel::UpdateTypeIcon()
{
    // The selector carries the console's values while bound and its own last ones otherwise.
    typeChoice = TransitionChoice::CurrentChoiceId(typeSelector.type.get(), typeSelector.subType.get(),
                                                   typeSelector.invert.get());
    typeIcon = MakeTransitionIcon(typeChoice);
    if (typeIcon != nullptr)
        typeIcon->replaceColour(juce::Colours::white, accent);
    repaint();    AccessibleControl::changed(typeSelector);
}

void TransitionsPanel::paint(juce::Graphics& g)
{
    // Opaque: the corners outside the rounding take the scene builder's grey.
    g.fillAll(juce::Colour(0xff2c2c2c));
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.0f);
    // The icon's place runs from 9 to 54 and the chevron follows at 65. The stopwatch further down
    // ends at 147, exactly where resized starts the time label.
    if (typeIcon != nullptr)
        typeIcon->drawWithin(g, juce::Rectangle<float>(9.0f, (float) (getHeight() - 35) / 2.0f, 45.0f, 35.0f),
                             juce::RectanglePlacement::centred, 1.0f);
    timeIcon->drawWithin(g, juce::Rectangle<float>(135.0f, (float) (getHeight() - 14) / 2.0f, 12.0f, 14.0f),
                         juce::RectanglePlacement::centred, 1.0f);
}

void TransitionsPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Cuts a rectangle to the panel's width and leaves its vertical extent alone. At a width of 70
    // the selector shrinks from 9 to 5, and the separator at 85 becomes empty.
    auto clip = [w](juce::Rectangle<int> r) { return r.getIntersection({ 0, r.getY(), w, r.getHeight() }); };
    typeSelector.setBounds(clip({ 65, 0, 9, h }));
    separator.setBounds(clip({ 85, (h - 37) / 2, 1, 37 }));
    minusButton.setBounds(clip({ 97, (h - 23) / 2, 27, 23 }));
    // Plus keeps 11 free at the right edge (38 - 27), and the label fills what lies between. At a
    // width of 250 plus starts at 212 and the label is 65 wide; at 185 or less the label has no
    // width.
    const int plusX = std::max(0, w - 38);
    plusButton.setBounds(clip({ plusX, (h - 23) / 2, 27, 23 }));
    timeLabel.setBounds(147, 0, std::max(0, plusX - 147), h);
}

void TransitionsPanel::mouseDown(const juce::MouseEvent& e)
{
    // The whole pictogram area opens the menu.
    if (juce::roundToInt(e.getMouseDownPosition().x) <= 73)
        typeSelector.mouseDown(e.getEventRelativeTo(&typeSelector));
}

void TransitionsPanel::mouseUp(const juce::MouseEvent& e)
{
    // Tests where the press began, not where the pointer is now, so the selector that was given
    // the press also gets its release after a drag out of the area. The limit has to match the one
    // in mouseDown; 73 is the selector's last column, 65 + 9 - 1.
    if (juce::roundToInt(e.getMouseDownPosition().x) <= 73)
        typeSelector.mouseUp(e.getEventRelativeTo(&typeSelector));
}
