/*
 * Keeps the controls of one trigger pad and that pad's synced properties in step, in both
 * directions. SetPad binds the page to the chosen pad: it listens to the pad's properties and then
 * pulls each one into its control through the Update methods, which also run whenever a property
 * reports a change. A button click writes to the pad only, and the button's look follows when the
 * property reports back. A number edit sets the page's own copy, whose changed signal leads to
 * WriteNumber and on to the pad. UpdateNumber goes the other way and raises the shared flag
 * "following" meanwhile, so that a number taken from the pad is not written back to it.
 */
#include "ui/console/pads/PadsMidiPage.h"

#include "platform/Announcer.h"
#include "ui/console/pads/PadLabels.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace midiPage {

using TriggerMode = SvSyncTypes::Pad::TriggerMode;
using TriggerSend = SvSyncTypes::Pad::TriggerSend;
using TriggerType = SvSyncTypes::Pad::TriggerType;

// The 2 pixel stroke is centred on a path inset by 2, so it covers the pixels from 1 to 3 inside
// the bounds and is not clipped at the component's edge.
void strokeOutline(juce::Graphics& g, juce::Component& c)
{
    g.setColour(paletteColour(120));
    juce::Path outline;
    outline.addRoundedRectangle(c.getLocalBounds().toFloat().reduced(2.0f), 5.0f);
    g.strokePath(outline, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// The number a field's typed text stands for, kept within [lo, hi]: digits only (none reads as
// 0); nothing for any other text.
std::optional<int> typedNumber(const juce::String& text, int lo, int hi)
{
    // An empty text passes this test and skips the loop below, so it ends as 0 raised to lo: an
    // emptied channel field gives 1. A sign, a space or a decimal point fails it.
    if (! text.containsOnly("0123456789"))
        return std::nullopt;
    juce::int64 v = 0;
    // Capping at hi + 1 on each digit keeps a long text from overflowing while still marking it as
    // too large. With hi 127, "9999" runs 9, 99, 128, 128 and is then limited to 127.
    for (auto c : text)
        v = juce::jmin<juce::int64>(v * 10 + (c - '0'), (juce::int64) hi + 1);
    return (int) juce::jlimit<juce::int64>(lo, hi, v);
}

} // namespace midiPage

// ---- the buttons

PadsMidiPage::CustomMidiButton::CustomMidiButton(bool custom) : TriggerModeButton(-1)
{
    label.setFont(juce::Font(15.0f));
    label.setColour(juce::Label::textColourId, paletteColour(64));
    label.setText(juce::translate(custom ? "Custom" : "Default"), juce::dontSendNotification);
    // Read back from the label, so the text has to be set before this.
    setDescription(label.getText());
}

// The share is the divisor of the height given to the caption (2 is half, 3 a third) and must not
// be 0, as resized() divides by it. The button's own name stays empty; subclasses set a
// description instead.
PadsMidiPage::TwoLineButton::TwoLineButton(const juce::String& captionText, float valueHeight, int in, int share)
    : juce::Button({}), inset(in), captionShare(share)
{
    setOpaque(false);
    setUpPadHelp(caption, {}, 15.0f);
    setUpPadHelp(value, {}, valueHeight);
    caption.setText(captionText, juce::dontSendNotification);
    addAndMakeVisible(caption);
    addAndMakeVisible(value);
}

void PadsMidiPage::TwoLineButton::resized()
{
    // The value gets what the caption leaves. At the page's sizes, the type button is 65 high:
    // less 4 at each edge is 57, so 19 for the caption and 38 for the value. The send button is 49
    // high: less 2 at each edge is 45, so 22 and 23.
    auto area = getLocalBounds().reduced(inset);
    caption.setBounds(area.removeFromTop(area.getHeight() / captionShare));
    value.setBounds(area);
}

void PadsMidiPage::TwoLineButton::paintButton(juce::Graphics& g, bool, bool)
{
    if (active)
        midiPage::strokeOutline(g, *this);
}

PadsMidiPage::SendButton::SendButton() : TwoLineButton(juce::translate("Send"), 15.0f, 2, 2)
{
}

// The wording depends on both arguments: send 2 reads "On + Off" when latching and "Press +
// Release" otherwise. It therefore has to be called again when either the send moment or the
// trigger mode changes.
void PadsMidiPage::SendButton::SetSend(int send, int mode)
{
    const bool latching = mode == (int) midiPage::TriggerMode::Latching;
    static const char* const whenPressed[] { "Press", "Release", "Press + Release" };
    static const char* const whenLatched[] { "On", "Off", "On + Off" };
    // Guards the index into the word tables; for any other send the former text stays.
    if (send >= 0 && send <= 2)
        value.setText(latching ? whenLatched[send] : whenPressed[send], juce::dontSendNotification);
    setDescription(caption.getText() + " " + value.getText());
    resized();
}

PadsMidiPage::TypeButton::TypeButton() : TwoLineButton(juce::translate("Type"), 33.0f, 4, 3)
{
    // The two labels are hidden from screen readers so that the button is read as one control, by
    // the description SetType gives it.
    caption.setAccessible(false);
    value.setAccessible(false);
    value.setText("CC", juce::dontSendNotification);
}

void PadsMidiPage::TypeButton::SetType(int type)
{
    if (type == (int) midiPage::TriggerType::Note)
    {
        value.setText("Note", juce::dontSendNotification);
        setDescription(juce::translate("MIDI Trigger Type: Note Button"));
    }
    else if (type == (int) midiPage::TriggerType::ControlChange)
    {
        value.setText("CC", juce::dontSendNotification);
        setDescription(juce::translate("MIDI Trigger Type: Control Change Button"));
    }
    resized();
    // Also reached when a pad is bound, so the test keeps a hidden page from speaking.
    if (isShowing())
        platform::announcer().announce(getDescription(), platform::Announcer::Priority::medium);
}

// ---- the number fields

PadsMidiPage::MidiValueComp::MidiValueComp(Property_Base<int>& v, const juce::String& captionText, int lo, int hi,
                                           bool follows)
    : value(&v), minimum(lo), maximum(hi), followsType(follows)
{
    setOpaque(false);
    setUpPadHelp(caption, {}, 15.0f);
    caption.setAccessible(false);
    caption.setText(captionText, juce::dontSendNotification);
    setUpPadHelp(valueLabel, {}, 33.0f);
    valueLabel.setAccessible(false);
    // Editing starts on a double click, which leaves the single press free for dragging. The last
    // argument keeps what was typed when the field loses focus instead of discarding it.
    valueLabel.setEditable(false, true, false);
    valueLabel.setWantsKeyboardFocus(true);
    valueLabel.setInterceptsMouseClicks(true, true);
    addAndMakeVisible(caption);
    addAndMakeVisible(valueLabel);
    valueLabel.addListener(this);
    // A press and a drag on the number move it as they do on the field.
    valueLabel.addMouseListener(this, false);
    // The field holds a pointer to the property and does not own it, so the property must outlive
    // the field.
    Show(value->get());
}

PadsMidiPage::MidiValueComp::~MidiValueComp()
{
    valueLabel.removeMouseListener(this);
    valueLabel.removeListener(this);
}

void PadsMidiPage::MidiValueComp::Show(int v)
{
    // Limits only what is displayed; the property keeps its number. Without dontSendNotification,
    // labelTextChanged would run and store the limited number as if it had been typed.
    valueLabel.setText(juce::String(juce::jlimit(minimum, maximum, v)), juce::dontSendNotification);
}

// Renames the caption to suit what the number means for this type. Fields built without
// followsType ignore the call; any type other than the two tested keeps the caption it had.
void PadsMidiPage::MidiValueComp::SetType(int type)
{
    if (! followsType)
        return;
    if (type == (int) midiPage::TriggerType::Note)
        caption.setText("Note", juce::dontSendNotification);
    else if (type == (int) midiPage::TriggerType::ControlChange)
        caption.setText("Control", juce::dontSendNotification);
    resized();
    UpdateDescription();
}

// Built from the texts on show, for example "Channel 5 button", so it has to be called after the
// caption or the number has changed.
void PadsMidiPage::MidiValueComp::UpdateDescription()
{
    setDescription(caption.getText() + " " + valueLabel.getText() + juce::translate(" button"));
    AccessibleControl::changed(*this);
}

int PadsMidiPage::MidiValueComp::DraggedValue(int start, int dy) const
{
    if (std::abs(dy) < dragThreshold)
        return start;
    // Dragging up raises the number, and the division drops part steps. From 64, a dy of -20 gives
    // 69, a dy of 7 gives 63, and a dy of 4 is under the threshold and leaves 64.
    return juce::jlimit(minimum, maximum, start - dy / pixelsPerStep);
}

void PadsMidiPage::MidiValueComp::resized()
{
    auto area = getLocalBounds().reduced(4);
    caption.setBounds(area.removeFromTop(area.getHeight() / 3));
    valueLabel.setBounds(area);
}

void PadsMidiPage::MidiValueComp::paint(juce::Graphics& g)
{
    if (active)
        midiPage::strokeOutline(g, *this);
}

void PadsMidiPage::MidiValueComp::mouseDown(const juce::MouseEvent&)
{
    // Each drag event is reckoned from the number held at the press, not from the one set by the
    // event before, so steps do not add up twice.
    dragStart = value->get();
}

void PadsMidiPage::MidiValueComp::mouseDrag(const juce::MouseEvent& e)
{
    const int dy = e.getDistanceFromDragStartY();
    // A press or a double click with a slight movement must not write a number.
    if (std::abs(dy) < dragThreshold)
        return;
    value->set(DraggedValue(dragStart, dy));
}

void PadsMidiPage::MidiValueComp::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The number passes its wheel on to the field, which also hears it as the number's mouse
    // listener: it counts once, as the field's own.
    if (e.eventComponent != this)
        return;
    if (! isMouseOver(false) && ! valueLabel.isMouseOver(false))
        return;
    // One event is one step, whatever the size of deltaY. At 127 a step up gives 128, which the
    // limit brings back to 127.
    int v = value->get();
    if (wheel.deltaY > 0.0f)
        ++v;
    else if (wheel.deltaY < 0.0f)
        --v;
    value->set(juce::jlimit(minimum, maximum, v));
}

// Setting the value here goes through the same property as a drag, so it reaches the pad by the
// page's usual path.
std::unique_ptr<juce::AccessibilityHandler> PadsMidiPage::MidiValueComp::createAccessibilityHandler()
{
    // Set as a drag sets it: the number, within the field's range.
    return AccessibleControl { .role = juce::AccessibilityRole::slider,
                               .range = [this] { return AccessibleControl::Range { (double) minimum, (double) maximum, 1.0 }; },
                               .value = [this] { return (double) value->get(); },
                               .setValue = [this](double v) { value->set(juce::jlimit(minimum, maximum, juce::roundToInt(v))); } }
        .handlerFor(*this);
}

void PadsMidiPage::MidiValueComp::labelTextChanged(juce::Label*)
{
    const auto typed = midiPage::typedNumber(valueLabel.getText(), minimum, maximum);
    if (! typed)
    {
        // Text that is not a number is dropped and the number still held is put back; nothing is
        // written.
        valueLabel.setText(juce::String(value->get()), juce::dontSendNotification);
        return;
    }
    // The field shows the number as it is kept ("200" in a channel shows 16).
    valueLabel.setText(juce::String(*typed), juce::dontSendNotification);
    // Setting the property raises its changed signal, through which the page writes the pad. The
    // description is refreshed later, in UpdateNumber, once the pad's property reports the change.
    value->set(*typed);
}

// ---- the page

PadsMidiPage::PadsMidiPage(SvSyncTypes::SoundPads& pads, Property_Base<int>& selected)
    : soundPads(pads), selectedPad(selected)
{
    momentaryButton = std::make_unique<TriggerModeButton>(0);
    latchingButton = std::make_unique<TriggerModeButton>(1);
    defaultButton = std::make_unique<CustomMidiButton>(false);
    customButton = std::make_unique<CustomMidiButton>(true);
    sendButton = std::make_unique<SendButton>();
    typeButton = std::make_unique<TypeButton>();
    // The fields point at the page's own copies, which the class declares ahead of them and which
    // are thus destroyed after them. Only this field follows the type, as its number is either a
    // note or a controller.
    controlField = std::make_unique<MidiValueComp>(control, juce::translate("Control"), 0, 127, true);
    channelField = std::make_unique<MidiValueComp>(channel, juce::translate("Channel"), 1, 16, false);
    onField = std::make_unique<MidiValueComp>(onValue, juce::translate("On"), 0, 127, false);
    offField = std::make_unique<MidiValueComp>(offValue, juce::translate("Off"), 0, 127, false);

    setUpPadTitle(valuesHeading, juce::translate("Values"), 15.0f);
    valuesHeading.setDescription(valuesHeading.getText());

    setOpaque(false);
    for (juce::Button* b : { (juce::Button*) momentaryButton.get(), (juce::Button*) latchingButton.get(),
                             (juce::Button*) defaultButton.get(), (juce::Button*) customButton.get(),
                             (juce::Button*) sendButton.get(), (juce::Button*) typeButton.get() })
    {
        b->addListener(this);
        addAndMakeVisible(*b);
    }
    for (auto* f : { controlField.get(), channelField.get(), onField.get(), offField.get() })
        addAndMakeVisible(*f);
    addAndMakeVisible(valuesHeading);

    padConnection = selectedPad.changed.connect([this](int i) { SetPad(i); });
    // The member pointer is resolved against the bound pad at the time of each edit, so these
    // connections stay valid when another pad is chosen.
    controlConnection = control.changed.connect([this](int v) { WriteNumber(&SvSyncTypes::Pad::padTriggerControl, v); });
    channelConnection = channel.changed.connect([this](int v) { WriteNumber(&SvSyncTypes::Pad::padTriggerChannel, v); });
    onConnection = onValue.changed.connect([this](int v) { WriteNumber(&SvSyncTypes::Pad::padTriggerOn, v); });
    offConnection = offValue.changed.connect([this](int v) { WriteNumber(&SvSyncTypes::Pad::padTriggerOff, v); });

    // The signal tells only of later choices, so the pad already chosen is bound here. The
    // controls must exist by now, as the Update methods use them unchecked.
    SetPad(selectedPad.get());
}

PadsMidiPage::~PadsMidiPage()
{
    // The pad is shared and can outlive the page, so the page has to leave its listener lists
    // first.
    DisconnectPad();
    padConnection.disconnect();
    for (auto* c : { &controlConnection, &channelConnection, &onConnection, &offConnection })
        c->disconnect();
    for (juce::Button* b : { (juce::Button*) momentaryButton.get(), (juce::Button*) latchingButton.get(),
                             (juce::Button*) defaultButton.get(), (juce::Button*) customButton.get(),
                             (juce::Button*) sendButton.get(), (juce::Button*) typeButton.get() })
        b->removeListener(this);
}

// Undoes the registrations of SetPad one for one; a property added there has to be added here too.
// With no pad bound it does nothing, so it can be called repeatedly.
void PadsMidiPage::DisconnectPad()
{
    if (pad == nullptr)
        return;
    pad->padTriggerMode.removeListener(this);
    pad->padTriggerSend.removeListener(this);
    pad->padTriggerCustom.removeListener(this);
    pad->padTriggerType.removeListener(this);
    for (auto* p : { &pad->padTriggerControl, &pad->padTriggerChannel, &pad->padTriggerOn, &pad->padTriggerOff })
        p->removeListener(this);
    pad.reset();
}

void PadsMidiPage::SetPad(int index)
{
    // Comes first so that the former pad no longer updates the page, and so that choosing the same
    // pad again does not register twice. With index -1 or no such pad the page stays unbound: the
    // controls keep their last look, and clicks and edits write nothing.
    DisconnectPad();
    if (index == -1)
        return;
    pad = soundPads.get(index);
    if (pad == nullptr)
        return;
    pad->padTriggerMode.addListener(this);
    pad->padTriggerSend.addListener(this);
    pad->padTriggerCustom.addListener(this);
    pad->padTriggerType.addListener(this);
    for (auto* p : { &pad->padTriggerControl, &pad->padTriggerChannel, &pad->padTriggerOn, &pad->padTriggerOff })
        p->addListener(this);
    // Listeners hear only later changes, so the present values are pulled in once.
    UpdateTriggerMode();
    UpdateSend();
    UpdateCustom();
    UpdateType();
    for (auto* p : { &pad->padTriggerControl, &pad->padTriggerChannel, &pad->padTriggerOn, &pad->padTriggerOff })
        UpdateNumber(*p);
}

void PadsMidiPage::WriteNumber(SyncProperty<int> SvSyncTypes::Pad::*property, int v)
{
    if (pad == nullptr || following)
        return;
    ((*pad).*property).setAsync(v);
}

void PadsMidiPage::valueChanged(SyncPropertyBase<SvSyncTypes::Pad::TriggerMode>&)
{
    UpdateTriggerMode();
}

void PadsMidiPage::valueChanged(SyncPropertyBase<SvSyncTypes::Pad::TriggerSend>&)
{
    UpdateSend();
}

void PadsMidiPage::valueChanged(SyncPropertyBase<SvSyncTypes::Pad::TriggerType>&)
{
    UpdateType();
}

void PadsMidiPage::valueChanged(SyncPropertyBase<bool>&)
{
    // The custom flag is the one bool property the page listens to, so there is no need to ask
    // which one changed.
    UpdateCustom();
}

void PadsMidiPage::valueChanged(SyncPropertyBase<int>& property)
{
    // Four numbers share this overload, so the property is passed on to find its field.
    UpdateNumber(property);
}

void PadsMidiPage::UpdateTriggerMode()
{
    if (selectedPad.get() == -1 || pad == nullptr)
        return;
    const auto mode = pad->padTriggerMode.get();
    momentaryButton->selected = mode == midiPage::TriggerMode::Momentary;
    latchingButton->selected = mode == midiPage::TriggerMode::Latching;
    for (auto* b : { momentaryButton.get(), latchingButton.get() })
    {
        b->label.setColour(juce::Label::textColourId, paletteColour(b->selected ? 65 : 64));
        b->repaint();
    }
    // The mode decides between the press and the latch wording of the send button.
    UpdateSend();
    repaint();
}

void PadsMidiPage::UpdateSend()
{
    if (pad == nullptr)
        return;
    sendButton->SetSend((int) pad->padTriggerSend.get(), (int) pad->padTriggerMode.get());
}

void PadsMidiPage::UpdateType()
{
    if (pad == nullptr)
        return;
    const int type = (int) pad->padTriggerType.get();
    typeButton->SetType(type);
    // The type shows in two places: on its own button and as the caption of the number beside it.
    controlField->SetType(type);
}

// Shows which message is in use and opens or closes the custom one's controls. With the default
// message, the send and type buttons and the four fields lose their outline, change text colour
// and are disabled, but still show the pad's values.
void PadsMidiPage::UpdateCustom()
{
    if (pad == nullptr)
        return;
    const bool custom = pad->padTriggerCustom.get();
    defaultButton->selected = ! custom;
    customButton->selected = custom;
    for (auto* b : { defaultButton.get(), customButton.get() })
    {
        b->label.setColour(juce::Label::textColourId, paletteColour(b->selected ? 65 : 64));
        b->repaint();
    }
    const auto text = paletteColour(custom ? 64 : 70);
    for (auto* b : { (TwoLineButton*) sendButton.get(), (TwoLineButton*) typeButton.get() })
    {
        b->active = custom;
        b->caption.setColour(juce::Label::textColourId, text);
        b->value.setColour(juce::Label::textColourId, text);
        b->setEnabled(custom);
        b->repaint();
    }
    for (auto* f : { controlField.get(), channelField.get(), onField.get(), offField.get() })
    {
        f->active = custom;
        f->caption.setColour(juce::Label::textColourId, text);
        f->valueLabel.setColour(juce::Label::textColourId, text);
        f->setEnabled(custom);
        f->setInterceptsMouseClicks(custom, true);
        f->repaint();
    }
}

void PadsMidiPage::UpdateNumber(SyncPropertyBase<int>& property)
{
    if (pad == nullptr)
        return;
    struct Number
    {
        SyncPropertyBase<int>* property;
        MidiValueComp* field;
        Property_Base<int>* copy;
    };
    // Ties each pad property to the field that shows it and to the page's copy. The entry is found
    // by the property's address, as the listener call carries no other mark of which number
    // changed.
    const Number numbers[] { { &pad->padTriggerControl, controlField.get(), &control },
                             { &pad->padTriggerChannel, channelField.get(), &channel },
                             { &pad->padTriggerOn, onField.get(), &onValue },
                             { &pad->padTriggerOff, offField.get(), &offValue } };
    for (const auto& n : numbers)
    {
        if (n.property != &property)
            continue;
        const int v = property.get();
        n.field->Show(v);
        // Reads the number from the label, so it has to follow Show.
        n.field->UpdateDescription();
        // The copy takes the console's number as it is (a 200 stays 200 there while the field
        // shows 127); showing it writes nothing back.
        const juce::ScopedValueSetter<bool> quiet(following, true);
        n.copy->set(v);
    }
}

// Writes to the pad without touching the buttons; their look changes in the Update methods.
// Clicking the mode or message choice already in use sends nothing.
void PadsMidiPage::buttonClicked(juce::Button* b)
{
    if (selectedPad.get() == -1 || pad == nullptr)
        return;
    if (b == momentaryButton.get() || b == latchingButton.get())
    {
        const auto mode = b == momentaryButton.get() ? midiPage::TriggerMode::Momentary : midiPage::TriggerMode::Latching;
        if (pad->padTriggerMode.get() != mode)
            pad->padTriggerMode.setAsync(mode);
    }
    else if (b == defaultButton.get())
    {
        if (pad->padTriggerCustom.get())
            pad->padTriggerCustom.setAsync(false);
    }
    else if (b == customButton.get())
    {
        if (! pad->padTriggerCustom.get())
            pad->padTriggerCustom.setAsync(true);
    }
    else if (b == sendButton.get())
    {
        const int send = (int) pad->padTriggerSend.get();
        // Steps through the three moments in a circle: 0, 1, 2 and then (2 + 1) % 3 = 0. A value
        // outside them is left alone.
        if (send >= 0 && send <= 2)
            pad->padTriggerSend.setAsync((midiPage::TriggerSend) ((send + 1) % 3));
    }
    else if (b == typeButton.get())
    {
        const int type = (int) pad->padTriggerType.get();
        // Swaps the two types: 1 - 0 is 1 and 1 - 1 is 0.
        if (type == 0 || type == 1)
            pad->padTriggerType.setAsync((midiPage::TriggerType) (1 - type));
    }
}

// Cuts fixed rows from the top, 258 pixels in all, so the order of the cuts is the order on
// screen. The field row is the widest: five cells of 96 and four gaps of 22 make 568, and the
// margins of 18 bring it to 604. In a narrower page the last cells are cut short, since a
// rectangle gives up no more than it has left.
void PadsMidiPage::resized()
{
    auto area = getLocalBounds();
    area.removeFromTop(28);
    auto trigger = area.removeFromTop(46).reduced(18, 0);
    momentaryButton->setBounds(trigger.removeFromLeft(280));
    latchingButton->setBounds(trigger.removeFromRight(280));
    valuesHeading.setBounds(area.removeFromTop(45));
    auto fields = area.removeFromTop(65).reduced(18, 0);
    bool first = true;
    for (juce::Component* c : { (juce::Component*) typeButton.get(), (juce::Component*) controlField.get(),
                                (juce::Component*) channelField.get(), (juce::Component*) onField.get(),
                                (juce::Component*) offField.get() })
    {
        // The gap goes before each cell but the first, so the row starts flush with the left
        // margin.
        if (! first)
            fields.removeFromLeft(22);
        first = false;
        c->setBounds(fields.removeFromLeft(96));
    }
    area.removeFromTop(25);
    auto choice = area.removeFromTop(49).reduced(18, 0);
    defaultButton->setBounds(choice.removeFromLeft(161));
    choice.removeFromLeft(8);
    customButton->setBounds(choice.removeFromLeft(161));
    sendButton->setBounds(choice.removeFromRight(214));
}
