/*
 * Builds two panels and a label that share one rectangle, then decides which of them are visible.
 * The settings page and the recordings browser receive references to the same state, including the
 * marker positions and the select-none signal that this object owns. After construction, work
 * arrives through signals: a change of device, console mode, current recording or local folder
 * leads to UpdateVisibility, which reads the present values afresh. A change of the settings
 * device is also copied into the settings page's own target. The destructor drops the connections
 * before it deletes the panels they reach.
 */
#include "ui/recordings/RightPanel.h"

#include "library/ApplicationSettings.h"
#include "library/TessivContents.h"
#include "session/TessivSession.h"
#include "ui/kit/Fonts.h"
#include "ui/recordings/RecordingsPanel.h"
#include "ui/shell/SettingsPage.h"

RightPanel::RightPanel(TessivSession& s, HidDevices& hidDevices, FilePlayer& player,
                       juce::AudioFormatManager& formatManager, Property_Base<BaseSessionInfo::UID>& settingsTarget,
                       AudioExporter& exporter, Property_Base<BaseSessionInfo::UID>& recordings, TessivContents& library,
                       LumoDiskFormatter& diskFormatter, sigslot::signal_st<>& showFirmwareUpdate,
                       sigslot::signal_st<>& showDiagnostics, sigslot::signal_st<>& backRequested,
                       sigslot::signal_st<int>& configChannel, SyncMultiClient& syncClient,
                       Property_Base<BravixUIMode>& mode, SvSyncTypes::Brightness& brightness,
                       SvSyncTypes::SoundPads& soundPads, SvSyncTypes::Shows&,
                       SvSyncTypes::CurrentShow& currentShow, SvSyncTypes::SoundPadsRecorder& padRecorder,
                       PadAssigner& padAssigner, BravixNetworkData& networkData, SvSyncTypes::MiscSystem& miscSystem,
                       SvSyncTypes::StorageVolumes& storageVolumes, SvSyncTypes::Output& output,
                       SvSyncTypes::MasterChannel<false>& masterChannel, SvSyncTypes::Recorder& recorder,
                       Property_Base<int>& effectIndex, Property_Base<EffectType>& effectType,
                       Property_Base<bool>& interactionEnabled, ApplicationSettings& applicationSettings,
                       Property_Base<bool>& audioSetupIsOpen,
                       Property_Base<std::pair<BaseSessionInfo::UID, bool>>& pendingTypeSelection,
                       Property_Base<ConfigTabType>& configTab, Property_Base<ConfigButtonType>& configButton,
                       Property_Base<BaseSessionInfo::UID>& pendingSelection,
                       SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>& streamMixes,
                       sigslot::signal_st<bool>& showPresentInfoPop, Property_Base<MixType>& mixType,
                       sigslot::signal_st<bool>& showResetTreeDevicePop, sigslot::signal_st<bool>& showVocaloInfoPop,
                       FirmwareDataOTA& firmwareData, SyncProperty<int>& selectedBank,
                       sigslot::signal_st<bool>& chanConfigPopupShow, Property_Base<CambrelUIMode>& cambrelUIMode,
                       Property_Base<juce::String>& cambrelProgressMessage)
    : session(s), settingsDevice(settingsTarget), recordingsDevice(recordings), consoleMode(mode),
      settings(applicationSettings)
{
    // The settings host binds its console pages to the device whose recordings and console
    // state the window follows (`recordings`), and its own page to `settingsTarget` below.
    settingsPage = std::make_unique<SettingsPage>(
        session, hidDevices, diskFormatter, showFirmwareUpdate, showDiagnostics, backRequested, configChannel,
        syncClient, formatManager, consoleMode, brightness, soundPads, padRecorder, currentShow, recordingsDevice,
        padAssigner, networkData, miscSystem, storageVolumes, output, masterChannel, recorder, selectNoneRequest,
        effectIndex, effectType, player, interactionEnabled, audioSetupIsOpen, pendingTypeSelection, configTab,
        configButton, pendingSelection, streamMixes, showPresentInfoPop, mixType, showResetTreeDevicePop,
        showVocaloInfoPop, firmwareData, selectedBank, chanConfigPopupShow, cambrelUIMode, cambrelProgressMessage,
        settings);
    // The marker properties and selectNoneRequest are members of this object, so they already
    // exist here and outlive the panel. The last argument, interactionEnabled, arrives as the
    // browser's dialogFlag.
    recordingsPanel = std::make_unique<RecordingsPanel>(session, recordingsDevice, hidDevices, player, formatManager,
                                                        nextMarker, previousMarker, markerSearch, exporter, library,
                                                        selectNoneRequest, settings, interactionEnabled);

    placeholder.setText(juce::translate("Select a device to get started"), juce::dontSendNotification);
    placeholder.setFont(makeAppFont(0, 1.0f).withHeight(14.0f));
    placeholder.setJustificationType(juce::Justification::centred);
    // An opaque component promises to cover its whole area, since nothing behind it gets painted.
    // The black fill in paint() keeps that promise when all three children are hidden.
    setOpaque(true);
    // addChildComponent leaves the children hidden, so nothing shows until UpdateVisibility
    // decides. The order also sets the stacking: the settings page is added last and lies in front
    // of the browser whenever both are visible.
    addChildComponent(placeholder);
    addChildComponent(*recordingsPanel);
    addChildComponent(*settingsPage);

    // The signal reports later changes only, so the device already chosen is handed over by hand
    // first.
    settingsPage->target.setAlways(settingsDevice.get());
    connections.push_back(settingsDevice.changed.connect(
        [this](BaseSessionInfo::UID u) { settingsPage->target.setAlways(u); }));

    // These handlers ignore the value they are given. UpdateVisibility depends on several inputs
    // together, so it reads them all again whichever one changed.
    connections.push_back(session.deviceChanged.connect([this](BaseSessionInfo::UID) { UpdateVisibility(); }));
    connections.push_back(library.CurrentIndexChanged.connect([this](int) { UpdateVisibility(); }));
    connections.push_back(recordingsDevice.changed.connect([this](BaseSessionInfo::UID) { UpdateVisibility(); }));
    connections.push_back(settingsDevice.changed.connect([this](BaseSessionInfo::UID) { UpdateVisibility(); }));
    connections.push_back(consoleMode.changed.connect([this](BravixUIMode) { UpdateVisibility(); }));
    connections.push_back(settings.localContentsPath.changed.connect([this](juce::String) { UpdateVisibility(); }));
    UpdateVisibility();
}

RightPanel::~RightPanel()
{
    // The slots use settingsPage and the other children, so they are disconnected first. A signal
    // sent while the panels are being torn down then finds nothing to call here.
    connections.clear();
    recordingsPanel.reset();
    settingsPage.reset();
}

void RightPanel::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black);
}

void RightPanel::resized()
{
    // All three get the full area even while hidden, so UpdateVisibility can switch between them
    // without a new layout.
    placeholder.setBounds(getLocalBounds());
    recordingsPanel->setBounds(getLocalBounds());
    settingsPage->setBounds(getLocalBounds());
}

void RightPanel::UpdateVisibility()
{
    const auto settingsUid = settingsDevice.get();
    const auto recordingsUid = recordingsDevice.get();
    // A console chosen for its settings shows recordings instead when its page mode equals 2. This
    // tests the settings device, not the recordings device, and it swaps the two panels: the
    // settings page goes and the browser comes.
    const bool consoleRecordings = BaseSessionInfo::isConsole(settingsUid.type) && consoleMode.get() == 2;
    settingsPage->setVisible(!consoleRecordings && settingsUid != BaseSessionInfo::noDevice);
    const int t = recordingsUid.type;
    // Apart from the console case, the browser depends on the recordings device alone, by its type
    // number or as the local folder. It can therefore be visible underneath the settings page.
    recordingsPanel->setVisible(consoleRecordings || t == 4 || t == 6 || t == 11 || t == 12 || t == 14
                                || recordingsUid == BaseSessionInfo::localRecordings);
    // Only devices that report themselves connected count; an entry in the list is not enough.
    int present = 0;
    for (auto& d : session.devices)
        if (d.info.connected.get())
            ++present;
    // The prompt needs both choices to be empty and something to choose from. With no device
    // picked, one connected device or a local folder path brings it up; with neither, the area
    // stays plain black.
    placeholder.setVisible(recordingsUid == BaseSessionInfo::noDevice && settingsUid == BaseSessionInfo::noDevice
                           && (settings.localContentsPath.get().isNotEmpty() || present != 0));
}
