// The panning panel of the channel processing editor: PAN for a mono channel, LEFT and RIGHT
// for a stereo one, always over the selected channel's own record (pans 0 to 1, shown 0 to 100;
// a pan the console sent past either end is shown at that end).
// Switched off, the knobs are dimmed and disabled. A pan from the console moves its knob and
// writes nothing back.
#pragma once

#include "core/Property_Base.h"
#include "core/ValueDomain.h"
#include "session/ProcessingProperties.h"
#include "ui/console/processing/ChannelRotaryStyle.h"
#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class PanningControls : public juce::Component
{
public:
    PanningControls(Property_Base<bool>& stereoChannelSelected, ProcessingProperties& channelProcessing,
                    ProcessingProperties& hostedProcessing, Property_Base<bool>& hostedProcessingAvailable,
                    Property_Base<bool>& hostedChannelSelected);
    ~PanningControls() override;

    void Update();
    void Unlink();
    void OnEnabledChanged(bool);
    void OnPanChanged(float v);
    void OnPanLeftChanged(float v);
    void OnPanRightChanged(float v);
    void resized() override;

    Property_Base<bool>& stereoChannelSelected;
    ProcessingProperties& channelProcessing;
    ProcessingProperties& hostedProcessing;
    Property_Base<bool>& hostedProcessingAvailable;
    Property_Base<bool>& hostedChannelSelected;
    std::unique_ptr<PanRotary> panRotary, leftRotary, rightRotary;

private:
    // Sets `rotary` from the record's `v` as its domain draws it (0 to 1; the record keeps a pan
    // past either end as the console sent it) without writing back.
    void Show(PanRotary& rotary, const Domain<float>& domain, float v);

    bool following = false;
    sigslot::scoped_connection connections[8];
    sigslot::scoped_connection availableConnection, hostedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PanningControls)
};
