// The "Headphones" page of the device configuration screen: one row per headphone output of the
// console (four on the large model, two on the compact one). A row holds a colour-picker button,
// the output's number in the output's colour and three type tiles: the maker's studio
// headphones, high sensitivity and low sensitivity (HEADPHONE/headphoneType). Leaving high
// sensitivity raises the output, so the page first asks the user to turn the headphones down;
// the type changes only through that dialog's "OK".
#pragma once

#include "console/DeviceViews.h"
#include "core/Property_Base.h"
#include "ui/console/config/HeadphoneColorPicker.h"
#include "ui/kit/SVDialogPopup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class HeadphonesConfig : public juce::Component,
                         public juce::Button::Listener,
                         public SyncPropertyBase<HeadphonesType>::Listener,
                         public SyncPropertyBase<juce::Colour>::Listener
{
public:
    class HeadphoneTypeButton : public juce::Button
    {
    public:
        explicit HeadphoneTypeButton(int type);

        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void SetSelected(bool on);

        const int type;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconArea;
        juce::Colour topColour, bottomColour;
        bool selected = false;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HeadphoneTypeButton)
    };

    class PickerButton : public juce::Button
    {
    public:
        PickerButton();

        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconArea;
        bool showIcon = false;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PickerButton)
    };

    HeadphonesConfig(SvSyncTypes::Output& output, Property_Base<bool>& accessible, int numOutputs);
    ~HeadphonesConfig() override;

    void mouseMove(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void valueChanged(SyncPropertyBase<HeadphonesType>& property) override;
    void valueChanged(SyncPropertyBase<juce::Colour>& property) override;

    // Writes `newType` at once, or, when it leaves high sensitivity, after the warning's "OK".
    void SwitchWithWarning(SyncPropertyBase<HeadphonesType>* type, HeadphonesType newType);

    // The output whose colour the colour popup edits.
    Property_Base<int> pickerChannel { 0 };
    // Hides the colour popup; the page and the configuration screen emit it.
    sigslot::signal_st<> hideColorPicker;

    SvSyncTypes::Output& output;
    Property_Base<bool>& accessible;
    const int numOutputs;

    std::array<std::vector<std::unique_ptr<HeadphoneTypeButton>>, 3> typeButtons;
    std::array<juce::String, 3> typeCaptions;
    std::array<juce::Rectangle<int>, 3> captionAreas;
    std::array<juce::Label, 4> channelLabels;
    std::vector<std::unique_ptr<PickerButton>> pickerButtons;
    std::unique_ptr<SVDialogPopup> warningDialog;
    std::unique_ptr<HeadphoneColorPopup> colorPopup;
    std::array<juce::Rectangle<int>, 4> popupAreas;

private:
    void UpdateOutChans();
    // The output whose type or colour property `p` is; -1 for none.
    int outputOf(const void* p) const;

    sigslot::scoped_connection accessibleConnection;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HeadphonesConfig)
};

class HeadphonesConfigBravix : public HeadphonesConfig
{
public:
    HeadphonesConfigBravix(SvSyncTypes::Output& o, Property_Base<bool>& a, int outputs) : HeadphonesConfig(o, a, outputs) {}
};

class HeadphonesConfigTamlo : public HeadphonesConfig
{
public:
    HeadphonesConfigTamlo(SvSyncTypes::Output& o, Property_Base<bool>& a, int outputs) : HeadphonesConfig(o, a, outputs) {}
};
