// The channel configuration of a console, over the device page: a dimmed backdrop with the
// 780 x 421 panel of the current console's model in its centre. The panels of all three models
// are built once, with their tabs, and stay alive side by side; the current device's USB
// product id chooses the one shown. All three share one channel index, which follows the
// console's selected channel both ways.
//
// Built once by the main component, which hands it the page area as its bounds.
#pragma once

#include "console/BravixUIMode.h"
#include "console/EngineViews.h"
#include "console/FxPresets.h"
#include "console/SoundPads.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "session/TessivPropertyEngine.h"
#include "transport/HidDevices.h"
#include "ui/console/channel_config/ChanConfigVariants.h"
#include "ui/console/channel_config/SourceSetupBravixTamlo.h"
#include "ui/console/config/ConfigTypes.h"
#include "ui/console/config/MixType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ChanConfigPopup : public juce::DialogWindow
{
public:
    using UID = BaseSessionInfo::UID;

    // The panel shown for a console of USB product id `productId`: 1 large, 2 compact, 3
    // streaming, 0 for any other product.
    static int ModelOfProduct(int productId);

    // `dialogHidden` is the owner's flag that the dialog sets to the opposite of its visibility.
    ChanConfigPopup(SyncMultiClient& client, Property_Base<bool>& dialogHidden, BravixNetworkData& network,
                    SvSyncTypes::SoundPads& pads, SyncProperty<int>& selectedBank, HidDevices& hidDevices,
                    Property_Base<UID>& currentDevice, Property_Base<BravixUIMode>& pageMode,
                    sigslot::signal_st<bool>& confirmDisableAdvanced, sigslot::signal_st<>& resetProcessing,
                    sigslot::signal_st<bool>& deletePromptVisible, sigslot::signal_st<>& deleteConfirmed,
                    sigslot::signal_st<>& savePreset, SvSyncTypes::Radio& radio, Property_Base<ConfigTabType>& configTab,
                    Property_Base<ConfigButtonType>& configButton, Property_Base<MixType>& mix,
                    SvSyncTypes::FxPresets& fxPresets, TessivPropertyEngine& engine);
    ~ChanConfigPopup() override;

    void OnDialogVisibleChanged(bool visible);
    void OnCurrentDeviceChanged(UID uid);

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void closeButtonPressed() override {}

    // The panel on screen now (one of the three), or null before any console was current.
    juce::Component* ShownContent() const { return getContentComponent(); }

    // True shows the dialog, false hides it.
    sigslot::signal_st<bool> dialogVisible;
    // The channel shown, 0 to 8; -1 = none.
    Property_Base<int> channelIndex { -1 };
    Property_Base<bool>& dialogHidden;
    HidDevices& hidDevices;
    Property_Base<UID>& currentDevice;
    std::unique_ptr<ChanConfigBravix> bravixContent;
    std::unique_ptr<ChanConfigTamlo> tamloContent;
    std::unique_ptr<ChanConfigVocalo> vocaloContent;
    // The large and compact consoles' source setup tabs, owned by their panels.
    SourceSetupBravix* bravixSourceSetup = nullptr;
    SourceSetupTamlo* tamloSourceSetup = nullptr;

protected:
    // Escape hides the dialog.
    bool escapeKeyPressed() override;

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChanConfigPopup)
};
