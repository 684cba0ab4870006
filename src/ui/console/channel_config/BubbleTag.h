// The small black tag with a white outline that names a processor of the chain while the pointer
// is over its button; the exciter's and the bass enhancer's carry the processing suite's
// wordmark above the name. The name is rendered once, at construction, from a label that is never
// shown. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BubbleTag : public juce::BubbleComponent
{
public:
    BubbleTag(const juce::String& text, bool showBrandLogo);
    ~BubbleTag() override;

    void resized() override;
    void getContentSize(int& width, int& height) override;
    void paintContent(juce::Graphics&, int width, int height) override;

    const bool showBrandLogo;
    juce::Label label;
    std::unique_ptr<juce::Drawable> wordmark;
    juce::Rectangle<int> wordmarkBounds { 0, 0, 61, 7 };
    juce::Image textImage;
    juce::Rectangle<int> textBounds;

private:
    int textWidth() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BubbleTag)
};
