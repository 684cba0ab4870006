// The media editor: what it shows and how tall it is for each kind of media button, the start,
// end and fade points kept in order (typed and dragged, with the envelope held while dragging),
// the press, loop and replay tiles, the video clip's playback mode, drops from the media library,
// and its place under "MEDIA" in the editing column.
#include "ui/videoconsole/sceneeditor/MediaPanel.h"

#include "support/MessageLoop.h"
#include "support/PixelProbe.h"
#include "ui/videoconsole/sceneeditor/ColumnUnderTest.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tessiv::test;

namespace media_panel_test {

// The base rig brings the session, the target and the working media. This adds the two things the
// panel is also built on, its toggle group and the drop signal, and they stand before the panel
// because members are constructed in the order they are declared.
struct MediaRig : SceneEditorRig
{
    Property_Base<ToggleGroup> group { ToggleGroup::Media };
    sigslot::signal_st<std::pair<int, juce::String>> drops;
    std::vector<std::pair<int, juce::String>> dropped;
    // Connects while the rig is being built, so it has to follow both the signal and the vector it
    // fills. Members are destroyed in reverse order, so the connection ends before either of them
    // goes.
    sigslot::scoped_connection heard = drops.connect([this](std::pair<int, juce::String> d) { dropped.push_back(d); });
    MediaPanel panel { *session, target, workingMedia, group, drops };

    MediaRig()
    {
        panel.setSize(214, 320);
        // A console and a selected media button are both needed before the panel shows any editor.
        // The index 2 comes back as the first half of each recorded drop.
        panel.target.set(sceneEditorDesk);
        workingMedia.index.set(2);
        panel.shown.set(true);
    }
    // The drag has no source component and sits at the origin, so the description is all a drop
    // target can judge it by.
    juce::DragAndDropTarget::SourceDetails drag(const juce::var& d) { return { d, nullptr, {} }; }
    // Start, end of the fade-in, start of the fade-out and end, as fractions of the clip: 0.2
    // shows as 20 in a spinner. They are written straight to the working media, past the spinners'
    // limits, so a test can also set up values that no typing would give.
    void points(float s, float fi, float fo, float e)
    {
        workingMedia.media_in_start.set(s);
        workingMedia.media_in_end.set(fi);
        workingMedia.media_out_start.set(fo);
        workingMedia.media_out_end.set(e);
    }
    std::array<float, 4> points() const
    {
        return { workingMedia.media_in_start.get(), workingMedia.media_in_end.get(), workingMedia.media_out_start.get(),
                 workingMedia.media_out_end.get() };
    }
    // Imitates the end of an edit without keyboard focus. The label gets the text silently, then
    // the spinner's own handler is called by hand. The text editor passed along is empty, so the
    // typed value has to come from the label.
    static void type(EnvelopeSpinner& s, const juce::String& text)
    {
        s.valueLabel.setText(text, juce::dontSendNotification);
        juce::TextEditor editor;
        s.editorHidden(&s.valueLabel, editor);
    }
};

TEST(MediaPanel, WhatItShowsAndItsHeightByState)
{
    MediaRig r;
    auto& m = r.workingMedia;
    struct Case
    {
        const char* name;
        bool shown;
        bool targeted;
        int index;
        const char* file;
        MediaPlayMode playMode;
        bool drop, label, audio, video;
        int height;
    };
    // With no editor to show, the panel keeps 134 pixels, with or without the drop target. A file
    // that is neither sound nor video leaves just its label, 46. The switch-to row accounts for
    // the step from 160 to 189: it is 29 pixels high. Capitals in the extension make no
    // difference.
    const Case cases[] = {
        { "hidden", false, true, 2, "/a.wav", {}, false, false, false, false, 134 },
        { "no console", true, false, 2, "/a.wav", {}, false, false, false, false, 134 },
        { "nothing selected", true, true, -1, "/a.wav", {}, false, false, false, false, 134 },
        { "empty", true, true, 2, "", {}, true, false, false, false, 134 },
        { "slash is no file", true, true, 2, "/", {}, true, false, false, false, 134 },
        { "audio", true, true, 2, "/clips/bell.wav", {}, false, true, true, false, 314 },
        { "audio in capitals", true, true, 2, "/clips/BELL.WAV", {}, false, true, true, false, 314 },
        { "video once", true, true, 2, "/clips/intro.mp4", { 0, 0 }, false, true, false, true, 160 },
        { "video switching to a scene", true, true, 2, "/clips/intro.MP4", { 3, 1 }, false, true, false, true, 189 },
        { "another kind", true, true, 2, "/clips/logo.png", {}, false, true, false, false, 46 },
    };
    for (const auto& c : cases)
    {
        // Each case starts from a hidden panel with nothing selected, and the panel is shown last,
        // when console, mode, file and index are all in place. Otherwise a case could pass on what
        // the case before it left behind.
        r.panel.shown.set(false);
        m.index.set(-1);
        r.panel.target.set(c.targeted ? sceneEditorDesk : BaseSessionInfo::noDevice);
        m.next_scene_type.set(c.playMode);
        m.file_path.set(c.file);
        m.index.set(c.index);
        r.panel.shown.set(c.shown);
        EXPECT_EQ(r.panel.dropTarget.isVisible(), c.drop) << c.name;
        EXPECT_EQ(r.panel.fileLabel.isVisible(), c.label) << c.name;
        EXPECT_EQ(r.panel.audioPanel.shown.get(), c.audio) << c.name;
        EXPECT_EQ(r.panel.videoPanel.shown.get(), c.video) << c.name;
        EXPECT_EQ(r.panel.height.get(), c.height) << c.name;
    }

    // The height follows the switch-to row while the panel shows.
    m.next_scene_type.set({ 0, 0 });
    m.file_path.set("/clips/intro.mp4");
    EXPECT_EQ(r.panel.height.get(), 160);
    r.panel.videoPanel.switchToToggle.triggerClick();
    // JUCE's triggerClick only posts the click. Until the message is delivered the mode is still {
    // 0, 0 } and the height still 160.
    deliverPosted();
    EXPECT_EQ(m.next_scene_type.get(), (MediaPlayMode { 2, 0 }));
    EXPECT_EQ(r.panel.height.get(), 189);
}

TEST(MediaPanel, StartAndEndKeepTheFadeLengths)
{
    MediaRig r;
    r.workingMedia.file_path.set("/bell.wav");
    auto& a = r.panel.audioPanel;
    struct Case
    {
        const char* name;
        std::array<float, 4> before;
        EnvelopeSpinner* spinner;
        const char* typed;
        std::array<float, 4> after;
    };
    // A point that is moved pushes its neighbours instead of crossing them. Start from 20 to 30
    // shifts the fade-in's end by the same 0.1, from 0.25 to 0.35. Start typed as 80 with the end
    // at 0.6 leaves no room, so all four points meet at 0.8. A fade-in of 150 stops at the end,
    // 0.6, and takes the fade-out's start there too. Empty text counts as 0 and is then raised to
    // the start, 0.2.
    const Case cases[] = {
        { "start 20 to 30 keeps the fade-in", { 0.2f, 0.25f, 0.6f, 1.0f }, &a.startSpinner, "30", { 0.3f, 0.35f, 0.6f, 1.0f } },
        { "end keeps the fade-out", { 0.0f, 0.1f, 0.8f, 1.0f }, &a.endSpinner, "50", { 0.0f, 0.1f, 0.3f, 0.5f } },
        { "start past the end takes it along", { 0.2f, 0.3f, 0.5f, 0.6f }, &a.startSpinner, "80", { 0.8f, 0.8f, 0.8f, 0.8f } },
        { "end before the start takes it along", { 0.4f, 0.5f, 0.6f, 0.7f }, &a.endSpinner, "10", { 0.1f, 0.1f, 0.1f, 0.1f } },
        { "fade-in held to the end", { 0.2f, 0.3f, 0.5f, 0.6f }, &a.fadeInSpinner, "150", { 0.2f, 0.6f, 0.6f, 0.6f } },
        { "empty fade-in rises to the start", { 0.2f, 0.3f, 0.5f, 0.6f }, &a.fadeInSpinner, "", { 0.2f, 0.2f, 0.5f, 0.6f } },
        { "fade-out pushes the fade-in back", { 0.2f, 0.5f, 0.5f, 0.9f }, &a.fadeOutSpinner, "30", { 0.2f, 0.3f, 0.3f, 0.9f } },
        { "fade-out held to the start", { 0.2f, 0.3f, 0.5f, 0.6f }, &a.fadeOutSpinner, "5", { 0.2f, 0.2f, 0.2f, 0.6f } },
    };
    for (const auto& c : cases)
    {
        r.points(c.before[0], c.before[1], c.before[2], c.before[3]);
        MediaRig::type(*c.spinner, c.typed);
        const auto got = r.points();
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], c.after[i], 1e-5f) << c.name << " point " << i;
    }

    // Percentages are truncated, not rounded.
    r.points(0.0f, 0.299f, 0.5f, 1.0f);
    // 0.299 is 29.9 per cent, which rounding would show as 30.
    EXPECT_EQ(a.fadeInSpinner.valueLabel.getText(), "29");
}

// Points the console sent outside the clip show at its ends (1e30 made the percentage a
// float-to-int overflow), and a drag from there goes the drag's way from what is shown.
TEST(MediaPanel, PointsOutsideTheClipShowAtItsEndsAndADragStepsFromThere)
{
    MediaRig r;
    r.workingMedia.file_path.set("/bell.wav");
    auto& a = r.panel.audioPanel;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with everything, so a plain range check can let it through; the label has
    // to read 0 for it.
    r.points(-1e30f, nan, 1e30f, 1e30f);
    EXPECT_EQ(a.startSpinner.valueLabel.getText(), "0");
    EXPECT_EQ(a.fadeInSpinner.valueLabel.getText(), "0");
    EXPECT_EQ(a.fadeOutSpinner.valueLabel.getText(), "100");
    EXPECT_EQ(a.endSpinner.valueLabel.getText(), "100");

    // The end at 1e30, dragged to the right: it stays; to the left: from 100 %.
    a.endSpinner.ChangeBy(+20);
    // Compared exactly: a drag that can go no further must leave the stored value alone and not
    // even replace it with 1.0.
    EXPECT_EQ(r.workingMedia.media_out_end.get(), 1e30f);
    a.endSpinner.ChangeBy(-20);
    // ChangeBy counts pixels, two to one per cent: 20 pixels back from the 100 shown is 90, stored
    // as 0.9. Stepping from the stored 1e30 would not have moved it at all.
    EXPECT_NEAR(r.workingMedia.media_out_end.get(), 0.9f, 1e-5f);
    // The start at -1e30, dragged to the left: it stays; to the right: from 0 %.
    a.startSpinner.ChangeBy(-20);
    // The drag of the end just before has not touched the start, which still holds what the
    // console sent.
    EXPECT_EQ(r.workingMedia.media_in_start.get(), -1e30f);
    a.startSpinner.ChangeBy(+20);
    EXPECT_NEAR(r.workingMedia.media_in_start.get(), 0.1f, 1e-5f);
    // The two fade points were never dragged themselves, yet they must be back inside the clip
    // once start and end have moved. A NaN left in any point fails here as well, since both
    // comparisons are false for it.
    for (const float p : r.points())
        EXPECT_TRUE(p >= 0.0f && p <= 1.0f) << p;
}

TEST(MediaPanel, DraggingASpinnerHoldsTheEnvelope)
{
    MediaRig r;
    r.workingMedia.file_path.set("/bell.wav");
    r.points(0.2f, 0.25f, 0.6f, 1.0f);
    auto& s = r.panel.audioPanel.startSpinner;
    auto& caption = s.caption;
    // The handlers are called directly, with positions relative to the caption. Only the distance
    // between them counts: from 2 to 22 is 20 pixels.
    s.mouseDown(mouseEventAt(caption, { 2.0f, 5.0f }));
    // The hold begins with the press, before anything has moved, so the first change of the drag
    // already falls under it.
    EXPECT_TRUE(r.workingMedia.envelopeHold.get());
    s.mouseDrag(mouseEventAt(caption, { 22.0f, 5.0f }));
    EXPECT_TRUE(r.workingMedia.envelopeHold.get());
    s.mouseUp(mouseEventAt(caption, { 22.0f, 5.0f }));
    // Were the hold to outlast the release, the envelope would stay held with no drag going on.
    EXPECT_FALSE(r.workingMedia.envelopeHold.get());
    // Twenty pixels are ten per cent; the fade-in keeps its length.
    EXPECT_NEAR(r.workingMedia.media_in_start.get(), 0.3f, 1e-5f);
    EXPECT_NEAR(r.workingMedia.media_in_end.get(), 0.35f, 1e-5f);
}

TEST(MediaPanel, AudioTilesFollowThePressMode)
{
    MediaRig r;
    auto& m = r.workingMedia;
    m.file_path.set("/bell.wav");
    auto& a = r.panel.audioPanel;
    m.next_scene_type.set({ 1, 0 });
    m.replay.set(false);
    struct Case { ZoppaPad::PressModeType press; const char* pressText; const char* loop; bool loopEnabled; const char* replay; bool replayEnabled; };
    // The tiles show what applies in each press mode, not simply what is stored. Looping stays
    // stored as on and replay as off throughout, yet 1 Shot reads "Loop Off" and "Replay" with
    // both tiles disabled.
    const Case cases[] = {
        { ZoppaPad::PressModeType::toggle, "Toggle", "Loop On", true, "Continue", true },
        { ZoppaPad::PressModeType::hold, "Hold", "Loop On", true, "Continue", false },
        { ZoppaPad::PressModeType::oneShot, "1 Shot", "Loop Off", false, "Replay", false },
    };
    for (const auto& c : cases)
    {
        m.press_mode.set(c.press);
        EXPECT_EQ(a.pressToggle.getButtonText(), c.pressText);
        EXPECT_EQ(a.loopToggle.getButtonText(), c.loop) << c.pressText;
        EXPECT_EQ(a.loopToggle.isEnabled(), c.loopEnabled) << c.pressText;
        EXPECT_EQ(a.replayToggle.getButtonText(), c.replay) << c.pressText;
        EXPECT_EQ(a.replayToggle.isEnabled(), c.replayEnabled) << c.pressText;
    }

    // The press tile cycles Toggle, Hold, 1 Shot; loop and replay flip their values.
    m.press_mode.set(ZoppaPad::PressModeType::toggle);
    // One full round, so the last step also proves the wrap from 1 Shot back to Toggle. It ends in
    // the mode where loop and replay are enabled, which the clicks below need.
    for (auto expected : { ZoppaPad::PressModeType::hold, ZoppaPad::PressModeType::oneShot, ZoppaPad::PressModeType::toggle })
    {
        a.pressToggle.triggerClick();
        deliverPosted();
        EXPECT_EQ(m.press_mode.get(), expected);
    }
    a.loopToggle.triggerClick();
    deliverPosted();
    // The loop was still stored as 1 after the passes through 1 Shot, so this one click turns it
    // off.
    EXPECT_EQ(m.next_scene_type.get(), (MediaPlayMode { 0, 0 }));
    EXPECT_EQ(a.loopToggle.getButtonText(), "Loop Off");
    a.replayToggle.triggerClick();
    deliverPosted();
    EXPECT_TRUE(m.replay.get());
    EXPECT_EQ(a.replayToggle.getButtonText(), "Replay");
}

TEST(MediaPanel, VideoPlaybackModeKeepsAChosenSwitchTarget)
{
    MediaRig r;
    auto& m = r.workingMedia;
    m.file_path.set("/intro.mp4");
    auto& v = r.panel.videoPanel;
    struct Case { MediaPlayMode before; ToggleWithLabel* clicked; MediaPlayMode after; };
    // The first number is the mode: 0 plays once, 1 loops, 2 and above switch to a target, which
    // the second number picks. Once clears the target, { 3, 4 } to { 0, 0 }. Switch-to starts at {
    // 2, 0 } from another mode, but leaves { 4, 5 } as it is, so clicking it again loses no
    // choice.
    const Case cases[] = {
        { { 3, 4 }, &v.onceToggle, { 0, 0 } },
        { { 0, 0 }, &v.loopToggle, { 1, 0 } },
        { { 1, 0 }, &v.switchToToggle, { 2, 0 } },
        { { 4, 5 }, &v.switchToToggle, { 4, 5 } },
    };
    for (const auto& c : cases)
    {
        m.next_scene_type.set(c.before);
        c.clicked->triggerClick();
        deliverPosted();
        EXPECT_EQ(m.next_scene_type.get(), c.after) << c.clicked->getName();
        // The three toggles are read from the mode alone, so exactly one is on after each click,
        // even when the click changed nothing.
        EXPECT_EQ(v.onceToggle.getToggleState(), c.after.mode == 0);
        EXPECT_EQ(v.loopToggle.getToggleState(), c.after.mode == 1);
        EXPECT_EQ(v.switchToToggle.getToggleState(), c.after.mode >= 2);
        EXPECT_EQ(v.switchToShown.get(), c.after.mode >= 2);
        EXPECT_EQ(v.switchToButton.isVisible(), c.after.mode >= 2);
    }
    // The chosen target shows in its own row under the modes.
    EXPECT_EQ(v.switchToButton.getBounds(), juce::Rectangle<int>(0, 114, v.getWidth(), 29));
    // The last case left { 4, 5 }, which points at this scene. Its button must follow a new name
    // although the media itself has not changed.
    r.console().mediaScenes[5].name.set("Outro");
    EXPECT_EQ(v.switchToButton.text, "Outro");
}

TEST(MediaPanel, DropsTakeFilesFromTheMediaLibrary)
{
    MediaRig r;
    r.workingMedia.file_path.set("");
    auto& target = r.panel.dropTarget;
    // The drop target shows only while the button has no file, hence the empty path above.
    ASSERT_TRUE(target.isVisible());
    struct Case { juce::var description; bool accepted; };
    // The prefix marks a drag from the media library and is matched with its case. A bare path, a
    // number or an empty value is refused, and must not trip the check by not being text.
    const Case cases[] = {
        { "ZBLMEDIA#/clips/bell.wav", true },
        { "ZBLMEDIA#/clips/intro.mp4", true },
        { "/clips/bell.wav", false },
        { "zblmedia#/clips/bell.wav", false },
        { 42, false },
        { juce::var(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(target.isInterestedInDragSource(r.drag(c.description)), c.accepted) << c.description.toString();

    target.itemDragEnter(r.drag("ZBLMEDIA#/clips/bell.wav"));
    // The prefix is already cut off here, so what is kept while hovering is the plain path.
    EXPECT_EQ(target.hovered, "/clips/bell.wav");
    target.itemDragExit(r.drag("ZBLMEDIA#/clips/bell.wav"));
    EXPECT_TRUE(target.hovered.isEmpty());
    target.itemDragEnter(r.drag("ZBLMEDIA#/clips/bell.wav"));
    target.itemDropped(r.drag("ZBLMEDIA#/clips/bell.wav"));
    ASSERT_EQ(r.dropped.size(), 1u);
    // The pair names the selected media button and the path without its prefix.
    EXPECT_EQ(r.dropped[0], std::make_pair(2, juce::String("/clips/bell.wav")));
    // A drop is not followed by an exit, so it has to clear the hovered path itself.
    EXPECT_TRUE(target.hovered.isEmpty());

    // No media button selected: nothing to assign the file to.
    r.workingMedia.index.set(-1);
    target.itemDropped(r.drag("ZBLMEDIA#/clips/bell.wav"));
    // Still the one drop from before: the second was ignored, not reported with index -1.
    EXPECT_EQ(r.dropped.size(), 1u);
}

TEST(MediaPanel, PaintsItsFieldsAndTiles)
{
    MediaRig r;
    r.workingMedia.file_path.set("/clips/intro.mp4");
    r.workingMedia.next_scene_type.set({ 1, 0 });
    auto& v = r.panel.videoPanel;
    const auto image = snapshot(r.panel, "media_panel_video");
    // "Loop" is on (white), "Once" off (dark blue); their tops, away from the icon and the text.
    const auto onceAt = v.getBounds().getTopLeft() + v.onceToggle.getBounds().getTopLeft() + juce::Point<int>(4, 4);
    // Bounds are relative to the parent, so the video panel's corner is added to the toggle's to
    // get a place in the picture of the whole panel.
    const auto loopAt = v.getBounds().getTopLeft() + v.loopToggle.getBounds().getTopLeft() + juce::Point<int>(4, 4);
    EXPECT_EQ(image.getPixelAt(onceAt.x, onceAt.y).getARGB(), 0xff375266u);
    EXPECT_EQ(image.getPixelAt(loopAt.x, loopAt.y).getARGB(), 0xffffffffu);

    // A spinner: a one-pixel grey frame around a black field.
    r.workingMedia.file_path.set("/clips/bell.wav");
    auto& spinner = r.panel.audioPanel.startSpinner;
    // A fixed size puts the probes on the frame: (52, 0) is the middle of the top edge and (0, 14)
    // the middle of the left one.
    spinner.setSize(104, 29);
    const auto field = render(spinner, juce::Colours::red);
    EXPECT_EQ(field.getPixelAt(52, 0).getARGB(), 0xff6c6c6cu);
    EXPECT_EQ(field.getPixelAt(0, 14).getARGB(), 0xff6c6c6cu);
}

TEST(MediaPanel, ColumnOpensItUnderMedia)
{
    SceneEditorRig r;
    ColumnUnderTest c(r);
    auto& column = c.column;
    r.target.set(sceneEditorDesk);
    r.workingMedia.index.set(1);
    r.workingMedia.file_path.set("/clips/bell.wav");
    // The file is set before the selection, so the editor already has something to show when the
    // column opens it.
    c.select(-1064, UIVideoModeType::MediaEdit);
    auto& toggle = *column.ToggleOf(ToggleGroup::Media);
    ASSERT_TRUE(toggle.isVisible());
    EXPECT_TRUE(toggle.on.get()) << "media editing opens the editor";
    auto& panel = *column.mediaPanel;
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.content.isVisible());
    EXPECT_TRUE(panel.audioPanel.isVisible());
    // The column gives the panel the height it asks for, the same 314 as for a sound file on its
    // own.
    EXPECT_EQ(panel.getHeight(), 314);
    r.workingMedia.file_path.set("/clips/intro.mp4");
    // A new file alone resizes the open panel; neither a new selection nor another click is
    // needed.
    EXPECT_EQ(panel.getHeight(), 160);
    toggle.on.set(false);
    EXPECT_FALSE(panel.isVisible());
}

} // namespace media_panel_test
