/*
 * Holds the table of configuration pages and builds the column of buttons that opens them. The
 * panel makes a button for each page that pagesOfTab lists, for all three tabs at once, and keeps
 * them for its whole life. A click only writes the page property; the buttons listen to that
 * property and light up or dim themselves. A change of the tab property runs ShowTab, which
 * exchanges the children of the scrolled list, and resized then fits them to the column.
 */
#include "ui/console/config/ConfigTypeSelectPanel.h"

#include "ui/console/ConsoleSvg.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace {

// ShowTab stacks the rows with this height and resized works out the list's height from it, so
// both must use the same value.
constexpr int pageButtonRowHeight = 66;

// What a button shows for one page. The text is the untranslated key, and svg may be null for a
// page that has no icon.
struct PageButtonEntry
{
    const char* text;
    int iconWidth, iconHeight;
    const char* svg;
};

// Text, drawn icon size and the icon of each page, by value.
const PageButtonEntry pageButtonEntries[] = {
    { "Headphones", 23, 22, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 23 22"><path d="M2 13a9.5 9.5 0 0 1 19 0" fill="none" stroke="#fff" stroke-width="2"/><rect x="1" y="12" width="5" height="9" rx="2" fill="#fff"/><rect x="17" y="12" width="5" height="9" rx="2" fill="#fff"/></svg>)" },
    { "Monitor", 14, 22, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 14 22"><rect x="1" y="1" width="12" height="20" rx="2" fill="none" stroke="#fff" stroke-width="2"/><circle cx="7" cy="14" r="3.5" fill="#fff"/><circle cx="7" cy="6" r="2" fill="#fff"/></svg>)" },
    { "Routing", 25, 20, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 25 20"><path d="M1 4h8l7 12h8M1 16h8l7-12h8" fill="none" stroke="#fff" stroke-width="2"/></svg>)" },
    { "Recording", 21, 21, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 21 21"><circle cx="10.5" cy="10.5" r="9.5" fill="none" stroke="#fff" stroke-width="2"/><circle cx="10.5" cy="10.5" r="5" fill="#fff"/></svg>)" },
    { "Listen", 24, 24, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M6 16a8 8 0 1 1 12-7c0 4-4 5-4 9a3 3 0 0 1-6 0" fill="none" stroke="#fff" stroke-width="2"/></svg>)" },
    { "Multitrack", 24, 25, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 25"><path d="M2 4h20M2 10h20M2 16h20M2 22h20" stroke="#fff" stroke-width="2.4"/></svg>)" },
    { "Processing", 24, 24, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M5 2v20M12 2v20M19 2v20" stroke="#fff" stroke-width="1.6"/><rect x="2" y="12" width="6" height="4" rx="1" fill="#fff"/><rect x="9" y="5" width="6" height="4" rx="1" fill="#fff"/><rect x="16" y="15" width="6" height="4" rx="1" fill="#fff"/></svg>)" },
    { "Brightness", 29, 29, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 29 29"><circle cx="14.5" cy="14.5" r="6" fill="#fff"/><path d="M14.5 1v4M14.5 24v4M1 14.5h4M24 14.5h4M5 5l2.8 2.8M21.2 21.2L24 24M5 24l2.8-2.8M21.2 7.8L24 5" stroke="#fff" stroke-width="2" stroke-linecap="round"/></svg>)" },
    { "", 0, 0, nullptr },
    { "Metering", 24, 23, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 23"><rect x="1" y="9" width="5" height="14" fill="#fff"/><rect x="9.5" y="1" width="5" height="22" fill="#fff"/><rect x="18" y="13" width="5" height="10" fill="#fff"/></svg>)" },
    { "Haptics", 26, 18, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 26 18"><rect x="8" y="1" width="10" height="16" rx="2" fill="#fff"/><path d="M4 4v10M1 6v6M22 4v10M25 6v6" stroke="#fff" stroke-width="1.6" stroke-linecap="round"/></svg>)" },
    { "REC Button", 24, 24, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><rect x="1" y="1" width="22" height="22" rx="5" fill="none" stroke="#fff" stroke-width="2"/><circle cx="12" cy="12" r="5.5" fill="#fff"/></svg>)" },
    { "MIDI", 24, 9, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 9"><path d="M1 8V1l3.5 4L8 1v7M11 1v7M14 1v7h3a3.5 3.5 0 0 0 0-7zM22.5 1v7" fill="none" stroke="#fff" stroke-width="1.6"/></svg>)" },
    { "Date & Time", 21, 23, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 21 23"><rect x="1" y="3" width="19" height="19" rx="3" fill="none" stroke="#fff" stroke-width="2"/><path d="M1 9h19M6 1v4M15 1v4" stroke="#fff" stroke-width="2"/></svg>)" },
    { "Language", 21, 21, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 21 21"><circle cx="10.5" cy="10.5" r="9.5" fill="none" stroke="#fff" stroke-width="1.6"/><ellipse cx="10.5" cy="10.5" rx="4" ry="9.5" fill="none" stroke="#fff" stroke-width="1.6"/><path d="M1 10.5h19" stroke="#fff" stroke-width="1.6"/></svg>)" },
    { "Information", 23, 23, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 23 23"><circle cx="11.5" cy="11.5" r="10.5" fill="none" stroke="#fff" stroke-width="2"/><path d="M11.5 10v7" stroke="#fff" stroke-width="2.4" stroke-linecap="round"/><circle cx="11.5" cy="6.5" r="1.5" fill="#fff"/></svg>)" },
    { "Network", 23, 23, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 23 23"><rect x="8" y="1" width="7" height="6" fill="#fff"/><rect x="1" y="16" width="7" height="6" fill="#fff"/><rect x="15" y="16" width="7" height="6" fill="#fff"/><path d="M11.5 7v5M4.5 16v-4h14v4" fill="none" stroke="#fff" stroke-width="1.6"/></svg>)" },
};

// The enum's number is the index into the table, so the table must keep the enum's order; the
// blank entry at 8 is what keeps Metering at 9. Numbers outside 0 to 16 give null, which the
// callers test for.
const PageButtonEntry* pageButtonEntryOf(ConfigButtonType type)
{
    const int v = (int) type;
    return v >= 0 && v < (int) std::size(pageButtonEntries) ? &pageButtonEntries[v] : nullptr;
}

} // namespace

juce::String pageButtonText(ConfigButtonType type)
{
    const auto* e = pageButtonEntryOf(type);
    // The text of entry 8 is empty, so it is caught here and does not go through translation.
    return e != nullptr && *e->text != 0 ? juce::translate(e->text) : juce::String();
}

juce::Point<int> pageButtonIconSize(ConfigButtonType type)
{
    const auto* e = pageButtonEntryOf(type);
    return e != nullptr ? juce::Point<int>(e->iconWidth, e->iconHeight) : juce::Point<int>();
}

// Decides which pages can be reached by a button. Recording, DateTime and Language have table
// entries but stand in no tab, so the panel makes no buttons for them.
std::vector<ConfigButtonType> pagesOfTab(ConfigTabType tab)
{
    using B = ConfigButtonType;
    switch (tab)
    {
        case ConfigTabType::Output: return { B::Headphones, B::Monitor, B::Routing, B::Listen, B::Multitrack, B::Processing };
        case ConfigTabType::Display: return { B::Brightness, B::Metering, B::Haptics, B::RecButton };
        case ConfigTabType::System: return { B::Midi, B::Information, B::Network };
    }
    // An enum property can hold a number that matches no enumerator; such a tab has no pages.
    return {};
}

std::optional<ConfigButtonType> firstPageOfTab(ConfigTabType tab)
{
    const auto pages = pagesOfTab(tab);
    // front() must not be called on an empty vector, so a value that is no tab ends here.
    if (pages.empty())
        return std::nullopt;
    return pages.front();
}

// ---------------------------------------------------------------------------------------------

ConfigTypeSelectPanel::ConfigSelectButton::ConfigSelectButton(ConfigButtonType t, Property_Base<ConfigButtonType>& current)
    : juce::Button({}), type(t), currentButton(current)
{
    if (const auto* e = pageButtonEntryOf(type); e != nullptr && e->svg != nullptr)
        icon = consoleSvg(e->svg);
    iconSize = pageButtonIconSize(type);
    label.setText(pageButtonText(type), juce::dontSendNotification);
    label.setJustificationType(juce::Justification::centredLeft);
    // The label covers the button from x = 62 to its right edge; without this it would take the
    // clicks meant for the button.
    label.setInterceptsMouseClicks(false, false);
    label.setEditable(false, false, false);
    // Assistive technology is to meet one element per page, so the label is hidden from it and the
    // button carries the same text as its description.
    label.setAccessible(false);
    addAndMakeVisible(label);
    setDescription(pageButtonText(type));
    // The click does not touch the button's own state. The property's change comes back through
    // OnSelectedChanged, in this button and in the one that loses the selection.
    onClick = [this] { currentButton.set(type); };
    connection = currentButton.changed.connect([this](ConfigButtonType s) { OnSelectedChanged(s); });
    OnSelectedChanged(currentButton.get());
}

ConfigTypeSelectPanel::ConfigSelectButton::~ConfigSelectButton() = default;

// Runs in every button on a change of page, also in those of tabs not on show, so a button is
// already in the right state when its tab appears.
void ConfigTypeSelectPanel::ConfigSelectButton::OnSelectedChanged(ConfigButtonType s)
{
    selected = s == type;
    label.setFont(makeAppFont(selected ? 1 : 0, 1.0f).withPointHeight(18.0f));
    // 0x80 of 0xff is about one half, in step with the 0.5 opacity that paintButton gives the
    // icon.
    label.setColour(juce::Label::textColourId, paletteColour(64).withAlpha((juce::uint8) (selected ? 0xff : 0x80)));
    repaint();
}

void ConfigTypeSelectPanel::ConfigSelectButton::resized()
{
    // The first 62 pixels belong to the icon: a row 249 wide leaves 187 for the text. The lower
    // limit of zero covers a button that has no width yet.
    label.setBounds(62, 0, std::max(0, getWidth() - 62), getHeight());
}

void ConfigTypeSelectPanel::ConfigSelectButton::paintButton(juce::Graphics& g, bool, bool)
{
    if (icon == nullptr)
        return;
    const auto strip = juce::Rectangle<int>(0, 0, std::min(62, getWidth()), getHeight());
    // The icon keeps its own size, centred in the strip: in a strip of 62 by 66, an icon of 23 by
    // 22 has its corner at 20, 22.
    const auto area = juce::Rectangle<int>(iconSize.x, iconSize.y).withCentre(strip.getCentre());
    icon->drawWithin(g, area.toFloat(), juce::RectanglePlacement::centred, selected ? 1.0f : 0.5f);
}

// ---------------------------------------------------------------------------------------------

ConfigTypeSelectPanel::ConfigTypeSelectPanel(Property_Base<ConfigTabType>& tab, Property_Base<ConfigButtonType>& page)
    : currentTab(tab)
{
    // A tab's position here equals its enum value. ShowTab relies on that when it uses the value
    // as an index into buttons.
    const std::array<ConfigTabType, 3> tabs { ConfigTabType::Output, ConfigTabType::Display, ConfigTabType::System };
    for (size_t i = 0; i < tabs.size(); ++i)
        for (const auto type : pagesOfTab(tabs[i]))
            buttons[i].push_back(std::make_unique<ConfigSelectButton>(type, page));

    // No scroll bars and no dragging; a list longer than the column scrolls with the wheel, so
    // that no page is out of reach on a low window.
    viewport.setScrollBarsShown(false, false, true, false);
    viewport.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::never);
    // The false keeps ownership of the list with the panel; it is a member, so the viewport must
    // not delete it.
    viewport.setViewedComponent(&list, false);
    addAndMakeVisible(viewport);

    tabConnection = currentTab.changed.connect([this](ConfigTabType t) { ShowTab(t); });
    // The panel has no size yet, so the rows get no width here; resized gives them theirs.
    ShowTab(currentTab.get());
}

// Members are destroyed in reverse order, so the list would go before the viewport that shows it.
// The two are parted here while both exist, and the buttons are taken off the list without being
// deleted, since the arrays own them.
ConfigTypeSelectPanel::~ConfigTypeSelectPanel()
{
    tabConnection.disconnect();
    list.removeAllChildren();
    viewport.setViewedComponent(nullptr, false);
}

void ConfigTypeSelectPanel::ShowTab(ConfigTabType tab)
{
    list.removeAllChildren();
    const int t = (int) tab;
    int offset = 0;
    // A value that is no tab leaves the list empty.
    if (t >= 0 && t < (int) buttons.size())
    {
        for (auto& button : buttons[(size_t) t])
        {
            button->setBounds(viewport.getX(), offset, viewport.getWidth(), pageButtonRowHeight);
            list.addAndMakeVisible(*button);
            offset += pageButtonRowHeight;
        }
    }
    // The list is at least as tall as the viewport. Six rows make 396 pixels: a viewport of 300
    // can scroll by 96, one of 500 not at all. Placing the list at 0, 0 also brings a new tab back
    // to its top.
    list.setBounds(0, 0, viewport.getWidth(), std::max(viewport.getHeight(), offset));
    // A change of tab leaves the panel's own size alone, so no layout would follow by itself.
    resized();
}

void ConfigTypeSelectPanel::resized()
{
    // The top 51 pixels stay free. On a lower panel the limit keeps the viewport's height from
    // going below zero.
    const int top = std::min(51, getHeight());
    viewport.setBounds(0, top, getWidth(), getHeight() - top);
    // The rows follow the column's width.
    int rows = 0;
    // Only the shown tab's buttons are children of the list. Each keeps the y that ShowTab gave
    // it; only its width is renewed.
    for (auto* child : list.getChildren())
    {
        child->setBounds(viewport.getX(), child->getY(), viewport.getWidth(), pageButtonRowHeight);
        ++rows;
    }
    // setSize leaves the list's position alone, so a resize does not jump back to the top as
    // ShowTab does.
    list.setSize(viewport.getWidth(), std::max(viewport.getHeight(), rows * pageButtonRowHeight));
}
