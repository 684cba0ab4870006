// The recordings browser for one source: a wireless transmitter's storage, an audio console's
// volume, a storage device or the local recordings folder. The waveform runs across the top,
// the list at the bottom left and the export panel at the bottom right; over the waveform area
// a status line and a busy bar show while the source is not ready.
//
// An audio console's volume can only be read in transfer mode: until the console reports it,
// TransferModeOverlay covers the browser with a prompt whose Continue asks the console to enter
// it. Deleting a console's recordings asks for confirmation first. Message thread only.
#pragma once

#include "console/ConsoleTypes.h"
#include "core/Property_Base.h"
#include "devices/wireless/MassStorageState.h"
#include "session/BaseSessionInfo.h"
#include "ui/recordings/WaveformPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class ApplicationSettings;
class AudioExporter;
class ExportPanel;
class FilePlayer;
class HidDevices;
class RecordingListPanel;
class Session;
class SVDialogPopup;
class TessivContents;

class RecordingsPanel : public juce::Component
{
public:
    // The prompt over a console's browser until the console is in transfer mode.
    class TransferModeOverlay : public juce::Component
    {
    public:
        TransferModeOverlay(Session& session, Property_Base<BaseSessionInfo::UID>& recordingsDevice,
                            HidDevices& hidDevices, Property_Base<bool>& transferPromptShown);
        ~TransferModeOverlay() override;

        void paint(juce::Graphics&) override;
        void resized() override;

        void OnCurrentDeviceChanged(BaseSessionInfo::UID uid);

        juce::TextButton continueButton { "Continue" };
        // Run around the request that Continue writes.
        std::function<void()> onRequest, afterRequest;
        juce::String message;

    private:
        juce::Rectangle<int> Box() const;

        std::unique_ptr<juce::Drawable> icon;
        HidDevices& hidDevices;
        sigslot::scoped_connection deviceConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TransferModeOverlay)
    };

    RecordingsPanel(Session& session, Property_Base<BaseSessionInfo::UID>& recordingsDevice, HidDevices& hidDevices,
                    FilePlayer& player, juce::AudioFormatManager& formatManager,
                    Property_Base<unsigned long long>& nextMarker, Property_Base<unsigned long long>& previousMarker,
                    Property_Base<MarkerSearch>& markerSearch, AudioExporter& exporter, TessivContents& library,
                    sigslot::signal_st<>& selectNoneRequest, ApplicationSettings& settings,
                    Property_Base<bool>& dialogFlag);
    ~RecordingsPanel() override;

    void resized() override;

    void OnCurrentDeviceChanged(BaseSessionInfo::UID uid);
    void OnStoragePathChanged(juce::String path);
    void OnMassStorageStateChanged(MassStorageState state);
    void OnTransferModeChanged(TransferModeType mode);
    void ShowDeleteConfirmation();
    void OnDialogFlagChanged(bool flag);
    void UpdateStatus();

    sigslot::signal_st<> deleteRequested;
    sigslot::signal_st<> deleteConfirmed;
    Property_Base<bool> transferPromptShown { false };

    double progress = -1.0;
    juce::ProgressBar progressBar { progress };
    juce::Label statusLabel;
    std::unique_ptr<WaveformPanel> waveformPanel;
    std::unique_ptr<RecordingListPanel> listPanel;
    std::unique_ptr<ExportPanel> exportPanel;
    std::unique_ptr<TransferModeOverlay> transferOverlay;
    std::unique_ptr<SVDialogPopup> deleteDialog;
    bool hasStorage = false;

private:
    void SetListPath(const juce::String& path);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& recordingsDevice;
    TessivContents& library;
    ApplicationSettings& settings;
    std::array<sigslot::scoped_connection, 4> sourceConnections;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RecordingsPanel)
};
