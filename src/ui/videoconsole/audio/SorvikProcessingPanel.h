// The processing chain page of one input: in advanced mode it shows one processor's editor at a
// time, chosen in its type list.
// (Until the chain page lands: the processor types, the selected type, the type list and the
// active flag.)
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SorvikProcessingPanel : public juce::Component
{
public:
    enum class ProcessingType : int
    {
        HighPass = 0,
        DeEsser = 1,
        NoiseGate = 2,
        Compressor = 3,
        Equaliser = 4,
        Exciter = 5,
        Panning = 6,
        NoiseGateSwitch = 8,
        CompressorSwitch = 9,
        ExciterSwitch = 10,
        None = 11
    };

    class TypeSelector;

    SorvikProcessingPanel();
    ~SorvikProcessingPanel() override;

    // Set by the input's panel while the page is shown.
    Property_Base<bool> active { false };
    Property_Base<ProcessingType> selectedType { ProcessingType::None };
    std::unique_ptr<TypeSelector> typeSelector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SorvikProcessingPanel)
};
