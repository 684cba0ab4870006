// The scene builder's pad grid: seven pads for the scenes (or, while the console shows its media
// or overlay pads, the media buttons or overlays), six input pads, the fade-to-black pad and the
// console's buttons 101-104. It only reports: clicks, the pad under the pointer, dropped files
// and the console's pad modes; the scene builder decides what they do.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/sceneeditor/ScenePadButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class Session;

class PadsPanel : public juce::Component
{
public:
    static constexpr int numScenePads = 7;
    static constexpr int numInputPads = 6;
    static constexpr int fadeToBlackPadId = 14;

    PadsPanel(Session& session, Property_Base<BaseSessionInfo::UID>& target);
    ~PadsPanel() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    // Follows the console's button mode: the media pads for 4 and 14, the overlay pads for 5
    // and 15. The last modes stay while no console is current.
    void OnTargetChanged(BaseSessionInfo::UID uid);

    // Move mode: the next scene pad press moves the selected item there.
    Property_Base<bool> reassignMode { false };
    Property_Base<bool> mediaMode { false };
    sigslot::signal_st<std::pair<int, juce::String>> dropSignal;
    std::array<Property_Base<bool>, numScenePads> padBusy;
    std::array<Property_Base<float>, numScenePads> padProgress;
    Property_Base<bool> overlayMode { false };
    Property_Base<int> selectedButton { -1 };
    std::array<Property_Base<juce::Colour>, numScenePads> padColours;
    Property_Base<juce::Colour> otherPadsColour;
    Property_Base<int> hoveredButton { -1 };
    sigslot::signal_st<unsigned long> scenePadPressed;
    sigslot::signal_st<unsigned long> inputPadPressed;
    sigslot::signal_st<> fadeToBlackPressed;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    std::vector<std::unique_ptr<ScenePadButton>> scenePads;
    std::vector<std::unique_ptr<CambrelPadButton>> inputPads;
    std::unique_ptr<CambrelPadButton> fadeToBlackPad;
    std::vector<std::unique_ptr<CambrelPadButton>> rightColumn;

private:
    sigslot::scoped_connection targetConnection;
    sigslot::scoped_connection modeBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PadsPanel)
};
