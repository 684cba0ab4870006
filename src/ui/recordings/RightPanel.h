// The right-hand area of the main window: the device settings host over the recordings browser
// over a placeholder text. Which of them shows follows the device chosen for its settings, the
// device whose recordings are listed, the audio console's page mode and the local recordings
// folder.
#pragma once

#include "console/BravixUIMode.h"
#include "ui/console/config/ConfigTypes.h"
#include "ui/console/config/MixType.h"
#include "ui/console/pads/EffectType.h"
#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/recordings/WaveformPanel.h"
#include "ui/videoconsole/CambrelUIMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>

class ApplicationSettings;
class AudioExporter;
class FilePlayer;
class FirmwareDataOTA;
class HidDevices;
class LumoDiskFormatter;
class PadAssigner;
class RecordingsPanel;
class SettingsPage;
class SyncMultiClient;
class TessivContents;
class TessivSession;

// Holds references to state owned elsewhere and owns just the two panels, the label and the marker
// state the panels share. The objects passed to the constructor must outlive it, because they are
// kept or handed on by reference.
class RightPanel : public juce::Component
{
public:
    // `settingsDevice` is the device whose settings page shows; `recordingsDevice` the device or
    // folder whose recordings are listed. The references from `diskFormatter` on are handed to
    // the settings host.
    RightPanel(TessivSession& session, HidDevices& hidDevices, FilePlayer& player,
               juce::AudioFormatManager& formatManager, Property_Base<BaseSessionInfo::UID>& settingsDevice,
               AudioExporter& exporter, Property_Base<BaseSessionInfo::UID>& recordingsDevice, TessivContents& library,
               LumoDiskFormatter& diskFormatter, sigslot::signal_st<>& showFirmwareUpdate,
               sigslot::signal_st<>& showDiagnostics, sigslot::signal_st<>& backRequested,
               sigslot::signal_st<int>& configChannel, SyncMultiClient& syncClient,
               Property_Base<BravixUIMode>& consoleMode, SvSyncTypes::Brightness& brightness,
               SvSyncTypes::SoundPads& soundPads, SvSyncTypes::Shows& shows, SvSyncTypes::CurrentShow& currentShow,
               SvSyncTypes::SoundPadsRecorder& soundPadsRecorder, PadAssigner& padAssigner,
               BravixNetworkData& networkData, SvSyncTypes::MiscSystem& miscSystem,
               SvSyncTypes::StorageVolumes& storageVolumes, SvSyncTypes::Output& output,
               SvSyncTypes::MasterChannel<false>& masterChannel, SvSyncTypes::Recorder& recorder,
               Property_Base<int>& effectIndex, Property_Base<EffectType>& effectType,
               Property_Base<bool>& interactionEnabled, ApplicationSettings& settings,
               Property_Base<bool>& audioSetupIsOpen,
               Property_Base<std::pair<BaseSessionInfo::UID, bool>>& pendingTypeSelection,
               Property_Base<ConfigTabType>& configTab, Property_Base<ConfigButtonType>& configButton,
               Property_Base<BaseSessionInfo::UID>& pendingSelection,
               SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>& streamMixes,
               sigslot::signal_st<bool>& showPresentInfoPop, Property_Base<MixType>& mixType,
               sigslot::signal_st<bool>& showResetTreeDevicePop, sigslot::signal_st<bool>& showVocaloInfoPop,
               FirmwareDataOTA& firmwareData, SyncProperty<int>& selectedBank,
               sigslot::signal_st<bool>& chanConfigPopupShow, Property_Base<CambrelUIMode>& cambrelUIMode,
               Property_Base<juce::String>& cambrelProgressMessage);
    // Defined in the .cpp, where SettingsPage and RecordingsPanel are complete types; the
    // unique_ptr members could not delete them from the forward declarations here.
    ~RightPanel() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    // Works out the visibility of all three children from current values and keeps no state of its
    // own, so calling it again without a change gives the same result.
    void UpdateVisibility();

    // All bits set stands for "no marker", the same value as TransportPanel::noMarker. Zero could
    // not serve, as it is a valid position at the start of a recording.
    Property_Base<unsigned long long> nextMarker { ~0ull };
    Property_Base<unsigned long long> previousMarker { ~0ull };
    // Shared by reference like the two positions, so whoever holds it sees the same search kind.
    // It starts with user markers.
    Property_Base<MarkerSearch> markerSearch { UserMarkers };
    // One signal given to both the settings page and the recordings browser, so the two are joined
    // without knowing each other.
    sigslot::signal_st<> selectNoneRequest;

    // Both getters dereference without a check. The panels are created in the constructor and
    // released only in the destructor, so the references hold for this object's lifetime.
    SettingsPage& getSettingsPage() { return *settingsPage; }
    RecordingsPanel& getRecordingsPanel() { return *recordingsPanel; }
    juce::Label placeholder;

private:
    TessivSession& session;
    Property_Base<BaseSessionInfo::UID>& settingsDevice;
    Property_Base<BaseSessionInfo::UID>& recordingsDevice;
    Property_Base<BravixUIMode>& consoleMode;
    ApplicationSettings& settings;
    // Declared after the marker properties and the signal above, which the panels refer to.
    // Members are destroyed in reverse order, so moving these pointers above them would leave the
    // panels with dangling references during destruction.
    std::unique_ptr<SettingsPage> settingsPage;
    std::unique_ptr<RecordingsPanel> recordingsPanel;
    // Each entry disconnects itself when destroyed. The lambdas behind them capture this, so none
    // may outlive the object.
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RightPanel)
};
