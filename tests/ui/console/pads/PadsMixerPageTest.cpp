// The mixer pad page headless, on the session's tree mirrored from a console: the page shown per
// pad mode on each model, mode tiles and trigger buttons that write only a change (and nothing
// for a tile the strip carried), and the console-wide ducking depth (followed without a write,
// dragged and typed within -12 to 0 dB); pictures of the page in each mode probed where its
// tiles, choices and depth box lie.
#include "ui/console/pads/PadsMixerPage.h"

#include "ui/kit/Palette.h"

#include "MixerPadRig.h"
#include "support/MessageThreadWatchdog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

using namespace tessiv::test;

namespace {

using MixerMode = SvSyncTypes::Pad::MixerMode;
using TriggerMode = SvSyncTypes::Pad::TriggerMode;

const juce::String largeDucking = "Ducking will temporarily lower the level of other channels while sound is present "
                                  "in the\nhost's microphone (Microphone 1).";
const juce::String streamingDucking = "Ducking will temporarily lower the level of other channels while sound is "
                                      "present\nin the microphone.";
const juce::String trashTalkHelp = "While pressed, Trash Talk will mute the audio output to remote guests meaning\n"
                                   "they won't be able to hear you or your guests in the same room.";

struct MixerPageTest : MixerPadRig
{
    platform::FakeClock stripClock;

    // The page of the large console (with its back-channel page, as the host adds it) or of the
    // streaming one.
    std::unique_ptr<PadsMixerPage> make(bool streaming = false)
    {
        std::unique_ptr<PadsMixerPage> p;
        if (streaming)
            p = std::make_unique<PadsMixerPageVocalo>(*pads, selectedPad, formats, *page.session, currentDevice,
                                                      *assigner, importPadIndex, *player, stopPreview, client());
        else
        {
            p = std::make_unique<PadsMixerPageBravix>(*pads, selectedPad, formats, *page.session, currentDevice,
                                                      *assigner, importPadIndex, *player, stopPreview, client(),
                                                      stripClock);
            p->SetBackChannelPage(std::make_unique<BackChannelPageBravix>(*pads, selectedPad));
        }
        p->setBounds(0, 0, 684, 565);
        return p;
    }

    juce::ValueTree ducker() { return page.console.state.getChildWithName(SvIds::DUCKER); }
};

void tapButton(juce::Button& b)
{
    b.triggerClick();
    ASSERT_TRUE(deliverPosted());
}

} // namespace

TEST_F(MixerPageTest, EachModeShowsItsPageOnEachModel)
{
    struct Case
    {
        bool streaming;
        MixerMode mode;
        bool censor, fade, backChannel, depth;
        const juce::String* help;
    };
    const juce::String none;
    const Case cases[] {
        { false, MixerMode::Censor, true, false, false, false, &none },
        { false, MixerMode::TrashTalk, false, false, false, false, &trashTalkHelp },
        { false, MixerMode::FadeInOut, false, true, false, false, &none },
        { false, MixerMode::BackChannel, false, false, true, false, &none },
        { false, MixerMode::Ducking, false, false, false, true, &largeDucking },
        { true, MixerMode::Censor, true, false, false, false, &none },
        // The streaming console has no trash talk and no back channel: nothing shows for them.
        { true, MixerMode::TrashTalk, false, false, false, false, &none },
        { true, MixerMode::FadeInOut, false, true, false, false, &none },
        { true, MixerMode::BackChannel, false, false, false, false, &none },
        { true, MixerMode::Ducking, false, false, false, true, &streamingDucking },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.streaming ? "streaming" : "large") + " mode " + juce::String((int) c.mode));
        selectedPad.set(-1);
        auto pad = mixerPad(6, MixerMode::Censor);
        auto p = make(c.streaming);
        selectedPad.set(6);
        ASSERT_TRUE(consoleSets(6, SvIds::padMixerMode, (int) c.mode, pad->padMixerMode));
        EXPECT_EQ(p->censorPage->isVisible(), c.censor);
        EXPECT_EQ(p->fadePage->isVisible(), c.fade);
        if (p->backChannelPage != nullptr)
        {
            EXPECT_EQ(p->backChannelPage->isVisible(), c.backChannel);
        }
        EXPECT_EQ(p->depthValue->isVisible(), c.depth);
        EXPECT_EQ(p->depthTitle.isVisible(), c.depth);
        EXPECT_EQ(p->depthUnit.isVisible(), c.depth);
        EXPECT_EQ(p->getDescription(), *c.help);

        ASSERT_EQ(p->modeSelector->tiles.size(), c.streaming ? 3u : 5u);
        for (auto& tile : p->modeSelector->tiles)
        {
            const bool selected = tile->mode == (int) c.mode;
            EXPECT_EQ(tile->selected, selected) << "tile " << tile->mode;
            EXPECT_EQ(tile->background, paletteColour(selected ? 112 : 111));
            EXPECT_EQ(tile->nameLabel.findColour(juce::Label::textColourId), paletteColour(selected ? 65 : 64));
        }
        EXPECT_EQ(p->fadePage->excludeLabel.getText(), c.streaming ? "Exclude Microphone" : "Exclude Host");
    }
}

TEST_F(MixerPageTest, TilesAndTriggerButtonsWriteOnlyAChange)
{
    auto pad = mixerPad(1, MixerMode::Censor);
    pumpMessages();
    auto p = make();
    selectedPad.set(1);
    auto& tiles = p->modeSelector->tiles;

    ConsoleWrites writes(page.console.state);
    tapButton(*tiles[0]);
    pumpMessages();
    EXPECT_TRUE(writes.of(SvIds::padMixerMode).empty()) << "the current mode";

    // A tile that the strip carried along between press and release means nothing.
    tiles[4]->dragged = true;
    p->buttonClicked(tiles[4].get());
    pumpMessages();
    EXPECT_TRUE(writes.of(SvIds::padMixerMode).empty());
    tiles[4]->dragged = false;

    // Another tile writes its mode; the page follows when the pad reports it.
    tapButton(*tiles[2]);
    EXPECT_FALSE(tiles[0]->selected && tiles[2]->selected);
    ASSERT_TRUE(pumpUntil([&] { return (int) consolePad(1)[SvIds::padMixerMode] == 2; }));
    EXPECT_TRUE(tiles[2]->selected);
    EXPECT_TRUE(p->fadePage->isVisible());
    auto& strip = dynamic_cast<MixModeSelectorBravix&>(*p->modeSelector);
    EXPECT_EQ(strip.targetX, tiles[2]->getX() - 243) << "the strip glides to the chosen tile";
    EXPECT_TRUE(strip.isTimerRunning());

    EXPECT_TRUE(p->momentaryButton->selected);
    EXPECT_FALSE(p->latchingButton->selected);
    tapButton(*p->momentaryButton);
    pumpMessages();
    EXPECT_TRUE(writes.of(SvIds::padMixerTriggerMode).empty());
    tapButton(*p->latchingButton);
    ASSERT_TRUE(pumpUntil([&] { return (int) consolePad(1)[SvIds::padMixerTriggerMode] == 1; }));
    EXPECT_TRUE(p->latchingButton->selected);
    EXPECT_FALSE(p->momentaryButton->selected);
    EXPECT_EQ(p->latchingButton->label.findColour(juce::Label::textColourId), paletteColour(65));
    EXPECT_EQ(p->momentaryButton->label.findColour(juce::Label::textColourId), paletteColour(64));
}

TEST_F(MixerPageTest, WithoutAPadClicksWriteNothing)
{
    mixerPad(1, MixerMode::Censor);
    pumpMessages();
    auto p = make();
    ConsoleWrites writes(page.console.state);
    tapButton(*p->modeSelector->tiles[3]);
    tapButton(*p->latchingButton);
    pumpMessages();
    EXPECT_TRUE(writes.of(SvIds::padMixerMode).empty());
    EXPECT_TRUE(writes.of(SvIds::padMixerTriggerMode).empty());
    // A pad index the view does not hold leaves the page unbound.
    selectedPad.set(30);
    EXPECT_EQ(p->pad, nullptr);
}

TEST_F(MixerPageTest, TheDepthFollowsTheConsoleAndTakesOnlyNumbersWithinItsRange)
{
    mixerPad(0, MixerMode::Ducking);
    page.console.state.getOrCreateChildWithName(SvIds::DUCKER, nullptr).setProperty(SvIds::duckerDepth, -3.0, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return ducker().isValid(); }));
    pumpMessages();
    ConsoleWrites writes(page.console.state);
    auto p = make();
    selectedPad.set(0);
    EXPECT_EQ(p->depthValue->getText(), "-3.0");
    EXPECT_EQ(p->depthValue->maximumInputLength, 5);
    EXPECT_EQ(p->depthValue->allowedCharacters, "-1234567890.");

    // The console's change shows, also while the page shows another mode, and is not written back.
    ASSERT_TRUE(consoleSets(0, SvIds::padMixerMode, (int) MixerMode::Censor, p->pad->padMixerMode));
    ducker().setProperty(SvIds::duckerDepth, -8.5, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return p->depthValue->getText() == "-8.5"; }));
    pumpMessages();
    EXPECT_EQ(writes.of(SvIds::duckerDepth).size(), 1u) << "the console's own change only";

    struct Case
    {
        const char* typed;
        const char* shown;
        double onConsole;
        bool written;
    };
    const Case cases[] {
        { "-6", "-6.0", -6.0, true },
        { "7", "0.0", 0.0, true },
        { "-20", "-12.0", -12.0, true },
        { "-2.5", "-2.5", -2.5, true },
        { "1.2.3", "-2.5", -2.5, false },
        { "", "-2.5", -2.5, false },
        { "-", "-2.5", -2.5, false },
        { "abc", "-2.5", -2.5, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String("typed \"") + c.typed + "\"");
        ConsoleWrites typed(page.console.state);
        p->depthValue->setText(c.typed, juce::sendNotificationSync);
        EXPECT_EQ(p->depthValue->getText(), c.shown);
        ASSERT_TRUE(pumpUntil([&] { return (double) ducker()[SvIds::duckerDepth] == c.onConsole; }));
        pumpMessages();
        EXPECT_EQ(! typed.of(SvIds::duckerDepth).empty(), c.written);
    }

    // Dragged: limited to -12, written only when it differs from what the console has.
    ConsoleWrites dragged(page.console.state);
    p->depthValue->value.set(-30.0f);
    ASSERT_TRUE(pumpUntil([&] { return (double) ducker()[SvIds::duckerDepth] == -12.0; }));
    p->depthValue->value.set(-12.0f);
    p->depthValue->value.set(-40.0f);
    pumpMessages();
    EXPECT_EQ(dragged.of(SvIds::duckerDepth).size(), 1u);
}

// A depth the console cannot be set to (NaN, an infinity, past -12 to 0 dB) is not shown and
// goes nowhere: the page keeps what it showed and writes nothing back, endlessly or once.
TEST_F(MixerPageTest, ADepthOutsideItsRangeIsNotShownAndNotWrittenBack)
{
    MessageThreadWatchdog watchdog;
    mixerPad(0, MixerMode::Ducking);
    // The pad the application made is at the console before the console adds a node of its
    // own: both sides adding children at once leaves the two trees in different orders.
    ASSERT_TRUE(pumpUntil([&] { return consolePad(0).isValid(); }));
    page.console.state.getOrCreateChildWithName(SvIds::DUCKER, nullptr).setProperty(SvIds::duckerDepth, -4.0, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return ducker().isValid(); }));
    pumpMessages();
    auto p = make();
    selectedPad.set(0);
    ASSERT_EQ(p->depthValue->getText(), "-4.0");

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (const auto& bad : std::initializer_list<std::pair<const char*, double>> {
             { "NaN", nan }, { "+inf", inf }, { "-inf", -inf }, { "1e30", 1e30 }, { "0.5", 0.5 }, { "-12.5", -12.5 },
             { "NaN again", nan } })
    {
        SCOPED_TRACE(bad.first);
        watchdog.doing(bad.first);
        ConsoleWrites writes(page.console.state);
        ducker().setProperty(SvIds::duckerDepth, bad.second, nullptr);
        // The application's mirror has it (NaN and the infinities compared as doubles).
        ASSERT_TRUE(pumpUntil([&] {
            const double mirrored = client().tree.getChildWithName(SvIds::DUCKER)[SvIds::duckerDepth];
            return mirrored == bad.second || (std::isnan(mirrored) && std::isnan(bad.second));
        }));
        pumpMessages(200);
        EXPECT_EQ(writes.of(SvIds::duckerDepth).size(), 1u) << "the console's own change only";
        EXPECT_EQ(p->depthValue->getText(), "-4.0");
    }

    // A drag still writes, within the range.
    ConsoleWrites dragged(page.console.state);
    p->depthValue->value.set(-7.0f);
    ASSERT_TRUE(pumpUntil([&] { return (double) ducker()[SvIds::duckerDepth] == -7.0; }));
}

TEST_F(MixerPageTest, PicturesOfEachModeShowTheChosenTileAndItsPage)
{
    struct Case
    {
        bool streaming;
        MixerMode mode;
        const char* name;
    };
    const Case cases[] {
        { false, MixerMode::Censor, "mixer-large-censor" },
        { false, MixerMode::TrashTalk, "mixer-large-trash-talk" },
        { false, MixerMode::FadeInOut, "mixer-large-fade" },
        { false, MixerMode::BackChannel, "mixer-large-back-channel" },
        { false, MixerMode::Ducking, "mixer-large-ducking" },
        { true, MixerMode::Censor, "mixer-streaming-censor" },
        { true, MixerMode::FadeInOut, "mixer-streaming-fade" },
        { true, MixerMode::Ducking, "mixer-streaming-ducking" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        selectedPad.set(-1);
        auto pad = mixerPad(2, c.mode);
        pad->padMixerTriggerMode.set(TriggerMode::Latching);
        pumpMessages();
        auto p = make(c.streaming);
        selectedPad.set(2);
        if (! c.streaming)
        {
            // The strip's glide, to its end.
            auto& strip = dynamic_cast<MixModeSelectorBravix&>(*p->modeSelector);
            stripClock.advance(600);
            strip.timerCallback();
        }
        const auto image = page.snapshot(*p, c.name);

        // The trigger row at y 22: "Latching" chosen (light), "Momentary" not (dark).
        EXPECT_GT(image.getPixelAt(p->latchingButton->getX() + 10, 25).getBrightness(), 0.8f);
        EXPECT_LT(image.getPixelAt(p->momentaryButton->getX() + 10, 25).getBrightness(), 0.3f);
        // The chosen tile is light at its top, every other tile dark.
        for (auto& tile : p->modeSelector->tiles)
        {
            const auto at = p->getLocalArea(tile.get(), tile->getLocalBounds());
            if (! p->getLocalBounds().contains(at.getCentre()) || at.getX() < 18 || at.getRight() > 666)
                continue;
            const auto top = image.getPixelAt(at.getX() + 20, at.getY() + 3);
            EXPECT_EQ(top.getBrightness() > 0.8f, tile->mode == (int) c.mode) << "tile " << tile->mode;
        }
        const int y = 22 + 46 + 135;
        if (c.mode == MixerMode::Ducking)
        {
            // The depth box's outline (palette 70) around the number.
            const int x = (684 - 170) / 2;
            EXPECT_EQ(image.getPixelAt(x + 4 + 80, y + 124), paletteColour(70));
        }
        if (c.mode == MixerMode::Censor)
        {
            // "Beep Tone" chosen on a fresh pad: the light button at (25, y + 76).
            EXPECT_GT(image.getPixelAt(25 + 5, y + 76 + 20).getBrightness(), 0.6f);
        }
    }
}
