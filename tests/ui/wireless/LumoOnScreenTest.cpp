// The second-generation receiver's gain presets as a user adds one: the whole application under
// openbox, the simulated receiver (in its camera-preset gain mode) chosen with a click on its
// tile, the preset button, the popover's add button, "Custom", a typed name and "Add" clicked
// with xdotool; the receiver then holds the new preset, and jq reads it from the receiver's
// preset file in the settings folder.
#include "devices/wireless/WirelessGainPresets.h"
#include "session/LumoCameraPresets.h"
#include "transport/QuorVendorId.h"
#include "ui/wireless/LumoGainPresetsPopover.h"
#include "ui/wireless/LumoSettings.h"
#include "ui/wireless/WirelessStorage.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/PopupMenus.h"
#include "support/RunTool.h"
#include "support/SimulatedWirelessDevice.h"
#include "support/Tools.h"
#include "support/WirelessGestures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace tessiv::test;

namespace {

constexpr const char* lumoReceiverSerial = "LUMO-RX-1";
constexpr const char* lumoTransmitterSerial = "LUMO-TX-G";
constexpr std::uint8_t gainCommand = 5;
constexpr std::uint8_t presetCommand = 8;

// Points XDG_CONFIG_HOME, where the preset files live, at a folder of the test's own.
class ConfigHome
{
public:
    ConfigHome()
    {
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            saved = old;
        ::setenv("XDG_CONFIG_HOME", folder.get().getFullPathName().toRawUTF8(), 1);
        (folder / "QUOR").createDirectory();
    }
    ~ConfigHome()
    {
        if (saved.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    }
    juce::File presetFolder() const { return folder / "QUOR"; }

private:
    TemporaryFolder folder;
    std::string saved;
};

} // namespace

TEST(LumoOnScreen, AUserPresetAddedThroughThePopoverReachesTheReceiverAndItsFile)
{
    if (! runOnOwnDisplay(true))
        return;
    ConfigHome config;
    AppOnScreen app;
    auto& receiver = app.plug<SimulatedWirelessDevice>({ QuorVendorId, 42, lumoReceiverSerial, "lumo-rx-1", 99 });
    receiver.setReportOneAnswer(54, 0);
    receiver.setReportOneAnswer(119, 1);
    // Camera-preset gain mode on preset 0, the receiver's default preset and one more.
    receiver.setValue(gainCommand, { 2, 0 });
    receiver.setPreset(0, 6, "LUMO2");
    receiver.setPreset(1, 3, "STAGE");
    for (int i = 2; i < 10; ++i)
        receiver.setPreset(i, 255, "");
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent(lumoReceiverSerial));

    auto* page = app.shownPage<LumoSettings>();
    ASSERT_NE(page, nullptr) << "the host shows no second-generation page";
    auto& info = app.engine().session->FindDevice(page->target.get()).info;
    ASSERT_TRUE(pollWhilePumping([&] { return page->presetGainButton.isShowing() && page->presetGainButton.getButtonText() == "LUMO2"; }))
        << "the preset button shows \"" << page->presetGainButton.getButtonText() << "\"; the screen is in "
        << app.screenshot("no-preset-button").getFullPathName();
    ASSERT_EQ(gainPresetsInUse(info.gainPresets.get()), 2);

    // The preset button opens the popover beside it.
    app.click(page->presetGainButton);
    auto& popover = page->gainPresetsPopover;
    juce::CallOutBox* box = nullptr;
    ASSERT_TRUE(pollWhilePumping([&] {
        box = popover.findParentComponentOfClass<juce::CallOutBox>();
        return box != nullptr && popover.addButton.isShowing();
    })) << "no popover; the screen is in " << app.screenshot("no-popover").getFullPathName();
    ASSERT_TRUE(app.x.settled(*box));
    EXPECT_EQ(popover.getHeight(), 3 * 53);

    // "Add" opens the editor window.
    app.x.click(popover.addButton);
    auto& window = *popover.window;
    auto& editor = *window.editor;
    ASSERT_TRUE(pollWhilePumping([&] { return window.isShowing() && app.x.mapped(window); }))
        << "no editor; the screen is in " << app.screenshot("no-editor").getFullPathName();
    ASSERT_TRUE(app.x.settled(window));
    EXPECT_TRUE(editor.promptLabel.isShowing());

    // Escape leaves the editor open.
    app.x.press(window, "Escape");
    pumpMessages(200);
    EXPECT_TRUE(window.isShowing());
    EXPECT_TRUE(app.x.mapped(window));

    // "Custom" from the maker list: the list's last entry.
    app.x.click(editor.manufacturerBox);
    ASSERT_TRUE(pollWhilePumping([&] { return editor.manufacturerBox.isPopupActive(); })) << "the maker list did not open";
    app.x.run({ app.x.xdotool, "key", "--clearmodifiers", "Up" });
    app.x.run({ app.x.xdotool, "key", "--clearmodifiers", "Return" });
    ASSERT_TRUE(pollWhilePumping([&] { return editor.customPanel.isShowing(); }))
        << "the custom fields did not come; the screen is in " << app.screenshot("no-custom").getFullPathName();
    EXPECT_EQ(editor.thirdButton.getButtonText(), "Add");
    EXPECT_FALSE(editor.thirdButton.isEnabled());

    // A click on the name field opens it; the name is typed, its sixth letter refused.
    app.x.click(editor.customPanel.nameLabel);
    ASSERT_TRUE(pollWhilePumping([&] { return editor.customPanel.nameLabel.getCurrentTextEditor() != nullptr; }));
    app.x.run({ app.x.xdotool, "type", "--delay", "60", "cam1xy" });
    // The field tells of its change from the message loop, after the text is in it.
    ASSERT_TRUE(pollWhilePumping([&] { return editor.customPanel.NameText() == "cam1x" && editor.thirdButton.isEnabled(); }))
        << "the name field holds \"" << editor.customPanel.NameText() << "\", \"Add\" "
        << (editor.thirdButton.isEnabled() ? "enabled" : "disabled");
    app.x.click(editor.thirdButton);

    // The receiver holds the new preset at the next index, and it is the active one.
    ASSERT_TRUE(pollWhilePumping([&] {
        const auto v = receiver.value(presetCommand, 2);
        return v.size() == 7 && v[1] == 6 && std::string(v.begin() + 2, v.end()) == std::string("CAM1X", 5);
    })) << "the receiver's preset 2 is not CAM1X at step 6";
    EXPECT_EQ(info.gainPresets.get()[2].name, "CAM1X");
    EXPECT_EQ(info.gainPresets.get()[2].description, "User-created preset");
    EXPECT_TRUE(pollWhilePumping([&] {
        const auto v = receiver.value(gainCommand);
        return v.size() >= 2 && v[0] == 2 && v[1] == 2;
    }))
        << "the receiver's active preset is not 2";
    EXPECT_FALSE(window.isShowing());
    // The popover comes back at the same place with the new row.
    EXPECT_TRUE(pollWhilePumping([&] {
        return popover.findParentComponentOfClass<juce::CallOutBox>() != nullptr && popover.isShowing()
               && popover.getHeight() == 4 * 53;
    }));
    EXPECT_EQ(page->presetGainButton.getButtonText(), "CAM1X");

    // The preset file says the same, read with jq.
    const auto file = WirelessGainPresets::PresetFileFor(config.presetFolder(), lumoReceiverSerial);
    ASSERT_TRUE(pollWhilePumping([&] { return file.existsAsFile(); })) << file.getFullPathName();
    int exitCode = -1;
    const auto jq = runTool({ "jq", "-r", "[.Presets.value2.value0, .Presets.value2.value1, .Presets.value2.value2] | @tsv",
                              file.getFullPathName() },
                            &exitCode);
    EXPECT_EQ(exitCode, 0) << jq;
    EXPECT_EQ(jq.trim(), "true\t6\tCAM1X");

    if (auto* open = popover.findParentComponentOfClass<juce::CallOutBox>())
        open->exitModalState(0);
}

// What one click on the second-generation pages writes, as the device receives it (the receiver's
// presets, a camera preset from the built-in table added and removed among them, then the transmitter's page with
// its storage panel's recording format):
// the application started once, the receiver chosen by a click on its tile, and each control of
// the table clicked with xdotool in turn, on the state the rows before it left; each row's writes (the reads the application polls with left aside) compared
// with the table: command and value bytes, in order, each as often as the click sends it.
TEST(LumoOnScreen, EachClickWritesItsCommandsOnce)
{
    if (! runOnOwnDisplay(true))
        return;
    ConfigHome config;
    AppOnScreen app;
    auto& receiver = app.plug<SimulatedWirelessDevice>({ QuorVendorId, 42, lumoReceiverSerial, "lumo-rx-1", 99 });
    receiver.setReportOneAnswer(54, 0);
    receiver.setReportOneAnswer(119, 1);
    // Fine gain mode at 7 (coarse 2 when converted), back light off, split channels with the
    // safety channel off, the function button on "none".
    receiver.setValue(gainCommand, { 1, 7 });
    receiver.setValue(4, { 0 });
    receiver.setValue(6, { 0 });
    receiver.setValue(7, { 0 });
    receiver.setValue(10, { 0 });
    for (int i = 0; i < 10; ++i)
        receiver.setPreset(i, 255, "");
    receiver.setPreset(0, 6, "LUMO2");
    receiver.setPreset(1, 3, "STAGE");
    receiver.loadTypicalAnswers();
    auto& transmitter = app.plug<SimulatedWirelessDevice>({ QuorVendorId, 41, lumoTransmitterSerial, "lumo-tx-g", 99 });
    transmitter.loadTypicalAnswers();
    ASSERT_TRUE(app.start());
    // Both tiles in the list before a click on one: a tile that comes later moves the others.
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto* serial : { lumoReceiverSerial, lumoTransmitterSerial })
            if (app.uidOf(serial) == BaseSessionInfo::noDevice || app.tileOf(app.uidOf(serial)) == nullptr)
                return false;
        return true;
    }, 20000)) << app.presentDevices();
    pumpMessages(300);

    const auto clickOn = [&](juce::Component& c) {
        ASSERT_TRUE(pollWhilePumping([&] { return c.isShowing() && c.isEnabled(); }))
            << "not on show; the screen is in " << app.screenshot("lumo-gestures-hidden").getFullPathName();
        app.click(c);
    };

    // The receiver's page.
    ASSERT_TRUE(app.makeCurrent(lumoReceiverSerial));
    auto* page = app.shownPage<LumoSettings>();
    ASSERT_NE(page, nullptr) << "the host shows no second-generation page";
    auto& info = app.engine().session->FindDevice(page->target.get()).info;
    ASSERT_TRUE(pollWhilePumping([&] {
        return page->gainModeButton.isShowing() && info.outputGainMode.get() == WirelessDevice::OutputGainMode::manual;
    })) << app.screenshot("lumo-gestures-no-page").getFullPathName();
    pumpMessages(300);

    // A press on the fine gain's left half steps down, on its right half up.
    const auto fineGainHalf = [&](int side) {
        auto& b = page->fineGainButton;
        ASSERT_TRUE(pollWhilePumping([&] { return b.isShowing(); }));
        app.x.clickAt(app.screenCentreOf(b) + juce::Point<int>(side * b.getWidth() / 4, 0));
    };
    WirelessControls receiverControls(app, "lumo-gestures");
    // A click on a preset's row of the popover makes it the active one.
    const auto presetRow = [&](int row) { receiverControls.choosePreset(page->presetGainButton, page->gainPresetsPopover, row); };
    // The editor of a preset, from the "●●●" of its row in the popover (open already, as the
    // editor leaves it, or opened by the preset button).
    auto& popover = page->gainPresetsPopover;
    const auto openBox = [&] { return popover.findParentComponentOfClass<juce::CallOutBox>(); };
    const auto editPreset = [&](int row) {
        if (openBox() == nullptr)
            clickOn(page->presetGainButton);
        LumoGainPresetListEntry* preset = nullptr;
        ASSERT_TRUE(pollWhilePumping([&] {
            preset = dynamic_cast<LumoGainPresetListEntry*>(popover.list.listBox.getComponentForRowNumber(row));
            return preset != nullptr && preset->moreButton.isShowing() && openBox() != nullptr;
        })) << "no popover row; the screen is in " << app.screenshot("lumo-gestures-no-row").getFullPathName();
        ASSERT_TRUE(app.x.settled(*openBox()));
        app.click(preset->moreButton);
        auto& window = *popover.window;
        ASSERT_TRUE(pollWhilePumping([&] { return window.isShowing() && app.x.mapped(window); }))
            << "no editor; the screen is in " << app.screenshot("lumo-gestures-no-editor").getFullPathName();
        ASSERT_TRUE(app.x.settled(window));
    };
    const auto renamePreset = [&](const char* typed) {
        auto& editor = *popover.window->editor;
        app.x.click(editor.customPanel.nameLabel);
        ASSERT_TRUE(pollWhilePumping([&] { return editor.customPanel.nameLabel.getCurrentTextEditor() != nullptr; }));
        app.x.run({ app.x.xdotool, "key", "--clearmodifiers", "ctrl+a" });
        app.x.run({ app.x.xdotool, "type", "--delay", "60", typed });
        ASSERT_TRUE(pollWhilePumping([&] { return editor.thirdButton.isEnabled() && editor.thirdButton.getButtonText() == "Save"; }))
            << "the name field holds \"" << editor.customPanel.NameText() << "\"";
    };
    const auto closePopover = [&] {
        ASSERT_TRUE(pollWhilePumping([&] { return openBox() != nullptr; }));
        app.x.press(*openBox(), "Escape");
        ASSERT_TRUE(pollWhilePumping([&] { return openBox() == nullptr; })) << "the popover stayed";
    };
    // Every preset change writes the receiver's ten presets in index order; unused ones as 255.
    const auto tenPresets = [](std::vector<std::vector<int>> used) {
        WirelessWrites writes;
        for (int i = 0; i < 10; ++i)
        {
            std::vector<int> w { presetCommand, i };
            if (i < (int) used.size())
                w.insert(w.end(), used[(std::size_t) i].begin(), used[(std::size_t) i].end());
            else
                w.push_back(255);
            writes.push_back(w);
        }
        return writes;
    };
    const std::vector<int> lumo2 { 6, 'L', 'U', 'M', 'O', '2' };
    // Saved, the preset is chosen again (even though it was the active one), so that the
    // receiver takes its new level.
    auto saved = tenPresets({ lumo2, { 3, 'S', 'T', 'A', 'G', '2' } });
    saved.push_back({ gainCommand, 2, 1 });
    auto deleted = tenPresets({ lumo2 });
    deleted.push_back({ gainCommand, 2, 0 });
    // Item `index` of a list, by the pointer: the list may open under the pointer, which then
    // highlights an item, so the keyboard's first step does not always land on the same one.
    const auto pickFromList = [&](juce::ComboBox& box, std::size_t index) {
        juce::Component* list = nullptr;
        const auto open = [&] { return (list = shownPopupMenu()) != nullptr && app.x.mapped(*list); };
        // The first click in a window freshly shown beside a call-out box can go to closing the
        // box; the list then stays shut and the user clicks again.
        for (int clicks = 0; clicks < 3 && ! open(); ++clicks)
        {
            clickOn(box);
            if (::testing::Test::HasFatalFailure())
                return;
            pollWhilePumping(open, 3000);
        }
        ASSERT_TRUE(pollWhilePumping(open))
            << "the list did not open; the screen is in " << app.screenshot("lumo-gestures-no-list").getFullPathName();
        const auto items = menuItems(*list);
        ASSERT_LT(index, items.size());
        const auto at = items[index]->getScreenBounds().getCentre();
        // A click that a loaded display lost leaves the list up, unanswered: the user clicks again.
        for (int clicks = 0; clicks < 3 && shownPopupMenu() != nullptr; ++clicks)
        {
            app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
            ASSERT_TRUE(pollWhilePumping([&] { return (list = shownPopupMenu()) != nullptr && highlightsAnItem(*list); }));
            app.x.run({ app.x.xdotool, "click", "1" });
            pollWhilePumping([&] { return shownPopupMenu() == nullptr; }, 5000);
        }
        ASSERT_TRUE(pollWhilePumping([&] { return shownPopupMenu() == nullptr; })) << "the list stayed open";
    };
    // A camera preset: a maker from the editor's list, its first model, "Next" (which writes
    // nothing), then "Add": the preset the model's row of the built-in table gives (its level and
    // name) is added after LUMO2 and chosen.
    const auto chooseCamera = [&] {
        if (openBox() == nullptr)
            clickOn(page->presetGainButton);
        ASSERT_TRUE(pollWhilePumping([&] { return openBox() != nullptr && popover.addButton.isShowing(); }));
        ASSERT_TRUE(app.x.settled(*openBox()));
        app.click(popover.addButton);
        auto& window = *popover.window;
        auto& editor = *window.editor;
        ASSERT_TRUE(pollWhilePumping([&] { return window.isShowing() && app.x.mapped(window); }))
            << "no editor; the screen is in " << app.screenshot("lumo-gestures-no-camera-editor").getFullPathName();
        ASSERT_TRUE(app.x.settled(window));
        pickFromList(editor.manufacturerBox, 0);
        // The model list's first row (the list draws its rows itself: no component per row).
        auto& models = editor.modelList.listBox;
        ASSERT_TRUE(pollWhilePumping([&] { return models.isShowing() && editor.modelList.getNumRows() > 0; }))
            << "no models for \"" << editor.manufacturerBox.getText() << "\"; the screen is in "
            << app.screenshot("lumo-gestures-no-models").getFullPathName();
        app.x.clickAt(models.getScreenPosition() + models.getRowPosition(0, true).getCentre());
        ASSERT_TRUE(pollWhilePumping([&] { return editor.modelList.selectedModel.isNotEmpty() && editor.thirdButton.isEnabled(); }));
        clickOn(editor.thirdButton);
        ASSERT_TRUE(pollWhilePumping([&] { return editor.thirdButton.getButtonText() == "Add" && editor.modelLink.isShowing(); }));
    };
    const auto closePopoverIfOpen = [&] {
        if (openBox() == nullptr)
            return;
        app.x.press(*openBox(), "Escape");
        ASSERT_TRUE(pollWhilePumping([&] { return openBox() == nullptr; })) << "the popover stayed";
    };
    // A walk that stops leaves no call-out box open behind it.
    const auto closeBox = [&] {
        if (auto* open = page->gainPresetsPopover.findParentComponentOfClass<juce::CallOutBox>())
            open->exitModalState(0);
    };
    if (! expectWirelessGestures(app, receiver,
               {
                   { "Gain Mode: fine to camera preset", [&] { clickOn(page->gainModeButton); }, { { gainCommand, 2, 0 } } },
                   { "the preset popover, its second row", [&] { presetRow(1); }, { { gainCommand, 2, 1 } } },
                   // The active preset renamed in its editor: the ten presets, then the preset chosen.
                   { "preset editor: the second renamed, Save",
                     [&] {
                         editPreset(1);
                         renamePreset("stag2");
                         clickOn(popover.window->editor->thirdButton);
                     },
                     saved },
                   // Deleted: the ten presets without it, and the one before it active.
                   { "preset editor: the second deleted",
                     [&] {
                         editPreset(1);
                         clickOn(popover.window->editor->secondButton);
                     },
                     deleted },
                   { "the popover closed with Escape", [&] { closePopover(); }, {} },
                   { "a camera preset: a maker, its first model, Next", [&] { chooseCamera(); }, {} },
               }))
        return closeBox();

    // The row of the built-in table for the camera chosen: the level and the name it gives.
    const auto& cameras = *app.engine().session->cameraPresets;
    auto& editor = *popover.window->editor;
    std::vector<int> camera;
    for (const auto& row : cameras.getRows())
        if (row[0] == editor.manufacturerBox.getText() && row[1] == editor.modelList.selectedModel && camera.empty())
        {
            camera.push_back(gainPresetIndexFromText(row[4]));
            for (auto c : row[2])
                camera.push_back((int) c);
        }
    ASSERT_FALSE(camera.empty()) << "no row for " << editor.manufacturerBox.getText() << " " << editor.modelList.selectedModel;
    auto cameraAdded = tenPresets({ lumo2, camera });
    cameraAdded.push_back({ gainCommand, 2, 1 });
    auto cameraRemoved = tenPresets({ lumo2 });
    cameraRemoved.push_back({ gainCommand, 2, 0 });
    expectWirelessGestures(app, receiver,
               {
                   { "the camera preset added", [&] { clickOn(editor.thirdButton); }, cameraAdded },
                   { "the popover closed, if the editor left it open", [&] { closePopoverIfOpen(); }, {} },
                   { "the preset popover, its first row", [&] { presetRow(0); }, { { gainCommand, 2, 0 } } },
                   { "the popover closed again, if the row left it open", [&] { closePopoverIfOpen(); }, {} },
                   // The camera preset removed in its editor: the ten presets without it, and the
                   // first still active.
                   { "preset editor: the camera preset removed",
                     [&] {
                         editPreset(1);
                         auto& remove = popover.window->editor->thirdButton;
                         ASSERT_EQ(remove.getButtonText(), "Remove");
                         clickOn(remove);
                     },
                     cameraRemoved },
                   { "the popover closed, if the editor left it open", [&] { closePopoverIfOpen(); }, {} },
                   { "Gain Mode: camera preset to coarse", [&] { clickOn(page->gainModeButton); }, { { gainCommand, 0, 2 } } },
                   { "coarse Gain: high to low", [&] { clickOn(page->coarseGainButton); }, { { gainCommand, 0, 0 } } },
                   { "coarse Gain: low to mid", [&] { clickOn(page->coarseGainButton); }, { { gainCommand, 0, 1 } } },
                   { "Gain Mode: coarse to fine", [&] { clickOn(page->gainModeButton); }, { { gainCommand, 1, 6 } } },
                   { "fine Gain, its left half", [&] { fineGainHalf(-1); }, { { gainCommand, 1, 5 } } },
                   { "fine Gain, its right half", [&] { fineGainHalf(1); }, { { gainCommand, 1, 6 } } },
                   { "back light on", [&] { clickOn(page->backlightButton); }, { { 4, 1 } } },
                   { "back light off", [&] { clickOn(page->backlightButton); }, { { 4, 0 } } },
                   // Merged channels write the mode and the merge switch; split ones the same.
                   { "Mode: split to merged", [&] { clickOn(page->channelModeButton); }, { { 6, 1 }, { 20, 0 } } },
                   { "Safety Channel on", [&] { clickOn(page->safetyChannelButton); }, { { 7, 1 } } },
                   { "Safety Channel off", [&] { clickOn(page->safetyChannelButton); }, { { 7, 0 } } },
                   { "Mode: merged to split", [&] { clickOn(page->channelModeButton); }, { { 6, 0 }, { 20, 1 } } },
                   // The receiver's function button: marker or none; the second switch always 1.
                   { "function button to marker", [&] { clickOn(page->buttonModeButton); }, { { 10, 1 }, { 4, 1 } } },
                   { "function button to none", [&] { clickOn(page->buttonModeButton); }, { { 10, 0 }, { 4, 1 } } },
               });
    closeBox();
    if (::testing::Test::HasFailure())
        return;

    // The transmitter, by its tile's settings button. Chosen, it is asked for its storage and
    // its page holds its settings until the volume comes; the simulated transmitter presents
    // none, and once the session's 23 s are up the page says so and gives them back.
    ASSERT_TRUE(openTransmitterSettings(app, lumoTransmitterSerial));
    auto* txPage = app.shownPage<LumoSettings>();
    ASSERT_NE(txPage, nullptr);
    ASSERT_TRUE(pumpUntil([&] {
        app.sessionClock.advance(1000);
        return txPage->recordButton.isShowing() && txPage->recordButton.isEnabled() && txPage->padButton.isEnabled();
    }, 60000)) << app.screenshot("lumo-gestures-tx-storage").getFullPathName();
    pumpMessages(300);
    WirelessControls controls(app, "lumo-gestures-tx");
    const auto buttonMode = [&](int mode) {
        controls.chooseFrom(txPage->buttonModeButton, txPage->buttonModePopOver, [&]() -> juce::Component* {
            for (auto& item : txPage->buttonModePopOver.items)
                if (item->mode == mode)
                    return item.get();
            return nullptr;
        });
    };
    // The storage panel's recording format, from its list. The transmitter has shown no
    // volume, so "delete all" stays off.
    auto& chooser = txPage->storage->formatChooser;
    EXPECT_FALSE(txPage->storage->deleteButton.isEnabled());
    expectWirelessGestures(app, transmitter,
                           {
                               { "recording format: uncompressed", [&] { pickFromList(chooser, 1); }, { { 6, 1 } } },
                               { "recording format: compressed", [&] { pickFromList(chooser, 0); }, { { 6, 0 } } },
                               { "Pad on", [&] { controls.clickOn(txPage->padButton); }, { { 14, 1 } } },
                               { "Pad off", [&] { controls.clickOn(txPage->padButton); }, { { 14, 0 } } },
                               { "LEDs to mid", [&] { controls.clickOn(txPage->ledsButton); }, { { 12, 254 } } },
                               { "LEDs to bright", [&] { controls.clickOn(txPage->ledsButton); }, { { 12, 223 } } },
                               { "Q Button: Marker", [&] { buttonMode(1); }, { { 10, 1 }, { 4, 1 } } },
                               { "Q Button: None", [&] { buttonMode(0); }, { { 10, 0 }, { 4, 1 } } },
                               { "REC: off to Always", [&] { controls.clickOn(txPage->recordButton); }, { { 6, 1 }, { 13, 1 }, { 5, 1 }, { 15, 0 } } },
                               { "REC: Always to backup", [&] { controls.clickOn(txPage->recordButton); }, { { 13, 0 }, { 5, 1 }, { 15, 0 } } },
                               // Recording with the button: the button's switches follow, read back and
                               // written as the record action (markers off, no mute); leaving it, as none.
                               { "REC: backup to manual", [&] { controls.clickOn(txPage->recordButton); },
                                 { { 13, 0 }, { 5, 0 }, { 15, 1 }, { 10, 0 }, { 4, 1 } } },
                               { "REC: manual to off", [&] { controls.clickOn(txPage->recordButton); },
                                 { { 13, 0 }, { 5, 0 }, { 15, 0 }, { 10, 0 }, { 4, 1 } } },
                               { "Sync Clock", [&] { controls.clickOn(txPage->syncClockButton); }, { { 1 } } },
                           });
}
