// The ten small widgets: texts, colours, layout arithmetic, what their clicks do, and the gain
// read-out's announcement through the announcer seam.
#include "console/EngineViews.h"
#include "platform/Announcer.h"
#include "ui/kit/BackArrowButton.h"
#include "ui/kit/CloseWindowButton.h"
#include "ui/kit/DeviceConfigPropertyButton.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/InputGainSetup.h"
#include "ui/kit/MultilineLabel.h"
#include "ui/kit/OnOffButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PlusMinusButton.h"
#include "ui/kit/ShowSelectButton.h"
#include "ui/kit/TextButtonWithGradient.h"
#include "ui/kit/TextTable.h"

#include "support/PixelProbe.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>

using tessiv::test::pixelIs;
using tessiv::test::render;
using tessiv::test::snapshot;

namespace {

struct Table : ::testing::Test
{
    void SetUp() override { installTextTable(); }
};

// A console's current show, on a tree of our own.
struct ShowTree
{
    ShowTree()
    {
        client.tree = juce::ValueTree("Sonvex");
        client.tree.appendChild(juce::ValueTree("CURRENTSHOW").setProperty("currentShowName", "Morning", nullptr), nullptr);
        show = std::make_unique<SvSyncTypes::CurrentShow>(client);
    }
    void rename(const juce::String& name)
    {
        client.tree.getChildWithName("CURRENTSHOW").setProperty("currentShowName", name, nullptr);
    }
    SyncMultiClient client;
    std::unique_ptr<SvSyncTypes::CurrentShow> show;
};

} // namespace

TEST_F(Table, OnOffButtonTextsAndColours)
{
    Property_Base<bool> state { true };
    OnOffButton button(state);
    button.setSize(80, 30);
    EXPECT_EQ(button.label.getText(), "On");
    EXPECT_EQ(button.label.findColour(juce::Label::textColourId), paletteColour(64));
    button.SetOnColour(juce::Colour(0xffffe600u));
    EXPECT_EQ(button.label.findColour(juce::Label::textColourId), paletteColour(65)) << "dark text on yellow";
    auto image = snapshot(button, "onoff-yellow");
    EXPECT_TRUE(pixelIs(image, 40, 2, 0xffffe600, "onoff-yellow", 8));
    state.set(false);
    EXPECT_EQ(button.label.getText(), "Off");
    EXPECT_EQ(button.label.findColour(juce::Label::textColourId), paletteColour(64)) << "Off is always white";
    image = render(button);
    EXPECT_TRUE(pixelIs(image, 5, 15, 0xff414141, "onoff-off", 2));
    state.set(true);
    button.SetOnColour(juce::Colour(0xff2a65d9u));
    EXPECT_EQ(button.label.findColour(juce::Label::textColourId), paletteColour(64));
}

TEST_F(Table, ShowSelectButtonFollowsTheShowName)
{
    ShowTree tree;
    ShowSelectButton button(tree.show->currentShowName);
    button.setSize(120, 20);
    EXPECT_EQ(button.label.getText(), "Morning") << "the name already known";
    tree.rename("Evening");
    EXPECT_EQ(button.label.getText(), "Evening");
    EXPECT_EQ(button.getDescription(), "Current Show Evening");
    EXPECT_EQ(button.getName(), "Current Show");
    EXPECT_EQ(button.label.getBounds(), juce::Rectangle<int>(0, 0, 114, 20));
    EXPECT_FLOAT_EQ(button.label.getFont().getHeight(), makeAppFont(0, 1.0f).withPointHeight(14.0f).getHeight());

    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator it(button.menu); it.next();)
        items.add(it.getItem().isSeparator ? "-" : it.getItem().text);
    EXPECT_EQ(items, juce::StringArray({ "EDIT_SHOW", "-", "CHANGE_SHOW...", "-", "MANAGE_SHOWS" }));
}

TEST_F(Table, AShowNameWithLineBreaksIsOneLineOnTheShowButton)
{
    ShowTree tree;
    ShowSelectButton button(tree.show->currentShowName);
    const auto name = juce::String::fromUTF8("Morning\nShow\r\nof \xe2\x80\xae" "today");
    tree.rename(name);
    EXPECT_EQ(button.label.getText(), "Morning Show  of  today");
    EXPECT_EQ(button.getDescription(), "Current Show Morning Show  of  today");
    // The home page's button and the title bar's, at their own sizes.
    for (const auto size : { juce::Rectangle<int>(0, 0, 240, 33), juce::Rectangle<int>(0, 0, 120, 21) })
    {
        button.setBounds(size);
        const auto image = snapshot(button, "show-name-on-one-line-" + juce::String(size.getWidth()));
        EXPECT_EQ(tessiv::test::inkBands(image, juce::Colours::black), 1) << size.toString();
    }
    // The name as the console holds it is left as it is.
    EXPECT_EQ(tree.show->currentShowName.get(), name);
}

TEST_F(Table, DeviceConfigTilesAndTheirProperty)
{
    DeviceConfigPropertyButton tile;
    tile.setSize(100, 80);
    EXPECT_EQ(tile.outer, juce::Rectangle<float>(10, 0, 80, 80));
    EXPECT_EQ(tile.middle, juce::Rectangle<float>(0.81f * 80, 0.81f * 80).withCentre({ 50, 40 }));
    tile.icon = std::make_unique<juce::DrawableRectangle>();
    tile.iconSize = { 20, 10 };
    tile.resized();
    EXPECT_EQ(tile.iconArea, juce::Rectangle<float>(40, 20).withCentre({ 50, 40 })) << "scaled into half the tile";

    int changes = 0;
    tile.value.changed.connect([&](bool) { ++changes; });
    tile.triggerClick();
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return tile.value.get(); }, 2000));
    EXPECT_TRUE(tile.active);
    tile.triggerClick();
    tessiv::test::pumpMessages(50);
    EXPECT_TRUE(tile.value.get()) << "a click never turns it off";
    EXPECT_EQ(changes, 1);
    tile.value.set(false);
    EXPECT_FALSE(tile.active);

    // A triggered click leaves the button drawn down until the mouse next moves; the faces below
    // are the idle ones.
    tile.setState(juce::Button::buttonNormal);
    tile.active = true;
    tile.activeColour = juce::Colour(0xff00ff00u);
    const auto image = snapshot(tile, "device-config-tile");
    EXPECT_TRUE(pixelIs(image, 50, 1, 0xff00ff00, "device-config-tile", 6)) << "the ring";
    // The inner disc (side 61.6 from y 9.2) runs from palette 111 at its top to that made brighter.
    EXPECT_TRUE(pixelIs(image, 50, 11, paletteColour(111).getARGB(), "device-config-tile", 6)) << "the dark face";
    EXPECT_TRUE(pixelIs(image, 50, 68, paletteColour(111).brighter(0.4f).getARGB(), "device-config-tile", 8));
}

TEST_F(Table, TextButtonWithGradientAndPlusMinus)
{
    TextButtonWithGradient button("Apply");
    button.setSize(100, 40);
    auto image = render(button, juce::Colours::transparentBlack);
    EXPECT_EQ(image.getPixelAt(3, 20).getAlpha(), 0) << "transparent at first: only the text";
    button.topColour.set(juce::Colour(0xff112233u));
    button.bottomColour.set(juce::Colour(0xff112233u));
    image = snapshot(button, "gradient-text-button");
    EXPECT_TRUE(pixelIs(image, 5, 20, 0xff112233, "gradient-text-button"));

    PlusMinusButton plus(0), minus(1), none(2);
    for (auto* b : { &plus, &minus, &none })
    {
        b->colour = juce::Colour(0xff333333u);
        b->iconInset = 0.5f;
        b->setSize(40, 40);
    }
    EXPECT_EQ(plus.iconArea, juce::Rectangle<float>(10, 10, 20, 20));
    ASSERT_NE(plus.icon, nullptr);
    EXPECT_EQ(plus.icon->getDrawableBounds(), juce::Rectangle<float>(0, 0, 19, 19));
    ASSERT_NE(minus.icon, nullptr);
    EXPECT_EQ(minus.icon->getDrawableBounds(), juce::Rectangle<float>(0, 0, 14, 3));
    EXPECT_EQ(none.icon, nullptr);
    image = snapshot(plus, "plus-button");
    EXPECT_TRUE(pixelIs(image, 20, 20, 0xffffffff, "plus-button", 10)) << "a white cross";
    EXPECT_TRUE(pixelIs(image, 4, 4, 0xff333333, "plus-button"));
    EXPECT_TRUE(pixelIs(render(none), 20, 20, 0xff333333, "none-button")) << "only the face";
}

TEST_F(Table, InputGainSetupTextLayoutAndAnnouncements)
{
    auto announcer = std::make_shared<platform::FakeAnnouncer>();
    platform::ScopedAnnouncer scope(announcer);
    InputGainSetup gain;
    gain.setSize(400, 100);
    EXPECT_EQ(gain.title.getText(), "Level");
    EXPECT_EQ(gain.title.getBounds(), juce::Rectangle<int>(0, 0, 400, 28));
    EXPECT_EQ(gain.minus->getBounds(), juce::Rectangle<int>(72, 28, 29, 72));
    EXPECT_EQ(gain.plus->getBounds(), juce::Rectangle<int>(299, 28, 29, 72));
    EXPECT_NEAR(gain.valueArea.getX(), 72 + 0.113f * 256, 1e-3f);
    EXPECT_EQ(gain.minus->getDescription(), "Decrease gain");
    EXPECT_EQ(gain.plus->getDescription(), "Increase gain");

    int down = 0, up = 0;
    gain.decreaseRequested.connect([&] { ++down; });
    gain.increaseRequested.connect([&] { ++up; });
    gain.minus->triggerClick();
    gain.plus->triggerClick();
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return down == 1 && up == 1; }, 2000));
    EXPECT_EQ(gain.gain.get(), 0) << "the widget never changes the gain itself";

    gain.gain.set(-30);
    EXPECT_EQ(gain.valueText.getText(), "-30dB");
    ASSERT_EQ(gain.valueText.getNumAttributes(), 2);
    EXPECT_FLOAT_EQ(gain.valueText.getAttribute(1).font.getHeight(),
                    gain.valueText.getAttribute(0).font.getHeight() * 0.5f);
    EXPECT_TRUE(announcer->said.empty()) << "not showing: nothing is announced";

    gain.showOffset.set(true);
    EXPECT_EQ(gain.valueText.getText(), "-8dB");

    // Showing on the desktop, each change is announced with the gain itself.
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty())
    {
        gain.addToDesktop(0);
        gain.setVisible(true);
        gain.gain.set(-31);
        gain.gain.set(-30);
        ASSERT_EQ(announcer->said.size(), 2u);
        EXPECT_EQ(announcer->said[1].text, "-30dB");
        EXPECT_EQ(announcer->said[1].priority, platform::Announcer::Priority::medium);
        snapshot(gain, "input-gain");
        gain.removeFromDesktop();
    }
}

TEST_F(Table, MultilineLabelLines)
{
    MultilineLabel label;
    label.setSize(300, 60);
    label.setText("Please do not disconnect or turn off your device while your device is being reset.");
    EXPECT_EQ(label.getDescription(), label.text);
    const auto lines = [&] {
        // How many rows of text were drawn: count the rows of pixels that carry any.
        const auto image = render(label, juce::Colours::transparentBlack);
        int rows = 0;
        bool inText = false;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            bool any = false;
            for (int x = 0; x < image.getWidth() && ! any; ++x)
                any = image.getPixelAt(x, y).getAlpha() > 100;
            if (any && ! inText)
                ++rows;
            inText = any;
        }
        return rows;
    };
    label.fontHeight = 16.0f;
    label.maxLines = 1;
    EXPECT_EQ(lines(), 1);
    label.maxLines = 2;
    EXPECT_EQ(lines(), 2);
    label.maxLines = 0;
    label.setSize(150, 200);
    EXPECT_GE(lines(), 3) << "as many as fit";
    label.setSize(0, 100);
    render(label); // nothing at all
}

TEST_F(Table, PanelButtonsFaces)
{
    CloseWindowButton close;
    BackArrowButton back;
    for (juce::Button* b : { (juce::Button*) &close, (juce::Button*) &back })
        b->setSize(40, 40);
    auto image = snapshot(close, "close-window-button");
    EXPECT_TRUE(pixelIs(image, 20, 20, 0xffffffff, "close-window-button", 40)) << "the cross's centre";
    EXPECT_TRUE(pixelIs(image, 5, 20, 0xff1d1d1d, "close-window-button"));
    image = snapshot(back, "back-arrow-button");
    EXPECT_TRUE(pixelIs(image, 11, 20, 0xffffffff, "back-arrow-button", 40)) << "the chevron's tip";
    EXPECT_TRUE(pixelIs(image, 30, 20, 0xff1d1d1d, "back-arrow-button"));
}
