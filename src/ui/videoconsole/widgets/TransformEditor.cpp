/*
 * Lets the user place, size and crop one layer by dragging it or by typing numbers. The editor's
 * transform property is the one shared state: the positioner, the scalers and the number fields
 * are all built on it, and its change signal brings the new numbers back to the fields. When the
 * positioner's bounds change, the editor re-centres the handles and the floating bar, which are
 * children of the scene builder while shown. Snap guides and edge distances are drawn on top, from
 * properties that the drags set.
 */
#include "ui/videoconsole/widgets/TransformEditor.h"

#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelSceneBuilderComponent.h"
#include "ui/videoconsole/widgets/TransformSnapping.h"
#include "videoconsole/model/PropertyLinks.h"

namespace transform_editor {
namespace {

const juce::Rectangle<int> pictureFrame { 0, 0, transform_snapping::frameWidth, transform_snapping::frameHeight };
const juce::Colour cyan { 0xFF1FD6EF };
const juce::Colour safeArea { 0xFFFFDF37u };
const juce::Colour snapGuide { 0xFFFF0000u };

// Replaces the destination only. The crop stays, so the same part of the source is shown at the
// new place or size.
CambrelInfo::TransformInfo withDestination(const CambrelInfo::TransformInfo& t, juce::Rectangle<int> d)
{
    return { t.rect1, t.rect2, d };
}

// A resize about the centre with the aspect unlocked: the layer is clipped to the part of the
// source picture that lies within the frame, and the crop follows so the picture stays put.
CambrelInfo::TransformInfo cropAbout(const CambrelInfo::TransformInfo& t, juce::Rectangle<int> r)
{
    // The mapping and the outline both come from the transform before the change; that is what
    // keeps the picture still while the body's edges move.
    const auto toCrop = TransformDestinationToCrop(t);
    auto outline = TransformSourceOutline(t);
    auto visible = juce::Rectangle<int>::leftTopRightBottom(int(std::nearbyint(outline.getX())), int(std::nearbyint(outline.getY())),
                                                            int(std::nearbyint(outline.getRight())),
                                                            int(std::nearbyint(outline.getBottom())));
    // intersectRectangle clips its argument, not the object it is called on. With an outline from
    // -100 to 1500, visible becomes 0 to 1500, and a requested 1400 to 1600 is then cut to 1400 to
    // 1500.
    pictureFrame.intersectRectangle(visible);
    visible.intersectRectangle(r);
    return { t.rect1, r.toFloat().transformedBy(toCrop), r };
}

// Fills the whole field grey and then all but a one pixel rim black, which leaves a thin border.
void paintField(juce::Graphics& g, juce::Component& c)
{
    g.setColour(juce::Colour(0xFF6C6C6C));
    g.fillRoundedRectangle(c.getLocalBounds().toFloat(), 3.0f);
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(juce::Rectangle<float>(1.0f, 1.0f, float(juce::jmax(0, c.getWidth() - 2)),
                                                  float(juce::jmax(0, c.getHeight() - 2))),
                           3.0f);
}

std::unique_ptr<juce::Drawable> linkGlyph(juce::Colour colour)
{
    juce::Path p;
    // Squares of 8 with a corner radius of 4 are full circles; the two touch at x 8.5 like links
    // of a chain. They are turned into outlines first because the drawable fills its path.
    p.addRoundedRectangle(0.5f, 0.5f, 8.0f, 8.0f, 4.0f);
    p.addRoundedRectangle(8.5f, 0.5f, 8.0f, 8.0f, 4.0f);
    juce::Path stroked;
    juce::PathStrokeType(1.5f).createStrokedPath(stroked, p);
    auto d = std::make_unique<juce::DrawablePath>();
    d->setPath(stroked);
    d->setFill(colour);
    return d;
}

std::unique_ptr<juce::Drawable> moveGlyph()
{
    juce::Path p;
    juce::Path ring;
    ring.addEllipse(2.0f, 2.0f, 12.0f, 12.0f);
    // createStrokedPath replaces what its destination holds, so the ring has to go into p before
    // the dot and the four arrowheads are added.
    juce::PathStrokeType(1.0f).createStrokedPath(p, ring);
    p.addEllipse(6.5f, 6.5f, 3.0f, 3.0f);
    p.addTriangle(8.0f, 0.0f, 6.0f, 2.5f, 10.0f, 2.5f);
    p.addTriangle(8.0f, 16.0f, 6.0f, 13.5f, 10.0f, 13.5f);
    p.addTriangle(0.0f, 8.0f, 2.5f, 6.0f, 2.5f, 10.0f);
    p.addTriangle(16.0f, 8.0f, 13.5f, 6.0f, 13.5f, 10.0f);
    auto d = std::make_unique<juce::DrawablePath>();
    d->setPath(p);
    d->setFill(juce::Colour(0xFFB7B7B7));
    return d;
}

} // namespace
} // namespace transform_editor

namespace ted = transform_editor;

// The number is turned into text only when somebody asks, so a drag that changes it many times
// between two paints builds no strings for the steps in between.
juce::var NumberFieldText::getValue() const
{
    return hasNumber ? juce::var(juce::String(number)) : typed;
}

void NumberFieldText::setValue(const juce::var& text)
{
    // (As a plain value holds a text: a new one is announced, one already held is not.)
    if (!hasNumber && text.equalsWithSameType(typed))
        return;
    // While a number is shown even the same digits count as new: 100 on show and "100" typed is
    // still announced. The flag drops before the message goes out, so a listener that asks for the
    // value gets the typed text.
    hasNumber = false;
    typed = text;
    sendChangeMessage(false);
}

// Puts a number in the field without announcing it, so the value's listeners, the label among
// them, hear nothing and the caller has to see to the repaint.
void NumberFieldText::show(juce::Label& field, NumberFieldText& text, int n)
{
    // An open editor is closed and what was typed in it discarded, so that it cannot later
    // overwrite the number stored below.
    if (field.isBeingEdited())
        field.hideEditor(true);
    text.hasNumber = true;
    text.number = n;
}

void NumberFieldText::attach(juce::Label& field, NumberFieldText& text)
{
    // The juce::Value takes a counted reference to text, which must therefore live on the heap.
    // From here on the label reads through getValue and its edits arrive in setValue.
    field.getTextValue().referTo(juce::Value(&text));
}

XSpinner::XSpinner(Property_Base<CambrelInfo::TransformInfo>& t, Property_Base<int>& x) : Spinner<int>(x, "X", 1), transform(t)
{
    NumberFieldText::attach(valueLabel, *text);
    // These amounts are as large as the frame, so a layer that fits in it has to stay wholly
    // inside rather than hang over an edge.
    constrainer.setMinimumOnscreenAmounts(1080, 1920, 1080, 1920);
    property.set(transform.get().rect3.getX());
    UpdateText();
}

// Moves the layer sideways without resizing it. In a frame 1920 wide, a layer of width 400 asked
// to go to 1800 ends at 1520.
void XSpinner::SetValue(int v)
{
    const auto& value = transform.get();
    const auto D = value.rect3;
    juce::Rectangle<int> r { v, D.getY(), D.getWidth(), D.getHeight() };
    // With all four stretching flags false the constrainer shifts the rectangle back instead of
    // shrinking it; only its x is used afterwards.
    constrainer.checkBounds(r, D, ted::pictureFrame, false, false, false, false);
    transform.set(ted::withDestination(value, D.withX(r.getX())));
}

// (Within the picture frame, where SetValue keeps it.)
AccessibleControl::Range XSpinner::ValueRange() const { return { 0.0, (double) transform_snapping::frameWidth, 1.0 }; }
void XSpinner::ChangeBy(int steps) { SetValue(property.get() + steps); }
void XSpinner::UpdateText()
{
    // (Repainted with the bar: see TransformEditor::placeHandles.)
    NumberFieldText::show(valueLabel, *text, property.get());
}

YSpinner::YSpinner(Property_Base<CambrelInfo::TransformInfo>& t, Property_Base<int>& y) : Spinner<int>(y, "Y", 1), transform(t)
{
    NumberFieldText::attach(valueLabel, *text);
    constrainer.setMinimumOnscreenAmounts(1080, 1920, 1080, 1920);
    property.set(transform.get().rect3.getY());
    UpdateText();
}

// The vertical twin of XSpinner::SetValue: in a frame 1080 high, a layer of height 300 can go no
// lower than y 780. The crop is left alone.
void YSpinner::SetValue(int v)
{
    const auto& value = transform.get();
    const auto D = value.rect3;
    juce::Rectangle<int> r { D.getX(), v, D.getWidth(), D.getHeight() };
    constrainer.checkBounds(r, D, ted::pictureFrame, false, false, false, false);
    transform.set(ted::withDestination(value, D.withY(r.getY())));
}

// (Within the picture frame, where SetValue keeps it.)
AccessibleControl::Range YSpinner::ValueRange() const { return { 0.0, (double) transform_snapping::frameHeight, 1.0 }; }
void YSpinner::ChangeBy(int steps) { SetValue(property.get() + steps); }
void YSpinner::UpdateText()
{
    // (Repainted with the bar: see TransformEditor::placeHandles.)
    NumberFieldText::show(valueLabel, *text, property.get());
}

WSpinner::WSpinner(Property_Base<CambrelInfo::TransformInfo>& t, Property_Base<bool>& locked, Property_Base<int>& width)
    : Spinner<int>(width, "W", 2), transform(t), aspectLocked(locked)
{
    NumberFieldText::attach(valueLabel, *text);
    property.set(transform.get().rect3.getWidth());
}

// Resizes about the layer's centre in one of two ways. Locked, the height follows and the crop
// stays, so the picture scales; unlocked, the height stays and the crop changes, so more or less
// of the picture shows.
void WSpinner::SetValue(int v)
{
    const auto value = transform.get();
    const auto D = value.rect3;
    if (aspectLocked.get())
    {
        // A 400 x 200 layer set to width 600 gets height 300, and its corner moves 100 left and 50
        // up to hold the centre. What passes the frame is then cut off.
        const int nh = int(float(v) * (float(D.getHeight()) / float(D.getWidth())));
        juce::Rectangle<int> r { D.getX() + (D.getWidth() - v) / 2, D.getY() + (D.getHeight() - nh) / 2, v, nh };
        ted::pictureFrame.intersectRectangle(r);
        transform.set(ted::withDestination(value, r));
        return;
    }
    // The upper limit is the room between the layer's left edge and the frame's right: at x 1500
    // it is 420. cropAbout can cut the result further where the source picture ends.
    const int nw = v < 10 ? 10 : juce::jmin(1920 - D.getX(), v);
    transform.set(ted::cropAbout(value, { D.getX() + (D.getWidth() - nw) / 2, D.getY(), nw, D.getHeight() }));
}

// (Within the picture frame, where SetValue keeps it.)
AccessibleControl::Range WSpinner::ValueRange() const { return { 10.0, (double) transform_snapping::frameWidth, 2.0 }; }
// Steps go by two so that each side moves by a whole pixel; an odd change would lose its half in
// the integer division and shift the centre.
void WSpinner::ChangeBy(int steps) { SetValue(property.get() + 2 * steps); }
void WSpinner::UpdateText()
{
    // (Repainted with the bar: see TransformEditor::placeHandles.)
    NumberFieldText::show(valueLabel, *text, property.get());
}

HSpinner::HSpinner(Property_Base<CambrelInfo::TransformInfo>& t, Property_Base<bool>& locked, Property_Base<int>& height)
    : Spinner<int>(height, "H", 2), transform(t), aspectLocked(locked)
{
    NumberFieldText::attach(valueLabel, *text);
    property.set(transform.get().rect3.getHeight());
}

// Mirrors WSpinner::SetValue with the roles of the sides swapped, including the choice between
// scaling and cropping.
void HSpinner::SetValue(int v)
{
    const auto value = transform.get();
    const auto D = value.rect3;
    if (aspectLocked.get())
    {
        // A 400 x 200 layer set to height 100 becomes 200 wide and moves 100 right and 50 down,
        // around the same centre.
        const int nw = int(float(v) * (float(D.getWidth()) / float(D.getHeight())));
        juce::Rectangle<int> r { D.getX() + (D.getWidth() - nw) / 2, D.getY() + (D.getHeight() - v) / 2, nw, v };
        ted::pictureFrame.intersectRectangle(r);
        transform.set(ted::withDestination(value, r));
        return;
    }
    // At y 900 the height can reach 180, the room left down to 1080.
    const int nh = v < 10 ? 10 : juce::jmin(1080 - D.getY(), v);
    transform.set(ted::cropAbout(value, { D.getX(), D.getY() + (D.getHeight() - nh) / 2, D.getWidth(), nh }));
}

// (Within the picture frame, where SetValue keeps it.)
AccessibleControl::Range HSpinner::ValueRange() const { return { 10.0, (double) transform_snapping::frameHeight, 2.0 }; }
void HSpinner::ChangeBy(int steps) { SetValue(property.get() + 2 * steps); }
void HSpinner::UpdateText()
{
    // (Repainted with the bar: see TransformEditor::placeHandles.)
    NumberFieldText::show(valueLabel, *text, property.get());
}

XYSpinner::XYSpinner(Property_Base<CambrelInfo::TransformInfo>& transform) : xSpinner(transform, x), ySpinner(transform, y)
{
    chain(editing, xSpinner.dragging);
    chain(editing, ySpinner.dragging);
    addAndMakeVisible(xSpinner);
    addAndMakeVisible(ySpinner);
}

XYSpinner::~XYSpinner()
{
    // The chains are undone in the destructor's body, while the property and both spinners still
    // exist; members are destroyed only after it.
    unchain(editing, xSpinner.dragging);
    unchain(editing, ySpinner.dragging);
}

void XYSpinner::paint(juce::Graphics& g) { ted::paintField(g, *this); }

void XYSpinner::resized()
{
    xSpinner.setBounds(0, 0, getWidth() / 2, getHeight());
    // The second field takes the remainder, so an odd width leaves no gap: 121 splits into 60 and
    // 61.
    ySpinner.setBounds(getWidth() / 2, 0, getWidth() - getWidth() / 2, getHeight());
}

WHSpinner::WHSpinner(Property_Base<CambrelInfo::TransformInfo>& transform)
    : wSpinner(transform, aspectLocked, width), hSpinner(transform, aspectLocked, height)
{
    const auto plain = ted::linkGlyph(juce::Colour(0xFF383838));
    const auto on = ted::linkGlyph(ted::cyan);
    // The button keeps its own copies, so both glyphs may go at the end of the constructor. The
    // first four images are for the unlocked state, the last four for the locked one.
    linkButton.setImages(plain.get(), plain.get(), plain.get(), plain.get(), on.get(), on.get(), on.get(), on.get());
    // A click changes the property only; the button's look follows through lockConnection, as it
    // does when the lock is changed elsewhere.
    linkButton.onClick = [this] { aspectLocked.set(!aspectLocked.get()); };
    // The link is drawn as a glyph alone: a screen reader hears its name and whether it is on.
    linkButton.setTitle(juce::translate("Keep Aspect Ratio"));
    linkButton.setToggleable(true);
    chain(editing, wSpinner.dragging);
    chain(editing, hSpinner.dragging);
    addAndMakeVisible(wSpinner);
    addAndMakeVisible(hSpinner);
    addAndMakeVisible(linkButton);
    lockConnection = aspectLocked.changed.connect(
        [this](bool locked) { linkButton.setToggleState(locked, juce::dontSendNotification); });
}

WHSpinner::~WHSpinner()
{
    unchain(editing, wSpinner.dragging);
    unchain(editing, hSpinner.dragging);
}

void WHSpinner::paint(juce::Graphics& g) { ted::paintField(g, *this); }

void WHSpinner::resized()
{
    const int W = getWidth(), H = getHeight();
    // The link gets 20 pixels between the fields and the height field the remainder: a width of
    // 155 splits into 67, 20 and 68.
    const int a = juce::jmin(W, (W - 20) / 2);
    wSpinner.setBounds(0, 0, a, H);
    const int b = juce::jmin(W - a, 20);
    linkButton.setBounds(a, 0, b, H);
    hSpinner.setBounds(a + b, 0, W - a - b, H);
}

TransformFloatingEditor::Button::Button() : juce::Button({})
{
    offImage = ted::moveGlyph();
    onImage = TransformPositioner::makeContentGlyph();
}

void TransformFloatingEditor::Button::paintButton(juce::Graphics& g, bool, bool)
{
    g.setColour(juce::Colour(0xFFB7B7B7));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.0f);
    g.setColour(juce::Colour(0xFF383838));
    g.fillRoundedRectangle(juce::Rectangle<float>(1.0f, 1.0f, float(juce::jmax(0, getWidth() - 2)), float(juce::jmax(0, getHeight() - 2))),
                           3.0f);
    // The toggle state picks the glyph: on means that the handles move the content, off that they
    // move the layer.
    auto& image = getToggleState() ? onImage : offImage;
    image->drawWithin(g, juce::Rectangle<float>(5.0f, 5.0f, float(getWidth() - 10), float(getHeight() - 10)),
                      juce::RectanglePlacement::centred, 1.0f);
}

TransformFloatingEditor::TransformFloatingEditor(Property_Base<CambrelInfo::TransformInfo>& transform,
                                                 Property_Base<TransformEditModeType>& editMode, Property_Base<bool>& editing)
    : xySpinner(std::make_unique<XYSpinner>(transform)), whSpinner(std::make_unique<WHSpinner>(transform))
{
    // The handler holds editMode by reference, so that property must outlive the bar. It flips the
    // property and leaves the button's state to modeConnection.
    modeButton.onClick = [&editMode] {
        editMode.set(editMode.get() == TransformEditModeType::normal ? TransformEditModeType::content
                                                                     : TransformEditModeType::normal);
    };
    // A glyph alone says which of the two the handles move: a screen reader hears its name and
    // whether the content is being moved.
    modeButton.setTitle(juce::translate("Move Content"));
    modeButton.setToggleable(true);
    addAndMakeVisible(modeButton);
    chain(editing, xySpinner->editing, &links);
    addAndMakeVisible(*xySpinner);
    chain(editing, whSpinner->editing, &links);
    addAndMakeVisible(*whSpinner);
    // The four fields follow the layer's place and size, and each shows its own number (see
    // UpdateText); one listener for the four, as a move changes the place and a resize the size.
    transformConnection = transform.changed.connect([this](const CambrelInfo::TransformInfo& v) {
        xySpinner->x.set(v.rect3.getX());
        xySpinner->y.set(v.rect3.getY());
        whSpinner->width.set(v.rect3.getWidth());
        whSpinner->height.set(v.rect3.getHeight());
    });
    modeConnection = editMode.changed.connect([this](TransformEditModeType m) {
        modeButton.setToggleState(m == TransformEditModeType::content, juce::dontSendNotification);
    });
    // modeConnection reports later changes only, so the state at the start is copied once by hand.
    modeButton.setToggleState(editMode.get() == TransformEditModeType::content, juce::dontSendNotification);
    setSize(311, 26);
}

TransformFloatingEditor::~TransformFloatingEditor() = default;

void TransformFloatingEditor::resized()
{
    const int W = getWidth(), H = getHeight();
    // Each part takes its fixed size or what is left, so none gets a negative width. At the usual
    // 311 the parts are 28, 4, 120, 4 and 155; at 100 they are 28, 4, 68, 0 and 0.
    const int bw = juce::jmin(W, 28);
    modeButton.setBounds(0, 0, bw, H);
    const int g1 = juce::jmin(W - bw, 4);
    const int xw = juce::jmin(W - bw - g1, 120);
    xySpinner->setBounds(bw + g1, 0, xw, H);
    const int g2 = juce::jmin(W - bw - g1 - xw, 4);
    whSpinner->setBounds(bw + g1 + xw + g2, 0, W - (bw + g1 + xw + g2), H);
}

TransformEditor::TransformEditor()
{
    // The positioner is made first because each scaler is given a pointer to it.
    positioner = std::make_unique<TransformPositioner>(transform, editing, editMode, snapTargets, guides, snapSuspended, dragEdges);
    // Justification flags: 9 is top and left, 10 top and right, 17 bottom and left, 18 bottom and
    // right, 36 centred both ways. The order must match the cursors set below and the centres in
    // placeHandles.
    const int corners[] = { 9, 10, 36, 36, 36, 36, 17, 18 };
    for (size_t i = 0; i < scalers.size(); ++i)
        scalers[i] = std::make_unique<TransformScaler>(transform, editing, snapTargets, guides, snapSuspended, dragEdges,
                                                       positioner.get(), corners[i]);
    floatingEditor = std::make_unique<TransformFloatingEditor>(transform, editMode, editing);

    positioner->setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    addAndMakeVisible(*positioner);

    using MC = juce::MouseCursor;
    scalers[0]->setMouseCursor(MC::TopLeftCornerResizeCursor);
    scalers[1]->setMouseCursor(MC::TopRightCornerResizeCursor);
    scalers[6]->setMouseCursor(MC::BottomLeftCornerResizeCursor);
    scalers[7]->setMouseCursor(MC::BottomRightCornerResizeCursor);
    // Handles 2 to 5 sit in the middle of the edges and are for show: the mouse passes through
    // them to whatever lies below.
    for (size_t i = 2; i < 6; ++i)
        scalers[i]->setInterceptsMouseClicks(false, false);

    // The editor is as large as the output frame, so its local coordinates are frame pixels and
    // paint can print line lengths as they are.
    setSize(ted::pictureFrame.getWidth(), ted::pictureFrame.getHeight());

    shownConnection = shown.changed.connect(&TransformEditor::OnShownChanged, this);
    draggingConnection = positioner->dragging.changed.connect([this](bool) { repaint(); });
    edgesConnection = dragEdges.changed.connect([this](const juce::Justification&) { repaint(); });
    guidesConnection = guides.changed.connect([this](const SnapGuides&) { repaintEditingAids(); });
    setVisible(false);
}

TransformEditor::~TransformEditor()
{
    // The scalers hold a plain pointer to the positioner, so they go before it.
    floatingEditor.reset();
    for (auto& s : scalers)
        s.reset();
    positioner.reset();
}

// Moves the handles and the bar into the scene builder when shown and takes them out when hidden.
// As children of the editor they would be clipped at the picture's edge, where a layer often
// reaches.
void TransformEditor::OnShownChanged(bool v)
{
    if (auto* builder = findParentComponentOfClass<CambrelSceneBuilderComponent>())
    {
        for (auto& s : scalers)
        {
            if (v)
                builder->addAndMakeVisible(*s);
            else
                builder->removeChildComponent(s.get());
        }
        if (v)
            builder->addAndMakeVisible(*floatingEditor);
        else
            builder->removeChildComponent(floatingEditor.get());
    }
    // Done outside the branch above, so visibility follows the property even when no builder is
    // found.
    for (auto& s : scalers)
        s->setVisible(v);
    floatingEditor->setVisible(v);
    setVisible(v);
    // Handles are otherwise placed only when the positioner's bounds change, so a move of the
    // editor itself while hidden is caught up with here.
    if (v)
        placeHandles();
}

void TransformEditor::parentHierarchyChanged()
{
    // A repaint asked for under the old parent may never be painted; left set, the flag would
    // block later requests.
    aidsRepaintPending = false;
    // Kept so that placeHandles need not search the parents on each drag step. It is null outside
    // a scene builder, and placeHandles then does nothing.
    builder = findParentComponentOfClass<CambrelSceneBuilderComponent>();
    if (!shown.get())
        setVisible(false);
}

void TransformEditor::childBoundsChanged(juce::Component* c)
{
    if (c != positioner.get())
        return;
    placeHandles();
    repaintEditingAids();
}

void TransformEditor::repaintEditingAids()
{
    // (Hidden, the editor draws nothing: the preview under it still draws the guides.)
    if (!isVisible())
    {
        if (auto* parent = getParentComponent())
            parent->repaint(getBoundsInParent());
        return;
    }
    // Several pointer events between two frames share one repaint; paint clears the flag, and so
    // do a change of visibility and of parents.
    if (aidsRepaintPending)
        return;
    aidsRepaintPending = true;
    repaint();
}

void TransformEditor::visibilityChanged()
{
    aidsRepaintPending = false;
}

void TransformEditor::placeHandles()
{
    if (builder == nullptr)
        return;
    // The positioner and the handles have different parents, so positions are worked out on screen
    // and converted to the builder's coordinates at the end.
    const auto S = positioner->getScreenBounds();
    const int W = juce::jmax(S.getWidth() - 4, 0), H = juce::jmax(S.getHeight() - 4, 0);
    const int left = S.getX() + 2, top = S.getY() + 2, cx = left + W / 2, cy = top + H / 2;
    const juce::Point<int> centres[] = { { left, top },     { left + W, top }, { cx, top },          { cx, top + H },
                                         { left, cy },      { left + W, cy },  { left, top + H },    { left + W, top + H } };
    for (size_t i = 0; i < scalers.size(); ++i)
        scalers[i]->setCentrePosition(builder->getLocalPoint(nullptr, centres[i]));

    const auto Ed = getScreenBounds();
    const int bw = floatingEditor->getWidth(), bh = floatingEditor->getHeight();
    // The bar is centred under the body but held within the editor's sides: 311 wide, with the
    // editor starting at 100 and the body centred at 200, its centre moves to 255.
    int barX = cx;
    if (barX - bw / 2 < Ed.getX())
        barX += Ed.getX() - (barX - bw / 2);
    if (barX + bw / 2 > Ed.getRight())
        barX -= barX + bw / 2 - Ed.getRight();
    // The bar sits 10 pixels below the body, or 10 above when it would pass the editor's bottom.
    // With cy 500, H 200 and bh 26 its centre is at 623, and flipped at 377.
    int barY = cy + (bh + H) / 2 + 10;
    if (barY + bh / 2 > Ed.getBottom())
        barY = barY - (H + bh) - 20;
    // The bar's numbers are the body's place and size, so they change only when the body moves
    // or is resized, which brings the handles and the bar here: a bar that moves with the body is
    // repainted where it goes, one that stays (held in the picture) is repainted for its new
    // numbers. Without a builder the bar is nowhere to be seen.
    const auto barAt = floatingEditor->getPosition();
    floatingEditor->setCentrePosition(builder->getLocalPoint(nullptr, juce::Point<int>(barX, barY)));
    if (floatingEditor->getPosition() == barAt)
        floatingEditor->repaint();
}

// Draws into the given preview rectangle, not the editor's own bounds, and reads only the guides,
// so it can serve a preview while the editor is hidden.
void TransformEditor::paintEditingAids(juce::Graphics& g, juce::Rectangle<int> preview, bool safeArea) const
{
    if (safeArea)
    {
        g.setColour(ted::safeArea);
        // Margins of 5 percent: a 1920 x 1080 preview gets 96 and 54 pixels, which leaves a box of
        // 1728 x 972.
        const int mx = int(float(preview.getWidth()) * 0.05f), my = int(float(preview.getHeight()) * 0.05f);
        const int w = juce::jmax(0, preview.getWidth() - 2 * mx), h = juce::jmax(0, preview.getHeight() - 2 * my);
        const int x = preview.getX() + mx, y = preview.getY() + my;
        g.drawRect(x, y, w, h, 6);
        const float cx = float(x) + float(w) / 2, cy = float(y) + float(h) / 2;
        const float l = float(x), t = float(y), r = float(x + w), b = float(y + h);
        // Each tick is 50 long and runs 22 out and 28 in, which centres it on the 6 pixel border,
        // as drawRect draws that border inwards from the edge.
        g.drawLine(l - 22, cy, l + 28, cy, 6.0f);
        g.drawLine(r - 28, cy, r + 22, cy, 6.0f);
        g.drawLine(cx, t - 22, cx, t + 28, 6.0f);
        g.drawLine(cx, b - 28, cx, b + 22, 6.0f);
    }
    // (Made here, once a frame, from what the last pointer event snapped to.)
    const auto path = guides.get().path();
    if (! path.isEmpty())
    {
        g.setColour(ted::snapGuide);
        g.fillPath(path);
    }
}

void TransformEditor::paint(juce::Graphics& g)
{
    // Cleared before the early return below; otherwise a paint with no edge being dragged would
    // leave later requests blocked.
    aidsRepaintPending = false;
    const int edges = dragEdges.get().getFlags();
    if (edges == 0)
        return;
    const auto b = positioner->getBounds().toFloat();
    const float cx = b.getX() + b.getWidth() * 0.5f, cy = b.getY() + b.getHeight() * 0.5f;
    const float EW = float(getWidth()), EH = float(getHeight());

    // A line left at zero length means that no edge is dragged on that axis, and the length checks
    // below then drop its label. A corner drag such as 9 sets both lines.
    juce::Line<float> vertical { 0, 0, 0, 0 }, horizontal { 0, 0, 0, 0 };
    if (edges & juce::Justification::top)
        vertical = { cx, 0, cx, b.getY() };
    else if (edges & juce::Justification::bottom)
        vertical = { cx, EH, cx, b.getBottom() };
    if (edges & juce::Justification::left)
        horizontal = { 0, cy, b.getX(), cy };
    else if (edges & juce::Justification::right)
        horizontal = { EW, cy, b.getRight(), cy };

    g.setColour(ted::cyan);
    g.setFont(makeCambrelFont(30.0f));
    juce::Path lines;
    lines.addLineSegment(vertical, 1.5f);
    // Short distances get a line but no number; the horizontal limit is higher because the text
    // runs along that line.
    if (vertical.getLength() >= 50.0f)
    {
        const auto m = vertical.getPointAlongLineProportionally(0.5f).toInt();
        // The box is centred on the line's middle in height and starts 5 pixels to its right: for
        // a line from 0 to 200 it spans 25 to 175.
        g.drawText(juce::String(int(vertical.getLength())) + "px", juce::Rectangle<int>(m.x + 5, m.y - 75, 150, 150),
                   juce::Justification::centredLeft, true);
    }
    lines.addLineSegment(horizontal, 1.5f);
    if (horizontal.getLength() >= 90.0f)
    {
        const auto m = horizontal.getPointAlongLineProportionally(0.5f).toInt();
        // Centred in a box whose middle is 20 pixels above the line, so that the number does not
        // sit on it.
        g.drawText(juce::String(int(horizontal.getLength())) + "px", juce::Rectangle<int>(m.x - 75, m.y - 95, 150, 150),
                   juce::Justification::centred, true);
    }
    g.fillPath(lines);
}
