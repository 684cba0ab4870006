// The device configuration screen of the large and the compact console: three tabs ("Output",
// "Display", "System"), the page buttons of the current tab in a column, and the page of the
// current button beside them. The settings host owns the current tab and page and shows the
// screen; the screen builds its pages once, except the headphone and network pages, which it
// builds again for each console that becomes current. It also holds the master processing popup
// and the "Apply this setting now?" dialog that pages raise before they apply a setting.
#pragma once

#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/BrightnessConfig.h"
#include "ui/console/config/ConfigTypeSelectPanel.h"
#include "ui/console/config/ConfigTypes.h"
#include "ui/console/config/DeviceInfo.h"
#include "ui/console/config/HapticsConfig.h"
#include "ui/console/config/HeadphonesConfig.h"
#include "ui/console/config/ListenConfig.h"
#include "ui/console/config/MasterProcessingConfig.h"
#include "ui/console/config/MeteringConfig.h"
#include "ui/console/config/MidiConfig.h"
#include "ui/console/config/MixType.h"
#include "ui/console/config/MonitorConfig.h"
#include "ui/console/config/MultitrackConfig.h"
#include "ui/console/config/NetworkInfo.h"
#include "ui/console/config/RecButtonConfig.h"
#include "ui/console/config/RoutingConfig.h"
#include "ui/kit/SVDialogPopup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class HidDevices;
class SyncMultiClient;

class DeviceConfigPanel : public juce::Component
{
public:
    class ConfigPageTab : public juce::Button
    {
    public:
        ConfigPageTab(ConfigTabType type, Property_Base<ConfigTabType>& currentTab);
        ~ConfigPageTab() override;

        void OnTabChanged(ConfigTabType t);
        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        Property_Base<ConfigTabType>& currentTab;
        const ConfigTabType type;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconArea;
        juce::Label label;
        juce::Colour topColour, bottomColour;
        bool selected = false;

    private:
        sigslot::scoped_connection connection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConfigPageTab)
    };

    DeviceConfigPanel(Property_Base<ConfigTabType>& currentTab, Property_Base<ConfigButtonType>& currentButton,
                      SvSyncTypes::Brightness& brightness, SyncMultiClient& client, BravixNetworkData& networkData,
                      SvSyncTypes::Output& output, SvSyncTypes::MasterChannel<false>& masterChannel,
                      SvSyncTypes::MiscSystem& miscSystem, Property_Base<bool>& accessible,
                      Property_Base<BaseSessionInfo::UID>& currentDevice, HidDevices& hidDevices,
                      Property_Base<std::pair<BaseSessionInfo::UID, bool>>& returnToMultitrack,
                      Property_Base<MixType>& mixType, sigslot::signal_st<bool>& resetRequest);
    ~DeviceConfigPanel() override;

    void OnTabChanged(ConfigTabType t);
    void OnConfigButtonChanged(ConfigButtonType b);
    void OnTargetChanged(const BaseSessionInfo::UID& uid);
    void OnMasterProcRequested(MasterProcType t);
    void OnConfirmRequested(std::function<void()> action);
    void OnConfirmTitleChanged(const juce::String& text);
    void OnPopupVisibilityChanged(bool shown);
    void OnAccessibleChanged(bool a);

    void paint(juce::Graphics&) override;
    void resized() override;

    // Kept by the settings host: true while the screen is its visible page.
    Property_Base<bool> panelShown { false };
    // The processing page asks for the master processing popup.
    sigslot::signal_st<MasterProcType> masterProcRequest;
    // A page asks before it applies a setting: the action runs on "Apply".
    sigslot::signal_st<std::function<void()>> confirmRequest;
    sigslot::signal_st<juce::String> confirmTitle;

    std::array<std::unique_ptr<ConfigPageTab>, 3> tabs;
    BravixNetworkData& networkData;
    SvSyncTypes::Output& output;
    Property_Base<bool>& accessible;
    Property_Base<ConfigTabType>& currentTab;
    Property_Base<ConfigButtonType>& currentButton;
    HidDevices& hidDevices;
    std::unique_ptr<ConfigTypeSelectPanel> pageColumn;
    std::unique_ptr<HeadphonesConfig> headphonesPage;
    std::unique_ptr<MonitorConfig> monitorPage;
    std::unique_ptr<RoutingConfig> routingPage;
    std::unique_ptr<ListenConfig> listenPage;
    std::unique_ptr<MultitrackConfig> multitrackPage;
    std::unique_ptr<MasterProcessingConfig> processingPage;
    std::unique_ptr<BrightnessConfig> brightnessPage;
    std::unique_ptr<MeteringConfig> meteringPage;
    std::unique_ptr<HapticsConfig> hapticsPage;
    std::unique_ptr<RecButtonConfig> recButtonPage;
    std::unique_ptr<MidiConfig> midiPage;
    std::unique_ptr<DeviceInfo> infoPage;
    std::unique_ptr<NetworkInfo> networkPage;
    std::unique_ptr<MasterProcPopup> masterProcPopup;
    std::unique_ptr<SVDialogPopup> confirmPopup;

    // The page of value b, or null (none for 3, 8, 13, 14, values above 16 and, without a
    // console of a known model, the headphone and network pages; the headphone page also not
    // before it was first shown on a shown screen).
    juce::Component* pageOf(ConfigButtonType b) const;

private:
    void prepareConfirmDialog();
    void MakeHeadphonesPageIfShown();

    // The current console's headphone outputs (0: a console without the headphones page).
    int headphoneOutputs = 0;

    // Last, so that they end first.
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeviceConfigPanel)
};
