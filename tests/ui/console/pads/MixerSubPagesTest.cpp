// The three pages under a mixer pad's mode selector, headless on the session's tree mirrored
// from a console: the fade page (times dragged, typed and following the console; the exclude
// switch), the back-channel page (sources per model) and the censor page (its choices and when
// its actions can be used, clearing, loading while the assigner is free, and the preview of the
// pad's own sound on the stand-in pad volume).
#include "ui/console/pads/BackChannelPage.h"
#include "ui/console/pads/CensorPage.h"
#include "ui/console/pads/MixerFadePage.h"

#include "ui/kit/Palette.h"

#include "MixerPadRig.h"
#include "support/MessageThreadWatchdog.h"
#include "support/SilentPadVolume.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tessiv::test;

namespace {

using MixerMode = SvSyncTypes::Pad::MixerMode;

// The text a user types into a number, taken as the label takes an edit that ends.
void typeInto(juce::Label& label, const juce::String& text)
{
    label.setText(text, juce::sendNotificationSync);
}

bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty();
}

struct FadePageTest : MixerPadRig
{
};

struct BackChannelTest : MixerPadRig
{
};

struct CensorPageTest : MixerPadRig
{
    std::unique_ptr<CensorPage> make()
    {
        auto p = std::make_unique<CensorPage>(*pads, selectedPad, formats, *page.session, currentDevice, *assigner,
                                              importPadIndex, *player, stopPreview);
        p->setBounds(0, 0, 684, 300);
        return p;
    }
};

} // namespace

TEST_F(FadePageTest, TimesFollowThePadAndTheConsoleWithoutAWriteBack)
{
    auto pad = mixerPad(2, MixerMode::FadeInOut);
    pad->padMixerFadeOutSeconds.set(1.5f);
    pad->padMixerFadeInSeconds.set(0.5f);
    pumpMessages();
    ConsoleWrites writes(page.console.state);
    MixerFadePageBravixTamlo fade(*pads, selectedPad);
    fade.setBounds(0, 0, 684, 300);
    EXPECT_EQ(fade.fadeOutValue->getText(), "0.0") << "unbound, the numbers start at 0";

    selectedPad.set(2);
    EXPECT_EQ(fade.fadeOutValue->getText(), "1.5");
    EXPECT_EQ(fade.fadeInValue->getText(), "0.5");

    ASSERT_TRUE(consoleSets(2, SvIds::padMixerFadeOutSeconds, (double) 2.4f, pad->padMixerFadeOutSeconds));
    EXPECT_EQ(fade.fadeOutValue->getText(), "2.4");
    pumpMessages();
    EXPECT_EQ(writes.of(SvIds::padMixerFadeOutSeconds).size(), 1u) << "only the console's own change";
    EXPECT_TRUE(writes.of(SvIds::padMixerFadeInSeconds).empty());

    // Another pad index that the view does not hold unbinds the page; the numbers stay.
    selectedPad.set(40);
    EXPECT_EQ(fade.pad, nullptr);
    EXPECT_EQ(fade.fadeOutValue->getText(), "2.4");
    fade.fadeOutValue->value.set(0.0f);
    pumpMessages();
    EXPECT_FLOAT_EQ(pad->padMixerFadeOutSeconds.get(), 2.4f) << "unbound, nothing is written";
}

// A time the pad holds past 0 to 3 seconds (the application's own: the console's are kept out
// where they enter) is shown as it is when the page binds: limited and written back only by a
// drag, the wheel or typing.
TEST_F(FadePageTest, ATimePastTheRangeIsNotWrittenBackWithoutAGesture)
{
    struct Case
    {
        const char* what;
        int index;
        float out, in;
    };
    const Case cases[] = {
        { "out 7 s", 3, 7.0f, 1.0f },
        { "in -1 s", 4, 1.0f, -1.0f },
        { "both past", 5, 9.0f, -2.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto pad = mixerPad(c.index, MixerMode::FadeInOut);
        pad->padMixerFadeOutSeconds.set(c.out);
        pad->padMixerFadeInSeconds.set(c.in);
        selectedPad.set(-1);
        pumpMessages();
        MixerFadePageBravixTamlo fade(*pads, selectedPad);
        ConsoleWrites writes(page.console.state);
        selectedPad.set(c.index);
        pumpMessages(100);
        EXPECT_TRUE(writes.of(SvIds::padMixerFadeOutSeconds).empty());
        EXPECT_TRUE(writes.of(SvIds::padMixerFadeInSeconds).empty());

        // A drag writes, within the range.
        fade.fadeOutValue->value.set(fade.fadeOutValue->DraggedValue(fade.fadeOutValue->value.get(), 22));
        ASSERT_TRUE(pumpUntil([&] { return ! writes.of(SvIds::padMixerFadeOutSeconds).empty(); }));
        const double written = writes.of(SvIds::padMixerFadeOutSeconds).back();
        EXPECT_TRUE(written >= 0.0 && written <= 3.0) << written;
    }
}

TEST_F(FadePageTest, TypedAndDraggedTimesAreLimitedToThreeSeconds)
{
    auto pad = mixerPad(0, MixerMode::FadeInOut);
    pad->padMixerFadeOutSeconds.set(1.0f);
    pumpMessages();
    MixerFadePageVocalo fade(*pads, selectedPad);
    selectedPad.set(0);
    auto& out = *fade.fadeOutValue;

    struct Case
    {
        const char* typed;
        const char* shown;
        double onConsole;
    };
    const Case cases[] {
        { "5", "3.0", 3.0 },
        { "1.5", "1.5", 1.5 },
        { "0", "0.0", 0.0 },
        { "2.", "2.0", 2.0 },
        // Not numbers: the console's value shows again, and nothing is written.
        { "1.2.3", "2.0", 2.0 },
        { "", "2.0", 2.0 },
        { ".", "2.0", 2.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String("typed \"") + c.typed + "\"");
        ConsoleWrites writes(page.console.state);
        typeInto(out, c.typed);
        EXPECT_EQ(out.getText(), c.shown);
        ASSERT_TRUE(pumpUntil([&] { return (double) consolePad(0)[SvIds::padMixerFadeOutSeconds] == c.onConsole; }));
        pumpMessages();
        const bool number = juce::String(c.typed).containsAnyOf("0123456789") && juce::String(c.typed) != "1.2.3";
        EXPECT_EQ(writes.of(SvIds::padMixerFadeOutSeconds).empty(), ! number);
    }

    // A drag far above the limit reaches the console as 3.0, once.
    ConsoleWrites writes(page.console.state);
    for (float v : { 2.5f, 3.0f, 3.0f })
        out.value.set(juce::jlimit(0.0f, 3.0f, v + 10.0f * (v - 2.5f)));
    ASSERT_TRUE(pumpUntil([&] { return (double) consolePad(0)[SvIds::padMixerFadeOutSeconds] == 3.0; }));
    pumpMessages();
    const auto written = writes.of(SvIds::padMixerFadeOutSeconds);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), juce::var(3.0));
    EXPECT_EQ(std::count(written.begin(), written.end(), juce::var(3.0)), 1);
}

TEST_F(FadePageTest, TheEditorTakesThreeDigitsOrPointsAndNoMinus)
{
    if (! hasDisplay())
        GTEST_SKIP() << "the text editor needs a display";
    auto pad = mixerPad(0, MixerMode::FadeInOut);
    MixerFadePageBravixTamlo fade(*pads, selectedPad);
    selectedPad.set(0);
    fade.setBounds(0, 0, 684, 300);
    fade.addToDesktop(0);
    fade.setVisible(true);
    fade.fadeInValue->showEditor();
    auto* editor = fade.fadeInValue->getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText({});
    editor->insertTextAtCaret("-2.5.7");
    EXPECT_EQ(editor->getText(), "2.5");
    EXPECT_EQ(editor->findColour(juce::TextEditor::highlightColourId), juce::Colour(0x33ffffff));
    fade.fadeInValue->hideEditor(false);
    ASSERT_TRUE(pumpUntil([&] { return (double) consolePad(0)[SvIds::padMixerFadeInSeconds] == 2.5; }));
    EXPECT_EQ(fade.fadeInValue->getText(), "2.5");
}

TEST_F(FadePageTest, TheExcludeSwitchTogglesAndSaysWhatItDoes)
{
    auto pad = mixerPad(1, MixerMode::FadeInOut);
    pumpMessages();
    MixerFadePageVocalo fade(*pads, selectedPad);
    fade.excludeLabel.setText("Exclude Microphone", juce::dontSendNotification);
    // No pad bound yet: the switch writes nothing.
    ConsoleWrites writes(page.console.state);
    fade.excludeButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    pumpMessages();
    EXPECT_TRUE(writes.of(SvIds::padMixerFadeExcludeHost).empty());
    selectedPad.set(1);
    EXPECT_FALSE(fade.excludeButton->active);
    EXPECT_EQ(fade.excludeButton->getDescription(), "Exclude Host off. Click to turn on.");
    EXPECT_EQ(fade.excludeButton->activeColour, paletteColour(1));
    EXPECT_EQ(fade.excludeButton->inactiveColour, paletteColour(0));

    fade.excludeButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_TRUE(pumpUntil([&] { return (bool) consolePad(1)[SvIds::padMixerFadeExcludeHost]; }));
    EXPECT_TRUE(fade.excludeButton->active);
    EXPECT_EQ(fade.excludeButton->getDescription(), "Exclude Host on. Click to turn off.");

    // The console's own change shows too, and is said aloud while the page shows.
    if (hasDisplay())
    {
        fade.setBounds(0, 0, 684, 300);
        fade.addToDesktop(0);
        fade.setVisible(true);
    }
    ASSERT_TRUE(consoleSets(1, SvIds::padMixerFadeExcludeHost, false, pad->padMixerFadeExcludeHost));
    EXPECT_FALSE(fade.excludeButton->active);
    if (hasDisplay())
    {
        ASSERT_FALSE(page.announcer->said.empty());
        EXPECT_EQ(page.announcer->said.back().text, "Exclude Host off. Click to turn on.");
    }

    selectedPad.set(-1);
    EXPECT_NE(fade.pad, nullptr) << "-1 keeps the pad bound";
}

TEST_F(BackChannelTest, SourcesFollowThePadAndClicksToggleThem)
{
    auto pad = mixerPad(4, MixerMode::BackChannel);
    pad->padMixerBackChannelMic2.set(true);
    pad->padMixerBackChannelBluetooth.set(true);
    pumpMessages();

    struct Case
    {
        const char* model;
        size_t channels;
    };
    for (const auto& c : { Case { "large", 4 }, Case { "compact", 2 } })
    {
        SCOPED_TRACE(c.model);
        std::unique_ptr<BackChannelPage> back;
        if (c.channels == 4)
            back = std::make_unique<BackChannelPageBravix>(*pads, selectedPad);
        else
            back = std::make_unique<BackChannelPageTamlo>(*pads, selectedPad);
        back->setBounds(0, 0, 684, 300);
        selectedPad.set(4);
        ASSERT_EQ(back->channelButtons.size(), c.channels);

        // Channel 1 is always on and does nothing.
        auto& one = *back->channelButtons[0];
        EXPECT_EQ(one.background, paletteColour(112));
        EXPECT_EQ(one.getDescription(), "Channel 1: always on");
        one.triggerClick();
        ASSERT_TRUE(deliverPosted());
        EXPECT_EQ(one.background, paletteColour(112));

        EXPECT_EQ(back->channelButtons[1]->background, paletteColour(112));
        EXPECT_EQ(back->channelButtons[1]->getDescription(), "Channel 2 is on. Click to turn off.");
        EXPECT_EQ(back->bluetoothButton->background, paletteColour(112));
        EXPECT_EQ(back->usb1ChatButton->background, paletteColour(118));
        EXPECT_EQ(back->usb1ChatButton->getDescription(), "USB 1 Chat is off. Click to turn on.");

        // A click writes the inverted value; the button follows only when the pad reports it.
        back->usb2MainButton->triggerClick();
        ASSERT_TRUE(deliverPosted());
        EXPECT_TRUE(pumpUntil([&] { return (bool) consolePad(4)[SvIds::padMixerBackChannelUsb2Main]; }));
        EXPECT_EQ(back->usb2MainButton->background, paletteColour(112));
        back->usb2MainButton->triggerClick();
        ASSERT_TRUE(deliverPosted());
        EXPECT_TRUE(pumpUntil([&] { return ! (bool) consolePad(4)[SvIds::padMixerBackChannelUsb2Main]; }));
        EXPECT_EQ(back->usb2MainButton->background, paletteColour(118));

        // The console's change of a channel the model has not is ignored.
        ASSERT_TRUE(consoleSets(4, SvIds::padMixerBackChannelMic4, true, pad->padMixerBackChannelMic4));
        if (c.channels == 4)
        {
            EXPECT_EQ(back->channelButtons[3]->background, paletteColour(112));
        }
        ASSERT_TRUE(consoleSets(4, SvIds::padMixerBackChannelMic4, false, pad->padMixerBackChannelMic4));
        selectedPad.set(-1);
    }
}

TEST_F(BackChannelTest, AnIconSourceSwitchedOnShowsItsIconBlackAndSaysSoOnce)
{
    auto pad = mixerPad(0, MixerMode::BackChannel);
    pumpMessages();
    BackChannelPageBravix back(*pads, selectedPad);
    back.setBounds(0, 0, 684, 300);
    selectedPad.set(0);
    if (hasDisplay())
    {
        back.addToDesktop(0);
        back.setVisible(true);
    }
    const auto said = page.announcer->said.size();
    ASSERT_TRUE(consoleSets(0, SvIds::padMixerBackChannelMic4, true, pad->padMixerBackChannelMic4));
    EXPECT_EQ(back.channelButtons[3]->getDescription(), "Channel 4 is on. Click to turn off.");
    if (hasDisplay())
    {
        ASSERT_EQ(page.announcer->said.size(), said + 1);
        EXPECT_EQ(page.announcer->said.back().text, "Channel 4 is on. Click to turn off.");
    }

    // Off: a white USB glyph on the dark face; on: black on the light one.
    auto& usb = *back.usb1ChatButton;
    auto snapshotOf = [&](const char* name) { return page.snapshot(usb, name); };
    auto off = snapshotOf("backchannel-usb-off");
    const auto centre = usb.iconBounds.getCentre();
    EXPECT_EQ(usb.iconBounds, juce::Rectangle<int>(54 - 13, 42 - 29, 27, 58));
    ASSERT_TRUE(consoleSets(0, SvIds::padMixerBackChannelUsb1Comms, true, pad->padMixerBackChannelUsb1Comms));
    auto on = snapshotOf("backchannel-usb-on");
    EXPECT_GT(off.getPixelAt(centre.x, centre.y).getBrightness(), 0.9f);
    EXPECT_LT(on.getPixelAt(centre.x, centre.y).getBrightness(), 0.1f);
    EXPECT_GT(on.getPixelAt(4, 10).getBrightness(), 0.8f) << "the light face";
    EXPECT_LT(off.getPixelAt(4, 10).getBrightness(), 0.3f) << "the dark face";
}

TEST_F(BackChannelTest, ChannelButtonsShareTheChannelArea)
{
    BackChannelPageBravix large(*pads, selectedPad);
    BackChannelPageTamlo compact(*pads, selectedPad);
    large.setBounds(0, 0, 683, 300);
    compact.setBounds(0, 0, 683, 300);
    // The area is 459 wide at x 112, y 135: four slices of 114, two of 229.
    EXPECT_EQ(large.channelArea, juce::Rectangle<int>(112, 135, 459, 85));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(large.channelButtons[(size_t) i]->getBounds(), juce::Rectangle<int>(112 + 114 * i + 3, 135, 108, 85));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(compact.channelButtons[(size_t) i]->getBounds(), juce::Rectangle<int>(112 + 229 * i + 60, 135, 108, 85));
    EXPECT_EQ(large.usb1ChatButton->getBounds(), juce::Rectangle<int>(170, 237, 108, 85));
    EXPECT_EQ(large.bluetoothButton->getBounds(), juce::Rectangle<int>(170 + 234, 237, 108, 85));
}

TEST_F(CensorPageTest, ChoicesAndWhichActionsCanBeUsed)
{
    auto pad = mixerPad(0, MixerMode::Censor);
    pumpMessages();
    auto censor = make();
    selectedPad.set(0);
    EXPECT_EQ(censor->helpLabel.getText(), "While pressed, a sound will play and all channels will be muted.");

    struct Case
    {
        bool custom;
        const char* file;
        bool load, playAndClear;
    };
    const Case cases[] {
        { false, "", false, false },
        { false, "/Application/emmc-data/pads/1/sound.wav", false, false },
        { true, "", true, false },
        { true, "/Application/emmc-data/pads/1/sound.wav", true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.custom ? "custom" : "beep") + " with \"" + c.file + "\"");
        ASSERT_TRUE(consoleSets(0, SvIds::padMixerCensorCustom, c.custom, pad->padMixerCensorCustom));
        ASSERT_TRUE(consoleSets(0, SvIds::padFilePath, juce::String(c.file), pad->padFilePath));
        EXPECT_EQ(censor->customButton->selected, c.custom);
        EXPECT_EQ(censor->beepButton->selected, ! c.custom);
        EXPECT_EQ(censor->customButton->background, paletteColour(c.custom ? 112 : 111));
        EXPECT_EQ(censor->beepButton->label.findColour(juce::Label::textColourId), paletteColour(c.custom ? 64 : 65));
        EXPECT_EQ(censor->loadButton->isEnabled(), c.load);
        EXPECT_EQ(censor->playButton->isEnabled(), c.playAndClear);
        EXPECT_EQ(censor->clearButton->isEnabled(), c.playAndClear);
        EXPECT_FLOAT_EQ(censor->loadButton->getAlpha(), c.load ? 1.0f : 0.4f);
        EXPECT_FLOAT_EQ(censor->playButton->getAlpha(), c.playAndClear ? 1.0f : 0.4f);
        EXPECT_FLOAT_EQ(censor->scrubber->getAlpha(), c.playAndClear ? 1.0f : 0.4f);
    }

    // A click on the choice already made writes nothing; the other one writes its value.
    ConsoleWrites writes(page.console.state);
    censor->customButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    pumpMessages();
    EXPECT_TRUE(writes.of(SvIds::padMixerCensorCustom).empty());
    censor->beepButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_TRUE(pumpUntil([&] { return ! (bool) consolePad(0)[SvIds::padMixerCensorCustom]; }));
    EXPECT_TRUE(censor->beepButton->selected);
}

TEST_F(CensorPageTest, ClearRemovesTheSoundThenNamesThePadMixerAndItsNumber)
{
    auto pad = mixerPad(2, MixerMode::Censor);
    pad->padMixerCensorCustom.set(true);
    soundOnVolume(2);
    pad->padFilePath.set("/Application/emmc-data/pads/3/sound.wav");
    pad->padName.set("Bleep");
    pumpMessages();
    auto censor = make();
    selectedPad.set(2);
    ASSERT_TRUE(censor->clearButton->isEnabled());

    ConsoleWrites writes(page.console.state);
    censor->clearButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_TRUE(pumpUntil([&] { return consolePad(2)[SvIds::padName].toString() == "Mixer3"; }));
    EXPECT_EQ(consolePad(2)[SvIds::padFilePath].toString(), "");
    EXPECT_FALSE(volume.getChildFile("3/sound.wav").exists()) << "the assigner removed the pad's sound";
    // The sound went before the name.
    const auto order = [&](const juce::Identifier& name) {
        for (size_t i = 0; i < writes.seen.size(); ++i)
            if (writes.seen[i].first == name)
                return (int) i;
        return -1;
    };
    EXPECT_LT(order(SvIds::padFilePath), order(SvIds::padName));
    EXPECT_FALSE(censor->clearButton->isEnabled()) << "nothing left to clear";
}

TEST_F(CensorPageTest, LoadImportsTheChosenFileOnlyWhileTheAssignerIsFree)
{
    auto pad = mixerPad(5, MixerMode::Censor);
    pad->padMixerCensorCustom.set(true);
    pumpMessages();
    auto censor = make();
    selectedPad.set(5);
    const auto source = juce::File(juce::String(fixture.path("sources/source.wav")));
    makeSound(source);
    remounts->answering = false;

    juce::String askedTitle, askedPatterns;
    juce::File askedStart;
    std::function<void(const juce::File&)> answer;
    // Where the system's chooser starts for the starts the page hands it.
    censor->chooseFile = [&](const juce::String& title, const ChooserStart& start, const juce::String& patterns, bool folders,
                             std::function<void(const juce::File&)> chosen) {
        askedTitle = title;
        askedStart = chooserStartFor(start);
        askedPatterns = patterns;
        EXPECT_FALSE(folders);
        answer = std::move(chosen);
    };

    // Cancelled: nothing happens.
    censor->loadButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    ASSERT_TRUE(answer != nullptr);
    EXPECT_EQ(askedTitle, "Please select a file to import");
    // The documents folder, or home where there is none.
    const auto documents = chooserStartFor(juce::File::getSpecialLocation(juce::File::userDocumentsDirectory));
    EXPECT_EQ(askedStart, documents);
    EXPECT_EQ(askedPatterns, formats.getWildcardForAllFormats());
    answer({});
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(importPadIndex.get(), -1);

    // A file: the pad's import starts; the page remembers where it came from.
    std::exchange(answer, nullptr)(source);
    ASSERT_TRUE(pumpUntil([&] { return ! started.empty(); })) << "the sound is looked at on the assigner's worker first";
    EXPECT_EQ(started.front(), PadAssigner::Importing);
    EXPECT_EQ(importPadIndex.get(), 5);

    // While that transfer runs (the console has not yet taken the new sound), load asks
    // nothing and imports nothing.
    ASSERT_TRUE(pumpUntil([&] { return remounts->asked.isValid(); }));
    ASSERT_NE(assigner->getState(), PadAssigner::Idle);
    {
        const auto count = started.size();
        censor->loadButton->triggerClick();
        ASSERT_TRUE(deliverPosted());
        EXPECT_EQ(answer, nullptr);
        EXPECT_EQ(started.size(), count);
    }
    remounts->answerNow();
    ASSERT_TRUE(pumpUntil([&] { return assigner->getState() == PadAssigner::Idle; }));
    EXPECT_TRUE(pumpUntil([&] { return consolePad(5)[SvIds::padFilePath].toString().endsWith("/6/sound.wav"); }));
    censor->loadButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(askedStart, source) << "the dialog opens on the last file imported";
    // A choice that is no file at all imports nothing.
    const auto count = started.size();
    std::exchange(answer, nullptr)(source.getParentDirectory());
    EXPECT_EQ(started.size(), count);

    // Once that file is gone, the dialog opens in the documents folder.
    source.deleteFile();
    censor->loadButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(askedStart, documents);
}

// A file chosen by the dialog that is there and is no folder goes to the assigner, which starts
// the import or refuses it (and says why, through its state and error); a FIFO is never opened
// (the import would wait on it for a writer). A folder or a missing file starts nothing.
TEST_F(CensorPageTest, LoadHandsWhatIsThereToTheAssigner)
{
    auto pad = mixerPad(5, MixerMode::Censor);
    pad->padMixerCensorCustom.set(true);
    pumpMessages();
    auto censor = make();
    selectedPad.set(5);
    const auto folder = juce::File(juce::String(fixture.path("sources")));
    folder.createDirectory();
    const auto sound = folder.getChildFile("source.wav");
    makeSound(sound);
    const auto fifo = folder.getChildFile("waiting.wav");
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto empty = folder.getChildFile("empty.wav");
    ASSERT_TRUE(empty.create());
    const auto text = folder.getChildFile("notes.txt");
    ASSERT_TRUE(text.replaceWithText("not a sound"));
    const auto subfolder = folder.getChildFile("folder.wav");
    ASSERT_TRUE(subfolder.createDirectory());
    auto& info = page.Hold(0, console);

    std::function<void(const juce::File&)> answer;
    censor->chooseFile = [&](const juce::String&, const ChooserStart&, const juce::String&, bool,
                             std::function<void(const juce::File&)> chosen) { answer = std::move(chosen); };
    using S = PadAssigner::State;
    struct Case
    {
        const char* name;
        juce::File chosen;
        bool storageHere;
        S starts;
        PadAssigner::ErrorType why = PadAssigner::NoError;
    };
    const Case cases[] {
        { "a FIFO", fifo, true, S::Failed, PadAssigner::UnsupportedFormat },
        { "an empty file", empty, true, S::Failed, PadAssigner::UnsupportedFormat },
        { "no sound format", text, true, S::Failed, PadAssigner::UnsupportedFormat },
        { "the console's storage is not here", sound, false, S::Failed, PadAssigner::FileError },
        { "a folder", subfolder, true, S::Idle },
        { "a missing file", folder.getChildFile("gone.wav"), true, S::Idle },
        { "a sound", sound, true, S::Importing },
    };
    tessiv::test::MessageThreadWatchdog watchdog;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        watchdog.doing(c.name);
        info.consoleCommon.storageVolume.set(c.storageHere ? volume.getFullPathName() : juce::String());
        censor->loadButton->triggerClick();
        ASSERT_TRUE(deliverPosted());
        ASSERT_TRUE(answer != nullptr);
        const auto before = started.size();
        std::exchange(answer, nullptr)(c.chosen);
        if (c.starts == S::Idle)
        {
            pumpMessages();
            EXPECT_EQ(started.size(), before);
            continue;
        }
        ASSERT_TRUE(pumpUntil([&] { return started.size() > before; })) << "the file is looked at on the assigner's worker first";
        EXPECT_EQ(started.back(), c.starts);
        EXPECT_EQ(assigner->error.get(), c.why);
        EXPECT_EQ(importPadIndex.get(), 5);
        ASSERT_TRUE(pumpUntil([&] { return assigner->getState() == PadAssigner::Idle; }, 60000));
    }
}

TEST_F(CensorPageTest, ThePreviewPlaysOnlyThePadsOwnSoundFromItsStart)
{
    auto pad = mixerPad(1, MixerMode::Censor);
    pad->padMixerCensorCustom.set(true);
    const auto sound = soundOnVolume(1);
    soundOnVolume(7, "elsewhere.wav");
    pumpMessages();
    auto censor = make();
    selectedPad.set(1);

    struct Case
    {
        const char* padFilePath;
        bool plays;
    };
    const Case cases[] {
        { "/Application/emmc-data/pads/2/sound.wav", true },
        // Only the name part counts: the file in the pad's own folder.
        { "sound.wav", true },
        { "/Application/emmc-data/pads/2/missing.wav", false },
        { "/Application/emmc-data/pads/2/..", false },
        // The name is taken from after the last "/", inside pad 2's folder, where there is none.
        { "../8/elsewhere.wav", false },
        { "/Application/emmc-data/pads/2/", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.padFilePath);
        pad->padFilePath.set(c.padFilePath);
        player->file.set({});
        std::vector<bool> prepared;
        censor->PreparePreview([&](bool ok) { prepared.push_back(ok); });
        ASSERT_TRUE(pumpUntil([&] { return ! prepared.empty(); })) << "the storage is looked at off this thread";
        EXPECT_EQ(prepared, std::vector<bool> { c.plays });
        EXPECT_EQ(player->file.get(), c.plays ? sound.getFullPathName() : juce::String());
        if (c.plays)
        {
            EXPECT_FALSE(player->loop.get());
            EXPECT_DOUBLE_EQ(player->fadeInPoint, 0.0001);
            EXPECT_DOUBLE_EQ(player->fadeOutPoint, 0.999);
        }
    }

    // A click on play with nothing to play leaves the player alone.
    pad->padFilePath.set("/Application/emmc-data/pads/2/missing.wav");
    player->file.set({});
    censor->playButton->setEnabled(true);
    censor->playButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    ASSERT_TRUE(pumpUntil([&] { return ! censor->lookingForPreview(); }));
    EXPECT_FALSE(player->playing.load());
}

// The console's storage that does not answer (a network mount that went away) holds the look for
// the pad's sound, never the window: the play button is off meanwhile, and once the storage
// answers the click plays the sound, once; a sound changed meanwhile is not played.
TEST_F(CensorPageTest, PlayWaitsForTheStorageOffTheMessageThread)
{
    tessiv::test::MessageThreadWatchdog watchdog;
    auto pad = mixerPad(1, MixerMode::Censor);
    pad->padMixerCensorCustom.set(true);
    pad->padFilePath.set("/Application/emmc-data/pads/2/sound.wav");
    const auto sound = soundOnVolume(1, "sound.wav", 2.0);
    pumpMessages();
    auto censor = make();
    selectedPad.set(1);
    for (const bool changedMeanwhile : { false, true })
    {
        SCOPED_TRACE(changedMeanwhile ? "the sound changed meanwhile" : "the same sound");
        SilentPadVolume silent(*assigner);
        player->file.set({});
        ASSERT_TRUE(censor->playButton->isEnabled());
        censor->playButton->triggerClick();
        ASSERT_TRUE(pumpUntil([&] { return silent.asked(); }));
        pumpMessages();
        EXPECT_TRUE(censor->lookingForPreview());
        EXPECT_FALSE(censor->playButton->isEnabled()) << "busy while the storage is looked at";
        EXPECT_FALSE(player->playing.load());
        if (changedMeanwhile)
            pad->padFilePath.set("/Application/emmc-data/pads/2/other.wav");

        silent.answer();
        ASSERT_TRUE(pumpUntil([&] { return ! censor->lookingForPreview(); }));
        EXPECT_TRUE(censor->playButton->isEnabled());
        EXPECT_EQ(player->file.get(), changedMeanwhile ? juce::String() : sound.getFullPathName());
        EXPECT_EQ(player->playing.load(), ! changedMeanwhile);
        if (player->playing.load())
            censor->playButton->triggerClick();
        ASSERT_TRUE(pumpUntil([&] { return ! player->playing.load(); }));
        pad->padFilePath.set("/Application/emmc-data/pads/2/sound.wav");
    }
}

TEST_F(CensorPageTest, PlayStopsAndTheStopSignalClearThePlayer)
{
    auto pad = mixerPad(0, MixerMode::Censor);
    pad->padMixerCensorCustom.set(true);
    pad->padFilePath.set("/Application/emmc-data/pads/1/sound.wav");
    const auto sound = soundOnVolume(0, "sound.wav", 2.0);
    pumpMessages();
    auto censor = make();
    selectedPad.set(0);
    ASSERT_TRUE(censor->playButton->isEnabled());
    EXPECT_EQ(censor->playButton->getDescription(), "Play");

    censor->playButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    ASSERT_TRUE(pumpUntil([&] { return ! censor->lookingForPreview(); }));
    EXPECT_TRUE(player->playing.load());
    EXPECT_EQ(player->file.get(), sound.getFullPathName());
    player->timerCallback();
    EXPECT_TRUE(censor->playButton->playing);
    EXPECT_EQ(censor->playButton->getDescription(), "Stop");
    EXPECT_EQ(censor->playButton->background, paletteColour(112));

    // Play again while it plays: it stops, the file is let go and the triangle is back.
    censor->playButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    ASSERT_TRUE(pumpUntil([&] { return ! censor->lookingForPreview(); }));
    player->timerCallback();
    EXPECT_FALSE(player->playing.load());
    EXPECT_FALSE(censor->playButton->playing);
    EXPECT_EQ(censor->playButton->getDescription(), "Play");
    EXPECT_EQ(player->file.get(), "");

    // The host's stop stops any playback of the shared player.
    censor->playButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    ASSERT_TRUE(pumpUntil([&] { return ! censor->lookingForPreview(); }));
    EXPECT_TRUE(player->playing.load());
    stopPreview();
    EXPECT_FALSE(player->playing.load());
    EXPECT_EQ(player->file.get(), "");

    // The knob follows the player's progress within the track.
    struct Case
    {
        float progress;
        float knobX;
    };
    for (const auto& c : { Case { -0.5f, 0.0f }, Case { 0.5f, 177.5f }, Case { 1.5f, 355.0f } })
    {
        SCOPED_TRACE(c.progress);
        censor->OnProgressChanged(c.progress);
        EXPECT_FLOAT_EQ(censor->scrubber->knob.getBounds().getCentreX() - censor->scrubber->track.getX(), c.knobX);
    }
}
