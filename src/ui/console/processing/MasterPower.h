// The power column of the master processing editor: the power symbol, a round push button and a
// lamp. It shows and switches the on flag of the processor the editor shows; a processor value
// other than the two it knows leaves the lamp alone and makes the button do nothing.
#pragma once

#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "ui/console/processing/MasterProcType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MasterPower : public juce::Component, public SyncPropertyBase<bool>::Listener
{
public:
    class MasterPowerButton : public juce::Button
    {
    public:
        MasterPowerButton();
        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Rectangle<int> outerArea, innerArea, ringArea;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MasterPowerButton)
    };

    MasterPower(Property_Base<MasterProcType>& procType, SvSyncTypes::MasterChannel<false>& masterChannel);
    ~MasterPower() override;

    void OnProcTypeChanged(MasterProcType t);
    void SetPowerState(bool on);

    void paint(juce::Graphics&) override;
    void resized() override;
    void valueChanged(SyncPropertyBase<bool>& property) override;

    Property_Base<MasterProcType>& procType;
    SyncProperty<bool>& levorixOn;
    SyncProperty<bool>& delayOn;
    std::unique_ptr<MasterPowerButton> powerButton;
    std::unique_ptr<juce::Drawable> powerIcon;
    juce::Rectangle<int> iconArea;
    std::unique_ptr<juce::Drawable> lamp;
    // The state the lamp shows; false until a processor's flag was shown.
    bool lampOn = false;
    juce::Rectangle<int> lampArea, bezelArea;

private:
    // The flag of processor t, or null for a value that names none.
    SyncProperty<bool>* flagOf(MasterProcType t) const;

    sigslot::scoped_connection procTypeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MasterPower)
};
