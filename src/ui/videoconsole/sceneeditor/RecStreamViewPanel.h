// The console's recording and streaming state: "REC" and the streaming button, each with its
// running time, and one click to start or stop either. The panel never decides the state: a
// click asks the console to toggle, and the buttons' look, their enabled state and the times
// follow what the console reports. Used by the scene builder and the audio mixer window; each
// follows its owner's current device.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/kit/AccessibleControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class Session;
namespace platform { class Clock; }

class RecStreamViewPanel : public juce::Component, public juce::Button::Listener
{
public:
    // Clicks within this long after an accepted click are ignored, so that a double click
    // toggles once while the console has not yet confirmed the first.
    static constexpr int clickGuardMs = 2000;
    static inline const juce::Colour onColour { 0xffff0055 };
    static inline const juce::Colour offColour { 0xff575757 };
    static inline const juce::Colour offTextColour { 0xff6c6c6c };

    class RecStreamButton : public OwnerToggledButton<juce::DrawableButton>
    {
    public:
        explicit RecStreamButton(const juce::String& name);
        ~RecStreamButton() override;
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;
    };

    RecStreamViewPanel(Session& session, Property_Base<BaseSessionInfo::UID>& target);
    ~RecStreamViewPanel() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;

    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnActiveTimesChanged(std::pair<juce::String, juce::String> times);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    RecStreamButton recordButton { "REC" };
    RecStreamButton liveButton { "LIVE" };
    juce::String recordTime;
    juce::String liveTime;

private:
    platform::Clock& clock;
    // When the last accepted click was; none before the first.
    std::optional<std::int64_t> lastClickMs;
    std::vector<sigslot::scoped_connection> connections;
    sigslot::scoped_connection targetConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RecStreamViewPanel)
};
