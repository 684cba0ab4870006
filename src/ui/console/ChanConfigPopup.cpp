/*
 * Builds the three model panels with their tabs up front and afterwards only switches between
 * them. Visibility runs through one signal: dialogVisible is handed to each panel, and
 * OnDialogVisibleChanged turns an emission into the window's state and the owner's hidden flag, so
 * hiding the dialog means emitting the signal, not calling setVisible. A change of the current
 * device looks up its product id, swaps the window's content and then tells the source setup tabs.
 * The panels are built on the dialog's own dialogVisible and channelIndex, so the destructor takes
 * them down while both still exist.
 */
#include "ui/console/ChanConfigPopup.h"

#include "ui/console/channel_config/SourceSetupJvx.h"
#include "ui/console/channel_config/SrcProcessingBravix.h"
#include "ui/console/channel_config/SrcProcessingTamlo.h"
#include "ui/console/channel_config/SrcProcessingVocalo.h"

// Several product ids lead to one model: 0x50 gives Tamlo and 0x55 gives Vocalo. An id outside the
// groups, such as 0x31, gives 0, for which OnCurrentDeviceChanged finds no panel and leaves the
// content as it was.
int ChanConfigPopup::ModelOfProduct(int productId)
{
    switch (productId)
    {
        case 0x30: case 0x37: case 0x72: case 0x78: return BaseSessionInfo::Bravix;
        case 0x4F: case 0x50: case 0x73: case 0x79: return BaseSessionInfo::Tamlo;
        case 0x38: case 0x55: return BaseSessionInfo::Vocalo;
        default: return 0;
    }
}

// The order matters: panels and tabs come first, then the connections to the dialog's own
// handlers, and the device handler is called last because it reads the panel and tab pointers
// filled before.
ChanConfigPopup::ChanConfigPopup(SyncMultiClient& client, Property_Base<bool>& hidden, BravixNetworkData& network,
                                 SvSyncTypes::SoundPads& pads, SyncProperty<int>& selectedBank, HidDevices& hid,
                                 Property_Base<UID>& device, Property_Base<BravixUIMode>& pageMode,
                                 sigslot::signal_st<bool>& confirmDisableAdvanced,
                                 sigslot::signal_st<>& resetProcessing, sigslot::signal_st<bool>& deletePromptVisible,
                                 sigslot::signal_st<>& deleteConfirmed, sigslot::signal_st<>& savePreset,
                                 SvSyncTypes::Radio& radio, Property_Base<ConfigTabType>& configTab,
                                 Property_Base<ConfigButtonType>& configButton, Property_Base<MixType>& mix,
                                 SvSyncTypes::FxPresets& fxPresets, TessivPropertyEngine& e)
    : juce::DialogWindow("Channel Configuration", juce::Colour(0x00ffffff), true, false),
      dialogHidden(hidden), hidDevices(hid), currentDevice(device)
{
    // paint lays translucent black over the page, so the window must not count as opaque, or JUCE
    // would skip drawing what lies behind it.
    setOpaque(false);
    setDraggable(false);
    setResizable(false, false);
    setUsingNativeTitleBar(false);
    // Setting the height lays the window out at once, so resized already runs here, before any
    // panel exists; that is why it tests the pointers.
    setTitleBarHeight(0);

    // The large and the compact console: the same build with their own model's parts.
    const auto buildLarger = [&](auto& content, int type, const juce::String& productName) {
        using Content = typename std::decay_t<decltype(content)>::element_type;
        // Content is the class the unique_ptr argument holds, so one lambda serves both members.
        // The panel is made before its tabs because they are constructed with its signals and
        // given the address of its views.
        content = std::make_unique<Content>(type, client, dialogVisible, channelIndex, currentDevice, e.sourceBeyondCombo4,
                                            e.guiInfo, e.sourceIsUsb2Main, dialogHidden, e.channelProcessing,
                                            e.hostedProcessing, e.hostedDeviceSupported, e.hostedDeviceCasko);
        content->setOpaque(false);
        // The pointer argument only carries the tab's type into the generic lambda; callers pass
        // null and it is never dereferenced.
        const auto makeSetup = [&](auto* model) {
            using Setup = std::remove_pointer_t<decltype(model)>;
            return std::make_unique<Setup>(client, radio, content->interaction, channelIndex, e.inputSource, e.inputMode,
                                           e.hostedProductId, e.sourceColour, e.sourceIsUsb2Main, content->colourPicked,
                                           network, dialogVisible, pageMode, configTab, configButton, mix, productName,
                                           e.channelProcessing, e.hostedProcessing, e.hostedDeviceSupported,
                                           e.hostedDeviceCasko, e.hostedDeviceOptrel, pads, selectedBank);
        };
        std::unique_ptr<juce::Component> setup;
        auto* panel = content.get();
        // Captures the plain panel pointer by value, since the content parameter is gone once the
        // lambda returns. The copy sits in a tab that the panel itself owns, so it is not called
        // after the panel's end.
        const auto shownWithPanel = [panel] { return panel->isCurrentModel(); };
        if (type == BaseSessionInfo::Bravix)
        {
            auto s = makeSetup((SourceSetupBravix*) nullptr);
            s->modelShown = shownWithPanel;
            s->ShareViews(&content->views);
            // Kept without ownership before the tab moves into a plain Component pointer, so that
            // OnCurrentDeviceChanged can still reach it by its own type. It is valid as long as
            // the panel lives.
            bravixSourceSetup = s.get();
            s->UpdateChain();
            setup = std::move(s);
        }
        else
        {
            auto s = makeSetup((SourceSetupTamlo*) nullptr);
            s->modelShown = shownWithPanel;
            s->ShareViews(&content->views);
            tamloSourceSetup = s.get();
            s->UpdateChain();
            setup = std::move(s);
        }
        std::unique_ptr<juce::Component> processing;
        const auto makeProcessing = [&](auto* model) {
            using Tab = std::remove_pointer_t<decltype(model)>;
            auto tab = std::make_unique<Tab>(client, channelIndex, confirmDisableAdvanced, resetProcessing,
                                         content->interaction, fxPresets, content->processorType, currentDevice,
                                         e.hostedProductId, e.sourceIsUsb2Main, e.inputSource, dialogVisible, pageMode,
                                         content->openEffect, deletePromptVisible, deleteConfirmed,
                                         content->overwritePrompt->showSignal, content->askOverwrite, savePreset,
                                         e.channelProcessing, e.hostedProcessing, e.hostedDeviceSupported);
            // Both tabs receive the address of the same views member, so the setup and processing
            // tabs of one panel work on one shared set.
            tab->ShareViews(&content->views);
            return tab;
        };
        if (type == BaseSessionInfo::Bravix)
            processing = makeProcessing((SrcProcessingBravix*) nullptr);
        else
            processing = makeProcessing((SrcProcessingTamlo*) nullptr);
        if (type == BaseSessionInfo::Bravix)
            content->pageDots = std::make_unique<PageDotsBravix>(client, channelIndex, content->colourPicked,
                                                                 content->channelRefresh);
        else
            content->pageDots = std::make_unique<PageDotsTamlo>(client, channelIndex, content->colourPicked,
                                                                content->channelRefresh);
        content->sourceSetup = std::move(setup);
        content->sourceProcessing = std::move(processing);
        content->addAndMakeVisible(*content->pageDots);
        // addChildComponent leaves both tabs hidden, unlike the page dots above. UpdatePages is
        // called only at the end, when the tabs, dots and buttons are all in place.
        content->addChildComponent(*content->sourceSetup);
        content->addChildComponent(*content->sourceProcessing);
        content->previousButton->setVisible(true);
        content->nextButton->setVisible(true);

        // The slot holds a bare panel pointer while the signal belongs to the engine, so this
        // connection has to be cut before the panel is deleted.
        connections.emplace_back(e.hostedProductId.changed.connect([panel](int) { panel->OnHostedProductChanged(); }));
        panel->PostBackClick();
        panel->UpdatePages();
    };
    buildLarger(bravixContent, BaseSessionInfo::Bravix, "Bravix");
    buildLarger(tamloContent, BaseSessionInfo::Tamlo, "Tamlo");

    // This panel takes no model type and gets no page dots. Its two tabs are both made visible, so
    // the previous and next buttons are hidden, as is the colour button.
    vocaloContent = std::make_unique<ChanConfigVocalo>(client, dialogVisible, channelIndex, currentDevice,
                                                       e.sourceBeyondCombo4, e.guiInfo, e.sourceIsUsb2Main,
                                                       e.channelProcessing, e.hostedProcessing,
                                                       e.hostedDeviceSupported, e.hostedDeviceCasko);
    {
        auto setup = std::make_unique<SourceSetupJvx>(
            client, radio, vocaloContent->interaction, channelIndex, e.inputSource, e.inputMode, e.hostedProductId,
            e.sourceColour, vocaloContent->colourPicked, e.channelProcessing, e.hostedProcessing, e.sourceIsUsb2Main,
            e.hostedDeviceSupported, e.hostedDeviceCasko);
        setup->ShareViews(&vocaloContent->views);
        setup->modelShown = [panel = vocaloContent.get()] { return panel->isCurrentModel(); };
        vocaloContent->sourceSetup = std::move(setup);
    }
    vocaloContent->sourceProcessing = std::make_unique<SrcProcessingVocalo>(
        client, channelIndex, confirmDisableAdvanced, resetProcessing, vocaloContent->interaction, fxPresets,
        vocaloContent->processorType, currentDevice, e.hostedProductId, e.sourceIsUsb2Main, e.inputSource,
        e.channelProcessing, e.hostedProcessing, e.hostedDeviceSupported, dialogVisible);
    // The tab is stored under a more general type, so reaching ShareViews needs the cast. The
    // reference form throws on a wrong type; it holds because the object was made in the statement
    // above.
    dynamic_cast<SrcProcessingVocalo&>(*vocaloContent->sourceProcessing).ShareViews(&vocaloContent->views);
    vocaloContent->addAndMakeVisible(*vocaloContent->sourceSetup);
    vocaloContent->addAndMakeVisible(*vocaloContent->sourceProcessing);
    vocaloContent->colourPickButton->setVisible(false);
    vocaloContent->previousButton->setVisible(false);
    vocaloContent->nextButton->setVisible(false);

    connections.emplace_back(dialogVisible.connect([this](bool v) { OnDialogVisibleChanged(v); }));
    connections.emplace_back(currentDevice.changed.connect([this](UID u) { OnCurrentDeviceChanged(u); }));
    // The signal reports only later changes, so a console that is already current gets its panel
    // through this direct call.
    OnCurrentDeviceChanged(currentDevice.get());
}

// Connections go first so that no slot can reach a panel being deleted. The window then lets go of
// its content, which it does not own, and only after that are the panels deleted, in reverse order
// of building.
ChanConfigPopup::~ChanConfigPopup()
{
    connections.clear();
    clearContentComponent();
    vocaloContent.reset();
    tamloContent.reset();
    bravixContent.reset();
}

// The hidden flag is set before the window changes, so its listeners run while the window still
// has its old state. toFront(false) raises the dialog without asking for keyboard focus.
void ChanConfigPopup::OnDialogVisibleChanged(bool visible)
{
    dialogHidden.set(! visible);
    setVisible(visible);
    if (visible)
        toFront(false);
}

void ChanConfigPopup::OnCurrentDeviceChanged(UID uid)
{
    // No device info means no console to configure: the dialog is hidden through the signal, so
    // the owner's flag follows, and the last panel stays as content. A known device with an
    // unlisted product does not hide it.
    const auto info = hidDevices.GetDeviceInfo((int) uid.id);
    if (! info)
    {
        if (! dialogVisible.blocked())
            dialogVisible(false);
        return;
    }
    juce::Component* shown = nullptr;
    switch (ModelOfProduct(info->productId))
    {
        case BaseSessionInfo::Bravix: shown = bravixContent.get(); break;
        case BaseSessionInfo::Tamlo: shown = tamloContent.get(); break;
        case BaseSessionInfo::Vocalo: shown = vocaloContent.get(); break;
        default: break;
    }
    // Setting the content again is skipped when the right panel is already shown. Ownership stays
    // with the unique_ptr members, and false keeps the window from shrinking to the panel's size.
    if (shown != nullptr && shown != getContentComponent())
        setContentNonOwned(shown, false);
    resized();
    // The source setup tab of the model now shown binds the channel it was left at.
    for (auto* tab : { static_cast<SourceSetupBase*>(bravixSourceSetup), static_cast<SourceSetupBase*>(tamloSourceSetup),
                       static_cast<SourceSetupBase*>(vocaloContent != nullptr
                                                         ? dynamic_cast<SourceSetupJvx*>(vocaloContent->sourceSetup.get())
                                                         : nullptr) })
        if (tab != nullptr)
            tab->ModelShown();
}

// Hides through the signal so that dialogHidden is updated too. Returning true marks the key as
// used, even when the signal is blocked and nothing is hidden.
bool ChanConfigPopup::escapeKeyPressed()
{
    if (! dialogVisible.blocked())
        dialogVisible(false);
    return true;
}

// A press on the window itself, outside the panel, is passed on as interaction to all three
// panels, the two not shown included.
void ChanConfigPopup::mouseDown(const juce::MouseEvent&)
{
    for (ChanConfigCompBase* c : { static_cast<ChanConfigCompBase*>(bravixContent.get()),
                                   static_cast<ChanConfigCompBase*>(tamloContent.get()),
                                   static_cast<ChanConfigCompBase*>(vocaloContent.get()) })
        if (! c->interaction.blocked())
            c->interaction();
}

void ChanConfigPopup::paint(juce::Graphics& g)
{
    // Alpha 0x99 is 153 of 255, so the page behind is darkened by 60 percent.
    g.fillAll(juce::Colour(0x99000000));
}

void ChanConfigPopup::resized()
{
    const int w = getWidth(), h = getHeight();
    // Integer halves round down: in a 1280 x 800 window the panel lands at x 250 and y 189. The
    // base class's resized, which would stretch the content over the whole window, is deliberately
    // left out.
    const juce::Rectangle<int> panel((w - 780) / 2, (h - 421) / 2, 780, 421);
    // Panels not on screen get the same bounds, so a later swap finds them already laid out.
    for (juce::Component* c : { static_cast<juce::Component*>(bravixContent.get()),
                                static_cast<juce::Component*>(tamloContent.get()),
                                static_cast<juce::Component*>(vocaloContent.get()) })
        if (c != nullptr)
            c->setBounds(panel);
}
