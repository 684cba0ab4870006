// The presentation information popup's rows for the streaming console's gesture tables: the popup
// opened by an "i" (the quick setup's, or the older firmware's pads grid's), each slide-show
// program chosen from its combo box as a user chooses it, a program the console reports itself
// and one outside the four, the close button, the popup opened again and Escape. A program
// chosen writes SYSTEM/presenterSoftware once with its number and shows its "Start
// Presentation" shortcut; the same program chosen again, the console's own programs, opening and
// closing write nothing. `held` is the program the console holds when the rows start (not
// Keynote, the first chosen).
#pragma once

#include "app/MainComponent.h"
#include "ui/console/PresentInfoPopup.h"

#include "ui/console/ConsoleGestureTable.h"

#include "support/AppOnScreen.h"
#include "support/MenuChoice.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

#include <vector>

namespace presentInfoGestures {

using namespace consoleGestures;

inline std::vector<GestureRow> popupRows(AppOnScreen& app, SimulatedConsole& console, juce::Component& infoButton, int held)
{
    auto& popup = *app.content().presentInfoPop;
    auto& content = popup.content;
    // The rows outlive this call: each captures what it uses as a reference of its own.
    const auto opened = [&app = app, &popup = popup, &infoButton = infoButton] {
        ASSERT_TRUE(pollWhilePumping([&] { return infoButton.isShowing(); }))
            << "no \"i\"; the screen is in " << app.screenshot("present-gestures-no-info").getFullPathName();
        app.click(infoButton);
        ASSERT_TRUE(pollWhilePumping([&] { return popup.isShowing(); }))
            << "the popup did not open; the screen is in " << app.screenshot("present-gestures-closed").getFullPathName();
        EXPECT_FALSE(app.engine().interactionEnabled.get()) << "the pages stay open to the pointer under the popup";
    };
    const auto shows = [&content = content](int software, const char* shortcut) {
        EXPECT_EQ(content.programs.getSelectedId(), software + 1);
        EXPECT_EQ(content.shortcutLabel.getText(), juce::String(shortcut));
    };
    const auto closedBy = [&app = app, &popup = popup](std::function<void()> gesture) {
        return [&app = app, &popup = popup, gesture] {
            gesture();
            ASSERT_TRUE(pollWhilePumping([&] { return ! popup.isVisible(); }))
                << "the popup stayed; the screen is in " << app.screenshot("present-gestures-open").getFullPathName();
            EXPECT_TRUE(app.engine().interactionEnabled.get()) << "the pages stay closed after the popup";
        };
    };

    static const char* const shortcuts[] { "(F5)", "(Opt+Cmd+p)", "(Cmd+Enter)", "(Ctrl+F5)" };
    std::vector<GestureRow> rows { { "the \"i\", the popup opens on the console's program", [opened, shows, held] {
                                        opened();
                                        shows(held, shortcuts[held]);
                                    }, {} } };
    // The combo box lists the programs with a separator between each two: program v is the
    // menu's item 2v.
    struct Program
    {
        const char* name;
        int software;
        const char* shortcut;
    };
    static const Program programs[] { { "Keynote", 1, shortcuts[1] },
                                      { "Google Slides (MAC)", 2, shortcuts[2] },
                                      { "Google Slides (WIN)", 3, shortcuts[3] },
                                      { "PowerPoint", 0, shortcuts[0] } };
    for (const auto& program : programs)
        rows.push_back({ program.name, [&app = app, &content = content, shows, program] {
                            chooseFromMenu(app, content.programs, (size_t) program.software * 2,
                                           [&] { return content.programs.getSelectedId() == program.software + 1; });
                            shows(program.software, program.shortcut);
                        }, { "SYSTEM[0]/presenterSoftware=" + juce::String(program.software) } });
    rows.push_back({ "PowerPoint again", [&app = app, &content = content, shows] {
                        chooseFromMenu(app, content.programs, 0, [] { return shownPopupMenu() == nullptr; });
                        shows(0, "(F5)");
                    }, {} });
    rows.push_back({ "the console's own program, Google Slides (WIN)", [&console = console, &content = content, shows] {
                        console.state.getChildWithName("SYSTEM").setProperty("presenterSoftware", 3, nullptr);
                        ASSERT_TRUE(pollWhilePumping([&] { return content.programs.getSelectedId() == 4; }))
                            << "the combo box did not follow the console";
                        shows(3, "(Ctrl+F5)");
                    }, {} });
    // A program the console reports outside the four leaves the popup as it was.
    rows.push_back({ "the console's program 7", [&console = console, &content = content, shows] {
                        console.state.getChildWithName("SYSTEM").setProperty("presenterSoftware", 7, nullptr);
                        pumpMessages(300);
                        shows(3, "(Ctrl+F5)");
                    }, {} });
    rows.push_back({ "Close", closedBy([&app = app, &content = content] { app.click(content.closeButton); }), {} });
    rows.push_back({ "the \"i\" again, the last program kept", [opened, shows] {
                        opened();
                        shows(3, "(Ctrl+F5)");
                    }, {} });
    rows.push_back({ "Escape", closedBy([&app = app] { app.x.press(app.window(), "Escape"); }), {} });
    return rows;
}

} // namespace presentInfoGestures
