// What a lockout shows: a dark veil with a picture and a large message.
#pragma once

#include "ui/kit/MultilineLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class LockoutOverlayComponent : public juce::Component
{
public:
    // Kinds 0 to 3; see LockoutOverlays.
    explicit LockoutOverlayComponent(unsigned kind);
    ~LockoutOverlayComponent() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    // The message key of a kind, before the text table; empty for an unknown kind.
    static juce::String messageKey(unsigned kind);

    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconArea;
    std::unique_ptr<MultilineLabel> message;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LockoutOverlayComponent)
};
