// The cover shown while an audio console resets itself. It watches the console's
// SYSTEM/updateResetDeviceRequested flag: when it turns true the cover shows ResetDeviceComp,
// and only the panel's "Done!" hides it again. It shows no close button, and Escape does not
// close it; the owner gives it the bounds to cover.
#pragma once

#include "console/SyncProperty.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/ResetDeviceComp.h"

#include <memory>

class ResetDeviceLockout : public juce::DialogWindow, public SyncPropertyBase<bool>::Listener
{
public:
    // Tab passes over what screen readers do not find.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override
    {
        return std::make_unique<ScreenReaderFocusOrder>();
    }
    // The session, the property and the flag must outlive the cover.
    ResetDeviceLockout(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice,
                       SyncPropertyBase<bool>& watched);
    ~ResetDeviceLockout() override;

    // True shows the cover, false hides it.
    sigslot::signal_st<bool> resetting;

    void valueChanged(SyncPropertyBase<bool>& property) override;
    void closeButtonPressed() override;
    void paint(juce::Graphics&) override;
    void resized() override;

    ResetDeviceComp& getPanel() { return *panel; }

protected:
    bool escapeKeyPressed() override;

private:
    SyncPropertyBase<bool>& watched;
    std::unique_ptr<ResetDeviceComp> panel;
    sigslot::scoped_connection visibleConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ResetDeviceLockout)
};
