// The "Processing" page of the device configuration screen: one large button per master
// processor, each asking the screen to open the master processing popup on it; and that popup,
// a dark veil over the whole screen with the master processors panel in its middle.
#pragma once

#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "ui/console/processing/MasterProcType.h"
#include "ui/console/processing/MasterProcessors.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MasterProcessingConfig : public juce::Component
{
public:
    class ProcButton : public juce::Button
    {
    public:
        explicit ProcButton(int type);
        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Label label;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProcButton)
    };

    MasterProcessingConfig(sigslot::signal_st<MasterProcType>& masterProcRequest, Property_Base<bool>& accessible);
    ~MasterProcessingConfig() override;

    void SetAccessible(bool a);
    void resized() override;

    std::unique_ptr<ProcButton> levorixButton, delayButton;

private:
    sigslot::scoped_connection accessibleConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MasterProcessingConfig)
};

class MasterProcPopup : public juce::DialogWindow
{
public:
    explicit MasterProcPopup(SvSyncTypes::MasterChannel<false>& masterChannel);
    ~MasterProcPopup() override;

    void OnVisibleChanged(bool show);

    // The window's close button does nothing; the panel's back button and Escape close it.
    void closeButtonPressed() override;
    void paint(juce::Graphics&) override;
    void resized() override;

    // True shows the popup, false hides it.
    sigslot::signal_st<bool> visibility;
    Property_Base<MasterProcType> processorType { MasterProcType::Levorix };
    std::unique_ptr<MasterProcessors> processors;

protected:
    bool escapeKeyPressed() override;

private:
    sigslot::scoped_connection visibilityConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MasterProcPopup)
};
