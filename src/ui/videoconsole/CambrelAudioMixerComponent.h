// The content of the video console's audio mixer window: a header with the name of the
// console's current show and its recording and streaming state, the mixer page below it, the
// confirmation overlay the page asks its questions in, and "Loading" over everything while the
// console reports itself busy (its lock is not 0). It follows the window's currentDevice: each
// change hides "Loading", lets the previous console go and binds to the new one; the empty UID
// leaves it unbound (the show name stays as it was). Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AudioPanel;
class CambrelDialogues;
class RecStreamViewPanel;
class Session;
class ZBLProgressOverlay;

class CambrelAudioMixerComponent : public juce::Component
{
public:
    static constexpr int width = 1197;
    static constexpr int height = 644;

    CambrelAudioMixerComponent(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
    ~CambrelAudioMixerComponent() override;

    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnLockTypeChanged(CambrelInfo::LockType t);
    void OnShowNameChanged(const juce::String& name);

    void paint(juce::Graphics&) override;
    void resized() override;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    std::unique_ptr<CambrelDialogues> dialogues;
    juce::Label showName;
    std::unique_ptr<RecStreamViewPanel> recStreamView;
    std::unique_ptr<AudioPanel> audioPanel;
    std::unique_ptr<ZBLProgressOverlay> progress;

private:
    sigslot::scoped_connection lockLink, showNameLink, targetLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelAudioMixerComponent)
};
