// One console channel's column in a custom output mix on the routing page: the icon of the input
// that feeds the channel, a fader with the channel's level in the chosen output's mix and a link
// button that shows and cycles the channel's state in that mix (disabled, linked, unlinked).
// The strip reads the channel (CHANNEL [j]), the input source that feeds it (INPUTSOURCE [s])
// and that source's mix node for the chosen output (MIX [s x 10 + output]); it follows them only
// while the page's `active` flag is set, and binds again whenever the source or the output
// changes, leaving the old nodes' listener lists first.
#pragma once

#include "console/ConsoleTypes.h"
#include "console/LevelWithAnchorT.h"
#include "console/SyncProperty.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "session/ChannelInputState.h"
#include "ui/console/config/MixStripFader.h"
#include "ui/console/config/MixType.h"
#include "ui/kit/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <vector>

class HidDevices;

class MixStrip : public juce::Component,
                 public juce::Button::Listener,
                 public SyncPropertyBase<InputSourceType>::Listener,
                 public SyncPropertyBase<bool>::Listener,
                 public SyncPropertyBase<SvSyncTypes::Mix::LevelWithAnchorT>::Listener
{
public:
    MixStrip(SyncMultiClient& client, Property_Base<MixType>& selectedMix, int channel, HidDevices& hid,
             Property_Base<bool>& active, Property_Base<BaseSessionInfo::UID>& currentDevice);
    ~MixStrip() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void valueChanged(SyncPropertyBase<InputSourceType>& property) override;
    void valueChanged(SyncPropertyBase<bool>& property) override;
    void valueChanged(SyncPropertyBase<SvSyncTypes::Mix::LevelWithAnchorT>& property) override;

    void OnActiveChanged(bool a);
    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnMixChanged(MixType m);
    void OnMixAboutToChange(MixType);
    void OnFaderLevelChanged(float v);
    void UpdateLinkState();
    void UpdateFader();

    // The source feeding the channel (-1 for none), as last seen.
    int source() const { return (int) channelInputSource.get(); }
    // "Combo 1" … "Soundpads" by source; empty for the others.
    static juce::String sourceDisplayName(int source);
    // The picture of a source fed by an input of type `inputType`; null where there is none.
    static std::unique_ptr<juce::Drawable> sourceIcon(int source, int inputType, bool compact);
    // The pictures the strips draw, made once while some strip lives and shared by them all
    // (message thread).
    struct Pictures;

    const int channel;
    Property_Base<MixType>& selectedMix;
    SyncProperty<InputSourceType> channelInputSource;
    SyncProperty<bool> channelOutputMute;
    SyncProperty<InputModeType> inputType;
    SyncMultiClient& client;
    // The mix node of the channel's source for the chosen output; made again when either changes.
    std::optional<ChannelInputState::Mix> mix;
    HidDevices& hid;
    Property_Base<bool>& active;
    std::shared_ptr<const juce::Drawable> icon;
    MixStripFader fader;
    ColouredDrawableButton linkButton { 0 };
    bool linkPending = false;
    bool isCompactModel = false;
    bool linkEnabled = true;
    juce::String linkStateText;

private:
    void listenToMix();
    void leaveMix();
    // Binds the mix view to the node of the current source and output.
    void bindMix();

    sigslot::scoped_connection activeConnection, targetConnection;
    sigslot::scoped_connection mixChangedConnection, mixChangingConnection, levelConnection;
    int boundMixIndex = -1;
    std::shared_ptr<Pictures> pictures;
    // The link state shown (0 disabled, 1 linked, 2 unlinked; -1 none yet) and the button's
    // description: the images are set again only when the state changes.
    int shownLinkState = -1;
    // The source the link button's and the fader's descriptions name (-2: none yet).
    int describedLinkSource = -2, describedFaderSource = -2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixStrip)
};
