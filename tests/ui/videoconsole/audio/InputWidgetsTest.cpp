// The small widgets of the audio processing page: the gain control's stepping, clamping,
// enablement and display offset; the input type list as its highest type grows and shrinks; the
// link and unlink buttons' texts and colours.
#include "ui/videoconsole/audio/CambrelLinkButton.h"
#include "ui/videoconsole/audio/InputComboTypeSelector.h"
#include "ui/videoconsole/audio/InputLevelPanel.h"
#include "videoconsole/model/CambrelDomains.h"

#include "support/PixelProbe.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace inputWidgetsTest {

struct LevelRig
{
    Property_Base<bool> holdOpen { false };
    std::vector<bool> holdOpenWrites;
    sigslot::scoped_connection watch = holdOpen.changed.connect([this](bool v) { holdOpenWrites.push_back(v); });
    InputLevelPanel panel { holdOpen, CambrelDomains::sourceLevel };

    LevelRig(std::pair<int, int> range, int gain)
    {
        panel.setSize(160, 110);
        panel.range.set(range);
        panel.gain.set(gain);
    }
};

// The brightest red channel inside `area`: the white digits, dimmed or not, on the black box.
int brightest(const juce::Image& image, juce::Rectangle<int> area)
{
    int best = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax(best, (int) image.getPixelAt(x, y).getRed());
    return best;
}


TEST(InputLevelPanel, StepsWithinTheRangeAndEnablesItsButtons)
{
    struct Case
    {
        std::pair<int, int> range;
        int gain;
        bool minusEnabled, plusEnabled;
        int afterMinus, afterPlus;
        int drawn;
    };
    const Case cases[] = {
        { { 0, 76 }, 76, true, false, 75, 76, 76 },
        { { 0, 76 }, 0, false, true, 0, 1, 0 },
        { { 0, 0 }, 0, false, false, 0, 0, 0 },
        // A gain from outside the range is drawn at the range's end, and a step starts from what
        // is drawn: a + never lowers the gain, a - never raises it.
        { { 0, 60 }, 70, true, false, 59, 70, 60 },
        { { -10, 20 }, -15, false, true, -15, -9, -10 },
        { { 0, 30 }, 999, true, false, 29, 999, 30 },
        { { 0, 30 }, -1, false, true, -1, 1, 0 },
        { { 0, 76 }, 2147483647, true, false, 75, 2147483647, 76 },
        { { 0, 76 }, -2147483647 - 1, false, true, -2147483647 - 1, 1, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.range.first) + ".." + juce::String(c.range.second) + " at " + juce::String(c.gain));
        {
            LevelRig rig(c.range, c.gain);
            EXPECT_EQ(rig.panel.minusButton.isEnabled(), c.minusEnabled);
            EXPECT_EQ(rig.panel.plusButton.isEnabled(), c.plusEnabled);
            EXPECT_EQ(rig.panel.drawnGain(), c.drawn);
            rig.panel.buttonClicked(&rig.panel.minusButton);
            EXPECT_EQ(rig.panel.gain.get(), c.afterMinus);
        }
        {
            LevelRig rig(c.range, c.gain);
            rig.panel.buttonClicked(&rig.panel.plusButton);
            EXPECT_EQ(rig.panel.gain.get(), c.afterPlus);
        }
    }
}

TEST(InputLevelPanel, HoldsThePageOpenWhileItChangesEnablement)
{
    LevelRig rig({ 0, 10 }, 5);
    rig.holdOpenWrites.clear();
    rig.panel.gain.set(10);
    EXPECT_EQ(rig.holdOpenWrites, (std::vector<bool> { true, false }));
    EXPECT_FALSE(rig.holdOpen.get());
    EXPECT_FALSE(rig.panel.plusButton.isEnabled());
}

TEST(InputLevelPanel, ShowsGainPlusOffsetAndDimsOnlyTheValueWhenDisabled)
{
    FailureSnapshots shots;
    LevelRig rig({ 0, 76 }, 10);
    rig.panel.displayOffset.set(22);
    const auto box = juce::Rectangle<int>((160 - 94) / 2, 30, 94, 45);

    auto enabled = shots.take(rig.panel, "level enabled", juce::Colour(0xff171717u));
    // The black box at full opacity, the caption in white.
    EXPECT_TRUE(pixelIs(enabled, box.getX() + 2, box.getY() + 2, 0xff000000, "level enabled"));
    EXPECT_GE(brightest(enabled, { 0, 0, 160, 20 }), 250);
    EXPECT_GE(brightest(enabled, box), 250);

    juce::Component parent;
    parent.addAndMakeVisible(rig.panel);
    parent.setEnabled(false);
    auto disabled = shots.take(rig.panel, "level disabled", juce::Colour(0xff171717u));
    EXPECT_TRUE(pixelIs(disabled, box.getX() + 2, box.getY() + 2, 0xff000000, "level disabled"));
    EXPECT_GE(brightest(disabled, { 0, 0, 160, 20 }), 250) << "the caption keeps full opacity";
    EXPECT_LE(brightest(disabled, box), 140) << "the value is drawn at half opacity";
    EXPECT_GT(brightest(disabled, box), 100);

    // The shown number: gain + offset. Rendering "32" and "10" differ in the box.
    rig.panel.displayOffset.set(0);
    parent.setEnabled(true);
    auto withoutOffset = shots.take(rig.panel, "level without offset", juce::Colour(0xff171717u));
    EXPECT_GT(differingPixels(withoutOffset.getClippedImage(box), enabled.getClippedImage(box), 0), 0);
}

// The page's face under the panel, painted by a parent as the processing page paints it.
struct Face : juce::Component
{
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff232323u)); }
};

TEST(InputLevelPanel, TheStepButtonsShowThePageBehindThemNotWhatTheWindowHeldBefore)
{
    // Rendered over magenta, standing for whatever the window showed there before: a button
    // that claims to cover its bounds while its corners and its dimmed plate let through what
    // is under them keeps the page's face from being painted there, and the magenta shows.
    struct Case
    {
        const char* name;
        std::pair<int, int> range;
        int gain;
    };
    for (const auto& k : { Case { "enabled", { 0, 10 }, 5 }, Case { "disabled at both ends", { 0, 0 }, 0 } })
    {
        SCOPED_TRACE(k.name);
        FailureSnapshots shots;
        LevelRig rig(k.range, k.gain);
        Face face;
        face.setSize(160, 110);
        face.addAndMakeVisible(rig.panel);
        const auto image = shots.take(face, juce::String("level over the face, ") + k.name, juce::Colour(0xffff00ffu));
        for (auto* b : { &rig.panel.minusButton, &rig.panel.plusButton })
        {
            int magenta = 0;
            const auto area = b->getBounds();
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const auto c = image.getPixelAt(x, y);
                    magenta += (c.getRed() > 120 && c.getBlue() > 120 && c.getGreen() < 90) ? 1 : 0;
                }
            EXPECT_EQ(magenta, 0) << (b == &rig.panel.minusButton ? "minus" : "plus");
        }
    }
}

TEST(InputComboTypeSelector, ListsTypesUpToTheHighestAndFollowsItsType)
{
    InputComboTypeSelector selector;
    auto& box = selector.comboBox;
    EXPECT_EQ(box.getNumItems(), 11);
    EXPECT_EQ(box.getItemText(0), "LINE-IN");
    EXPECT_EQ(box.getItemText(10), "SM7B");
    EXPECT_EQ(box.getSelectedId(), 1);

    selector.type.set(InputComboType::wireless);
    EXPECT_EQ(box.getSelectedId(), 0) << "a type beyond the list selects nothing";
    selector.highestType.set(InputComboType::wireless);
    EXPECT_EQ(box.getNumItems(), 12);
    EXPECT_EQ(box.getItemText(11), "WIRELESS");
    EXPECT_EQ(box.getSelectedId(), 12) << "the list keeps the type once it offers it";

    selector.highestType.set(InputComboType::condenser);
    EXPECT_EQ(box.getNumItems(), 4);

    // Picking an item writes the type (the id less one).
    box.setSelectedId(3, juce::sendNotificationSync);
    EXPECT_EQ(selector.type.get(), InputComboType::dynamic);

    EXPECT_EQ(InputComboTypeSelector::typeName(12), "");
    EXPECT_EQ(InputComboTypeSelector::typeName(8), "FELDO-A");
}

TEST(CambrelLinkButtons, ReadTheirWordAndSuffixInTheirColour)
{
    CambrelLinkButton link;
    CambrelUnlinkButton unlink;
    link.suffix.set(" 1-2");
    unlink.suffix.set(" USB 4");
    EXPECT_EQ(link.text(), "LINK 1-2");
    EXPECT_EQ(unlink.text(), "UNLINK USB 4");

    EXPECT_EQ(link.drawingColour(false), juce::Colour(0xff3e8bffu));
    EXPECT_EQ(unlink.drawingColour(false), juce::Colour(0xffff4747u));
    // Highlighted: each channel times 5/7, truncated.
    EXPECT_EQ(link.drawingColour(true), juce::Colour(0xff2c63b6u));
    EXPECT_EQ(unlink.drawingColour(true), juce::Colour(0xffb63232u));

    juce::Component parent;
    parent.addAndMakeVisible(link);
    link.setBounds(0, 0, 160, 34);
    parent.setEnabled(false);
    EXPECT_EQ(link.drawingColour(false), juce::Colour(0x80808080u));

    FailureSnapshots shots;
    auto image = shots.take(link, "link disabled");
    // The outline's left edge at mid height, grey at half alpha over black.
    EXPECT_TRUE(pixelIs(image, 0, 17, 0xff404040, "link disabled", 3));
    parent.setEnabled(true);
    image = shots.take(link, "link enabled");
    EXPECT_TRUE(pixelIs(image, 0, 17, 0xff3e8bff, "link enabled", 3));
}

} // namespace inputWidgetsTest
