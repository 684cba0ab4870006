// The video console's video page: one sub-page at a time; the outputs (HDMI A is the console's
// output 2), their entries and camera names, the preview while switching instantly and codes
// outside the table; the frame rates, their confirmation and the ISO rule; switching and
// recording. Questions are answered through the fake alert service; a page that names no present
// console writes nothing into the shared default record.
#include "ui/videoconsole/CambrelVideoPanel.h"

#include "session/Session.h"
#include "ui/kit/AlertService.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

using R = juce::Rectangle<int>;
using Output = CambrelInfo::HdmiOutputType;
const BaseSessionInfo::UID videoDeskA { BaseSessionInfo::Cambrel, 0x7F000031u };
const BaseSessionInfo::UID videoDeskB { BaseSessionInfo::Cambrel, 0x7F000032u };
const BaseSessionInfo::UID videoAbsent { BaseSessionInfo::Cambrel, 0x7F000039u };

// The fake alert service is installed before the page is built and, as members are destroyed in
// reverse order, is still there when the page goes. The target starts at noDevice, so a page
// begins unbound. Many tests fill the console's record first and then set the target, which also
// checks that binding reads what is already there.
struct VideoRig : PageRig
{
    SessionInfo& a = Hold(0, videoDeskA);
    SessionInfo& b = Hold(1, videoDeskB);
    std::shared_ptr<FakeAlertService> alerts = std::make_shared<FakeAlertService>();
    ScopedAlertService alertsInstalled { alerts };
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    CambrelVideoPanel page { *session, target };

    VideoRig() { page.setSize(751, 560); }
    CambrelInfo& consoleA() { return a.cambrelInfo.cambrel; }
    CambrelInfo& consoleB() { return b.cambrelInfo.cambrel; }
    // The record the lookup gives for no device. It is shared, so a write from an unbound page
    // would show up here.
    CambrelInfo& defaultRecord() { return findCambrelInfo(session->devices, BaseSessionInfo::noDevice); }
    CambrelVideoPanel::FrameRatePanel& rates() { return *page.frameRatePanel; }
    // Finds a button by the whole-number key kept in its properties: 23, 29 and 59 stand for
    // 23.98, 29.97 and 59.94. An unknown key fails the test without stopping it and returns
    // nullptr, and the callers use the result unchecked, so pass only keys the table holds.
    juce::TextButton* rateButton(int key)
    {
        for (auto& button : rates().rateButtons)
            if ((int) button->getProperties()["keyID"] == key)
                return button.get();
        ADD_FAILURE() << "no button for " << key;
        return nullptr;
    }
    // The user picks the entry `id` of a row's combo box.
    static void choose(VideoOutputItem& row, int id) { row.sources.setSelectedId(id, juce::sendNotificationSync); }
};

juce::StringArray entriesOf(const VideoOutputItem& row)
{
    juce::StringArray texts;
    for (int i = 0; i < row.sources.getNumItems(); ++i)
        texts.add(row.sources.getItemText(i));
    return texts;
}

} // namespace

TEST(CambrelVideoPanel, ShowsOneSubPageAtATimeByMode)
{
    VideoRig rig;
    auto& p = rig.page;
    // Same order as the modes 0 to 3, so `want[m]` below is the panel that mode m must show.
    const auto visible = [&p] {
        return std::vector<bool> { p.hdmiPanel->isVisible(), p.frameRatePanel->isVisible(),
                                   p.switchingPanel->isVisible(), p.recordingPanel->isVisible() };
    };
    EXPECT_EQ(visible(), (std::vector<bool> { true, false, false, false })) << "a new page shows the outputs";
    // Starts at 1 because the page opens on 0; ending with 0 makes the first sub-page prove that
    // it comes back.
    for (int m : { 1, 2, 3, 0 })
    {
        p.mode.set(CambrelVideoPanel::Mode(m));
        std::vector<bool> want(4, false);
        want[(size_t) m] = true;
        EXPECT_EQ(visible(), want) << m;
    }
    // The recording page is hidden at this point but must be laid out all the same, filling the
    // page from its origin.
    for (auto* sub : { (juce::Component*) p.hdmiPanel.get(), (juce::Component*) p.recordingPanel.get() })
        EXPECT_EQ(sub->getBounds(), R(0, 0, 751, 560));
}

TEST(CambrelVideoPanel, OutputRowsOfferTheSourcesWithTheCamerasNames)
{
    VideoRig rig;
    auto& hdmi = *rig.page.hdmiPanel;
    // Three tiles of 165 with gaps of 30: 41, then 41 + 195 = 236, then 236 + 195 = 431. The combo
    // box takes the bottom 32 of the 160, so it starts at 128 in the row's own coordinates.
    EXPECT_EQ(hdmi.hdmiA.getBounds(), R(41, 163, 165, 160));
    EXPECT_EQ(hdmi.hdmiB.getBounds(), R(236, 163, 165, 160));
    EXPECT_EQ(hdmi.usb1.getBounds(), R(431, 163, 165, 160));
    EXPECT_EQ(hdmi.usb1.sources.getBounds(), R(0, 128, 165, 32));

    // Unbound rows: the fixed entries, "Program" chosen, the preview available.
    const juce::StringArray fixed { "Program", "Preview", "Multi-view", "Camera 1", "Camera 2",
                                    "Camera 3", "Camera 4", "Camera 5", "Camera 6" };
    EXPECT_EQ(entriesOf(hdmi.hdmiA), fixed);
    // Ids count from 1 in list order, so 1 is "Program" and 2 the preview; 0 is left to mean no
    // selection.
    EXPECT_EQ(hdmi.hdmiA.sources.getSelectedId(), 1);
    EXPECT_TRUE(hdmi.hdmiA.sources.isItemEnabled(2));

    // Three fixed entries come before the cameras, so source i is at index i + 3 in the list:
    // source 1 replaces "Camera 2" at index 4 and source 5 replaces "Camera 6" at index 8. Names
    // are set before binding here and after it below, which covers both ways they reach the rows.
    rig.consoleA().videoSources[1].name.set("Host");
    rig.consoleA().videoSources[5].name.set("Wide");
    rig.target.set(videoDeskA);
    auto named = fixed;
    named.set(4, "Host");
    named.set(8, "Wide");
    for (auto* row : { &hdmi.hdmiA, &hdmi.hdmiB, &hdmi.usb1 })
        EXPECT_EQ(entriesOf(*row), named) << row->name;

    // A rename on the console renames the entry in every row; an empty name brings the default.
    rig.consoleA().videoSources[2].name.set("Guest");
    rig.consoleA().videoSources[1].name.set("");
    named.set(5, "Guest");
    named.set(4, "Camera 2");
    for (auto* row : { &hdmi.hdmiA, &hdmi.hdmiB, &hdmi.usb1 })
        EXPECT_EQ(entriesOf(*row), named) << row->name;
}

TEST(CambrelVideoPanel, EachRowFollowsAndWritesItsOwnOutput)
{
    VideoRig rig;
    auto& hdmi = *rig.page.hdmiPanel;
    auto& c = rig.consoleA();
    // Each output gets a different source, so a row linked to the wrong output would show the
    // wrong id.
    c.hdmiOut1.set(Output::multi);
    c.hdmiOut2.set(Output::camera3);
    c.usbOut.set(Output::preview);
    // Instant switching would disable the preview entry that the USB 1 row starts on.
    c.switchingMode.set(CambrelInfo::SwitchingModeType::preview);
    rig.target.set(videoDeskA);

    struct Case
    {
        VideoOutputItem* row;
        Property_Base<Output>* output;
        int shownId;
    };
    // HDMI A is the console's output 2, HDMI B its output 1.
    const Case cases[] = { { &hdmi.hdmiA, &c.hdmiOut2, 6 }, { &hdmi.hdmiB, &c.hdmiOut1, 3 }, { &hdmi.usb1, &c.usbOut, 2 } };
    for (const auto& k : cases)
    {
        EXPECT_EQ(k.row->sources.getSelectedId(), k.shownId) << k.row->name;
        // The console's change shows at once.
        k.output->set(Output::camera4);
        EXPECT_EQ(k.row->sources.getSelectedId(), 7) << k.row->name;
        // The user's choice reaches this output and no other.
        const auto before1 = c.hdmiOut1.get(), before2 = c.hdmiOut2.get(), beforeUsb = c.usbOut.get();
        // Id 5 is the fifth entry, "Camera 2". The values compared below are read anew on each
        // pass, since the rows before have already moved their outputs.
        VideoRig::choose(*k.row, 5);
        EXPECT_EQ(k.output->get(), Output::camera2) << k.row->name;
        for (auto* other : { &c.hdmiOut1, &c.hdmiOut2, &c.usbOut })
            if (other != k.output)
            {
                EXPECT_EQ(other->get(), other == &c.hdmiOut1 ? before1 : other == &c.hdmiOut2 ? before2 : beforeUsb)
                    << k.row->name;
            }
    }
}

TEST(CambrelVideoPanel, ThePreviewIsUnavailableWhileTheConsoleSwitchesInstantly)
{
    VideoRig rig;
    auto& hdmi = *rig.page.hdmiPanel;
    // HDMI A stands on the preview from the start, so the loop can check that disabling the entry
    // doesn't move the row off it.
    rig.consoleA().hdmiOut2.set(Output::preview);
    rig.target.set(videoDeskA);
    using S = CambrelInfo::SwitchingModeType;
    // Instant comes last as well as first, so the entry is also seen going from enabled back to
    // disabled.
    const std::pair<S, bool> cases[] = {
        { S::instant, false }, { S::preview, true }, { S::studioLeft, true }, { S::studioRight, true }, { S::instant, false },
    };
    for (auto [mode, available] : cases)
    {
        rig.consoleA().switchingMode.set(mode);
        for (auto* row : { &hdmi.hdmiA, &hdmi.hdmiB, &hdmi.usb1 })
            EXPECT_EQ(row->sources.isItemEnabled(2), available) << row->name << " " << (int) mode;
        // A row already on the preview keeps it.
        EXPECT_EQ(hdmi.hdmiA.sources.getSelectedId(), 2) << (int) mode;
    }
}

TEST(CambrelVideoPanel, ASourceOutsideTheTableSelectsNothingAndIsNotWrittenBack)
{
    VideoRig rig;
    auto& hdmi = *rig.page.hdmiPanel;
    auto& c = rig.consoleA();
    rig.target.set(videoDeskA);
    // Counts any change of the output, the test's own set() included, which is why the count
    // starts over before each rename.
    int writes = 0;
    sigslot::scoped_connection counting = c.hdmiOut2.changed.connect([&](Output) { ++writes; });
    // `bypass` is a named source without an entry in the list; 42 and -1 are codes the list
    // doesn't know either, one of them below its range.
    for (auto code : { Output::bypass, Output(42), Output(-1) })
    {
        c.hdmiOut2.set(code);
        EXPECT_EQ(hdmi.hdmiA.sources.getSelectedId(), 0) << (int) code;
        EXPECT_EQ(hdmi.hdmiA.sources.getText(), "") << (int) code;
        // Renaming a camera rebuilds the list: still nothing chosen, nothing written.
        writes = 0;
        // The code goes into the name so that it differs on each pass and the rename is a real
        // change.
        c.videoSources[0].name.set("Cam " + juce::String((int) code));
        EXPECT_EQ(hdmi.hdmiA.sources.getSelectedId(), 0) << (int) code;
        EXPECT_EQ(c.hdmiOut2.get(), code);
        EXPECT_EQ(writes, 0) << (int) code;
        // Back to a listed source, so the next pass again sees a selection being cleared and not
        // one that was empty already.
        c.hdmiOut2.set(Output::program);
    }
}

TEST(CambrelVideoPanel, RebindingLeavesOneSetOfLinksAndNoConsoleBindsNothing)
{
    VideoRig rig;
    auto& hdmi = *rig.page.hdmiPanel;
    rig.target.set(videoDeskA);
    rig.target.set(videoDeskB);
    // Camera 6 would show as id 9 if the link to the first console had survived the rebinding; the
    // row stays on 1, the second console's program.
    rig.consoleA().hdmiOut2.set(Output::camera6);
    EXPECT_EQ(hdmi.hdmiA.sources.getSelectedId(), 1) << "the first console no longer moves the rows";
    rig.consoleB().hdmiOut2.set(Output::camera1);
    EXPECT_EQ(hdmi.hdmiA.sources.getSelectedId(), 4);
    VideoRig::choose(hdmi.hdmiA, 3);
    EXPECT_EQ(rig.consoleB().hdmiOut2.get(), Output::multi);
    EXPECT_EQ(rig.consoleA().hdmiOut2.get(), Output::camera6);

    // No device, then a UID no console has: the rows keep what they showed and write nothing.
    rig.target.set(BaseSessionInfo::noDevice);
    EXPECT_EQ(hdmi.hdmiA.sources.getSelectedId(), 3);
    for (auto uid : { BaseSessionInfo::noDevice, videoAbsent })
    {
        rig.target.set(uid);
        // Camera 6 differs from what both records hold, multi-view and program, so a write to
        // either would be seen.
        VideoRig::choose(hdmi.hdmiA, 9);
        EXPECT_EQ(rig.consoleB().hdmiOut2.get(), Output::multi);
        EXPECT_EQ(rig.defaultRecord().hdmiOut2.get(), Output::program);
    }
}

TEST(CambrelVideoPanel, FrameRateButtonsAreTheSupportedRatesAndMarkTheConsolesRate)
{
    VideoRig rig;
    juce::StringArray texts;
    for (auto& b : rig.rates().rateButtons)
        texts.add(b->getButtonText());
    EXPECT_EQ(texts, juce::StringArray({ "23.98fps", "24fps", "25fps", "29.97fps", "30fps", "50fps", "59.94fps", "60fps" }));
    const std::pair<int, R> places[] = { { 23, R(46, 124, 129, 40) }, { 29, R(463, 124, 129, 40) },
                                         { 30, R(46, 181, 129, 40) }, { 60, R(463, 181, 129, 40) } };
    for (const auto& [key, bounds] : places)
        EXPECT_EQ(rig.rateButton(key)->getBounds(), bounds) << key;

    // A button counts as marked when its background colour is white. The result is a list, so two
    // lit buttons would fail the comparison as much as none.
    const auto marked = [&rig] {
        std::vector<int> keys;
        for (auto& b : rig.rates().rateButtons)
            if (b->findColour(juce::TextButton::buttonColourId) == juce::Colours::white)
                keys.push_back((int) b->getProperties()["keyID"]);
        return keys;
    };
    rig.consoleA().frameRate.set(25);
    rig.target.set(videoDeskA);
    EXPECT_EQ(marked(), std::vector<int> { 25 });
    const auto* other = rig.rateButton(50);
    EXPECT_EQ(other->findColour(juce::TextButton::buttonColourId), juce::Colour(0xff333333u));
    EXPECT_EQ(other->findColour(juce::TextButton::textColourOffId), juce::Colours::white.withAlpha((juce::uint8) 0x4c));
    EXPECT_EQ(rig.rateButton(25)->findColour(juce::TextButton::textColourOffId), juce::Colours::black);

    // A rate the table does not hold marks nothing; the console's rate stays what it said.
    rig.consoleA().frameRate.set(48);
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(rig.consoleA().frameRate.get(), 48);
    EXPECT_EQ(rig.alerts->asked.size(), 0u);
}

TEST(CambrelVideoPanel, AFrameRateChangeIsConfirmedAndRefusedAbove30WithIso)
{
    struct Case
    {
        int key;
        bool iso;
        int updateMode;
        bool confirmed; // else refused at once
    };
    // With ISO on, a rate above 30 is refused unless the update mode is 3; mode 2 doesn't lift the
    // rule. So 29 (29.97) and 30 pass and 59 (59.94) doesn't, while with ISO off 60 passes. A rate
    // that passes still has to be confirmed.
    const Case cases[] = {
        { 60, false, 0, true }, { 50, false, 0, true }, { 29, true, 0, true },  { 30, true, 0, true },
        { 23, true, 0, true },  { 50, true, 0, false }, { 59, true, 0, false }, { 60, true, 2, false },
        { 59, true, 3, true },  { 60, true, 3, true },
    };
    for (const auto& c : cases)
    {
        // The answer is the index of the button: 0 is "Cancel" and 1 "Continue". The refusal has a
        // single button, and both answers are tried on it to show that neither writes the rate.
        for (int answer : { 0, 1 })
        {
            VideoRig rig;
            auto& console = rig.consoleA();
            // 25 is no case's key, so the click asks for a real change; a click on the current
            // rate would open no question.
            console.frameRate.set(25);
            console.videoInRec.set(c.iso);
            console.updateMode.set(CambrelInfo::ZblUpdateMode(c.updateMode));
            rig.target.set(videoDeskA);
            rig.rateButton(c.key)->triggerClick();
    deliverPosted();
            pumpMessages(10);
            const auto trace = juce::String(c.key) + " iso " + juce::String((int) c.iso) + " mode "
                               + juce::String(c.updateMode) + " answer " + juce::String(answer);
            ASSERT_EQ(rig.alerts->asked.size(), 1u) << trace;
            const auto& q = *rig.alerts->last();
            EXPECT_EQ(q.owner.getComponent(), &rig.rates()) << trace;
            if (c.confirmed)
            {
                EXPECT_EQ(q.message, "All functions will be interrupted\n while the frame rate is changed.") << trace;
                EXPECT_EQ(q.buttons, juce::StringArray({ "Cancel", "Continue" })) << trace;
                EXPECT_EQ(console.frameRate.get(), 25) << "nothing before the answer; " << trace;
                rig.alerts->answer(answer);
                EXPECT_EQ(console.frameRate.get(), answer == 1 ? c.key : 25) << trace;
                // The white mark follows the console's rate and not the click, so after "Cancel"
                // the clicked button stays dark.
                EXPECT_EQ(rig.rateButton(c.key)->findColour(juce::TextButton::buttonColourId) == juce::Colours::white,
                          answer == 1)
                    << trace;
            }
            else
            {
                EXPECT_EQ(q.message, "Not available with ISO recording.") << trace;
                EXPECT_EQ(q.buttons, juce::StringArray({ "Dismiss" })) << trace;
                rig.alerts->answer(answer);
                EXPECT_EQ(console.frameRate.get(), 25) << trace;
            }
        }
    }
}

TEST(CambrelVideoPanel, TheFrameRateAnswerLooksAtTheConsoleAgain)
{
    VideoRig rig;
    auto& console = rig.consoleA();
    console.frameRate.set(30);
    rig.target.set(videoDeskA);

    // The current rate opens nothing.
    rig.rateButton(30)->triggerClick();
    deliverPosted();
    EXPECT_EQ(rig.alerts->asked.size(), 0u);

    // ISO recording switched on while the question is open: "Continue" refuses.
    rig.rateButton(60)->triggerClick();
    deliverPosted();
    // The ISO rule is applied on the click and again on the answer. The first question was allowed
    // with ISO off; the refusal that follows "Continue" is the second one asked.
    console.videoInRec.set(true);
    rig.alerts->answer(1);
    ASSERT_EQ(rig.alerts->asked.size(), 2u);
    EXPECT_EQ(rig.alerts->last()->message, "Not available with ISO recording.");
    EXPECT_EQ(console.frameRate.get(), 30);
    // Answers the refusal too, so the next answer belongs to the next question.
    rig.alerts->answer(1);

    // The console went while the question was open: nothing is written anywhere.
    console.videoInRec.set(false);
    // ISO is off again by now, so it is the missing console that stops the write and not the ISO
    // rule.
    rig.rateButton(50)->triggerClick();
    deliverPosted();
    rig.target.set(BaseSessionInfo::noDevice);
    rig.alerts->answer(1);
    EXPECT_EQ(console.frameRate.get(), 30);
    EXPECT_EQ(rig.defaultRecord().frameRate.get(), 30);
}

TEST(CambrelVideoPanel, FrameRatesAreLockedWhileRecordingOrLiveAndWriteNothingUnbound)
{
    VideoRig rig;
    auto& console = rig.consoleA();
    rig.target.set(videoDeskA);
    // Compares each button with `want`, so allEnabled(false) means that all of them are disabled,
    // not just that some are.
    const auto allEnabled = [&rig](bool want) {
        for (auto& b : rig.rates().rateButtons)
            if (b->isEnabled() != want)
                return false;
        return true;
    };
    EXPECT_TRUE(allEnabled(true));
    console.record.set(true);
    EXPECT_TRUE(allEnabled(false));
    // Live starts before recording stops, so the lock has a reason throughout. Live alone must
    // then hold it, and the buttons come back once both are off.
    console.live.set(true);
    console.record.set(false);
    EXPECT_TRUE(allEnabled(false));
    console.live.set(false);
    EXPECT_TRUE(allEnabled(true));

    // Unbound (never bound, or bound to an absent console): no question, no write.
    for (auto uid : { BaseSessionInfo::noDevice, videoAbsent })
    {
        rig.target.set(uid);
        rig.rateButton(60)->triggerClick();
    deliverPosted();
        EXPECT_EQ(rig.alerts->asked.size(), 0u);
        EXPECT_EQ(rig.defaultRecord().frameRate.get(), 30);
    }
}

TEST(CambrelVideoPanel, SwitchingShowsInstantOrStudioAndWritesOnClick)
{
    VideoRig rig;
    auto& sw = *rig.page.switchingPanel;
    auto& console = rig.consoleA();
    EXPECT_EQ(sw.instantToggle.getBounds(), R(209, 133, 61, 61));
    EXPECT_EQ(sw.studioToggle.getBounds(), R(364, 133, 61, 61));
    using S = CambrelInfo::SwitchingModeType;
    struct Case
    {
        S console;
        bool instant, studio;
    };
    // The preview mode lights neither toggle, and both studio modes light the same one. The order
    // matters: the last row leaves the console at studioRight, which the click below starts from.
    const Case shown[] = { { S::preview, false, false }, { S::instant, true, false }, { S::studioLeft, false, true },
                           { S::studioRight, false, true } };
    rig.target.set(videoDeskA);
    for (const auto& c : shown)
    {
        console.switchingMode.set(c.console);
        EXPECT_EQ(sw.instantToggle.getToggleState(), c.instant) << (int) c.console;
        EXPECT_EQ(sw.studioToggle.getToggleState(), c.studio) << (int) c.console;
    }
    // Studio from studioRight is a change (studioLeft); Instant from there.
    sw.studioToggle.triggerClick();
    deliverPosted();
    EXPECT_EQ(console.switchingMode.get(), S::studioLeft);
    EXPECT_TRUE(sw.studioToggle.getToggleState());
    sw.instantToggle.triggerClick();
    deliverPosted();
    EXPECT_EQ(console.switchingMode.get(), S::instant);
    EXPECT_TRUE(sw.instantToggle.getToggleState());
    EXPECT_FALSE(sw.studioToggle.getToggleState());
    // The rows of the outputs page follow: the preview is unavailable now.
    EXPECT_FALSE(rig.page.hdmiPanel->usb1.sources.isItemEnabled(2));

    rig.target.set(BaseSessionInfo::noDevice);
    // Both records are at instant, so a click that wrote a studio mode to either would be seen.
    sw.studioToggle.triggerClick();
    deliverPosted();
    EXPECT_EQ(rig.defaultRecord().switchingMode.get(), S::instant);
    EXPECT_EQ(console.switchingMode.get(), S::instant);
}

TEST(CambrelVideoPanel, IsoRecordingIsRefusedAbove30AndQualityIsChosen)
{
    struct Case
    {
        int rate, updateMode;
        bool isoBefore, isoAfter, refused;
    };
    // Switching ISO on is refused above 30 unless the update mode is 3. Switching it off is
    // allowed at any of the rates tried, 60 included, and 29 (29.97) counts as below the limit.
    const Case cases[] = {
        { 30, 0, false, true, false }, { 29, 0, false, true, false }, { 50, 0, false, false, true },
        { 59, 0, false, false, true }, { 60, 0, false, false, true }, { 60, 3, false, true, false },
        { 60, 0, true, false, false }, { 25, 0, true, false, false },
    };
    for (const auto& c : cases)
    {
        VideoRig rig;
        auto& rec = *rig.page.recordingPanel;
        auto& console = rig.consoleA();
        console.frameRate.set(c.rate);
        console.updateMode.set(CambrelInfo::ZblUpdateMode(c.updateMode));
        console.videoInRec.set(c.isoBefore);
        rig.target.set(videoDeskA);
        EXPECT_EQ(rec.isoSwitch.getToggleState(), c.isoBefore);
        rec.isoSwitch.triggerClick();
    deliverPosted();
        const auto trace = juce::String(c.rate) + " mode " + juce::String(c.updateMode) + " iso " + juce::String((int) c.isoBefore);
        EXPECT_EQ(console.videoInRec.get(), c.isoAfter) << trace;
        // The switch must agree with the console after a refusal too: at 50 it ends off, although
        // the user clicked to turn it on.
        EXPECT_EQ(rec.isoSwitch.getToggleState(), c.isoAfter) << trace;
        ASSERT_EQ(rig.alerts->asked.size(), c.refused ? 1u : 0u) << trace;
        if (c.refused)
        {
            EXPECT_EQ(rig.alerts->last()->message, "ISO not available above 30FPS");
            EXPECT_EQ(rig.alerts->last()->buttons, juce::StringArray({ "Dismiss" }));
        }
    }

    VideoRig rig;
    auto& rec = *rig.page.recordingPanel;
    auto& quality = rig.consoleA().mixerSettings.pgmRecordMode;
    // Two buttons of 204 with a gap of 17 make 425: (751 - 425) / 2 = 163 for the first and 163 +
    // 221 = 384 for the second.
    EXPECT_EQ(rec.normalButton.getBounds(), R((751 - 425) / 2, 311, 204, 51));
    EXPECT_EQ(rec.highButton.getBounds(), R((751 - 425) / 2 + 221, 311, 204, 51));
    EXPECT_EQ(rec.isoSwitch.getBounds(), R(751 - 113, 117, 46, 26));
    rig.target.set(videoDeskA);
    EXPECT_TRUE(rec.normalButton.getToggleState());
    rec.highButton.triggerClick();
    deliverPosted();
    EXPECT_EQ(quality.get(), CambrelInfo::PgmRecordQuality::high);
    EXPECT_TRUE(rec.highButton.getToggleState());
    EXPECT_FALSE(rec.normalButton.getToggleState());
    // The page also keeps the quality as a number beside the toggles, 1 for high.
    EXPECT_EQ(rec.quality, 1);
    quality.set(CambrelInfo::PgmRecordQuality::normal);
    EXPECT_TRUE(rec.normalButton.getToggleState());

    // While recording the ISO row and the quality buttons are locked.
    rig.consoleA().record.set(true);
    // isEnabled() is false for a child of a disabled component as well, so the title, checked
    // below and still enabled, shows that the lock is put on single controls and not on the whole
    // panel.
    for (juce::Component* c : { (juce::Component*) &rec.isoSwitch, (juce::Component*) &rec.isoLabel,
                                (juce::Component*) &rec.normalButton, (juce::Component*) &rec.highButton })
        EXPECT_FALSE(c->isEnabled());
    EXPECT_NEAR(rec.isoSwitch.getAlpha(), 0.5f, 0.01f);
    EXPECT_TRUE(rec.title.isEnabled());
    rig.consoleA().record.set(false);
    EXPECT_TRUE(rec.highButton.isEnabled());
    EXPECT_NEAR(rec.isoSwitch.getAlpha(), 1.0f, 0.01f);
}

TEST(CambrelVideoPanel, SnapshotsShowTheChosenAndDisabledButtons)
{
    VideoRig rig;
    auto& console = rig.consoleA();
    console.frameRate.set(25);
    rig.target.set(videoDeskA);
    rig.page.mode.set(CambrelVideoPanel::Mode::frameRate);
    auto shot = rig.snapshot(rig.page, "video-frame-rate");
    // These centres are in the frame-rate panel's coordinates and are used on a picture of the
    // page, which holds as long as the panel sits at the page's origin.
    const auto centreOf = [&rig](int key) { return rig.rateButton(key)->getBounds().getCentre(); };
    // The chosen rate is white, another dark grey; probe a little off the centre, beside the text.
    const auto chosen = centreOf(25), other = centreOf(60);
    // The button is 129 wide, so 55 left of the centre is about 9 pixels inside its left edge.
    EXPECT_TRUE(pixelIs(shot, chosen.x - 55, chosen.y, 0xffffffff, "video-frame-rate", 2));
    EXPECT_TRUE(pixelIs(shot, other.x - 55, other.y, 0xff333333, "video-frame-rate", 2));

    // While recording every rate is drawn disabled (dimmed).
    console.record.set(true);
    shot = rig.snapshot(rig.page, "video-frame-rate-recording");
    // The same pixel was white a moment ago; full white has brightness 1, so a value below 0.9
    // shows the dimming.
    const auto dimmed = shot.getPixelAt(chosen.x - 55, chosen.y);
    EXPECT_LT(dimmed.getBrightness(), 0.9f) << dimmed.toDisplayString(true);

    // The outputs page: the rows' tiles in their grey rim.
    rig.page.mode.set(CambrelVideoPanel::Mode::outputs);
    shot = rig.snapshot(rig.page, "video-outputs");
    // The first row starts at (41, 163) and its combo box 128 below that, so this point, 107 down,
    // is in the tile above the box. The next probe is one pixel inside the row's left edge.
    EXPECT_TRUE(pixelIs(shot, 41 + 80, 163 + 117 - 10, 0xff414141, "video-outputs"));
    EXPECT_TRUE(pixelIs(shot, 41 + 1, 163 + 40, 0xff414141, "video-outputs", 2));
}

TEST(CambrelVideoPanel, TheRowsMenuIsBlackInAGreyRimAndTheHoveredEntryGrey)
{
    VideoOutputItem::LookAndFeel look;
    juce::Image menu(juce::Image::ARGB, 120, 60, true);
    {
        juce::Graphics g(menu);
        look.drawPopupMenuBackground(g, 120, 60);
        // The flags are separator, active, highlighted, ticked and submenu. Both entries are
        // highlighted but only this one, from y 30 to 50, is active; the next covers y 10 to 30.
        look.drawPopupMenuItem(g, { 2, 30, 116, 20 }, false, true, true, false, false, "", {}, nullptr, nullptr);
        look.drawPopupMenuItem(g, { 2, 10, 116, 20 }, false, false, true, false, false, "", {}, nullptr, nullptr);
    }
    EXPECT_TRUE(pixelIs(menu, 1, 1, 0xff414141, "video-output-menu"));
    EXPECT_TRUE(pixelIs(menu, 60, 5, 0xff000000, "video-output-menu"));
    EXPECT_TRUE(pixelIs(menu, 60, 40, 0xff414141, "video-output-menu")) << "the active entry under the mouse";
    EXPECT_TRUE(pixelIs(menu, 60, 15, 0xff000000, "video-output-menu")) << "an inactive one is not lit";
}
