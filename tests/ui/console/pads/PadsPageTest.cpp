// The pads page of the audio consoles, headless on the session's tree client mirrored from a
// console over the in-memory link, with the real pad assigner over a stand-in pad volume.
#include "ui/console/pads/CustomizePadsPage.h"
#include "console/ConsoleDomains.h"
#include "ui/console/pads/PadDrops.h"

#include "console/PadEffects.h"
#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "console/SvIds.h"

#include "support/DrawnTexts.h"
#include "support/FixtureTree.h"
#include "support/HostileValues.h"
#include "support/MessageThreadWatchdog.h"
#include "support/PageRig.h"

#include "PadVolumeRig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <type_traits>
#include <set>

using tessiv::test::pumpMessages;
using tessiv::test::pumpUntil;

namespace {

using PadType = SvSyncTypes::Pad::PadTypeIds;
using PlayMode = SvSyncTypes::Pad::PlayModeIds;

bool padTool(const juce::StringArray& args)
{
    juce::ChildProcess p;
    if (! p.start(args))
        return false;
    p.readAllProcessOutput();
    return p.waitForProcessToFinish(60000) && p.getExitCode() == 0;
}

// Sound files made once by sox and lame.
struct PadSources
{
    juce::File dir = tessiv::test::makeTempFolder("tessiv-pad-sources");
    PadSources()
    {
        padTool({ "/usr/bin/sox", "-n", "-r", "48000", "-b", "16", "-c", "2", at("tone.wav"), "synth", "0.3", "sine", "440" });
        padTool({ "/usr/bin/lame", "--quiet", "-b", "128", at("tone.wav"), at("tone.mp3") });
        dir.getChildFile("empty.wav").create();
        dir.getChildFile("notes.txt").replaceWithText("not audio");
        dir.getChildFile("folder.wav").createDirectory();
        ::mkfifo(at("waiting.wav").toRawUTF8(), 0600);
    }
    ~PadSources() { dir.deleteRecursively(); }
    juce::String at(const char* n) const { return dir.getChildFile(n).getFullPathName(); }
};

PadSources& padSources()
{
    static PadSources s;
    return s;
}

// A click, as the button's message delivers it: done once a message posted after it has run.
void tap(juce::Button& b)
{
    b.triggerClick();
    auto delivered = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([delivered] { *delivered = true; });
    pumpUntil([delivered] { return *delivered; });
    pumpMessages();
}

const BaseSessionInfo::UID largeConsole { 1, 7 };
const BaseSessionInfo::UID streamingConsole { 3, 9 };

struct PadsPageFixture : ::testing::Test
{
    tessiv::test::PageRig page;
    tessiv::test::FixtureTree fixture;
    juce::File volume { juce::String(std::filesystem::canonical(fixture.root()).string()) + "/vol" };
    juce::AudioFormatManager formats;
    std::unique_ptr<PadAssigner> assigner;
    std::unique_ptr<SvSyncTypes::SoundPads> pads;
    std::unique_ptr<SvSyncTypes::MiscSystem> system;
    std::unique_ptr<SyncProperty<int>> bank;
    Property_Base<int> selectedPad { -1 };
    Property_Base<BaseSessionInfo::UID> currentDevice;
    Property_Base<EffectType> effectType { EffectType::Reverb };
    Property_Base<bool> interaction { true };
    sigslot::signal_st<bool> externalModal;
    std::vector<PadAssigner::State> started;
    std::unique_ptr<tessiv::test::ConsoleRemountsPadStorage> remounts;

    SyncMultiClient& client() { return *page.session->syncClient; }

    void SetUp() override
    {
        ASSERT_TRUE(page.syncConsole());
        remounts = std::make_unique<tessiv::test::ConsoleRemountsPadStorage>(page.console.state);
        formats.registerBasicFormats();
        formats.registerFormat(new quor::LAMEEncoderAudioFormat(), false);
        // The console's storage where the session has found it, as the application's locator
        // answers.
        assigner = std::make_unique<PadAssigner>(
            client(),
            [this](BaseSessionInfo::UID uid) { return page.session->FindDevice(uid).info.consoleCommon.storageVolume.get(); },
            formats, &page.clock);
        tessiv::test::mountStandInPadVolume(*assigner, fixture, volume);
        assigner->started.connect([this](PadAssigner::State s) { started.push_back(s); });
        pads = std::make_unique<SvSyncTypes::SoundPads>(client());
        system = std::make_unique<SvSyncTypes::MiscSystem>(client());
        bank = std::make_unique<SyncProperty<int>>(client(), SyncPath { SvIds::GUI }, SvIds::selectedBank,
                                                   ConsoleDomains::selectedBank);
    }

    void TearDown() override
    {
        remounts.reset();
        bank.reset();
        system.reset();
        pads.reset();
        assigner.reset();
    }

    SessionInfo& console(BaseSessionInfo::UID uid, bool transferMode)
    {
        auto& info = page.Hold(0, uid);
        info.consoleCommon.transferMode.set(transferMode ? TransferModeType::padStorage : TransferModeType::none);
        info.consoleCommon.storageVolume.set(volume.getFullPathName());
        currentDevice.set(uid);
        return info;
    }

    // The large console's page with pad 1, "Intro", selected, its sound on the volume; null when
    // the sound could not be put there.
    std::unique_ptr<CustomizePadsPageBravix> pageWithASoundToExport()
    {
        volume.getChildFile("1").createDirectory();
        if (! juce::File(padSources().at("tone.wav")).copyFileTo(volume.getChildFile("1/sound.wav")))
            return {};
        addPad(0, PadType::Sound, "/Application/emmc-data/pads/1/sound.wav");
        pads->get(0)->padName.set("Intro");
        auto p = make<CustomizePadsPageBravix>();
        selectedPad.set(0);
        pumpMessages();
        return p;
    }

    // The page of the model as the console settings host builds it: the grid and the effect
    // page of the model handed over, the grid's clicks to the page.
    template <typename Page>
    std::unique_ptr<Page> make(BaseSessionInfo::UID uid = largeConsole, bool transferMode = true)
    {
        console(uid, transferMode);
        constexpr bool large = std::is_same_v<Page, CustomizePadsPageBravix>;
        constexpr bool compact = std::is_same_v<Page, CustomizePadsPageTamlo>;
        constexpr bool legacy = std::is_same_v<Page, CustomizePadsPageVocalo_Legacy>;
        const int perBank = large ? 8 : compact ? 6 : 4;
        auto p = std::make_unique<Page>(*pads, selectedPad, formats, *page.session, currentDevice, page.sessionHid,
                                        *assigner, effectType, client(), interaction, *system, externalModal, *bank,
                                        perBank, ! large && ! compact);
        std::unique_ptr<PadBankPanel> grid;
        auto& clear = p->clearDialog->showSignal;
        auto& lockout = p->modeOverlay->showSignal;
        if constexpr (large)
            grid = std::make_unique<PadBankPanelBravix>(*pads, selectedPad, clear, *bank, *page.session, currentDevice,
                                                        formats, p->soundDropped, p->padViewsFlag, p->importingPad,
                                                        *system, lockout, 64, 8, 8);
        else if constexpr (compact)
            grid = std::make_unique<PadBankPanelTamlo>(*pads, selectedPad, clear, *bank, *page.session, currentDevice,
                                                       formats, p->soundDropped, p->padViewsFlag, p->importingPad,
                                                       *system, lockout, 48, 6, 8);
        else if constexpr (legacy)
            grid = std::make_unique<PadBankPanelVocalo_Legacy>(*pads, selectedPad, clear, *bank, *page.session,
                                                               currentDevice, formats, p->soundDropped, p->padViewsFlag,
                                                               p->importingPad, *system, lockout, 8, 4, 2);
        else
            grid = std::make_unique<PadBankPanelVocalo>(*pads, selectedPad, clear, *bank, *page.session, currentDevice,
                                                        formats, p->soundDropped, p->padViewsFlag, p->importingPad,
                                                        *system, lockout, 64, 4, 16);
        auto& gridRef = *grid;
        p->SetBankPanel(std::move(grid));
        auto* raw = p.get();
        p->variantConnection = gridRef.padClicked.connect([raw](int i) { raw->OnPadClicked(i); });
        p->SetFXPage(std::make_unique<PadsFXPage>(*pads, selectedPad, effectType, client()));
        p->setSize(900, 649);
        return p;
    }

    // The page of a model by name: "large", "compact", "streaming" or "legacy streaming".
    std::unique_ptr<CustomizePadsPage> makeModel(const juce::String& model)
    {
        if (model == "large")
            return make<CustomizePadsPageBravix>();
        if (model == "compact")
            return make<CustomizePadsPageTamlo>(BaseSessionInfo::UID { 2, 7 });
        if (model == "streaming")
            return make<CustomizePadsPageVocalo>(streamingConsole);
        return make<CustomizePadsPageVocalo_Legacy>(streamingConsole);
    }

    // A pad the console holds, as its own tree says.
    juce::ValueTree consolePad(int index)
    {
        auto soundpads = page.console.state.getChildWithName(SvIds::SOUNDPADS);
        for (auto child : soundpads)
            if (child.hasType(SvIds::PAD) && (int) child[SvIds::padIdx] == index)
                return child;
        return {};
    }

    void addPad(int index, PadType type, const juce::String& filePath = {})
    {
        auto p = pads->getOrCreate(index);
        p->padType.set(type);
        p->padFilePath.set(filePath);
        p->padName.set("Pad" + juce::String(index));
    }
};

} // namespace

TEST_F(PadsPageFixture, BankButtonsReachTheLastBankOfEachModel)
{
    struct Case
    {
        const char* model;
        std::vector<int> padsAt;
        int from, up, down;
    };
    const Case cases[] {
        { "large", { 0 }, 0, 1, 1 },
        { "large", { 0 }, 1, 0, 0 },
        { "large", { 0, 24 }, 3, 4, 2 },
        { "large", { 0, 24 }, 4, 0, 3 },
        { "large", { 0, 24 }, 0, 1, 4 },
        { "large", { 0, 24 }, 6, 0, 0 },
        // The last bank holds pads 56-63; it is reached and wraps to 0.
        { "large", { 0, 60 }, 6, 7, 5 },
        { "large", { 0, 60 }, 7, 0, 6 },
        { "large", { 0, 60 }, 0, 1, 7 },
        { "compact", { 0, 47 }, 7, 0, 6 },
        { "compact", { 0, 47 }, 0, 1, 7 },
        { "streaming", { 0, 63 }, 0, 1, 15 },
        { "streaming", { 0, 63 }, 15, 0, 14 },
        { "legacy streaming", { 0, 5 }, 0, 1, 1 },
        { "legacy streaming", { 0, 5 }, 1, 0, 0 },
        { "legacy streaming", { 0 }, 0, 1, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.model) + " from bank " + juce::String(c.from));
        for (int i = 0; i < 64; ++i)
            pads->remove(i);
        for (int i : c.padsAt)
            addPad(i, PadType::Sound);
        bank->set(c.from);
        auto p = makeModel(c.model);
        EXPECT_EQ(p->bankPanel->bankAfterUp(), c.up);
        EXPECT_EQ(p->bankPanel->bankAfterDown(), c.down);
        // The grid shows the bank the console shows.
        ASSERT_EQ((int) p->bankPanel->padButtons.size(), p->padsPerBank);
        EXPECT_EQ(p->bankPanel->padButtons.front()->index, c.from * p->padsPerBank);
        EXPECT_EQ(p->bankPanel->bankLabel.getText(), juce::String(c.from + 1));
    }
}

// The console's bank enters only when it is one of the console's banks: a bank past them leaves
// the grid where it was (on the first bank when it came first), writes nothing, and the pads
// and bank buttons clicked then write only pads and banks the console has.
TEST_F(PadsPageFixture, ABankPastTheConsolesBanksLeavesTheGridWhereItWas)
{
    struct Case
    {
        const char* model;
        int banks;
        std::vector<std::int64_t> hostile;
    };
    const Case cases[] {
        { "large", 8, { 8, 999, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 1ll << 40 } },
        { "compact", 8, { 8, 999 } },
        { "streaming", 16, { 16, -2 } },
        { "legacy streaming", 2, { 2, 999 } },
    };
    // The application's bank reaches the console first: the console then holds its GUI node.
    ASSERT_TRUE(pumpUntil([&] { return page.console.state.getChildWithName(SvIds::GUI).isValid(); }));
    auto consoleGui = page.console.state.getChildWithName(SvIds::GUI);
    const auto consoleBank = [&] { return consoleGui[SvIds::selectedBank]; };
    const auto arrive = [&](const juce::var& v) {
        consoleGui.setProperty(SvIds::selectedBank, v, nullptr);
        return pumpUntil([&] { return client().tree.getChildWithName(SvIds::GUI)[SvIds::selectedBank] == v; });
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.model);
        for (int i = 0; i < 64; ++i)
            pads->remove(i);
        addPad(0, PadType::Sound);
        pumpMessages();

        // The console shows a bank past its own before the page is made.
        ASSERT_TRUE(arrive(0));
        ASSERT_TRUE(arrive(juce::var((juce::int64) c.hostile.front())));
        auto p = makeModel(c.model);
        auto& grid = *p->bankPanel;
        EXPECT_EQ(grid.bankLabel.getText(), "1");
        ASSERT_EQ((int) grid.padButtons.size(), p->padsPerBank);
        EXPECT_EQ(grid.padButtons.front()->index, 0);

        // On the console's last bank, whatever it then shows past its banks.
        ASSERT_TRUE(arrive(c.banks - 1));
        ASSERT_TRUE(pumpUntil([&] { return grid.bankLabel.getText() == juce::String(c.banks); }));
        for (auto bad : c.hostile)
        {
            SCOPED_TRACE(bad);
            const int written = page.console.messagesFromApp();
            ASSERT_TRUE(arrive(juce::var((juce::int64) bad)));
            pumpMessages();
            EXPECT_EQ(grid.bankLabel.getText(), juce::String(c.banks));
            EXPECT_EQ(grid.padButtons.front()->index, (c.banks - 1) * p->padsPerBank);
            EXPECT_EQ(page.console.messagesFromApp(), written) << "written without a gesture";
            EXPECT_TRUE(consoleBank() == juce::var((juce::int64) bad));
        }

        // A click on the last pad makes the console's last pad; the bank buttons lead to its banks.
        tap(*grid.padButtons.back());
        const int last = c.banks * p->padsPerBank - 1;
        EXPECT_TRUE(pumpUntil([&] { return consolePad(last).isValid(); })) << "pad " << last;
        for (auto child : page.console.state.getChildWithName(SvIds::SOUNDPADS))
        {
            EXPECT_LE((int) child[SvIds::padIdx], last);
            if (child.hasProperty(SvIds::padTriggerControl))
            {
                EXPECT_LE((int) child[SvIds::padTriggerControl], 127);
            }
        }
        tap(*grid.bankUpButton);
        EXPECT_TRUE(pumpUntil([&] { return consoleBank() == juce::var(0); })) << consoleBank().toString();
        tap(*grid.bankDownButton);
        EXPECT_TRUE(pumpUntil([&] {
            const int b = consoleBank();
            return consoleBank().isInt() && b >= 0 && b < c.banks && b != 0;
        })) << consoleBank().toString();
        selectedPad.set(-1);
    }
}

// A pad's name from the console is shown on one line, on its button and in the name above the
// grid, whatever characters it holds.
TEST_F(PadsPageFixture, PadNamesFromTheConsoleShowOnOneLine)
{
    addPad(0, PadType::Sound);
    bank->set(0);
    auto p = make<CustomizePadsPageBravix>();
    selectedPad.set(0);
    auto& grid = *p->bankPanel;
    ASSERT_FALSE(grid.padButtons.empty());
    ASSERT_TRUE(pumpUntil([&] { return consolePad(0).isValid(); }));
    pumpMessages();
    const int written = page.console.messagesFromApp();
    for (const auto& name : tessiv::test::hostile::texts())
    {
        SCOPED_TRACE(name.name);
        consolePad(0).setProperty(SvIds::padName, name.value, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return pads->get(0)->padName.get() == name.value; }));
        EXPECT_TRUE(tessiv::test::hostile::isOneLine(grid.padButtons[0]->nameText)) << grid.padButtons[0]->nameText;
        EXPECT_TRUE(tessiv::test::hostile::isOneLine(grid.nameLabel.getText())) << grid.nameLabel.getText();
        EXPECT_TRUE(tessiv::test::hostile::isOneLine(grid.padButtons[0]->getDescription()));
    }
    consolePad(0).setProperty(SvIds::padName, "Drum_roll\nnow", nullptr);
    ASSERT_TRUE(pumpUntil([&] { return grid.nameLabel.getText() == "Drum_roll now"; }));
    EXPECT_EQ(grid.padButtons[0]->nameText, "Drum roll now");
    pumpMessages();
    EXPECT_EQ(page.console.messagesFromApp(), written) << "a name was written back";
}

TEST_F(PadsPageFixture, BankButtonClickWritesTheConsolesBank)
{
    addPad(0, PadType::Sound);
    addPad(17, PadType::Mixer);
    bank->set(0);
    auto p = make<CustomizePadsPageBravix>();
    tap(*p->bankPanel->bankUpButton);
    ASSERT_TRUE(pumpUntil([&] { return (int) page.console.state.getChildWithName(SvIds::GUI)[SvIds::selectedBank] == 1; }));
    EXPECT_EQ(p->bankPanel->padButtons.front()->index, 8);
    EXPECT_EQ(p->bankPanel->bankUpButton->getDescription(), "Increment sound bank");
    EXPECT_EQ(p->bankPanel->bankDownButton->getDescription(), "Decrement sound bank");
    EXPECT_EQ(p->bankPanel->bankLabel.getDescription(), "Current bank");
}

TEST_F(PadsPageFixture, ClickOnAnEmptyPadMakesASoundPad)
{
    auto p = make<CustomizePadsPageBravix>();
    tap(*p->bankPanel->padButtons[5]);
    pumpMessages();
    auto pad = pads->get(5);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(selectedPad.get(), 5);
    EXPECT_EQ(pad->padType.get(), PadType::Sound);
    EXPECT_EQ(pad->padName.get(), "Sound 6");
    EXPECT_EQ(pad->padEnvStop.get(), 1.0);
    EXPECT_EQ(pad->padEnvFadeOut.get(), 1.0);
    ASSERT_TRUE(pumpUntil([&] { return consolePad(5).isValid() && (int) consolePad(5)[SvIds::padType] == 1; }));
    EXPECT_EQ(consolePad(5)[SvIds::padName].toString(), "Sound 6");
    EXPECT_TRUE(p->soundPage->isVisible());
    EXPECT_TRUE(p->soundTab->isEnabled());

    // A pad that exists is only selected.
    addPad(2, PadType::Trigger);
    p->OnPadClicked(2);
    EXPECT_EQ(pads->get(2)->padName.get(), "Pad2");
    EXPECT_TRUE(p->midiPage->isVisible());
    EXPECT_FALSE(p->soundPage->isVisible());

    // A pad outside the shown bank shows no type page and disables the tabs.
    addPad(9, PadType::Sound);
    selectedPad.set(9);
    EXPECT_FALSE(p->soundPage->isVisible());
    EXPECT_FALSE(p->soundTab->isEnabled());
}

TEST_F(PadsPageFixture, TypeTabsRewriteThePad)
{
    struct Case
    {
        bool streaming;
        int tab;
        const char* name;
        int effectInput;
    };
    const Case cases[] {
        { true, 2, "Effect4", 7 },
        { false, 2, "Effect4", 0 },
        { false, 3, "Mixer4", 0 },
        { false, 4, "Trigger4", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name + juce::String(c.streaming ? " streaming" : " large"));
        pads->remove(3);
        addPad(3, PadType::Sound);
        pads->get(3)->padColourIndex.set(9);
        // The user's colour has reached the console before the type changes.
        ASSERT_TRUE(pumpUntil([&] { return (int) consolePad(3)[SvIds::padColourIndex] == 9; }));
        bank->set(0);
        std::unique_ptr<CustomizePadsPage> p;
        if (c.streaming)
            p = make<CustomizePadsPageVocalo>(streamingConsole);
        else
            p = make<CustomizePadsPageBravix>();
        selectedPad.set(3);
        PadTypeTab* tabs[] { nullptr, p->soundTab.get(), p->effectsTab.get(), p->mixerTab.get(), p->midiTab.get() };
        // A Sound pad without a sound changes at once.
        tap(*tabs[c.tab]);
        pumpMessages();
        auto pad = pads->get(3);
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ((int) pad->padType.get(), c.tab);
        EXPECT_EQ(pad->padName.get(), c.name);
        EXPECT_EQ(selectedPad.get(), 3);
        if (c.tab == 2)
        {
            EXPECT_EQ(pad->padEffectInput.get(), c.effectInput);
            EXPECT_EQ(pad->padEffectTriggerMode.get(), SvSyncTypes::Pad::TriggerMode::Latching);
            // A new effect pad is latched on.
            EXPECT_TRUE(pad->padActive.get());
        }
        ASSERT_TRUE(pumpUntil([&] { return (int) consolePad(3)[SvIds::padType] == c.tab; }));
        EXPECT_EQ(consolePad(3)[SvIds::padName].toString(), c.name);
        // The node was written anew: the colour follows the pad's index again.
        EXPECT_EQ(pad->padColourIndex.get(), 3);
        EXPECT_TRUE(tabs[c.tab]->isCurrentType);
        EXPECT_FALSE(tabs[1]->isCurrentType);
    }
}

TEST_F(PadsPageFixture, TypeChangeOfAPadWithASoundAsksFirstAndResetsEffects)
{
    addPad(1, PadType::Sound, "/Application/emmc-data/pads/2/sound.wav");
    selectedPad.set(1);
    auto p = make<CustomizePadsPageBravix>();
    tap(*p->midiTab);
    EXPECT_EQ(pads->get(1)->padType.get(), PadType::Sound);
    EXPECT_TRUE(p->typeDialog->isVisible());
    EXPECT_EQ(p->typeDialog->getContent().title, "Changing the pad type will\noverwrite this pad.");
    EXPECT_EQ(p->typeDialog->getContent().button1->getText(), "Yes! Overwrite the Pad.");
    EXPECT_FALSE(interaction.get());
    // The pad's own tab does nothing.
    tap(*p->soundTab);
    tap(*p->typeDialog->getContent().button2);
    EXPECT_FALSE(p->typeDialog->isVisible());
    EXPECT_EQ(pads->get(1)->padType.get(), PadType::Sound);

    tap(*p->effectsTab);
    tap(*p->typeDialog->getContent().button1);
    EXPECT_EQ(pads->get(1)->padType.get(), PadType::Effect);
    EXPECT_TRUE(pads->get(1)->padFilePath.get().isEmpty());

    // Leaving the effect type puts the pad's voice effects back as a new set has them.
    {
        SvSyncTypes::PadEffects effects(client());
        auto set = effects.Obtain(1);
        set->echo.echoDelay.set(0.9f);
        set->pitchShift.pitchShiftSemitones.set(-3.0f);
        set->robot.robotOn.set(true);
    }
    tap(*p->mixerTab);
    tap(*p->typeDialog->getContent().button1);
    pumpMessages();
    SvSyncTypes::PadEffects effects(client());
    auto set = effects.Find(1);
    ASSERT_NE(set, nullptr);
    EXPECT_FLOAT_EQ(set->echo.echoDelay.get(), 0.165f);
    EXPECT_FLOAT_EQ(set->pitchShift.pitchShiftSemitones.get(), 7.0f);
    EXPECT_FALSE(set->robot.robotOn.get());
    EXPECT_EQ(pads->get(1)->padName.get(), "Mixer2");
}

TEST_F(PadsPageFixture, ClearAsksAndEmptiesThePad)
{
    addPad(4, PadType::Sound);
    selectedPad.set(4);
    auto p = make<CustomizePadsPageBravix>();
    tap(*p->bankPanel->clearButton);
    ASSERT_TRUE(p->clearDialog->isVisible());
    EXPECT_EQ(p->clearDialog->getContent().title, "Are you sure you want\nto clear this pad?");
    tap(*p->clearDialog->getContent().button1);
    EXPECT_EQ(pads->get(4), nullptr);
    EXPECT_EQ(selectedPad.get(), -1);
    ASSERT_TRUE(pumpUntil([&] { return ! consolePad(4).isValid(); }));
    EXPECT_FALSE(p->bankPanel->clearButton->isEnabled());
}

TEST_F(PadsPageFixture, TransferModeCoverFollowsTheConsole)
{
    addPad(0, PadType::Sound);
    selectedPad.set(0);
    auto p = make<CustomizePadsPageBravix>(largeConsole, false);
    EXPECT_TRUE(p->modeOverlay->isVisible());
    EXPECT_EQ(selectedPad.get(), -1);
    EXPECT_EQ(effectType.get(), EffectType::None);
    EXPECT_EQ(p->modeOverlay->message, "Your Bravix will be\n placed into Transfer Mode");
    EXPECT_FALSE(p->bankPanel->isEnabled());
    tap(p->modeOverlay->continueButton);
    EXPECT_EQ(page.session->FindDevice(largeConsole).info.consoleCommon.transferMode.get(), TransferModeType::padStorage);
    EXPECT_FALSE(p->modeOverlay->isVisible());
    EXPECT_TRUE(p->bankPanel->isEnabled());

    selectedPad.set(0);
    effectType.set(EffectType::Echo);
    page.session->FindDevice(largeConsole).info.consoleCommon.transferMode.set(TransferModeType::none);
    EXPECT_TRUE(p->modeOverlay->isVisible());
    EXPECT_EQ(selectedPad.get(), -1);
    EXPECT_EQ(effectType.get(), EffectType::None);
}

// A link that lost step starts the exchange again: the pads go with the exchange and come back
// with the console's full sync, and the pad being edited is edited still.
TEST_F(PadsPageFixture, TheSelectedPadStaysSelectedThroughAResync)
{
    addPad(0, PadType::Sound);
    addPad(1, PadType::Trigger);
    ASSERT_TRUE(pumpUntil([&] { return consolePad(0).isValid() && consolePad(1).isValid(); }));
    auto p = make<CustomizePadsPageBravix>();
    selectedPad.set(0);
    ASSERT_TRUE(p->soundPage->isVisible());

    const auto resyncs = client().getResyncCount();
    client().getConnections().front()->onResyncRequired();
    EXPECT_EQ(client().getResyncCount(), resyncs + 1);
    EXPECT_EQ(pads->get(0), nullptr) << "the pads stayed while the exchange stopped";
    EXPECT_FALSE(p->soundPage->isVisible());
    ASSERT_TRUE(pumpUntil([&] { return client().synced && pads->get(0) != nullptr && pads->get(1) != nullptr; }));
    EXPECT_EQ(selectedPad.get(), 0);
    EXPECT_TRUE(p->soundPage->isVisible());
    EXPECT_TRUE(p->soundTab->isEnabled());

    // A pad chosen after the full sync is the one edited; a pad the console takes away leaves
    // none selected.
    p->OnPadClicked(1);
    EXPECT_TRUE(p->midiPage->isVisible());
    page.console.state.getChildWithName(SvIds::SOUNDPADS).removeChild(consolePad(1), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return pads->get(1) == nullptr; }));
    EXPECT_EQ(selectedPad.get(), -1);
    EXPECT_FALSE(p->midiPage->isVisible());
}

// The console sends its whole state again on its own while the page is open, the pads still
// there: the pad being edited stays selected and the same pad object, and a value the full sync
// changes reaches the page.
TEST_F(PadsPageFixture, AFullSyncKeepsTheSelectedPadAndShowsWhatChanged)
{
    addPad(0, PadType::Sound);
    addPad(1, PadType::Trigger);
    ASSERT_TRUE(pumpUntil([&] { return consolePad(0).isValid() && consolePad(1).isValid() && pads->get(1) != nullptr; }));
    auto p = make<CustomizePadsPageBravix>();
    selectedPad.set(1);
    ASSERT_TRUE(p->midiPage->isVisible());
    const auto kept = pads->get(1);

    // Unchanged: nothing moves.
    const auto resyncs = client().getResyncCount();
    const auto tree = client().tree;
    page.console.sendFullSync();
    ASSERT_TRUE(pumpUntil([&] { return client().tree != tree; }));
    pumpMessages();
    EXPECT_EQ(client().getResyncCount(), resyncs);
    EXPECT_EQ(pads->get(1), kept);
    EXPECT_EQ(selectedPad.get(), 1);
    EXPECT_TRUE(p->midiPage->isVisible());

    // The console's state changed while the link was down: the selected pad is a sound pad now.
    page.console.disconnect();
    consolePad(1).setProperty(SvIds::padType, (int) PadType::Sound, nullptr);
    pumpMessages();
    ASSERT_EQ(kept->padType.get(), PadType::Trigger);
    page.console.connect();
    ASSERT_TRUE(pumpUntil([&] { return client().synced && pads->get(1) != nullptr && pads->get(1)->padType.get() == PadType::Sound; }));
    pumpMessages();
    EXPECT_EQ(selectedPad.get(), 1);
    EXPECT_TRUE(p->soundPage->isVisible());
    EXPECT_FALSE(p->midiPage->isVisible());
}

// The pads can leave the mirror before the link is marked unsynced (the order the parts of a
// resync run in is not the page's to choose): the pad chosen is chosen again once the full sync
// brings it back.
TEST_F(PadsPageFixture, TheSelectedPadComesBackWhenThePadsGoBeforeTheLinkStops)
{
    addPad(0, PadType::Sound);
    addPad(1, PadType::Trigger);
    ASSERT_TRUE(pumpUntil([&] { return consolePad(1).isValid() && pads->get(1) != nullptr; }));
    auto p = make<CustomizePadsPageBravix>();
    selectedPad.set(1);
    ASSERT_TRUE(p->midiPage->isVisible());

    // The mirror's pads go while it still counts as synced; the console keeps its own.
    client().sync.reset();
    ASSERT_TRUE(client().synced);
    auto mirrorPads = client().tree.getChildWithName(SvIds::SOUNDPADS);
    while (mirrorPads.getNumChildren() > 0)
        mirrorPads.removeChild(0, nullptr);
    EXPECT_EQ(pads->get(1), nullptr);
    EXPECT_EQ(selectedPad.get(), -1);
    client().getConnections().front()->onResyncRequired();
    ASSERT_TRUE(pumpUntil([&] { return client().synced && pads->get(1) != nullptr; }));
    pumpMessages();
    EXPECT_EQ(selectedPad.get(), 1);
    EXPECT_TRUE(p->midiPage->isVisible());
}

TEST_F(PadsPageFixture, PresenterModeShowsTheNoticeAndPresentationPads)
{
    system->presenterMode.set(true);
    addPad(0, PadType::Sound);
    auto p = make<CustomizePadsPageVocalo>(streamingConsole);
    EXPECT_TRUE(p->presentationLabel->isVisible());
    EXPECT_FALSE(p->soundTab->isEnabled());
    EXPECT_TRUE(p->bankPanel->presentationMode);
    EXPECT_FALSE(p->bankPanel->clearButton->isVisible());
    const char* names[] { "Start Presentation", "Blank Slide (White)", "Close Presentation", "Blank Slide (Black)" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p->bankPanel->padButtons[(size_t) i]->nameText, names[i]);
    // Their two lines stay inside their tiles, also while the console has a pad active.
    for (int i = 1; i < 4; ++i)
        addPad(i, PadType::Sound);
    pumpMessages();
    for (int i = 0; i < 4; ++i)
        pads->get(i)->padActive.set(i % 2 == 1);
    p->addToDesktop(0);
    p->setVisible(true);
    pumpMessages(50);
    for (int i = 0; i < 4; ++i)
    {
        auto& button = *p->bankPanel->padButtons[(size_t) i];
        const auto texts = tessiv::test::drawnTexts(button);
        EXPECT_FALSE(texts.empty()) << names[i];
        for (const auto& t : texts)
            EXPECT_TRUE(button.getLocalBounds().toFloat().expanded(0.5f).contains(t.boundsIn(button)))
                << tessiv::test::describe(t) << " at " << t.boundsIn(button).toString();
    }
    p->removeFromDesktop();
    for (int i = 0; i < 4; ++i)
        pads->get(i)->padActive.set(false);
    tap(*p->bankPanel->padButtons[0]);
    EXPECT_EQ(selectedPad.get(), -1);
    EXPECT_EQ(p->presentationLabel->getBounds(), juce::Rectangle<int>(0, 84 + 169, 900 - 284, 50));

    selectedPad.set(0);
    system->presenterMode.set(false);
    EXPECT_EQ(selectedPad.get(), -1);
    EXPECT_FALSE(p->presentationLabel->isVisible());
    EXPECT_FALSE(p->bankPanel->presentationMode);
}

TEST_F(PadsPageFixture, AssignerStatesSelectAndClearTheImportedPad)
{
    struct Case
    {
        const char* name;
        std::vector<PadAssigner::State> states;
        bool padKept;
        int selected;
    };
    const Case cases[] {
        { "finished", { PadAssigner::Importing, PadAssigner::Finished }, true, 2 },
        { "failed after progress", { PadAssigner::Importing, PadAssigner::Failed }, false, -1 },
        { "refused", { PadAssigner::Failed }, false, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto p = make<CustomizePadsPageBravix>();
        // The assigner may report at once, before the new pad's writes would have gone out.
        CustomizePadsPage::MakeSoundPad(*pads, 2);
        p->importingPad.set(2);
        selectedPad.set(5);
        for (auto s : c.states)
        {
            p->OnPadAssignerState(s);
            if (s == PadAssigner::Importing)
            {
                // Progress keeps the pad being imported until the transfer ends.
                EXPECT_EQ(p->importingPad.get(), 2);
                EXPECT_EQ(selectedPad.get(), 2);
            }
        }
        EXPECT_EQ(p->importingPad.get(), -1);
        EXPECT_EQ(pads->get(2) != nullptr, c.padKept);
        EXPECT_EQ(selectedPad.get(), c.selected);
        // Nothing brings a cleared pad back.
        pumpMessages();
        EXPECT_EQ(pads->get(2) != nullptr, c.padKept);
        if (c.padKept)
            EXPECT_TRUE(pumpUntil([&] { return consolePad(2).isValid(); }));
        else
            EXPECT_FALSE(consolePad(2).isValid());
        pads->remove(2);
    }

    // A pad that kept its old sound after a failed import stays as it was.
    auto p = make<CustomizePadsPageBravix>();
    addPad(3, PadType::Sound, "/Application/emmc-data/pads/4/sound.wav");
    p->importingPad.set(3);
    p->OnPadAssignerState(PadAssigner::Failed);
    EXPECT_NE(pads->get(3), nullptr);

    // A mixer pad whose censor sound failed to load keeps its settings, with or without a sound.
    addPad(4, PadType::Mixer);
    pads->get(4)->padMixerCensorCustom.set(true);
    p->importingPad.set(4);
    p->OnPadAssignerState(PadAssigner::Importing);
    p->OnPadAssignerState(PadAssigner::Failed);
    ASSERT_NE(pads->get(4), nullptr);
    EXPECT_TRUE(pads->get(4)->padMixerCensorCustom.get());
    EXPECT_EQ(selectedPad.get(), 4);

    // An export (no import of this page) leaves the selection alone.
    selectedPad.set(3);
    p->OnPadAssignerState(PadAssigner::Exporting);
    p->OnPadAssignerState(PadAssigner::Finished);
    EXPECT_EQ(selectedPad.get(), 3);
}

TEST_F(PadsPageFixture, DroppedFilesAreTakenOnlyAsTheConsoleAllows)
{
    auto& src = padSources();
    struct Case
    {
        const char* name;
        juce::StringArray files;
        bool transferMode;
        bool storage;
        bool dropsEnabled;
        bool accepted;
        // What the same file chosen by Choose File starts: whatever is there and is no folder
        // goes to the assigner, which begins the import or refuses it (Failed); Idle: nothing.
        PadAssigner::State chosen;
        PadAssigner::ErrorType why = PadAssigner::NoError;
        // The file's file system does not answer (a network mount that went away).
        bool silent = false;
    };
    using S = PadAssigner::State;
    const Case cases[] {
        { "a WAV", { src.at("tone.wav") }, true, true, true, true, S::Importing },
        { "a WAV whose file system does not answer", { src.at("tone.wav") }, true, true, true, false, S::Idle,
          PadAssigner::NoError, true },
        { "an MP3", { src.at("tone.mp3") }, true, true, true, true, S::Importing },
        { "an empty file", { src.at("empty.wav") }, true, true, true, false, S::Failed, PadAssigner::UnsupportedFormat },
        { "a folder", { src.at("folder.wav") }, true, true, true, false, S::Idle },
        { "a FIFO", { src.at("waiting.wav") }, true, true, true, false, S::Failed, PadAssigner::UnsupportedFormat },
        { "two files", { src.at("tone.wav"), src.at("tone.mp3") }, true, true, true, false, S::Idle },
        { "a text file", { src.at("notes.txt") }, true, true, true, false, S::Failed, PadAssigner::UnsupportedFormat },
        { "a missing file", { src.at("gone.wav") }, true, true, true, false, S::Idle },
        // (The page lets go of its pad then: the assigner has no pad to import into.)
        { "not in transfer mode", { src.at("tone.wav") }, false, true, true, false, S::Failed, PadAssigner::FileError },
        { "no storage path", { src.at("tone.wav") }, true, false, true, false, S::Failed, PadAssigner::FileError },
        { "while a chooser is open", { src.at("tone.wav") }, true, true, false, false, S::Idle },
    };
    addPad(0, PadType::Sound);
    selectedPad.set(0);
    auto p = make<CustomizePadsPageBravix>();
    // A chooser's FIFO opened on this thread would hold it: the watchdog ends the test.
    tessiv::test::MessageThreadWatchdog watchdog;
    platform::HeldFileLook held;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.silent)
            held.hold(c.files[0].toStdString());
        // The held file's look is given up at once; a file that answers is waited for.
        padSoundLooks() = platform::FileLooks(held.look(), platform::FileLooks::defaultPatience, &held.clock());
        auto& info = page.session->FindDevice(largeConsole).info.consoleCommon;
        info.transferMode.set(c.transferMode ? TransferModeType::padStorage : TransferModeType::none);
        info.storageVolume.set(c.storage ? volume.getFullPathName() : juce::String());
        p->padViewsFlag.set(c.dropsEnabled);
        EXPECT_EQ(p->bankPanel->padButtons[1]->isInterestedInFileDrag(c.files), c.accepted);
        EXPECT_EQ(p->soundPage->isInterestedInFileDrag(c.files), c.accepted);

        // The same file chosen by Choose File (the page's own views stand aside while its
        // chooser is open, so that case is the drop's alone).
        if (c.files.size() != 1 || ! c.dropsEnabled)
            continue;
        watchdog.doing(std::string("choosing ") + c.name);
        p->soundPage->chooseFile = [&](const juce::String&, const ChooserStart&, const juce::String&, bool,
                                       std::function<void(const juce::File&)> chosen) { chosen(juce::File(c.files[0])); };
        const auto before = started.size();
        tap(*p->soundPage->chooseFileButton);
        ASSERT_TRUE(pumpUntil([&] { return assigner->getState() == PadAssigner::Idle; }, 60000));
        ASSERT_EQ(started.size(), before + (c.chosen != S::Idle ? 1 : 0));
        if (c.chosen != S::Idle)
        {
            EXPECT_EQ(started.back(), c.chosen);
            EXPECT_EQ(assigner->error.get(), c.why);
        }
        held.release(c.files[0].toStdString());
    }
    padSoundLooks() = platform::FileLooks();
}

TEST_F(PadsPageFixture, DropOnAnEmptyPadImportsAndOnASoundAsksFirst)
{
    auto& src = padSources();
    auto p = make<CustomizePadsPageBravix>();
    auto& target = *p->bankPanel->padButtons[0];
    target.fileDragEnter({ src.at("tone.wav") }, 5, 5);
    EXPECT_TRUE(target.dragOver.get());
    EXPECT_EQ(target.draggedFileName, "tone");
    // The drop fills the pad, and the panel builds its buttons again: `target` has gone.
    target.filesDropped({ src.at("tone.wav") }, 5, 5);
    EXPECT_FALSE(p->bankPanel->padButtons[0]->dragOver.get());
    ASSERT_NE(pads->get(0), nullptr);
    EXPECT_EQ(pads->get(0)->padName.get(), "Sound 1");
    // The sound is looked at on the assigner's worker before the import starts.
    ASSERT_TRUE(pumpUntil([&] { return ! started.empty(); }));
    EXPECT_EQ(started.back(), PadAssigner::Importing);
    EXPECT_EQ(selectedPad.get(), 0);
    ASSERT_TRUE(pumpUntil([&] { return p->importingPad.get() == -1 && assigner->getState() == PadAssigner::Idle; }, 60000));
    ASSERT_TRUE(volume.getChildFile("1/sound.wav").existsAsFile());
    ASSERT_TRUE(pumpUntil([&] { return pads->get(0)->padFilePath.get().isNotEmpty(); }));

    // The pad now has a sound: a second drop asks, and Cancel leaves it.
    const auto before = started.size();
    p->bankPanel->padButtons[0]->filesDropped({ src.at("tone.mp3") }, 5, 5);
    EXPECT_TRUE(p->replaceDialog->isVisible());
    EXPECT_EQ(p->replaceDialog->getContent().title, "Replace ZOPPA Pad?");
    EXPECT_EQ(p->replaceDialog->getContent().button1->getText(), "Replace");
    tap(*p->replaceDialog->getContent().button2);
    EXPECT_EQ(started.size(), before);
    EXPECT_EQ(selectedPad.get(), 0);
    EXPECT_TRUE(volume.getChildFile("1/sound.wav").existsAsFile());

    // Replace starts the import, which is held before the console takes its volume back (on a
    // quick machine a short sound would otherwise be in place before the next drop).
    juce::WaitableEvent release;
    assigner->flushVolume = [&release](const juce::File&) { release.wait(60000); };
    p->bankPanel->padButtons[0]->filesDropped({ src.at("tone.mp3") }, 5, 5);
    tap(*p->replaceDialog->getContent().button1);
    ASSERT_TRUE(pumpUntil([&] { return started.size() == before + 1; }));
    EXPECT_EQ(started.back(), PadAssigner::Importing);
    EXPECT_EQ(selectedPad.get(), -1);

    // While it runs, another drop is refused and the running import keeps its pad.
    p->bankPanel->padButtons[3]->filesDropped({ src.at("tone.wav") }, 5, 5);
    EXPECT_EQ(pads->get(3), nullptr);
    EXPECT_EQ(p->importingPad.get(), 0);
    EXPECT_EQ(started.size(), before + 1);
    release.signal();
    assigner->cancel();
    ASSERT_TRUE(pumpUntil([&] { return assigner->getState() == PadAssigner::Idle && p->importingPad.get() == -1; }, 60000));
}

// A replace that does not end with the new sound in place leaves the pad as it was, here and on
// the console: its sound, name, type and envelope; only a replace that succeeds makes it a new
// sound pad playing the whole new sound.
TEST_F(PadsPageFixture, AReplaceThatFailsLeavesThePadAsItWas)
{
    auto& src = padSources();
    auto p = make<CustomizePadsPageBravix>();
    juce::WaitableEvent release;
    struct Case
    {
        const char* name;
        PadType type;
        const char* file;
        std::function<void()> whileItRuns;
    };
    const Case cases[] {
        { "not a sound", PadType::Sound, "notes.txt", [] {} },
        { "the console never takes its storage back", PadType::Sound, "tone.wav",
          [&] {
              remounts->answering = false;
              release.signal();
              ASSERT_TRUE(pumpUntil([&] { return remounts->asked.isValid(); }, 60000));
              page.clock.advance(PadAssigner::remountLimitMs + 1);
          } },
        // A pad without a sound is not asked about, and keeps its kind as well.
        { "an effect pad given something that is not a sound", PadType::Effect, "notes.txt", [] {} },
    };
    // Each case on a pad of its own.
    int i = -1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ++i;
        release.reset();
        remounts->answering = true;
        assigner->flushVolume = [&release](const juce::File&) { release.wait(60000); };
        const juce::String path = c.type == PadType::Sound ? "/Application/emmc-data/pads/" + juce::String(i + 1) + "/sound.wav" : "";
        addPad(i, c.type, path);
        auto pad = pads->get(i);
        pad->padName.set("Interview");
        pad->padEnvStart.set(0.25);
        pad->padEnvStop.set(0.75);
        pad->padEnvFadeIn.set(0.125);
        pad->padEnvFadeOut.set(0.875);
        ASSERT_TRUE(pumpUntil([&] { return consolePad(i)[SvIds::padName].toString() == "Interview"; }));

        p->bankPanel->padButtons[(size_t) i]->filesDropped({ src.at(c.file) }, 5, 5);
        if (c.type == PadType::Sound)
        {
            ASSERT_TRUE(p->replaceDialog->isVisible());
            tap(*p->replaceDialog->getContent().button1);
        }
        c.whileItRuns();
        ASSERT_TRUE(pumpUntil([&] { return assigner->getState() == PadAssigner::Idle && p->importingPad.get() == -1; },
                              60000));
        pumpMessages();
        pad = pads->get(i);
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->padType.get(), c.type);
        EXPECT_EQ(pad->padName.get(), "Interview");
        EXPECT_EQ(pad->padFilePath.get(), path);
        EXPECT_EQ(pad->padEnvStart.get(), 0.25);
        EXPECT_EQ(pad->padEnvStop.get(), 0.75);
        EXPECT_EQ(pad->padEnvFadeIn.get(), 0.125);
        EXPECT_EQ(pad->padEnvFadeOut.get(), 0.875);
        const auto onConsole = consolePad(i);
        EXPECT_EQ(onConsole[SvIds::padName].toString(), "Interview");
        EXPECT_EQ((int) onConsole[SvIds::padType], (int) c.type);
        EXPECT_EQ((double) onConsole[SvIds::padEnvStop], 0.75);
        EXPECT_EQ(onConsole[SvIds::padFilePath].toString(), path);
    }

    // The replace that succeeds: the whole new sound, under its own name.
    assigner->flushVolume = [](const juce::File&) {};
    remounts->answering = true;
    addPad(5, PadType::Sound, "/Application/emmc-data/pads/6/sound.wav");
    pads->get(5)->padEnvStop.set(0.5);
    p->bankPanel->padButtons[5]->filesDropped({ src.at("tone.wav") }, 5, 5);
    tap(*p->replaceDialog->getContent().button1);
    ASSERT_TRUE(pumpUntil([&] { return assigner->getState() == PadAssigner::Idle && p->importingPad.get() == -1; }, 60000));
    ASSERT_TRUE(pumpUntil([&] { return pads->get(5) != nullptr && pads->get(5)->padName.get() == "tone"; }));
    EXPECT_EQ(pads->get(5)->padEnvStop.get(), 1.0);
    EXPECT_EQ(pads->get(5)->padType.get(), PadType::Sound);
    ASSERT_TRUE(pumpUntil([&] { return (double) consolePad(5)[SvIds::padEnvStop] == 1.0; }));
}

TEST_F(PadsPageFixture, SoundPagePlayButtons)
{
    addPad(0, PadType::Sound, "/Application/emmc-data/pads/1/sound.wav");
    auto& pad = *pads->get(0);
    pad.padPlayMode.set(PlayMode::Toggle);
    pad.padReplay.set(false);
    pad.padLoop.set(true);
    selectedPad.set(0);
    auto p = make<CustomizePadsPageBravix>();
    auto& sp = *p->soundPage;
    EXPECT_EQ(sp.holdButton->caption.getText(), "Toggle");
    EXPECT_EQ(sp.holdButton->getDescription(), "Pad Play Mode: Toggle");
    EXPECT_TRUE(sp.replayButton->isEnabled());
    struct Step
    {
        PlayMode mode;
        const char* caption;
        bool loopEnabled, replayEnabled;
    };
    const Step steps[] {
        { PlayMode::Hold, "Hold", true, false },
        { PlayMode::OneShot, "One Shot", false, false },
        { PlayMode::Toggle, "Toggle", true, true },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.caption);
        tap(*sp.holdButton);
        EXPECT_EQ(pad.padPlayMode.get(), s.mode);
        EXPECT_EQ(sp.holdButton->caption.getText(), s.caption);
        // Any mode but Toggle turns Replay on, and Toggle leaves it on.
        EXPECT_TRUE(pad.padReplay.get());
        EXPECT_EQ(sp.loopButton->isEnabled(), s.loopEnabled);
        EXPECT_EQ(sp.replayButton->isEnabled(), s.replayEnabled);
    }
    tap(*sp.loopButton);
    EXPECT_FALSE(pad.padLoop.get());
    EXPECT_EQ(sp.loopButton->caption.getText(), "Loop Off");
    EXPECT_EQ(sp.loopButton->getDescription(), "Loop mode: Loop Off");
    tap(*sp.replayButton);
    EXPECT_EQ(sp.replayButton->caption.getText(), "Continue");
    ASSERT_TRUE(pumpUntil([&] { return (int) consolePad(0)[SvIds::padPlayMode] == 0 && ! (bool) consolePad(0)[SvIds::padLoop]; }));

    // A pad without a sound: only Choose File.
    pad.padFilePath.set({});
    EXPECT_FALSE(sp.exportButton->isEnabled());
    EXPECT_FALSE(sp.holdButton->isEnabled());
    EXPECT_TRUE(sp.chooseFileButton->isEnabled());

    // While a file is dragged over the page, the buttons and the hint give way.
    sp.fileDragEnter({ padSources().at("tone.wav") }, 1, 1);
    EXPECT_FALSE(sp.holdButton->isVisible());
    EXPECT_FALSE(sp.dropLabel.isVisible());
    sp.fileDragExit({});
    EXPECT_TRUE(sp.holdButton->isVisible());
}

TEST_F(PadsPageFixture, PlayButtonsAnnounceWhileShown)
{
    addPad(0, PadType::Sound, "/Application/emmc-data/pads/1/sound.wav");
    pads->get(0)->padPlayMode.set(PlayMode::Toggle);
    selectedPad.set(0);
    auto p = make<CustomizePadsPageBravix>();
    p->addToDesktop(0);
    p->setVisible(true);
    page.announcer->said.clear();
    tap(*p->soundPage->holdButton);
    tap(*p->soundPage->loopButton);
    // Hold turns Replay on, which says so too.
    juce::StringArray said;
    for (const auto& a : page.announcer->said)
    {
        said.add(a.text);
        EXPECT_EQ(a.priority, platform::Announcer::Priority::medium);
    }
    said.sort(false);
    EXPECT_EQ(said, juce::StringArray({ "Hold mode set", "Loop mode set.", "Replay mode set." }));
}

TEST(PadExport, NamesAreLegalNumberedAndStayInTheFolder)
{
    const auto folder = tessiv::test::makeTempFolder("tessiv-pad-export");
    folder.getChildFile("Intro.wav").create();
    folder.getChildFile("Intro1.wav").create();
    folder.getChildFile("Kick 9.wav").create();
    struct Case
    {
        const char* padName;
        const char* file;
    };
    const Case cases[] {
        { "Intro", "Intro2.wav" },
        { "Kick 9", "Kick 10.wav" },
        { "Applause", "Applause.wav" },
        { "../../x", "x.wav" },
        { "/etc/passwd", "etcpasswd.wav" },
        { "..", "Pad 4.wav" },
        { "", "Pad 4.wav" },
        { "a\nb\tc", "abc.wav" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.padName);
        const auto target = PadsSoundPage::exportTarget(folder, c.padName, ".wav", 3);
        EXPECT_EQ(target.getParentDirectory(), folder);
        EXPECT_EQ(target.getFileName(), c.file);
    }
    folder.deleteRecursively();
}

TEST(PadEffectsArray, FollowsTheTreeAndKeepsDuplicatesApart)
{
    SyncMultiClient client;
    client.tree = juce::ValueTree(SvIds::Sonvex);
    SvSyncTypes::PadEffects effects(client);
    auto parent = client.tree.getChildWithName(SvIds::PADEFFECTS);
    ASSERT_TRUE(parent.isValid());
    EXPECT_EQ(effects.size(), 0u);

    juce::ValueTree three(SvIds::EFFECTS_PARAMETERS);
    three.setProperty(SvIds::effectsIdx, 3, nullptr);
    parent.appendChild(three, nullptr);
    ASSERT_NE(effects.Find(3), nullptr);
    auto first = effects.Find(3);

    juce::ValueTree duplicate(SvIds::EFFECTS_PARAMETERS);
    duplicate.setProperty(SvIds::effectsIdx, 3, nullptr);
    parent.appendChild(duplicate, nullptr);
    EXPECT_EQ(effects.Find(3), first);
    // Removing the duplicate leaves the set where it was.
    parent.removeChild(duplicate, nullptr);
    EXPECT_EQ(effects.Find(3), first);

    juce::ValueTree keyless(SvIds::EFFECTS_PARAMETERS);
    parent.appendChild(keyless, nullptr);
    EXPECT_EQ(effects.Find(5), nullptr);
    keyless.setProperty(SvIds::effectsIdx, 5, nullptr);
    EXPECT_NE(effects.Find(5), nullptr);

    // Obtain makes exactly one node and one element.
    const int before = parent.getNumChildren();
    auto made = effects.Obtain(8);
    EXPECT_EQ(parent.getNumChildren(), before + 1);
    EXPECT_EQ((int) parent.getChild(before)[SvIds::effectsIdx], 8);
    EXPECT_EQ(effects.Obtain(8), made);
    EXPECT_FLOAT_EQ(made->echo.echoDelay.get(), 0.165f);

    // Removing a node drops its element; a holder keeps it.
    parent.removeChild(three, nullptr);
    EXPECT_EQ(effects.Find(3), nullptr);
    first->echo.echoMix.get();

    // A change of the client keeps every element whose key its tree still holds.
    client.sendChangeMessage();
    pumpMessages();
    EXPECT_EQ(effects.Find(8), made);
}

TEST_F(PadsPageFixture, GridDrawsPadsByTypeColourActivityAndProgress)
{
    struct Case
    {
        const char* model;
        int padsPerBank;
    };
    const Case cases[] { { "large", 8 }, { "compact", 6 }, { "streaming", 4 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.model);
        for (int i = 0; i < 8; ++i)
            pads->remove(i);
        // Pad 0: a red sound pad playing from its start (a full pie); pad 1: an effect pad at rest.
        addPad(0, PadType::Sound, "/Application/emmc-data/pads/1/sound.wav");
        addPad(1, PadType::Effect);
        pumpMessages();
        auto& playing = *pads->get(0);
        playing.padColourIndex.set(0);
        playing.padEnvStart.set(0.0);
        playing.padEnvStop.set(1.0);
        playing.padProgress.set(0.0);
        playing.padActive.set(true);
        pads->get(1)->padActive.set(false);
        bank->set(0);
        const juce::String model(c.model);
        auto p = makeModel(model);
        selectedPad.set(0);
        auto& grid = *p->bankPanel;
        ASSERT_EQ((int) grid.padButtons.size(), c.padsPerBank);
        auto& first = *grid.padButtons[0];
        auto& second = *grid.padButtons[1];
        ASSERT_GT(first.getWidth(), 50);
        const auto shot = page.snapshot(grid, "pad-grid-" + model);
        const auto centre = first.getBoundsInParent().getPosition() + first.iconBox.getCentre();
        const int w = first.getWidth();
        // The full pie in the pad's colour, over the black disc.
        EXPECT_TRUE(tessiv::test::pixelIs(shot, centre.x, first.getY() + first.iconBox.getY() + 3,
                                          PadButton::padColour(0).getARGB(), "pie", 24));
        EXPECT_TRUE(tessiv::test::pixelIs(shot, centre.x + (int) (0.265 * w), centre.y, 0xff000000, "disc", 2));
        // The effect pad at rest, grey under the veil of unselected pads.
        const auto top = second.getBoundsInParent().getPosition() + juce::Point<int>(second.getWidth() / 2, 2);
        EXPECT_TRUE(tessiv::test::pixelIs(shot, top.x, top.y, juce::Colour(0xff414141).interpolatedWith(juce::Colours::black, 0.4f).getARGB(),
                                          "veiled", 4));

        // At its end the pie is gone: the disc is black in the middle.
        playing.padProgress.set(1.0);
        const auto ended = page.snapshot(grid, "pad-grid-ended-" + model);
        EXPECT_TRUE(tessiv::test::pixelIs(ended, centre.x, first.getY() + first.iconBox.getY() + 3, 0xff000000, "no pie", 2));
        // Selecting the effect pad latches it on: drawn in its colour, without the veil.
        selectedPad.set(1);
        EXPECT_TRUE(pads->get(1)->padActive.get());
        const auto lifted = page.snapshot(grid, "pad-grid-selected-" + model);
        EXPECT_TRUE(tessiv::test::pixelIs(lifted, top.x, top.y,
                                          PadButton::padColour(pads->get(1)->padColourIndex.get()).getARGB(), "selected", 6));
    }
}

// Export's folders are looked at off the message thread: the last folder through the pad sounds'
// looks (one that does not answer is not started in, and is not waited for), the chosen folder
// by the assigner with the pad's sound (one that is not a folder fails the export).
TEST_F(PadsPageFixture, ExportLooksAtItsFoldersOffTheMessageThread)
{
    auto p = pageWithASoundToExport();
    ASSERT_NE(p, nullptr);
    const auto last = tessiv::test::makeTempFolder("tessiv-pad-last");
    const auto notAFolder = last.getChildFile("notes.txt");
    ASSERT_TRUE(notAFolder.replaceWithText("text"));
    tessiv::test::MessageThreadWatchdog watchdog;
    struct Case
    {
        const char* what;
        bool lastAnswers;
        juce::File chosen;
        bool written;
    };
    for (const auto& c : { Case { "the last folder answers", true, last, true },
                           Case { "the last folder does not answer", false, last, true },
                           Case { "a file chosen as the folder", true, notAFolder, false } })
    {
        SCOPED_TRACE(c.what);
        watchdog.doing(c.what);
        platform::HeldFileLook held;
        if (! c.lastAnswers)
            held.hold(last.getFullPathName().toStdString());
        // The chooser's own look decides where it starts, as the system's chooser does.
        chooserStartLooks() = platform::FileLooks(held.look(), platform::FileLooks::defaultPatience, &held.clock());
        p->soundPage->lastExportFolder = last.getFullPathName();
        juce::File startedIn;
        p->soundPage->chooseFile = [&](const juce::String&, const ChooserStart& start, const juce::String&, bool,
                                       std::function<void(const juce::File&)> chosen) {
            startedIn = chooserStartFor(start);
            chosen(c.chosen);
        };
        const auto before = last.findChildFiles(juce::File::findFiles, false, "*.wav").size();
        started.clear();
        tap(*p->soundPage->exportButton);
        ASSERT_TRUE(pumpUntil([&] { return ! started.empty() && assigner->getState() == PadAssigner::Idle; }, 60000));
        EXPECT_EQ(startedIn == last, c.lastAnswers);
        EXPECT_EQ(started.back(), c.written ? PadAssigner::Exporting : PadAssigner::Failed);
        EXPECT_EQ(last.findChildFiles(juce::File::findFiles, false, "*.wav").size(), before + (c.written ? 1 : 0));
        held.release(last.getFullPathName().toStdString());
    }
    chooserStartLooks() = platform::FileLooks(platform::FileLooks::listingLook);
    last.deleteRecursively();
}

TEST_F(PadsPageFixture, ExportWritesThePadsSoundBesideExistingFiles)
{
    auto p = pageWithASoundToExport();
    ASSERT_NE(p, nullptr);
    const auto out = tessiv::test::makeTempFolder("tessiv-pad-out");
    out.getChildFile("Intro.wav").create();
    p->soundPage->chooseFile = [&](const juce::String&, const ChooserStart&, const juce::String& patterns, bool folders,
                                   std::function<void(const juce::File&)> chosen) {
        EXPECT_TRUE(folders);
        EXPECT_EQ(patterns, "*");
        EXPECT_FALSE(p->padViewsFlag.get());
        chosen(out);
    };
    ASSERT_TRUE(assigner->buildPadPath(largeConsole, 0).isNotEmpty());
    tap(*p->soundPage->exportButton);
    EXPECT_TRUE(p->padViewsFlag.get());
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.back(), PadAssigner::Exporting);
    ASSERT_TRUE(pumpUntil([&] { return assigner->getState() == PadAssigner::Idle; }, 60000));
    const auto written = out.getChildFile("Intro1.wav");
    ASSERT_TRUE(written.existsAsFile());
    EXPECT_TRUE(padTool({ "/usr/bin/cmp", "-s", written.getFullPathName(), volume.getChildFile("1/sound.wav").getFullPathName() }));
    juce::ChildProcess probe;
    ASSERT_TRUE(probe.start(juce::StringArray { "/usr/bin/ffprobe", "-v", "error", "-show_entries", "stream=codec_name",
                                                "-of", "csv=p=0", written.getFullPathName() }));
    EXPECT_EQ(probe.readAllProcessOutput().trim(), "pcm_s16le");
    EXPECT_EQ(out.getChildFile("Intro.wav").getSize(), 0);
    EXPECT_EQ(p->soundPage->lastExportFolder, out.getFullPathName());
    EXPECT_EQ(selectedPad.get(), 0);

    // A name that climbs out of the folder writes inside it.
    pads->get(0)->padName.set("../escape");
    tap(*p->soundPage->exportButton);
    ASSERT_TRUE(pumpUntil([&] { return assigner->getState() == PadAssigner::Idle; }, 60000));
    EXPECT_TRUE(out.getChildFile("escape.wav").existsAsFile());
    EXPECT_FALSE(out.getParentDirectory().getChildFile("escape.wav").exists());
    out.deleteRecursively();
}
