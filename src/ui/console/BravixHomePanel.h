// The first page of an audio console: the current show's picture and chooser in a header,
// and under it large picture buttons that switch the console pages' mode. "Audio Setup",
// "Customize ZOPPA Pads" and "Device Configuration" are enabled while the console allows its
// physical buttons; the large and compact consoles add "Transfer Recordings", enabled while the
// console's storage offers its recordings or the console is in mass-storage transfer mode.
// The streaming console's page carries its quick setup under the buttons.
#pragma once

#include "console/BravixUIMode.h"
#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "ui/console/ShowControl.h"
#include "ui/kit/ShowSelectButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class VocaloQuickSetup;

class BravixHomePanel : public juce::Component,
                        public SyncPropertyBase<int>::Listener,
                        public SyncPropertyBase<TransferModeType>::Listener,
                        public SyncPropertyBase<bool>::Listener,
                        public SyncPropertyBase<SvSyncTypes::StorageVolume::State_t>::Listener
{
public:
    // A picture over a caption; a click sets the mode to the button's kind (1 "Audio Setup",
    // 2 "Transfer Recordings", 3 "Customize ZOPPA Pads", 4 "Device Configuration").
    class HomeButton : public juce::Button
    {
    public:
        HomeButton(Property_Base<BravixUIMode>& uiMode, int kind);

        void enablementChanged() override;
        void resized() override;
        void clicked() override;
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;

        static juce::String TextOfKind(int kind);

        std::unique_ptr<juce::Drawable> image;
        juce::Label label;
        juce::Rectangle<int> labelArea;
        Property_Base<BravixUIMode>& uiMode;
        const int kind;
    };

    BravixHomePanel(Property_Base<BravixUIMode>& uiMode, SvSyncTypes::CurrentShow& currentShow, ShowControl& showControl,
                    SvSyncTypes::MiscSystem& miscSystem, SvSyncTypes::StorageVolumes& storageVolumes,
                    Property_Base<bool>& accessibleProperty);
    ~BravixHomePanel() override;

    virtual void UpdateButtons();
    void valueChanged(SyncPropertyBase<int>& property) override;
    void valueChanged(SyncPropertyBase<TransferModeType>& property) override;
    void valueChanged(SyncPropertyBase<bool>& property) override;
    void valueChanged(SyncPropertyBase<SvSyncTypes::StorageVolume::State_t>& property) override;
    void UpdateShowIcon(SyncPropertyBase<int>& property);

    void paint(juce::Graphics&) override;
    void resized() override;

    std::unique_ptr<HomeButton> audioSetupButton, padsButton, deviceConfigButton;
    SvSyncTypes::MiscSystem& miscSystem;
    SvSyncTypes::StorageVolumes& storageVolumes;
    juce::Rectangle<int> contentArea;
    int cellWidth = 0, cellHeight = 0, cellInsetX = 0, cellInsetY = 0;
    SvSyncTypes::CurrentShow& currentShow;
    ShowControl& showControl;
    juce::Rectangle<int> iconArea;
    std::unique_ptr<ShowSelectButton> showSelectButton;
    std::unique_ptr<juce::Drawable> showIcon;
    sigslot::scoped_connection accessibleConnection;

protected:
    // The bounds of a button in the cell (x, y, w, h) of the grid.
    juce::Rectangle<int> InCell(int x, int y, int w, int h) const;
    // The widths of the three columns of the content area.
    std::array<int, 3> ColumnWidths() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BravixHomePanel)
};

// The large and compact consoles' home page, with "Transfer Recordings".
class BravixHomePanelBravixTamlo : public BravixHomePanel
{
public:
    BravixHomePanelBravixTamlo(Property_Base<BravixUIMode>& uiMode, SvSyncTypes::CurrentShow& currentShow,
                               ShowControl& showControl, SvSyncTypes::MiscSystem& miscSystem,
                               SvSyncTypes::StorageVolumes& storageVolumes, Property_Base<bool>& accessibleProperty);
    ~BravixHomePanelBravixTamlo() override;

    void UpdateButtons() override;
    void resized() override;

    std::unique_ptr<HomeButton> transferButton;
};

// The streaming console's home page: three buttons over its quick setup.
class BravixHomePanelVocalo : public BravixHomePanel
{
public:
    using BravixHomePanel::BravixHomePanel;
    ~BravixHomePanelVocalo() override;

    // Takes the quick setup (an earlier one is deleted) and adds it visible.
    void SetQuickSetupPage(std::unique_ptr<VocaloQuickSetup> page);
    void resized() override;

    std::unique_ptr<VocaloQuickSetup> quickSetupPage;
};
