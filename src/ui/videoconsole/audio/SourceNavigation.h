// The header of the audio processing page while it edits one input: a previous and a next
// button that step to the neighbouring input in the mixer's strip order, the input's icon between
// them in the colour of the mix being edited, and the input's name below, edited in place.
//
// It follows the mixer window's current console from the first change of that property on;
// the empty UID, or a console that is gone, leaves it unbound with both buttons disabled.
#pragma once

#include "ui/videoconsole/NameEditor.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingComponent.h"
#include "ui/videoconsole/widgets/CambrelAudioSourceButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

class CambrelAudioProcessingComponent::SourceNavigation : public juce::Component, public juce::Button::Listener
{
public:
    SourceNavigation(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice,
                     Property_Base<CambrelInfo::AudioSourceType>& selectedSource,
                     Property_Base<CambrelInfo::MixType>& currentMix, Property_Base<bool>& holdOpen);
    ~SourceNavigation() override;

    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnMixTypeChanged(CambrelInfo::MixType m);
    void OnSourceChanged(CambrelInfo::AudioSourceType v);
    void UpdateButtons();

    void resized() override;
    void buttonClicked(juce::Button*) override;

    // The chevrons' colour for a mix colour: two sevenths of the way to white.
    static juce::Colour lightened(juce::Colour c);
    // The previous (left) or next (right) chevron, 15 x 29, filled with `colour`.
    static std::unique_ptr<juce::Drawable> chevron(bool right, juce::Colour colour);
    // The source a step from `from` lands on among the enabled sources of `info`: the nearest
    // position below (previous) or above (next), the lower index first on equal positions.
    static std::optional<int> neighbour(CambrelInfo& info, int from, bool next);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    Property_Base<CambrelInfo::AudioSourceType>& selectedSource;
    Property_Base<CambrelInfo::MixType>& currentMix;
    Property_Base<bool>& holdOpen;

    juce::DrawableButton previousButton { {}, juce::DrawableButton::ImageFitted };
    juce::DrawableButton nextButton { {}, juce::DrawableButton::ImageFitted };
    CambrelAudioSourceButton sourceIcon { nullptr };
    NameEditor nameEditor;

private:
    // The console now followed, or nullptr.
    CambrelInfo* bound();
    static bool isSource(CambrelInfo::AudioSourceType v);

    sigslot::scoped_connection deviceLink, nameEditorLink, mixLink, selectedLink, nameLink;
    std::vector<sigslot::scoped_connection> sourceLinks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SourceNavigation)
};
