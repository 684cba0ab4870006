// The overlay editor: the drop area against the file widgets, drops by kind and selection, the
// transition box and the time in seconds over milliseconds, ADJUST, and its place under
// "OVERLAY" in the editing column.
#include "ui/videoconsole/sceneeditor/OverlayPanel.h"

#include "support/MessageLoop.h"
#include "ui/videoconsole/sceneeditor/ColumnUnderTest.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace overlay_panel_test {

// Sets up the panel with overlay 3 selected and its toggle group open, and collects what it sends
// through drops as pairs of overlay index and path. Tests change the working overlay's scene
// directly and read the panel's widgets, or work the widgets and read the scene.
struct OverlayRig : SceneEditorRig
{
    Property_Base<ToggleGroup> group { ToggleGroup::Overlay };
    sigslot::signal_st<std::pair<int, juce::String>> drops;
    std::vector<std::pair<int, juce::String>> dropped;
    // Placed after drops and dropped, so it disconnects before the vector its handler fills is
    // destroyed.
    sigslot::scoped_connection heard = drops.connect([this](std::pair<int, juce::String> d) { dropped.push_back(d); });
    OverlayPanel panel { workingOverlay, group, drops };

    OverlayRig()
    {
        panel.setSize(214, 220);
        panel.target.set(sceneEditorDesk);
        workingOverlay.index.set(3);
        panel.shown.set(true);
    }
    // There is no source component and the position is zero, so a drop target has only the
    // description to judge by.
    juce::DragAndDropTarget::SourceDetails drag(const juce::var& d) { return { d, nullptr, {} }; }
    // Stands in for a user's edit: the text is put in silently, then the spinner is told that the
    // label's editor closed, which is when it reads the text. The local editor only fills the
    // callback's parameter.
    void type(const juce::String& text)
    {
        auto& s = panel.transitionSpinner;
        s.valueLabel.setText(text, juce::dontSendNotification);
        juce::TextEditor editor;
        s.editorHidden(&s.valueLabel, editor);
    }
};

TEST(OverlayPanel, FileOrDropAreaByTheOverlaysImage)
{
    OverlayRig r;
    auto& path = r.workingOverlay.scene.file_path;
    struct Case { const char* file; bool drop; };
    // An empty path and a bare "/" both count as no image. The drop area and the file widgets swap
    // places, so exactly one of the two sets is visible in these rows.
    for (const auto& c : { Case { "", true }, Case { "/", true }, Case { "/media/logo.png", false } })
    {
        path.set(c.file);
        EXPECT_EQ(r.panel.dropTarget.isVisible(), c.drop) << c.file;
        EXPECT_EQ(r.panel.adjustButton.isVisible(), ! c.drop) << c.file;
        EXPECT_EQ(r.panel.sizeLabel.isVisible(), ! c.drop) << c.file;
    }
    // The last row's path is still set, so the label can be checked here. It starts at 26 and is
    // 188 wide, which ends at the panel's width of 214.
    EXPECT_EQ(r.panel.fileLabel.getText(), "/media/logo.png");
    EXPECT_EQ(r.panel.height.get(), 220);
    EXPECT_EQ(r.panel.fileLabel.getBounds(), juce::Rectangle<int>(26, 9, 188, 27));
    EXPECT_EQ(r.panel.adjustButton.getBounds(), juce::Rectangle<int>(0, 71, 214, 27));
    EXPECT_EQ(r.panel.transitionBox.getBounds(), juce::Rectangle<int>(0, 141, 127, 29));

    // Nothing selected: no drop area, so nothing can be dropped for overlay -1.
    path.set("");
    r.workingOverlay.index.set(-1);
    EXPECT_FALSE(r.panel.dropTarget.isVisible());
    EXPECT_FALSE(r.panel.adjustButton.isVisible());
    // Calls the drop directly, past the visibility check, to show that the target itself reports
    // nothing while the index is -1.
    r.panel.dropTarget.itemDropped(r.drag("ZBLMEDIA#/a.png"));
    EXPECT_TRUE(r.dropped.empty());

    // ADJUST switches the scene builder's adjustment mode, and shows it.
    r.workingOverlay.index.set(3);
    path.set("/logo.png");
    r.panel.adjustButton.triggerClick();
    // triggerClick only posts the click, so the message has to be delivered before adjust can be
    // read.
    deliverPosted();
    EXPECT_TRUE(r.workingOverlay.adjust.get());
    r.workingOverlay.adjust.set(false);
    EXPECT_FALSE(r.panel.adjustButton.getToggleState());
}

TEST(OverlayPanel, DropsTakeImagesFromTheMediaLibrary)
{
    OverlayRig r;
    struct Case { juce::var description; bool accepted; };
    // The prefix must match in case, the extension need not: "logo.PNG" passes and
    // "zblmedia#a.png" fails. Only the last extension counts, so "a.png.txt" is refused, as is a
    // description that is not a string.
    const Case cases[] = {
        { "ZBLMEDIA#/m/logo.PNG", true }, { "ZBLMEDIA#a.jpg", true }, { "ZBLMEDIA#a.JPEG", true },
        { "ZBLMEDIA#a.mp4", false },      { "zblmedia#a.png", false }, { "/m/a.png", false },
        { "ZBLMEDIA#a.png.txt", false },  { juce::var(7), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.panel.dropTarget.isInterestedInDragSource(r.drag(c.description)), c.accepted)
            << c.description.toString();
    r.panel.dropTarget.itemDragEnter(r.drag("ZBLMEDIA#/m/logo.PNG"));
    // The path is the description without its prefix, with its own upper and lower case kept.
    EXPECT_EQ(r.panel.dropTarget.hoverPath, "/m/logo.PNG");
    r.panel.dropTarget.itemDropped(r.drag("ZBLMEDIA#/m/logo.PNG"));
    ASSERT_EQ(r.dropped.size(), 1u);
    EXPECT_EQ(r.dropped[0], std::make_pair(3, juce::String("/m/logo.PNG")));
    EXPECT_EQ(r.panel.dropTarget.hoverPath, "");
}

TEST(OverlayPanel, TransitionAndItsTimeInSeconds)
{
    OverlayRig r;
    auto& scene = r.workingOverlay.scene;
    // Id 1 is the transition and id 2 the cut. The spinner shows seconds, so "0.5" stands for 500
    // ms in the scene.
    EXPECT_EQ(r.panel.transitionBox.getSelectedId(), 1);
    EXPECT_EQ(r.panel.transitionSpinner.valueLabel.getText(), "0.5");

    int writes = 0;
    sigslot::scoped_connection count = scene.transition.changed.connect([&](bool) { ++writes; });
    scene.transition.set(false);
    EXPECT_EQ(r.panel.transitionBox.getSelectedId(), 2);
    EXPECT_FALSE(r.panel.transitionSpinner.isEnabled());
    EXPECT_FALSE(r.panel.transitionSpinner.valueLabel.isVisible()) << "a cut shows only the icon";
    EXPECT_EQ(writes, 1) << "the box does not write back";
    // The synchronous notification makes the box's handler run inside the call, so the scene can
    // be checked on the next line.
    r.panel.transitionBox.setSelectedId(1, juce::sendNotificationSync);
    EXPECT_TRUE(scene.transition.get());
    EXPECT_TRUE(r.panel.transitionSpinner.valueLabel.isVisible());
    r.panel.transitionBox.setSelectedId(2, juce::sendNotificationSync);
    EXPECT_FALSE(scene.transition.get());
    scene.transition.set(true);

    struct Step { const char* typed; int steps; int ms; const char* shown; };
    // The rows build on each other, so their order matters. From 500 ms two steps of 100 give 700.
    // "12" is held at 10000 and a further step stays there; "x" reads as 0 and a step down stays
    // at 0. ".25" is stored as 250 ms although the label, with one decimal, shows "0.2".
    const Step steps[] = {
        { nullptr, 2, 700, "0.7" }, { "1.5", 0, 1500, "1.5" }, { "12", 0, 10000, "10.0" }, { nullptr, 1, 10000, "10.0" },
        { "x", 0, 0, "0.0" },       { nullptr, -1, 0, "0.0" }, { ".25", 0, 250, "0.2" },  { "0.1", 0, 100, "0.1" },
    };
    for (const auto& s : steps)
    {
        if (s.typed != nullptr)
            r.type(s.typed);
        else
            r.panel.transitionSpinner.ChangeBy(s.steps);
        EXPECT_EQ(scene.transitionTime.get(), s.ms) << (s.typed ? s.typed : "step");
        EXPECT_EQ(r.panel.transitionSpinner.valueLabel.getText(), s.shown);
    }
    EXPECT_EQ(r.panel.transitionSpinner.pixelsPerStep, 8);
}

TEST(OverlayPanel, ColumnOpensItUnderOverlay)
{
    SceneEditorRig r;
    ColumnUnderTest c(r);
    auto& column = c.column;
    r.target.set(sceneEditorDesk);
    r.workingOverlay.index.set(1);
    // Selecting the overlay editing mode must open the editor by itself: the test never turns the
    // toggle on, only off at the end.
    c.select(-2064, UIVideoModeType::OverlayEdit);
    auto& toggle = *column.ToggleOf(ToggleGroup::Overlay);
    ASSERT_TRUE(toggle.isVisible());
    EXPECT_TRUE(toggle.on.get()) << "overlay editing opens the editor";
    auto& panel = *column.overlayPanel;
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.content.isVisible());
    // This test gives overlay 1 no file, so the opened panel offers the drop area.
    EXPECT_TRUE(panel.dropTarget.isVisible());
    EXPECT_EQ(panel.getHeight(), 220);
    toggle.on.set(false);
    EXPECT_FALSE(panel.isVisible());
}

} // namespace overlay_panel_test
