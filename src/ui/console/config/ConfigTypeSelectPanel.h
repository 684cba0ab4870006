// The page buttons of the device configuration screen, in a column that shows the buttons of
// the current tab. The buttons follow the page property; a click selects the button's page.
// A list longer than the column scrolls with the mouse wheel; there are no scroll bars.
#pragma once

#include "core/Property_Base.h"
#include "ui/console/config/ConfigTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>
#include <memory>
#include <vector>

// The button text of a page ("Headphones", …), translated; empty for 8 and values above 16.
juce::String pageButtonText(ConfigButtonType type);
// The size at which the page's icon is drawn; 0 x 0 where there is none.
juce::Point<int> pageButtonIconSize(ConfigButtonType type);
// The pages the tab offers, in their order; none for a value that is no tab.
std::vector<ConfigButtonType> pagesOfTab(ConfigTabType tab);
// The page a tab opens on (its first), or nothing for a value that is no tab.
std::optional<ConfigButtonType> firstPageOfTab(ConfigTabType tab);

class ConfigTypeSelectPanel : public juce::Component
{
public:
    class ConfigSelectButton : public juce::Button
    {
    public:
        ConfigSelectButton(ConfigButtonType type, Property_Base<ConfigButtonType>& currentButton);
        ~ConfigSelectButton() override;

        void OnSelectedChanged(ConfigButtonType selectedPage);
        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        const ConfigButtonType type;
        Property_Base<ConfigButtonType>& currentButton;
        std::unique_ptr<juce::Drawable> icon;
        juce::Point<int> iconSize;
        juce::Label label;
        bool selected = false;

    private:
        sigslot::scoped_connection connection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConfigSelectButton)
    };

    ConfigTypeSelectPanel(Property_Base<ConfigTabType>& currentTab, Property_Base<ConfigButtonType>& currentButton);
    ~ConfigTypeSelectPanel() override;

    void ShowTab(ConfigTabType tab);
    void resized() override;

    // The buttons of each tab, in tab order.
    std::array<std::vector<std::unique_ptr<ConfigSelectButton>>, 3> buttons;
    juce::Viewport viewport;
    juce::Component list;

private:
    Property_Base<ConfigTabType>& currentTab;
    sigslot::scoped_connection tabConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConfigTypeSelectPanel)
};
