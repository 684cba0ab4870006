// A cover over the application while an audio console is busy with something that must not be
// disturbed: kind 0 "RECORDING IN PROGRESS", 1 "SHOW IMPORT IN PROGRESS", 2 "SHOW EXPORT IN
// PROGRESS", 3 "SHOW CREATION IN PROGRESS". The owner sizes it over what it blocks and shows
// or hides it through `show`; neither its close button nor the Escape key closes it.
#pragma once

#include "core/Property_Base.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/LockoutOverlayComponent.h"

#include <memory>

class LockoutOverlays : public juce::DialogWindow
{
public:
    // Tab passes over what screen readers do not find.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override
    {
        return std::make_unique<ScreenReaderFocusOrder>();
    }
    explicit LockoutOverlays(unsigned kind);
    ~LockoutOverlays() override;

    sigslot::signal_st<bool> show;

    void closeButtonPressed() override;
    void resized() override;

    LockoutOverlayComponent& getOverlay() { return *content; }

protected:
    bool escapeKeyPressed() override;

private:
    std::unique_ptr<LockoutOverlayComponent> content;
    sigslot::scoped_connection showConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LockoutOverlays)
};
