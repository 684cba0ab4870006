// The application's look on a main-window-sized document window, on the (virtual) display:
// a screenshot is kept beside the test program, and solid areas are probed for the palette's
// colours both in the window's own rendering and in what the X server shows.
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TessivLookAndFeel.h"
#include "ui/kit/TextTable.h"

#include "support/PixelProbe.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace {

using tessiv::test::pixelIs;

// A stand-in for the main window's content: a sidebar, a page and some of the controls the
// pages use, all drawn by whatever look is the default.
class SampleContent : public juce::Component
{
public:
    SampleContent()
    {
        for (auto* c : std::initializer_list<juce::Component*> { &title, &update, &regular, &toggle, &combo, &slider })
            addAndMakeVisible(c);
        title.setText(juce::translate("NO_DEVICE_CONNECTED"), juce::dontSendNotification);
        title.setFont(makeAppFont(1, 1.0f).withPointHeight(20.0f));
        update.setButtonText(juce::translate("UPDATE"));
        regular.setButtonText(juce::translate("LATER"));
        regular.setComponentID(regularFontStyle);
        toggle.setComponentID(iosStyle);
        toggle.setToggleState(true, juce::dontSendNotification);
        combo.addItem(juce::translate("LANGUAGE_ENGLISH"), 1);
        combo.setSelectedId(1, juce::dontSendNotification);
        slider.setSliderStyle(juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        slider.setRange(0.0, 1.0);
        slider.setValue(0.6);
        setSize(1200, 649 - 71);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(paletteColour(28));
        g.setColour(paletteColour(32));
        g.fillRect(sidebar());
    }

    void resized() override
    {
        auto page = getLocalBounds().withTrimmedLeft(sidebar().getWidth()).reduced(40);
        title.setBounds(page.removeFromTop(40));
        page.removeFromTop(20);
        auto row = page.removeFromTop(40);
        update.setBounds(row.removeFromLeft(160));
        row.removeFromLeft(20);
        regular.setBounds(row.removeFromLeft(160));
        row.removeFromLeft(20);
        toggle.setBounds(row.removeFromLeft(60).withSizeKeepingCentre(60, 30));
        page.removeFromTop(20);
        combo.setBounds(page.removeFromTop(30).withWidth(300));
        page.removeFromTop(20);
        slider.setBounds(page.removeFromTop(40).withWidth(400));
    }

    juce::Rectangle<int> sidebar() const { return getLocalBounds().withWidth(std::min(getWidth(), 311)); }

    juce::Label title;
    juce::TextButton update, regular;
    juce::ToggleButton toggle;
    juce::ComboBox combo;
    juce::Slider slider;
};

class MainWindowLook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TESSIV_SKIP_WITHOUT_DISPLAY();
        installTextTable();
        look.setUsingNativeAlertWindows(false);
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
    }

    void TearDown() override { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }

    TessivLookAndFeel look;
};

// What the X server shows of `window`, through ImageMagick's import.
juce::Image grabFromDisplay(juce::Component& window, const juce::File& png)
{
    const auto id = juce::String::toHexString((juce::pointer_sized_int) window.getWindowHandle());
    juce::ChildProcess import;
    png.deleteFile();
    if (! import.start(juce::StringArray { "/usr/bin/import", "-window", "0x" + id, png.getFullPathName() }))
        return {};
    import.waitForProcessToFinish(20000);
    return juce::ImageFileFormat::loadFrom(png);
}

TEST_F(MainWindowLook, ScreenshotShowsTheLooksColours)
{
    juce::DocumentWindow window("Tessiv", paletteColour(2), juce::DocumentWindow::allButtons);
    window.setUsingNativeTitleBar(false);
    window.setTitleBarHeight(71);
    window.setContentOwned(new SampleContent(), false);
    window.setBounds(20, 20, 1200, 649);
    window.setVisible(true);
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return window.isShowing() && window.getPeer() != nullptr; }));
    ASSERT_EQ(window.getWidth(), 1200);
    ASSERT_EQ(window.getHeight(), 649);

    // Solid areas: the title bar, the sidebar, the page, a button face, the switch's track.
    auto* content = dynamic_cast<SampleContent*>(window.getContentComponent());
    ASSERT_NE(content, nullptr);
    const auto inWindow = [&](juce::Component& c, int x, int y) {
        return window.getLocalPoint(&c, juce::Point<int>(x, y));
    };
    const std::tuple<const char*, juce::Point<int>, juce::uint32> probes[] = {
        { "title bar", { 600, 35 }, 0xff1e1e1e },
        { "sidebar", inWindow(*content, 150, 300), 0xff212121 },
        { "page", inWindow(*content, 1000, 500), 0xff2d2d2d },
        { "button face", inWindow(content->update, 5, 20), 0xff787c7c },
        { "switch track", inWindow(content->toggle, 10, 15), 0xff65c979 },
    };

    const auto snapshot = window.createComponentSnapshot(window.getLocalBounds());
    for (const auto& [what, at, argb] : probes)
        EXPECT_TRUE(pixelIs(snapshot, at.x, at.y, argb, "main-window-snapshot", 1)) << what;

    // The same colours on the display. Painting happens on the message loop, and each look at
    // the display is a process that blocks the loop (for seconds on a busy machine): give the
    // loop a turn before every look, and look until the picture is there.
    const auto png = juce::File::getCurrentWorkingDirectory().getChildFile("main-window.png");
    juce::Image shown;
    const auto showsTheProbes = [&]
    {
        if (! shown.isValid())
            return false;
        for (const auto& [what, at, argb] : probes)
            if (shown.getPixelAt(at.x, at.y).getARGB() != argb)
                return false;
        return true;
    };
    bool painted = false;
    for (int look = 0; look < 100 && ! painted; ++look)
    {
        tessiv::test::pumpMessages(100);
        shown = grabFromDisplay(window, png);
        painted = showsTheProbes();
    }
    ASSERT_TRUE(shown.isValid()) << "no screenshot from " << png.getFullPathName();
    EXPECT_EQ(shown.getWidth(), 1200);
    EXPECT_EQ(shown.getHeight(), 649);
    EXPECT_TRUE(painted) << "see " << png.getFullPathName();
    for (const auto& [what, at, argb] : probes)
        EXPECT_TRUE(pixelIs(shown, at.x, at.y, argb, "main-window-display", 1)) << what;
}

} // namespace
