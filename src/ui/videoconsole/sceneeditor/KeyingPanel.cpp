/*
 * Edits the keying settings of one video source, with simple controls and an optional advanced
 * set. Showing the panel links its controls to the source, and hiding it drops those links. A
 * press on CHROMA passes through PressChroma, which may refuse it; otherwise OnChromaToggled
 * writes the key mode or the bypass flag. Changes in the source come back through
 * RefreshChromaToggle, with updating set so that they are not written out again. Typed numbers
 * enter through CommitField, which then rebuilds the links. The target console's update mode
 * decides whether the number fields can show and whether the limit of keyed inputs holds.
 */
#include "ui/videoconsole/sceneeditor/KeyingPanel.h"

#include "session/Session.h"
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/CambrelFont.h"
#include "videoconsole/mixer/ParseIntFromCursor.h"
#include "videoconsole/model/CambrelDomains.h"

#include <algorithm>

namespace keying_panel {

using Source = CambrelInfo::VideoSource;

namespace D = CambrelDomains;

// Each row's range is its value's domain.
struct FieldSpec
{
    const char* label;
    // A pointer to member, so that one table serves every panel: LinkField and CommitField apply
    // it to the panel's own source.
    FloatProperty Source::*property;
    // Held by reference here and by pointer in each Field, so the domain has to outlive the panels
    // that use it.
    const Domain<float>& domain;
};

// In the order of KeyingPanel::FieldIndex.
const FieldSpec fieldSpecs[] = {
    { "HUE", &Source::engHue, D::engHue },
    { "A", &Source::engA, D::engA },
    { "B", &Source::engB, D::engB },
    { "KEY LIFT", &Source::engKeyLift, D::engKeyLift },
    { "KEY GAIN", &Source::engKeyGain, D::engKeyGain },
    { "LUMA SUP", &Source::engLumaSup, D::engLumaSup },
    { "LUMA COMP", &Source::engLumaComp, D::engLumaComp },
    { "MASK X", &Source::engMaskX, D::engMaskX },
    { "MASK Y", &Source::engMaskY, D::engMaskY },
    { "MASK W", &Source::engMaskW, D::engMaskW },
    { "MASK H", &Source::engMaskH, D::engMaskH },
};

// A slider row of the advanced set. Each property listed here also has a number field in
// fieldSpecs, so SIMILARITY and A, for example, are two views of engA and have to share its
// domain.
struct ParameterSpec
{
    const char* caption;
    // Divides the domain's width into slider intervals: 200 steps over a domain from 0 to 1 would
    // make one interval 0.005.
    int steps;
    const Domain<float>& domain;
    FloatProperty Source::*property;
};

// In the order of KeyingPanel::ParameterIndex.
const ParameterSpec parameterSpecs[] = {
    { "SIMILARITY", 200, D::engA, &Source::engA },
    { "SMOOTHNESS", 200, D::engLumaSup, &Source::engLumaSup },
    { "SPILL REDUCTION", 100, D::engB, &Source::engB },
    { "KEY LIFT", 100, D::engKeyLift, &Source::engKeyLift },
    { "KEY GAIN", 400, D::engKeyGain, &Source::engKeyGain },
    { "LUMA COMPENSATION", 100, D::engLumaComp, &Source::engLumaComp },
};

juce::String threeDecimals(float v)
{
    return juce::String::formatted("%.3f", (double) v);
}

// A frame with a keyhole, 55 x 35.
std::unique_ptr<juce::Drawable> keyholeNotice()
{
    juce::Path frame, p;
    frame.addRoundedRectangle(1.0f, 1.0f, 53.0f, 33.0f, 3.0f);
    juce::PathStrokeType(2.0f).createStrokedPath(p, frame);
    p.addEllipse(22.5f, 7.0f, 10.0f, 10.0f);
    p.addTriangle(27.5f, 11.0f, 23.0f, 28.0f, 32.0f, 28.0f);
    auto d = std::make_unique<juce::DrawablePath>();
    d->setPath(p);
    d->setFill(juce::Colour(0xFFFF0055));
    return d;
}

} // namespace keying_panel

// ---------------------------------------------------------------------------------------------

KeyingPanel::Parameter::Parameter(const juce::String& captionText, int steps, const Domain<float>& d)
    : domain(d), minimum((float) d.lowest), maximum((float) d.highest)
{
    caption.setText(captionText, juce::dontSendNotification);
    caption.setFont(makeCambrelFont(16.0f));
    caption.setBorderSize({});
    caption.setJustificationType(juce::Justification::centredLeft);
    slider.setRange(minimum, maximum, (double) (maximum - minimum) / steps);
    slider.setColour(juce::Slider::thumbColourId, juce::Colour(0xFFFFFFFF));
    slider.setColour(juce::Slider::backgroundColourId, juce::Colour(0xFF2C2C2C));
    slider.setColour(juce::Slider::trackColourId, juce::Colour(0xFF1FEF81));
    slider.addListener(this);
    valueLabel.setFont(makeCambrelFont(16.0f));
    valueLabel.setBorderSize({});
    valueLabel.setJustificationType(juce::Justification::centredRight);
    addAndMakeVisible(caption);
    addAndMakeVisible(slider);
    addAndMakeVisible(valueLabel);
    // The handler is connected and then called once by hand, so that the slider and the percentage
    // agree with the starting value before anything is linked to it.
    valueConnection = value.changed.connect(&Parameter::OnValueChanged, this);
    OnValueChanged(value.get());
}

KeyingPanel::Parameter::~Parameter() = default;

// Runs for the user's moves. OnValueChanged sets the slider without notification, so a value
// coming from the source does not return through here, and a value drawn at the end of the range
// is not stored as that end.
void KeyingPanel::Parameter::sliderValueChanged(juce::Slider*)
{
    value.followSet((float) slider.getValue());
}

void KeyingPanel::Parameter::OnValueChanged(float v)
{
    // The console may have sent any number (-1e30, NaN): the slider and its percentage show it
    // within the range, so the percentage lies within 0 to 100.
    const float drawn = domain.drawn(v);
    slider.setValue(drawn, juce::dontSendNotification);
    // The cast drops the fraction: in a range from -1 to 1, a value of 0.25 gives 1.25 / 2 * 100 =
    // 62.5 and shows 62. The range must have a width above zero, as it is the divisor.
    valueLabel.setText(juce::String((int) ((drawn - minimum) / (maximum - minimum) * 100.0f)), juce::dontSendNotification);
}

void KeyingPanel::Parameter::resized()
{
    // The caption gets its height first, then the gap, then the slider row, so a low component
    // loses the slider row before the caption. At the 42 pixels the panel gives, the split is 18,
    // 6 and 18.
    const int w = getWidth(), h = getHeight();
    const int q = std::min(h, 18);
    const int g = std::min(h - q, 6);
    const int r = std::min(h - q - g, 18);
    caption.setBounds(0, 0, w, q);
    valueLabel.setBounds(w - std::min(w, 29), q + g, std::min(w, 29), r);
    // The slider reaches 7 pixels past its column on both sides. At a width of 200 it runs from -7
    // to 178, while the percentage starts at 171; the percentage is the later child and so is
    // drawn on top of the overlap.
    slider.setBounds(-7, q + g, std::max(w - 29, 0) + 14, r);
}

// ---------------------------------------------------------------------------------------------

KeyingPanel::ColourSelector::ColourSelector(CambrelInfo::VideoSource& s) : source(s)
{
    greenButton.setButtonText(juce::translate("GREEN").toUpperCase());
    blueButton.setButtonText(juce::translate("BLUE").toUpperCase());
    for (auto* b : { &greenButton, &blueButton })
    {
        b->getProperties().set("fontSizeKey", 16.0);
        b->getProperties().set("cornerSizeKey", 3.0);
        b->setColour(juce::TextButton::buttonColourId, juce::Colour(0x00000000));
        b->setColour(juce::TextButton::textColourOffId, grey);
        b->addListener(this);
        addAndMakeVisible(*b);
    }
    colourConnection = colour.changed.connect(&ColourSelector::OnColourChanged, this);
    // The buttons do not toggle themselves when clicked. Their state is derived from colour, here
    // at the start and later in OnColourChanged, so exactly one of them is on.
    greenButton.setToggleState(! isBlue(colour.get()), juce::dontSendNotification);
    blueButton.setToggleState(isBlue(colour.get()), juce::dontSendNotification);
    enablementChanged();
}

KeyingPanel::ColourSelector::~ColourSelector() = default;

void KeyingPanel::ColourSelector::buttonClicked(juce::Button* b)
{
    if (b != &greenButton && b != &blueButton)
        return;
    colour.set(b == &greenButton ? green : blue);
    // The console applies the key again on the mode, unchanged.
    source.keyMode.notify();
}

void KeyingPanel::ColourSelector::OnColourChanged(std::uint32_t c)
{
    greenButton.setToggleState(! isBlue(c), juce::dontSendNotification);
    blueButton.setToggleState(isBlue(c), juce::dontSendNotification);
    enablementChanged();
}

// JUCE calls this when the component's enabled state changes, including through a parent. The
// constructor and OnColourChanged call it directly as well. The colours are set by hand so that
// the chosen button stays recognisable in grey while disabled.
void KeyingPanel::ColourSelector::enablementChanged()
{
    const bool enabled = isEnabled();
    for (auto* b : { &greenButton, &blueButton })
    {
        b->setEnabled(enabled);
        b->setColour(juce::TextButton::textColourOnId, enabled ? juce::Colour(0xFF000000) : grey);
    }
    greenButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(enabled ? 0xFF46D614 : 0xFFB7B7B7));
    blueButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(enabled ? 0xFF143FD6 : 0xFFB7B7B7));
}

void KeyingPanel::ColourSelector::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xFFB7B7B7));
    g.drawRoundedRectangle(getLocalBounds().toFloat().reduced(0.5f), 3.0f, 1.0f);
}

void KeyingPanel::ColourSelector::resized()
{
    // Leaves 3 pixels inside the outline and gives both buttons the same width. At a width of 101,
    // b is 95 and c is 47, so each button is 47 wide and the odd pixel stays empty at the right.
    const int b = std::max(getWidth() - 6, 0);
    const int c = b / 2;
    const int h = std::min(std::max(getHeight() - 6, 0), 29);
    greenButton.setBounds(3, 3, c, h);
    blueButton.setBounds(3 + c, 3, std::min(b - c, c), h);
}

// ---------------------------------------------------------------------------------------------

KeyingPanel::KeyingPanel(Session& s, Property_Base<BaseSessionInfo::UID>& t, CambrelDialogues& d,
                         CambrelInfo::VideoSource& v)
    : session(s), target(t), dialogues(d), source(v)
{
    chromaToggle.text.set(juce::translate("CHROMA").toUpperCase());
    chromaToggle.setColour(juce::Label::textColourId, grey);
    // Clicks on CHROMA reach the panel first, which keeps the limit of keyed inputs.
    chromaToggle.setInterceptsMouseClicks(false, false);
    // The panel takes the toggle's clicks; a screen reader's press goes the same way.
    chromaToggle.press = [this] { PressChroma(); };

    resetButton.setButtonText(juce::translate("RESET").toUpperCase());
    resetButton.setComponentID("outlinedStyle");
    resetButton.getProperties().set("fontSizeKey", 16.0);
    resetButton.getProperties().set("cornerSizeKey", 3.0);
    resetButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0x00000000));
    resetButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xFF46D614));
    resetButton.setColour(juce::TextButton::textColourOffId, grey);
    resetButton.setColour(juce::TextButton::textColourOnId, grey);
    // Two sets, so that the console sees the key go and come back.
    resetButton.onClick = [this] {
        // While the panel is shown, both sets also run RefreshChromaToggle. Its guard keeps the
        // brief passage through none from being written back by OnChromaToggled.
        source.keyMode.set(CambrelInfo::KeyModeType::none);
        source.keyMode.set(CambrelInfo::KeyModeType::chroma);
    };

    backgroundLabel.setText(juce::translate("BACKGROUND").toUpperCase(), juce::dontSendNotification);
    backgroundLabel.setFont(makeCambrelFont(16.0f));
    backgroundLabel.setBorderSize({});
    backgroundLabel.setJustificationType(juce::Justification::centredLeft);
    backgroundLabel.setColour(juce::Label::textColourId, grey);

    advancedToggle.text.set(juce::translate("ADVANCED").toUpperCase());
    bypassToggle.text.set(juce::translate("BYPASS").toUpperCase());

    addAndMakeVisible(chromaToggle);
    addAndMakeVisible(firstSeparator);
    addAndMakeVisible(colourSelector);
    addAndMakeVisible(resetButton);
    addAndMakeVisible(backgroundLabel);
    addAndMakeVisible(backgroundButton);
    addAndMakeVisible(secondSeparator);
    addAndMakeVisible(advancedToggle);

    // The index ties each table row to its enum value, so a change of order in one needs the same
    // change in the other. The rows are added hidden, and UpdateVisibility decides when they show.
    for (int i = 0; i < numParameters; ++i)
    {
        const auto& row = keying_panel::parameterSpecs[i];
        parameters[(size_t) i] = std::make_unique<Parameter>(juce::translate(row.caption).toUpperCase(), row.steps, row.domain);
        addChildComponent(*parameters[(size_t) i]);
    }
    for (int i = 0; i < numFields; ++i)
    {
        const auto& row = keying_panel::fieldSpecs[i];
        auto& f = fields[(size_t) i];
        f.property = row.property;
        f.domain = &row.domain;
        f.minimum = (float) row.domain.lowest;
        f.maximum = (float) row.domain.highest;
        f.label.setText(row.label, juce::dontSendNotification);
        f.label.setFont(makeCambrelFont(16.0f));
        f.label.setBorderSize({});
        f.label.setJustificationType(juce::Justification::centredLeft);
        f.label.setColour(juce::Label::textColourId, juce::Colour(0xFFFFFFFF));
        // Limits typing to ten characters of digits and points, so a minus sign or an exponent
        // cannot be typed. The range itself is enforced later, in fieldValue.
        f.editor.setInputRestrictions(10, "0123456789.");
        f.editor.setFont(makeCambrelFont(16.0f));
        f.editor.addListener(this);
        addChildComponent(f.label);
        addChildComponent(f.editor);
    }
    addChildComponent(bypassToggle);

    // Connected after the rows are built, because UpdateVisibility and resized dereference every
    // entry of parameters.
    shownConnection = shown.changed.connect(&KeyingPanel::OnShownChanged, this);
    chromaConnection = chromaToggle.on.changed.connect(&KeyingPanel::OnChromaToggled, this);
    advancedConnection = advancedToggle.on.changed.connect([this](bool) { UpdateVisibility(); });
    UpdateEnablement();
    UpdateVisibility();
}

KeyingPanel::~KeyingPanel()
{
    // Detached before the members are destroyed, so an editor that loses focus during teardown
    // cannot call CommitField on a panel that is partly gone.
    for (auto& f : fields)
        f.editor.removeListener(this);
}

// Also called by CommitField with an unchanged state, to rebuild everything. It therefore starts
// by dropping every link and connection made below; without that, each commit would add another
// set and every change would be handled several times.
void KeyingPanel::OnShownChanged(bool isShown)
{
    links.clear();
    keyModeConnection.disconnect();
    bypassConnection.disconnect();
    keyAdvancedConnection.disconnect();
    targetConnection.disconnect();
    fieldConnections.clear();
    if (! isShown)
    {
        OnTargetChanged(BaseSessionInfo::noDevice);
        return;
    }
    targetConnection = target.changed.connect(&KeyingPanel::OnTargetChanged, this);

    chain(source.chromaKeyColour, colourSelector.colour, &links);
    for (int i = 0; i < numParameters; ++i)
        chain(source.*(keying_panel::parameterSpecs[i].property), parameters[(size_t) i]->value, &links);
    chain(source.keyAdvanced, advancedToggle.on, &links);
    chain(source.engKeyBypass, bypassToggle.on, &links);

    keyModeConnection = source.keyMode.changed.connect([this](CambrelInfo::KeyModeType) { RefreshChromaToggle(); });
    bypassConnection = source.engKeyBypass.changed.connect([this](bool) { RefreshChromaToggle(); });
    // This flag changes which property defines "keyed", so the toggle has to be worked out again
    // along with the rows that show.
    keyAdvancedConnection = source.keyAdvanced.changed.connect([this](bool) {
        RefreshChromaToggle();
        UpdateVisibility();
    });

    // The connections above report later changes, so the present state is brought in once by hand.
    RefreshChromaToggle();
    UpdateEnablement();
    for (auto& f : fields)
        LinkField(f);
    UpdateVisibility();
    OnTargetChanged(target.get());
}

// Takes noDevice when the panel is hidden, and then returns before looking up a console. The old
// console's connection is dropped first in either case, so its update mode no longer affects the
// layout.
void KeyingPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    backgroundButton.target.set(uid);
    updateModeConnection.disconnect();
    if (uid == BaseSessionInfo::noDevice)
        return;
    updateModeConnection = findCambrelInfo(session.devices, uid).updateMode.changed.connect(
        [this](CambrelInfo::ZblUpdateMode) { UpdateVisibility(); });
    UpdateVisibility();
}

bool KeyingPanel::updateModeIs3() const
{
    return findCambrelInfo(session.devices, target.get()).updateMode.get() == CambrelInfo::ZblUpdateMode(3);
}

// Counts inputs of the target console among its first six. An input counts when it has a signal
// standard, is not bypassed and has a key mode other than none. With one input keyed, a second
// keyed but bypassed and a third keyed but "Disconnected", the result is 1.
int KeyingPanel::keyedInputs() const
{
    const auto& info = findCambrelInfo(session.devices, target.get());
    int count = 0;
    for (int i = 0; i < std::min(6, CambrelInfo::numVideoSources); ++i)
    {
        const auto& input = info.videoSources[(size_t) i];
        const auto& standard = input.standard.get();
        if (standard.isEmpty() || standard.equalsIgnoreCase("disconnected"))
            continue;
        if (! input.engKeyBypass.get() && input.keyMode.get() != CambrelInfo::KeyModeType::none)
            ++count;
    }
    return count;
}

// The toggle lets clicks through, so they land here. The event position and the toggle's bounds
// are both in the panel's coordinates and can be compared directly.
void KeyingPanel::mouseDown(const juce::MouseEvent& e)
{
    if (chromaToggle.getBounds().contains(e.getPosition()))
        PressChroma();
}

void KeyingPanel::PressChroma()
{
    // The limit applies to switching on, and not in update mode 3; switching off always passes.
    // With two inputs already keyed, a press for a third counts 2, shows the notice and leaves the
    // toggle and the source as they were.
    if (! chromaToggle.on.get() && ! updateModeIs3() && keyedInputs() >= 2)
    {
        dialogues.ShowOkCancel(juce::translate("KEYING LIMIT REACHED.\nMAXIMUM OF 2 KEYED INPUTS"),
                               juce::translate("DISMISS"), {}, [] {}, [] {}, juce::Colour(0xFF1FD6EF),
                               juce::Colour(0x00000000), keying_panel::keyholeNotice(), { 54, 35 });
        return;
    }
    chromaToggle.Flip();
}

void KeyingPanel::RefreshChromaToggle()
{
    {
        // Setting the toggle runs OnChromaToggled, which would take this for a user's press. If
        // the key mode became something other than chroma or none, the toggle would go off and,
        // without the guard, that would overwrite the mode with none. The inner block ends the
        // guard before UpdateEnablement runs.
        const juce::ScopedValueSetter<bool> guard(updating, true);
        const bool keyed = source.keyAdvanced.get() ? ! source.engKeyBypass.get()
                                                    : source.keyMode.get() == CambrelInfo::KeyModeType::chroma;
        chromaToggle.on.set(keyed);
    }
    UpdateEnablement();
}

void KeyingPanel::OnChromaToggled(bool on)
{
    // Comes before the guard's return, so the controls follow the toggle whether the user or the
    // source changed it.
    UpdateEnablement();
    if (updating)
        return;
    // With advanced keying on, the toggle is the inverse of the bypass flag, matching how
    // RefreshChromaToggle reads it. The two methods have to keep the same choice of property, or
    // the toggle would jump back after a press.
    if (source.keyAdvanced.get())
        source.engKeyBypass.set(! on);
    else if (on)
    {
        // Reduces the stored colour to one of the two the selector offers. The colour is written
        // before the mode, so it is already in place when the key is switched on.
        source.chromaKeyColour.setAlways(isBlue(source.chromaKeyColour.get()) ? blue : green);
        source.keyMode.setAlways(CambrelInfo::KeyModeType::chroma);
    }
    else
        source.keyMode.set(CambrelInfo::KeyModeType::none);
}

void KeyingPanel::UpdateEnablement()
{
    const bool k = chromaToggle.on.get();
    colourSelector.setEnabled(k);
    resetButton.setEnabled(k);
    advancedToggle.setEnabled(k);
    backgroundButton.setEnabled(k);
    for (auto& p : parameters)
        p->setEnabled(k);
    for (auto& f : fields)
    {
        f.label.setEnabled(k);
        f.editor.setEnabled(k);
    }
    bypassToggle.setEnabled(k);

    advancedToggle.setAlpha(k ? 1.0f : 0.5f);
    backgroundButton.setAlpha(k ? 1.0f : 0.5f);
    for (int i = 0; i < numFields; ++i)
    {
        // Relies on the mask fields being the last in FieldIndex. While CHROMA is off their
        // editors become fully transparent, where the other editors are shown at half strength.
        const bool mask = i >= MaskX;
        fields[(size_t) i].editor.setAlpha(k ? 1.0f : (mask ? 0.0f : 0.5f));
    }
}

void KeyingPanel::UpdateVisibility()
{
    const bool a = advancedToggle.on.get();
    const bool u = updateModeIs3();
    for (auto& p : parameters)
        p->setVisible(a);
    for (auto& f : fields)
    {
        f.label.setVisible(a && u);
        f.editor.setVisible(a && u);
    }
    bypassToggle.setVisible(a && u);
    // The height covers three layouts: basic, advanced with sliders, and advanced with sliders and
    // number fields.
    height.set(! a ? basicHeight : (u ? advancedFieldsHeight : advancedHeight));
    // Called by hand because rows can appear or vanish without a change of the panel's size. It
    // has to follow the setVisible calls, since the layout skips hidden rows.
    resized();
}

// Shows the property in the field and keeps it current, in one direction; typed text goes back
// through CommitField. The lambda holds plain pointers to the editor and the domain, so the Field
// must not move while its connection exists. The false passed to setText keeps the editor from
// reporting the change as an edit.
void KeyingPanel::LinkField(Field& field)
{
    auto& property = source.*(field.property);
    auto* editor = &field.editor;
    const auto* domain = field.domain;
    editor->setText(keying_panel::threeDecimals(domain->drawn(property.get())), false);
    fieldConnections.emplace_back(property.changed.connect(
        [editor, domain](float v) { editor->setText(keying_panel::threeDecimals(domain->drawn(v)), false); }));
}

// Clamps first, then cuts to three decimals toward zero. In a range from 0 to 1, "0.12345" becomes
// 123.45, then 123, then 0.123, while "7" is held to 1. The minimum must not exceed the maximum,
// and the bounds times 1000 have to fit in an int.
float KeyingPanel::fieldValue(const juce::String& text, float minimum, float maximum)
{
    auto cursor = text.toUTF8();
    const double parsed = parseDoubleFromCursor(cursor);
    const double clamped = std::clamp(parsed, (double) minimum, (double) maximum);
    return (float) ((int) (clamped * 1000.0)) / 1000.0f;
}

void KeyingPanel::CommitField(juce::TextEditor& editor)
{
    for (auto& f : fields)
    {
        // The listener receives just the editor, so its field is found by address.
        if (&f.editor != &editor)
            continue;
        (source.*(f.property)).followSet(fieldValue(editor.getText(), f.minimum, f.maximum));
        break;
    }
    // Rewrites every field from the record, so a refused or clamped entry does not stay.
    OnShownChanged(shown.get());
}

void KeyingPanel::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    CommitField(editor);
}

void KeyingPanel::textEditorFocusLost(juce::TextEditor& editor)
{
    CommitField(editor);
}

void KeyingPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int cw = w - std::min(w, 2);
    const int t = std::min(h, 4);
    chromaToggle.setBounds(0, t, cw, 29);
    firstSeparator.setBounds(0, t + 29, cw, 1);
    colourSelector.setBounds(0, t + 34, cw, 29);
    resetButton.setBounds(0, t + 67, cw, 29);
    backgroundLabel.setBounds(0, t + 108, cw, 20);
    backgroundButton.setBounds(0, t + 141, cw, 29);
    secondSeparator.setBounds(0, t + 128, cw, 1);
    advancedToggle.setBounds(0, t + 180, cw, 29);

    // Rows stack from here, and hidden ones take no space. In a panel at least 4 high, y starts at
    // 217; six sliders at 49 each bring it to 511, and the eleven number fields at 28 each bring
    // it to 819, where BYPASS goes.
    int y = t + 213;
    auto slider = [&](ParameterIndex i) {
        auto& p = *parameters[(size_t) i];
        if (! p.isVisible())
            return;
        p.setBounds(0, y, cw, 42);
        y += 49;
    };
    auto row = [&](FieldIndex i) {
        auto& f = fields[(size_t) i];
        if (! f.editor.isVisible())
            return;
        f.label.setBounds(0, y, cw / 2, 21);
        // The halves are parted by one pixel: with cw at 199 the label takes 0 to 98 and the
        // editor starts at 100, each 99 wide.
        f.editor.setBounds(cw / 2 + 1, y, cw - cw / 2 - 1, 21);
        y += 28;
    };
    // Each slider is followed by the number field for the same property, such as Smoothness and
    // LumaSup, which both edit engLumaSup. Hue and the mask fields have no slider and come last.
    slider(Smoothness);
    row(LumaSup);
    slider(KeyGainSlider);
    row(KeyGain);
    slider(Similarity);
    row(A);
    slider(SpillReduction);
    row(B);
    slider(KeyLiftSlider);
    row(KeyLift);
    slider(LumaCompensation);
    row(LumaComp);
    for (auto i : { Hue, MaskX, MaskY, MaskW, MaskH })
        row(i);
    bypassToggle.setBounds(0, y, cw, 29);
}
