// One output of the video page: a tile with the output's connector and name, and below it a
// combo box choosing what the output carries (the program, the preview, the multi-view or one
// of six cameras, shown by their names). The row knows nothing of the console: its owner links
// `source` both ways with the console's output and feeds the camera names and whether the
// preview can be chosen. A source that has no entry (the console's bypass, or a code outside
// the table) selects nothing and is never written back. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class VideoOutputItem : public juce::Component, public juce::ComboBox::Listener
{
public:
    // The row's combo box and its menu: black with a grey rim, the current choice in green.
    class LookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
        void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                               bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                               const juce::String& shortcutKeyText, const juce::Drawable* icon,
                               const juce::Colour* textColour) override;
        juce::Font getPopupMenuFont() override;
        void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                          int buttonW, int buttonH, juce::ComboBox&) override;
        juce::Font getComboBoxFont(juce::ComboBox&) override;
    };

    static constexpr int numCameras = 6;

    VideoOutputItem(const juce::String& name, std::unique_ptr<juce::Drawable> icon);
    ~VideoOutputItem() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void comboBoxChanged(juce::ComboBox*) override;

    // Fills the combo box again from the properties.
    void RebuildSources();
    void OnSourceChanged(CambrelInfo::HdmiOutputType source);

    // The combo id of a source (its code + 1); 0, no entry, for a code outside the table.
    static int idOf(CambrelInfo::HdmiOutputType source);

    Property_Base<CambrelInfo::HdmiOutputType> source { CambrelInfo::HdmiOutputType::program };
    Property_Base<bool> previewUnavailable { false };
    std::array<Property_Base<juce::String>, numCameras> cameraNames;
    const juce::String name;
    std::unique_ptr<juce::Drawable> icon;
    std::unique_ptr<juce::Drawable> arrow;
    juce::ComboBox sources;
    LookAndFeel look;

private:
    std::vector<sigslot::scoped_connection> ownLinks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VideoOutputItem)
};
