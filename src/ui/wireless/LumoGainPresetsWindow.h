// The gain preset editor: a small window that adds a camera preset (a maker, then one of its
// camera models, then the advice and link for it), adds a user preset (name, level,
// description), edits or deletes a user preset, or removes a camera preset, and then writes the
// receiver's whole preset array and its active preset into the receiver's session record.
//
// A receiver keeps at most ten presets; those in use are the array's first entries. Adding
// appends one (refused when the array is full), editing changes one in place, removing shifts
// the later ones down and keeps the same preset active. Escape and the window's close button do
// nothing: only the editor's buttons end it. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/wireless/CustomGainPresetPanel.h"
#include "ui/wireless/LumoCameraModelList.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;
class TessivSession;

class LumoGainPresetComponent : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    LumoGainPresetComponent(TessivSession& session, Property_Base<BaseSessionInfo::UID>& target,
                            sigslot::signal_st<>& closeRequest);
    ~LumoGainPresetComponent() override;

    void buttonClicked(juce::Button*) override;
    void comboBoxChanged(juce::ComboBox*) override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    // The makers of the camera table in order, then "Custom".
    void PopulateManufacturers();
    // The first step of a new preset: choose a maker.
    void PrepareNewPreset();
    // Editing the preset at `index` of the target receiver.
    void PrepareEditPreset(int index);

    TessivSession& session;
    Property_Base<BaseSessionInfo::UID>& target;
    sigslot::signal_st<>& closeRequest;
    const LumoCameraPresets& cameraTable;

    juce::ComboBox manufacturerBox;
    juce::Label promptLabel;
    juce::Label headingLabel;
    juce::TextButton firstButton, secondButton, thirdButton;
    LumoCameraModelList modelList { cameraTable, &thirdButton };
    LumoCameraModelLink modelLink { cameraTable };
    juce::Label titleLabel;
    CustomGainPresetPanel customPanel { &thirdButton };
    int editedIndex = 0;

private:
    void AddPreset();
    void SavePreset();
    static void SetButton(juce::TextButton&, const juce::String& text, juce::Colour colour, juce::Colour textOn);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LumoGainPresetComponent)
};

class LumoGainPresetsWindow : public juce::DocumentWindow
{
public:
    // Tab passes over what screen readers do not find.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override
    {
        return std::make_unique<ScreenReaderFocusOrder>();
    }
    LumoGainPresetsWindow(TessivSession& session, Property_Base<BaseSessionInfo::UID>& target);
    ~LumoGainPresetsWindow() override;

    // The maker step of a new preset, centred around `relativeTo`.
    void ShowNewPreset(juce::Component* relativeTo);
    // The preset at `index` of the target receiver, centred around `relativeTo`.
    void ShowEditPreset(juce::Component* relativeTo, int index);

    int getDesktopWindowStyleFlags() const override;
    void closeButtonPressed() override {}

    // Emitted by the editor to end it; the window then emits `closed` and leaves the desktop.
    sigslot::signal_st<> closeRequest;
    sigslot::signal_st<> closed;

    std::unique_ptr<LumoGainPresetComponent> editor;

private:
    void Show(juce::Component* relativeTo);

    sigslot::scoped_connection closeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LumoGainPresetsWindow)
};

// Removes the preset at `index` of the receiver `uid`: the later presets move down one place,
// and the only preset gives way to the default one ("This is the default preset"). The active
// preset stays the same preset; when it is the one removed, the one before it (or the first)
// becomes active. Its observers hear of the active index even when it stays.
void removeGainPreset(Session& session, BaseSessionInfo::UID uid, int index);

// The number of presets in use.
int gainPresetsInUse(const WirelessGainPresets::GainPresetArray& presets);
