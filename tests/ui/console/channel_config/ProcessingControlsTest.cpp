// The basic and advanced forms of a channel's processing on their own: the knob and its byte,
// the knobs and chain rows on the selected record as the two flags choose it, the rows and their
// clicks per hosted product id, and the tags.
#include "ui/console/channel_config/ProcessingAdvancedControls.h"
#include "ui/console/channel_config/ProcessingBasicControls.h"

#include "platform/Announcer.h"
#include "ui/kit/TextTable.h"

#include "support/MessageLoop.h"
#include "support/PixelProbe.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using CPT = ChannelProcessorType;

namespace {

// Records each value the property's changed signal carries, in order, so a test can check how
// often a change was sent as well as the last value.
template <typename T>
struct SeenValues
{
    // The slot captures this, so the object must stay where it was built. The connection is
    // declared after the list: it is made once the list exists and is cut before the list is
    // destroyed.
    explicit SeenValues(Property_Base<T>& p) : link(p.changed.connect([this](const T& v) { values.push_back(v); })) {}
    std::vector<T> values;
    sigslot::scoped_connection link;
};

// Builds a move event with no button held and no clicks, naming the given component as both target
// and originator. The position is in that component's own coordinates. Tests pass the event
// straight to mouseMove, so the real pointer plays no part.
juce::MouseEvent pointerOver(juce::Component& on, juce::Point<float> at)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(), 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &on, &on, now, at, now, 0, false);
}

// The two records and the flags that choose between them, as the property engine holds them.
struct ProcRecords
{
    // The base is constructed before a derived rig's members, so the text table is installed
    // before the rig builds its form.
    ProcRecords() { installTextTable(); }

    ProcessingProperties channel, hosted;
    Property_Base<bool> supported { false }, onHostedInput { false };
    // With 65535 the hosted input shows the full set of rows, 0 to 7, as an id with no row set of
    // its own does (99, for instance).
    Property_Base<int> productId { 65535 };
    Property_Base<int> channelIndex { 0 };
    Property_Base<CPT> processorType { CPT::none };
    sigslot::signal_st<> interaction;

    // The flags are set one after the other. Going from neither to both passes through "supported,
    // not on the hosted input", a state that still uses the channel's record, so a form must cope
    // with being switched in two steps.
    void select(bool s, bool h)
    {
        supported.set(s);
        onHostedInput.set(h);
    }
};

struct AdvancedRig : ProcRecords
{
    // The layout tests work out their expected pixel positions from this 620 x 250 size; changing
    // it means changing their numbers.
    AdvancedRig() { chain->setSize(620, 250); }

    // The form is given the properties of the base, which are constructed before it and destroyed
    // after it.
    std::unique_ptr<ProcessingAdvancedControls> chain = std::make_unique<ProcessingAdvancedControls>(
        channelIndex, processorType, interaction, productId, onHostedInput, channel, hosted, supported);

    // Rows by number, as the click tests show them: 0 high pass, 1 de-esser, 2 noise gate, 3
    // compressor, 4 equaliser, 5 exciter, 6 bass enhancer, 7 panning, 8 high boost.
    bool lit(int row) const { return chain->chainButtons[(size_t) row]->value.get(); }
    // Lists the visible rows as text, "2 3 5 6" for example, so one comparison covers the whole
    // set and a failure prints it. isVisible reads the button's own flag, so this works without a
    // window on screen.
    juce::String shown() const
    {
        juce::StringArray rows;
        for (int r = 0; r < ProcessingAdvancedControls::rows; ++r)
            if (chain->chainButtons[(size_t) r]->isVisible())
                rows.add(juce::String(r));
        return rows.joinIntoString(" ");
    }
    // triggerClick only posts the click, so the message has to be delivered before the caller
    // looks at the result. A failed ASSERT here leaves this helper, not the test that called it.
    void click(int row)
    {
        chain->chainButtons[(size_t) row]->triggerClick();
        ASSERT_TRUE(deliverPosted());
    }
    juce::Point<int> centreOf(int row) const { return chain->chainButtons[(size_t) row]->getBounds().getCentre(); }
};

// The parameters are one value inside the property. Changing a copy and setting it whole lets the
// property send its change; the other parameters keep their values.
template <typename Params>
void switchParams(Property_Base<Params>& p, bool on)
{
    auto v = p.get();
    v.enabled = on;
    p.set(v);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The knob

TEST(ConfigRotarySlider, ATurnSetsTheByteOnlyWhenTheWholeNumberChanges)
{
    ConfigRotarySlider knob(0);
    // An interval of 0 lets the slider rest on fractions, which the values below need.
    knob.slider.setRange(0.0, 100.0, 0.0);
    SeenValues<unsigned char> changes(knob.value);
    // The byte takes the whole part, without rounding: 37.2 gives 37, 37.9 is still 37 and sends
    // nothing, 100.0 gives 100, 0.4 gives 0, and 0.0 is no change. Synchronous notification means
    // no messages need delivering in between.
    for (const double v : { 37.2, 37.9, 100.0, 0.4, 0.0 })
        knob.slider.setValue(v, juce::sendNotificationSync);
    EXPECT_EQ(changes.values, (std::vector<unsigned char> { 37, 100, 0 }));
}

TEST(ConfigRotarySlider, FollowingItsByteMovesTheSliderAndSetsNothingBack)
{
    ConfigRotarySlider knob(1);
    knob.slider.setRange(0.0, 100.0, 1.0);
    SeenValues<unsigned char> changes(knob.value);
    knob.value.set(64);
    // Any notice the slider posts about its own move arrives here, so an echo written back to the
    // byte would show up in the list below.
    ASSERT_TRUE(deliverPosted());
    EXPECT_DOUBLE_EQ(knob.slider.getValue(), 64.0);
    EXPECT_EQ(changes.values, (std::vector<unsigned char> { 64 })) << "the slider's own notice writes nothing";

    // The value it already shows moves nothing.
    knob.value.set(64);
    knob.value.notify();
    ASSERT_TRUE(deliverPosted());
    EXPECT_DOUBLE_EQ(knob.slider.getValue(), 64.0);
}

// A byte past the knob's range (the console's 5.0 read as 244, say) shows at the end stop; the
// end is not sent back, and the next turn is.
TEST(ConfigRotarySlider, AByteBeyondTheRangeShowsAtTheEndAndIsNotSentBack)
{
    ConfigRotarySlider knob(1);
    knob.slider.setRange(0.0, 100.0, 1.0);
    SeenValues<unsigned char> changes(knob.value);
    // The first byte past the end, one in the middle and the largest a byte can hold.
    for (const unsigned char beyond : { (unsigned char) 101, (unsigned char) 128, (unsigned char) 255 })
    {
        SCOPED_TRACE((int) beyond);
        // Drops the 20 left by the previous pass, so the list holds this pass's changes alone.
        changes.values.clear();
        knob.value.set(beyond);
        ASSERT_TRUE(deliverPosted());
        EXPECT_DOUBLE_EQ(knob.slider.getValue(), 100.0);
        EXPECT_EQ(changes.values, (std::vector<unsigned char> { beyond })) << "100 was sent back";
        // Brings the slider back inside the range. Otherwise the next byte would find it already
        // at 100, and there would be no move that could send anything back.
        knob.value.set(20);
        ASSERT_TRUE(deliverPosted());
    }
    changes.values.clear();
    knob.value.set(128);
    ASSERT_TRUE(deliverPosted());
    // The slider stands at 100 while the byte is 128. The turn to 60 must replace the byte
    // although the two disagreed beforehand.
    knob.slider.setValue(60.0, juce::sendNotificationSync);
    EXPECT_EQ(changes.values, (std::vector<unsigned char> { 128, 60 })) << "a turn is sent";
}

TEST(ConfigRotarySlider, TheKnobTurnsClockwiseFromTheBottomAndStopsAtBothEnds)
{
    // Drawn as the basic form draws it: a quarter of the range lights the bottom-left quarter of
    // the ring, three quarters everything but the bottom-right.
    ASLookAndFeel look;
    // A pure red makes the lit part of the ring easy to tell from the rest when pixels are probed.
    look.pieColour = juce::Colours::red;
    struct Case
    {
        double value;
        bool bottomLeft, topLeft, topRight, bottomRight;
    };
    // The arc starts at the bottom, 180 degrees clockwise from the top. At 25 it runs to 270 and
    // covers the probe at 225. At 75 it runs on to 90 and covers 225, 315 and 45 but not 135. At
    // 100 it closes the circle, and at 0 nothing is lit.
    const Case cases[] = { { 25.0, true, false, false, false }, { 75.0, true, true, true, false },
                           { 100.0, true, true, true, true },   { 0.0, false, false, false, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        ConfigRotarySlider knob(14);
        knob.setLookAndFeel(&look);
        knob.slider.setRange(0.0, 100.0, 1.0);
        knob.setSize(100, 100);
        knob.slider.setValue(c.value, juce::dontSendNotification);
        const auto image = render(knob);
        // The ring lies between 0.9 and 1.0 of the knob's radius (37.5 px): probe at 36 px.
        const auto ringAt = [&](float degreesClockwiseFromTop) {
            const float a = juce::degreesToRadians(degreesClockwiseFromTop);
            // The angle is measured clockwise from the top. For 225 degrees the point is about
            // (24.5, 75.5), which becomes pixel (24, 75), down and to the left of the centre.
            const auto p = juce::Point<float>(50.0f, 50.0f).getPointOnCircumference(36.0f, a).toInt();
            const auto px = image.getPixelAt(p.x, p.y);
            // The limits leave room for blending at the edges; an exact match with red would be
            // brittle.
            return px.getRed() > 200 && px.getGreen() < 80;
        };
        EXPECT_EQ(ringAt(225.0f), c.bottomLeft);
        EXPECT_EQ(ringAt(315.0f), c.topLeft);
        EXPECT_EQ(ringAt(45.0f), c.topRight);
        EXPECT_EQ(ringAt(135.0f), c.bottomRight);
        knob.setLookAndFeel(nullptr);
    }
}

TEST(ConfigRotarySlider, EachKindHasItsIconInTheCentreOrNone)
{
    struct Case
    {
        int kind;
        bool icon;
        juce::Rectangle<float> bounds; // on an 85 x 85 knob
    };
    // The icon's box is 0.42 of the knob, 35.7 px here, and that is the icon's width. The height
    // follows the icon's proportions: 35.7 * 27 / 35 is about 27.5 for kind 0. Kinds 14 and 18
    // have no image yet keep kind 0's bounds, while kind 3 has a height of zero.
    const float box = 0.42f * 85.0f;
    const auto centred = [](float w, float h) { return juce::Rectangle<float>(w, h).withCentre({ 42.5f, 42.5f }); };
    const Case cases[] = {
        { 0, true, centred(box, box * 27.0f / 35.0f) }, { 1, true, centred(box, box * 30.0f / 33.0f) },
        { 2, true, centred(box, box) },                 { 14, false, centred(box, box * 27.0f / 35.0f) },
        { 18, false, centred(box, box * 27.0f / 35.0f) }, { 3, false, centred(box, 0.0f) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        ConfigRotarySlider knob(c.kind);
        knob.setSize(85, 85);
        EXPECT_EQ(knob.overlay->image != nullptr, c.icon);
        EXPECT_EQ(knob.overlay->imageBounds, c.bounds);
        // Both start as true, so a false can only have been written by the call.
        bool clicks = true, childClicks = true;
        knob.overlay->getInterceptsMouseClicks(clicks, childClicks);
        EXPECT_FALSE(clicks) << "a drag on the icon turns the knob";
    }
}

// ---------------------------------------------------------------------------------------------
// The basic form

TEST(ProcessingBasicControls, TheKnobsEditTheRecordTheTwoFlagsChooseAndNoOther)
{
    struct Case
    {
        bool supported, onHostedInput, hosted;
    };
    // Only both flags together choose the hosted record; either one alone leaves the knobs on the
    // channel's.
    for (const auto c : { Case { false, false, false }, Case { true, false, false }, Case { false, true, false },
                          Case { true, true, true } })
    {
        SCOPED_TRACE(testing::Message() << "supported " << c.supported << ", on hosted input " << c.onHostedInput);
        ProcRecords r;
        // Two different depths, so the value the knob shows tells which record it came from.
        r.channel.dsp.depth.set(11);
        r.hosted.dsp.depth.set(22);
        ProcessingBasicControls basic(r.interaction, r.channel, r.hosted, r.supported, r.onHostedInput);
        r.select(c.supported, c.onHostedInput);
        auto& used = c.hosted ? r.hosted : r.channel;
        auto& other = c.hosted ? r.channel : r.hosted;
        const auto otherDepth = other.dsp.depth.get();

        EXPECT_EQ(basic.knobs[0]->value.get(), used.dsp.depth.get()) << "the knob takes the record's value";
        // The knob's byte is checked before any message is delivered, the slider's position only
        // afterwards, since the slider may follow by a posted message.
        ASSERT_TRUE(deliverPosted());
        EXPECT_DOUBLE_EQ(basic.knobs[0]->slider.getValue(), (double) used.dsp.depth.get());

        // A turn reaches the record in use only.
        basic.knobs[2]->slider.setValue(73.0, juce::sendNotificationSync);
        EXPECT_EQ(used.dsp.punch.get(), 73);
        EXPECT_EQ(other.dsp.punch.get(), 0);
        // Its changes move the knob; the other's do not.
        used.dsp.sparkle.set(40);
        other.dsp.depth.set(99);
        EXPECT_EQ(basic.knobs[1]->value.get(), 40);
        EXPECT_EQ(basic.knobs[0]->value.get(), used.dsp.depth.get());
        other.dsp.depth.set(otherDepth);
    }
}

TEST(ProcessingBasicControls, SwitchingTheRecordLeavesNothingLinkedToTheOldOne)
{
    ProcRecords r;
    ProcessingBasicControls basic(r.interaction, r.channel, r.hosted, r.supported, r.onHostedInput);
    // Going to the hosted record, away and back gives a leftover link the chance to exist. One
    // from the channel would bring its 55 into the knob, and one to the channel would overwrite
    // that 55 with the turn to 12. The hosted depth was never set, hence the 0 expected first.
    r.select(true, true);
    r.select(false, true);
    r.select(true, true);
    r.channel.dsp.depth.set(55);
    EXPECT_EQ(basic.knobs[0]->value.get(), 0);
    basic.knobs[0]->slider.setValue(12.0, juce::sendNotificationSync);
    EXPECT_EQ(r.hosted.dsp.depth.get(), 12);
    EXPECT_EQ(r.channel.dsp.depth.get(), 55);
}

TEST(ProcessingBasicControls, TheKnobsAreNamedAndStandInThreeColumnsWithTheirLabelsBelow)
{
    ProcRecords r;
    ProcessingBasicControls basic(r.interaction, r.channel, r.hosted, r.supported, r.onHostedInput);
    basic.setSize(600, 200);
    const char* const names[] = { "Depth", "Sparkle", "Punch" };
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(names[k]);
        const auto knob = basic.knobs[(size_t) k]->getBounds();
        // Each column is 200 wide. An 85 px knob leaves (200 - 85) / 2 = 57 before it, in height
        // as well, so the second knob starts at x = 257.
        EXPECT_EQ(knob, juce::Rectangle<int>(200 * k + 57, 57, 85, 85));
        EXPECT_EQ(basic.knobs[(size_t) k]->getDescription(), juce::String(names[k]));
        EXPECT_EQ(basic.labels[(size_t) k].getText(), juce::String(names[k]));
        // The knob ends at 57 + 85 = 142, so the label is centred 10 px below it, at 152.
        EXPECT_EQ(basic.labels[(size_t) k].getBounds().getCentre(), juce::Point<int>(knob.getX() + 42, 152));
    }
}

// ---------------------------------------------------------------------------------------------
// The advanced form

TEST(ProcessingAdvancedControls, TheRowsShownFollowTheHostedProductIdOnlyOnTheHostedInput)
{
    struct Case
    {
        bool onHostedInput;
        int productId;
        const char* shown;
    };
    // Off the hosted input, id 21 changes nothing. 0x10015 is 21 with a bit set above the low
    // sixteen and gives the same rows as 21. Ids 42 and 112 leave only panning, and 99 falls back
    // to the full set. Rows 1 and 8 never appear together.
    const Case cases[] = {
        { false, 21, "0 1 2 3 4 5 6 7" },  { true, 21, "2 3 5 6" },        { true, 0x10015, "2 3 5 6" },
        { true, 51, "0 2 3 5 6" },         { true, 53, "0 2 3 5 6" },      { true, 62, "0 2 3 5 6" },
        { true, 74, "0 2 3 5 6" },         { true, 84, "0 2 3 5 6" },      { true, 26, "0 2 3 5 6 8" },
        { true, 28, "0 2 3 5 6 8" },       { true, 42, "7" },              { true, 112, "7" },
        { true, 65535, "0 1 2 3 4 5 6 7" }, { true, 99, "0 1 2 3 4 5 6 7" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "on hosted input " << c.onHostedInput << ", product " << c.productId);
        AdvancedRig r;
        r.supported.set(true);
        r.productId.set(c.productId);
        r.onHostedInput.set(c.onHostedInput);
        EXPECT_EQ(r.shown(), juce::String(c.shown));
    }
}

TEST(ProcessingAdvancedControls, TheLayoutFollowsTheProductIdOnlyForASupportedHostedDevice)
{
    AdvancedRig r;
    // True when the given rows have their centres at the same height. The first row in the list is
    // the reference, so the list must not be empty.
    const auto sameRow = [&](std::initializer_list<int> rows) {
        const int y = r.centreOf(*rows.begin()).y;
        for (const int row : rows)
            if (r.centreOf(row).y != y)
                return false;
        return true;
    };
    // 620 x 250: the grid is 580 x 228 from (20, 11), the top row 114 high.
    EXPECT_EQ(r.centreOf(0), juce::Point<int>(20 + 72, 11 + 57));
    EXPECT_EQ(r.centreOf(7), juce::Point<int>(20 + 3 * 145 + 72, 11 + 114 + 57));
    // Sharing a place works because no product id in the table above shows both rows.
    EXPECT_EQ(r.centreOf(8), r.centreOf(1)) << "the high boost shares the de-esser's place";

    // The id and the input are set while the device is still unsupported, so the later change of
    // that flag alone has to bring the new layout.
    r.productId.set(21);
    r.onHostedInput.set(true);
    EXPECT_TRUE(sameRow({ 0, 1, 2, 3 })) << "an unsupported device keeps the grid";
    r.supported.set(true);
    EXPECT_TRUE(sameRow({ 2, 3, 5, 6 })) << "the device known as supported reshapes the rows at once";
    // 11 + 57 + 57 = 125, half of the form's 250.
    EXPECT_EQ(r.centreOf(2).y, 11 + 57 + 57) << "the band sits in the middle";

    // Six rows fill two lines of three, with the high boost directly below the high pass.
    r.productId.set(26);
    EXPECT_TRUE(sameRow({ 0, 2, 3 }));
    EXPECT_TRUE(sameRow({ 8, 5, 6 }));
    EXPECT_EQ(r.centreOf(8).x, r.centreOf(0).x);

    r.productId.set(84);
    EXPECT_TRUE(sameRow({ 0, 2, 3 }));
    EXPECT_TRUE(sameRow({ 5, 6 }));
    // The lower line has two buttons, each a third of the 580 wide. Starting a sixth in (96 px)
    // centres the pair, and half a button more gives 20 + 96 + 96 = 212.
    EXPECT_EQ(r.centreOf(5).x, 20 + 580 / 6 + 580 / 6) << "a sixth in, then a third wide";

    r.productId.set(42);
    // Panning alone is centred across the form at 620 / 2 = 310, but stays in the lower row.
    EXPECT_EQ(r.centreOf(7), juce::Point<int>(310, 11 + 114 + 57));
}

TEST(ProcessingAdvancedControls, TheRowsShowTheSelectedRecordAndPanningAlwaysTheChannels)
{
    for (const bool hosted : { false, true })
    {
        SCOPED_TRACE(hosted ? "hosted record" : "channel record");
        AdvancedRig r;
        // Id 99 shows the full set of rows on either input, so the two passes differ only in the
        // record used.
        r.productId.set(99);
        r.select(hosted, hosted);
        auto& used = hosted ? r.hosted : r.channel;
        auto& other = hosted ? r.channel : r.hosted;

        used.hpf.on.set(true);
        used.deesser.on.set(true);
        switchParams(used.fx.noiseGate, true);
        switchParams(used.fx.compressor, true);
        used.eq.on.set(true);
        switchParams(used.fx.bassEnhancer, true);
        // Rows 4 and 8 both show the equaliser's one switch. Row 5 stays dark because the exciter
        // is off, although row 6 beside it is lit: each shows its own processor.
        for (const int row : { 0, 1, 2, 3, 4, 6, 8 })
            EXPECT_TRUE(r.lit(row)) << row;
        EXPECT_FALSE(r.lit(5));

        // The other record's switches show nowhere, panning excepted: always the channel's.
        other.hpf.on.set(false);
        switchParams(other.fx.compressor, false);
        EXPECT_TRUE(r.lit(0));
        EXPECT_TRUE(r.lit(3));
        // Panning is read from the channel even while the hosted record is in use, so the hosted
        // switch must not light the row.
        r.hosted.panOn.set(true);
        EXPECT_FALSE(r.lit(7));
        r.channel.panOn.set(true);
        EXPECT_TRUE(r.lit(7));
    }
}

TEST(ProcessingAdvancedControls, OnAHostedInputOfAnUnsupportedDeviceTheRowsFollowTheIdButShowTheChannel)
{
    AdvancedRig r;
    r.productId.set(21);
    // Which rows are visible depends on the hosted input and the id. Which record they show, and
    // whether the layout is reshaped, also needs the device to be supported.
    r.select(false, true);
    // Each record gets a different switch, so the lit row reveals the record being read.
    r.hosted.hpf.on.set(true);
    switchParams(r.channel.fx.noiseGate, true);
    EXPECT_EQ(r.shown(), juce::String("2 3 5 6"));
    EXPECT_TRUE(r.lit(2));
    EXPECT_FALSE(r.lit(0));
    EXPECT_NE(r.centreOf(2).y, r.centreOf(5).y) << "still the full grid";
}

TEST(ProcessingAdvancedControls, ClicksOpenTheEditorsOrSwitchTheHostedDevicesProcessorsDirectly)
{
    struct Case
    {
        int productId;
        bool direct;
    };
    // The choice goes by the id and not by the rows shown: 51 and 53 show the same rows, but only
    // 53 switches directly.
    const Case cases[] = { { 21, true }, { 26, true }, { 28, true }, { 53, true }, { 51, false },
                           { 62, false }, { 74, false }, { 84, false }, { 99, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.productId);
        AdvancedRig r;
        r.productId.set(c.productId);
        r.select(true, true);
        for (const auto& [row, opens] : { std::pair { 2, CPT::noiseGate }, std::pair { 3, CPT::compressor },
                                          std::pair { 5, CPT::exciter }, std::pair { 6, CPT::exciter } })
        {
            // Cleared before every click, so an editor opened by the previous row cannot pass for
            // this one's.
            r.processorType.set(CPT::none);
            r.click(row);
            EXPECT_EQ(r.processorType.get(), c.direct ? CPT::none : opens) << row;
        }
        // The gate and compressor rows were clicked once each, from off. A direct id has therefore
        // switched them on, and any other id has left them as they were.
        EXPECT_EQ(r.hosted.fx.noiseGate.get().enabled, c.direct);
        EXPECT_EQ(r.hosted.fx.compressor.get().enabled, c.direct);
        EXPECT_FALSE(r.channel.fx.noiseGate.get().enabled);
    }

    // Off the hosted input the same ids open the editors.
    AdvancedRig r;
    r.productId.set(21);
    r.select(true, false);
    r.click(2);
    EXPECT_EQ(r.processorType.get(), CPT::noiseGate);
    EXPECT_FALSE(r.hosted.fx.noiseGate.get().enabled);
}

TEST(ProcessingAdvancedControls, TheExciterAndBassEnhancerRowsSwitchBothTogetherInTheirOwnOrder)
{
    AdvancedRig r;
    r.productId.set(26);
    r.select(true, true);
    // Declared before the two connections, whose slots write to it, so it outlives them.
    std::vector<juce::String> order;
    sigslot::scoped_connection e = r.hosted.fx.exciter.changed.connect([&](const LumexaParams& p) {
        order.push_back(juce::String("exciter ") + (p.enabled ? "on" : "off"));
    });
    sigslot::scoped_connection b = r.hosted.fx.bassEnhancer.changed.connect([&](const DunvexParams& p) {
        order.push_back(juce::String("bass ") + (p.enabled ? "on" : "off"));
    });

    r.click(5);
    // Each row sets its own processor first and then brings the other to the same state, so the
    // order of the changes tells which row was clicked.
    EXPECT_EQ(order, (std::vector<juce::String> { "exciter on", "bass on" }));
    EXPECT_TRUE(r.lit(5) && r.lit(6));
    order.clear();
    r.click(6);
    EXPECT_EQ(order, (std::vector<juce::String> { "bass off", "exciter off" }));
    EXPECT_FALSE(r.lit(5) || r.lit(6));

    // With only the bass enhancer on, the exciter row switches both on.
    switchParams(r.hosted.fx.bassEnhancer, true);
    // The exciter is off and the bass enhancer is on. The click must not treat that as "on" and
    // switch both off, nor flip each one separately, which would only swap them.
    r.click(5);
    EXPECT_TRUE(r.hosted.fx.exciter.get().enabled && r.hosted.fx.bassEnhancer.get().enabled);
}

TEST(ProcessingAdvancedControls, TheHighBoostSwitchesTheHostedEqualiserAndTheOtherRowsOpenTheirEditors)
{
    AdvancedRig r;
    r.productId.set(26);
    r.select(true, true);
    r.click(8);
    EXPECT_TRUE(r.hosted.eq.on.get());
    // Row 4 is hidden for product 26 but still follows the equaliser, so it lights along with the
    // high boost.
    EXPECT_TRUE(r.lit(8) && r.lit(4));
    r.click(8);
    EXPECT_FALSE(r.hosted.eq.on.get());
    EXPECT_FALSE(r.channel.eq.on.get());

    // Rows 1, 4 and 7 are hidden for product 26. triggerClick does not need a visible button, so
    // their clicks can be tested here all the same. Product 26 switches some rows directly, yet
    // these four still open editors.
    for (const auto& [row, opens] : { std::pair { 0, CPT::highPass }, std::pair { 1, CPT::deEsser },
                                      std::pair { 4, CPT::equaliser }, std::pair { 7, CPT::panning } })
    {
        r.processorType.set(CPT::none);
        r.click(row);
        EXPECT_EQ(r.processorType.get(), opens) << row;
    }
    EXPECT_FALSE(r.hosted.hpf.on.get()) << "opening an editor switches nothing";
}

TEST(ProcessingAdvancedControls, ANegativeChannelIndexChangesNothing)
{
    AdvancedRig r;
    r.productId.set(21);
    r.onHostedInput.set(true);
    r.supported.set(true);
    // Taken while the hosted layout for product 21 is in force, so a fall back to the full grid or
    // to the channel's rows would show as a difference.
    const auto shownBefore = r.shown();
    const auto at = r.centreOf(2);
    r.channelIndex.set(-1);
    EXPECT_EQ(r.shown(), shownBefore);
    EXPECT_EQ(r.centreOf(2), at);
    // A form that had moved to the channel's record would light row 0 here.
    r.channel.hpf.on.set(true);
    EXPECT_FALSE(r.lit(0)) << "still on the hosted record";
}

TEST(ProcessingAdvancedControls, HoveringAButtonShowsItsTagAloneAndSpeaksTheNameOnce)
{
    auto announcer = std::make_shared<platform::FakeAnnouncer>();
    // Installed before the form is built and removed after it is gone, so the form's speech goes
    // to the fake throughout. The shared pointer lets the test read what was said.
    platform::ScopedAnnouncer installed(announcer);
    AdvancedRig r;
    // Speaking needs the form on screen.
    r.chain->setOpaque(true);
    // isShowing needs a real window behind the component, and a window may take some messages to
    // appear, hence the wait below.
    r.chain->addToDesktop(0);
    r.chain->setVisible(true);
    ASSERT_TRUE(pumpUntil([&] { return r.chain->isShowing(); }));

    // Hands the form a move whose event component is the button, with the offset counted from the
    // button's centre.
    const auto hover = [&](int row, juce::Point<float> offset = {}) {
        auto& b = *r.chain->chainButtons[(size_t) row];
        r.chain->mouseMove(pointerOver(b, b.getLocalBounds().getCentre().toFloat() + offset));
    };
    const auto tagsShown = [&] {
        juce::StringArray s;
        for (int k = 0; k < ProcessingAdvancedControls::rows; ++k)
            if (r.chain->chainTags[(size_t) k]->isVisible())
                s.add(juce::String(k));
        return s.joinIntoString(" ");
    };
    hover(3);
    // A second move inside the same button must not speak again. The count of two below covers
    // this, one for row 3 and one for row 5.
    hover(3, { 10.0f, 5.0f });
    EXPECT_EQ(tagsShown(), juce::String("3"));
    EXPECT_TRUE(r.chain->TimerRunning());
    hover(5);
    EXPECT_EQ(tagsShown(), juce::String("5"));
    // Stops the test on a wrong count, because the next lines index into the list.
    ASSERT_EQ(announcer->said.size(), 2u);
    EXPECT_EQ(announcer->said[0].text, juce::String("Compressor"));
    EXPECT_EQ(announcer->said[1].text, juce::String("Sorvik Lumexa"));
    EXPECT_EQ(announcer->said[1].priority, platform::Announcer::Priority::medium);

    // Off the buttons the tags go and the check stops.
    r.chain->mouseMove(pointerOver(*r.chain, { 2.0f, 2.0f }));
    EXPECT_EQ(tagsShown(), juce::String());
    EXPECT_FALSE(r.chain->TimerRunning());

    // Another application in front hides the tag at the next check; in front it stays.
    bool inFront = true;
    // The answer is replaced by a local flag, so the test does not depend on which application is
    // really in front.
    r.chain->isForeground = [&] { return inFront; };
    hover(0);
    // Called directly, so the check runs at once without waiting for the timer.
    r.chain->timerCallback();
    EXPECT_EQ(tagsShown(), juce::String("0"));
    inFront = false;
    r.chain->timerCallback();
    EXPECT_EQ(tagsShown(), juce::String());
    EXPECT_FALSE(r.chain->TimerRunning());

    // Opening an editor hides them too.
    hover(1);
    // Sets the property itself, without a click: the tags must go whichever way the processor is
    // chosen.
    r.processorType.set(CPT::deEsser);
    EXPECT_EQ(tagsShown(), juce::String());
    r.chain->removeFromDesktop();
}

TEST(BubbleTag, ATagIsAtLeast77WideAndWithTheWordmarkAtLeast30HighWithTheTextBelowIt)
{
    installTextTable();
    for (const bool brand : { false, true })
    {
        SCOPED_TRACE(brand);
        // The text is too short to reach the minimum width on its own, so the 77 expected below is
        // the floor, with the wordmark or without it.
        BubbleTag tag(" EQ ", brand);
        int w = 0, h = 0;
        tag.getContentSize(w, h);
        EXPECT_EQ(w, 77);
        EXPECT_GE(h, 30);
        // The tag is made 20 px larger than its content each way, yet the text is expected around
        // w / 2: its bounds are measured in the content's own area.
        tag.setSize(w + 20, h + 20);
        EXPECT_EQ(tag.textBounds.getCentreX(), w / 2);
        if (brand)
        {
            EXPECT_LT(tag.wordmarkBounds.getBottom(), tag.textBounds.getCentreY());
            EXPECT_GE(tag.textBounds.getCentreY(), h / 2) << "the name in the lower half";
        }
    }
    // The 77 is a minimum and not a fixed width, so a longer name must widen the tag.
    BubbleTag longName("A rather long processor name", false);
    int w = 0, h = 0;
    longName.getContentSize(w, h);
    EXPECT_GT(w, 77);
}
