// The strip of playback controls under the waveform: play and pause the recording the file
// player has loaded, jump 15 seconds back or 30 seconds forwards, jump to the previous or next
// marker, and switch the marker search between user markers and dropouts (on the transmitters
// that record them). In dropout search a jump also selects the audio around the dropout, ten
// seconds either side. The change between playing and paused is announced to screen readers.
//
// The marker positions come from the waveform's marker overlays (all bits set: none). Message
// thread only.
#pragma once

#include "audio/metadata/RecordingMarkers.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/recordings/MarkerSearch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

class FilePlayer;
class TessivContents;

class TransportPanel : public juce::Component, public juce::Button::Listener
{
public:
    // Drawn as a white disc with a play or a pause symbol; its toggle state means playing and
    // follows the player only.
    class PlayPauseButton : public juce::Button
    {
    public:
        PlayPauseButton();
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PlayPauseButton)
    };

    static constexpr unsigned long long noMarker = ~0ull;

    TransportPanel(FilePlayer& player, TessivContents& library, Property_Base<BaseSessionInfo::UID>& currentDevice,
                   Property_Base<unsigned long long>& nextMarker, Property_Base<unsigned long long>& previousMarker,
                   Property_Base<MarkerSearch>& markerSearch);
    ~TransportPanel() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;

    void OnRecordingChanged(int index);
    void OnFilesChanged(const juce::StringArray& files);
    void OnPlayingChanged(bool playing);
    void OnNextMarkerChanged(unsigned long long position);
    void OnPreviousMarkerChanged(unsigned long long position);
    void OnMarkerSearchChanged(MarkerSearch kind);
    void OnTargetChanged(BaseSessionInfo::UID device);

    FilePlayer& player;
    TessivContents& library;
    Property_Base<unsigned long long>& nextMarker;
    Property_Base<unsigned long long>& previousMarker;
    Property_Base<MarkerSearch>& markerSearch;

    // The current recording's markers, copied on every change of the current recording.
    quor::RecordingMarkers markers;

    std::unique_ptr<PlayPauseButton> playPauseButton;
    std::unique_ptr<juce::DrawableButton> nextMarkerButton;
    std::unique_ptr<juce::DrawableButton> previousMarkerButton;
    std::unique_ptr<juce::DrawableButton> markerSearchButton;
    std::unique_ptr<juce::DrawableButton> backButton;
    std::unique_ptr<juce::DrawableButton> forwardButton;

private:
    // Moves by `seconds` of the first file's samples, within the recording.
    void Jump(int seconds);
    // Selects ten seconds either side of the dropout at `position`, in the library.
    void SelectAroundDropout(std::uint64_t position);
    void UpdateMarkerButtons();

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TransportPanel)
};
