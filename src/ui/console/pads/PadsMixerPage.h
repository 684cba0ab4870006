// The mixer page of a Mixer pad: its mode and the mode's page; on the large and compact console
// one of those is the back-channel page.
// (Placeholder until the mixer pads land: what the console page set gives it.)
#pragma once

#include "console/SoundPads.h"
#include "core/Property_Base.h"
#include "session/Session.h"
#include "transport/SyncMultiClient.h"
#include "ui/console/pads/BackChannelPage.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class FilePlayer;
class PadAssigner;

class PadsMixerPage : public juce::Component
{
public:
    PadsMixerPage(SvSyncTypes::SoundPads&, Property_Base<int>& /*selectedPad*/, juce::AudioFormatManager&, Session&,
                  Property_Base<BaseSessionInfo::UID>& /*currentDevice*/, PadAssigner&, Property_Base<int>& /*importingPad*/,
                  FilePlayer&, sigslot::signal_st<>& /*leavePads*/, SyncMultiClient&)
    {
        setOpaque(false);
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PadsMixerPage)
};

class PadsMixerPageBravixTamlo : public PadsMixerPage
{
public:
    using PadsMixerPage::PadsMixerPage;

    // Takes the back-channel page (an earlier one is deleted) and adds it hidden.
    void SetBackChannelPage(std::unique_ptr<BackChannelPage> page)
    {
        if (backChannelPage != nullptr)
            removeChildComponent(backChannelPage.get());
        backChannelPage = std::move(page);
        if (backChannelPage != nullptr)
            addChildComponent(*backChannelPage);
    }

    std::unique_ptr<BackChannelPage> backChannelPage;
};

class PadsMixerPageBravix : public PadsMixerPageBravixTamlo
{
public:
    using PadsMixerPageBravixTamlo::PadsMixerPageBravixTamlo;
};
class PadsMixerPageTamlo : public PadsMixerPageBravixTamlo
{
public:
    using PadsMixerPageBravixTamlo::PadsMixerPageBravixTamlo;
};
class PadsMixerPageVocalo : public PadsMixerPage
{
public:
    using PadsMixerPage::PadsMixerPage;
};
