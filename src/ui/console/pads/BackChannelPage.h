// The back-channel settings of a mixer pad in back-channel mode: while the pad is pressed, the
// console makes a mix apart from the main mix so that the chosen sources can talk privately.
// One toggle per source: channel 1 always takes part; channels 2 to 4 (as the model has them),
// USB 1 chat, USB 2 main and Bluetooth each follow one property of the selected pad.
#pragma once

#include "console/SoundPads.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class BackChannelPage : public juce::Component, public juce::Button::Listener, public SyncPropertyBase<bool>::Listener
{
public:
    // One source: a channel digit (indexes 0 to 3) or an icon (4 USB 1 chat, 5 USB 2 main,
    // 6 Bluetooth). Its look is its state: the page switches it when the pad's property changes.
    class BackChanButton : public juce::Button
    {
    public:
        explicit BackChanButton(int index);

        void SetOn(bool on);
        void resized() override;
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;

        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBounds;
        juce::Label label;
        const int index;
        juce::Colour background { 0 };
        juce::String accessibilityName;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BackChanButton)
    };

    BackChannelPage(SvSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad);
    ~BackChannelPage() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    // The button of `property` (of the bound pad) takes its value.
    void UpdateChannel(SyncPropertyBase<bool>& property);

    void SetPad(int index);
    void DisconnectPad();

    // The button of a source, or nullptr; and the bound pad's property of a button, or nullptr.
    BackChanButton* ButtonOf(const SyncPropertyBase<bool>& property);
    SyncPropertyBase<bool>* PropertyOf(const juce::Button* button);

    // Channel 1 first.
    std::vector<std::unique_ptr<BackChanButton>> channelButtons;
    juce::Rectangle<int> channelArea;
    std::shared_ptr<SvSyncTypes::Pad> pad;
    juce::Label helpLabel;
    std::unique_ptr<juce::Drawable> microphoneIcon, headphonesIcon;
    juce::Rectangle<int> microphoneBounds, headphonesBounds;
    std::unique_ptr<BackChanButton> usb1ChatButton, usb2MainButton, bluetoothButton;

protected:
    // The model's channel buttons, 0 to count - 1: channel 1 on and deaf, the others the page's.
    void AddChannelButtons(int count);
    // Lays the channel buttons out across the channel area.
    void PlaceChannelButtons();

private:
    void valueChanged(SyncPropertyBase<bool>& property) override;

    SvSyncTypes::SoundPads& soundPads;
    sigslot::scoped_connection padConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BackChannelPage)
};

// The large console: channels 1 to 4.
class BackChannelPageBravix : public BackChannelPage
{
public:
    BackChannelPageBravix(SvSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad);
    void resized() override;
};

// The compact console: channels 1 and 2.
class BackChannelPageTamlo : public BackChannelPage
{
public:
    BackChannelPageTamlo(SvSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad);
    void resized() override;
};
