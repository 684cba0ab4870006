// The device configuration screen on the console's tree with the HID fake: the page buttons of
// each tab, the page on show for each page value, the model pages of each console, the master
// processing popup and the "Apply this setting now?" dialog with the accessibility flag.
#include "ui/console/config/DeviceConfigPanel.h"
#include "ui/console/config/MasterProcessingConfig.h"
#include "ui/kit/SVDialogPopup.h"

#include "transport/QuorVendorId.h"

#include "support/PageRig.h"
#include "support/ScreenReader.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace configScreenTests {

// The device configuration screen is built on a synced console tree and driven from outside,
// either by setting the shared properties (tab, page, current device, shown or hidden) or by
// triggering its buttons. A property that is set has taken effect when the call returns, so the
// tests check it at once, while a triggered click arrives as a message and needs pumpMessages
// first. The outcome is read from the same properties, from the visible page, from component
// bounds and accessibility, and from pixels of a snapshot.
struct ScreenRig
{
    ScreenRig()
    {
        rig.console.state.appendChild(juce::ValueTree("GUI").setProperty("screenBrightness", 100, nullptr), nullptr);
        // The result is stored because a gtest ASSERT returns from its function and cannot be used
        // in a constructor; tests that need the link assert `synced` themselves.
        synced = rig.syncConsole();
        screen = std::make_unique<DeviceConfigPanel>(tab, page, brightness, client, network, output, master, system,
                                                     accessible, currentDevice, rig.sessionHid, returnToMultitrack,
                                                     mixType, resetRequest);
        screen->setSize(1009, 530);
    }

    // A console of `productId` known to the HID registry; its UID.
    BaseSessionInfo::UID plugConsole(std::uint16_t productId, const std::string& serial)
    {
        return rig.plugHidDevice(productId, serial);
    }

    // Gives the one visible page, or null when there is none, and fails the test if two are
    // visible at once. It asks isVisible and not isShowing, since most tests never put the screen
    // on the desktop.
    juce::Component* shownPage() const
    {
        juce::Component* shown = nullptr;
        for (int b = 0; b <= 16; ++b)
            if (auto* p = screen->pageOf((ConfigButtonType) b); p != nullptr && p->isVisible())
            {
                EXPECT_EQ(shown, nullptr) << "two pages on show";
                shown = p;
            }
        return shown;
    }

    // The order of the members matters: `client` refers into `rig`, the sync objects are built on
    // `client`, and `screen` comes last so that it is destroyed before everything it was given.
    PageRig rig;
    bool synced = false;
    SyncMultiClient& client = *rig.session->syncClient;
    SvSyncTypes::Brightness brightness { client };
    BravixNetworkData network { client };
    SvSyncTypes::Output output { client };
    SvSyncTypes::MasterChannel<false> master { client };
    SvSyncTypes::MiscSystem system { client };
    Property_Base<ConfigTabType> tab { ConfigTabType::Output };
    Property_Base<ConfigButtonType> page { ConfigButtonType::Headphones };
    Property_Base<bool> accessible { true };
    Property_Base<BaseSessionInfo::UID> currentDevice { BaseSessionInfo::UID() };
    Property_Base<std::pair<BaseSessionInfo::UID, bool>> returnToMultitrack { {} };
    Property_Base<MixType> mixType { MixType {} };
    sigslot::signal_st<bool> resetRequest;
    std::unique_ptr<DeviceConfigPanel> screen;
};

// The texts come in child order, so a comparison with a list checks the order of the buttons as
// well as their names.
std::vector<juce::String> columnTexts(ConfigTypeSelectPanel& column)
{
    std::vector<juce::String> texts;
    for (auto* c : column.list.getChildren())
        if (auto* b = dynamic_cast<ConfigTypeSelectPanel::ConfigSelectButton*>(c))
            texts.push_back(b->label.getText());
    return texts;
}

} // namespace configScreenTests

using namespace configScreenTests;

TEST(DeviceConfigScreen, EachTabListsItsPagesAndOpensOnTheFirst)
{
    ScreenRig s;
    ASSERT_TRUE(s.synced);
    struct Case
    {
        ConfigTabType tab;
        std::vector<juce::String> texts;
        ConfigButtonType first;
    };
    // The rig starts on Output, so beginning with Display and ending with Output makes each click
    // a real change of tab.
    const Case cases[] = {
        { ConfigTabType::Display, { "Brightness", "Metering", "Haptics", "REC Button" }, ConfigButtonType::Brightness },
        { ConfigTabType::System, { "MIDI", "Information", "Network" }, ConfigButtonType::Midi },
        { ConfigTabType::Output, { "Headphones", "Monitor", "Routing", "Listen", "Multitrack", "Processing" },
          ConfigButtonType::Headphones },
    };
    auto& column = *s.screen->pageColumn;
    for (const auto& c : cases)
    {
        // The enum's value is the index of the tab's button: Output 0, Display 1, System 2.
        s.screen->tabs[(size_t) c.tab]->triggerClick();
        pumpMessages(5);
        EXPECT_EQ(s.tab.get(), c.tab);
        EXPECT_EQ(columnTexts(column), c.texts);
        EXPECT_EQ(s.page.get(), c.first);
        // The list is never shorter than its viewport, and never shorter than 66 pixels for each
        // button: the six of Output need 396.
        EXPECT_GE(column.list.getHeight(), column.viewport.getHeight());
        EXPECT_GE(column.list.getHeight(), 66 * (int) c.texts.size());
        // JUCE keeps a component's alpha in eight bits, so 0.5 reads back as a near value such as
        // 128/255; hence the tolerance.
        for (auto& t : s.screen->tabs)
            EXPECT_NEAR(t->label.getAlpha(), t->type == c.tab ? 1.0f : 0.5f, 0.01f);
    }

    // The same button objects come back, and only the current page's is selected.
    const auto first = column.list.getChildren();
    s.tab.set(ConfigTabType::Display);
    s.tab.set(ConfigTabType::Output);
    // `first` is a copy of the array of pointers, so equality means the same objects in the same
    // order, not merely equal labels.
    EXPECT_EQ(column.list.getChildren(), first);
    // Brightness belongs to another tab, so no button in the Output column matches and none may
    // stay selected.
    s.page.set(ConfigButtonType::Brightness);
    for (auto* c : column.list.getChildren())
        EXPECT_FALSE(static_cast<ConfigTypeSelectPanel::ConfigSelectButton*>(c)->selected);
    // A value that is no tab empties the column instead of leaving the previous tab's buttons in
    // it.
    s.tab.set((ConfigTabType) 7);
    EXPECT_EQ(column.list.getNumChildComponents(), 0);
}

TEST(DeviceConfigScreen, ALowColumnScrollsToItsLastButton)
{
    ScreenRig s;
    // The height is 334, of which the tabs take 83, so the column has 251 pixels for six buttons
    // that need 396 and has to scroll.
    s.screen->setSize(1009, 83 + 51 + 200);
    auto& column = *s.screen->pageColumn;
    EXPECT_EQ(column.list.getHeight(), 6 * 66);
    // 1000 lies past the end, so the viewport stops at the greatest offset, the list's height less
    // its own, with the last button fully in view.
    column.viewport.setViewPosition(0, 1000);
    EXPECT_EQ(column.viewport.getViewPositionY(), 6 * 66 - column.viewport.getHeight());
}

TEST(DeviceConfigScreen, OnlyThePageOfTheCurrentButtonIsShown)
{
    ScreenRig s;
    ASSERT_TRUE(s.synced);
    // The headphones and network pages exist only for a known model, and the headphones page only
    // once the screen is shown; without these two lines their page values would show nothing.
    s.currentDevice.set(s.plugConsole(0x30, "LARGE1"));
    s.screen->panelShown.set(true);
    // 17 and 18 lie beyond the values shownPage looks at; they check that an unknown value gives
    // no page and hides the one before.
    for (int b = 0; b <= 18; ++b)
    {
        s.page.set((ConfigButtonType) b);
        auto* expected = s.screen->pageOf((ConfigButtonType) b);
        EXPECT_EQ(s.shownPage(), expected) << b;
        // The values without a page are 3, 8, 13 and 14. At 8, for example, pageOf gives null and
        // shownPage must find nothing, so the page of 7 has to be hidden by then.
        const bool hasPage = b <= 16 && b != 3 && b != 8 && b != 13 && b != 14;
        EXPECT_EQ(expected != nullptr, hasPage) << b;
    }
    // The routing page is active only while it is shown on a shown screen.
    s.screen->panelShown.set(false);
    // Both conditions are varied in turn: the routing page chosen on a hidden screen is inactive,
    // showing the screen activates it, and choosing another page ends that.
    s.page.set(ConfigButtonType::Routing);
    EXPECT_FALSE(s.screen->routingPage->active.get());
    s.screen->panelShown.set(true);
    EXPECT_TRUE(s.screen->routingPage->active.get());
    s.page.set(ConfigButtonType::Monitor);
    EXPECT_FALSE(s.screen->routingPage->active.get());
}

TEST(DeviceConfigScreen, ModelPagesFollowTheCurrentConsole)
{
    ScreenRig s;
    ASSERT_TRUE(s.synced);
    // The product ID decides the model pages: 0x78 gets four outputs, 0x4F two, and 35 is known to
    // the registry but gets none.
    const auto large = s.plugConsole(0x78, "LARGE2");
    const auto compact = s.plugConsole(0x4F, "COMPACT1");
    const auto other = s.plugConsole(35, "OTHER1");
    s.page.set(ConfigButtonType::Headphones);

    // The headphones page is made when first shown on a shown screen, not with each console.
    s.currentDevice.set(compact);
    EXPECT_EQ(s.screen->headphonesPage, nullptr) << "the screen is hidden";
    s.page.set(ConfigButtonType::Monitor);
    s.screen->panelShown.set(true);
    EXPECT_EQ(s.screen->headphonesPage, nullptr) << "another page is shown";
    s.page.set(ConfigButtonType::Headphones);
    ASSERT_NE(s.screen->headphonesPage, nullptr);
    EXPECT_TRUE(s.screen->headphonesPage->isVisible());
    EXPECT_LT(s.screen->getIndexOfChildComponent(s.screen->headphonesPage.get()),
              s.screen->getIndexOfChildComponent(s.screen->masterProcPopup.get()))
        << "below the popups";
    // A SafePointer becomes null when its component is deleted. A plain pointer could compare
    // equal to a new page allocated at the same address.
    juce::Component::SafePointer<juce::Component> made(s.screen->headphonesPage.get());
    s.screen->panelShown.set(false);
    s.screen->panelShown.set(true);
    EXPECT_EQ(made.getComponent(), s.screen->headphonesPage.get()) << "kept while the console stays";

    struct Case
    {
        BaseSessionInfo::UID uid;
        int outputs; // 0: no model pages
        const char* message;
    };
    // Each row changes the console from the one before, starting from the compact one. The large
    // console comes again at the end to check that the pages return after two consoles without
    // any.
    const Case cases[] = {
        { large, 4, "Network can be configured from your Bravix" },
        { compact, 2, "Network can be configured from your Tamlo" },
        { other, 0, nullptr },
        { BaseSessionInfo::UID(BaseSessionInfo::Bravix, 12345), 0, nullptr }, // unknown to the registry
        { large, 4, "Network can be configured from your Bravix" },
    };
    for (const auto& c : cases)
    {
        juce::Component::SafePointer<juce::Component> oldHeadphones(s.screen->headphonesPage.get());
        s.currentDevice.set(c.uid);
        EXPECT_EQ(oldHeadphones.getComponent(), nullptr) << "the old page is gone";
        if (c.outputs == 0)
        {
            EXPECT_EQ(s.screen->headphonesPage, nullptr);
            EXPECT_EQ(s.screen->networkPage, nullptr);
            // The page value is still Headphones here; with no page made for it, nothing is shown
            // in its place.
            EXPECT_EQ(s.shownPage(), nullptr) << "\"Headphones\" shows nothing";
            continue;
        }
        ASSERT_NE(s.screen->headphonesPage, nullptr);
        EXPECT_EQ(s.screen->headphonesPage->numOutputs, c.outputs);
        EXPECT_TRUE(s.screen->headphonesPage->isVisible()) << "the page button is applied again";
        // The page fills what the column (249 wide) and the tabs (83 high) leave: 760 by 447.
        EXPECT_EQ(s.screen->headphonesPage->getBounds(), juce::Rectangle<int>(249, 83, 1009 - 249, 530 - 83));
        EXPECT_EQ(s.screen->networkPage->message.getText(), c.message);
        // A lower child index is drawn further back. The pages are made anew after the popups
        // exist, so each has to be put in below them, or it would cover an open popup.
        EXPECT_LT(s.screen->getIndexOfChildComponent(s.screen->networkPage.get()),
                  s.screen->getIndexOfChildComponent(s.screen->masterProcPopup.get()))
            << "below the popups";
    }
}

TEST(DeviceConfigScreen, WhileAConsoleDialogShowsNeitherProcessingButtonIsFoundByAScreenReader)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    ScreenRig s;
    ASSERT_TRUE(s.synced);
    s.tab.set(ConfigTabType::Output);
    s.page.set(ConfigButtonType::Processing);
    auto& processing = *s.screen->processingPage;
    // The accessibility tree hangs on a native window, so the screen has to be on the desktop
    // before a screen reader can find anything in it.
    s.screen->addToDesktop(0);
    s.screen->setVisible(true);
    // The dialog is given the same flag as the screen; clearing that flag is what takes the
    // buttons away from the screen reader. It is added without being shown, so the first search
    // still finds both buttons.
    SVDialogPopup dialog(DialogLayout::card, s.accessible);
    dialog.setBounds(s.screen->getLocalBounds());
    s.screen->addChildComponent(dialog);
    const auto found = [&] {
        return std::pair { screenReaderFinds(*processing.levorixButton), screenReaderFinds(*processing.delayButton) };
    };
    EXPECT_EQ(found(), std::pair(true, true));
    EXPECT_EQ(processing.levorixButton->getAccessibilityHandler()->getDescription(), juce::translate("Master Levorix"));
    dialog.showSignal(true);
    pumpMessages(5);
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(found(), std::pair(false, false));
    dialog.showSignal(false);
    pumpMessages(5);
    EXPECT_EQ(found(), std::pair(true, true));
    s.screen->removeFromDesktop();
}

TEST(DeviceConfigScreen, TheMasterProcessingPopupCoversTheScreenAndTakesAccessibility)
{
    ScreenRig s;
    ASSERT_TRUE(s.synced);
    s.tab.set(ConfigTabType::Output);
    s.page.set(ConfigButtonType::Processing);
    auto& processing = *s.screen->processingPage;
    // Integer division places the buttons at (760 - 287) / 2 = 236, relative to the processing
    // page and not to the screen.
    EXPECT_EQ(processing.levorixButton->getBounds(), juce::Rectangle<int>((760 - 287) / 2, 83, 288, 53));
    EXPECT_EQ(processing.delayButton->getBounds(), juce::Rectangle<int>((760 - 287) / 2, 173, 288, 53));

    auto& popup = *s.screen->masterProcPopup;
    processing.delayButton->triggerClick();
    pumpMessages(5);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.getBounds(), s.screen->getLocalBounds());
    EXPECT_EQ(popup.processorType.get(), MasterProcType::OutputDelay);
    // The panel is centred in the popup at (124, 54).
    EXPECT_EQ(popup.processors->getBounds(), juce::Rectangle<int>((1009 - 760) / 2, (530 - 422) / 2, 760, 422));
    EXPECT_FALSE(s.accessible.get());
    // One flag reaches all three levels: the tabs, the column and the buttons of the page beneath
    // the popup.
    EXPECT_FALSE(s.screen->tabs[0]->isAccessible());
    EXPECT_FALSE(s.screen->pageColumn->isAccessible());
    EXPECT_FALSE(processing.levorixButton->isAccessible());

    popup.processors->backButton->triggerClick();
    pumpMessages(5);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(s.accessible.get());
    EXPECT_TRUE(s.screen->tabs[0]->isAccessible());
    EXPECT_TRUE(processing.levorixButton->isAccessible());

    // The same popup object is opened again for the other processor, so its type and title must
    // follow the button and not keep those of the first opening.
    processing.levorixButton->triggerClick();
    pumpMessages(5);
    EXPECT_EQ(popup.processorType.get(), MasterProcType::Levorix);
    EXPECT_EQ(popup.processors->selector->nameLabel.getText(), "MASTER LEVORIX");

    // The veil is black at 0xa8/255. Over the selected tab's top, 0x65 or 101 in each channel, it
    // leaves 101 * 87 / 255, about 34. The second point, (724, 434), lies inside the panel, which
    // the veil must not darken.
    const auto image = s.rig.snapshot(*s.screen, "screen-with-master-popup");
    // The veil darkens the tabs; the panel's face shows at full strength.
    EXPECT_TRUE(pixelIs(image, 5, 1, juce::Colour(0xff656565u).interpolatedWith(juce::Colours::black, 0xa8 / 255.0f).getARGB(),
                        "screen-with-master-popup", 2));
    EXPECT_TRUE(pixelIs(image, (1009 - 760) / 2 + 600, (530 - 422) / 2 + 380, 0xffd4d7d6u, "screen-with-master-popup"));
}

TEST(DeviceConfigScreen, TheConfirmationDialogRunsItsActionOnlyOnApply)
{
    ScreenRig s;
    ASSERT_TRUE(s.synced);
    auto& dialog = *s.screen->confirmPopup;
    auto& content = dialog.getContent();
    EXPECT_EQ(content.message, "Apply this setting now?");
    EXPECT_EQ(content.button1->getText(), "Apply");
    EXPECT_EQ(content.button2->getText(), "Cancel");
    EXPECT_TRUE(content.button2->isVisible());
    EXPECT_FALSE(content.button3->isVisible());

    int applied = 0;
    s.screen->confirmTitle("USB audio will be interrupted");
    EXPECT_EQ(content.title, "USB audio will be interrupted");
    // Cancel goes first: the count stays 0 after it, and 1 after Apply shows that the cancelled
    // request was dropped and not run along with the second one.
    for (const bool apply : { false, true })
    {
        s.screen->confirmRequest([&] { ++applied; });
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(s.accessible.get());
        (apply ? content.button1 : content.button2)->triggerClick();
        pumpMessages(5);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(s.accessible.get());
        EXPECT_EQ(applied, apply ? 1 : 0);
    }
}

TEST(DeviceConfigScreen, LayoutAndLook)
{
    ScreenRig s;
    struct Case
    {
        int w, h;
        juce::Rectangle<int> tab0, tab2, column, routing;
    };
    // A third of 1009 is 336 and the last tab takes the remainder, 337. The routing page starts 27
    // left of the column's edge and is 18 wider than the space beside it: 249 - 27 = 222. At 200
    // by 60 the tabs use the whole height and the column the whole width, so what is left must
    // come out as 0 and not negative.
    const Case cases[] = {
        { 1009, 530, { 0, 0, 336, 83 }, { 672, 0, 337, 83 }, { 0, 83, 249, 447 }, { 222, 83, 1009 - 249 + 18, 447 } },
        { 200, 60, { 0, 0, 66, 60 }, { 132, 0, 68, 60 }, { 0, 60, 200, 0 }, { 173, 60, 18, 0 } },
    };
    for (const auto& c : cases)
    {
        s.screen->setSize(c.w, c.h);
        EXPECT_EQ(s.screen->tabs[0]->getBounds(), c.tab0) << c.w;
        EXPECT_EQ(s.screen->tabs[2]->getBounds(), c.tab2) << c.w;
        EXPECT_EQ(s.screen->pageColumn->getBounds(), c.column) << c.w;
        EXPECT_EQ(s.screen->routingPage->getBounds(), c.routing) << c.w;
    }

    // The last case left the screen at 200 by 60; the pixel positions below need the full size.
    s.screen->setSize(1009, 530);
    s.tab.set(ConfigTabType::Display);
    const auto image = s.rig.snapshot(*s.screen, "screen-display-tab");
    // Tab 1, "Display", begins at x 336, so 340 is just inside it, while x 5 is in the unselected
    // "Output".
    EXPECT_TRUE(pixelIs(image, 340, 1, 0xff656565u, "screen-display-tab", 2)) << "the selected tab's top";
    EXPECT_TRUE(pixelIs(image, 5, 1, 0xff171717u, "screen-display-tab", 2)) << "another tab's top";

    // The processing page's buttons: a grey rim round a dark face that darkens downwards.
    s.tab.set(ConfigTabType::Output);
    s.page.set(ConfigButtonType::Processing);
    const auto processing = s.rig.snapshot(*s.screen, "screen-processing-page");
    // The button's bounds are relative to its page; adding the page's position turns them into
    // coordinates of the snapshot, which is of the whole screen.
    const auto button = s.screen->processingPage->levorixButton->getBounds() + s.screen->processingPage->getPosition();
    EXPECT_TRUE(pixelIs(processing, button.getX() + 1, button.getCentreY(), 0xff414141u, "screen-processing-page", 2));
    EXPECT_TRUE(pixelIs(processing, button.getX() + 20, button.getY() + 2, 0xff2d2d2du, "screen-processing-page", 2));
    EXPECT_TRUE(pixelIs(processing, button.getX() + 20, button.getBottom() - 3,
                        juce::Colour(0xff2d2d2du).darker(0.4f).getARGB(), "screen-processing-page", 2));
}
