// What shows behind a keyed input: the button shows the chosen video input, media clip or media
// file ("TRANSPARENT" for nothing), opens KeyBgSelector when clicked, and takes a media file
// dragged in from the media library (never an audio file).
//
// Picker ids: 1-6 the video inputs (the keyed input itself listed but disabled), 14-20 the media
// clips, 22 the drag-and-drop hint, 2147483647 "TRANSPARENT".
#pragma once

#include "ui/videoconsole/widgets/VideoSourceSelector.h"

#include <limits>
#include <vector>

class KeyBgSelector : public VideoSourceSelector
{
public:
    static constexpr int transparentId = std::numeric_limits<int>::max();

    KeyBgSelector(Session& registry, Property_Base<BaseSessionInfo::UID>& target);
    ~KeyBgSelector() override;

    void BuildMenu() override;
    void OnItemChosen(int result) override;

    // The video input (0-5) whose background is set; set by the button before showing, -1 after a choice.
    int inputIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeyBgSelector)
};

class KeyBgButton : public juce::Button, public juce::DragAndDropTarget
{
public:
    // What the media library's drags describe: this prefix, then the file's name.
    static constexpr const char* mediaDragPrefix = "ZBLMEDIA#";

    KeyBgButton(Session& registry, CambrelInfo::VideoSource& videoSource);
    ~KeyBgButton() override;

    void OnTargetChanged(BaseSessionInfo::UID uid);
    void UpdateText();
    void clicked() override;
    void paintButton(juce::Graphics&, bool isHighlighted, bool isDown) override;

    bool isInterestedInDragSource(const SourceDetails&) override;
    void itemDragEnter(const SourceDetails&) override;
    void itemDragExit(const SourceDetails&) override;
    void itemDropped(const SourceDetails&) override;

    juce::String text;
    // The owner keeps it equal to its own console.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    Session& registry;
    CambrelInfo::VideoSource& videoSource;
    KeyBgSelector selector;
    // The name of the media item hovering over the button, empty otherwise.
    juce::String dragText;

private:
    sigslot::scoped_connection kindLink, fileLink, targetLink;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeyBgButton)
};
