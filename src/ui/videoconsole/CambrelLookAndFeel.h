// The drawing style of everything that belongs to the video console: its windows, the scene
// builder and every page and pop-up opened from them. Dark greys (0xFF2C2C2C for menus and the
// title bar, 0xFF383838 for highlights, separators and call-out boxes) and white text, all of it
// in the video console font (CambrelFont.h). It is also the base of the video console's other
// looks and of the window look with the console's own title bar.
//
// Per-component switches, set by the widget's owner:
// - component ID "outlinedStyle": a button is drawn as a one-pixel outline in its on or off text
//   colour (filled inside with its background colour unless that is transparent); a combo box
//   as JUCE's V4 look draws it;
// - component ID "noBgStyle": a call-out box draws no background at all;
// - property "fontSizeKey" (a number): the text height of a button or combo box;
// - property "cornerSizeKey" (a number): the corner radius of a button's background.
// A property counts only when it exists and holds a number.
//
// Each window or page that uses the look owns its own instance, and detaches it from every
// component before it deletes it; instances share nothing.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

extern const juce::String cambrelOutlinedStyle; // "outlinedStyle"
extern const juce::String cambrelNoBackgroundStyle; // "noBgStyle"
extern const juce::Identifier cambrelCornerSizeKey; // "cornerSizeKey"

class CambrelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CambrelLookAndFeel();
    [[gnu::noinline]] ~CambrelLookAndFeel() override;

    // The number held by `key` in `c`'s properties; empty when there is none or it is no number.
    static std::optional<double> numericProperty(const juce::Component& c, const juce::Identifier& key);

    void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                       int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;
    void drawTickBox(juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked, bool isEnabled,
                     bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                   int& idealWidth, int& idealHeight) override;
    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                      int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont(juce::ComboBox&) override;
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                                    juce::Slider&) override;
    void drawLinearSliderThumb(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                               juce::Slider&) override;
    int getSliderThumbRadius(juce::Slider&) override;
    void drawResizableFrame(juce::Graphics&, int w, int h, const juce::BorderSize<int>&) override;
    void drawCallOutBoxBackground(juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image& cachedImage) override;

    // The component and all its parents are enabled.
    static bool isEnabledWithParents(const juce::Component& c);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelLookAndFeel)
};
