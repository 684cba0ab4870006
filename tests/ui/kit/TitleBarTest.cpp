// The main window's own title bar: the layout of its buttons and panel as tables, which parts
// show, hide and lock by the window's state, what its buttons do, and its face in a window
// drawn by JUCE.
#include "console/EngineViews.h"
#include "ui/kit/Palette.h"
#include "ui/kit/ShowIcons.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"
#include "ui/kit/TextTable.h"

#include "support/PixelProbe.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using tessiv::test::pixelIs;
using UID = BaseSessionInfo::UID;
using R = juce::Rectangle<int>;
using Panel = TessivLookAndFeelWithTitlebar::CustomPanel;

namespace {

// The window state the title bar follows, and the look built on it.
struct WindowState
{
    WindowState()
    {
        client.tree = juce::ValueTree("Sonvex");
        client.tree.appendChild(juce::ValueTree("CURRENTSHOW")
                                    .setProperty("currentShowName", "Morning", nullptr)
                                    .setProperty("currentShowIcon", 4, nullptr),
                                nullptr);
        show = std::make_unique<SvSyncTypes::CurrentShow>(client);
        look = std::make_unique<TessivLookAndFeelWithTitlebar>(colour, back, settingsShown, uiMode, *show, currentDevice,
                                                               settingsDevice, accessible, lockText);
    }

    std::unique_ptr<Panel> panel(int w = 888, int h = 71)
    {
        auto p = std::unique_ptr<Panel>(dynamic_cast<Panel*>(look->createDocumentWindowButton(juce::DocumentWindow::maximiseButton)));
        p->setSize(w, h);
        return p;
    }

    void setIcon(int index) { client.tree.getChildWithName("CURRENTSHOW").setProperty("currentShowIcon", index, nullptr); }

    SyncMultiClient client;
    std::unique_ptr<SvSyncTypes::CurrentShow> show;
    Property_Base<juce::Colour> colour { juce::Colour(0x00000000u) };
    sigslot::signal_st<> back;
    Property_Base<bool> settingsShown { false };
    Property_Base<BravixUIMode> uiMode { BravixMain };
    Property_Base<UID> currentDevice { BaseSessionInfo::noDevice };
    Property_Base<UID> settingsDevice { BaseSessionInfo::noDevice };
    Property_Base<bool> accessible { true };
    Property_Base<juce::String> lockText;
    std::unique_ptr<TessivLookAndFeelWithTitlebar> look;
};

} // namespace

TEST(TitleBar, ButtonsAndPanelAtWidths400And60)
{
    WindowState s;
    struct Case
    {
        int width;
        R close, minimise, panel;
    };
    const Case cases[] = {
        { 400, { 20, 22, 26, 26 }, { 57, 22, 26, 26 }, { 312, 0, 88, 71 } },
        { 60, { 20, 22, 26, 26 }, { 46, 22, 26, 26 }, { 60, 0, 0, 71 } },
        { 1200, { 20, 22, 26, 26 }, { 57, 22, 26, 26 }, { 312, 0, 888, 71 } },
        { 30, { 12, 22, 26, 26 }, { 17, 22, 26, 26 }, { 30, 0, 0, 71 } },
    };
    juce::DocumentWindow window("t", juce::Colours::black, 0, false);
    for (const auto& c : cases)
    {
        juce::TextButton close, minimise, panel;
        s.look->positionDocumentWindowButtons(window, 0, 0, c.width, 71, &minimise, &panel, &close, true);
        EXPECT_EQ(close.getBounds(), c.close) << c.width;
        EXPECT_EQ(minimise.getBounds(), c.minimise) << c.width;
        EXPECT_EQ(panel.getBounds(), c.panel) << c.width;
    }
}

TEST(TitleBar, TheLookMakesTheWindowsButtons)
{
    WindowState s;
    std::unique_ptr<juce::Button> minimise(s.look->createDocumentWindowButton(juce::DocumentWindow::minimiseButton));
    std::unique_ptr<juce::Button> close(s.look->createDocumentWindowButton(juce::DocumentWindow::closeButton));
    std::unique_ptr<juce::Button> other(s.look->createDocumentWindowButton(8));
    EXPECT_EQ(minimise->getName(), "Minimize Tessiv");
    EXPECT_EQ(close->getName(), "Quit Tessiv");
    EXPECT_EQ(other, nullptr);
    auto panel = s.panel();
    bool self = true, children = false;
    panel->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self) << "a click on the panel itself is no maximise";
    EXPECT_TRUE(children);
}

TEST(TitleBar, PanelLayout)
{
    WindowState s;
    auto p = s.panel(888, 71);
    EXPECT_EQ(p->container.getBounds(), R(0, 0, 888, 71));
    EXPECT_EQ(p->backButton->getBounds(), R(25, 10, 50, 50));
    EXPECT_EQ(p->settingsButton->getBounds(), R(844, 25, 21, 21));
    EXPECT_EQ(p->showSelector->getBounds(), R(709, 25, 120, 21));
    EXPECT_EQ(p->showIconBounds, R(648, 10, 51, 51));

    // The panel of a 400-pixel bar: all of it is the back button's strip.
    auto narrow = s.panel(88, 71);
    EXPECT_EQ(narrow->backButton->getBounds(), R(19, 10, 50, 50));
    EXPECT_EQ(narrow->settingsButton->getWidth(), 0);
}

TEST(TitleBar, WhatShowsAndHides)
{
    WindowState s;
    auto p = s.panel();
    EXPECT_TRUE(p->container.isVisible());
    EXPECT_FALSE(p->backButton->isVisible()) << "both UIDs empty";
    EXPECT_FALSE(p->showSelector->isVisible());
    EXPECT_TRUE(p->settingsButton->isVisible());

    s.settingsDevice.set({ BaseSessionInfo::LumoRx, 7 });
    EXPECT_TRUE(p->backButton->isVisible());
    s.settingsDevice.set(BaseSessionInfo::noDevice);
    EXPECT_FALSE(p->backButton->isVisible());
    s.currentDevice.set({ BaseSessionInfo::Vocalo, 3 });
    EXPECT_TRUE(p->backButton->isVisible());

    // The show selector: consoles of type 1 and 2 in modes 1 to 4, never the streaming console.
    struct Case
    {
        std::int32_t type;
        int mode;
        bool shown;
    };
    const Case cases[] = { { 3, 1, false }, { 3, 4, false }, { 1, 0, false }, { 1, 1, true }, { 1, 2, true },
                           { 1, 3, true },  { 1, 4, true },  { 1, 5, false }, { 2, 4, true }, { 5, 1, false } };
    for (const auto& c : cases)
    {
        s.currentDevice.set({ c.type, 3 });
        s.uiMode.set((BravixUIMode) c.mode);
        EXPECT_EQ(p->showSelector->isVisible(), c.shown) << c.type << " in mode " << c.mode;
        EXPECT_EQ(p->showIconVisible, c.shown);
    }

    // The colour ff212121 hides the navigation; the settings button stays.
    s.colour.set(juce::Colour(0xff212121u));
    EXPECT_FALSE(p->container.isVisible());
    EXPECT_TRUE(p->settingsButton->isVisible());
    s.colour.set(juce::Colour(0xff1e1e1eu));
    EXPECT_TRUE(p->container.isVisible());
}

TEST(TitleBar, LockAccessibilityAndTheShowPicture)
{
    WindowState s;
    auto p = s.panel();
    s.lockText.set("Updating the video console");
    EXPECT_FALSE(p->backButton->isEnabled());
    EXPECT_FALSE(p->settingsButton->isEnabled());
    // (A component keeps its alpha as a byte: 128 of 255.)
    EXPECT_NEAR(p->backButton->getAlpha(), 0.5f, 0.005f);
    EXPECT_NEAR(p->settingsButton->getAlpha(), 0.5f, 0.005f);
    EXPECT_TRUE(p->showSelector->isEnabled()) << "the show selector is left as it is";
    s.lockText.set({});
    EXPECT_TRUE(p->backButton->isEnabled());
    EXPECT_FLOAT_EQ(p->settingsButton->getAlpha(), 1.0f);

    s.accessible.set(false);
    EXPECT_FALSE(p->backButton->isAccessible());
    EXPECT_FALSE(p->showSelector->isAccessible());
    s.accessible.set(true);
    EXPECT_TRUE(p->showSelector->isAccessible());

    EXPECT_NE(p->showIcon, nullptr) << "picture 4 of the current show";
    s.setIcon(35);
    EXPECT_NE(p->showIcon, nullptr);
    s.setIcon(36);
    EXPECT_EQ(p->showIcon, nullptr);
    s.setIcon(0);
    EXPECT_NE(p->showIcon, nullptr);
    s.setIcon(-1);
    EXPECT_EQ(p->showIcon, nullptr);
}

TEST(TitleBar, ItsButtonsEmitAndToggle)
{
    WindowState s;
    auto p = s.panel();
    int backs = 0;
    s.back.connect([&] { ++backs; });
    s.currentDevice.set({ BaseSessionInfo::Bravix, 1 });
    p->backButton->triggerClick();
    p->settingsButton->triggerClick();
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return backs == 1 && s.settingsShown.get(); }, 2000));
    p->settingsButton->triggerClick();
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return ! s.settingsShown.get(); }, 2000)) << "twice: back as it was";
    EXPECT_EQ(p->backButton->getName(), "Back");
    EXPECT_EQ(p->settingsButton->getName(), "Settings");
}

TEST(TitleBar, APanelMadeAfreshShowsTheStateAsItIsNow)
{
    // JUCE makes the panel again whenever the window's look changes: it must not come back
    // with the back button hidden, the settings button unlocked or the show picture missing.
    WindowState s;
    s.currentDevice.set({ BaseSessionInfo::Tamlo, 2 });
    s.uiMode.set(BravixAudioSetup);
    s.lockText.set("busy");
    s.accessible.set(false);
    auto p = s.panel();
    EXPECT_TRUE(p->backButton->isVisible());
    EXPECT_TRUE(p->showSelector->isVisible());
    EXPECT_FALSE(p->settingsButton->isEnabled());
    EXPECT_FALSE(p->backButton->isAccessible());
    EXPECT_NE(p->showIcon, nullptr);
}

TEST(TitleBar, FaceInAWindowDrawnByJuce)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    WindowState s;
    s.currentDevice.set({ BaseSessionInfo::Bravix, 1 });
    s.uiMode.set(BravixPads);
    juce::DocumentWindow window("Tessiv", juce::Colour(0x00000000u), juce::DocumentWindow::allButtons, true);
    window.setLookAndFeel(s.look.get());
    window.setUsingNativeTitleBar(false);
    window.setTitleBarHeight(71);
    window.setBounds(0, 0, 1200, 720);
    // JUCE enables the title-bar buttons only while their window is active; a window that is
    // not on the screen never is (the main window keeps them enabled itself).
    for (auto* button : { window.getCloseButton(), window.getMinimiseButton() })
        button->setEnabled(true);

    auto image = window.createComponentSnapshot(window.getLocalBounds());
    tessiv::test::keepSnapshot(image, "title-bar");
    // A window that cannot be resized keeps a border of 1 pixel: the bar starts at (1, 1).
    auto* panel = dynamic_cast<Panel*>(window.getMaximiseButton());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBounds(), R(312, 1, 887, 71));
    EXPECT_EQ(window.getCloseButton()->getBounds(), R(21, 23, 26, 26));
    EXPECT_EQ(window.getMinimiseButton()->getBounds(), R(58, 23, 26, 26));
    // The panel's gradient (0xff292929 at the top to 0xff121212 at the bottom) and the window
    // buttons' face.
    EXPECT_TRUE(pixelIs(image, 312 + 200, 1, 0xff292929, "title-bar", 2));
    EXPECT_TRUE(pixelIs(image, 312 + 200, 70, 0xff121212, "title-bar", 2));
    EXPECT_TRUE(pixelIs(image, 23, 36, paletteColour(124).getARGB(), "title-bar"));
    EXPECT_TRUE(pixelIs(image, 312 + 449, 1 + 47, 0xffaf9763, "title-bar", 4)) << "the dot";

    // Hidden navigation: the bar's own colour where the panel was, and no word mark.
    s.colour.set(juce::Colour(0xff212121u));
    image = window.createComponentSnapshot(window.getLocalBounds());
    tessiv::test::keepSnapshot(image, "title-bar-hidden");
    for (int x : { 312 + 40, 312 + 200, 312 + 449, 312 + 700 })
        EXPECT_TRUE(pixelIs(image, x, 1 + 47, 0xff212121, "title-bar-hidden")) << x;
    EXPECT_FALSE(pixelIs(image, 312 + 849, 1 + 35, 0xff212121, "title-bar-hidden")) << "the settings button stays";

    // Transparent, the bar fills nothing of its own.
    s.colour.set(juce::Colour(0x00000000u));
    window.setLookAndFeel(nullptr);
}

// Dialogs inside the main window take its look. Those without a title bar had the close button
// placed as in the bar, half over their top edge: a "×" at the top left of the window that
// closed the effects popup when clicked.
TEST(TitleBar, ADialogInsideTheWindowWithoutATitleBarOffersNothingAtItsTopEdge)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    WindowState s;
    // As in the application: the dialog is made and added first, and the window's look reaches
    // it when the window takes its look.
    juce::Component mainArea;
    mainArea.setBounds(0, 0, 1200, 649);
    mainArea.setVisible(true);
    juce::DialogWindow dialog({}, juce::Colour(0x00000000u), true, false);
    dialog.setTitleBarHeight(0);
    mainArea.addAndMakeVisible(dialog);
    dialog.setBounds(mainArea.getLocalBounds());
    mainArea.setLookAndFeel(s.look.get());
    ASSERT_NE(dialog.getCloseButton(), nullptr);

    for (const auto at : { juce::Point<int>(34, 0), juce::Point<int>(34, 5), juce::Point<int>(22, 1) })
    {
        auto* found = mainArea.getComponentAt(at);
        EXPECT_TRUE(found == &dialog || dialog.isParentOf(found)) << at.toString();
        EXPECT_EQ(dynamic_cast<juce::Button*>(found), nullptr) << at.toString();
    }
    mainArea.setLookAndFeel(nullptr);
}
