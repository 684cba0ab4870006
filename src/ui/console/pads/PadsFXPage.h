// The effects page of an Effect pad: the voice effect, its input and its parameters.
// (Placeholder until the effect pads land: its input-effects buttons and how they are set up.)
#pragma once

#include "console/SoundPads.h"
#include "core/Property_Base.h"
#include "transport/SyncMultiClient.h"
#include "ui/console/pads/EffectType.h"
#include "ui/kit/DeviceConfigButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class PadsFXPage : public juce::Component, public juce::Button::Listener
{
public:
    PadsFXPage(SvSyncTypes::SoundPads&, Property_Base<int>& /*selectedPad*/, Property_Base<EffectType>&, SyncMultiClient&)
    {
        setOpaque(false);
    }

    // Gives `button` the effect buttons' colours, `icon` at iconWidth x iconHeight and `name` as
    // its description, makes the page its listener, adds it to the page and shows it or not.
    static void InitEffectTypeButton(PadsFXPage& page, DeviceConfigButton& button, std::unique_ptr<juce::Drawable> icon,
                                     const juce::String& name, bool visible, int iconWidth, int iconHeight)
    {
        button.activeColour = juce::Colour(0xff5a5a5a);
        button.inactiveColour = juce::Colour(0xff2d2d2d);
        button.icon = std::move(icon);
        button.iconSize = { (float) iconWidth, (float) iconHeight };
        button.resized();
        button.setDescription(name);
        button.addListener(&page);
        page.addChildComponent(button);
        button.setVisible(visible);
    }

    void buttonClicked(juce::Button*) override {}

    // The input-effects buttons, owned.
    juce::OwnedArray<DeviceConfigButton> inputButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PadsFXPage)
};

class PadsFXPageBravix : public PadsFXPage
{
public:
    using PadsFXPage::PadsFXPage;
};
class PadsFXPageTamlo : public PadsFXPage
{
public:
    using PadsFXPage::PadsFXPage;
};
class PadsFXPageVocalo : public PadsFXPage
{
public:
    using PadsFXPage::PadsFXPage;
};
