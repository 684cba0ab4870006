// The media button editor over the live picture: while a media button is edited, the clip's start
// and end points (and for audio clips its fade points) are dragged along a track. A ".wav" clip
// shows the audio display (its icon and the four-handle envelope), a ".mp4" clip the video
// display (two handles); any other file, or no button, shows neither.
#pragma once

#include "core/Property_Base.h"
#include "ui/videoconsole/SceneBuilderTypes.h"
#include "ui/videoconsole/widgets/CambrelMediaEnvelope.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MediaDisplay : public juce::Component
{
public:
    class AudioDisplay : public juce::Component
    {
    public:
        explicit AudioDisplay(MediaSceneWithIndex& media);
        ~AudioDisplay() override;
        void paint(juce::Graphics&) override;
        void resized() override;

        Property_Base<bool> shown { false };
        std::unique_ptr<juce::Drawable> icon;
        CambrelAudioEnvelope envelope;

    private:
        sigslot::scoped_connection shownConnection;
    };

    class VideoDisplay : public juce::Component
    {
    public:
        explicit VideoDisplay(MediaSceneWithIndex& media);
        ~VideoDisplay() override;
        void resized() override;

        Property_Base<bool> shown { false };
        CambrelVideoEnvelope envelope;

    private:
        sigslot::scoped_connection shownConnection;
    };

    explicit MediaDisplay(MediaSceneWithIndex& media);
    ~MediaDisplay() override;

    void resized() override;
    void OnShownChanged(bool);
    void Update();

    // Where a display puts its envelope, so that the track runs 39 pixels in from either side and
    // ends 54 pixels above the bottom.
    static juce::Rectangle<int> EnvelopeBounds(int width, int height);

    // True while the preview area shows the display: it then follows the edited media button.
    Property_Base<bool> shown { false };

    MediaSceneWithIndex& media;
    AudioDisplay audioDisplay;
    VideoDisplay videoDisplay;

private:
    sigslot::scoped_connection shownConnection, indexConnection, fileConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MediaDisplay)
};
