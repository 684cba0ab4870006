// The master compressor-limiter panel of the audio processing page: on/off, threshold, attack,
// release and make-up gain of the console's master bus, with the transfer curve and a button
// that restores the defaults (and switches the compressor-limiter off).
//
// While active it links its editor both ways with the current console's record, moving the
// links when the current console changes; the links are its own and end when it is deactivated
// or destroyed.
#pragma once

#include "ui/processing/SorvikCompressorPanel.h"
#include "ui/processing/ToggleWithHold.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingComponent.h"
#include "videoconsole/model/PropertyLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CambrelAudioProcessingComponent::LevorixPanel : public juce::Component
{
public:
    LevorixPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
    ~LevorixPanel() override;

    Property_Base<bool> active { false };

    void toggleEnabled();
    void showEnabled(bool value);
    void resetToDefaults();
    void OnActiveChanged(bool value);
    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnTargetAboutToChange(BaseSessionInfo::UID uid);

    void paint(juce::Graphics&) override;
    void resized() override;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& currentDevice;

    juce::Label title;
    std::unique_ptr<juce::Drawable> wordmark;
    juce::TextButton resetButton;
    ToggleWithHold activeToggle { nullptr, 0 };
    juce::Label caption;
    SorvikLevorixPanel parameters;

private:
    sigslot::scoped_connection deviceLink, deviceAboutToChangeLink, activeLink, enableLink;
    // The links with the bound console's record.
    ConnectionList links;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LevorixPanel)
};
