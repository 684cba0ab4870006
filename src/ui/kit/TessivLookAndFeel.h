// The application's base look: the dark face of the standard JUCE controls. Start-up makes one
// JUCE's default look, so every component without a look of its own is drawn by it.
//
// Some faces are chosen by a component's ID or by entries of its property set (see Fonts.h):
// text buttons "regularFontStyle", "diagnosticsStyle", "fixed17PointHeightStyle" and
// "fontSizeKey"; toggles "iosStyle"; combo boxes "SonvexStyle" and "CambrelStyle"; text editors
// "CambrelStyle"; call-out boxes "ColourFilter".
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Component IDs that choose a face of combo boxes and text editors, and of call-out boxes.
extern const juce::String sonvexStyle;
extern const juce::String cambrelStyle;
extern const juce::String colourFilterStyle;

// A look has some thirty bases (LookAndFeel_V4 and the LookAndFeelMethods of every widget), and
// a destructor thunk for each. GCC copies a small destructor into every one of them, which made
// half of the interface kit's code; so every look's destructor is defined out of line and never
// inlined ([[gnu::noinline]]), and each thunk is a jump. (A look left out takes the inlining
// that the others no longer use: GCC limits how much a file may grow by inlining.)
class TessivLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TessivLookAndFeel();
    [[gnu::noinline]] ~TessivLookAndFeel() override;

    // Every installed family's typeface, drawing a letter its font lacks (a name a device gives
    // in another script) from the installed font that has it; the bold application families take
    // such letters in bold. Made once per family and style (FallbackTypeface::forFont). Fonts
    // resolved while another look was JUCE's default keep their typefaces: whoever makes this look
    // the default clears JUCE's typeface cache.
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font&) override;

    // Makes the typefaces of the application's two families for `languageCode` (appFontFamilyName)
    // ahead of the first text, with the letters of English text loaded, and returns them: the
    // ones this look then gives for those families. On any thread, while no other thread makes
    // or uses a typeface (start-up does it while it waits for the update service).
    static std::vector<juce::Typeface::Ptr> prepareTypefaces(const juce::String& languageCode);

    void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                       int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;
    void drawTickBox(juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked, bool isEnabled,
                     bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::AlertWindow* createAlertWindow(const juce::String& title, const juce::String& message,
                                         const juce::String& button1, const juce::String& button2,
                                         const juce::String& button3, juce::MessageBoxIconType iconType,
                                         int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox(juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                      juce::TextLayout&) override;
    juce::Array<int> getWidthsForTextButtons(juce::AlertWindow&, const juce::Array<juce::TextButton*>&) override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawTextEditorOutline(juce::Graphics&, int width, int height, juce::TextEditor&) override;

    // JUCE's own file chooser (where the system offers none), laid out as JUCE lays it out; its
    // name box, which JUCE leaves without a name, is named for screen readers by the caption
    // beside it.
    void layoutFileBrowserComponent(juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*,
                                    juce::FilePreviewComponent*, juce::ComboBox* currentPathBox,
                                    juce::TextEditor* filenameBox, juce::Button* goUpButton) override;

    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont(juce::ComboBox&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu(juce::ComboBox&, juce::Label&) override;

    // A label's text colour while it is disabled, when the label gives one (JUCE's half-strength
    // text colour otherwise, which on the dark face is hard to read).
    static constexpr int disabledLabelTextColourId = 0x7e55101;
    void drawLabel(juce::Graphics&, juce::Label&) override;

    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                                    juce::Slider&) override;
    void drawLinearSliderThumb(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                               juce::Slider&) override;
    int getSliderThumbRadius(juce::Slider&) override;

    void drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                    int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;

    void drawCallOutBoxBackground(juce::CallOutBox&, juce::Graphics&, const juce::Path&,
                                  juce::Image& cachedImage) override;

    // The standard button width of alerts.
    static constexpr int alertButtonWidth = 112;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TessivLookAndFeel)
};
