// The audio console host: the page set built for each console model (by product id, the
// streaming console's pads by firmware), which page each console mode shows, the active flags
// that decide which console's tree link runs, the back action, and the lockouts.
#include "ConsoleHostRig.h"

#include "ui/console/BravixHomePanel.h"
#include "ui/console/audio_setup/AudioSetupPanel.h"
#include "ui/console/config/DeviceConfigPanel.h"
#include "ui/console/pads/CustomizePadsPage.h"
#include "ui/console/vocalo/VocaloAudioSetup.h"
#include "ui/console/vocalo/VocaloDeviceSettings.h"
#include "ui/kit/LockoutOverlays.h"

#include "ui/kit/Palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <typeinfo>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

namespace {

template <typename T>
std::string typeOf(const std::unique_ptr<T>& p)
{
    if (p == nullptr)
        return "none";
    auto& object = *p;
    const std::string name = typeid(object).name();
    // The mangled name ends with the class name.
    for (const char* known :
         { "BravixHomePanelBravixTamlo", "BravixHomePanelVocalo", "AudioSetupPanelBravix", "AudioSetupPanelTamlo",
           "CustomizePadsPageVocalo_Legacy", "CustomizePadsPageVocalo", "CustomizePadsPageBravix",
           "CustomizePadsPageTamlo", "PadBankPanelVocalo_Legacy", "PadBankPanelVocalo", "PadBankPanelBravix",
           "PadBankPanelTamlo", "VocaloAudioSetup", "PadsFXPageBravix", "PadsFXPageTamlo", "PadsFXPageVocalo",
           "PadsMixerPageBravix", "PadsMixerPageTamlo", "PadsMixerPageVocalo", "BackChannelPageBravix",
           "BackChannelPageTamlo" })
        if (name.size() >= std::strlen(known) && name.compare(name.size() - std::strlen(known), std::string::npos, known) == 0)
            return known;
    return name;
}

class ConsoleHost : public ::testing::Test
{
protected:
    ConsoleHostRig rig;
    std::unique_ptr<BravixSettings> host = rig.makeHost();

    void choose(UID uid) { rig.currentDevice.set(uid); }
};

} // namespace

TEST_F(ConsoleHost, PageSetFollowsTheProductId)
{
    struct Case
    {
        std::int32_t type;
        std::uint16_t productId;
        const char *home, *audioSetup, *streamingSetup, *pads;
    };
    const std::vector<Case> cases {
        { 1, 0x30, "BravixHomePanelBravixTamlo", "AudioSetupPanelBravix", "none", "CustomizePadsPageBravix" },
        { 1, 0x37, "BravixHomePanelBravixTamlo", "AudioSetupPanelBravix", "none", "CustomizePadsPageBravix" },
        { 1, 0x72, "BravixHomePanelBravixTamlo", "AudioSetupPanelBravix", "none", "CustomizePadsPageBravix" },
        { 1, 0x78, "BravixHomePanelBravixTamlo", "AudioSetupPanelBravix", "none", "CustomizePadsPageBravix" },
        { 2, 0x4F, "BravixHomePanelBravixTamlo", "AudioSetupPanelTamlo", "none", "CustomizePadsPageTamlo" },
        { 2, 0x50, "BravixHomePanelBravixTamlo", "AudioSetupPanelTamlo", "none", "CustomizePadsPageTamlo" },
        { 2, 0x73, "BravixHomePanelBravixTamlo", "AudioSetupPanelTamlo", "none", "CustomizePadsPageTamlo" },
        { 2, 0x79, "BravixHomePanelBravixTamlo", "AudioSetupPanelTamlo", "none", "CustomizePadsPageTamlo" },
        { 3, 0x38, "BravixHomePanelVocalo", "none", "VocaloAudioSetup", "CustomizePadsPageVocalo" },
        { 3, 0x55, "BravixHomePanelVocalo", "none", "VocaloAudioSetup", "CustomizePadsPageVocalo" },
        // An id of no console model: a wireless receiver.
        { 7, 0x44, "none", "none", "none", "none" },
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(juce::String::toHexString(c.productId).toStdString());
        const UID uid = rig.plugConsole((int) i, c.type, c.productId);
        choose(uid);
        EXPECT_EQ(host->productId.get(), c.productId);
        EXPECT_EQ(typeOf(host->homePage), c.home);
        EXPECT_EQ(typeOf(host->audioSetupPage), c.audioSetup);
        EXPECT_EQ(typeOf(host->vocaloAudioSetupPage), c.streamingSetup);
        EXPECT_EQ(typeOf(host->padsPage), c.pads);
        for (juce::Component* page : { (juce::Component*) host->homePage.get(), (juce::Component*) host->audioSetupPage.get(),
                                       (juce::Component*) host->vocaloAudioSetupPage.get(), (juce::Component*) host->padsPage.get() })
            if (page != nullptr)
            {
                EXPECT_EQ(page->getParentComponent(), host.get());
                EXPECT_EQ(page->getBounds(), host->getLocalBounds());
            }
    }
    EXPECT_EQ(host->getNumChildComponents(), 6) << "the pages of the earlier consoles are gone";
}

TEST_F(ConsoleHost, StreamingPadsGenerationComparesTheWholeVersion)
{
    struct Case
    {
        HidVersion version;
        const char *pads, *grid;
        int totalPads, banks;
        bool selectorShown;
    };
    const std::vector<Case> cases {
        { { 1, 1, 4 }, "CustomizePadsPageVocalo_Legacy", "PadBankPanelVocalo_Legacy", 8, 2, true },
        { { 1, 1, 5 }, "CustomizePadsPageVocalo", "PadBankPanelVocalo", 64, 16, false },
        { { 1, 0, 9 }, "CustomizePadsPageVocalo_Legacy", "PadBankPanelVocalo_Legacy", 8, 2, true },
        { { 0, 255, 255 }, "CustomizePadsPageVocalo_Legacy", "PadBankPanelVocalo_Legacy", 8, 2, true },
        { { 1, 2, 0 }, "CustomizePadsPageVocalo", "PadBankPanelVocalo", 64, 16, false },
        { { 2, 0, 0 }, "CustomizePadsPageVocalo", "PadBankPanelVocalo", 64, 16, false },
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(std::to_string(c.version.major) + "." + std::to_string(c.version.minor) + "."
                     + std::to_string(c.version.patch));
        choose(rig.plugConsole((int) i, 3, 0x55, c.version));
        ASSERT_NE(host->padsPage, nullptr);
        EXPECT_EQ(typeOf(host->padsPage), c.pads);
        auto& grid = host->padsPage->bankPanel;
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(typeOf(grid), c.grid);
        EXPECT_EQ(grid->padCount, c.totalPads);
        EXPECT_EQ(grid->padsPerBank, 4);
        EXPECT_EQ(grid->bankCount, c.banks) << "every bank reachable";
        ASSERT_NE(grid->presentationSelector, nullptr);
        EXPECT_EQ(grid->presentationSelector->getParentComponent() == grid.get(), c.selectorShown);
        EXPECT_EQ(host->audioSetupPage, nullptr);
        EXPECT_TRUE(host->padsPage->fxPage->inputButtons.isEmpty());
    }
}

TEST_F(ConsoleHost, ModeShowsOnePageOfTheModel)
{
    // Which pages are visible: home, audio setup, streaming audio setup, pads, device
    // configuration panel, streaming device settings.
    struct Case
    {
        std::int32_t type;
        std::uint16_t productId;
        BravixUIMode mode;
        std::string visible;
    };
    const std::vector<Case> cases {
        { 1, 0x30, BravixMain, "H....." },         { 1, 0x30, BravixAudioSetup, ".A...." },
        { 1, 0x30, BravixTransferRecordings, "......" }, { 1, 0x30, BravixPads, "...P.." },
        { 1, 0x30, BravixDeviceConfiguration, "....C." },
        { 2, 0x4F, BravixMain, "H....." },         { 2, 0x4F, BravixAudioSetup, ".A...." },
        { 2, 0x4F, BravixTransferRecordings, "......" }, { 2, 0x4F, BravixPads, "...P.." },
        { 2, 0x4F, BravixDeviceConfiguration, "....C." },
        { 3, 0x38, BravixMain, "H....." },         { 3, 0x38, BravixAudioSetup, "..S..." },
        { 3, 0x38, BravixTransferRecordings, "......" }, { 3, 0x38, BravixPads, "...P.." },
        { 3, 0x38, BravixDeviceConfiguration, ".....V" },
        { 7, 0x44, BravixMain, "......" },         { 7, 0x44, BravixDeviceConfiguration, "......" },
    };
    std::map<std::uint16_t, UID> plugged;
    int configTabEmissions = 0, configPageEmissions = 0;
    sigslot::scoped_connection tabSeen = rig.configTab.changed.connect([&](ConfigTabType) { ++configTabEmissions; });
    sigslot::scoped_connection pageSeen
        = rig.configButton.changed.connect([&](ConfigButtonType) { ++configPageEmissions; });
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String::toHexString(c.productId).toStdString() + " mode " + std::to_string((int) c.mode));
        if (plugged.count(c.productId) == 0)
            plugged[c.productId] = rig.plugConsole((int) plugged.size(), c.type, c.productId);
        rig.uiMode.set(BravixMain);
        choose(plugged[c.productId]);
        configTabEmissions = configPageEmissions = 0;
        rig.uiMode.set(c.mode);
        const auto shown = [](const juce::Component* page, char letter) {
            return page != nullptr && page->isVisible() ? letter : '.';
        };
        const std::string visible { shown(host->homePage.get(), 'H'),
                                    shown(host->audioSetupPage.get(), 'A'),
                                    shown(host->vocaloAudioSetupPage.get(), 'S'),
                                    shown(host->padsPage.get(), 'P'),
                                    shown(host->deviceConfigPanel.get(), 'C'),
                                    shown(host->vocaloDeviceSettings.get(), 'V') };
        EXPECT_EQ(visible, c.visible);
        EXPECT_EQ(host->deviceConfigPanel->panelShown.get(), host->deviceConfigPanel->isVisible());
        if (host->vocaloAudioSetupPage != nullptr)
        {
            EXPECT_EQ(host->vocaloAudioSetupPage->isShown.get(), host->vocaloAudioSetupPage->isVisible());
        }
        const bool panelAsked = c.visible[4] == 'C';
        EXPECT_EQ(configTabEmissions, panelAsked ? 1 : 0) << "the panel shows its tab and page again";
        EXPECT_EQ(configPageEmissions, panelAsked ? 1 : 0);
    }
}

TEST_F(ConsoleHost, ShownFlagReappliesTheMode)
{
    choose(rig.plugConsole(0, 1, 0x30));
    rig.uiMode.set(BravixPads);
    host->padsPage->setVisible(false);
    host->isShown.set(true);
    EXPECT_TRUE(host->padsPage->isVisible());
}

TEST_F(ConsoleHost, OnlyTheChosenConsoleIsActive)
{
    const UID first = rig.plugConsole(0, 1, 0x30);
    const UID second = rig.plugConsole(1, 1, 0x37);
    const UID receiver = rig.plugConsole(2, 7, 0x44);
    // A console the session holds without a HID description (found on the network).
    const UID networked(3, 77);
    rig.Hold(3, networked);

    struct Step
    {
        UID chosen;
        bool first, second, receiver;
        bool pages;
    };
    for (const auto& step : std::vector<Step> { { first, true, false, false, true },
                                                { second, false, true, false, true },
                                                { first, true, false, false, true },
                                                { receiver, false, false, true, false },
                                                { second, false, true, false, true },
                                                // No HID description: the flags stay as they were.
                                                { networked, false, true, false, false } })
    {
        choose(step.chosen);
        EXPECT_EQ(rig.link(first).commsActive.get(), step.first);
        EXPECT_EQ(rig.link(second).commsActive.get(), step.second);
        EXPECT_EQ(rig.link(receiver).commsActive.get(), step.receiver);
        EXPECT_EQ(host->homePage != nullptr, step.pages);
    }
    // Without a page set no mode shows anything.
    rig.uiMode.set(BravixDeviceConfiguration);
    EXPECT_FALSE(host->deviceConfigPanel->isVisible());
    EXPECT_FALSE(host->vocaloDeviceSettings->isVisible());
}

TEST_F(ConsoleHost, DeviceWithoutDescriptionLeavesNoConfigurationUp)
{
    choose(rig.plugConsole(0, 1, 0x30));
    rig.uiMode.set(BravixDeviceConfiguration);
    ASSERT_TRUE(host->deviceConfigPanel->isVisible());
    choose(UID(3, 77));
    EXPECT_FALSE(host->deviceConfigPanel->isVisible());
    EXPECT_FALSE(host->deviceConfigPanel->panelShown.get());
    EXPECT_FALSE(host->vocaloDeviceSettings->isVisible());
}

TEST_F(ConsoleHost, PagesOfAStreamingConsoleHearNothingOnceRebuilt)
{
    ASSERT_TRUE(rig.syncConsole());
    choose(rig.plugConsole(0, 3, 0x55, { 1, 1, 4 }));
    choose(rig.plugConsole(1, 3, 0x55, { 1, 2, 0 }));
    choose(rig.plugConsole(2, 1, 0x30));
    auto& presenter = rig.views.miscSystem->presenterMode;
    presenter.set(! presenter.get());
    presenter.set(! presenter.get());
    EXPECT_EQ(host->homePage != nullptr, true);
}

TEST_F(ConsoleHost, BackLeavesTransferModeOnlyFromTransferAndPads)
{
    const UID console = rig.plugConsole(0, 1, 0x30);
    choose(console);
    int leftTransfer = 0, leftPads = 0;
    sigslot::scoped_connection a = rig.leaveTransferSignal.connect([&] { ++leftTransfer; });
    sigslot::scoped_connection b = host->leavePadsSignal.connect([&] { ++leftPads; });

    struct Case
    {
        BravixUIMode mode;
        int transfer, pads;
        int multiModeAfter;
    };
    for (const auto& c : std::vector<Case> { { BravixMain, 0, 0, 2 },
                                             { BravixAudioSetup, 0, 0, 2 },
                                             { BravixTransferRecordings, 1, 0, 0 },
                                             { BravixPads, 0, 1, 0 },
                                             { BravixDeviceConfiguration, 0, 0, 2 } })
    {
        SCOPED_TRACE((int) c.mode);
        rig.uiMode.set(c.mode);
        rig.link(console).outputMultiMode.set(OutputMultiModeType(2));
        host->deviceConfigPanel->panelShown.set(true);
        leftTransfer = leftPads = 0;
        rig.backSignal();
        EXPECT_FALSE(host->deviceConfigPanel->panelShown.get());
        EXPECT_EQ(leftTransfer, c.transfer);
        EXPECT_EQ(leftPads, c.pads);
        EXPECT_EQ((int) rig.link(console).outputMultiMode.get(), c.multiModeAfter);
    }

    // A console that is gone: its default record takes the write, no device does.
    choose(UID(1, 999));
    rig.uiMode.set(BravixPads);
    rig.backSignal();
    EXPECT_EQ((int) rig.link(console).outputMultiMode.get(), 2);
}

TEST_F(ConsoleHost, RecordingLockoutIsEvaluatedOnceTheConsoleIsConnected)
{
    rig.console.state.appendChild(juce::ValueTree("RECORDER").setProperty("recordState", 1, nullptr), nullptr);
    rig.fillConsoleDefaults();
    ASSERT_TRUE(rig.syncConsole());
    int lockoutSignals = 0;
    sigslot::scoped_connection seen = rig.recordingLockoutSignal.connect([&](bool) { ++lockoutSignals; });

    // Connected before the page set is built: evaluated at once.
    const UID before = rig.plugConsole(0, 1, 0x30);
    rig.link(before).fullSync.set(true);
    choose(before);
    EXPECT_EQ(lockoutSignals, 1);
    EXPECT_TRUE(host->recordingLockout->isVisible());

    // Connected after: evaluated when the flag comes up, not before.
    host->recordingLockout->show(false);
    const UID after = rig.plugConsole(1, 1, 0x37);
    choose(after);
    EXPECT_EQ(lockoutSignals, 1);
    EXPECT_FALSE(host->recordingLockout->isVisible());
    rig.link(after).fullSync.set(true);
    EXPECT_EQ(lockoutSignals, 2);
    EXPECT_TRUE(host->recordingLockout->isVisible());

    // The earlier console's flag no longer reaches the host.
    rig.link(before).fullSync.set(false);
    rig.link(before).fullSync.set(true);
    EXPECT_EQ(lockoutSignals, 2);
}

TEST_F(ConsoleHost, LockoutsFollowTheConsole)
{
    rig.console.state.appendChild(juce::ValueTree("RECORDER").setProperty("recordState", 0, nullptr), nullptr);
    rig.console.state.appendChild(juce::ValueTree("PADRECORDER").setProperty("padRecordState", 0, nullptr), nullptr);
    rig.console.state.appendChild(juce::ValueTree("SHOWCONTROL")
                                      .setProperty("showControlImport", -1, nullptr)
                                      .setProperty("showControlLockoutTessiv", false, nullptr),
                                  nullptr);
    rig.fillConsoleDefaults();
    ASSERT_TRUE(rig.syncConsole());
    int lockoutSignals = 0;
    sigslot::scoped_connection seen = rig.recordingLockoutSignal.connect([&](bool on) {
        EXPECT_FALSE(on);
        ++lockoutSignals;
    });
    auto console = [&](const char* node, const char* name, juce::var value) {
        rig.console.state.getChildWithName(node).setProperty(name, value, nullptr);
    };
    const auto arrived = [&](const char* node, const char* name, const juce::var& value) {
        return pumpUntil([&] {
            const auto& t = rig.session->syncClient->tree;
            return t.isValid() && t.getChildWithName(node)[name] == value;
        });
    };

    struct RecordCase
    {
        int recordState, padRecordState;
        bool shown;
    };
    for (const auto& c : std::vector<RecordCase> { { 1, 0, true }, { 2, 5, true }, { 0, 0, false }, { 3, 0, false },
                                                   { 0, 5, true }, { 2, 0, true }, { 3, 1, true }, { 0, 0, false } })
    {
        SCOPED_TRACE(std::to_string(c.recordState) + "/" + std::to_string(c.padRecordState));
        lockoutSignals = 0;
        console("PADRECORDER", "padRecordState", c.padRecordState);
        ASSERT_TRUE(arrived("PADRECORDER", "padRecordState", c.padRecordState));
        console("RECORDER", "recordState", c.recordState);
        ASSERT_TRUE(arrived("RECORDER", "recordState", c.recordState));
        EXPECT_EQ(host->recordingLockout->isVisible(), c.shown);
        if (c.shown)
        {
            EXPECT_GE(lockoutSignals, 1) << "every evaluation that finds it on says so";
        }
    }

    struct ShowCase
    {
        const char* name;
        juce::var value;
        bool importShown, exportShown;
    };
    for (const auto& c : std::vector<ShowCase> { { "showControlImport", 0, true, false },
                                                 { "showControlImport", 3, true, false },
                                                 { "showControlImport", -1, false, false },
                                                 { "showControlLockoutTessiv", true, false, true },
                                                 { "showControlExport", true, false, true },
                                                 { "showControlUpdating", true, false, true },
                                                 { "showControlDelete", 2, false, true },
                                                 { "showControlExportImport", 2, false, true },
                                                 { "showControlLockoutTessiv", false, false, false } })
    {
        SCOPED_TRACE(std::string(c.name) + " " + c.value.toString().toStdString());
        console("SHOWCONTROL", c.name, c.value);
        ASSERT_TRUE(arrived("SHOWCONTROL", c.name, c.value));
        EXPECT_EQ(host->showImportLockout->isVisible(), c.importShown);
        EXPECT_EQ(host->showExportLockout->isVisible(), c.exportShown);
        EXPECT_FALSE(host->showCreationLockout->isVisible());
    }
}

TEST_F(ConsoleHost, LargeAndCompactPageSetsAreAssembled)
{
    struct Case
    {
        std::int32_t type;
        std::uint16_t productId;
        const char* name;
        int perBank, totalPads, effectsButtons;
        const char *grid, *effects, *mixer, *backChannel;
    };
    for (const auto& c : std::vector<Case> {
             { 1, 0x30, "Bravix", 8, 64, 4, "PadBankPanelBravix", "PadsFXPageBravix", "PadsMixerPageBravix",
               "BackChannelPageBravix" },
             { 2, 0x4F, "Tamlo", 6, 48, 2, "PadBankPanelTamlo", "PadsFXPageTamlo", "PadsMixerPageTamlo",
               "BackChannelPageTamlo" } })
    {
        SCOPED_TRACE(c.name);
        choose(rig.plugConsole(c.type - 1, c.type, c.productId));
        auto& setup = *host->audioSetupPage;
        EXPECT_EQ(setup.strips.size(), 9u);
        EXPECT_EQ(setup.sources.size(), 13u);
        for (auto& child : setup.strips)
            EXPECT_TRUE(child->isVisible() && child->getParentComponent() == &setup);

        auto& pads = *host->padsPage;
        EXPECT_EQ(pads.padsPerBank, c.perBank);
        EXPECT_FALSE(pads.effectInputFlag);
        EXPECT_EQ(pads.modeOverlay->continueButton.getDescription(),
                  juce::String("Continue: Your ") + c.name + " will be placed into Transfer Mode.");
        EXPECT_EQ(pads.modeOverlay->message, juce::String("Your ") + c.name + " will be\n placed into Transfer Mode");

        ASSERT_NE(pads.bankPanel, nullptr);
        EXPECT_EQ(typeOf(pads.bankPanel), c.grid);
        EXPECT_EQ(pads.bankPanel->padCount, c.totalPads);
        EXPECT_EQ(pads.bankPanel->padsPerBank, c.perBank);
        EXPECT_EQ(pads.bankPanel->bankCount, 8) << "banks 0 to 7";
        EXPECT_TRUE(pads.bankPanel->isVisible());
        pads.bankPanel->padClicked(5);
        EXPECT_EQ(rig.selectedPad.get(), 5) << "the grid's choice reaches the page";

        ASSERT_NE(pads.fxPage, nullptr);
        EXPECT_EQ(typeOf(pads.fxPage), c.effects);
        EXPECT_FALSE(pads.fxPage->isVisible());
        ASSERT_EQ(pads.fxPage->inputButtons.size(), c.effectsButtons);
        for (int i = 0; i < c.effectsButtons; ++i)
        {
            auto* button = pads.fxPage->inputButtons[i];
            EXPECT_EQ(button->getDescription(), "Input " + juce::String(i + 1) + " effects");
            EXPECT_TRUE(button->isVisible());
            EXPECT_EQ(button->getParentComponent(), pads.fxPage.get());
        }

        ASSERT_NE(pads.mixerPage, nullptr);
        EXPECT_EQ(typeOf(pads.mixerPage), c.mixer);
        EXPECT_FALSE(pads.mixerPage->isVisible());
        auto* mixer = dynamic_cast<PadsMixerPageBravixTamlo*>(pads.mixerPage.get());
        ASSERT_NE(mixer, nullptr);
        ASSERT_NE(mixer->backChannelPage, nullptr);
        EXPECT_EQ(typeOf(mixer->backChannelPage), c.backChannel);
        EXPECT_EQ(mixer->backChannelPage->getParentComponent(), mixer);
        auto& channels = mixer->backChannelPage->channelButtons;
        ASSERT_EQ((int) channels.size(), c.effectsButtons);
        for (size_t i = 0; i < channels.size(); ++i)
            EXPECT_EQ(channels[i]->background, paletteColour(i == 0 ? 112 : 118)) << "channel button " << i << " on";
    }
}

TEST_F(ConsoleHost, DestroyedHostHearsNothingMore)
{
    rig.console.state.appendChild(juce::ValueTree("RECORDER").setProperty("recordState", 0, nullptr), nullptr);
    ASSERT_TRUE(rig.syncConsole());
    const UID console = rig.plugConsole(0, 1, 0x30);
    choose(console);
    int lockoutSignals = 0;
    sigslot::scoped_connection seen = rig.recordingLockoutSignal.connect([&](bool) { ++lockoutSignals; });
    host.reset();
    rig.views.recorder->recordState.set(1);
    rig.link(console).fullSync.set(true);
    rig.uiMode.set(BravixPads);
    rig.backSignal();
    rig.currentDevice.set(BaseSessionInfo::noDevice);
    EXPECT_EQ(lockoutSignals, 0);
}
