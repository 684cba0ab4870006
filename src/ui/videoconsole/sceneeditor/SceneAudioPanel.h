// The editing column's "SCENE AUDIO" editor: which of the console's audio sources are heard with
// the edited scene, media clip or input. One toggle per enabled source, named and ordered like
// the console's sources; the choice is the item's 64-bit audio mask (a set bit is a source off).
// Bound to the console only while shown.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/TextToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

class CambrelInfo;
class Session;

class SceneAudioPanel : public juce::Component
{
public:
    static inline const juce::Identifier positionKey { "positionKey" };
    static constexpr int rowHeight = 26;

    explicit SceneAudioPanel(Session& session);
    ~SceneAudioPanel() override;

    void resized() override;

    void OnShownChanged(bool shown);
    void OnTargetChanged(BaseSessionInfo::UID uid);
    void UpdateMask();
    void ToggleSource(size_t index, bool on);

    // The mask that `selection` names on `console`: an input's for -65..-60, a scene's for 0..6,
    // a media clip's for -1065..-1059; none for anything else (overlays among them).
    static Property_Base<std::uint64_t>* MaskOf(CambrelInfo& console, int selection);

    Property_Base<bool> shown { false };
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    Property_Base<int> height { 0 };
    Session& session;
    std::vector<std::unique_ptr<TextToggle>> sourceToggles;

private:
    // The mask the toggles work on: the edited item's, or the fallback that reaches nothing.
    Property_Base<std::uint64_t>& CurrentMask();
    void UpdateHeight();

    Property_Base<std::uint64_t> fallbackMask { 0 };
    sigslot::scoped_connection shownConnection;
    sigslot::scoped_connection deviceBinding;
    sigslot::scoped_connection selectionBinding;
    sigslot::scoped_connection maskBinding;
    std::vector<sigslot::scoped_connection> sourceBindings;
    std::vector<sigslot::scoped_connection> toggleConnections;
    // Set while the toggles take the mask's state, so that they do not write it back.
    bool applyingMask = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SceneAudioPanel)
};
