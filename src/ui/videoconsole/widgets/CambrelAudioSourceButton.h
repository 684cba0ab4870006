// The icon button of one of the video console's audio inputs: the input's icon on a rounded
// plate of `colour` (no plate while it is transparent). With a hover icon, the pointer over the
// button dims it and shows that icon in a frame. Owners set `sourceType` and `colour` and use
// the click. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CambrelAudioSourceButton : public juce::Button
{
public:
    explicit CambrelAudioSourceButton(std::unique_ptr<juce::Drawable> hoverIcon);
    ~CambrelAudioSourceButton() override;

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void OnSourceTypeChanged(CambrelInfo::AudioSourceType type);
    // The icon's inset of an input type, as a share of the button's larger side.
    static float iconInsetOf(int type);

    Property_Base<CambrelInfo::AudioSourceType> sourceType { CambrelInfo::AudioSourceType::none };
    Property_Base<juce::Colour> colour { juce::Colour(0x00000000u) };
    std::unique_ptr<juce::Drawable> hoverIcon;
    std::unique_ptr<juce::Drawable> icon;
    float iconInset = 0.125f;

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelAudioSourceButton)
};
