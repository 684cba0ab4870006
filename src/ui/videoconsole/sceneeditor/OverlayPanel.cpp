/*
 * Lets the user give an overlay its image, start placing it and choose its transition. The panel
 * follows its target only while shown; each new target replaces the links to the overlay's file
 * and transition. Those links, together with the selected index, lead to UpdateVisibility(), which
 * picks the drop area or the file widgets and then lays the column out again. Edits take the other
 * direction: the widgets write the overlay's properties, and a drop is only announced through a
 * signal with the overlay's index.
 */
#include "ui/videoconsole/sceneeditor/OverlayPanel.h"

#include "core/DeviceText.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelLookAndFeel.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/sceneeditor/ControlPanel.h"

#include <cmath>

namespace overlaypanel {

// A drag from the media library is a string made of this prefix and then the path. Accepts()
// demands it, and the drop handlers strip it.
const juce::String mediaPrefix { "ZBLMEDIA#" };
const juce::Colour grey { 0xff6c6c6c };

// Translation comes before upper-casing, so the lookup key is the text exactly as written at the
// call.
juce::String text(const char* t)
{
    return juce::translate(t).toUpperCase();
}

// Two overlapping 19 x 12 rectangles. The stroke is turned into a path of its own because the
// drawable is filled, not stroked. The final colour is white, as the black fill is replaced at
// once.
std::unique_ptr<juce::Drawable> layersIcon()
{
    juce::Path frame, p;
    frame.addRectangle(1.0f, 6.0f, 19.0f, 12.0f);
    frame.addRectangle(6.0f, 1.0f, 19.0f, 12.0f);
    juce::PathStrokeType(1.5f).createStrokedPath(p, frame);
    auto d = std::make_unique<juce::DrawablePath>();
    d->setPath(p);
    d->setFill(juce::Colours::black);
    d->replaceColour(juce::Colours::black, juce::Colours::white);
    return d;
}

// A ring with a crown and one hand, built as a single filled path. It ends up dark grey, since the
// first fill colour is replaced.
std::unique_ptr<juce::Drawable> stopwatchIcon()
{
    juce::Path dial, p;
    dial.addEllipse(0.75f, 3.25f, 9.5f, 9.5f);
    juce::PathStrokeType(1.5f).createStrokedPath(p, dial);
    p.addRectangle(4.0f, 0.0f, 3.0f, 1.5f);
    p.addRectangle(4.75f, 5.0f, 1.5f, 3.5f);
    auto d = std::make_unique<juce::DrawablePath>();
    d->setPath(p);
    d->setFill(juce::Colour(0xff1fd6ef));
    d->replaceColour(juce::Colour(0xff1fd6ef), juce::Colour(0xff363636));
    return d;
}

} // namespace overlaypanel

// ---- Drop area ---------------------------------------------------------------------------------

OverlayPanel::DropTarget::DropTarget(sigslot::signal_st<std::pair<int, juce::String>>& s, Property_Base<int>& i)
    : dropSignal(s), index(i)
{
}

OverlayPanel::DropTarget::~DropTarget() = default;

// Both ends of the string count: the prefix must match exactly, while the extension may be in any
// case. With the prefix in front, "a/LOGO.PNG" is accepted and "a/logo.gif" is not.
bool OverlayPanel::DropTarget::Accepts(const juce::var& description)
{
    if (! description.isString())
        return false;
    const auto text = description.toString();
    if (! text.startsWith(overlaypanel::mediaPrefix))
        return false;
    for (const auto* extension : { ".png", ".jpg", ".jpeg" })
        if (text.endsWithIgnoreCase(extension))
            return true;
    return false;
}

bool OverlayPanel::DropTarget::isInterestedInDragSource(const SourceDetails& details)
{
    return Accepts(details.description);
}

void OverlayPanel::DropTarget::itemDragEnter(const SourceDetails& details)
{
    // A non-empty hoverPath is also what makes paint() fill the area and show the file name
    // instead of the hint.
    hoverPath = details.description.toString().replace(overlaypanel::mediaPrefix, "");
    repaint();
}

void OverlayPanel::DropTarget::itemDragExit(const SourceDetails&)
{
    hoverPath.clear();
    repaint();
}

void OverlayPanel::DropTarget::itemDropped(const SourceDetails& details)
{
    // The path kept since the drag entered is used first, with the description as a fallback. It
    // is copied before hoverPath is cleared, and the clearing happens even if the drop is then
    // ignored, so the highlight never sticks.
    auto path = hoverPath.isNotEmpty() ? hoverPath : details.description.toString().replace(overlaypanel::mediaPrefix, "");
    hoverPath.clear();
    repaint();
    // No overlay selected: nothing to assign the file to, so no request names overlay -1.
    if (index.get() < 0 || path.isEmpty())
        return;
    dropSignal(std::make_pair(index.get(), path));
}

void OverlayPanel::DropTarget::paint(juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    const juce::Colour light(0xffb7b7b7);
    auto text = overlaypanel::text("DRAG AND DROP FROM\n MEDIA LIBRARY");
    if (hoverPath.isNotEmpty())
    {
        g.setColour(overlaypanel::grey);
        g.fillRoundedRectangle(area, 3.0f);
        text = oneLineText(hoverPath);
    }
    g.setColour(light);
    g.setFont(makeCambrelFont(16.0f));
    // At most two lines, with a minimum scale of 1 so that the letters are not squeezed.
    g.drawFittedText(text, getLocalBounds(), juce::Justification::centred, 2, 1.0f);
    juce::Path outline, dashed;
    // The half-pixel inset keeps the 1-pixel stroke inside the bounds, and the lower limit of 0
    // stops a tiny area from giving a negative size.
    outline.addRoundedRectangle(0.5f, 0.5f, std::max(0.0f, area.getWidth() - 1.0f), std::max(0.0f, area.getHeight() - 1.0f), 3.0f);
    const float dashes[] = { 2.0f, 2.0f };
    juce::PathStrokeType(1.0f).createDashedStroke(dashed, outline, dashes, 2);
    g.fillPath(dashed);
}

// ---- Transition time ---------------------------------------------------------------------------

OverlayPanel::TransitionSpinner::TransitionSpinner(Property_Base<int>& time)
    : IntSpinner(time, "TT", 0, 10000), icon(overlaypanel::stopwatchIcon())
{
    // The caption's text is made invisible because the stopwatch drawn in paintOverChildren()
    // stands for it.
    caption.setColour(juce::Label::textColourId, juce::Colours::transparentBlack);
    pixelsPerStep = 8;
    // Three characters cover 0.0 to 9.9, and the maximum of 10000 ms can be typed as 10.
    maxTextLength = 3;
    allowedCharacters = "0123456789.";
    // Virtual calls in a base constructor do not reach this class, so the text in seconds has to
    // be set here.
    UpdateText();
}

OverlayPanel::TransitionSpinner::~TransitionSpinner() = default;

// Disabling hides both labels, but the stopwatch and the box outline stay, as this component
// paints them itself.
void OverlayPanel::TransitionSpinner::enablementChanged()
{
    const bool enabled = CambrelLookAndFeel::isEnabledWithParents(*this);
    caption.setVisible(enabled);
    valueLabel.setVisible(enabled);
    repaint();
}

void OverlayPanel::TransitionSpinner::paintOverChildren(juce::Graphics& g)
{
    icon->drawWithin(g, juce::Rectangle<float>(0.0f, (float) ((getHeight() - 18) / 2), 15.0f, 18.0f),
                     juce::RectanglePlacement::centred, 1.0f);
    auto box = valueLabel.getBounds().toFloat().translated(0.5f, 0.5f);
    box.setSize(std::max(0.0f, box.getWidth() - 1.0f), std::max(0.0f, box.getHeight() - 1.0f));
    g.setColour(juce::Colour(0xff363636));
    g.drawRoundedRectangle(box, 3.0f, 1.0f);
}

// Each step is 100 ms. The sum is made in long long so that a large step count cannot overflow
// before the clamp: one step up from 9950 gives 10050, which becomes 10000.
void OverlayPanel::TransitionSpinner::ChangeBy(int steps)
{
    const long long next = (long long) property.get() + (long long) steps * 100;
    SetValue((int) std::clamp(next, (long long) minimum, (long long) maximum));
}

void OverlayPanel::TransitionSpinner::UpdateText()
{
    // The text is rounded to a tenth, but the property keeps its milliseconds: 1540 reads as 1.5.
    valueLabel.setText(juce::String::formatted("%.1f", property.get() / 1000.0), juce::dontSendNotification);
}

void OverlayPanel::TransitionSpinner::editorHidden(juce::Label*, juce::TextEditor&)
{
    // Typed in seconds; text that is no number reads as 0.
    const double seconds = valueLabel.getText().getDoubleValue();
    // The clamp comes before the cast because converting a double outside int's range is
    // undefined. Typing 2.5 gives 2500.
    const double ms = std::isfinite(seconds) ? std::clamp(seconds * 1000.0, -1.0e9, 1.0e9) : 0.0;
    SetValue((int) ms);
    // Rewrites the typed text in the standard form, so that "2" becomes "2.0".
    UpdateText();
    repaint();
}

// ---- Panel -------------------------------------------------------------------------------------

OverlayPanel::OverlayPanel(OverlaySceneWithIndex& o, Property_Base<ToggleGroup>& toggleGroup,
                           sigslot::signal_st<std::pair<int, juce::String>>& dropSignal)
    : overlay(o), dropTarget(dropSignal, o.index), fileIcon(overlaypanel::layersIcon()),
      transitionSpinner(o.scene.transitionTime)
{
    fileLabel.setFont(makeCambrelFont(16.0f));
    fileLabel.setJustificationType(juce::Justification::centred);
    fileLabel.setMinimumHorizontalScale(1.0f);
    for (const auto& [label, text] : { std::make_pair(&sizeLabel, "SIZE AND POSITION"), std::make_pair(&transitionLabel, "TRANSITION") })
    {
        label->setText(overlaypanel::text(text), juce::dontSendNotification);
        label->setBorderSize({});
        label->setColour(juce::Label::textColourId, overlaypanel::grey);
        label->setFont(makeCambrelFont(16.0f));
        label->setJustificationType(juce::Justification::centredLeft);
    }
    adjustButton.setButtonText(overlaypanel::text("ADJUST"));
    adjustButton.setComponentID(cambrelOutlinedStyle);
    adjustButton.getProperties().set("fontSizeKey", 16.0);
    adjustButton.getProperties().set(cambrelCornerSizeKey, 3.0);
    adjustButton.setColour(juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    adjustButton.setColour(juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    adjustButton.setColour(juce::TextButton::textColourOffId, overlaypanel::grey);
    adjustButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff1fd6ef));
    // A click changes only the overlay's flag. The button's lit state comes back through the
    // adjust.changed handler below, so it also follows changes made elsewhere.
    adjustButton.onClick = [this] { overlay.adjust.set(! overlay.adjust.get()); };
    // Item ids start at 1 because a combo box uses 0 for no selection. Id 1 stands for transition
    // = true, and comboBoxChanged() and OnTargetChanged() both depend on this pairing.
    transitionBox.addItem(overlaypanel::text("FADE"), 1);
    transitionBox.addItem(overlaypanel::text("CUT"), 2);
    transitionBox.setColour(juce::ComboBox::backgroundColourId, juce::Colour(0xff2c2c2c));
    transitionBox.getProperties().set("fontSizeKey", 16.0);
    transitionBox.addListener(this);

    // These start hidden because UpdateVisibility() decides which of them show. The transition
    // widgets after them are visible whenever the content is.
    for (auto* c : { (juce::Component*) &dropTarget, (juce::Component*) &fileLabel, (juce::Component*) &sizeLabel,
                     (juce::Component*) &sizeDivider, (juce::Component*) &adjustButton })
        content.addChildComponent(*c);
    for (auto* c : { (juce::Component*) &transitionLabel, (juce::Component*) &transitionDivider,
                     (juce::Component*) &transitionBox, (juce::Component*) &transitionSpinner })
        content.addAndMakeVisible(*c);
    addChildComponent(content);
    setVisible(false);

    indexConnection = overlay.index.changed.connect([this](int) { UpdateVisibility(); });
    connections.emplace_back(overlay.adjust.changed.connect(
        [this](bool on) { adjustButton.setToggleState(on, juce::dontSendNotification); }));
    // The toggle group hides only the content, while `shown` governs the panel itself. The repaint
    // is for the file icon, which the panel paints.
    connections.emplace_back(toggleGroup.changed.connect([this](ToggleGroup g) {
        content.setVisible(g == ToggleGroup::Overlay);
        repaint();
    }));
    connections.emplace_back(shown.changed.connect(&OverlayPanel::OnShownChanged, this));
    // The handlers above hear only later changes, so the current adjust flag and toggle group are
    // applied once by hand.
    adjustButton.setToggleState(overlay.adjust.get(), juce::dontSendNotification);
    content.setVisible(toggleGroup.get() == ToggleGroup::Overlay);
    repaint();
}

OverlayPanel::~OverlayPanel()
{
    transitionBox.removeListener(this);
}

// The target is followed only while the panel is shown. Hiding passes noDevice on, which cuts the
// file and transition links too; showing again reads the current target at once.
void OverlayPanel::OnShownChanged(bool isShown)
{
    deviceBinding.disconnect();
    if (isShown)
    {
        deviceBinding = target.changed.connect(&OverlayPanel::OnTargetChanged, this);
        OnTargetChanged(target.get());
    }
    else
    {
        OnTargetChanged(BaseSessionInfo::noDevice);
    }
    setVisible(isShown);
}

void OverlayPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // Cutting the links comes before the early return, so a lost device leaves nothing bound. The
    // widgets then keep their last contents.
    filePathConnection.disconnect();
    transitionConnection.disconnect();
    if (namesNoDevice(uid))
        return;
    // The values come from the working copy of the overlay; the UID only says whether to bind.
    auto showTransition = [this](bool fade) {
        // Silent selection matters: a notification would reach comboBoxChanged() and write the
        // value straight back. The time applies only to a fade, so a cut disables the spinner.
        transitionBox.setSelectedId(fade ? 1 : 2, juce::dontSendNotification);
        transitionSpinner.setEnabled(fade);
    };
    filePathConnection = overlay.scene.file_path.changed.connect([this](const juce::String&) { UpdateVisibility(); });
    transitionConnection = overlay.scene.transition.changed.connect(showTransition);
    showTransition(overlay.scene.transition.get());
    UpdateVisibility();
}

// The outcome has three cases: nothing selected hides both groups, a selected overlay without a
// file shows the drop area, and one with a file shows the file widgets. While the panel is hidden
// or has no device, the file counts as missing.
void OverlayPanel::UpdateVisibility()
{
    bool noFile = true;
    // Nothing selected (-1): neither the drop area nor the file widgets show, so no drop can
    // name overlay -1.
    const bool selected = overlay.index.get() != -1;
    if (shown.get() && ! namesNoDevice(target.get()) && selected)
    {
        const auto path = overlay.scene.file_path.get();
        fileLabel.setText(oneLineText(path), juce::dontSendNotification);
        // A bare "/" counts as no file, just like an empty path.
        noFile = path.isEmpty() || path == "/";
    }
    dropTarget.setVisible(noFile && selected);
    for (auto* c : { (juce::Component*) &fileLabel, (juce::Component*) &sizeLabel, (juce::Component*) &sizeDivider,
                     (juce::Component*) &adjustButton })
        c->setVisible(! noFile);
    height.set(panelHeight);
    repaint();
    // Called directly because changing visibility does not alter the panel's size, so JUCE would
    // not lay the rows out again.
    resized();
}

void OverlayPanel::comboBoxChanged(juce::ComboBox*)
{
    overlay.scene.transition.set(transitionBox.getSelectedId() == 1);
}

// Stacks the rows downwards inside margins of 9, skipping hidden ones. At a height of 220 there
// are 202 pixels to share: the drop area takes 125 and the transition heading with its gaps 43,
// which leaves 34 for the last row's 29.
void OverlayPanel::resized()
{
    content.setBounds(getLocalBounds());
    const int w = getWidth();
    int y = 9;
    int left = std::max(0, getHeight() - 18);
    // A null component makes an empty gap. Each row takes at most what is left, so in a short
    // panel the lower rows shrink to nothing instead of running past the margin.
    auto row = [&](juce::Component* c, int nominal, int x = 0) {
        const int h = std::min(nominal, left);
        if (c != nullptr)
            c->setBounds(x, y, std::max(0, w - x), h);
        y += h;
        left -= h;
    };
    if (dropTarget.isVisible())
        row(&dropTarget, 125);
    if (fileLabel.isVisible())
        row(&fileLabel, 27, 26);
    if (sizeLabel.isVisible())
    {
        row(nullptr, 7);
        row(&sizeLabel, 20);
        row(&sizeDivider, 1);
        row(nullptr, 7);
        row(&adjustButton, 27);
    }
    row(nullptr, 11);
    row(&transitionLabel, 20);
    row(&transitionDivider, 1);
    row(nullptr, 11);
    const int h = std::min(29, left);
    transitionBox.setBounds(0, y, std::min(127, w), h);
    // The spinner starts 20 pixels after the box's full width of 127; in a panel of 147 or less it
    // gets no width.
    const int spinnerX = std::min(w, 147);
    transitionSpinner.setBounds(spinnerX, y, w - spinnerX, h);
}

void OverlayPanel::paint(juce::Graphics& g)
{
    if (! content.isVisible() || ! fileLabel.isVisible())
        return;
    // The label's bounds serve directly as panel coordinates because the content sits at the
    // panel's origin. The icon spans x 5 to 26, ending where the label begins.
    const auto r = fileLabel.getBounds();
    fileIcon->drawWithin(g, juce::Rectangle<float>(5.0f, (float) (r.getY() + (r.getHeight() - 10) / 2 - 2), 21.0f, 14.0f),
                         juce::RectanglePlacement::centred, 1.0f);
}
