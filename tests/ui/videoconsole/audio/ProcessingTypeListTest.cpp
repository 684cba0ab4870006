// The processing chain's processor list: the rows the popup offers and in which order, what a
// choice and a dismissal do, the on mask and the selected type on the rows, and pictures of the
// rows and the closed list probed at their colours.
#include "ui/videoconsole/audio/ProcessingTypeList.h"

#include "support/MessageLoop.h"
#include "support/PixelProbe.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace processingTypeListTest {

using Type = SorvikProcessingPanel::ProcessingType;

struct ListRig
{
    Property_Base<Type> selectedType { Type::None };
    SorvikProcessingPanel::TypeSelector selector { selectedType };
};

std::vector<juce::String> rowNames(const juce::PopupMenu& menu)
{
    std::vector<juce::String> names;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        names.push_back(it.getItem().text);
    return names;
}

// The brightest pixel's colour in the columns [x0, x1), over the whole height.
juce::Colour brightestOnLine(const juce::Image& image, int x0, int x1, int)
{
    juce::Colour best = juce::Colours::black;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = x0; x < x1; ++x)
            if (image.getPixelAt(x, y).getBrightness() > best.getBrightness())
                best = image.getPixelAt(x, y);
    return best;
}

TEST(ProcessingTypeList, OffersTheAvailableTypesInTheirOrder)
{
    ListRig rig;
    rig.selector.availableTypes.set({ Type::NoiseGate, Type::Compressor, Type::Exciter });
    auto menu = rig.selector.buildMenu();
    EXPECT_EQ(rowNames(menu), (std::vector<juce::String> { "NOISE GATE", "COMPRESSOR", "EXCITER" }));
    std::vector<int> ids;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        ids.push_back(it.getItem().itemID);
        EXPECT_NE(it.getItem().customComponent, nullptr);
    }
    EXPECT_EQ(ids, (std::vector<int> { 3, 4, 6 }));

    rig.selector.chosen(6);
    EXPECT_EQ(rig.selectedType.get(), Type::Exciter);
    rig.selector.chosen(0); // dismissed
    EXPECT_EQ(rig.selectedType.get(), Type::Exciter);

    // Switch-only types have no row and are not listed.
    rig.selector.availableTypes.set({ Type::HighPass, Type::NoiseGateSwitch, Type::Panning });
    EXPECT_EQ(rowNames(rig.selector.buildMenu()), (std::vector<juce::String> { "HIGH PASS FILTER", "PANNING" }));

    for (int t = 0; t <= 11; ++t)
        EXPECT_EQ(TypeItem::nameOf((Type) t).isEmpty(), t > 6) << t;
}

TEST(ProcessingTypeList, MarksRowsFromTheMaskAndTheSelectedType)
{
    ListRig rig;
    rig.selector.onMask.set(0x05);
    rig.selectedType.set(Type::Compressor);
    for (auto& [t, row] : rig.selector.rows)
    {
        EXPECT_EQ(row->on.get(), t == Type::HighPass || t == Type::NoiseGate) << (int) t;
        EXPECT_EQ(row->selected.get(), t == Type::Compressor) << (int) t;
    }

    FailureSnapshots shots;
    auto paintRow = [&](Type t, const char* name) {
        auto& row = *rig.selector.rows[t];
        row.setSize(258, 30);
        return shots.take(row, name);
    };
    // The selected row: white name and state; an unselected one: 0xffc3d652, "OFF" at half alpha.
    const auto selected = paintRow(Type::Compressor, "row compressor");
    EXPECT_TRUE(pixelIs(selected, 1, 1, 0xff000000, "row compressor"));
    EXPECT_EQ(brightestOnLine(selected, 42, 150, 15), juce::Colours::white);
    const auto on = paintRow(Type::HighPass, "row high pass");
    EXPECT_EQ(brightestOnLine(on, 42, 150, 15), juce::Colour(0xffc3d652u));
    EXPECT_EQ(brightestOnLine(on, 208, 258, 15), juce::Colour(0xffc3d652u));
    const auto off = paintRow(Type::Exciter, "row exciter");
    const auto dim = brightestOnLine(off, 208, 258, 15);
    EXPECT_LT(dim.getGreen(), 0xd6 * 3 / 4) << "OFF is drawn at half alpha";
    EXPECT_GT(dim.getGreen(), 0xd6 / 4);
    // Only the selected row draws its icon white.
    const auto whiteIcon = brightestOnLine(selected, 0, 42, 15);
    EXPECT_GT(whiteIcon.getRed(), 0xc0);
    EXPECT_EQ(whiteIcon.getRed(), whiteIcon.getBlue());
    EXPECT_LE(brightestOnLine(on, 0, 42, 15).getRed(), 0x7c);
    EXPECT_GT(brightestOnLine(on, 0, 42, 15).getRed(), 0x40);

    // The closed list shows the selected name and its triangle.
    rig.selector.setSize(300, 34);
    const auto closed = shots.take(rig.selector, "selector", juce::Colour(0xff171717u));
    EXPECT_EQ(brightestOnLine(closed, 42, 200, 17), juce::Colour(0xffc3d652u));
    EXPECT_TRUE(pixelIs(closed, 300 - 31 + 6, 17 - 3, 0xffc3d652, "selector"));
    rig.selectedType.set((Type) 9);
    const auto unnamed = shots.take(rig.selector, "selector unnamed", juce::Colour(0xff171717u));
    EXPECT_EQ(brightestOnLine(unnamed, 42, 200, 17), juce::Colours::black);
}

} // namespace processingTypeListTest
