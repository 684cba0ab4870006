// The voice-effects editor of a console's effect pads: six effect buttons over the editor of the
// chosen effect, and "Done". The main component owns one popup, over its whole area, and shows it
// while an effect is chosen (the chosen-effect property is not None).
#pragma once

#include "console/EffectsParameters.h"
#include "console/PadEffects.h"
#include "console/SoundPads.h"
#include "core/Property_Base.h"
#include "transport/SyncMultiClient.h"
#include "ui/console/pads/EffectType.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/DeviceConfigButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class EffectsComponent : public juce::Component, public juce::Button::Listener, private SyncPropertyBase<bool>::Listener
{
public:
    EffectsComponent(Property_Base<int>& selectedPad, Property_Base<EffectType>& effectType, SyncMultiClient& client,
                     SvSyncTypes::SoundPads& pads);
    ~EffectsComponent() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;

    // Shows the editor of `type` (none for None).
    void ShowEditor(EffectType type);
    // Binds to the voice-effect set of pad `index`, made when the pad has none; a negative index
    // keeps the binding.
    void SetEffectsIndex(int index);
    void DisconnectParameters();

    class DoneButton : public juce::Button
    {
    public:
        DoneButton() : juce::Button({}) {}
        void paintButton(juce::Graphics&, bool, bool down) override;
    };

    std::shared_ptr<SvSyncEffects::EffectsParameters<false>> parameters;
    SyncMultiClient& client;
    // Every pad's set, kept while the popup lives: going back to a pad binds its set again
    // rather than mirroring its node anew.
    std::unique_ptr<SvSyncTypes::PadEffects> padEffects;
    Property_Base<EffectType>& effectType;
    // Reverb, Echo, Megaphone, Robot, Disguise, Pitch: the order of EffectType.
    std::array<std::unique_ptr<DeviceConfigButton>, 6> typeButtons;
    juce::Rectangle<int> groupBox;
    std::array<std::unique_ptr<juce::Component>, 6> editors;
    DoneButton doneButton;

private:
    void valueChanged(SyncPropertyBase<bool>&) override;
    // The on property of effect `i` of the bound set.
    SyncPropertyBase<bool>& onProperty(int i) const;

    sigslot::scoped_connection typeConnection, padConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EffectsComponent)
};

class EffectsPopup : public juce::DialogWindow
{
public:
    // Tab passes over what screen readers do not find.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override
    {
        return std::make_unique<ScreenReaderFocusOrder>();
    }
    EffectsPopup(Property_Base<int>& selectedPad, Property_Base<EffectType>& effectType, SyncMultiClient&,
                 SvSyncTypes::SoundPads&);
    ~EffectsPopup() override;

    // True shows the popup, false hides it.
    sigslot::signal_st<bool> showSignal;

    EffectsComponent& getContent() { return *content; }

    // Closing (Escape; the window shows no close button of its own) is "Done": no effect is
    // chosen any more.
    void closeButtonPressed() override;
    void paint(juce::Graphics&) override;
    void resized() override;

private:
    bool escapeKeyPressed() override;

    Property_Base<EffectType>& effectType;
    std::unique_ptr<EffectsComponent> content;
    sigslot::scoped_connection showLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EffectsPopup)
};
