// The second-generation receiver's gain presets as a user adds one: the whole application under
// openbox, the simulated receiver (in its camera-preset gain mode) chosen with a click on its
// tile, the preset button, the popover's add button, "Custom", a typed name and "Add" clicked
// with xdotool; the receiver then holds the new preset, and jq reads it from the receiver's
// preset file in the settings folder.
#include "transport/QuorVendorId.h"
#include "ui/wireless/LumoSettings.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/RunTool.h"
#include "support/SimulatedWirelessDevice.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace tessiv::test;

namespace {

constexpr const char* lumoReceiverSerial = "LUMO-RX-1";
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

// What one click on the second-generation receiver's page writes, as the receiver receives it:
// the application started once, the receiver's tile clicked, and each button of the table clicked
// with xdotool in turn, on the state the rows before it left; each row's writes (the reads the
// application polls with left aside) compared with the table: command and value bytes, in order,
// each as often as the click sends it.
// Rows so far: "Gain Mode" through its three modes and the back light. Not yet: the safety
// channel, the gain knobs of each mode, the preset popover, the transmitters' pages.
TEST(LumoOnScreen, EachClickWritesItsCommandsOnce)
{
    if (! runOnOwnDisplay(true))
        return;
    ConfigHome config;
    AppOnScreen app;
    auto& receiver = app.plug<SimulatedWirelessDevice>({ QuorVendorId, 42, lumoReceiverSerial, "lumo-rx-1", 99 });
    receiver.setReportOneAnswer(54, 0);
    receiver.setReportOneAnswer(119, 1);
    // Fine gain mode at 7 (coarse 2 when converted), back light off.
    receiver.setValue(gainCommand, { 1, 7 });
    receiver.setValue(4, { 0 });
    receiver.setValue(7, { 0 });
    for (int i = 0; i < 10; ++i)
        receiver.setPreset(i, 255, "");
    receiver.setPreset(0, 6, "LUMO2");
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent(lumoReceiverSerial));
    auto* page = app.shownPage<LumoSettings>();
    ASSERT_NE(page, nullptr) << "the host shows no second-generation page";
    auto& info = app.engine().session->FindDevice(page->target.get()).info;
    ASSERT_TRUE(pollWhilePumping([&] {
        return page->gainModeButton.isShowing() && info.outputGainMode.get() == WirelessDevice::OutputGainMode::manual;
    })) << app.screenshot("lumo-gestures-no-page").getFullPathName();
    pumpMessages(300);

    using Writes = std::vector<std::vector<int>>;
    const auto writesSince = [&](size_t from) {
        Writes out;
        const auto all = receiver.commands(4);
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].size() >= 2 && all[i][1] != 1) // [command, 1] asks for a value
            {
                std::vector<int> w;
                for (size_t k = 0; k < all[i].size(); ++k)
                    if (k != 1)
                        w.push_back(all[i][k]);
                out.push_back(w);
            }
        return out;
    };
    struct Row
    {
        const char* control;
        juce::Component* button;
        Writes sent; // command, then the value bytes (as many as the table gives)
    };
    const Row rows[] = {
        { "Gain Mode: fine to camera preset", &page->gainModeButton, { { gainCommand, 2, 0 } } },
        { "Gain Mode: camera preset to coarse", &page->gainModeButton, { { gainCommand, 0, 2 } } },
        { "Gain Mode: coarse to fine", &page->gainModeButton, { { gainCommand, 1, 10 } } },
        { "back light", &page->backlightButton, { { 4, 1 } } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.control);
        const auto from = receiver.commands(4).size();
        ASSERT_TRUE(row.button->isShowing()) << app.screenshot("lumo-gestures-hidden").getFullPathName();
        app.click(*row.button);
        pollWhilePumping([&] { return writesSince(from).size() >= row.sent.size(); });
        pumpMessages(500);
        auto heard = writesSince(from);
        // Compare as many value bytes as the table gives.
        for (size_t i = 0; i < heard.size() && i < row.sent.size(); ++i)
            heard[i].resize(std::min(heard[i].size(), row.sent[i].size()));
        EXPECT_EQ(heard, row.sent) << app.screenshot("lumo-gestures-row").getFullPathName();
    }
}
