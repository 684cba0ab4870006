// The keying panel: the limit of two keyed inputs, the CHROMA toggle in the basic and advanced
// views, the colour it re-sends, the engine's numeric fields and the heights the panel asks for.
#include "ui/videoconsole/sceneeditor/KeyingPanel.h"

#include "support/MessageLoop.h"
#include "support/PixelProbe.h"
#include "ui/videoconsole/CambrelLookAndFeel.h"
#include "ui/videoconsole/sceneeditor/SceneEditorRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tessiv::test;

namespace keying_panel_test {

using KeyMode = CambrelInfo::KeyModeType;
// Zero-based index of the input the panel edits. The limit tests key inputs 0, 1 and 4 as the
// others, so this one must stay different from them.
constexpr int edited = 2;

// Joins the panel to one console input through workingVideoInput: the panel reads and writes that
// working record, and the chain carries changes between it and the console's input. Tests can
// therefore set the console side and look at the widgets, or work the widgets and look at the
// console side. The two vectors log emissions on the console side, which shows repeated or
// intermediate values that the final value would hide.
struct KeyingRig : SceneEditorRig
{
    KeyingPanel panel { *session, target, dialogues, workingVideoInput };
    std::vector<KeyMode> modesSent;
    std::vector<std::uint32_t> coloursSent;
    // Declared after the vectors, so destroyed before them: the slots push into those vectors
    // through this and must be disconnected first.
    sigslot::scoped_connection modeWatch, colourWatch;

    KeyingRig()
    {
        target.set(sceneEditorDesk);
        chain(console().videoSources[(size_t) edited], workingVideoInput, &links);
        // Taller than 859, the largest height the tests see the panel ask for, so its rows have
        // room in every view.
        panel.setSize(214, 900);
        // A hidden panel is unbound, so without this the toggles and fields would not follow the
        // record.
        panel.shown.set(true);
        // Connected last, so that what the setup above emits is not logged.
        modeWatch = console().videoSources[(size_t) edited].keyMode.changed.connect(
            [this](KeyMode m) { modesSent.push_back(m); });
        colourWatch = console().videoSources[(size_t) edited].chromaKeyColour.changed.connect(
            [this](std::uint32_t c) { coloursSent.push_back(c); });
    }

    CambrelInfo::VideoSource& input(int i) { return console().videoSources[(size_t) i]; }
    // The defaults describe an input that counts towards the limit: keyed and not bypassed,
    // provided the standard names a real signal. Called for the edited input, it also lands in
    // modesSent, so tests that check that log clear it afterwards.
    void keyInput(int i, const char* standard, KeyMode mode = KeyMode::chroma, bool bypass = false)
    {
        input(i).standard.set(standard);
        input(i).keyMode.set(mode);
        input(i).engKeyBypass.set(bypass);
    }
    void clickChroma()
    {
        // The event goes to the panel and not to the toggle, because the panel decides from the
        // position whether CHROMA was hit. The call is direct, so its effects can be checked
        // without pumping messages.
        panel.mouseDown(mouseEventAt(panel, panel.chromaToggle.getBounds().getCentre().toFloat()));
    }
    bool limitShown() const
    {
        // Visibility alone would accept any other dialogue, so the wording is checked as well.
        return dialogues.isVisible() && dialogues.messageEditor.getText().contains("MAXIMUM OF 2");
    }
};

// One variation of the second of two other inputs, or of the update mode. The first other input is
// keyed with a signal in each case, so the outcome rests on what the case changes.
struct LimitCase
{
    const char* name;
    const char* secondStandard;
    bool secondBypassed;
    int updateMode;
    bool refused;
};

TEST(KeyingPanel, KeepsTheLimitOfTwoKeyedInputs)
{
    // In the first case inputs 0 and 4 are both keyed, so the edited one would be the third and is
    // refused. Disconnected, an empty standard or a bypass takes input 4 out of the count, leaving
    // one other and room for a second. Update mode 3 allows the click even with both others
    // counted.
    const LimitCase cases[] = {
        { "two others keyed", "1080p50", false, 0, true },
        { "one of them disconnected", "Disconnected", false, 0, false },
        { "one of them without signal", "", false, 0, false },
        { "one of them bypassed", "1080p50", true, 0, false },
        { "update mode 3", "1080p50", false, 3, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        KeyingRig r;
        r.console().updateMode.set(CambrelInfo::ZblUpdateMode(c.updateMode));
        r.keyInput(0, "1080p50");
        r.keyInput(4, c.secondStandard, KeyMode::chroma, c.secondBypassed);
        // The click must start from off, as the limit applies only to switching on.
        ASSERT_FALSE(r.panel.chromaToggle.on.get());

        r.clickChroma();
        EXPECT_EQ(r.limitShown(), c.refused);
        EXPECT_EQ(r.panel.chromaToggle.on.get(), ! c.refused);
        EXPECT_EQ(r.input(edited).keyMode.get(), c.refused ? KeyMode::none : KeyMode::chroma);
        if (c.refused)
        {
            // An empty log is stricter than a final mode of none: it also rules out writing chroma
            // and then taking it back.
            EXPECT_TRUE(r.modesSent.empty()) << "nothing is written";
            EXPECT_FALSE(r.dialogues.cancelButton.isVisible()) << "one button only";
        }
    }
}

TEST(KeyingPanel, SwitchingOffIgnoresTheLimitAndClicksElsewhereDoNothing)
{
    KeyingRig r;
    // Keying three inputs straight on the console's records goes round the panel's check, which
    // gives a state beyond the limit with CHROMA already on.
    r.keyInput(0, "1080p50");
    r.keyInput(1, "1080p50");
    r.keyInput(edited, "1080p50");
    ASSERT_TRUE(r.panel.chromaToggle.on.get());

    // A point away from the CHROMA row: the panel receives the event but must not treat it as a
    // click on the toggle.
    r.panel.mouseDown(mouseEventAt(r.panel, { 5.0f, 300.0f }));
    EXPECT_TRUE(r.panel.chromaToggle.on.get());

    r.clickChroma();
    EXPECT_FALSE(r.limitShown());
    EXPECT_FALSE(r.panel.chromaToggle.on.get());
    EXPECT_EQ(r.input(edited).keyMode.get(), KeyMode::none);
}

TEST(KeyingPanel, ChromaOnResendsTheColourItCountsAs)
{
    // Stored colour, then the colour expected to be sent. 0x102030 has more blue (0x30) than green
    // (0x20) and goes out as pure blue. 0xFF8000 goes out as green despite its full red, since
    // green 0x80 exceeds blue 0. Black, where the two are equal, also gives green.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        { 0x00102030u, 0x000000FFu }, { 0x00FF8000u, 0x0000FF00u }, { 0x0000FF00u, 0x0000FF00u }, { 0x00000000u, 0x0000FF00u },
    };
    for (auto [stored, sent] : cases)
    {
        SCOPED_TRACE(juce::String::toHexString((int) stored).toStdString());
        KeyingRig r;
        r.input(edited).chromaKeyColour.set(stored);
        // Storing the colour is itself logged, so the log is emptied between the set and the
        // click.
        r.coloursSent.clear();
        r.clickChroma();
        // When the stored colour is already pure green the record looks the same before and after,
        // so only the log can show the sending.
        ASSERT_FALSE(r.coloursSent.empty()) << "re-sent even when unchanged";
        EXPECT_EQ(r.coloursSent.back(), sent);
        EXPECT_EQ(r.modesSent, std::vector<KeyMode> { KeyMode::chroma });
        EXPECT_EQ(r.panel.colourSelector.blueButton.getToggleState(), sent == KeyingPanel::blue);
    }
}

TEST(KeyingPanel, ColourButtonsAndResetSendTheKeyAgain)
{
    KeyingRig r;
    r.keyInput(edited, "1080p50");
    r.modesSent.clear();
    r.panel.colourSelector.blueButton.triggerClick();
    // triggerClick posts a message and returns at once; the click handler has not run until the
    // loop is pumped.
    pumpMessages();
    EXPECT_EQ(r.input(edited).chromaKeyColour.get(), KeyingPanel::blue);
    EXPECT_EQ(r.modesSent, std::vector<KeyMode> { KeyMode::chroma }) << "the mode re-emitted unchanged";

    r.modesSent.clear();
    r.panel.resetButton.triggerClick();
    pumpMessages();
    // Reset passes through none and ends on chroma, so the record finishes as it began and the
    // order in the log is the evidence.
    EXPECT_EQ(r.modesSent, (std::vector<KeyMode> { KeyMode::none, KeyMode::chroma }));
}

TEST(KeyingPanel, AdvancedChromaFollowsBypass)
{
    KeyingRig r;
    r.keyInput(edited, "1080p50");
    // From here on the toggle mirrors the bypass, inverted, instead of the key mode: on means not
    // bypassed.
    r.input(edited).keyAdvanced.set(true);
    ASSERT_TRUE(r.panel.chromaToggle.on.get());

    r.clickChroma();
    EXPECT_TRUE(r.input(edited).engKeyBypass.get());
    EXPECT_EQ(r.input(edited).keyMode.get(), KeyMode::chroma) << "the mode is left alone";

    // Changed on the console side, to check that the toggle follows the bypass in this direction
    // as well.
    r.input(edited).engKeyBypass.set(false);
    EXPECT_TRUE(r.panel.chromaToggle.on.get());
}

TEST(KeyingPanel, HeightsVisibilityAndAlphas)
{
    KeyingRig r;
    // Three sizes: 224 for the basic view, 518 with the advanced rows, and 859 once update mode 3
    // adds the engine's numeric fields. Changing the layout of any row group means changing these
    // numbers too.
    EXPECT_EQ(r.panel.height.get(), 224);
    r.panel.advancedToggle.on.set(true);
    EXPECT_EQ(r.panel.height.get(), 518);
    EXPECT_TRUE(r.panel.parameters[KeyingPanel::Similarity]->isVisible());
    EXPECT_FALSE(r.panel.fields[KeyingPanel::A].editor.isVisible());
    r.console().updateMode.set(CambrelInfo::ZblUpdateMode(3));
    EXPECT_EQ(r.panel.height.get(), 859);
    EXPECT_TRUE(r.panel.fields[KeyingPanel::A].editor.isVisible());
    EXPECT_TRUE(r.panel.bypassToggle.isVisible());

    // In the advanced view CHROMA follows the bypass. Off: the mask fields vanish, the others
    // are half transparent.
    EXPECT_TRUE(r.panel.chromaToggle.on.get());
    EXPECT_FLOAT_EQ(r.panel.fields[KeyingPanel::MaskX].editor.getAlpha(), 1.0f);
    EXPECT_TRUE(r.panel.backgroundButton.isEnabled());
    EXPECT_FLOAT_EQ(r.panel.backgroundButton.getAlpha(), 1.0f);
    r.input(edited).engKeyBypass.set(true);
    ASSERT_FALSE(r.panel.chromaToggle.on.get());
    // The mask field is hidden through its alpha, so this checks for exactly zero and not for
    // isVisible.
    EXPECT_FLOAT_EQ(r.panel.fields[KeyingPanel::MaskX].editor.getAlpha(), 0.0f);
    EXPECT_NEAR(r.panel.fields[KeyingPanel::Hue].editor.getAlpha(), 0.5f, 0.01f) << "alpha is kept in 8 bits";
    EXPECT_FALSE(r.panel.fields[KeyingPanel::Hue].editor.isEnabled());
    EXPECT_FALSE(r.panel.backgroundButton.isEnabled()) << "the key background goes with CHROMA too";
    EXPECT_NEAR(r.panel.backgroundButton.getAlpha(), 0.5f, 0.01f);
}

// One text typed into a numeric field, with the value the record must then hold and the text the
// field must then show.
struct FieldCase
{
    KeyingPanel::FieldIndex field;
    const char* typed;
    float stored;
    const char* shown;
};

TEST(KeyingPanel, FieldCommitsAreClampedAndTruncated)
{
    // Values outside a field's range go to the nearest limit: 7 becomes 5 and 0.1 becomes 0.25 for
    // A. The rest is cut, not rounded, to three decimals: 1.23456 gives 1.234 where rounding would
    // give 1.235, and 42.9999 gives 42.999 where rounding would give 43.
    const FieldCase cases[] = {
        { KeyingPanel::A, "7", 5.0f, "5.000" },
        { KeyingPanel::A, "0.1", 0.25f, "0.250" },
        { KeyingPanel::KeyLift, "0.12345", 0.05f, "0.050" },
        { KeyingPanel::B, "1.23456", 1.234f, "1.234" },
        { KeyingPanel::Hue, "9", 6.283f, "6.283" },
        { KeyingPanel::MaskW, "0.5", 0.5f, "0.500" },
        { KeyingPanel::KeyGain, "42.9999", 42.999f, "42.999" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        KeyingRig r;
        // Update mode 3 together with the advanced view below is the state in which the numeric
        // fields are on show.
        r.console().updateMode.set(CambrelInfo::ZblUpdateMode(3));
        r.keyInput(edited, "1080p50");
        r.input(edited).keyAdvanced.set(true);
        auto& field = r.panel.fields[(size_t) c.field];
        // The false keeps setText from notifying listeners, so the text is only pending until the
        // return key handler, called directly, commits it.
        field.editor.setText(c.typed, false);
        r.panel.textEditorReturnKeyPressed(field.editor);
        // property is a pointer to a member of the input record, so one loop can reach a different
        // value for each field. The record and the rewritten text are checked apart, as either
        // could be right alone.
        EXPECT_FLOAT_EQ((r.input(edited).*(field.property)).get(), c.stored);
        EXPECT_EQ(field.editor.getText(), juce::String(c.shown));
    }
}

TEST(KeyingPanel, SlidersShowTheirPositionAndWriteTheRecord)
{
    KeyingRig r;
    auto& similarity = *r.panel.parameters[KeyingPanel::Similarity];
    // 2.625 is the middle of 0.25 to 5: (2.625 - 0.25) / 4.75 = 0.5, shown as 50. The label gives
    // the position in the range and not the value.
    r.input(edited).engA.set(2.625f);
    EXPECT_EQ(similarity.valueLabel.getText(), "50");
    r.input(edited).engA.set(0.25f);
    EXPECT_EQ(similarity.valueLabel.getText(), "0");
    // The synchronous notification runs the slider's listeners before returning, so the record can
    // be read on the next line.
    similarity.slider.setValue(5.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(r.input(edited).engA.get(), 5.0f);

    // Hidden, the panel is unbound: the record's changes no longer show.
    r.panel.shown.set(false);
    r.input(edited).engA.set(2.625f);
    // Still the 100 left by the slider's 5.0; a live binding would have brought it back to 50.
    EXPECT_EQ(similarity.valueLabel.getText(), "100");
}

// The console's keying values are kept as it sent them; the sliders, their percentages and the
// fields show them within their ranges, and nothing is written back for them.
TEST(KeyingPanel, ValuesTheConsoleSentOutsideTheRangesAreShownWithinThem)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float sent;
        const char* percent; // SIMILARITY, 0.25 to 5
        const char* field;   // A
    };
    // Too low, including -1e30, shows as the lower end and too high, including infinity, as the
    // upper end. NaN has no order, so plain comparisons would not clamp it; it is expected at the
    // lower end. 2.625 is the control case that passes through unaltered.
    const Case cases[] {
        { -1e30f, "0", "0.250" }, { 1e30f, "100", "5.000" },   { nan, "0", "0.250" },
        { std::numeric_limits<float>::infinity(), "100", "5.000" }, { -1.0f, "0", "0.250" }, { 2.625f, "50", "2.625" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sent);
        KeyingRig r;
        r.console().updateMode.set(CambrelInfo::ZblUpdateMode(3));
        r.keyInput(edited, "1080p50");
        r.input(edited).keyAdvanced.set(true);
        auto& similarity = *r.panel.parameters[KeyingPanel::Similarity];
        r.modesSent.clear();
        r.input(edited).engA.set(c.sent);
        EXPECT_EQ(similarity.valueLabel.getText(), c.percent);
        // Both bounds are checked on the slider itself, because a correct label could hide a bad
        // position. A NaN here would fail both comparisons.
        EXPECT_GE(similarity.slider.getValue(), 0.25);
        EXPECT_LE(similarity.slider.getValue(), 5.0);
        EXPECT_EQ(r.panel.fields[KeyingPanel::A].editor.getText(), c.field);
        // NaN never equals itself, so it needs its own test. The others are compared exactly,
        // since any clamping written back would alter them.
        if (std::isnan(c.sent))
            EXPECT_TRUE(std::isnan(r.input(edited).engA.get())) << "the record keeps what the console sent";
        else
            EXPECT_EQ(r.input(edited).engA.get(), c.sent) << "the record keeps what the console sent";
    }
}

TEST(KeyingPanel, BackgroundRowShowsAndSetsTheKeyedInputsBackground)
{
    KeyingRig r;
    // The index travels through the chain to workingVideoInput, from which the picker is given its
    // input further down.
    r.input(edited).index.set(edited);
    EXPECT_EQ(r.panel.backgroundButton.getBounds(), juce::Rectangle<int>(0, 4 + 141, 212, 29));
    EXPECT_TRUE(r.panel.backgroundButton.isVisible());
    r.input(1).name.set("Studio");
    r.input(edited).bkgSource.set(MultiLayerSource::Type::videoInput);
    // The source number counts from one: "2" means input(1), whose name the row then shows.
    r.input(edited).sourceFile.set("2");
    EXPECT_EQ(r.panel.backgroundButton.text, "Studio");

    // The picker opened from the row works on the keyed input of the console.
    auto& picker = r.panel.backgroundButton.selector;
    // The picker is not opened here, so the test fills in the input it should act on before
    // choosing an item; OnItemChosen then writes to that console input.
    picker.inputIndex = r.workingVideoInput.index.get();
    picker.OnItemChosen(KeyBgSelector::transparentId);
    EXPECT_EQ(r.input(edited).bkgSource.get(), MultiLayerSource::Type::none);
    EXPECT_EQ(r.panel.backgroundButton.text, "TRANSPARENT");

    // A media library drop reaches the console through the panel's record.
    const juce::DragAndDropTarget::SourceDetails dropped { "ZBLMEDIA#clip.mp4", nullptr, {} };
    r.panel.backgroundButton.itemDragEnter(dropped);
    r.panel.backgroundButton.itemDropped(dropped);
    EXPECT_EQ(r.input(edited).bkgSource.get(), MultiLayerSource::Type::mediaFile);
    EXPECT_EQ(r.input(edited).sourceFile.get(), "clip.mp4");
    EXPECT_EQ(r.panel.backgroundButton.text, "clip.mp4");
}


TEST(KeyingPanelSnapshot, ChromaTheKeyColourAndTheSlidersInTheirColours)
{
    KeyingRig r;
    CambrelLookAndFeel look;
    // Components do not own their look and feel, and this one is destroyed before the rig, so the
    // panel has to let go of it at the end of the test.
    r.panel.setLookAndFeel(&look);
    r.keyInput(edited, "1080p50");
    r.input(edited).keyAdvanced.set(true);
    // Half the range puts the thumb mid-track, which leaves room for a probe 20 pixels to either
    // side.
    r.input(edited).engA.set(2.625f);
    // Fitted to the height the panel asks for, so the image holds the advanced view and no spare
    // area below it.
    r.panel.setSize(214, r.panel.height.get());
    ASSERT_EQ(r.panel.getHeight(), 518);

    // In panel coordinates: the CHROMA switch's track and thumb, the colour selector's frame,
    // the inside of GREEN and of BLUE, and the SIMILARITY slider's track either side of its
    // thumb (at half its range) and the thumb itself.
    auto& chroma = r.panel.chromaToggle;
    // switchTrack answers in the toggle's own coordinates; adding the toggle's position moves the
    // rectangle into the panel's.
    const auto track = TextToggle::switchTrack(chroma.getWidth(), chroma.getHeight()) + chroma.getPosition();
    // The thumb covers the right point when the switch is on and the left one when it is off, so
    // the same two points serve both states with their colours exchanged.
    const juce::Point<int> trackLeft { track.getX() + 3, track.getCentreY() }, trackRight { track.getRight() - 8, track.getCentreY() };
    auto& selector = r.panel.colourSelector;
    const juce::Point<int> frame { selector.getX(), selector.getBounds().getCentreY() };
    const auto inside = [&](juce::Button& b) { return selector.getPosition() + b.getPosition() + juce::Point<int>(6, 4); };
    auto& similarity = r.panel.parameters[KeyingPanel::Similarity]->slider;
    // Asked of the slider, so the probes follow its real layout; the result is in the slider's
    // coordinates and onSlider converts it to the panel's.
    const int thumb = juce::roundToInt(similarity.getPositionOfValue(2.625));
    const auto onSlider = [&](int x) { return r.panel.getLocalPoint(&similarity, juce::Point<int>(x, similarity.getHeight() / 2)); };

    struct Probe
    {
        const char* what;
        juce::Point<int> at;
        juce::uint32 argb;
    };
    // 128/255 is one half as an 8-bit alpha, so an opaque 0xFF becomes 0x80. Grey 0x2C (44) at
    // that strength over black comes to about 22, or 0x16.
    const auto half = [](juce::uint32 argb) { return juce::Colour(argb).withMultipliedAlpha(128.0f / 255.0f).getARGB(); };
    // Over black; the track is drawn over the slider's background.
    const auto over = [](juce::uint32 argb) { return juce::Colours::black.overlaidWith(juce::Colour(argb)).getARGB(); };
    // At half strength the background still shows through the track, so the two are blended in
    // drawing order: background over black first, then the track over that result.
    const auto trackOver = [&](juce::uint32 track, juce::uint32 background) {
        return juce::Colour(over(background)).overlaidWith(juce::Colour(track)).getARGB();
    };
    {
        const auto image = snapshot(r.panel, "keying_panel_green");
        const Probe probes[] = {
            { "CHROMA on: the track's green, left of the thumb", trackLeft, 0xFF1FEF81u },
            { "CHROMA on: the thumb on the right", trackRight, 0xFFFFFFFFu },
            { "the colour selector's frame", frame, 0xFFB7B7B7u },
            { "GREEN lit", inside(selector.greenButton), 0xFF46D614u },
            { "BLUE unlit: the backdrop", inside(selector.blueButton), 0xFF000000u },
            { "the slider's track below the value", onSlider(thumb - 20), 0xFF1FEF81u },
            { "the slider's thumb", onSlider(thumb), 0xFFFFFFFFu },
            { "the slider's background above it", onSlider(thumb + 20), 0xFF2C2C2Cu },
        };
        for (const auto& p : probes)
            EXPECT_TRUE(pixelIs(image, p.at.x, p.at.y, p.argb, "keying_panel_green", 2)) << p.what;
    }

    // A blue key: BLUE lit in its own colour, GREEN dark.
    r.input(edited).chromaKeyColour.set(KeyingPanel::blue);
    {
        const auto image = snapshot(r.panel, "keying_panel_blue");
        EXPECT_TRUE(pixelIs(image, inside(selector.blueButton).x, inside(selector.blueButton).y, 0xFF143FD6u, "keying_panel_blue", 2));
        EXPECT_TRUE(pixelIs(image, inside(selector.greenButton).x, inside(selector.greenButton).y, 0xFF000000u, "keying_panel_blue", 2));
    }

    // Bypassed (CHROMA off in the advanced view): the switch grey with its thumb on the left, the
    // unlit key colour grey, and the sliders drawn at half strength.
    r.input(edited).engKeyBypass.set(true);
    ASSERT_FALSE(chroma.on.get());
    {
        const auto image = snapshot(r.panel, "keying_panel_off");
        // Thumb, track and sliders are probed at the same points as in the first image, so only
        // their colours differ.
        const Probe probes[] = {
            { "CHROMA off: the thumb on the left", trackLeft, 0xFFFFFFFFu },
            { "CHROMA off: the track's grey", trackRight, 0xFF6C6C6Cu },
            { "BLUE, disabled, lit grey", inside(selector.blueButton), 0xFFB7B7B7u },
            { "the slider's track at half strength", onSlider(thumb - 20), trackOver(half(0xFF1FEF81u), half(0xFF2C2C2Cu)) },
            { "the slider's background at half strength", onSlider(thumb + 20), over(half(0xFF2C2C2Cu)) },
        };
        for (const auto& p : probes)
            EXPECT_TRUE(pixelIs(image, p.at.x, p.at.y, p.argb, "keying_panel_off", 3)) << p.what;
    }
    // Done while look is still alive; the panel outlives it and must not be left referring to it.
    r.panel.setLookAndFeel(nullptr);
}

} // namespace keying_panel_test
