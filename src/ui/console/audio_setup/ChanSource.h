// An input-source tile of the audio setup page: the source's drag container, its name (sources
// 7 to 15) and a thin bar in the source's colour while the source is in use, that is while a
// channel 0 to 8 holds it or a source sharing one of its combo inputs. A strip's unassign
// request for the tile's source clears every channel holding it or a clashing source.
// LinkedChanSource is the tile of a linked pair (4, 5, 6), with the unlink button.
#pragma once

#include "ui/console/audio_setup/SourceDragContainer.h"

#include "session/ChannelInputState.h"

class ChanSource : public juce::Component,
                   public SyncPropertyBase<InputSourceType>::Listener,
                   public SyncPropertyBase<juce::Colour>::Listener
{
public:
    ChanSource(SyncMultiClient& client, std::vector<std::unique_ptr<SvSyncTypes::Channel>>& channels,
               ChannelInputState& source, InputSourceType code, Property_Base<int>& colourPickChannel,
               sigslot::signal_st<InputSourceType>& sourceSignal);
    ~ChanSource() override;

    virtual void OnColourChanged(SyncPropertyBase<juce::Colour>& property);
    virtual void OnInputSourceChanged(SyncPropertyBase<InputSourceType>& property);
    void valueChanged(SyncPropertyBase<InputSourceType>& p) override { OnInputSourceChanged(p); }
    void valueChanged(SyncPropertyBase<juce::Colour>& p) override { OnColourChanged(p); }

    // The tile takes `c` as its container (an earlier one is deleted) and shows it.
    void setContainer(std::unique_ptr<SourceDragContainer> c);
    // Recomputes whether the source is in use and colours the bar.
    void UpdateAssigned();
    void OnUnassignRequested(InputSourceType s);

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    SyncMultiClient& client;
    std::vector<std::unique_ptr<SvSyncTypes::Channel>>& channels;
    SyncProperty<juce::Colour>& colourProperty;
    const InputSourceType code;
    Property_Base<int>& colourPickChannel;
    sigslot::signal_st<InputSourceType>& sourceSignal;
    juce::Colour barColour { 0x00ffffff };
    juce::Rectangle<int> bar;
    juce::Label label;
    juce::Rectangle<int> iconArea;
    std::unique_ptr<SourceDragContainer> container;

private:
    sigslot::scoped_connection unassignConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChanSource)
};

class ChanSourceBravix : public ChanSource
{
public:
    using ChanSource::ChanSource;
    ~ChanSourceBravix() override;
};

class ChanSourceTamlo : public ChanSource
{
public:
    using ChanSource::ChanSource;
    ~ChanSourceTamlo() override;
};

class LinkedChanSource : public ChanSource
{
public:
    LinkedChanSource(SyncMultiClient& client, std::vector<std::unique_ptr<SvSyncTypes::Channel>>& channels,
                     ChannelInputState& source, InputSourceType code, Property_Base<int>& colourPickChannel,
                     sigslot::signal_st<InputSourceType>& sourceSignal,
                     sigslot::signal_st<ReassignDialogVals>& reassignRequest,
                     Property_Base<std::vector<ChannelLinkModes>>& linkModes);
    ~LinkedChanSource() override;

    LinkedSourceDragContainer& linkedContainer() { return static_cast<LinkedSourceDragContainer&>(*container); }

    void resized() override;
};
