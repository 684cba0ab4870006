// The cover the audio mixer page opens over itself to edit one input's processing, the master
// compressor-limiter or the audio delay. It holds that page's state: which panel is open
// (`mode`), the input being edited (`selectedSource`), a flag that keeps it open while a panel
// moves the focus itself (`holdOpen`) and the request to close (`closeRequested`). It shows
// itself exactly while a panel is open; a press outside the page, or the keyboard focus leaving
// the overlay, closes it (unless `holdOpen`: a panel that disables a focused button moves the
// focus itself).
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class CambrelAudioProcessingComponent;
class CambrelDialogues;
class Session;

class CambrelAudioProcessingOverlay : public juce::Component
{
public:
    enum class ModeType : int { Levorix = 0, Delay = 1, Source = 2, None = 3 };

    static constexpr int pageWidth = 859;
    static constexpr int pageHeight = 431;

    // The page is built on the mixer page's device and mix and this overlay's state.
    CambrelAudioProcessingOverlay(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice,
                                  Property_Base<CambrelInfo::MixType>& currentMix, CambrelDialogues& dialogues);
    ~CambrelAudioProcessingOverlay() override;

    void OnModeChanged(ModeType mode);
    void OnCloseRequested();

    void mouseDown(const juce::MouseEvent&) override;
    void focusOfChildComponentChanged(FocusChangeType) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    Property_Base<ModeType> mode { ModeType::None };
    Property_Base<CambrelInfo::AudioSourceType> selectedSource { CambrelInfo::AudioSourceType::none };
    Property_Base<bool> holdOpen { false };
    sigslot::signal_st<> closeRequested;
    std::unique_ptr<CambrelAudioProcessingComponent> page;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelAudioProcessingOverlay)
};
