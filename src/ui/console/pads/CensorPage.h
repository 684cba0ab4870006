// The censor settings of a mixer pad in censor mode: while the pad is held on the console a
// sound plays and every channel is muted. The sound is the console's beep tone or a custom sound
// file: the page loads one into the pad (through the pad assigner), clears it, and previews the
// pad's copy on the console's storage through the application's player, with a thin bar that
// shows how far the preview has played.
#pragma once

#include "console/PadAssigner.h"
#include "console/SoundPads.h"
#include "core/Property_Base.h"
#include "session/Session.h"
#include "ui/console/pads/PadFileChooser.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class FilePlayer;

class CensorPage : public juce::Component,
                   public juce::Button::Listener,
                   public SyncPropertyBase<bool>::Listener,
                   public SyncPropertyBase<juce::String>::Listener
{
public:
    // "Beep Tone" (false) or "Custom" (true).
    class CensorButton : public juce::Button
    {
    public:
        explicit CensorButton(bool custom);
        void resized() override;
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;

        juce::Label label;
        juce::Colour background { 0 };
        bool selected = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CensorButton)
    };

    // Kind 0 load, 1 play or stop, 2 clear.
    class ActionButton : public juce::Button
    {
    public:
        explicit ActionButton(int kind);
        void resized() override;
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;
        // The play button only: the stop square while playing, the triangle otherwise.
        void SetPlaying(bool playing);

        const int kind;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBounds;
        juce::Label label;
        juce::Colour background { 0 };
        bool playing = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ActionButton)
    };

    // How far the preview has played: a track, its played part and a knob.
    class CensorScrubber : public juce::Component
    {
    public:
        static constexpr float trackWidth = 355.0f;

        CensorScrubber();
        void paint(juce::Graphics&) override;
        void resized() override;

        juce::Path knob, played;
        juce::Rectangle<float> track;
        float cornerSize = 5.5f;
        float progress = 0.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CensorScrubber)
    };

    CensorPage(SvSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad, juce::AudioFormatManager& formats,
               Session& devices, Property_Base<BaseSessionInfo::UID>& currentDevice, PadAssigner& assigner,
               Property_Base<int>& importPadIndex, FilePlayer& player, sigslot::signal_st<>& stopPreview);
    ~CensorPage() override;

    void resized() override;
    void buttonClicked(juce::Button*) override;
    void UpdateCensorChoice();
    void UpdateControls();

    void SetPad(int index);
    // Looks for the pad's sound on the console's storage, off the message thread, and then points
    // the player at it, from its start, once. `prepared` hears whether it did: false when the pad
    // has no sound there that may be played (nothing is changed then), or when the page's pad or
    // its sound changed while the page looked. Until the answer is back the play button is off.
    void PreparePreview(std::function<void(bool prepared)> prepared);
    // Whether the page waits for the storage to answer where the pad's sound is.
    bool lookingForPreview() const { return previewLook != 0; }
    void OnPlayingChanged(bool playing);
    void OnProgressChanged(float progress);
    void OnStopPreview();

    std::shared_ptr<SvSyncTypes::Pad> pad;
    juce::Label helpLabel;
    std::unique_ptr<CensorButton> beepButton, customButton;
    std::unique_ptr<ActionButton> loadButton, playButton, clearButton;
    std::unique_ptr<CensorScrubber> scrubber;
    // Where the file dialog opens: the last file imported.
    juce::File lastImport;

    // Asks for the file to import.
    PadFileChooser::Chooser chooseFile;

private:
    void valueChanged(SyncPropertyBase<bool>&) override;
    void valueChanged(SyncPropertyBase<juce::String>&) override;
    void DisconnectPad();
    void ChooseAndImport();

    SvSyncTypes::SoundPads& soundPads;
    Property_Base<int>& selectedPad;
    juce::AudioFormatManager& formats;
    Session& devices;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    PadAssigner& assigner;
    Property_Base<int>& importPadIndex;
    FilePlayer& player;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Counts the looks for a preview; the one out, or 0.
    int previewLook = 0;
    int previewLooks = 0;
    sigslot::scoped_connection padConnection, playingConnection, progressConnection, stopConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CensorPage)
};
