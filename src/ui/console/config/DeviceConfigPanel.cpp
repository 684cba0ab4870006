/*
 * Builds the device configuration screen: three tabs across the top, the column of page buttons on
 * the left, the chosen page in the remaining area and two popups above everything. A change of tab
 * selects that tab's first page, and a change of page runs OnConfigButtonChanged, which shows one
 * page and hides the others. A change of device runs OnTargetChanged, which drops the headphones
 * and network pages and prepares those that fit the new model. Pages ask for a popup through
 * signals owned by the panel, and an open popup turns the shared accessible flag off.
 */
#include "ui/console/config/DeviceConfigPanel.h"

#include "transport/HidDevices.h"
#include "ui/console/ConsoleSvg.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace {

// Decides the two pages that depend on the device. With other, which also stands for a device
// without information, there is neither a headphones page nor a network page.
enum class ConfigConsoleModel
{
    other,
    large,
    compact
};

// Several product ids share one model. An id that is not listed is no error; it counts as other.
ConfigConsoleModel configConsoleModelOf(std::uint16_t productId)
{
    switch (productId)
    {
        case 0x30: case 0x37: case 0x72: case 0x78: return ConfigConsoleModel::large;
        case 0x4F: case 0x50: case 0x73: case 0x79: return ConfigConsoleModel::compact;
        default: return ConfigConsoleModel::other;
    }
}

// What a tab shows. Text and description are kept apart because they can differ: the first tab
// reads "Output" but is described as "Outputs".
struct ConfigTabEntry
{
    const char* text;
    const char* description;
    int iconWidth, iconHeight;
    const char* svg;
};

// The tab's enum value is the index, so the entries must stay in the order Output, Display,
// System.
const ConfigTabEntry configTabEntries[] = {
    { "Output", "Outputs", 38, 23,
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 38 23"><rect x="1" y="1" width="24" height="21" rx="3" fill="none" stroke="#fff" stroke-width="2"/><circle cx="13" cy="11.5" r="5" fill="#fff"/><path d="M28 6l8 5.5-8 5.5z" fill="#fff"/></svg>)" },
    { "Display", "Display", 36, 24,
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 36 25"><rect x="0" y="0" width="36" height="25" rx="4" fill="#fff"/><path d="M7 8h22M7 16h14" stroke="#828282" stroke-width="2.4" stroke-linecap="round"/></svg>)" },
    { "System", "System", 29, 29,
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 29 30"><path fill="#fff" fill-rule="evenodd" d="M12 1h5l1 4 3 1.5 3.5-2 3.5 3.5-2 3.5L27 14l2 1v5l-4 1-1.5 3 2 3.5-3.5 3.5-3.5-2L15 30h-5l-1-4-3-1.5-3.5 2L-1 23l2-3.5L0 16v-5l4-1 1.5-3-2-3.5L7 0l3.5 2zM14.5 10a5.5 5.5 0 1 0 0.01 0z"/></svg>)" },
};

} // namespace

DeviceConfigPanel::ConfigPageTab::ConfigPageTab(ConfigTabType t, Property_Base<ConfigTabType>& current)
    : juce::Button({}), currentTab(current), type(t)
{
    setOpaque(false);
    // A click only writes the property; the look changes when OnTabChanged hears of it, which also
    // dims the tab that was selected before.
    onClick = [this] { currentTab.set(type); };

    label.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
    label.setColour(juce::Label::textColourId, paletteColour(64));
    // The label lies over the lower part of the tab and would otherwise take clicks meant for the
    // button.
    label.setInterceptsMouseClicks(false, false);
    label.setEditable(false, false, false);
    label.setWantsKeyboardFocus(false);
    label.setJustificationType(juce::Justification::centred);
    label.setAccessible(false);
    addAndMakeVisible(label);

    // A type outside the table leaves the tab without icon, text and description; paintButton
    // copes with the missing icon.
    const int v = (int) type;
    if (v >= 0 && v < (int) std::size(configTabEntries))
    {
        const auto& e = configTabEntries[v];
        icon = consoleSvg(e.svg);
        // Only the size is fixed here. The position depends on the tab's bounds and is set in
        // resized, which leaves the size alone.
        iconArea.setSize(e.iconWidth, e.iconHeight);
        label.setText(juce::translate(e.text), juce::dontSendNotification);
        setDescription(e.description);
    }
    connection = currentTab.changed.connect([this](ConfigTabType tab) { OnTabChanged(tab); });
    // The connection reports later changes only, so the present tab is applied by hand.
    OnTabChanged(currentTab.get());
}

DeviceConfigPanel::ConfigPageTab::~ConfigPageTab() = default;

void DeviceConfigPanel::ConfigPageTab::OnTabChanged(ConfigTabType t)
{
    selected = t == type;
    // The label fades as a component, while the icon is drawn by paintButton with the same 0.5, so
    // both dim together.
    label.setAlpha(selected ? 1.0f : 0.5f);
    topColour = paletteColour(selected ? 170 : 172);
    bottomColour = paletteColour(selected ? 171 : 173);
    repaint();
}

void DeviceConfigPanel::ConfigPageTab::resized()
{
    const int w = getWidth(), h = getHeight();
    const int l = std::min(h, 40);
    label.setBounds(0, h - l, w, l);
    // Centres the icon in the space above the label, then moves it 10 pixels down. With a height
    // of 83 the label takes 40 and leaves 43; an icon 23 high gets y = 21 - 11 + 10 = 20 and ends
    // at 43, just where the label begins.
    iconArea.setPosition(w / 2 - iconArea.getWidth() / 2, (h - l) / 2 - iconArea.getHeight() / 2 + 10);
}

void DeviceConfigPanel::ConfigPageTab::paintButton(juce::Graphics& g, bool, bool)
{
    // The gradient covers the whole tab, so it has to be drawn before the icon.
    g.setGradientFill(juce::ColourGradient(topColour, 0.0f, 0.0f, bottomColour, 0.0f, (float) getHeight(), false));
    g.fillAll();
    if (icon != nullptr)
        icon->drawWithin(g, iconArea.toFloat(), juce::RectanglePlacement::centred, selected ? 1.0f : 0.5f);
}

// ---------------------------------------------------------------------------------------------

DeviceConfigPanel::DeviceConfigPanel(Property_Base<ConfigTabType>& tab, Property_Base<ConfigButtonType>& page,
                                     SvSyncTypes::Brightness& brightness, SyncMultiClient& client,
                                     BravixNetworkData& network, SvSyncTypes::Output& outputView,
                                     SvSyncTypes::MasterChannel<false>& masterChannel,
                                     SvSyncTypes::MiscSystem& miscSystem, Property_Base<bool>& accessibleFlag,
                                     Property_Base<BaseSessionInfo::UID>& currentDevice, HidDevices& hid,
                                     Property_Base<std::pair<BaseSessionInfo::UID, bool>>& returnToMultitrack,
                                     Property_Base<MixType>& mixType, sigslot::signal_st<bool>& resetRequest)
    : networkData(network),
      output(outputView),
      accessible(accessibleFlag),
      currentTab(tab),
      currentButton(page),
      hidDevices(hid)
{
    // The index equals the enum value, and resized places the tabs from left to right in this
    // order.
    tabs[0] = std::make_unique<ConfigPageTab>(ConfigTabType::Output, currentTab);
    tabs[1] = std::make_unique<ConfigPageTab>(ConfigTabType::Display, currentTab);
    tabs[2] = std::make_unique<ConfigPageTab>(ConfigTabType::System, currentTab);

    pageColumn = std::make_unique<ConfigTypeSelectPanel>(currentTab, currentButton);

    // The headphones and network pages are missing from this group, because they depend on the
    // device's model. Their pointers stay null until MakeHeadphonesPageIfShown and OnTargetChanged
    // fill them, so code that uses them must test for null.
    monitorPage = std::make_unique<MonitorConfig>(output);
    routingPage = std::make_unique<RoutingConfig>(client, currentDevice, hidDevices, mixType);
    listenPage = std::make_unique<ListenConfig>(output);
    multitrackPage = std::make_unique<MultitrackConfig>(output, confirmRequest, accessible, returnToMultitrack,
                                                        currentDevice, confirmTitle, client);
    processingPage = std::make_unique<MasterProcessingConfig>(masterProcRequest, accessible);
    brightnessPage = std::make_unique<BrightnessConfig>(brightness);
    meteringPage = std::make_unique<MeteringConfig>(client);
    hapticsPage = std::make_unique<HapticsConfig>(client);
    recButtonPage = std::make_unique<RecButtonConfig>(miscSystem);
    midiPage = std::make_unique<MidiConfig>(client, currentDevice, hidDevices);
    infoPage = std::make_unique<DeviceInfo>(client, resetRequest, accessible);

    masterProcPopup = std::make_unique<MasterProcPopup>(masterChannel);
    confirmPopup = std::make_unique<SVDialogPopup>(DialogLayout::card, accessible);

    setOpaque(true);
    for (auto& t : tabs)
        addAndMakeVisible(*t);
    addAndMakeVisible(*pageColumn);
    // All pages are added hidden; OnConfigButtonChanged alone decides which one is seen.
    for (juce::Component* p : std::initializer_list<juce::Component*> {
             monitorPage.get(), routingPage.get(), listenPage.get(), multitrackPage.get(), processingPage.get(),
             brightnessPage.get(), meteringPage.get(), hapticsPage.get(), recButtonPage.get(), midiPage.get(),
             infoPage.get() })
        addChildComponent(*p);

    // Showing or hiding the panel counts as a change of page, because the making of the headphones
    // page, its colour picker and the routing page's active flag depend on panelShown as well.
    connections.emplace_back(panelShown.changed.connect([this](bool) { OnConfigButtonChanged(currentButton.get()); }));
    connections.emplace_back(currentTab.changed.connect([this](ConfigTabType t) { OnTabChanged(t); }));
    connections.emplace_back(currentButton.changed.connect([this](ConfigButtonType b) { OnConfigButtonChanged(b); }));

    // Later children lie above earlier ones, so the popups are added after the pages. Pages made
    // later are inserted at a lower index for the same reason.
    addChildComponent(*masterProcPopup);
    prepareConfirmDialog();
    addChildComponent(*confirmPopup);

    // The page property may hold a page from another tab, so the panel starts on the first page of
    // the current tab, whatever was selected before.
    if (const auto first = firstPageOfTab(currentTab.get()))
        currentButton.set(*first);
    // Called directly, so that the pages are right whether or not the line above brought a change.
    OnConfigButtonChanged(currentButton.get());

    connections.emplace_back(masterProcRequest.connect([this](MasterProcType t) { OnMasterProcRequested(t); }));
    connections.emplace_back(confirmRequest.connect([this](std::function<void()> a) { OnConfirmRequested(std::move(a)); }));
    connections.emplace_back(confirmPopup->showSignal.connect([this](bool shown) { OnPopupVisibilityChanged(shown); }));
    connections.emplace_back(masterProcPopup->visibility.connect([this](bool shown) { OnPopupVisibilityChanged(shown); }));
    connections.emplace_back(accessible.changed.connect([this](bool a) { OnAccessibleChanged(a); }));
    connections.emplace_back(currentDevice.changed.connect([this](const BaseSessionInfo::UID& u) { OnTargetChanged(u); }));
    connections.emplace_back(confirmTitle.connect([this](const juce::String& t) { OnConfirmTitleChanged(t); }));

    // Comes last because it needs the rest: it inserts a page below masterProcPopup by that
    // popup's child index, and the resized it calls uses confirmPopup, the tabs and the pages
    // without testing them.
    OnTargetChanged(currentDevice.get());
}

DeviceConfigPanel::~DeviceConfigPanel()
{
    // The links go first; a signal sent during the teardown would otherwise reach handlers that
    // use pages already gone.
    connections.clear();
    // Popups and pages are released in the body of the destructor, while the panel's signals,
    // which some of them were given, still exist.
    confirmPopup.reset();
    masterProcPopup.reset();
    networkPage.reset();
    infoPage.reset();
    midiPage.reset();
    recButtonPage.reset();
    hapticsPage.reset();
    meteringPage.reset();
    brightnessPage.reset();
    processingPage.reset();
    multitrackPage.reset();
    listenPage.reset();
    routingPage.reset();
    monitorPage.reset();
    headphonesPage.reset();
    pageColumn.reset();
    for (auto& t : tabs)
        t.reset();
}

// Sets what stays the same for every request: icon, two buttons, message and button texts. The
// action and the title vary and come later, through OnConfirmRequested and OnConfirmTitleChanged.
void DeviceConfigPanel::prepareConfirmDialog()
{
    auto& content = confirmPopup->getContent();
    // Without the artwork the dialog is set up all the same, only no icon is passed to it.
    if (auto icon = createArtworkDrawable("dialog-warning.svg"))
    {
        icon->replaceColour(paletteColour(97), paletteColour(117));
        content.SetIcon(std::move(icon));
    }
    content.buttonCount = 2;
    content.button2->setVisible(true);
    content.button3->setVisible(content.layout == DialogLayout::wideThree);
    content.resized();
    content.SetMessage(juce::translate("Apply this setting now?"));
    content.button1->SetText(juce::translate("Apply"));
    content.button2->SetText(juce::translate("Cancel"));
    content.button1->resized();
    content.button2->resized();
    content.button1->colour = paletteColour(117);
}

// Gives null both for a value that has no page and for a headphones or network page that does not
// exist at the moment. The switch names every enumerator and has no default, so a compiler can
// warn when one is added.
juce::Component* DeviceConfigPanel::pageOf(ConfigButtonType b) const
{
    using B = ConfigButtonType;
    switch (b)
    {
        case B::Headphones: return headphonesPage.get();
        case B::Monitor: return monitorPage.get();
        case B::Routing: return routingPage.get();
        case B::Listen: return listenPage.get();
        case B::Multitrack: return multitrackPage.get();
        case B::Processing: return processingPage.get();
        case B::Brightness: return brightnessPage.get();
        case B::Metering: return meteringPage.get();
        case B::Haptics: return hapticsPage.get();
        case B::RecButton: return recButtonPage.get();
        case B::Midi: return midiPage.get();
        case B::Information: return infoPage.get();
        case B::Network: return networkPage.get();
        case B::Recording:
        case B::Unnamed8:
        case B::DateTime:
        case B::Language: break;
    }
    return nullptr;
}

// Setting the page runs OnConfigButtonChanged through its connection: a change to Display, for
// example, opens Brightness. A value that is no tab leaves the page as it is.
void DeviceConfigPanel::OnTabChanged(ConfigTabType t)
{
    if (const auto first = firstPageOfTab(t))
        currentButton.set(*first);
}

// Makes the page once four things hold together: there is none yet, the model has headphone
// outputs, the panel is shown and Headphones is selected. OnConfigButtonChanged calls it, and that
// runs on a change of page, of panelShown and of device, so whichever condition comes true last
// triggers the making.
void DeviceConfigPanel::MakeHeadphonesPageIfShown()
{
    // Made when first shown: nine pictures, twelve tiles and a dialog that a console switch
    // otherwise built, and threw away again, for a page that nobody opened.
    if (headphonesPage != nullptr || headphoneOutputs == 0 || ! panelShown.get()
        || currentButton.get() != ConfigButtonType::Headphones)
        return;
    // OnTargetChanged sets 4, 2 or 0, and 0 has already returned above, so the other branch gets
    // 2.
    if (headphoneOutputs == 4)
        headphonesPage = std::make_unique<HeadphonesConfigBravix>(output, accessible, 4);
    else
        headphonesPage = std::make_unique<HeadphonesConfigTamlo>(output, accessible, headphoneOutputs);
    // Hidden, below the popups.
    addChildComponent(*headphonesPage, getIndexOfChildComponent(monitorPage.get()));
    // The new page has no bounds yet, and the panel's size has not changed, so the layout is run
    // by hand.
    resized();
}

void DeviceConfigPanel::OnConfigButtonChanged(ConfigButtonType b)
{
    using B = ConfigButtonType;
    // Must come before the visibility is set, so that a page made just now is shown by the same
    // call.
    MakeHeadphonesPageIfShown();
    if (headphonesPage != nullptr)
    {
        // The picker is also closed when the panel is hidden while Headphones stays selected. The
        // page keeps its visible flag in that case, so setVisible below would not tell it
        // anything.
        if ((b != B::Headphones || ! panelShown.get()) && ! headphonesPage->hideColorPicker.blocked())
            headphonesPage->hideColorPicker();
        headphonesPage->setVisible(b == B::Headphones);
    }
    monitorPage->setVisible(b == B::Monitor);
    routingPage->setVisible(b == B::Routing);
    // isVisible() gives the page's own flag, which stays true while the panel itself is hidden, so
    // panelShown is needed too. The line has to follow setVisible to read the new state.
    routingPage->active.set(routingPage->isVisible() && panelShown.get());
    listenPage->setVisible(b == B::Listen);
    multitrackPage->setVisible(b == B::Multitrack);
    processingPage->setVisible(b == B::Processing);
    brightnessPage->setVisible(b == B::Brightness);
    meteringPage->setVisible(b == B::Metering);
    hapticsPage->setVisible(b == B::Haptics);
    recButtonPage->setVisible(b == B::RecButton);
    midiPage->setVisible(b == B::Midi);
    infoPage->setVisible(b == B::Information);
    if (networkPage != nullptr)
        networkPage->setVisible(b == B::Network);
}

void DeviceConfigPanel::OnTargetChanged(const BaseSessionInfo::UID& uid)
{
    // The old pages go with every link they hold before the new ones are made.
    if (headphonesPage != nullptr)
        removeChildComponent(headphonesPage.get());
    if (networkPage != nullptr)
        removeChildComponent(networkPage.get());
    headphonesPage.reset();
    networkPage.reset();

    // A device that is not found gives no information and is handled as model other.
    const auto info = hidDevices.GetDeviceInfo((int) uid.id);
    const auto model = info ? configConsoleModelOf(info->productId) : ConfigConsoleModel::other;
    // Also the switch for the headphones page: at 0, MakeHeadphonesPageIfShown returns without
    // making one.
    headphoneOutputs = model == ConfigConsoleModel::large ? 4 : model == ConfigConsoleModel::compact ? 2 : 0;
    if (model == ConfigConsoleModel::large)
        networkPage = std::make_unique<NetworkInfoBravix>(networkData);
    else if (model == ConfigConsoleModel::compact)
        networkPage = std::make_unique<NetworkInfoTamlo>(networkData);
    // The sentence is put together before it is translated, so the whole of it, name included, is
    // the translation key; each of the two sentences needs an entry of its own.
    if (networkPage != nullptr)
        networkPage->message.setText(
            juce::translate(juce::String("Network can be configured from your ")
                            + (model == ConfigConsoleModel::large ? "Bravix" : "Tamlo")),
            juce::dontSendNotification);

    // Hidden, below the popups (the headphones page is made when first shown).
    if (networkPage != nullptr)
        addChildComponent(*networkPage, getIndexOfChildComponent(masterProcPopup.get()));
    // The network page was added hidden and may be the one selected, so the visibility is applied
    // again. If Headphones is selected and the panel is shown, this call also makes the new
    // headphones page.
    OnConfigButtonChanged(currentButton.get());
    resized();
}

void DeviceConfigPanel::OnMasterProcRequested(MasterProcType t)
{
    // The popup gets the panel's full size each time it is requested; resized places only the
    // other popup.
    masterProcPopup->setBounds(0, 0, getWidth(), getHeight());
    // The processor type is set before the popup is shown, so that it does not appear with the
    // type of the previous request.
    masterProcPopup->processorType.set(t);
    masterProcPopup->visibility(true);
}

void DeviceConfigPanel::OnConfirmRequested(std::function<void()> action)
{
    auto& content = confirmPopup->getContent();
    // The previous request's action is cleared before the new one is stored, so a confirmation
    // belongs to the latest request.
    content.ResetButton1Function();
    content.button1Function = std::move(action);
    // The action is only stored so far and is not run here. This signal also reaches
    // OnPopupVisibilityChanged, which turns the accessible flag off.
    confirmPopup->showSignal(true);
}

// The title travels by a signal of its own, apart from the action, and the panel does not clear it
// between requests. The layout is run again afterwards to suit the new text.
void DeviceConfigPanel::OnConfirmTitleChanged(const juce::String& text)
{
    auto& content = confirmPopup->getContent();
    content.SetTitle(text);
    confirmPopup->textsChangedSignal();
    content.resized();
}

// Serves both popups: showing one sets the flag to false, closing it sets it to true. The result
// comes back through OnAccessibleChanged.
void DeviceConfigPanel::OnPopupVisibilityChanged(bool shown)
{
    accessible.set(! shown);
}

// Covers only the tabs and the page column. Pages that take part in this were handed the property
// itself when they were made.
void DeviceConfigPanel::OnAccessibleChanged(bool a)
{
    for (auto& t : tabs)
        t->setAccessible(a);
    pageColumn->setAccessible(a);
}

void DeviceConfigPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    confirmPopup->setBounds(0, 0, w, h);
    // The limits here and below keep sizes from going negative when the panel is smaller than its
    // fixed parts.
    const int t = std::min(h, 83);
    const int a = std::min(w, w / 3);
    const int b = std::min(w - a, w / 3);
    tabs[0]->setBounds(0, 0, a, t);
    tabs[1]->setBounds(a, 0, b, t);
    // The last tab takes what the whole-number division leaves over: a width of 1000 gives 333,
    // 333 and 334, with no gap at the right edge.
    tabs[2]->setBounds(a + b, 0, w - a - b, t);
    const int c = std::min(w, 249);
    pageColumn->setBounds(0, t, c, h - t);
    // The area right of the column and below the tabs, shared by all pages but routing. A panel of
    // 1000 by 700 gives 751 by 617 at 249, 83.
    const juce::Rectangle<int> area(c, t, w - c, h - t);
    for (juce::Component* p : std::initializer_list<juce::Component*> {
             headphonesPage.get(), monitorPage.get(), listenPage.get(), multitrackPage.get(), processingPage.get(),
             brightnessPage.get(), meteringPage.get(), hapticsPage.get(), recButtonPage.get(), midiPage.get(),
             infoPage.get(), networkPage.get() })
        if (p != nullptr)
            p->setBounds(area);
    // The routing page has its own bounds: it starts 27 pixels further left, over the column's
    // edge, and ends 9 pixels before the right edge. At a width of 1000 it gets x = 222 and width
    // 769, so it ends at 991. The limit of -18 keeps the width at zero or more.
    routingPage->setBounds(c - 27, t, std::max(w - c, -18) + 18, std::max(h - t, 0));
}

void DeviceConfigPanel::paint(juce::Graphics& g)
{
    // The constructor declares the panel opaque, which obliges paint to cover its whole area; the
    // gradient runs from top to bottom and fills all of it.
    g.setGradientFill(juce::ColourGradient(paletteColour(131), 0.0f, 0.0f, paletteColour(0), 0.0f, (float) getHeight(),
                                           false));
    g.fillAll();
}
