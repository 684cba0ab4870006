// The fade-to-black panel: bound to the console's setting only while shown, following the
// current device then, and shown by the editing column in its fade-to-black mode.
#include "ui/videoconsole/sceneeditor/FadeToBlackPanel.h"

#include "support/MessageLoop.h"
#include "support/PixelProbe.h"
#include "ui/videoconsole/sceneeditor/ColumnUnderTest.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace fade_to_black_test {

// Pairs the panel with a console session and aims it at the desk, but leaves shown alone, so a
// test starts with a panel that has a target and no binding. The base is constructed before the
// member, which is why the initialiser may dereference session.
struct FadeRig : SceneEditorRig
{
    FadeToBlackPanel panel { *session };
    FadeRig()
    {
        panel.setSize(214, 200);
        panel.target.set(sceneEditorDesk);
    }
};

TEST(FadeToBlackPanel, BindsOnlyWhileShown)
{
    FadeRig r;
    auto& ftb = r.console().ftbEnable;
    // Set before showing, so the toggle's later true can only have come from the console.
    ftb.set(true);
    EXPECT_FALSE(r.panel.isVisible());
    EXPECT_FALSE(r.panel.ftbToggle.on.get()) << "hidden: not bound";

    r.panel.shown.set(true);
    EXPECT_TRUE(r.panel.isVisible());
    EXPECT_TRUE(r.panel.ftbToggle.on.get()) << "takes the console's value";
    r.panel.ftbToggle.on.set(false);
    EXPECT_FALSE(ftb.get()) << "the toggle writes the console at once";
    ftb.set(true);
    EXPECT_TRUE(r.panel.ftbToggle.on.get());

    r.panel.shown.set(false);
    // Toggle true and console false now differ on purpose: a binding still alive would make them
    // agree.
    ftb.set(false);
    EXPECT_TRUE(r.panel.ftbToggle.on.get()) << "a change while hidden reaches nothing";
    // Going through false makes the last set a real change, which a live binding would have passed
    // on.
    r.panel.ftbToggle.on.set(false);
    r.panel.ftbToggle.on.set(true);
    EXPECT_FALSE(ftb.get());

    // Shown without a console: nothing is bound, not even the shared default record.
    const BaseSessionInfo::UID absent { BaseSessionInfo::Cambrel, 0x7F0000FEu };
    r.panel.target.set(absent);
    r.panel.shown.set(true);
    auto& shared = findCambrelInfo(r.session->devices, absent).ftbEnable;
    // Compared with its own earlier value, since other code may use the shared record too.
    const bool sharedBefore = shared.get();
    r.panel.ftbToggle.on.set(!r.panel.ftbToggle.on.get());
    EXPECT_EQ(shared.get(), sharedBefore);

    // A device change while shown rebinds.
    r.panel.target.set(sceneEditorDesk);
    EXPECT_FALSE(r.panel.ftbToggle.on.get());
    // The second change shows that the new binding is live and not a copy made once when the
    // target changed.
    ftb.set(true);
    EXPECT_TRUE(r.panel.ftbToggle.on.get());
}

TEST(FadeToBlackPanel, ColumnShowsItInFadeToBlackMode)
{
    SceneEditorRig r;
    ColumnUnderTest c(r);
    auto& column = c.column;
    auto& mode = c.mode;
    r.target.set(sceneEditorDesk);
    r.console().ftbEnable.set(true);
    auto& panel = *column.fadeToBlackPanel;
    EXPECT_FALSE(panel.isVisible());

    mode.set(UIVideoModeType::FadeToBlack);
    column.UpdateTitle();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.ftbToggle.on.get());
    EXPECT_EQ(column.titleLabel.getText(), "FADE TO BLACK");
    EXPECT_EQ(panel.getY(), column.titleLabel.getBottom());
    // In the panel's own coordinates: the row covers y 37 to 54 at full width.
    EXPECT_EQ(panel.ftbToggle.getBounds(), juce::Rectangle<int>(0, 37, panel.getWidth(), 18));
    EXPECT_EQ(panel.header.getText(), "SETTINGS");
    EXPECT_EQ(panel.ftbToggle.text.get(), "FTB BUTTON");

    const auto image = r.snapshot(panel, "fade-to-black");
    int grey = 0;
    // Only exact matches count, and smoothed glyph edges blend with the background, hence a low
    // threshold and not an exact number.
    for (int y = 103; y < 163; ++y)
        for (int x = 0; x < panel.getWidth(); ++x)
            grey += image.getPixelAt(x, y) == FadeToBlackPanel::grey;
    EXPECT_GT(grey, 10) << "the notice";

    mode.set(UIVideoModeType::SceneEdit);
    column.UpdateTitle();
    EXPECT_FALSE(panel.isVisible());
    r.console().ftbEnable.set(false);
    EXPECT_TRUE(panel.ftbToggle.on.get()) << "unbound once hidden";
}

} // namespace fade_to_black_test
