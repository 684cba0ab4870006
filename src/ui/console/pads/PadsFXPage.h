// The page of an Effect pad: how the pad triggers (Momentary or Latching), on the larger
// consoles the input its effects apply to, and the six voice effects, each lit while it is on.
// Choosing an effect opens the voice-effects editor on it (through the chosen-effect property).
// One variant per console model; the settings host adds the input buttons.
#pragma once

#include "console/EffectsParameters.h"
#include "console/SoundPads.h"
#include "core/Property_Base.h"
#include "transport/SyncMultiClient.h"
#include "ui/console/pads/EffectType.h"
#include "ui/console/pads/TriggerModeButton.h"
#include "ui/kit/DeviceConfigButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class PadsFXPage : public juce::Component,
                   public juce::Button::Listener,
                   private SyncPropertyBase<SvSyncTypes::Pad::TriggerMode>::Listener,
                   private SyncPropertyBase<bool>::Listener,
                   private SyncPropertyBase<int>::Listener
{
public:
    PadsFXPage(SvSyncTypes::SoundPads&, Property_Base<int>& selectedPad, Property_Base<EffectType>&, SyncMultiClient&);
    ~PadsFXPage() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    // The settings host adds the input buttons after the page bound to its pad: they light then.
    void childrenChanged() override;

    // Gives `button` the effect buttons' colours, `icon` at iconWidth x iconHeight and `name` as
    // its description, makes the page its listener, adds it to the page and shows it or not.
    static void InitEffectTypeButton(PadsFXPage& page, DeviceConfigButton& button, std::unique_ptr<juce::Drawable> icon,
                                     const juce::String& name, bool visible, int iconWidth, int iconHeight);

    // Binds to pad `index` (-1: none) and to its voice-effect set.
    void SetPad(int index);
    void DisconnectEffects();
    void UpdateTriggerMode();

    // The input whose button is lit for a padEffectInput value: buttons 0 to 2 for 0 to 2, every
    // later button for 3; -1 (none) for any other value.
    static bool inputLit(int button, int padEffectInput);

    std::shared_ptr<SvSyncTypes::Pad> pad;
    juce::OwnedArray<DeviceConfigButton> inputButtons;
    // Reverb, Echo, Megaphone, Robot, Disguise, Pitch: the order of EffectType.
    std::array<std::unique_ptr<DeviceConfigButton>, 6> effectButtons;
    std::array<juce::Label, 6> captions;
    juce::Rectangle<int> contentArea, panel, separator;
    std::shared_ptr<SvSyncEffects::EffectsParameters<false>> effects;
    SyncMultiClient& client;
    SvSyncTypes::SoundPads& soundPads;
    Property_Base<int>& selectedPad;
    Property_Base<EffectType>& effectType;
    TriggerModeButton momentaryButton { 0 }, latchingButton { 1 };

protected:
    // The three rows of effect buttons and captions in an area, with the separator above them.
    void LayoutEffectGrid(juce::Rectangle<int> area);
    // The page's on property of effect `i` of the bound set.
    SyncPropertyBase<bool>& onProperty(int i) const;

private:
    void valueChanged(SyncPropertyBase<SvSyncTypes::Pad::TriggerMode>&) override;
    void valueChanged(SyncPropertyBase<bool>&) override;
    void valueChanged(SyncPropertyBase<int>&) override;

    sigslot::scoped_connection selection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PadsFXPage)
};

// The large and the compact console: input buttons over the effect grid.
class PadsFXPageBravixTamlo : public PadsFXPage
{
public:
    using PadsFXPage::PadsFXPage;
    void paint(juce::Graphics&) override;
    void buttonClicked(juce::Button*) override;

protected:
    // Lays out the trigger row, the input row (buttons in the cells `firstCell` on of `cells`)
    // and the grid.
    void layOut(int cells, int firstCell);
};

class PadsFXPageBravix : public PadsFXPageBravixTamlo
{
public:
    using PadsFXPageBravixTamlo::PadsFXPageBravixTamlo;
    void resized() override;
};

class PadsFXPageTamlo : public PadsFXPageBravixTamlo
{
public:
    using PadsFXPageBravixTamlo::PadsFXPageBravixTamlo;
    void resized() override;
};

class PadsFXPageVocalo : public PadsFXPage
{
public:
    using PadsFXPage::PadsFXPage;
    void resized() override;
    void buttonClicked(juce::Button* b) override { PadsFXPage::buttonClicked(b); }
};
