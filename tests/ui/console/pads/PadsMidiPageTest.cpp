// The MIDI pad page headless, on the session's tree mirrored from a console: the send texts per
// trigger mode, the type and its caption, the four number fields (typed, dragged, wheeled and
// following the console, each kept within its range without writing what it only shows), the
// default message greying the custom parts, and a picture of the page.
#include "ui/console/pads/PadsMidiPage.h"

#include "ui/kit/Palette.h"

#include "MixerPadRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

using TriggerMode = SvSyncTypes::Pad::TriggerMode;
using TriggerSend = SvSyncTypes::Pad::TriggerSend;
using TriggerType = SvSyncTypes::Pad::TriggerType;

// Builds a left-button event with `c` as both its component and its originator, so `where` and
// `downAt` are in `c`'s own coordinates. The last argument marks the event as dragged exactly when
// the two points differ: pass the same point twice for a press, and the press point again as
// `downAt` for each drag after it.
juce::MouseEvent midiFieldEvent(juce::Component& c, juce::Point<float> where, juce::Point<float> downAt)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    return juce::MouseEvent(source, where, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                            juce::Time::getCurrentTime(), downAt, juce::Time::getCurrentTime(), 1, where != downAt);
}

// The page is steered as the application steers it: a test prepares a pad, makes the page, then
// sets selectedPad to bind the two. What a click or an edit did is read from the console's tree,
// which it reaches only after messages have been pumped.
struct MidiPageTest : MixerPadRig
{
    // `index` counts from 0 and the name from 1, so index 3 is called "Trigger4". Custom is the
    // default because the page disables its send, type and number fields for a pad on the default
    // message. The pump lets what these sets posted run before the caller makes a page or starts
    // recording writes.
    std::shared_ptr<SvSyncTypes::Pad> triggerPad(int index, bool custom = true)
    {
        auto p = pads->getOrCreate(index);
        p->padIdx.set(index);
        p->padType.set(SvSyncTypes::Pad::PadTypeIds::Trigger);
        p->padTriggerCustom.set(custom);
        p->padName.set("Trigger" + juce::String(index + 1));
        pumpMessages();
        return p;
    }

    // The size matters to the picture test, which counts pixels from the right edge of a page 684
    // wide.
    std::unique_ptr<PadsMidiPage> make()
    {
        auto p = std::make_unique<PadsMidiPage>(*pads, selectedPad);
        p->setBounds(0, 0, 684, 300);
        return p;
    }

    // triggerClick() only posts the click, so nothing has happened until the posted message is
    // delivered. A failed assertion here leaves this helper, not the test that called it.
    void tap(juce::Button& b)
    {
        b.triggerClick();
        ASSERT_TRUE(deliverPosted());
    }

    // The console sends a value for pad `index` that the pad may keep out: done once the
    // application's tree holds it.
    bool consoleSends(int index, const juce::Identifier& name, const juce::var& v)
    {
        // A property can only be set on a pad the console already has, so wait for it first; a pad
        // that never arrives gives false.
        if (! pumpUntil([&] { return consolePad(index).isValid(); }))
            return false;
        consolePad(index).setProperty(name, v, nullptr);
        // The wait looks at the application's tree, not at the pad object: a pad that refuses the
        // value never changes, and waiting on it would run out.
        return pumpUntil([&] {
            for (auto child : client().tree.getChildWithName(SvIds::SOUNDPADS))
                if ((int) child[SvIds::padIdx] == index)
                    return child[name] == v;
            return false;
        });
    }
};

} // namespace

TEST_F(MidiPageTest, SendSaysWhenByTriggerModeAndClicksCycleIt)
{
    auto pad = triggerPad(3);
    auto p = make();
    selectedPad.set(3);
    struct Case
    {
        TriggerMode mode;
        TriggerSend send;
        const char* text;
    };
    // The send codes are the same three in both modes; only the wording changes. Press reads
    // "Press" when momentary and "On" when latching, so the text has to be made from both
    // properties.
    const Case cases[] {
        { TriggerMode::Momentary, TriggerSend::Press, "Press" },
        { TriggerMode::Momentary, TriggerSend::Release, "Release" },
        { TriggerMode::Momentary, TriggerSend::PressAndRelease, "Press + Release" },
        { TriggerMode::Latching, TriggerSend::Press, "On" },
        { TriggerMode::Latching, TriggerSend::Release, "Off" },
        { TriggerMode::Latching, TriggerSend::PressAndRelease, "On + Off" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Mode and send travel as separate changes, and each is waited for. The text is checked
        // only once both are in, since between them it may show the new mode with the previous
        // case's send.
        ASSERT_TRUE(consoleSets(3, SvIds::padTriggerMode, (int) c.mode, pad->padTriggerMode));
        ASSERT_TRUE(consoleSets(3, SvIds::padTriggerSend, (int) c.send, pad->padTriggerSend));
        EXPECT_EQ(p->sendButton->value.getText(), c.text);
        EXPECT_EQ(p->sendButton->getDescription(), juce::String("Send ") + c.text);
        EXPECT_EQ(p->latchingButton->selected, c.mode == TriggerMode::Latching);
    }

    // Switching to latching turns "Press + Release" into "On + Off" without a write of the send.
    ASSERT_TRUE(consoleSets(3, SvIds::padTriggerMode, 0, pad->padTriggerMode));
    // The send is still PressAndRelease from the last case, so changing the mode alone brings this
    // text back.
    EXPECT_EQ(p->sendButton->value.getText(), "Press + Release");
    // Recording starts after the console's own change of mode, so whatever is seen from here on
    // comes from the clicks.
    ConsoleWrites writes(page.console.state);
    tap(*p->latchingButton);
    ASSERT_TRUE(pumpUntil([&] { return p->sendButton->value.getText() == "On + Off"; }));
    EXPECT_EQ((int) consolePad(3)[SvIds::padTriggerMode], 1);
    EXPECT_TRUE(writes.of(SvIds::padTriggerSend).empty());

    // Three clicks on Send come back to where they began.
    std::vector<int> sent;
    for (int i = 0; i < 3; ++i)
    {
        tap(*p->sendButton);
        // Counting the writes shows that each click makes exactly one, which a wait on the value
        // alone would not.
        ASSERT_TRUE(pumpUntil([&] { return writes.of(SvIds::padTriggerSend).size() == (size_t) i + 1; }));
        sent.push_back((int) consolePad(3)[SvIds::padTriggerSend]);
    }
    // The send stood at PressAndRelease, code 2, so the first click wraps round to 0 and the third
    // is back at 2.
    EXPECT_EQ(sent, (std::vector<int> { 0, 1, 2 }));
}

TEST_F(MidiPageTest, TypeSwitchesBetweenControlChangeAndNote)
{
    auto pad = triggerPad(0);
    auto p = make();
    selectedPad.set(0);
    EXPECT_EQ(p->typeButton->value.getText(), "CC");
    EXPECT_EQ(p->typeButton->getDescription(), "MIDI Trigger Type: Control Change Button");
    EXPECT_EQ(p->controlField->caption.getText(), "Control");

    tap(*p->typeButton);
    ASSERT_TRUE(pumpUntil([&] { return (int) consolePad(0)[SvIds::padTriggerType] == 1; }));
    EXPECT_EQ(p->typeButton->value.getText(), "Note");
    EXPECT_EQ(p->typeButton->getDescription(), "MIDI Trigger Type: Note Button");
    EXPECT_EQ(p->controlField->caption.getText(), "Note");
    EXPECT_TRUE(p->controlField->getDescription().startsWith("Note "));
    EXPECT_EQ(p->channelField->caption.getText(), "Channel") << "only the first field follows the type";

    tap(*p->typeButton);
    ASSERT_TRUE(pumpUntil([&] { return (int) consolePad(0)[SvIds::padTriggerType] == 0; }));
    EXPECT_EQ(p->controlField->caption.getText(), "Control");

    // A code the pad does not know does not enter: the page stays, and the next click steps
    // from what it shows.
    ASSERT_TRUE(consoleSends(0, SvIds::padTriggerType, 5));
    // One more pump after the value has arrived, so that a late reaction to the refused 5 would
    // show in the checks below.
    pumpMessages();
    EXPECT_EQ(pad->padTriggerType.get(), SvSyncTypes::Pad::TriggerType::ControlChange);
    EXPECT_EQ(p->typeButton->value.getText(), "CC");
    ConsoleWrites writes(page.console.state);
    // The step is taken from the Control Change shown, 0 to 1, and not from the 5 the console
    // holds. The recorder was made after the 5 was sent, so the single write counted is the
    // click's.
    tap(*p->typeButton);
    ASSERT_TRUE(pumpUntil([&] { return (int) consolePad(0)[SvIds::padTriggerType] == 1; }));
    EXPECT_EQ(writes.of(SvIds::padTriggerType).size(), 1u);
}

TEST_F(MidiPageTest, TypedNumbersAreKeptWithinTheirFieldsRanges)
{
    auto pad = triggerPad(4);
    pad->padTriggerChannel.set(5);
    pad->padTriggerControl.set(20);
    pad->padTriggerOn.set(100);
    pumpMessages();
    auto p = make();
    selectedPad.set(4);

    struct Case
    {
        // The members refer to the page's own fields and to the shared identifiers, so the table
        // must not outlive `p`.
        PadsMidiPage::MidiValueComp& field;
        const juce::Identifier& property;
        const char* typed;
        const char* shown;
        int onConsole;
    };
    // The order matters, as each case starts from what the one before left. "abc" shows 16 because
    // "200" was just cut to 16; "-3" and "1.5" are refused likewise and keep the 16 and the 7
    // before them. Empty text is not refused but gives the lowest channel, 1, and a number too
    // long for any integer gives the highest, 16.
    const Case cases[] {
        { *p->channelField, SvIds::padTriggerChannel, "9", "9", 9 },
        { *p->channelField, SvIds::padTriggerChannel, "200", "16", 16 },
        { *p->channelField, SvIds::padTriggerChannel, "abc", "16", 16 },
        { *p->channelField, SvIds::padTriggerChannel, "", "1", 1 },
        { *p->channelField, SvIds::padTriggerChannel, "0", "1", 1 },
        { *p->channelField, SvIds::padTriggerChannel, "99999999999999999999", "16", 16 },
        { *p->channelField, SvIds::padTriggerChannel, "-3", "16", 16 },
        { *p->controlField, SvIds::padTriggerControl, "128", "127", 127 },
        { *p->controlField, SvIds::padTriggerControl, "007", "7", 7 },
        { *p->controlField, SvIds::padTriggerControl, "1.5", "7", 7 },
        { *p->onField, SvIds::padTriggerOn, "0", "0", 0 },
        { *p->offField, SvIds::padTriggerOff, "300", "127", 127 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.field.caption.getText() + " typed \"" + c.typed + "\"");
        // The synchronous notification runs the field's handling before setText() returns, so the
        // corrected text can be checked at once. The console's copy needs the pump below.
        c.field.valueLabel.setText(c.typed, juce::sendNotificationSync);
        EXPECT_EQ(c.field.valueLabel.getText(), c.shown);
        EXPECT_TRUE(pumpUntil([&] { return (int) consolePad(4)[c.property] == c.onConsole; }))
            << "the console has " << consolePad(4)[c.property].toString();
    }
}

TEST_F(MidiPageTest, NumbersFromTheConsolePastTheirRangesDoNotEnterAndAreNotWrittenBack)
{
    auto pad = triggerPad(2);
    pad->padTriggerOn.set(100);
    pad->padTriggerChannel.set(3);
    pumpMessages();
    auto p = make();
    // Made before the pad is selected, so that anything written by binding the page is caught as
    // well.
    ConsoleWrites writes(page.console.state);
    selectedPad.set(2);
    ASSERT_TRUE(consoleSends(2, SvIds::padTriggerOn, 200));
    pumpMessages();
    EXPECT_EQ(pad->padTriggerOn.get(), 100);
    EXPECT_EQ(p->onField->valueLabel.getText(), "100");
    EXPECT_EQ(p->onValue.get(), 100);
    ASSERT_TRUE(consoleSends(2, SvIds::padTriggerChannel, 0));
    pumpMessages();
    EXPECT_EQ(p->channelField->valueLabel.getText(), "3");
    EXPECT_EQ(p->channelField->getDescription(), "Channel 3 button");
    pumpMessages();
    // The recorder watches the console's tree and so also sees the value set there by
    // consoleSends(). A count of 1 is that change alone; a corrected number sent back would make
    // it 2.
    EXPECT_EQ(writes.of(SvIds::padTriggerOn).size(), 1u) << "the console's own change only";
    EXPECT_EQ(writes.of(SvIds::padTriggerChannel).size(), 1u);
    for (const auto* name : { &SvIds::padTriggerControl, &SvIds::padTriggerOff })
        EXPECT_TRUE(writes.of(*name).empty()) << "binding the pad writes nothing";
    // The two sides stay apart, 100 on the page and 200 on the console, until somebody edits the
    // field.
    EXPECT_EQ((int) consolePad(2)[SvIds::padTriggerOn], 200);

    // An edit then writes the field's number, within range.
    p->onField->valueLabel.setText("126", juce::sendNotificationSync);
    EXPECT_TRUE(pumpUntil([&] { return (int) consolePad(2)[SvIds::padTriggerOn] == 126; }));
}

TEST_F(MidiPageTest, DragsAndTheWheelStepTheNumber)
{
    auto pad = triggerPad(1);
    pad->padTriggerControl.set(10);
    pumpMessages();
    auto p = make();
    selectedPad.set(1);
    auto& field = *p->controlField;
    struct Case
    {
        int dy;
        int value;
    };
    // Negative `dy` is upwards and raises the number. Up to 4 pixels change nothing; beyond that
    // the cases fit one step for each full 4 pixels: -5 gives 11, -8 gives 12, and 9 gives two
    // steps down, 8. The long drags would pass 500 steps and stop at 127 and 0.
    for (const auto& c : { Case { -4, 10 }, Case { 4, 10 }, Case { -5, 11 }, Case { -8, 12 }, Case { 9, 8 },
                           Case { -2000, 127 }, Case { 2000, 0 } })
    {
        SCOPED_TRACE(c.dy);
        EXPECT_EQ(field.DraggedValue(10, c.dy), c.value);
    }

    // A press and a drag on the number itself: 8 pixels up is two steps, written to the pad.
    const juce::Point<float> down { 40.0f, 20.0f };
    // The press has to come first, as it fixes the number the drag counts from, here 10.
    field.mouseDown(midiFieldEvent(field.valueLabel, down, down));
    field.mouseDrag(midiFieldEvent(field.valueLabel, { 40.0f, 16.0f }, down));
    EXPECT_EQ(p->control.get(), 10) << "4 pixels are not yet a drag";
    // The distance is taken from the press, not from the previous event: 12 - 20 is -8, two steps,
    // so 10 becomes 12.
    field.mouseDrag(midiFieldEvent(field.valueLabel, { 40.0f, 12.0f }, down));
    EXPECT_EQ(p->control.get(), 12);
    EXPECT_TRUE(pumpUntil([&] { return (int) consolePad(1)[SvIds::padTriggerControl] == 12; }));
    EXPECT_EQ(field.valueLabel.getText(), "12");

    // The wheel counts only over the field, not elsewhere.
    field.mouseWheelMove(midiFieldEvent(field, down, down), juce::MouseWheelDetails { 0.0f, 1.0f, false, false, false });
    EXPECT_EQ(p->control.get(), 12);
}

TEST_F(MidiPageTest, TheDefaultMessageGreysTheCustomParts)
{
    auto pad = triggerPad(0, false);
    auto p = make();
    selectedPad.set(0);
    // Plain pointers into the page, kept so that the same six parts can be checked again once
    // custom is chosen.
    std::vector<juce::Component*> parts { p->sendButton.get(), p->typeButton.get(), p->controlField.get(),
                                          p->channelField.get(), p->onField.get(), p->offField.get() };
    EXPECT_TRUE(p->defaultButton->selected);
    EXPECT_FALSE(p->customButton->selected);
    for (auto* c : parts)
        EXPECT_FALSE(c->isEnabled());
    EXPECT_FALSE(p->controlField->active);
    EXPECT_EQ(p->channelField->valueLabel.findColour(juce::Label::textColourId), paletteColour(70));
    EXPECT_EQ(p->sendButton->caption.findColour(juce::Label::textColourId), paletteColour(70));

    ConsoleWrites writes(page.console.state);
    // The default message is already chosen, so this click has nothing to change and must not
    // write.
    tap(*p->defaultButton);
    pumpMessages();
    EXPECT_TRUE(writes.of(SvIds::padTriggerCustom).empty());
    tap(*p->customButton);
    ASSERT_TRUE(pumpUntil([&] { return (bool) consolePad(0)[SvIds::padTriggerCustom]; }));
    for (auto* c : parts)
        EXPECT_TRUE(c->isEnabled());
    EXPECT_TRUE(p->controlField->active);
    EXPECT_TRUE(p->sendButton->active);
    // The label colours follow the choice: the one not chosen has palette 64, the chosen one 65.
    EXPECT_EQ(p->defaultButton->label.findColour(juce::Label::textColourId), paletteColour(64));
    EXPECT_EQ(p->customButton->label.findColour(juce::Label::textColourId), paletteColour(65));
    EXPECT_EQ(p->channelField->valueLabel.findColour(juce::Label::textColourId), paletteColour(64));
}

TEST_F(MidiPageTest, WithoutAPadNothingReachesTheConsole)
{
    // The pad exists on the console but is not selected, so a stray write would have somewhere to
    // land.
    triggerPad(0);
    auto p = make();
    ConsoleWrites writes(page.console.state);
    for (juce::Button* b : { (juce::Button*) p->latchingButton.get(), (juce::Button*) p->customButton.get(),
                             (juce::Button*) p->defaultButton.get(), (juce::Button*) p->sendButton.get(),
                             (juce::Button*) p->typeButton.get() })
        tap(*b);
    p->channelField->valueLabel.setText("7", juce::sendNotificationSync);
    EXPECT_EQ(p->channel.get(), 7) << "only the page's own number";
    pumpMessages();
    // Only the trigger properties are judged; other names may turn up in the record.
    for (const auto& [name, value] : writes.seen)
        EXPECT_FALSE(name.toString().startsWith("padTrigger")) << name.toString() << " written";

    // A pad index the view does not hold leaves the page unbound too.
    selectedPad.set(0);
    // Pad 0 is bound first, so that the null pad below shows the page letting go of a pad it had.
    selectedPad.set(33);
    EXPECT_EQ(p->pad, nullptr);
}

TEST_F(MidiPageTest, APictureOfThePageShowsTheChoicesAndOutlinedFields)
{
    auto pad = triggerPad(5);
    pad->padTriggerMode.set(TriggerMode::Momentary);
    pumpMessages();
    auto p = make();
    selectedPad.set(5);
    const auto image = page.snapshot(*p, "midi-custom");
    // "Momentary" chosen (light) at the left of the trigger row, "Latching" not.
    EXPECT_GT(image.getPixelAt(18 + 5, 28 + 3).getBrightness(), 0.8f);
    // With the 18 pixel margin and a width of 280 the button starts at x 386; the point looked at
    // is (391, 31).
    EXPECT_LT(image.getPixelAt(684 - 18 - 280 + 5, 28 + 3).getBrightness(), 0.3f);
    // "Custom" chosen, "Default" not, in the bottom row at y 28 + 46 + 45 + 65 + 25.
    const int row = 28 + 46 + 45 + 65 + 25;
    // The row works out at y 209. "Custom" starts after the margin, 161 for "Default" and a gap of
    // 8, at x 187, so the point is (192, 212).
    EXPECT_GT(image.getPixelAt(18 + 161 + 8 + 5, row + 3).getBrightness(), 0.8f);
    EXPECT_LT(image.getPixelAt(18 + 5, row + 3).getBrightness(), 0.3f);
    // The fields' outlines (palette 120), 2 pixels in from each field's left edge.
    const int fields = 28 + 46 + 45;
    EXPECT_EQ(image.getPixelAt(18 + 118 + 2, fields + 32), paletteColour(120));
}
