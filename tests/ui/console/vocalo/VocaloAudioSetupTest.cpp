// The streaming console's audio setup page on the page rig: what each preset writes to the
// console, the strips' faders and links (timers driven by hand, mouse events synthesized), the
// preset row, the layout, and the custom mixes saved, selected and deleted through the page.
#include "ui/console/vocalo/VocaloAudioSetup.h"
#include "ui/kit/TessivLookAndFeel.h"

#include "console/EngineViews.h"
#include "session/ChannelInputState.h"
#include "support/MessageLoop.h"
#include "support/PageRig.h"
#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

using namespace tessiv::test;

namespace {

// A click as a user's: the button's click message is delivered.
void clickOnPage(juce::Button& button)
{
    button.triggerClick();
    deliverPosted();
}

using Level = SvSyncTypes::Mix::LevelWithAnchorT;

struct VocaloRig
{
    explicit VocaloRig(int preset = 0)
    {
        auto& s = rig.console.state;
        s.appendChild(juce::ValueTree("AUDIO").setProperty("activeVocaloMixPreset", preset, nullptr), nullptr);
        s.appendChild(juce::ValueTree("SYSTEM").setProperty("systemChannelSelected", 0, nullptr), nullptr);
        for (int i = 0; i < 16; ++i)
            s.appendChild(juce::ValueTree("VOCALOSTREAMMIX").setProperty("streammixmixLevel", 0.5f, nullptr), nullptr);
        for (int i = 0; i < 160; ++i)
            s.appendChild(juce::ValueTree("MIX")
                              .setProperty("mixLevelWithAnchor", "0.5|0.25", nullptr)
                              .setProperty("mixLink", false, nullptr),
                          nullptr);
    }

    void build(juce::Rectangle<int> size = { 0, 0, 1200, 649 })
    {
        ASSERT_TRUE(rig.syncConsole());
        streamMixes = std::make_unique<SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>>(client());
        page = std::make_unique<VocaloAudioSetup>(client(), configRequest, *streamMixes, accessible, lastName,
                                                  customMixesFile(folder));
        page->setBounds(size);
    }

    SyncMultiClient& client() { return *rig.session->syncClient; }

    juce::ValueTree node(const char* type, int index)
    {
        int seen = 0;
        for (int c = 0; c < rig.console.state.getNumChildren(); ++c)
            if (rig.console.state.getChild(c).hasType(type) && seen++ == index)
                return rig.console.state.getChild(c);
        return {};
    }

    float streamLevel(int i) { return (float) node("VOCALOSTREAMMIX", i)["streammixmixLevel"]; }
    Level headphones(int channel) { return Level::fromText(node("MIX", 10 * channel)["mixLevelWithAnchor"].toString()); }
    float headphonesLevel(int channel) { return Level::asFloat(headphones(channel).level); }
    bool link(int channel) { return (bool) node("MIX", 10 * channel)["mixLink"]; }
    int preset() { return (int) node("AUDIO", 0)["activeVocaloMixPreset"]; }

    // The console's mix, for failure messages.
    std::string describe()
    {
        juce::String text;
        for (int i = 0; i < 7; ++i)
        {
            const int c = VocaloAudioSetup::consoleChannels[(size_t) i];
            text << i << ": " << streamLevel(i) << "/" << headphonesLevel(c) << (link(c) ? " linked; " : "; ");
        }
        return text.toStdString();
    }

    // Whether the console holds `mix` (levels and links) for every source.
    bool consoleHolds(const CustomMix& mix)
    {
        for (int i = 0; i < 7; ++i)
        {
            const int c = VocaloAudioSetup::consoleChannels[(size_t) i];
            if (std::abs(streamLevel(i) - mix.levels[(size_t) i]) > 1e-4f
                || std::abs(headphonesLevel(c) - mix.levels[(size_t) i + 7]) > 1e-4f || link(c) != mix.links[(size_t) i])
                return false;
        }
        return true;
    }

    PageRig rig;
    juce::File folder = rig.folder.getChildFile("QUOR");
    sigslot::signal_st<int> configRequest;
    Property_Base<bool> accessible { true };
    Property_Base<juce::String> lastName;
    std::unique_ptr<SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>> streamMixes;
    std::unique_ptr<VocaloAudioSetup> page;
};

juce::MouseEvent mouseOnPage(juce::Component& c, juce::ModifierKeys mods = {})
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> p(2.0f, 2.0f);
    return juce::MouseEvent(source, p, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), p,
                            juce::Time::getCurrentTime(), 1, false);
}

// With a preset chosen the profile selector is dimmed once, as a whole: "Profile" and the mix's
// name stay at least 3:1 against what is behind them.
TEST(VocaloAudioSetup, TheDimmedProfileSelectorStaysReadable)
{
    VocaloRig setup(0);
    setup.build();
    auto& selector = *setup.page->customMixesSelector;
    ASSERT_FALSE(selector.isEnabled());
    TessivLookAndFeel look;
    setup.page->setLookAndFeel(&look);
    const auto image = render(*setup.page);
    setup.page->setLookAndFeel(nullptr);
    const auto luminance = [](juce::Colour c) {
        const auto linear = [](juce::uint8 v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.getRed()) + 0.7152 * linear(c.getGreen()) + 0.0722 * linear(c.getBlue());
    };
    // The brightest pixel of a text against the ground at its area's corner.
    const auto contrast = [&](juce::Component& text) {
        const auto area = setup.page->getLocalArea(&text, text.getLocalBounds());
        double brightest = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                brightest = std::max(brightest, luminance(image.getPixelAt(x, y)));
        return (brightest + 0.05) / (luminance(image.getPixelAt(area.getX(), area.getY())) + 0.05);
    };
    EXPECT_GE(contrast(selector.title), 3.0) << "\"Profile\"";
    EXPECT_GE(contrast(selector.button.label), 3.0) << "the mix's name";
}

TEST(VocaloAudioSetup, EachPresetWritesItsRowAndLinksToTheConsole)
{
    for (int preset : { 0, 1, 2, 3 })
    {
        SCOPED_TRACE(preset);
        VocaloRig setup(preset);
        setup.build();
        EXPECT_TRUE(pumpUntil([&] { return setup.consoleHolds(presetMixes[(size_t) preset]); }));
        EXPECT_EQ(setup.headphones(7).anchor, Level::Field { 0.25f }) << "the anchor is kept";
    }
}

TEST(VocaloAudioSetup, VideoCallSilencesItsSourcesAndUnlinksUsb1)
{
    VocaloRig setup(1);
    setup.build();
    ASSERT_TRUE(pumpUntil([&] { return setup.consoleHolds(presetMixes[1]); }));
    setup.node("AUDIO", 0).setProperty("activeVocaloMixPreset", 2, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return setup.consoleHolds(presetMixes[2]); }));
    const float stream[] = { 0.71f, 0.71f, 0.71f, 0.71f, 0.0f, 0.0f, 0.0f };
    const float phones[] = { 0.71f, 0.71f, 0.71f, 0.71f, 0.71f, 0.0f, 0.0f };
    for (int i = 0; i < 7; ++i)
    {
        auto& strip = setup.page->StripOfMixIndex(i);
        EXPECT_NEAR(strip.streamFader->slider.getValue(), stream[i], 1e-6) << i;
        EXPECT_NEAR(strip.headphonesFader->slider.getValue(), phones[i], 1e-6) << i;
        EXPECT_EQ(setup.link(VocaloAudioSetup::consoleChannels[(size_t) i]), i != 4) << i;
    }
}

TEST(VocaloAudioSetup, CustomWithoutALastMixWritesTheDefaultMix)
{
    VocaloRig setup(-1);
    setup.build();
    EXPECT_TRUE(pumpUntil([&] { return setup.consoleHolds(defaultCustomMix); }));
    EXPECT_EQ(setup.page->currentMixName.get(), "Custom");
}

TEST(VocaloAudioSetup, APresetClearsModifiedAndCustomKeepsIt)
{
    VocaloRig setup(-1);
    setup.build();
    setup.page->mixModified.set(true);
    setup.page->ApplyMix();
    EXPECT_TRUE(setup.page->mixModified.get());
    setup.node("AUDIO", 0).setProperty("activeVocaloMixPreset", 3, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return setup.page->activeMixPreset->get() == 3; }));
    EXPECT_FALSE(setup.page->mixModified.get());
}

TEST(VocaloAudioSetup, StripsSitWhereTheLayoutPutsThem)
{
    VocaloRig setup;
    setup.build({ 0, 0, 1200, 649 });
    const int xs[] = { 188, 309, 430, 551, 672, 793, 914 };
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(setup.page->strips[(size_t) i]->getX(), xs[i]) << i;
        EXPECT_EQ(setup.page->strips[(size_t) i]->getWidth(), i < 6 ? 109 : 98) << i;
    }
    EXPECT_EQ((int) setup.page->strips[4]->type, 5) << "HDMI left of USB 1";
    setup.page->setBounds(0, 0, 1201, 649);
    EXPECT_EQ(setup.page->strips[6]->getWidth(), 99);
    EXPECT_EQ(setup.page->customMixesPopup->getHeight(), 20) << "no saved mix";
}

TEST(VocaloAudioSetup, SelectorGivesFourButtonsTheirWidthAndTheLastTheRest)
{
    VocaloRig setup;
    setup.build();
    auto& selector = *setup.page->mixProfileSelector;
    selector.setBounds(0, 0, 800, 49);
    const int widths[] = { 159, 159, 159, 159, 124 };
    const int kinds[] = { 0, 1, 2, 3, -1 };
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(selector.buttons[i]->getWidth(), widths[i]);
        EXPECT_EQ(selector.buttons[i]->kind, kinds[i]);
    }
}

TEST(VocaloAudioSetup, PresetButtonsWriteOnlyAnotherPresetAndOutlineTheConsoles)
{
    VocaloRig setup(0);
    setup.build();
    auto& selector = *setup.page->mixProfileSelector;
    ASSERT_TRUE(pumpUntil([&] { return setup.consoleHolds(presetMixes[0]); }));
    const auto writesBefore = setup.rig.console.messagesFromApp();
    clickOnPage(*selector.buttons[0]);
    pumpMessages(50);
    EXPECT_EQ(setup.rig.console.messagesFromApp(), writesBefore) << "the active preset is not written";
    clickOnPage(*selector.buttons[3]);
    ASSERT_TRUE(pumpUntil([&] { return setup.preset() == 3; }));
    setup.node("AUDIO", 0).setProperty("activeVocaloMixPreset", -1, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return selector.buttons[4]->selected.get(); }));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(selector.buttons[i]->selected.get());
    // A preset no page knows is outlined as the custom mix, and the console keeps it.
    setup.node("AUDIO", 0).setProperty("activeVocaloMixPreset", 7, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return setup.page->activeMixPreset->get() == 7; }));
    for (auto& b : selector.buttons)
        EXPECT_EQ(b->selected.get(), b->kind == -1) << "the button of " << b->kind;
    EXPECT_EQ((int) setup.node("AUDIO", 0)["activeVocaloMixPreset"], 7);
}

TEST(VocaloAudioSetup, LinkedFadersMoveTogetherAndKeepTheAnchor)
{
    VocaloRig setup(0);
    setup.build();
    ASSERT_TRUE(pumpUntil([&] { return setup.consoleHolds(presetMixes[0]); }));
    auto& strip = setup.page->StripOfMixIndex(1);
    strip.stopTimer();
    ASSERT_TRUE(strip.linked.get());
    strip.headphonesFader->slider.setValue(0.3, juce::dontSendNotification);
    strip.timerCallback();
    strip.timerCallback();
    EXPECT_NEAR(strip.streamFader->slider.getValue(), 0.3, 1e-9);
    ASSERT_TRUE(pumpUntil([&] { return std::abs(setup.streamLevel(1) - 0.3f) < 1e-6f && std::abs(setup.headphonesLevel(1) - 0.3f) < 1e-6f; }));
    EXPECT_EQ(setup.headphones(1).anchor, Level::Field { 0.25f });

    // The stream fader carries the headphones fader along.
    strip.streamFader->slider.setValue(0.6, juce::dontSendNotification);
    strip.timerCallback();
    strip.timerCallback();
    EXPECT_NEAR(strip.headphonesFader->slider.getValue(), 0.6, 1e-9);
    EXPECT_TRUE(pumpUntil([&] { return std::abs(setup.headphonesLevel(1) - 0.6f) < 1e-6f; }));
}

TEST(VocaloAudioSetup, AHeldFaderIgnoresTheConsoleAndCtrlClickResets)
{
    VocaloRig setup(3);
    setup.build();
    ASSERT_TRUE(pumpUntil([&] { return setup.consoleHolds(presetMixes[3]); }));
    auto& strip = setup.page->StripOfMixIndex(4); // USB 1: unlinked in Gaming
    strip.stopTimer();
    ASSERT_FALSE(strip.linked.get());
    auto& fader = *strip.streamFader;
    fader.mouseDown(mouseOnPage(fader.slider));
    setup.node("VOCALOSTREAMMIX", 4).setProperty("streammixmixLevel", 0.9f, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return std::abs(strip.streamMixes->operator[](4).streammixmixLevel.get() - 0.9f) < 1e-6f; }));
    pumpMessages(20);
    EXPECT_NEAR(fader.slider.getValue(), 0.0, 1e-9) << "the held fader stays where the user has it";
    fader.mouseUp(mouseOnPage(fader.slider));

    // Ctrl-click: the level goes to 0.71 and the fader follows the console.
    const auto before = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::commandModifier);
    fader.mouseDown(mouseOnPage(fader.slider, juce::ModifierKeys::currentModifiers));
    fader.mouseUp(mouseOnPage(fader.slider, juce::ModifierKeys::currentModifiers));
    juce::ModifierKeys::currentModifiers = before;
    EXPECT_TRUE(pumpUntil([&] { return std::abs(setup.streamLevel(4) - 0.71f) < 1e-6f; }));
    EXPECT_TRUE(pumpUntil([&] { return std::abs(fader.slider.getValue() - 0.71) < 1e-6; }));

    // Not on an inactive strip.
    auto& headset = setup.page->StripOfMixIndex(1);
    ASSERT_FALSE(headset.active) << "the combo input is the selected channel";
    setup.node("VOCALOSTREAMMIX", 1).setProperty("streammixmixLevel", 0.2f, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return std::abs(headset.streamFader->slider.getValue() - 0.2) < 1e-6; }));
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::commandModifier);
    headset.streamFader->mouseUp(mouseOnPage(headset.streamFader->slider, juce::ModifierKeys::currentModifiers));
    juce::ModifierKeys::currentModifiers = before;
    pumpMessages(50);
    EXPECT_NEAR(setup.streamLevel(1), 0.2f, 1e-6f);
}

TEST(VocaloAudioSetup, ChannelSelectFollowsTheConsoleAndWritesOnlyAnotherChannel)
{
    VocaloRig setup;
    setup.build();
    auto& page = *setup.page;
    setup.node("SYSTEM", 0).setProperty("systemChannelSelected", 1, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page.channelButtons[1]->state.get(); }));
    EXPECT_FALSE(page.channelButtons[0]->state.get());
    EXPECT_FALSE(page.channelButtons[2]->state.get());
    EXPECT_TRUE(page.StripOfMixIndex(1).active);
    EXPECT_FALSE(page.StripOfMixIndex(0).active);
    EXPECT_FLOAT_EQ(page.StripOfMixIndex(0).streamFader->getAlpha(), 0.4f);
    const auto before = setup.rig.console.messagesFromApp();
    clickOnPage(*page.channelButtons[1]);
    pumpMessages(50);
    EXPECT_EQ(setup.rig.console.messagesFromApp(), before);
    clickOnPage(*page.channelButtons[2]);
    EXPECT_TRUE(pumpUntil([&] { return (int) setup.node("SYSTEM", 0)["systemChannelSelected"] == 2; }));
}

TEST(VocaloAudioSetup, UniqueNamesAppendTheFirstFreeNumber)
{
    struct Case
    {
        std::vector<const char*> held;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        { {}, "Custom", "Custom" },
        { { "Custom" }, "Custom", "Custom1" },
        { { "Custom", "Custom1" }, "Custom", "Custom2" },
        { { "Mix" }, "mix", "mix" },
        { { "Mix", "Mix1", "Mix3" }, "Mix", "Mix2" },
        { {}, "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        VocaloRig setup(-1);
        setup.build();
        for (auto* name : c.held)
        {
            CustomMix m = defaultCustomMix;
            m.name = name;
            setup.page->mixList.mixes.push_back(m);
        }
        setup.page->saveMixAs(c.typed);
        ASSERT_EQ(setup.page->mixList.mixes.size(), c.held.size() + 1);
        EXPECT_EQ(setup.page->mixList.mixes.back().name, c.stored);
        EXPECT_EQ(setup.page->currentMixName.get(), c.stored);
    }
}

TEST(VocaloAudioSetup, TouchingAPresetsMixTurnsItIntoAnUnsavedCustom)
{
    VocaloRig setup(3);
    setup.build();
    ASSERT_TRUE(pumpUntil([&] { return setup.consoleHolds(presetMixes[3]); }));
    auto& strip = setup.page->StripOfMixIndex(0);
    strip.streamFader->slider.setValue(0.4, juce::dontSendNotification);
    strip.timerCallback();
    // The drag ends once the console holds what the faders show.
    ASSERT_TRUE(pumpUntil([&] { return std::abs(setup.streamLevel(0) - 0.4f) < 1e-6f && std::abs(setup.headphonesLevel(0) - 0.4f) < 1e-6f; }));
    ASSERT_TRUE(pumpUntil([&] { return std::abs((*setup.streamMixes)[0].streammixmixLevel.get() - 0.4f) < 1e-6f; }));
    setup.page->mixTouched();
    EXPECT_EQ(setup.page->currentMixName.get(), "Custom");
    ASSERT_TRUE(pumpUntil([&] { return setup.preset() == -1; }));
    auto expected = presetMixes[3];
    expected.levels[0] = 0.4f;
    expected.levels[7] = 0.4f; // linked: the headphones follow
    EXPECT_TRUE(pumpUntil([&] { return setup.consoleHolds(expected); })) << setup.describe();
    EXPECT_TRUE(setup.page->saveNewButton->isVisible());
    EXPECT_FALSE(setup.page->saveButton->isVisible());
    EXPECT_TRUE(setup.page->customMixesSelector->isEnabled());
}

TEST(VocaloAudioSetup, SavedMixesAreSelectedModifiedSavedAgainAndDeleted)
{
    VocaloRig setup(-1);
    setup.build();
    auto& page = *setup.page;
    ASSERT_TRUE(pumpUntil([&] { return setup.consoleHolds(defaultCustomMix); }));
    page.saveProfilePopup->comp.editor.setText(juce::String::fromUTF8("Talk \"show\" \xc3\xa9"), false);
    clickOnPage(*page.saveNewButton);
    EXPECT_TRUE(page.saveProfilePopup->isVisible());
    clickOnPage(page.saveProfilePopup->comp.saveButton);
    EXPECT_FALSE(page.saveProfilePopup->isVisible());
    const auto name = juce::String::fromUTF8("Talk \"show\" \xc3\xa9");
    ASSERT_EQ(page.mixList.mixes.size(), 1u);
    EXPECT_EQ(page.currentMixName.get(), name);
    EXPECT_EQ(setup.lastName.get(), name);
    EXPECT_EQ(page.customMixesSelector->button.label.getText(), name);
    EXPECT_EQ(page.customMixesSelector->button.label.findColour(juce::Label::textColourId), juce::Colours::white);
    ASSERT_EQ(page.customMixesPopup->component.items.size(), 1u);

    // A fader of a saved mix moved: amber, and "Save" shows.
    page.mixTouched();
    EXPECT_TRUE(page.mixModified.get());
    EXPECT_EQ(page.customMixesSelector->button.label.findColour(juce::Label::textColourId), juce::Colour(0xfff4c10d));
    EXPECT_TRUE(page.saveButton->isVisible());
    clickOnPage(*page.saveButton);
    EXPECT_FALSE(page.mixModified.get());
    ASSERT_EQ(page.mixList.mixes.size(), 1u) << "saved again under its own name";
    EXPECT_EQ(page.mixList.mixes[0].name, name);

    // The file holds it; a new page reads it and, with the last name, selects it.
    CustomMixList read;
    readCustomMixes(read, customMixesFile(setup.folder));
    ASSERT_EQ(read.mixes.size(), 1u);
    EXPECT_EQ(read.mixes[0].name, name);

    // The delete dialog asks with the quoted name, then deletes.
    clickOnPage(page.customMixesPopup->component.items[0]->deleteButton);
    EXPECT_TRUE(page.deleteProfilePopup->isVisible());
    EXPECT_EQ(page.deleteProfilePopup->comp.message.getText(),
              "Are you sure you want to delete the\n\"" + name + "\" profile?");
    clickOnPage(page.deleteProfilePopup->comp.deleteButton);
    EXPECT_TRUE(page.mixList.mixes.empty());
    EXPECT_EQ(page.currentMixName.get(), "Custom");
    EXPECT_TRUE(page.customMixesPopup->component.items.empty());
    EXPECT_EQ(customMixesFile(setup.folder).getSize(), 0);
}

TEST(VocaloAudioSetup, ALastMixNameSelectsItAndSwitchesToCustom)
{
    VocaloRig setup(0);
    CustomMixList list;
    CustomMix talk = presetMixes[2];
    talk.name = "Talk";
    list.mixes.push_back(talk);
    ASSERT_TRUE(writeCustomMixes(list, customMixesFile(setup.folder)).ok);
    setup.lastName.set("Talk");
    setup.build();
    EXPECT_EQ(setup.page->currentMixName.get(), "Talk");
    ASSERT_TRUE(pumpUntil([&] { return setup.preset() == -1; }));
    EXPECT_TRUE(pumpUntil([&] { return setup.consoleHolds(talk); }));
}

TEST(VocaloAudioSetup, ADamagedFileIsSaidOnThePageAndKeptAtTheFirstSave)
{
    VocaloRig setup(-1);
    ASSERT_TRUE(setup.folder.createDirectory());
    const auto file = customMixesFile(setup.folder);
    ASSERT_TRUE(file.replaceWithText("{\"Old\": [{\"key\": \"micsStream\", \"value\": \"x\"}]}"));
    setup.build();
    EXPECT_TRUE(setup.page->statusLabel.isVisible());
    EXPECT_TRUE(setup.page->statusLabel.getText().contains("Old"));
    setup.page->saveMixAs("New");
    EXPECT_TRUE(setup.page->statusLabel.getText().contains("kept as"));
    const auto kept = setup.folder.findChildFiles(juce::File::findFiles, false, "*(unread*");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].loadFileAsString().contains("\"Old\""));
}

TEST(VocaloAudioSetup, AClickOutsideTheOpenListClosesIt)
{
    VocaloRig setup(-1);
    setup.build();
    auto& page = *setup.page;
    clickOnPage(page.customMixesSelector->button);
    EXPECT_TRUE(page.customMixesPopup->isVisible());
    page.mouseDown(mouseOnPage(*page.customMixesPopup).getEventRelativeTo(&page));
    EXPECT_TRUE(page.customMixesPopup->isVisible()) << "a click inside the list";
    page.mouseDown(mouseOnPage(*page.strips[3]));
    EXPECT_FALSE(page.customMixesPopup->isVisible());
}

TEST(VocaloAudioSetup, SnapshotShowsTheOutlinedPresetStripsAndDots)
{
    VocaloRig setup(3);
    setup.build({ 0, 0, 1200, 649 });
    auto& page = *setup.page;
    ASSERT_TRUE(pumpUntil([&] { return page.mixProfileSelector->buttons[3]->selected.get(); }));
    const auto image = setup.rig.snapshot(page, "vocalo-audio-setup-1200");

    // The Gaming pill: its fill inside, the white outline on its inset edge; Streaming has none.
    const auto gaming = page.mixProfileSelector->buttons[3]->getBounds() + page.mixProfileSelector->getPosition();
    EXPECT_TRUE(pixelIs(image, gaming.getCentreX(), gaming.getY() + 8, 0xffe40000, "gaming-fill"));
    EXPECT_TRUE(pixelIs(image, gaming.getCentreX(), gaming.getY() + 2, 0xffffffff, "gaming-outline", 40));
    const auto streaming = page.mixProfileSelector->buttons[0]->getBounds() + page.mixProfileSelector->getPosition();
    EXPECT_TRUE(pixelIs(image, streaming.getCentreX(), streaming.getY() + 2, 0xff9146ff, "streaming-no-outline", 40));

    // A strip's panel in 2d2d2d; the first channel-select dot filled white, the second a ring.
    const auto strip = page.strips[3]->getBounds();
    EXPECT_TRUE(pixelIs(image, strip.getX() + 5, strip.getY() + 40, 0xff2d2d2d, "strip-panel"));
    const auto dot = page.channelButtons[0]->getBounds();
    EXPECT_TRUE(pixelIs(image, dot.getCentreX(), dot.getCentreY(), 0xffffffff, "selected-dot"));
    const auto ring = page.channelButtons[1]->getBounds();
    EXPECT_TRUE(pixelIs(image, ring.getCentreX(), ring.getCentreY(), 0xff000000, "unselected-dot"));
}

TEST(VocaloAudioSetup, AStripsTimerRestsWhileNothingMovesAndWakesWhenAFaderDoes)
{
    VocaloRig setup(0);
    setup.build();
    ASSERT_TRUE(pumpUntil([&] { return setup.consoleHolds(presetMixes[0]); }));
    auto& strip = setup.page->StripOfMixIndex(6);
    ASSERT_TRUE(pumpUntil([&] { return ! strip.isTimerRunning(); })) << "the timer did not rest";
    const auto before = setup.rig.console.messagesFromApp();
    setup.node("VOCALOSTREAMMIX", 6).setProperty("streammixmixLevel", 0.3f, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return std::abs(strip.streamFader->slider.getValue() - 0.3) < 1e-6; }));
    EXPECT_TRUE(pumpUntil([&] { return strip.isTimerRunning() || strip.idleTicks > 0; })) << "the moved fader woke it";
    // Linked: the headphone level follows the console's stream level.
    EXPECT_TRUE(pumpUntil([&] { return std::abs(setup.headphonesLevel(9) - 0.3f) < 1e-6f; }));
    EXPECT_GT(setup.rig.console.messagesFromApp(), before);
}

namespace {

// The rig built in the Gaming preset, once the console holds it, and its USB 1 strip, unlinked
// there, once the strip's timer rests; null (the test failed) when it never got there.
VocaloChanStrip* usb1StripAtRest(VocaloRig& setup)
{
    setup.build();
    if (! pumpUntil([&] { return setup.consoleHolds(presetMixes[3]); }))
    {
        ADD_FAILURE() << "the console never held the Gaming preset";
        return nullptr;
    }
    auto& strip = setup.page->StripOfMixIndex(4);
    if (strip.linked.get() || ! pumpUntil([&] { return ! strip.isTimerRunning(); }))
    {
        ADD_FAILURE() << "USB 1's strip is linked, or its timer did not rest";
        return nullptr;
    }
    return &strip;
}

// Five of the strip's ticks with the message loop turning between them, then a last turn.
void tickFiveTimes(VocaloChanStrip& strip)
{
    for (int tick = 0; tick < 5; ++tick)
    {
        pumpMessages(20);
        strip.timerCallback();
    }
    pumpMessages(100);
}

} // namespace

// An unlinked strip's ticks write what its faders moved to, not what the console sent: a level
// past a fader's ends, or between its steps, stays on the console as sent (a headphone level of
// -1 went back as 0, with the console's anchor, at the next tick).
TEST(VocaloAudioSetup, AnUnlinkedStripLeavesALevelItsFadersCannotShow)
{
    VocaloRig setup(3);
    auto* usb1 = usb1StripAtRest(setup);
    ASSERT_NE(usb1, nullptr);
    auto& strip = *usb1;
    const struct
    {
        const char* what;
        const char* headphones;
        float stream;
    } cases[] = {
        { "below the faders' bottom", "-1|-1", -0.5f },
        { "past their top", "7|0.25", 3.0f },
        { "between their steps", "0.555|0.25", 0.333f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        setup.node("MIX", 70).setProperty("mixLevelWithAnchor", c.headphones, nullptr);
        setup.node("VOCALOSTREAMMIX", 4).setProperty("streammixmixLevel", c.stream, nullptr);
        const auto before = setup.rig.console.messagesFromApp();
        tickFiveTimes(strip);
        EXPECT_EQ(setup.rig.console.messagesFromApp(), before) << "written back: " << setup.describe();
        EXPECT_EQ(setup.node("MIX", 70)["mixLevelWithAnchor"].toString(), juce::String(c.headphones));
    }

    // The user's move of the fader is written, the console's anchor kept.
    strip.headphonesFader->slider.setValue(0.4, juce::dontSendNotification);
    strip.timerCallback();
    EXPECT_TRUE(pumpUntil([&] { return std::abs(setup.headphonesLevel(7) - 0.4f) < 1e-6f; })) << setup.describe();
}

// The console links a strip whose stream level lies between the faders' steps: the headphones
// fader follows the stream fader, and nothing is written back (the tick took the console's move
// of the headphones fader for the user's and sent both levels back as the faders draw them).
TEST(VocaloAudioSetup, AStripTheConsoleLinksWritesNothingBack)
{
    VocaloRig setup(3);
    auto* usb1 = usb1StripAtRest(setup);
    ASSERT_NE(usb1, nullptr);
    auto& strip = *usb1;
    const auto before = setup.rig.console.messagesFromApp();
    setup.node("VOCALOSTREAMMIX", 4).setProperty("streammixmixLevel", 0.555f, nullptr);
    setup.node("MIX", 70).setProperty("mixLink", true, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return strip.linked.get(); }));
    tickFiveTimes(strip);
    EXPECT_NEAR(strip.headphonesFader->slider.getValue(), strip.streamFader->slider.getValue(), 1e-9);
    EXPECT_EQ(setup.rig.console.messagesFromApp(), before) << "written back: " << setup.describe();
    EXPECT_FLOAT_EQ(setup.streamLevel(4), 0.555f);
}

// A mix made from what the console holds, while it holds levels no fader can show: the mix saved
// into the user's file and the one a touch of a preset's mix makes hold the levels the faders
// draw, within 0 to 1 (the console's record keeps them as sent).
TEST(VocaloAudioSetup, AMixMadeFromTheConsoleHoldsTheLevelsTheFadersDraw)
{
    const struct
    {
        const char* headphones;
        float stream;
        float drawn; // the headphones' level as its fader draws it
    } sent[] = {
        { "1e30|0.25", 1e30f, 1.0f },
        { "-7|0", -7.0f, 0.0f },
        { "nan|0.5", std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { "1.5|1.5", 1.5f, 1.0f },
    };
    VocaloRig setup(0);
    setup.build();
    ASSERT_TRUE(pumpUntil([&] { return setup.consoleHolds(presetMixes[0]); }));
    for (size_t k = 0; k < std::size(sent); ++k)
    {
        const int channel = VocaloAudioSetup::consoleChannels[k];
        setup.node("MIX", 10 * channel).setProperty("mixLevelWithAnchor", sent[k].headphones, nullptr);
        setup.node("VOCALOSTREAMMIX", (int) k).setProperty("streammixmixLevel", sent[k].stream, nullptr);
    }
    ASSERT_TRUE(pumpUntil([&] {
        ChannelInputState binding(setup.client(), VocaloAudioSetup::consoleChannels[0]);
        return Level::asFloat(binding.mixes[0]->mixLevelWithAnchor.get().level) > 1.0f;
    })) << "the mirror did not take the console's levels";
    pumpMessages(20);

    const auto inRange = [&](const CustomMix& mix, const char* what) {
        for (size_t i = 0; i < mix.levels.size(); ++i)
            EXPECT_TRUE(mix.levels[i] >= 0.0f && mix.levels[i] <= 1.0f) << what << ": level " << i << " is " << mix.levels[i];
        for (size_t k = 0; k < std::size(sent); ++k)
            EXPECT_FLOAT_EQ(mix.levels[k + (size_t) CustomMix::sources], sent[k].drawn) << what << ": " << sent[k].headphones;
    };
    setup.page->saveMixAs("Loud");
    ASSERT_EQ(setup.page->mixList.mixes.size(), 1u);
    inRange(setup.page->mixList.mixes.back(), "the mix saved");
    CustomMixList read;
    readCustomMixes(read, customMixesFile(setup.folder));
    ASSERT_EQ(read.mixes.size(), 1u);
    inRange(read.mixes[0], "the mix read back from the file");
}

} // namespace

// A press on a stream fader while a preset (Gaming) is active, made as the window delivers it: the
// slider hears it first, then the fader that listens to its children. A Ctrl-click is the
// fader's reset and nothing else: the level becomes unity and the preset stays (before, the
// press also counted as a touch of the mix: the preset was left for a custom mix read before the
// reset, which then wrote the old level over unity).
TEST(VocaloAudioSetup, APressOnAFaderWhileAPresetIsActive)
{
    struct Row
    {
        const char* press;
        bool ctrl;
        float level;
        int preset;
    };
    const Row rows[] = {
        { "Ctrl-click", true, 0.71f, 3 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.press);
        VocaloRig setup(3);
        setup.build();
        ASSERT_TRUE(pumpUntil([&] { return setup.consoleHolds(presetMixes[3]); }));
        auto& strip = setup.page->StripOfMixIndex(4); // USB 1, unlinked in Gaming
        ASSERT_TRUE(strip.active);
        auto& fader = *strip.streamFader;
        ASSERT_GT(std::abs(fader.slider.getValue() - 0.3), 0.05);
        // The strip's timer still runs from the preset's writes, and ticks once before the
        // console answers the press (as a loaded machine orders it).
        strip.startTimer(10);

        const auto before = juce::ModifierKeys::currentModifiers;
        const auto mods = row.ctrl ? juce::ModifierKeys(juce::ModifierKeys::commandModifier | juce::ModifierKeys::leftButtonModifier)
                                   : juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
        juce::ModifierKeys::currentModifiers = mods;
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Point<float> at((float) fader.slider.getWidth() / 2, (float) fader.slider.getPositionOfValue(0.3));
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent press(source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &fader.slider, &fader.slider, now, at, now, 1,
                                     false);
        fader.slider.mouseDown(press);
        fader.mouseDown(press.getEventRelativeTo(&fader));
        fader.slider.mouseUp(press);
        fader.mouseUp(press.getEventRelativeTo(&fader));
        juce::ModifierKeys::currentModifiers = before;
        strip.timerCallback();

        EXPECT_TRUE(pumpUntil([&] { return std::abs(setup.streamLevel(4) - row.level) < 1e-4f && setup.preset() == row.preset; }))
            << setup.describe() << " preset " << setup.preset();
        // Nothing comes after to take it back.
        pumpMessages(300);
        EXPECT_NEAR(setup.streamLevel(4), row.level, 1e-4f);
        EXPECT_EQ(setup.preset(), row.preset);
        EXPECT_NEAR(fader.slider.getValue(), row.level, 1e-4);
    }
}

// A full sync that repeats what the console holds writes nothing back, on any strip: USB 1's,
// which the console linked while its headphone level differed from its stream level (the
// console's own link wrote nothing), and every other strip, linked or not, with its levels as
// the Gaming preset left them.
TEST(VocaloAudioSetup, AFullSyncOfWhatTheConsoleHoldsWritesNothingBack)
{
    VocaloRig setup(3);
    auto* usb1 = usb1StripAtRest(setup);
    ASSERT_NE(usb1, nullptr);
    setup.node("MIX", 70).setProperty("mixLevelWithAnchor", "0.5|0.25", nullptr);
    setup.node("VOCALOSTREAMMIX", 4).setProperty("streammixmixLevel", 0.71f, nullptr);
    setup.node("MIX", 70).setProperty("mixLink", true, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return usb1->linked.get(); }));
    tickFiveTimes(*usb1);
    const auto before = setup.rig.console.messagesFromApp();

    for (int round = 0; round < 2; ++round)
    {
        setup.rig.console.sendFullSync();
        // Five ticks of every strip, the message loop turning between them.
        for (int tick = 0; tick < 5; ++tick)
        {
            pumpMessages(20);
            for (int i = 0; i < 7; ++i)
                setup.page->StripOfMixIndex(i).timerCallback();
        }
        pumpMessages(100);
        EXPECT_EQ(setup.rig.console.messagesFromApp(), before) << "round " << round << ", written back: " << setup.describe();
    }
    EXPECT_EQ(setup.node("MIX", 70)["mixLevelWithAnchor"].toString(), "0.5|0.25");
    EXPECT_FLOAT_EQ(setup.streamLevel(4), 0.71f);

    // The strips still follow the console, and the preset the console chooses is still applied.
    setup.node("VOCALOSTREAMMIX", 6).setProperty("streammixmixLevel", 0.3f, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return std::abs(setup.page->StripOfMixIndex(6).streamFader->slider.getValue() - 0.3) < 1e-6; }));
    setup.node("AUDIO", 0).setProperty("activeVocaloMixPreset", 0, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return setup.consoleHolds(presetMixes[0]); })) << setup.describe();
}
