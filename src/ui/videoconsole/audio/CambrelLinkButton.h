// The buttons that join two neighbouring inputs into a stereo pair ("LINK", blue) and split a
// pair ("UNLINK", red): an outlined box with a chain icon and the word, followed by `suffix`
// (the pair's names, say " 1-2"). Disabled, the button is drawn in half-transparent grey.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CambrelLinkButtonBase : public juce::Button
{
public:
    ~CambrelLinkButtonBase() override;

    // Appended, untranslated, to the button's word.
    Property_Base<juce::String> suffix;

    // The colour an enabled button is drawn in, and the colour of a disabled one.
    const juce::Colour colour;
    static constexpr juce::uint32 disabledColour = 0x80808080;

    // The outline and text colour for the given state.
    juce::Colour drawingColour(bool highlighted) const;
    juce::String text() const;

    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void enablementChanged() override;

    std::unique_ptr<juce::Drawable> icon;

protected:
    CambrelLinkButtonBase(const char* word, juce::Colour colour, int iconSize,
                          std::unique_ptr<juce::Drawable> (*makeIcon)());

private:
    const char* const word;
    const int iconSize;
    std::unique_ptr<juce::Drawable> (*const makeIcon)();
    sigslot::scoped_connection suffixConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelLinkButtonBase)
};

class CambrelLinkButton : public CambrelLinkButtonBase
{
public:
    CambrelLinkButton();
};

class CambrelUnlinkButton : public CambrelLinkButtonBase
{
public:
    CambrelUnlinkButton();
};
