// One layer of the composition editor: its button with the drag handle and the edit and delete
// actions, and the media files dropped on it.
#include "ui/videoconsole/sceneeditor/CompositionPanel.h"

#include "core/DeviceText.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/videoconsole/CambrelArtwork.h"
#include "ui/videoconsole/CambrelFont.h"

namespace {

const juce::Colour layerLightGrey { 0xffb7b7b7 };
// A media drag is described by this prefix followed directly by the path of the file.
const juce::String mediaDragPrefix { "ZBLMEDIA#" };

// Three lines, 9 x 10, black.
constexpr const char* handleSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="10" viewBox="0 0 9 10">
<path fill="#000000" d="M0 0h9v2H0zm0 4h9v2H0zm0 4h9v2H0z"/></svg>)";

// Two opposed arrows, 14 x 16, white.
constexpr const char* editSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="14" height="16" viewBox="0 0 14 16">
<path fill="#FFFFFF" d="M3 0l3 4H4v6H2V4H0zm8 16l-3-4h2V6h2v6h2z"/></svg>)";

// A waste bin, 14 x 15, black.
constexpr const char* layerBinSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="14" height="15" viewBox="0 0 14 15">
<path fill="#000000" d="M5 0h4v1.5h5V3H0V1.5h5zM1.5 4h11l-1 11h-9zM4.5 6v7h1.2V6zm3.8 0v7h1.2V6z"/></svg>)";

// Returns null when the SVG gives no drawable. Equal colours skip the replacement, as for the edit
// icon that stays white.
std::unique_ptr<juce::Drawable> recoloured(const char* svg, juce::Colour from, juce::Colour to)
{
    auto d = cambrelArtwork::fromSvg(svg);
    if (d != nullptr && from != to)
        d->replaceColour(from, to);
    return d;
}

} // namespace

// `count` is taken once, when the button is made, and decides whether the layer can be moved. A
// button therefore fits only the list it was built for, and the panel makes new ones when the
// number of used layers changes.
CompositionPanel::LayerButton::LayerButton(juce::String l, juce::Colour c, Property_Base<bool>& allowChanges,
                                           Property_Base<int>& layoutProperty, juce::ComponentDragger& d,
                                           juce::ComponentBoundsConstrainer& cb, unsigned long count, int index)
    : layout(layoutProperty), dragger(d), constrainer(cb), label(std::move(l)), colour(c), layerCount(count),
      layerIndex(index)
{
    setComponentID(cambrelOutlinedStyle);
    // The click fires on the press, while the mouse button is still down. The panel's onClick
    // depends on this: it asks the current modifiers whether the right button is held.
    setTriggeredOnMouseDown(true);
    setColour(textColourOffId, layerLightGrey);
    setColour(textColourOnId, colour);
    setColour(buttonColourId, juce::Colours::black);
    setColour(buttonOnColourId, juce::Colours::black);
    getProperties().set("fontSizeKey", 14.0);
    getProperties().set("cornerSizeKey", 3.0);

    const auto black = juce::Colours::black;
    auto handleOff = recoloured(handleSvg, black, layerLightGrey);
    auto handleOn = recoloured(handleSvg, black, colour);
    // The first four images serve the untoggled states (normal, over, down, disabled) and the last
    // four the toggled ones, so the accent colour follows the toggle state alone. The button keeps
    // copies, so the local drawables may go out of scope.
    dragHandle.setImages(handleOff.get(), handleOff.get(), handleOff.get(), handleOff.get(), handleOn.get(),
                         handleOn.get(), handleOn.get(), handleOn.get());
    // The handle's toggle state mirrors the selection; a click on it must not flip it.
    dragHandle.setClickingTogglesState(false);
    addAndMakeVisible(dragHandle);

    auto editOff = recoloured(editSvg, juce::Colours::white, juce::Colours::white);
    auto editOn = recoloured(editSvg, juce::Colours::white, colour);
    editButton.setImages(editOff.get(), editOff.get(), editOff.get(), editOff.get(), editOn.get(), editOn.get(),
                         editOn.get(), editOn.get());
    editButton.onClick = [this] { editClicked(); };
    addAndMakeVisible(editButton);

    auto bin = recoloured(layerBinSvg, black, juce::Colour(0xfffb4c41));
    deleteButton.setImages(bin.get());
    deleteButton.onClick = [this] { deleteClicked(); };
    addAndMakeVisible(deleteButton);

    // Listening to nested children brings presses on the handle and the two actions to the mouse
    // methods below, which tell them apart by eventComponent.
    addMouseListener(this, true);
    selectedLink = selected.changed.connect(&LayerButton::OnSelectedChanged, this);
    sourceNameLink = sourceName.changed.connect(&LayerButton::OnSourceNameChanged, this);
    allowLink = allowChanges.changed.connect(&LayerButton::OnAllowChangesChanged, this);
    // The connection reports later changes only, so the present value is applied by hand. The text
    // below is set for the same reason.
    OnAllowChangesChanged(allowChanges.get());
    setButtonText(oneLineText(sourceName.get()));
}

CompositionPanel::LayerButton::~LayerButton()
{
    removeMouseListener(this);
}

// The actions belong to a custom layout and show while the pointer is over the button or one of
// its children. A running drag keeps them visible even if the pointer leaves the button.
void CompositionPanel::LayerButton::UpdateActionButtons()
{
    const bool show = layout.get() == -1 && (isMouseOver(true) || dragging.get());
    editButton.setVisible(show);
    deleteButton.setVisible(show);
}

// Offers by keyboard and accessibility client what the mouse does with the actions and the handle.
// Moving needs two layers or more and follows `place`, the row in the column: with three layers,
// the one at place 2 can go up but not down, since 2 + 1 is not below 3.
void CompositionPanel::LayerButton::ShowActionsMenu()
{
    const bool custom = layout.get() == -1;
    const bool movable = custom && layerCount >= 2 && dragHandle.isEnabled();
    const int at = place.get();
    juce::PopupMenu menu;
    menu.addItem(1, juce::translate("Edit source"), custom && editButton.isEnabled());
    menu.addItem(2, juce::translate("Delete layer"), custom && deleteButton.isEnabled());
    menu.addItem(3, juce::translate("Move up"), movable && at > 0);
    menu.addItem(4, juce::translate("Move down"), movable && at >= 0 && at + 1 < (int) layerCount);
    // The menu answers later, when a rebuild may already have deleted this button. A dismissed
    // menu gives 0, which matches no action.
    juce::Component::SafePointer<LayerButton> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this), [self](int result) {
        if (self == nullptr)
            return;
        if (result == 1)
            self->editClicked();
        else if (result == 2)
            self->deleteClicked();
        else if (result == 3 || result == 4)
            self->moveClicked(result == 3 ? -1 : 1);
    });
}

bool CompositionPanel::LayerButton::keyPressed(const juce::KeyPress& key)
{
    // Shift+F10 is the usual keyboard way to a context menu. The text character 0 leaves the
    // comparison to the key code and modifiers.
    if (key == juce::KeyPress(juce::KeyPress::F10Key, juce::ModifierKeys::shiftModifier, 0))
    {
        ShowActionsMenu();
        return true;
    }
    return juce::TextButton::keyPressed(key);
}

std::unique_ptr<juce::AccessibilityHandler> CompositionPanel::LayerButton::createAccessibilityHandler()
{
    // A radio button, because the panel marks at most one layer as selected at a time.
    auto control = AccessibleControl::ownerToggled(*this, juce::AccessibilityRole::radioButton);
    control.showMenu = [this] { ShowActionsMenu(); };
    return control.handlerFor(*this);
}

// The handle appears only where there is an order to change: a custom layout with at least two
// layers. With a template the handle and the edit action stay unlit even on a selected layer.
void CompositionPanel::LayerButton::UpdateForLayout(int value)
{
    dragHandle.setVisible(value == -1 && layerCount >= 2);
    setToggleState(selected.get(), juce::dontSendNotification);
    dragHandle.setToggleState(selected.get() && value == -1, juce::dontSendNotification);
    editButton.setToggleState(selected.get() && value == -1, juce::dontSendNotification);
    UpdateActionButtons();
}

void CompositionPanel::LayerButton::OnSelectedChanged(bool value)
{
    const int current = layout.get();
    // Sent without notification, because a notified toggle would count as a click and run onClick,
    // which sets the current layer again or opens the source picker.
    setToggleState(value, juce::dontSendNotification);
    dragHandle.setToggleState(value && current == -1, juce::dontSendNotification);
    editButton.setToggleState(value && current == -1, juce::dontSendNotification);
}

void CompositionPanel::LayerButton::OnSourceNameChanged(const juce::String& name)
{
    // Compared with the text on show, not with the former name, because a media drag may have put
    // a path there meanwhile.
    if (oneLineText(name) == getButtonText())
        return;
    setButtonText(oneLineText(name));
    repaint();
}

void CompositionPanel::LayerButton::OnAllowChangesChanged(bool allow)
{
    for (auto* b : { &dragHandle, &editButton, &deleteButton })
        b->setEnabled(allow);
    dragHandle.setAlpha(allow ? 1.0f : 0.5f);
}

void CompositionPanel::LayerButton::mouseEnter(const juce::MouseEvent& e)
{
    // Events from the children arrive here as well; the base class gets only the button's own, or
    // it would treat a child's as its own.
    if (e.eventComponent == this)
        juce::TextButton::mouseEnter(e);
    UpdateActionButtons();
    hoverStarted();
}

void CompositionPanel::LayerButton::mouseExit(const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
        juce::TextButton::mouseExit(e);
    UpdateActionButtons();
    // Moving from the button onto one of its own actions is no leaving.
    if (! isMouseOver(true))
        hoverEnded();
}

// A press on the handle starts a drag and never reaches the base class, so grabbing a layer does
// not also click it. While changes are barred the handle is disabled and the press is dropped.
void CompositionPanel::LayerButton::mouseDown(const juce::MouseEvent& e)
{
    handlePressed = e.eventComponent == &dragHandle;
    if (handlePressed)
    {
        if (! dragHandle.isEnabled())
        {
            handlePressed = false;
            return;
        }
        toFront(false);
        dragging.set(true);
        // The event comes in the handle's coordinates, but the whole button is dragged, so it is
        // converted first.
        dragger.startDraggingComponent(this, e.getEventRelativeTo(this));
        return;
    }
    // A press on the edit or delete action is theirs alone.
    if (e.eventComponent == this)
        juce::TextButton::mouseDown(e);
}

void CompositionPanel::LayerButton::mouseDrag(const juce::MouseEvent& e)
{
    if (handlePressed)
        dragger.dragComponent(this, e.getEventRelativeTo(this), &constrainer);
    else if (e.eventComponent == this)
        juce::TextButton::mouseDrag(e);
}

void CompositionPanel::LayerButton::mouseUp(const juce::MouseEvent& e)
{
    // Cleared before anything else runs, so no later drag event can move the button on the
    // strength of this press.
    const bool wasHandle = std::exchange(handlePressed, false);
    if (! wasHandle && e.eventComponent == this)
        juce::TextButton::mouseUp(e);
    // The end of a drag may rebuild the list (and delete this button).
    juce::Component::SafePointer<LayerButton> safe(this);
    // Lowering `dragging` is what makes the panel settle the new order, in FinishLayerDrag.
    dragging.set(false);
    if (safe != nullptr)
        UpdateActionButtons();
}

void CompositionPanel::LayerButton::resized()
{
    // Lays the actions out from the right edge. At 200 x 24 the delete action takes x 171 to 195
    // and the edit action 145 to 169. The clamps keep narrow buttons free of negative sizes: at 40
    // x 24 delete starts at 11 and edit shrinks to 9 pixels.
    const int w = getWidth(), h = getHeight();
    dragHandle.setBounds(0, 0, std::min(w, 20), h);
    const int deleteX = std::max(0, w - 5 - h);
    deleteButton.setBounds(deleteX, 0, std::min(h, w - deleteX), h);
    const int editX = std::max(0, deleteX - 2 - h);
    editButton.setBounds(editX, 0, std::min(h, std::max(0, deleteX - 2 - editX)), h);
}

void CompositionPanel::LayerButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const int w = getWidth(), h = getHeight();
    const bool on = getToggleState();
    getLookAndFeel().drawButtonBackground(g, *this, findColour(on ? buttonOnColourId : buttonColourId), highlighted, down);
    const auto font = makeCambrelFont(16.0f);
    g.setFont(font);
    juce::Rectangle<int> textArea(0, 0, w, h);
    if (label.isNotEmpty())
    {
        g.setColour(on ? colour : layerLightGrey);
        g.drawText(label, juce::Rectangle<int>(8, 0, std::max(0, w - 16), h), juce::Justification::centredLeft, true);
        // The label takes its own width plus a gap of 8, at most the space between the margins. In
        // a button 200 wide a label of 40 uses 48, which leaves the source name x 56 to 192.
        const int used = std::min(std::max(0, w - 16), (int) std::ceil(font.getStringWidthFloat(label)) + 8);
        textArea = { 8 + used, 0, std::max(0, w - 16 - used), h };
    }
    // Names are centred. With a template, one too wide for its area starts at the left instead, so
    // that its beginning stays readable.
    auto justification = juce::Justification::centred;
    if (layout.get() == -1)
    {
        // The same amount goes from both sides, 47 pixels at a height of 24, which keeps the name
        // centred between handle and actions. The second trim measures what the first left, so the
        // width cannot fall below zero.
        const int trim = 2 * h - 1;
        textArea = textArea.withTrimmedLeft(std::min(textArea.getWidth(), trim));
        textArea = textArea.withTrimmedRight(std::min(textArea.getWidth(), trim));
    }
    else if (font.getStringWidthFloat(getButtonText()) > (float) textArea.getWidth())
        justification = juce::Justification::centredLeft;
    auto textColour = findColour(on ? textColourOnId : textColourOffId);
    if (! isEnabled())
        textColour = textColour.withMultipliedAlpha(0.5f);
    g.setColour(textColour);
    g.drawText(getButtonText(), textArea, justification, false);
}

// The prefix must match in case, the ending need not: "ZBLMEDIA#clip.MP4" is accepted,
// "ZBLMEDIA#clip.txt" and "clip.mp4" are not.
bool CompositionPanel::LayerButton::AcceptsDescription(const juce::var& description)
{
    if (! description.isString())
        return false;
    const auto text = description.toString();
    if (! text.startsWith(mediaDragPrefix))
        return false;
    for (const char* ending : { ".png", ".jpg", ".jpeg", ".mp4" })
        if (text.endsWithIgnoreCase(ending))
            return true;
    return false;
}

bool CompositionPanel::LayerButton::isInterestedInDragSource(const SourceDetails& details)
{
    return AcceptsDescription(details.description);
}

void CompositionPanel::LayerButton::itemDragEnter(const SourceDetails& details)
{
    setColour(textColourOffId, layerLightGrey);
    // Both the off and the on colour change, so the drop target lights up whether or not the layer
    // is selected.
    setColour(buttonColourId, juce::Colour(0xff6c6c6c));
    setColour(buttonOnColourId, juce::Colour(0xff6c6c6c));
    // Takes what follows the prefix: "ZBLMEDIA#clips/a.mp4" gives "clips/a.mp4". The button shows
    // this path until the drag leaves or the source name is set.
    dropPath = details.description.toString().fromFirstOccurrenceOf(mediaDragPrefix, false, false);
    setButtonText(oneLineText(dropPath));
    repaint();
}

void CompositionPanel::LayerButton::itemDragExit(const SourceDetails&)
{
    setColour(textColourOffId, layerLightGrey);
    setColour(buttonColourId, juce::Colours::black);
    setColour(buttonOnColourId, juce::Colours::black);
    dropPath = {};
    setButtonText(oneLineText(sourceName.get()));
    repaint();
}

void CompositionPanel::LayerButton::itemDropped(const SourceDetails&)
{
    setColour(textColourOffId, layerLightGrey);
    setColour(buttonColourId, juce::Colours::black);
    setColour(buttonOnColourId, juce::Colours::black);
    // Moved out of the member first, so the path lives on this stack frame even if the button is
    // deleted during the call below.
    const auto path = std::exchange(dropPath, juce::String());
    // The drop may rebuild the list and delete this button.
    juce::Component::SafePointer<LayerButton> safe(this);
    fileDropped(path);
    if (safe != nullptr)
        repaint();
}
