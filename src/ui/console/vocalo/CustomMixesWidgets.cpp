/*
 * Draws and wires the drop-down of saved mixes and the two dialogs that name and delete a mix.
 * Clicks travel outward through shared properties and signals held by reference, so those must
 * outlive the widgets; the popups themselves show and hide by listening to a bool property or
 * signal of their own. The selector's text follows the name and modified properties, and each
 * listens so that either change redraws it. Popup windows are built in two steps: the base takes a
 * reference to content that does not exist yet, and the derived constructor attaches it
 * afterwards.
 */
#include "ui/console/vocalo/CustomMixesWidgets.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/TessivLookAndFeel.h"

namespace {

// Darkens a colour for the pressed state and keeps its alpha. The product is taken before the
// division, in int, so nothing wraps or drops to zero early: a channel of 101 (0x65) gives 505 / 7
// = 72.
juce::Colour fiveSevenths(juce::Colour c)
{
    return juce::Colour((juce::uint8) (c.getRed() * 5 / 7), (juce::uint8) (c.getGreen() * 5 / 7),
                        (juce::uint8) (c.getBlue() * 5 / 7), c.getAlpha());
}

void setUpLabel(juce::Label& label, const juce::String& text, int weight, float height,
                juce::Justification justification)
{
    label.setFont(makeAppFont(weight, height));
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    // Disabled, the selector dims itself (half its opacity): its texts do not dim again.
    label.setColour(TessivLookAndFeel::disabledLabelTextColourId, juce::Colours::white);
    label.setJustificationType(justification);
    // Clicks fall through to the component underneath, so a label laid over a whole button does
    // not swallow the button's clicks.
    label.setInterceptsMouseClicks(false, false);
    label.setText(text, juce::dontSendNotification);
}

} // namespace

CustomMixesSelector::OpenPopupButton::OpenPopupButton() : juce::Button({})
{
    setUpLabel(label, {}, 0, 14.0f, juce::Justification::centredLeft);
    // The left border of 5 keeps the mix name off the button's rounded edge.
    label.setBorderSize({ 0, 5, 0, 0 });
    // The enclosing button carries the description for a screen reader; the label would be read as
    // a second element.
    label.setAccessible(false);
    addAndMakeVisible(label);
}

// Draws two halves that meet 15 pixels from the right edge: the body rounds its left corners, the
// strip its right ones. At a width of 200 the body spans 0 to 185, the strip 185 to 200, and the
// triangle is centred at 192.5. Pressing fades both halves but not the triangle.
void CustomMixesSelector::OpenPopupButton::paintButton(juce::Graphics& g, bool, bool down)
{
    const auto area = getLocalBounds().toFloat();
    const float alpha = down ? 0.6f : 1.0f;
    juce::Path body, strip;
    body.addRoundedRectangle(area.getX(), area.getY(), juce::jmax(0.0f, area.getWidth() - 15.0f), area.getHeight(), 4.0f,
                             4.0f, true, false, true, false);
    strip.addRoundedRectangle(area.getRight() - 15.0f, area.getY(), 15.0f, area.getHeight(), 4.0f, 4.0f, false, true,
                              false, true);
    g.setColour(juce::Colour(0xff2d2d2d).withMultipliedAlpha(alpha));
    g.fillPath(body);
    g.setColour(juce::Colour(0xff656565).withMultipliedAlpha(alpha));
    g.fillPath(strip);
    const float cx = area.getRight() - 7.5f, cy = area.getCentreY();
    juce::Path triangle;
    triangle.addTriangle(cx - 4.0f, cy - 2.0f, cx + 4.0f, cy - 2.0f, cx, cy + 3.0f);
    g.setColour(juce::Colours::black);
    g.fillPath(triangle);
}

void CustomMixesSelector::OpenPopupButton::resized()
{
    // Trimmed by the width of the arrow strip in paintButton(), so a long name never runs under
    // the triangle. Change the two together.
    label.setBounds(getLocalBounds().withTrimmedRight(15));
}

CustomMixesSelector::CustomMixesSelector(Property_Base<bool>& shown, Property_Base<juce::String>& name,
                                         Property_Base<bool>& modified)
    : listShown(shown), currentMixName(name), mixModified(modified)
{
    setOpaque(false);
    setUpLabel(title, juce::translate("Profile"), 1, 16.0f, juce::Justification::centredLeft);
    title.setAccessible(false);
    addAndMakeVisible(title);
    addAndMakeVisible(button);
    // The button flips the shared flag and does not touch the list itself; a second click
    // therefore closes the list again.
    button.onClick = [this] { listShown.set(! listShown.get()); };
    nameConnection = currentMixName.changed.connect([this](const juce::String&) { showName(); });
    modifiedConnection = mixModified.changed.connect([this](bool) { showName(); });
    // Connecting does not replay the current values, so the first text and colour are set by hand.
    showName();
}

// Rebuilds text, colour and description from both properties at once, so it does not matter which
// of them changed or in what order.
void CustomMixesSelector::showName()
{
    button.label.setText(currentMixName.get(), juce::dontSendNotification);
    const auto colour = mixModified.get() ? juce::Colour(0xfff4c10d) : juce::Colours::white;
    button.label.setColour(juce::Label::textColourId, colour);
    // The disabled colour has to follow too, or a disabled selector would show a modified mix in
    // the white set by setUpLabel().
    button.label.setColour(TessivLookAndFeel::disabledLabelTextColourId, colour);
    button.setDescription(juce::translate("Profile") + " " + currentMixName.get());
}

// Cuts the title, a gap and a right margin off the width and gives the button the rest, at most 26
// high and centred vertically. At a width of 300 the button gets 300 - 62 - 3 - 22 = 213. Each cut
// is capped at what is left, so a narrow selector ends with an empty button and no negative width.
void CustomMixesSelector::resized()
{
    auto area = getLocalBounds();
    title.setBounds(area.removeFromLeft(juce::jmin(area.getWidth(), 62)));
    area.removeFromLeft(juce::jmin(area.getWidth(), 3));
    area.removeFromRight(juce::jmin(area.getWidth(), 22));
    button.setBounds(area.withSizeKeepingCentre(area.getWidth(), juce::jmin(area.getHeight(), 26)));
}

CustomMixItem::ItemButton::ItemButton(const juce::String& name) : juce::Button(name)
{
    setUpLabel(label, name, 0, 14.0f, juce::Justification::centred);
    label.setAccessible(false);
    addAndMakeVisible(label);
    setDescription(name);
}

void CustomMixItem::ItemButton::paintButton(juce::Graphics& g, bool, bool down)
{
    if (down)
        g.fillAll(juce::Colours::white.withAlpha(0.3f));
}

void CustomMixItem::ItemButton::resized()
{
    label.setBounds(getLocalBounds());
}

CustomMixItem::DeleteButton::DeleteButton() : juce::Button({}) {}

// The cross runs from a quarter to three quarters of the button, so it scales with it: at 15 by 15
// its arms go from 3.75 to 11.25.
void CustomMixItem::DeleteButton::paintButton(juce::Graphics& g, bool, bool down)
{
    const auto c = juce::Colour(0xff656565);
    g.setColour(down ? fiveSevenths(c) : c);
    const float w = (float) getWidth(), h = (float) getHeight();
    g.drawLine(w * 0.25f, h * 0.25f, w * 0.75f, h * 0.75f, 2.0f);
    g.drawLine(w * 0.75f, h * 0.25f, w * 0.25f, h * 0.75f, 2.0f);
}

CustomMixItem::CustomMixItem(const juce::String& n, MixNameSignal& selectMix, MixNameSignal& askDeleteMix,
                             Property_Base<bool>& listShown, Property_Base<bool>& mixModified)
    : name(n), itemButton(n)
{
    // Opaque promises that every pixel is painted, which paint() keeps by filling the whole row. A
    // translucent or rounded background would need this set to false.
    setOpaque(true);
    addAndMakeVisible(itemButton);
    addAndMakeVisible(deleteButton);
    deleteButton.setDescription(juce::translate("Delete") + " " + n);
    // The row can be deleted by what its signals start: nothing of it is touched afterwards
    // but through the references the page and the list own.
    itemButton.onClick = [&selectMix, &listShown, &mixModified, n] {
        selectMix(n);
        listShown.set(false);
        mixModified.set(false);
    };
    deleteButton.onClick = [&askDeleteMix, n] { askDeleteMix(n); };
}

void CustomMixItem::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black);
}

// Keeps a 20 pixel column at the right for the delete button. In a row 200 wide and 20 high the
// item button covers 0 to 180, and the cross sits at x 180, y 2, leaving 5 pixels free at its
// right.
void CustomMixItem::resized()
{
    itemButton.setBounds(0, 0, juce::jmax(0, getWidth() - 20), getHeight());
    deleteButton.setBounds(getWidth() - 20, (getHeight() - 15) / 2, 15, 15);
}

CustomMixesComponent::CustomMixesComponent(Property_Base<bool>&, MixNameSignal&, MixNameSignal&, Property_Base<bool>&)
{
    setOpaque(false);
    // The false leaves ownership here: inner is a member, and a viewport that owned it would
    // delete it a second time.
    viewport.setViewedComponent(&inner, false);
    // Vertical scrolling only; resized() makes the rows narrow enough never to need the horizontal
    // bar.
    viewport.setScrollBarsShown(true, false);
    viewport.getVerticalScrollBar().setColour(juce::ScrollBar::backgroundColourId, juce::Colours::black);
    addAndMakeVisible(viewport);
}

// Detaches the rows from inner before destroying them. The height of inner stays as it was until
// resized() runs.
void CustomMixesComponent::ClearItems()
{
    for (auto& item : items)
        inner.removeChildComponent(item.get());
    items.clear();
}

// Takes ownership of the row, which must not be null. Neither this nor ClearItems() lays anything
// out: a new row has no bounds until resized() runs, so run it once the list is filled.
void CustomMixesComponent::AddItem(std::unique_ptr<CustomMixItem> item)
{
    // Before the move, because item is null after it.
    inner.addAndMakeVisible(*item);
    items.push_back(std::move(item));
}

void CustomMixesComponent::paint(juce::Graphics& g)
{
    juce::Path p;
    const auto area = getLocalBounds().toFloat();
    // Square at the top and rounded at the bottom.
    p.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), 4.0f, 4.0f, false, false, true,
                          true);
    g.setColour(juce::Colours::black);
    g.fillPath(p);
}

void CustomMixesComponent::resized()
{
    viewport.setBounds(getLocalBounds());
    const int rows = (int) items.size();
    // Room for the scroll bar is reserved whether or not it shows, so rows keep their width when
    // the list grows past the visible height.
    const int width = juce::jmax(0, getWidth() - viewport.getScrollBarThickness());
    // The height of inner is what the viewport scrolls over: three rows give 60, with the rows at
    // 0, 20 and 40. An empty list gives 0.
    inner.setSize(width, rowHeight * rows);
    for (int i = 0; i < rows; ++i)
        items[(size_t) i]->setBounds(0, i * rowHeight, width, rowHeight);
}

// The content is a member of the derived class and is not constructed yet when this runs, so the
// reference may be stored here but not used. The two false arguments keep the Escape key from
// closing the window and keep it off the desktop, as a child component of its owner.
VocaloPopupWindow::VocaloPopupWindow(const juce::String& name, juce::Component& c, juce::Colour v)
    : juce::DialogWindow(name, juce::Colour(0x00000000), false, false), content(c), veil(v)
{
    setOpaque(false);
    setTitleBarHeight(0);
    setResizable(false, false);
    setDropShadowEnabled(false);
}

void VocaloPopupWindow::attachContent()
{
    // Set before resized() is called below, which would otherwise return without placing the
    // content.
    attached = true;
    // Named through Component because ResizableWindow declares its own debug version, which warns
    // about children added directly. The window does not own the content this way; the derived
    // class does.
    Component::addAndMakeVisible(content);
    resized();
}

void VocaloPopupWindow::paint(juce::Graphics& g)
{
    g.fillAll(veil);
}

void VocaloPopupWindow::resized()
{
    // The window lays itself out while it is built, before the content exists.
    if (! attached)
        return;
    // When centred, the content keeps the size it gave itself: 317 by 151 in a window of 800 by
    // 600 lands at 242, 225. Content of this kind must therefore set its size in its constructor.
    if (contentFills)
        content.setBounds(getLocalBounds());
    else
        content.setBounds(content.getBounds().withCentre(getLocalBounds().getCentre()));
}

// Hides without destroying, so the same window can be shown again.
void VocaloPopupWindow::closeButtonPressed()
{
    setVisible(false);
}

CustomMixesPopup::CustomMixesPopup(MixNameSignal& askDeleteMix, MixNameSignal& selectMix,
                                   Property_Base<bool>& mixModified)
    : VocaloPopupWindow({}, component, juce::Colour(0x00000000)),
      component(listShown, askDeleteMix, selectMix, mixModified)
{
    // Must precede attachContent(), which lays the content out and reads this flag.
    contentFills = true;
    // The window has no name of its own; a screen reader still says what the list is.
    setTitle(juce::translate("Custom Mixes"));
    attachContent();
    // Visibility follows the property, so whoever sets listShown opens or closes the list without
    // knowing this window.
    shownConnection = listShown.changed.connect([this](bool shown) { setVisible(shown); });
}

ProfileDialogButton::ProfileDialogButton(const juce::String& text, juce::Colour f) : juce::Button(text), fill(f)
{
    setDescription(text);
}

// Draws its own text, unlike the buttons above that hold a label, so it needs no resized().
void ProfileDialogButton::paintButton(juce::Graphics& g, bool, bool down)
{
    g.setColour(down ? fiveSevenths(fill) : fill);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.0f);
    g.setColour(juce::Colours::white);
    g.setFont(makeAppFont(0, 12.0f));
    g.drawText(getButtonText(), getLocalBounds(), juce::Justification::centred);
}

SaveProfileComp::SaveProfileComp(sigslot::signal_st<bool>& s, MixNameSignal& save)
    : saveButton(juce::translate("Save"), juce::Colour(0xff3d8ae4)),
      cancelButton(juce::translate("Cancel"), juce::Colour(0xff656565)), show(s), saveMixAs(save)
{
    setOpaque(false);
    // The size the popup centres; resized() runs from here for the first time, when all the
    // members it places already exist.
    setSize(317, 151);
    setUpLabel(title, juce::translate("Save Profile"), 1, 16.0f, juce::Justification::centred);
    addAndMakeVisible(title);
    editor.setMultiLine(false);
    editor.setFont(makeAppFont(0, 16.0f));
    editor.setJustification(juce::Justification::centred);
    editor.setColour(juce::TextEditor::textColourId, juce::Colours::white);
    editor.setColour(juce::TextEditor::backgroundColourId, juce::Colours::black);
    editor.setColour(juce::TextEditor::outlineColourId, juce::Colour(0x00000000));
    editor.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(0x00000000));
    editor.setColour(juce::TextEditor::highlightColourId, juce::Colours::white.withAlpha(0.2f));
    // Starting text for the name; the false keeps the editor from announcing it as a change.
    editor.setText("Custom", false);
    editor.setDescription(juce::translate("Profile name"));
    editor.onReturnKey = [this] { Save(); };
    addAndMakeVisible(editor);
    addAndMakeVisible(saveButton);
    addAndMakeVisible(cancelButton);
    saveButton.onClick = [this] { Save(); };
    cancelButton.onClick = [this] { show(false); };
}

// Reached from the Save button and from the Return key. The name goes out first and the dialog
// hides afterwards; an empty editor sends an empty name.
void SaveProfileComp::Save()
{
    // As typed: no trimming, no filter.
    const auto name = editor.getText();
    saveMixAs(name);
    show(false);
}

void SaveProfileComp::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff2d2d2d));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 10.0f);
}

// Stacks the parts from the top: 16 + 25 + 15 + 30 + 23 puts the buttons at y 109, leaving 19
// below them in the height of 151. The buttons stand 13 to either side of the centre: with cx 158
// they start at 48 and 171.
void SaveProfileComp::resized()
{
    auto area = getLocalBounds();
    area.removeFromTop(16);
    title.setBounds(area.removeFromTop(25));
    area.removeFromTop(15);
    editor.setBounds(area.removeFromTop(30).withSizeKeepingCentre(220, 30));
    area.removeFromTop(23);
    const int cx = getWidth() / 2;
    saveButton.setBounds(cx - 13 - 97, area.getY(), 97, 23);
    cancelButton.setBounds(cx + 13, area.getY(), 97, 23);
}

DeleteProfileComp::DeleteProfileComp(sigslot::signal_st<bool>& s, MixNameSignal& del)
    : deleteButton(juce::translate("Delete"), juce::Colour(0xff851111)),
      cancelButton(juce::translate("Cancel"), juce::Colour(0xff343434)), show(s), deleteMix(del)
{
    setOpaque(false);
    setSize(317, 123);
    // A read-only editor in place of a label, multi-line with word wrap so that a long mix name
    // breaks over lines.
    message.setMultiLine(true, true);
    message.setReadOnly(true);
    message.setFont(makeAppFont(0, 16.0f));
    message.setJustification(juce::Justification::centred);
    message.setColour(juce::TextEditor::textColourId, juce::Colours::white);
    message.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000));
    message.setColour(juce::TextEditor::outlineColourId, juce::Colour(0x00000000));
    message.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(0x00000000));
    message.setCaretVisible(false);
    addAndMakeVisible(message);
    addAndMakeVisible(deleteButton);
    addAndMakeVisible(cancelButton);
    deleteButton.onClick = [this] {
        // A copy, so that a slot that calls SetName() while the signal runs cannot change the name
        // being deleted.
        const auto kept = name;
        deleteMix(kept);
        show(false);
    };
    cancelButton.onClick = [this] { show(false); };
}

// Keeps the stored name and the question in step: the name shown is the one the Delete button
// sends. Call it before the dialog is shown, since the name starts out empty. For "Night" the
// untranslated text has "Night" profile? on its second line.
void DeleteProfileComp::SetName(const juce::String& n)
{
    name = n;
    message.setText(juce::translate("Are you sure you want to delete the") + "\n\"" + n + "\" "
                        + juce::translate("profile") + "?",
                    false);
}

void DeleteProfileComp::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff2d2d2d));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 10.0f);
}

void DeleteProfileComp::resized()
{
    // Measured from the bottom: 123 - 22 - 23 = 78, and the message takes all the height above
    // that.
    const int buttonsY = getHeight() - 22 - 23;
    message.setBounds(0, 0, getWidth(), juce::jmax(0, buttonsY));
    const int cx = getWidth() / 2;
    deleteButton.setBounds(cx - 13 - 97, buttonsY, 97, 23);
    cancelButton.setBounds(cx + 13, buttonsY, 97, 23);
}

// The component is handed showSignal, so the signal must stay declared before comp in the class.
// Cancel and Save raise false on the same signal the window listens to.
SaveProfilePopup::SaveProfilePopup(MixNameSignal& saveMixAs)
    : VocaloPopupWindow("Save Custom Profile Popup", comp, juce::Colours::black.withAlpha(0.4f)),
      comp(showSignal, saveMixAs)
{
    attachContent();
    showConnection = showSignal.connect([this](bool shown) {
        setVisible(shown);
        // Asked after setVisible(), because only a component that is really on screen can take the
        // keyboard focus; a hidden parent leaves isShowing() false.
        if (shown && isShowing())
            comp.editor.grabKeyboardFocus();
    });
}

DeleteProfilePopup::DeleteProfilePopup(MixNameSignal& deleteMix)
    : VocaloPopupWindow("Delete Custom Profile Popup", comp, juce::Colours::black.withAlpha(0.4f)),
      comp(showSignal, deleteMix)
{
    attachContent();
    // Shows whatever name SetName() stored last, so set the name before raising the signal with
    // true.
    showConnection = showSignal.connect([this](bool shown) { setVisible(shown); });
}
