// One channel strip of the audio setup page (CHANNEL [index], 0 to 8): the source's icon, the
// digit badges of the combo inputs it uses, a band in the source's colour, a gear that asks for
// the channel's configuration, and, while the pointer is over a strip that has a source, an
// unassign button and (channels 0 to 5) a colour-picker button. Sources and other strips are
// dropped on its ChanStripDropTarget; a strip with a source can itself be dragged onto another.
// The strip writes nothing to the console: its buttons raise the page's signals.
#pragma once

#include "ui/console/audio_setup/ChanStripDropTarget.h"
#include "ui/console/audio_setup/SourceIcons.h"
#include "ui/kit/ColouredDrawableButton.h"

class ChanStrip : public juce::Component,
                  public juce::DragAndDropContainer,
                  public SyncPropertyBase<InputSourceType>::Listener,
                  public SyncPropertyBase<InputModeType>::Listener,
                  public SyncPropertyBase<juce::Colour>::Listener
{
public:
    class PickerButton : public juce::Button
    {
    public:
        PickerButton();
        ~PickerButton() override;
        void resized() override;
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;

        Icon icon;
        juce::Rectangle<int> iconBounds { 0, 0, 27, 27 };

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PickerButton)
    };

    ChanStrip(int index, sigslot::signal_st<int>& configureChannel, SyncMultiClient& client,
              SvSyncTypes::Channel& channel, std::vector<std::unique_ptr<SvSyncTypes::Channel>>& channels,
              std::vector<std::unique_ptr<ChannelInputState>>& sources, Property_Base<int>& colourPickChannel,
              sigslot::signal_st<InputSourceType>& sourceSignal, audiosetup::Model model = audiosetup::Model::large);
    ~ChanStrip() override;

    virtual void OnInputSourceChanged(SyncPropertyBase<InputSourceType>& property);
    virtual void OnInputModeChanged(SyncPropertyBase<InputModeType>& property);
    virtual void OnColourChanged(SyncPropertyBase<juce::Colour>& property);
    virtual void UpdateIcons();

    void valueChanged(SyncPropertyBase<InputSourceType>& p) override { OnInputSourceChanged(p); }
    void valueChanged(SyncPropertyBase<InputModeType>& p) override { OnInputModeChanged(p); }
    void valueChanged(SyncPropertyBase<juce::Colour>& p) override { OnColourChanged(p); }

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    // The channel's source code; -1 for none.
    int source() const { return (int) channel.channelInputSource.get(); }
    // The drag description of this strip ("chan_2_5").
    juce::String dragDescription() const;

    const audiosetup::Model model;
    SyncMultiClient& client;
    SvSyncTypes::Channel& channel;
    sigslot::signal_st<int>& configureChannel;
    std::vector<std::unique_ptr<ChannelInputState>>& sources;
    Property_Base<int>& colourPickChannel;
    sigslot::signal_st<InputSourceType>& sourceSignal;
    // The page's INPUTSOURCE [s] / inputColour of the channel's source s; null while s is -1.
    SyncProperty<juce::Colour>* sourceColour = nullptr;
    juce::Colour colour { 0x00000000 };
    juce::Path band;
    const int index;
    const float cornerRadius = 4.0f;
    bool dragHover = false;
    Property_Base<bool> hover { false };
    ChanStripDropTarget dropTarget;
    Icon mainIcon, digitGlyph, pairGlyphA, pairGlyphB;
    Icon gearIcon;
    ColouredDrawableButton configureButton { ColouredDrawableButton::roundedRectangle };
    PickerButton pickerButton;
    ColouredDrawableButton unassignButton { ColouredDrawableButton::roundedRectangle };
    juce::Rectangle<int> body, iconArea, digitBounds, pairBoundsA, pairBoundsB;
    float iconScale = 0.21f;

private:
    void showHoverButtons(bool show);

    sigslot::scoped_connection hoverConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChanStrip)
};

class ChanStripBravix : public ChanStrip
{
public:
    ChanStripBravix(int index, sigslot::signal_st<int>& configureChannel, SyncMultiClient& client,
                    SvSyncTypes::Channel& channel, std::vector<std::unique_ptr<SvSyncTypes::Channel>>& channels,
                    std::vector<std::unique_ptr<ChannelInputState>>& sources, Property_Base<int>& colourPickChannel,
                    sigslot::signal_st<InputSourceType>& sourceSignal);
    ~ChanStripBravix() override;
};

class ChanStripTamlo : public ChanStrip
{
public:
    ChanStripTamlo(int index, sigslot::signal_st<int>& configureChannel, SyncMultiClient& client,
                   SvSyncTypes::Channel& channel, std::vector<std::unique_ptr<SvSyncTypes::Channel>>& channels,
                   std::vector<std::unique_ptr<ChannelInputState>>& sources, Property_Base<int>& colourPickChannel,
                   sigslot::signal_st<InputSourceType>& sourceSignal);
    ~ChanStripTamlo() override;
};
