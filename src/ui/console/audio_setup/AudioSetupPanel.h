// The audio setup page of the large and the compact console: nine channel strips above, the
// input-source tiles below. A tile dragged onto a strip assigns the source; a strip dragged
// onto another exchanges the two channels. Link buttons join neighbouring combo inputs into a
// pair, after the re-assign confirmation when that takes inputs away from channels; a strip's
// colour button opens the colour picker over the strip band.
//
// The page owns the views it hands its children: nine CHANNEL views, sixteen INPUTSOURCE
// views, the link modes (page state, never written to the console). Its variants differ only
// in layout. The console page set asks the variant for its strips (AddStrip, channels 0 to 8)
// and its tiles (AddSource, every source but the linked pairs), each of the variant's model.
#pragma once

#include "console/DeviceViews.h"
#include "ui/console/audio_setup/ChanSource.h"
#include "ui/console/audio_setup/ChanStrip.h"
#include "ui/console/audio_setup/ChannelColorPicker.h"
#include "ui/console/audio_setup/LinkButton.h"
#include "ui/kit/SVDialogPopup.h"

#include <array>

class AudioSetupPanel : public juce::Component,
                        public juce::Button::Listener,
                        public SyncPropertyBase<InputSourceType>::Listener,
                        public SyncPropertyBase<OutputMultiModeType>::Listener
{
public:
    AudioSetupPanel(SyncMultiClient& client, Property_Base<bool>& accessibleProperty, SvSyncTypes::Output& output);
    ~AudioSetupPanel() override;

    // Builds the strip of channel `index` (0 to 8), shows it and keeps it in `strips`; its
    // configure button emits `audioSetupSignal` with the index.
    virtual void AddStrip(int index, sigslot::signal_st<int>& audioSetupSignal) = 0;
    // Builds the tile of input source `kind` with its drag container, shows it and keeps it in
    // `sources`.
    virtual void AddSource(InputSourceType kind) = 0;
    // The nine strips and the thirteen tiles, as the console page set adds them.
    void AddStripsAndSources(sigslot::signal_st<int>& audioSetupSignal);

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void buttonClicked(juce::Button*) override;
    void valueChanged(SyncPropertyBase<InputSourceType>&) override;
    void valueChanged(SyncPropertyBase<OutputMultiModeType>&) override;

    void OnLinkModesChanged();
    void OnColourPickChannelChanged();
    void OnAccessibleChanged(bool accessible);
    void OnShowReassignDialog(ReassignDialogVals request);
    void ReassignInput(std::vector<InputSourceType> clashes, InputSourceType source, std::int64_t channel,
                       std::vector<ChannelLinkModes> modes);
    void LayoutOtherSources(juce::Rectangle<int> row);
    // Flag k: some channel 0 to 8 holds COMBO1 + k.
    std::array<bool, 7> FindAssignedCombos() const;
    // A dropped source clashes with channels only through linked pairs: asks to clear them and
    // put the source on `channel`.
    void RequestReassign(const std::vector<InputSourceType>& clashes, InputSourceType source, int channel);

    // The tile of `code`, among `sources` or `linkedSources`; null when there is none.
    ChanSource* sourceTile(int code) const;
    ChanStrip* strip(int channel) const;

    SyncMultiClient& client;
    Property_Base<int> colourPickChannel { -1 };
    sigslot::signal_st<InputSourceType> sourceSignal;
    sigslot::signal_st<ReassignDialogVals> reassignRequest;
    SvSyncTypes::Output& output;
    std::vector<std::unique_ptr<SvSyncTypes::Channel>> channels;
    std::vector<std::unique_ptr<ChannelInputState>> inputSources;
    std::vector<std::unique_ptr<ChanStrip>> strips;
    std::vector<std::unique_ptr<ChanSource>> sources;
    std::vector<std::unique_ptr<LinkButton>> linkButtons;
    std::vector<std::unique_ptr<LinkedChanSource>> linkedSources;
    std::unique_ptr<ChannelColorPopup> colourPopup;
    juce::Rectangle<int> stripArea, sourceArea;
    juce::Label hintLabel;
    Property_Base<std::vector<ChannelLinkModes>> linkModes;
    std::unique_ptr<SVDialogPopup> reassignDialog;

protected:
    // The layout both variants share: dialog, popup, bands, first row, second row, hint.
    void layoutCommon(int stripBand, const std::vector<int>& stripX, int firstRowWidth, bool compact);
    void addStrip(int index, sigslot::signal_st<int>& audioSetupSignal, audiosetup::Model model);
    void addSource(InputSourceType kind, audiosetup::Model model);
    void showReassignDialog();

private:
    Property_Base<bool>& accessibleProperty;
    sigslot::scoped_connection accessibleConnection;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AudioSetupPanel)
};

class AudioSetupPanelBravix : public AudioSetupPanel
{
public:
    using AudioSetupPanel::AudioSetupPanel;
    ~AudioSetupPanelBravix() override;
    void AddStrip(int index, sigslot::signal_st<int>& audioSetupSignal) override;
    void AddSource(InputSourceType kind) override;
    void resized() override;
};

class AudioSetupPanelTamlo : public AudioSetupPanel
{
public:
    using AudioSetupPanel::AudioSetupPanel;
    ~AudioSetupPanelTamlo() override;
    void AddStrip(int index, sigslot::signal_st<int>& audioSetupSignal) override;
    void AddSource(InputSourceType kind) override;
    void resized() override;
};

// "Input 1 is already assigned." ... for a link click on pair k; then the warning line.
void MakeAlreadyAssignedMessage(juce::String& out, int a, bool aAssigned, int b, bool bAssigned, int c, bool cAssigned,
                                int d, bool dAssigned);
