// Where the console goes when a media clip has played: the button shows the chosen video input,
// scene or media clip by its name and opens SwitchToSelector when clicked.
//
// Picker ids: 1-6 the video inputs, 7-13 the scenes that have a layer in use ("SCENES"), 14-20
// the media clips that hold a file other than audio.
#pragma once

#include "ui/videoconsole/SceneBuilderTypes.h"
#include "ui/videoconsole/widgets/VideoSourceSelector.h"

#include <vector>

class SwitchToSelector : public VideoSourceSelector
{
public:
    static constexpr int firstSceneId = 7;

    SwitchToSelector(Session& registry, Property_Base<BaseSessionInfo::UID>& target);
    ~SwitchToSelector() override;

    void BuildMenu() override;
    void OnItemChosen(int result) override;

    // The media clip (0-6) whose switch-to is set; set by the button before showing, -1 after a choice.
    int mediaSceneIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SwitchToSelector)
};

class SwitchToButton : public juce::Button
{
public:
    // The owner connects `target`'s changes to OnTargetChanged and keeps that connection.
    SwitchToButton(Session& registry, Property_Base<BaseSessionInfo::UID>& target, MediaSceneWithIndex& media);
    ~SwitchToButton() override;

    void OnTargetChanged(BaseSessionInfo::UID uid);
    void UpdateText();
    void clicked() override;
    void paintButton(juce::Graphics&, bool isHighlighted, bool isDown) override;

    juce::String text;
    Session& registry;
    Property_Base<BaseSessionInfo::UID>& target;
    MediaSceneWithIndex& media;
    SwitchToSelector selector;

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SwitchToButton)
};
