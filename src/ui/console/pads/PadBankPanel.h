// The pad grid: one bank of pad buttons, the selected pad's name and colour editors, Clear and
// the bank navigator. Each console model has its variant; the streaming console's also shows
// the presentation pads while its presenter mode is on.
#pragma once

#include "console/DeviceViews.h"
#include "console/SoundPads.h"
#include "core/Property_Base.h"
#include "session/Session.h"
#include "ui/console/pads/PadButton.h"
#include "ui/console/vocalo/PresentationSelector.h"
#include "ui/kit/ColorsSliderLookAndFeel.h"
#include "ui/kit/ColouredDrawableButton.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class PadBankPanel : public juce::Component,
                     public juce::Button::Listener,
                     public juce::Slider::Listener,
                     public juce::Label::Listener,
                     public SyncArray::Indexed<SvSyncTypes::Pad>::Listener,
                     public SyncPropertyBase<bool>::Listener,
                     public SyncPropertyBase<int>::Listener
{
public:
    // The Clear button.
    class EditPadButton : public juce::Button
    {
    public:
        EditPadButton();
        ~EditPadButton() override;
        void resized() override;
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;

        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBox { 0, 0, 30, 26 };
        juce::Label caption;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditPadButton)
    };

    // `bankCount` is the number of banks (the highest bank index + 1). The console's
    // `selectedBank` enters only within them from then on: a bank the console holds outside
    // leaves the grid on the bank it showed.
    PadBankPanel(SvSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad, sigslot::signal_st<bool>& clearRequested,
                 SyncProperty<int>& selectedBank, Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice,
                 juce::AudioFormatManager& formats, sigslot::signal_st<std::pair<int, juce::String>>& soundDropped,
                 Property_Base<bool>& fileDropEnabled, Property_Base<int>& importPadIndex,
                 SvSyncTypes::MiscSystem& system, sigslot::signal_st<bool>& lockout, int padCount, int padsPerBank,
                 int bankCount);
    ~PadBankPanel() override;

    virtual void Update();
    void resized() override;

    // The bank each navigator button leads to from the current one.
    int bankAfterUp() const;
    int bankAfterDown() const;

    void OnBankChanged();
    void OnSelectedPadChanged(int index);
    void UpdateNameLabel();
    void OnPadColourChanged(int colour);
    // Moves the slider to the selected pad's colour without writing it back.
    void FollowColour(int colour);
    // Takes over the streaming console's presentation selector, shown under the pads.
    void SetPresentationSelector(std::unique_ptr<PresentationSelector> selector);

    sigslot::signal_st<int> padClicked;
    sigslot::signal_st<juce::String> padNameChanged;
    sigslot::signal_st<int> padColourChanged;

    const int padCount, padsPerBank, bankCount;
    SvSyncTypes::MiscSystem& system;
    std::unique_ptr<PresentationSelector> presentationSelector;
    juce::Rectangle<int> padArea, bankRow;
    int padWidth = 0, padHeight = 0;
    bool presentationMode = false;

    juce::Label nameLabel;
    juce::Slider colourSlider;
    // The colour the slider was last moved to because the selected pad holds it. Its change
    // notification comes later and writes nothing: by then another pad (or the same index
    // remade with another type) may be selected, which never asked for that colour.
    std::optional<int> followedColour;
    std::unique_ptr<ColouredDrawableButton> renameButton;
    std::unique_ptr<EditPadButton> clearButton;
    std::unique_ptr<ColouredDrawableButton> bankDownButton, bankUpButton;
    juce::Label bankLabel;
    std::vector<std::unique_ptr<PadButton>> padButtons;

protected:
    void LayoutControls();
    void LayoutPads();
    // The streaming consoles' step between the two halves of the layout.
    void LayoutPresentationSelector();

    SvSyncTypes::SoundPads& pads;
    Property_Base<int>& selectedPad;
    sigslot::signal_st<bool>& clearRequested;
    SyncProperty<int>& selectedBank;

private:
    void valueChanged(SyncPropertyBase<bool>&) override;
    void valueChanged(SyncPropertyBase<int>&) override;
    void buttonClicked(juce::Button*) override;
    void sliderValueChanged(juce::Slider*) override;
    void labelTextChanged(juce::Label*) override {}
    void editorShown(juce::Label*, juce::TextEditor&) override;
    void editorHidden(juce::Label*, juce::TextEditor&) override;
    void arrayChanged(SyncArray::Indexed<SvSyncTypes::Pad>&) override;
    bool bankHasPads(int bank) const;
    // The highest bank above 0 that holds a pad, else 0.
    int lastBankWithPads() const;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    juce::AudioFormatManager& formats;
    sigslot::signal_st<std::pair<int, juce::String>>& soundDropped;
    Property_Base<bool>& fileDropEnabled;
    Property_Base<int>& importPadIndex;
    std::unique_ptr<ColorsSliderLookAndFeel> sliderLook;
    sigslot::scoped_connection selectionConnection, lockoutConnection, nameConnection, colourConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PadBankPanel)
};

class PadBankPanelBravix : public PadBankPanel
{
public:
    PadBankPanelBravix(SvSyncTypes::SoundPads&, Property_Base<int>&, sigslot::signal_st<bool>&, SyncProperty<int>&,
                       Session&, Property_Base<BaseSessionInfo::UID>&, juce::AudioFormatManager&,
                       sigslot::signal_st<std::pair<int, juce::String>>&, Property_Base<bool>&, Property_Base<int>&,
                       SvSyncTypes::MiscSystem&, sigslot::signal_st<bool>&, int padCount, int padsPerBank,
                       int bankCount);
    void Update() override;
    void resized() override;
};

class PadBankPanelTamlo : public PadBankPanel
{
public:
    PadBankPanelTamlo(SvSyncTypes::SoundPads&, Property_Base<int>&, sigslot::signal_st<bool>&, SyncProperty<int>&,
                      Session&, Property_Base<BaseSessionInfo::UID>&, juce::AudioFormatManager&,
                      sigslot::signal_st<std::pair<int, juce::String>>&, Property_Base<bool>&, Property_Base<int>&,
                      SvSyncTypes::MiscSystem&, sigslot::signal_st<bool>&, int padCount, int padsPerBank,
                       int bankCount);
    void Update() override;
    void resized() override;
};

// Both streaming variants follow SYSTEM / presenterMode themselves.
class PadBankPanelVocalo : public PadBankPanel
{
public:
    PadBankPanelVocalo(SvSyncTypes::SoundPads&, Property_Base<int>&, sigslot::signal_st<bool>&, SyncProperty<int>&,
                       Session&, Property_Base<BaseSessionInfo::UID>&, juce::AudioFormatManager&,
                       sigslot::signal_st<std::pair<int, juce::String>>&, Property_Base<bool>&, Property_Base<int>&,
                       SvSyncTypes::MiscSystem&, sigslot::signal_st<bool>&, int padCount, int padsPerBank,
                       int bankCount);
    ~PadBankPanelVocalo() override;
    void Update() override;
    void resized() override;

};

// Streaming consoles with firmware before 1.1.5: 8 pads in 2 banks of 4.
class PadBankPanelVocalo_Legacy : public PadBankPanelVocalo
{
public:
    PadBankPanelVocalo_Legacy(SvSyncTypes::SoundPads&, Property_Base<int>&, sigslot::signal_st<bool>&,
                              SyncProperty<int>&, Session&, Property_Base<BaseSessionInfo::UID>&,
                              juce::AudioFormatManager&, sigslot::signal_st<std::pair<int, juce::String>>&,
                              Property_Base<bool>&, Property_Base<int>&, SvSyncTypes::MiscSystem&,
                              sigslot::signal_st<bool>&, int padCount, int padsPerBank, int bankCount);
};
