// The page of the USB microphones whose settings live on the audio setup page (types 27 and
// 28): a small picture and the product's name, and one large button with the microphone's
// picture and "Audio Setup", which opens that page. It binds to no device.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CaskoUsbSettings : public juce::Component
{
public:
    class Button : public juce::Button
    {
    public:
        explicit Button(std::unique_ptr<juce::Drawable> image);
        ~Button() override;
        std::unique_ptr<juce::Drawable> image;
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;
    };

    CaskoUsbSettings(Property_Base<bool>& isOpen, const juce::String& name, std::unique_ptr<juce::Drawable> picture);
    ~CaskoUsbSettings() override;

    const juce::String name;
    std::unique_ptr<juce::Drawable> picture;
    std::unique_ptr<Button> button;

    void paint(juce::Graphics&) override;
    void resized() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CaskoUsbSettings)
};
