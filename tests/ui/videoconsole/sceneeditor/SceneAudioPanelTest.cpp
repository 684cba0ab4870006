// The scene audio editor: the mask each selection code names, the toggles against the mask,
// the sources' visibility, names and rows, the fallback that reaches nothing, and its place
// under "SCENE AUDIO" in the editing column.
#include "ui/videoconsole/sceneeditor/SceneAudioPanel.h"

#include "support/MessageLoop.h"
#include "ui/videoconsole/sceneeditor/ColumnUnderTest.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tessiv::test;

namespace scene_audio_test {

struct AudioRig : SceneEditorRig
{
    SceneAudioPanel panel { *session };
    AudioRig()
    {
        panel.setSize(214, 400);
        panel.target.set(sceneEditorDesk);
    }
    auto& masks() { return console().mixerSettings; }
    void enable(std::initializer_list<int> sources)
    {
        for (const int i : sources)
            console().audioSources[(size_t) i].enable.set(true);
    }
    // The toggles' states of sources 0..n-1, "1" on and "0" off.
    juce::String states(int n) const
    {
        juce::String out;
        for (int i = 0; i < n; ++i)
            out << (panel.sourceToggles[(size_t) i]->on.get() ? "1" : "0");
        return out;
    }
};

TEST(SceneAudioPanel, SelectionCodeNamesTheMask)
{
    AudioRig r;
    auto& m = r.masks();
    struct Case { int code; Property_Base<std::uint64_t>* mask; };
    const Case cases[] = {
        { 0, m.sceneAudioMasks[0].get() },   { 6, m.sceneAudioMasks[6].get() },  { 7, nullptr },
        { -65, m.inputAudioMasks[0].get() }, { -60, m.inputAudioMasks[5].get() }, { -59, nullptr }, { -66, nullptr },
        { -1065, m.mediaAudioMasks[0].get() }, { -1063, m.mediaAudioMasks[2].get() }, { -1059, m.mediaAudioMasks[6].get() },
        { -1058, nullptr }, { -2063, nullptr }, { -1, nullptr }, { std::numeric_limits<int>::min(), nullptr },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SceneAudioPanel::MaskOf(r.console(), c.code), c.mask) << c.code;
}

TEST(SceneAudioPanel, TogglesFollowAndWriteTheEditedItemsMask)
{
    AudioRig r;
    r.enable({ 0, 1, 2 });
    r.console().selection.set(2);
    r.masks().sceneAudioMasks[2]->set(0x5);
    r.panel.shown.set(true);
    EXPECT_EQ(r.states(3), "010");
    r.panel.sourceToggles[1]->on.set(false);
    EXPECT_EQ(r.masks().sceneAudioMasks[2]->get(), 0x7u);
    r.panel.sourceToggles[0]->on.set(true);
    EXPECT_EQ(r.masks().sceneAudioMasks[2]->get(), 0x6u);
    r.masks().sceneAudioMasks[2]->set(0x1);
    EXPECT_EQ(r.states(3), "011") << "the console's change shows";

    // Another item rebinds at once: media clip 2, then input 0.
    r.masks().mediaAudioMasks[2]->set(0x2);
    r.console().selection.set(-1063);
    EXPECT_EQ(r.states(3), "101");
    r.panel.sourceToggles[2]->on.set(false);
    EXPECT_EQ(r.masks().mediaAudioMasks[2]->get(), 0x6u);
    EXPECT_EQ(r.masks().sceneAudioMasks[2]->get(), 0x1u);
    r.console().selection.set(-65);
    EXPECT_EQ(r.states(3), "111");
    r.panel.sourceToggles[0]->on.set(false);
    EXPECT_EQ(r.masks().inputAudioMasks[0]->get(), 0x1u);

    // An overlay has no mask: all on, and changes reach nothing.
    r.console().selection.set(-2063);
    EXPECT_EQ(r.states(3), "111");
    r.panel.sourceToggles[1]->on.set(false);
    EXPECT_EQ(r.masks().inputAudioMasks[0]->get(), 0x1u);
    EXPECT_EQ(r.masks().mediaAudioMasks[2]->get(), 0x6u);

    // Hidden: unbound.
    r.console().selection.set(2);
    r.panel.shown.set(false);
    r.masks().sceneAudioMasks[2]->set(0x0);
    r.panel.sourceToggles[0]->on.set(false);
    EXPECT_EQ(r.masks().sceneAudioMasks[2]->get(), 0x0u);
}

TEST(SceneAudioPanel, SourcesShowByEnabledNameAndPosition)
{
    AudioRig r;
    r.panel.shown.set(true);
    EXPECT_EQ(r.panel.height.get(), 9);
    r.enable({ 0, 3, 7, 19, 26 });
    EXPECT_EQ(r.panel.height.get(), 139);
    auto& hdmi = r.console().audioSources[7];
    hdmi.name.set("HDMI 1");
    hdmi.position.set(3);
    EXPECT_EQ(r.panel.sourceToggles[7]->text.get(), "HDMI 1");
    EXPECT_EQ(r.panel.sourceToggles[7]->getBounds(), juce::Rectangle<int>(3, 87, 208, 18));
    r.console().audioSources[19].position.set(-1);
    EXPECT_EQ(r.panel.sourceToggles[19]->getY(), 9) << "no place yet: first row";
    r.console().audioSources[3].enable.set(false);
    EXPECT_FALSE(r.panel.sourceToggles[3]->isVisible());
    EXPECT_EQ(r.panel.height.get(), 113);
    EXPECT_FALSE(r.panel.sourceToggles[1]->isVisible());
}

// A source whose place on the mixer lies below the rows of the shown sources (the source before
// it taken off, its place not yet numbered again): the panel reaches down to its toggle, which
// the column would otherwise clip away.
TEST(SceneAudioPanel, ReachesDownToTheLowestPlacedSource)
{
    AudioRig r;
    r.panel.shown.set(true);
    auto& host = r.console().audioSources[3];
    host.position.set(1);
    r.enable({ 3 });
    EXPECT_EQ(r.panel.height.get(), 61);
    EXPECT_LE(r.panel.sourceToggles[3]->getBottom(), r.panel.height.get());
    host.position.set(4);
    EXPECT_EQ(r.panel.height.get(), 139) << "a new place moves the panel's end with it";
    host.position.set(0);
    EXPECT_EQ(r.panel.height.get(), 35);

    // A place past the mixer's 27 is drawn in the last one: the panel stays within the rows of
    // all the sources, and every arithmetic on the place stays within an int.
    const int lastRow = 9 + 26 * (CambrelInfo::numAudioSources - 1);
    for (const int far : { 27, 1000000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() })
    {
        SCOPED_TRACE(far);
        host.position.set(far);
        const int row = far < 0 ? 9 : lastRow;
        EXPECT_EQ(r.panel.sourceToggles[3]->getY(), row);
        EXPECT_EQ(r.panel.height.get(), far < 0 ? 35 : lastRow + 26);
        EXPECT_LE(r.panel.sourceToggles[3]->getBottom(), r.panel.height.get());
    }
}

TEST(SceneAudioPanel, ColumnOpensItUnderSceneAudio)
{
    SceneEditorRig r;
    ColumnUnderTest c(r);
    auto& column = c.column;
    r.target.set(sceneEditorDesk);
    for (const int i : { 0, 1 })
        r.console().audioSources[(size_t) i].enable.set(true);
    r.console().audioSources[1].position.set(1);
    r.useLayers(0, 2);
    r.editScene(0);
    c.select(0, UIVideoModeType::SceneEdit);
    auto& audio = *column.ToggleOf(ToggleGroup::SceneAudio);
    ASSERT_TRUE(audio.isVisible());
    audio.on.set(true);
    auto& panel = *column.sceneAudioPanel;
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.getHeight(), 9 + 2 * 26);
    EXPECT_GE(column.viewport.getY(), audio.getBottom());

    panel.sourceToggles[1]->on.set(false);
    EXPECT_EQ(r.console().mixerSettings.sceneAudioMasks[0]->get(), 0x2u);

    audio.on.set(false);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.shown.get());
}

} // namespace scene_audio_test
