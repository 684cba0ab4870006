// The settings page's folder chooser as a user answers it: the pencil beside "Local Recordings:"
// clicked, JUCE's own chooser up, a path typed into its name box and Return. A plain file and a
// FIFO are refused with an alert that says so (and the page keeps no folder), a folder is taken.
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"
#include "ui/shell/AppSettings.h"

#include "support/Alerts.h"
#include "support/AppOnScreen.h"
#include "support/ChooserTyping.h"
#include "support/OwnDisplay.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

// The button of the alert shown whose text is `text`, clicked as a user clicks it; false when
// there is none.
bool clickAlertButton(AppOnScreen& app, const juce::String& text)
{
    auto* alert = findAlert();
    if (alert == nullptr)
        return false;
    for (auto* child : alert->getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*>(child); b != nullptr && b->getButtonText() == text)
        {
            app.x.click(*b);
            return pollWhilePumping([] { return findAlert() == nullptr; });
        }
    return false;
}

} // namespace

TEST(ChoosersOnScreen, TheRecordingsFolderTakesOnlyAFolder)
{
    if (! runOnOwnDisplay(true))
        return;
    const auto folder = makeTempFolder("tessiv-chosen-folders");
    const auto plain = folder.getChildFile("notes.txt");
    ASSERT_TRUE(plain.replaceWithText("not a folder"));
    Fifo fifo(folder.getChildFile("pipe"));
    ASSERT_TRUE(fifo.made());
    const auto recordings = folder.getChildFile("Recordings");
    ASSERT_TRUE(recordings.createDirectory());

    AppOnScreen app;
    ASSERT_TRUE(app.start());
    auto* bar = dynamic_cast<TessivLookAndFeelWithTitlebar::CustomPanel*>(app.window().getMaximiseButton());
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return bar->settingsButton->isShowing() && app.x.settled(app.window()); }));
    app.click(*bar->settingsButton);
    auto& page = *app.content().appSettings;
    ASSERT_TRUE(pollWhilePumping([&] { return page.folderEditButton.isShowing(); }))
        << "no settings page; the screen is in " << app.screenshot("no-settings").getFullPathName();
    auto& setting = app.application().getSettings()->localContentsPath;

    for (const auto& refused : { plain, folder.getChildFile("pipe") })
    {
        SCOPED_TRACE(refused.getFullPathName());
        app.click(page.folderEditButton);
        ASSERT_TRUE(answerChooserByTyping(app.x, refused.getFullPathName()));
        const auto said = refused.getFullPathName() + " is not a folder.";
        // (JUCE describes an alert by its title and its message.)
        ASSERT_TRUE(pollWhilePumping([&] { return findAlert() != nullptr && findAlert()->getDescription().endsWith(said); }))
            << (findAlert() != nullptr ? findAlert()->getDescription() : juce::String("no alert")) << "; the screen is in "
            << app.screenshot("no-refusal").getFullPathName();
        ASSERT_TRUE(pollWhilePumping([&] { return app.x.mapped(*findAlert()); }));
        EXPECT_TRUE(clickAlertButton(app, "OK"));
        EXPECT_TRUE(setting.get().isEmpty());
        EXPECT_TRUE(page.folderPath.getText().isEmpty());
    }

    app.click(page.folderEditButton);
    ASSERT_TRUE(answerChooserByTyping(app.x, recordings.getFullPathName()));
    EXPECT_TRUE(pollWhilePumping([&] { return setting.get() == recordings.getFullPathName(); }))
        << "the folder was not taken: the setting holds \"" << setting.get() << "\"; the screen is in "
        << app.screenshot("folder-not-taken").getFullPathName();
    EXPECT_EQ(page.folderPath.getText(), recordings.getFullPathName());
    EXPECT_EQ(findAlert(), nullptr);
    app.stop();
    folder.deleteRecursively();
}
