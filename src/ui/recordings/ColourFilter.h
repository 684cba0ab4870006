// The colour filter of the recordings list: a small control that shows the chosen colour (or
// "All") and, on a press, opens a call-out with the twelve recording colours and "All".
//
// Its one output is `selectedColour`: -1 for all recordings, 0 to 11 for one colour mark. The
// call-out is owned by the filter and lent to the call-out box while the box is open.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class ColourFilterCallout : public juce::Component
{
public:
    // One round swatch; a white ring shows around the chosen one.
    class Button : public juce::Button
    {
    public:
        Button(Property_Base<int>& selectedColour, sigslot::signal_st<>& closeRequest,
               int index);
        ~Button() override;

        void resized() override;
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;
        void clicked() override;

        const int index;

    private:
        Property_Base<int>& selectedColour;
        sigslot::signal_st<>& closeRequest;
        juce::ColourGradient gradient;
        sigslot::scoped_connection repaintOnChange;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Button)
    };

    static constexpr int width = 84;
    static constexpr int height = 212;

    ColourFilterCallout(Property_Base<int>& selectedColour, sigslot::signal_st<>& closeRequest);
    ~ColourFilterCallout() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    // Closes the call-out box this call-out sits in, if any.
    void OnCloseRequested();

    std::array<std::unique_ptr<Button>, 12> buttons;
    juce::TextButton allButton { "All" };

private:
    Property_Base<int>& selectedColour;
    sigslot::signal_st<>& closeRequest;
    std::unique_ptr<juce::Drawable> icon, arrow;
    sigslot::scoped_connection closeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ColourFilterCallout)
};

class ColourFilter : public juce::Component
{
public:
    ColourFilter();
    ~ColourFilter() override;

    void mouseDown(const juce::MouseEvent&) override;
    // A click: the call-out with the colours, over the filter.
    void Open();
    void paint(juce::Graphics&) override;

    Property_Base<int> selectedColour { -1 };
    sigslot::signal_st<> closeRequest;

    ColourFilterCallout& getCallout() { return *callout; }
    // The box of the last opening; null once it has closed.
    juce::CallOutBox* getOpenBox() const { return openBox.getComponent(); }

    // The pipette icon and the arrows, also drawn by the call-out.
    static std::unique_ptr<juce::Drawable> makeIcon();
    static std::unique_ptr<juce::Drawable> makeArrow(bool up);

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    std::unique_ptr<juce::Drawable> icon, arrow;
    std::unique_ptr<ColourFilterCallout> callout;
    juce::Component::SafePointer<juce::CallOutBox> openBox;
    sigslot::scoped_connection repaintOnChange;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ColourFilter)
};
