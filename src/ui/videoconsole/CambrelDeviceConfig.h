// The video console's device configuration, shown over the settings entry page in UI modes 3
// and above. Four tabs run across its top ("Video", "Audio", "Display", "System": the UI modes 3
// to 6); a column at the left holds the chosen tab's sub-page buttons; the rest shows the chosen
// tab's page, one at a time.
//
// The chosen tab is the shared UI mode itself, which others may set too; each page keeps its own
// `mode`, so a tab comes back on the sub-page last chosen there. The button of a page's current
// mode is drawn at full opacity, the others of its tab at half. The configuration binds to no
// console: each page follows the current device by itself. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/CambrelOutputsPanel.h"
#include "ui/videoconsole/CambrelSystemPanel.h"
#include "ui/videoconsole/CambrelUIMode.h"
#include "ui/videoconsole/CambrelVideoPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class CambrelDisplayPanel;
class Session;

class CambrelDeviceConfig : public juce::Component, public juce::Button::Listener
{
public:
    // A tab: its picture and text, brighter while the UI mode is its own; a press chooses it.
    class ModeButton : public juce::Component
    {
    public:
        ModeButton(Property_Base<CambrelUIMode>& uiMode, CambrelUIMode mode);
        ~ModeButton() override;

        void mouseDown(const juce::MouseEvent&) override;
        // A click: this tab's mode becomes the UI mode.
        void Choose();
        void paint(juce::Graphics&) override;
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

        bool chosen() const { return uiMode.get() == mode; }

        Property_Base<CambrelUIMode>& uiMode;
        const CambrelUIMode mode;
        std::unique_ptr<juce::Drawable> icon;
        int iconWidth = 0, iconHeight = 0;
        juce::String text;

    private:
        sigslot::scoped_connection modeLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModeButton)
    };

    // A sub-page button of the left column: its picture (made white) and its text.
    class SubModeButton : public juce::Button
    {
    public:
        SubModeButton(std::unique_ptr<juce::Drawable> icon, int iconWidth, int iconHeight);
        ~SubModeButton() override;

        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        std::unique_ptr<juce::Drawable> icon;
        const int iconWidth, iconHeight;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SubModeButton)
    };

    // What a sub-page button stands for: its tab and the value it writes into that page's mode
    // (none for "Brightness", which writes nothing).
    struct SubMode
    {
        CambrelUIMode tab;
        int row; // 1 to 4
        const char* text;
        int value;
    };
    static const std::array<SubMode, 13> subModes;

    static constexpr int tabRowHeight = 89;
    static constexpr int columnWidth = 249;

    CambrelDeviceConfig(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice,
                        Property_Base<CambrelUIMode>& uiMode);
    ~CambrelDeviceConfig() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;

    void OnUIModeChanged(CambrelUIMode mode);
    void OnVideoModeChanged(CambrelVideoPanel::Mode mode);
    void OnOutputsModeChanged(CambrelOutputsPanel::Mode mode);
    void OnSystemModeChanged(CambrelSystemPanel::Mode mode);

    Property_Base<CambrelUIMode>& uiMode;
    std::array<std::unique_ptr<ModeButton>, 4> tabs;
    std::array<std::unique_ptr<SubModeButton>, 13> subModeButtons;
    std::unique_ptr<CambrelVideoPanel> videoPage;
    std::unique_ptr<CambrelOutputsPanel> outputsPage;
    std::unique_ptr<CambrelDisplayPanel> displayPage;
    std::unique_ptr<CambrelSystemPanel> systemPage;

private:
    // Gives the buttons of `tab` their alpha: full for the one whose value is `value`.
    void MarkSubMode(CambrelUIMode tab, int value);

    std::vector<sigslot::scoped_connection> ownLinks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelDeviceConfig)
};
