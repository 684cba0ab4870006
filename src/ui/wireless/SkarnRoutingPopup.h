// The professional receiver's routing and timecode window: eight routings in a column on the
// left (Merged, Split and Safety always; the five timecode routings while timecode is on), the
// chosen one's diagram and explanation on the right, and a bottom bar with the show-mode switch
// of a timecode routing, "Cancel" and "Apply".
//
// The window knows no device: it edits its own three values, which the page fills before each
// Show (and again, while the window is open, with each device value the user has not changed
// here) and writes back on `applyRequested`. Show-mode mask bit k (0 to 4) belongs to routing
// 3 + k; the other bits are never touched. Apply with a timecode routing whose switch the user
// left alone turns its show mode on. Cancel, the close button and Escape close the window and
// write nothing; the values stay as the user left them until the next Show fills them again.
// Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "devices/wireless/SkarnRx.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/TessivLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

// The explanation and the diagram of a routing; empty and nullptr outside 0 to 7.
juce::String routingExplanation(int routing);
std::unique_ptr<juce::Drawable> routingDiagram(int routing);
// The routing's name with "TC" spelled "Timecode" ("Timecode 3"); empty outside 0 to 7.
juce::String routingItemText(int routing);

class SkarnRoutingComponent : public juce::Component
{
public:
    SkarnRoutingComponent(sigslot::signal_st<>& closeRequested, Property_Base<SkarnRx::RoutingType>& routing,
                          Property_Base<unsigned char>& showModeMask, Property_Base<bool>& timecodeEnabled,
                          sigslot::signal_st<>& applyRequested);
    ~SkarnRoutingComponent() override;

    static constexpr int contentWidth = 778;
    static constexpr int contentHeight = 422;
    static constexpr int columnWidth = 228;

    class Item : public juce::Button
    {
    public:
        Item(Property_Base<SkarnRx::RoutingType>& routing, SkarnRx::RoutingType value);
        ~Item() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        Property_Base<SkarnRx::RoutingType>& routing;
        const SkarnRx::RoutingType value;

    private:
        sigslot::scoped_connection repaintConnection;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Item)
    };

    // Where the diagram of the current routing goes; empty outside 0 to 7.
    juce::Rectangle<int> diagramArea() const;
    Item* itemFor(int routing) const;

    void paint(juce::Graphics&) override;
    void resized() override;
    void OnRoutingChanged();
    void RefreshShowMode();
    void RefreshItems();

    sigslot::signal_st<>& closeRequested;
    Property_Base<SkarnRx::RoutingType>& routing;
    Property_Base<unsigned char>& showModeMask;
    Property_Base<bool>& timecodeEnabled;
    sigslot::signal_st<>& applyRequested;
    juce::String explanation;
    std::vector<std::unique_ptr<Item>> items;
    std::unique_ptr<juce::Drawable> diagram;
    OwnerToggledButton<juce::ToggleButton> showModeToggle;
    juce::Label showModeLabel;
    juce::TextButton cancelButton, applyButton;
    bool showModeTouched = false;

private:
    std::vector<sigslot::scoped_connection> ownConnections;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SkarnRoutingComponent)
};

class SkarnRoutingPopup : public juce::DialogWindow
{
public:
    // Tab passes over what screen readers do not find.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override
    {
        return std::make_unique<ScreenReaderFocusOrder>();
    }
    SkarnRoutingPopup();
    ~SkarnRoutingPopup() override;

    sigslot::signal_st<> closeRequested;
    Property_Base<SkarnRx::RoutingType> routing { SkarnRx::RoutingType(0) };
    Property_Base<unsigned char> showModeMask { 0 };
    Property_Base<bool> timecodeEnabled { false };
    sigslot::signal_st<> applyRequested;

    // The title bar: the current routing's item text over the continued column, a close button
    // at the left.
    class LookAndFeel : public TessivLookAndFeel
    {
    public:
        explicit LookAndFeel(Property_Base<SkarnRx::RoutingType>* routing);
        void drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                        int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
        juce::Button* createDocumentWindowButton(int buttonType) override;
        void positionDocumentWindowButtons(juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                           int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                           juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

        Property_Base<SkarnRx::RoutingType>* routing;
    };

    // Puts the window on the desktop, centred around `around`, unless it is there already;
    // then brings it to the front with the keyboard focus.
    void Show(juce::Component& around);
    bool isOpen() const { return isOnDesktop() && isVisible(); }

    int getDesktopWindowStyleFlags() const override;
    void closeButtonPressed() override;

    std::unique_ptr<SkarnRoutingComponent> content;
    std::unique_ptr<LookAndFeel> look;

private:
    std::vector<sigslot::scoped_connection> ownConnections;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SkarnRoutingPopup)
};
