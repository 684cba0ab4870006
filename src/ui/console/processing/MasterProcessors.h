// The master processing editor's panel, 760 x 422, drawn like a piece of rack hardware: the back
// button, a tab per processor, the power column, the processor selector and the panels of the
// processor on show. Nothing here talks to the console: the panels read and write the engine's
// MASTERCHANNEL view.
#pragma once

#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "ui/console/processing/MasterPower.h"
#include "ui/console/processing/MasterProcType.h"
#include "ui/console/processing/MasterProcessorPanels.h"
#include "ui/console/processing/RackArtwork.h"
#include "ui/kit/BackArrowButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The title of the processor on show between two arrows that step through both, wrapping.
class ProcTypeSelector : public juce::Component
{
public:
    class IncrementButton : public juce::Button
    {
    public:
        // 0 previous, 1 next.
        explicit IncrementButton(int direction);
        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        const int direction;
        juce::Path arrowPath;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(IncrementButton)
    };

    explicit ProcTypeSelector(Property_Base<MasterProcType>& procType);
    ~ProcTypeSelector() override;

    // The processor before and after t, as the arrows step (both wrap between the two).
    static MasterProcType previousOf(MasterProcType t);
    static MasterProcType nextOf(MasterProcType t);

    void OnProcTypeChanged(MasterProcType t);
    void paint(juce::Graphics&) override;
    void resized() override;

    Property_Base<MasterProcType>& procType;
    IncrementButton previousButton { 0 }, nextButton { 1 };
    juce::Label nameLabel;

private:
    sigslot::scoped_connection connection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProcTypeSelector)
};

class MasterProcessors : public juce::Component, public SyncPropertyBase<bool>::Listener
{
public:
    class ProcTypeButton : public juce::Button
    {
    public:
        explicit ProcTypeButton(int index);
        void SetSelected(bool selected);
        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Label label;
        juce::Colour topColour { 0u }, bottomColour { 0u };
        bool selected = false;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProcTypeButton)
    };

    MasterProcessors(sigslot::signal_st<bool>& visibility, Property_Base<MasterProcType>& procType,
                     SvSyncTypes::MasterChannel<false>& masterChannel);
    ~MasterProcessors() override;

    void OnProcTypeChanged(MasterProcType t);

    void paint(juce::Graphics&) override;
    void resized() override;
    void valueChanged(SyncPropertyBase<bool>& property) override;

    SvSyncTypes::MasterChannel<false>& channel;
    SyncProperty<bool>& delayOn;
    Property_Base<MasterProcType>& procType;
    std::unique_ptr<BackArrowButton> backButton;
    std::unique_ptr<ProcTypeButton> levorixTab, delayTab;
    std::unique_ptr<MasterPower> power;
    std::unique_ptr<ProcTypeSelector> selector;
    std::unique_ptr<LevorixControls> levorixControls;
    std::unique_ptr<LevorixVisuals> levorixVisuals;
    std::unique_ptr<OutDelayControls> delayControls;
    std::unique_ptr<OutDelayVisuals> delayVisuals;
    std::unique_ptr<juce::Drawable> wordmark;
    const int leftColumnWidth = 277;
    const int powerColumnWidth = 109;
    juce::Rectangle<int> band, face, logoBox, displayBox;
    rack::Rails rails;

private:
    void applyLevorixOn(bool on);
    void applyDelayOn(bool on);

    sigslot::scoped_connection procTypeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MasterProcessors)
};
