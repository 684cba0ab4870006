// The 780 x 421 panel of the channel configuration dialog for one console model: the header with
// the close and back buttons, the colour selector of the open channel's source, the previous and
// next channel buttons, and the two sub-pages that replace the main page while open (the
// processing editor of one processor, and the echo and reverb editors). The model variants
// (ChanConfigVariants.h) fill in the main page and the per-model rules.
//
// The dialog keeps the panels of every model alive side by side, so each handler first checks
// that the current device is of the panel's own model and does nothing otherwise.
//
// The page state is the pair (processorType, openEffect): (none, None) is the main page.
//
// Message thread only.
#pragma once

#include "console/Channel.h"
#include "console/ConsoleTypes.h"
#include "console/SyncProperty.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "session/ConsoleRecords.h"
#include "session/ProcessingProperties.h"
#include "ui/console/channel_config/ChannelViews.h"
#include "ui/console/processing/ChannelEffects.h"
#include "ui/console/processing/ChannelFXTypes.h"
#include "ui/console/processing/ChannelProcessorComp.h"
#include "ui/console/processing/ChannelProcessorType.h"
#include "ui/kit/BackArrowButton.h"
#include "ui/kit/CloseWindowButton.h"
#include "ui/kit/ColorsSliderLookAndFeel.h"
#include "ui/kit/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace chanconfig {
// A channel index the dialog can open: 0 to 8.
constexpr bool isChannel(int index) noexcept { return index >= 0 && index <= 8; }
// A source code with a node of its own: 0 to 15.
constexpr bool isSource(int code) noexcept { return code >= 0 && code <= 15; }
} // namespace chanconfig

class ChanConfigCompBase : public juce::Component,
                           public juce::Button::Listener,
                           public SyncPropertyBase<InputSourceType>::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    // The swatch of the open channel's source colour beside a dropper; toggles the selector.
    class ColorPickButton : public juce::Button
    {
    public:
        explicit ColorPickButton(SyncMultiClient& client);

        // Shows the colour of channel `index`'s source; ignored outside 0..8.
        void OnChannelChanged(int index);
        void OnColourPicked(juce::Colour c);

        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        SyncMultiClient& client;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> swatchBounds, iconBounds;
        juce::Colour swatchColour { 0u };

    private:
        juce::Image face;
        juce::Rectangle<int> faceSize;
        float faceScale = 0.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ColorPickButton)
    };

    // The row of colour swatches offered for the open channel's source. Following a channel only
    // shows its colour; a colour is written only when the user moves the slider.
    class ColorPickSlider : public juce::Component, public juce::Slider::Listener
    {
    public:
        ColorPickSlider(SyncMultiClient& client, sigslot::signal_st<juce::Colour>& colourPicked);
        ~ColorPickSlider() override;

        // Follows channel `index`'s source; ignored outside 0..8.
        void OnChannelChanged(int index);
        // Moves the slider, without notification, to the source's colour (0 when not listed).
        void ShowSourceColour();

        void paint(juce::Graphics&) override;
        void resized() override;
        void sliderValueChanged(juce::Slider*) override;

        SyncMultiClient& client;
        sigslot::signal_st<juce::Colour>& colourPicked;
        // CHANNEL [n] / channelInputSource of the followed channel and INPUTSOURCE [s] / inputColour
        // of its source; empty until a channel is followed.
        std::unique_ptr<SyncProperty<InputSourceType>> channel;
        std::unique_ptr<SyncProperty<juce::Colour>> sourceRecord;
        ColorsSliderLookAndFeel sliderLook;
        juce::Slider slider;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ColorPickSlider)
    };

    // `sourceBeyondCombo4`, `guiInfo` and `hostedLevelDisplay` are only handed to the processing editor.
    ChanConfigCompBase(int type, SyncMultiClient& client, sigslot::signal_st<bool>& dialogVisible,
                       Property_Base<int>& channelIndex, Property_Base<UID>& currentDevice,
                       Property_Base<bool>& sourceBeyondCombo4, GUIInfo& guiInfo,
                       Property_Base<bool>& channelOnHostedInput, ProcessingProperties& channelSet,
                       ProcessingProperties& hostedSet, Property_Base<bool>& hostedDeviceSupported,
                       Property_Base<bool>& hostedLevelDisplay);
    ~ChanConfigCompBase() override;

    void buttonClicked(juce::Button*) override;
    virtual void OnChannelChanged(int index) = 0;
    virtual void UpdateIcons() = 0;
    virtual void UpdatePages() = 0;
    virtual void BindListeners() = 0;
    virtual void UnbindListeners() = 0;
    virtual void SelectPreviousChannel() = 0;
    virtual void SelectNextChannel() = 0;
    virtual void ToggleColourSelector();
    virtual void OnProcessorTypeChanged(ChannelProcessorType t);
    virtual void OnOpenEffectChanged(ChannelFXTypes t);

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    // The current device is of this panel's model.
    bool isCurrentModel() const { return currentDevice.get().type == type; }
    // The back button's action: back to the main page.
    void GoBack();
    // The close button's action.
    void Close();

    sigslot::signal_st<int> channelRefresh;
    sigslot::signal_st<juce::Colour> colourPicked;
    sigslot::signal_st<> interaction;
    Property_Base<ChannelProcessorType> processorType { ChannelProcessorType::none };
    Property_Base<ChannelFXTypes> openEffect { ChannelFXTypes::None };
    const int type;
    SyncMultiClient& client;
    // The channels' and sources' views, shared with the tabs.
    ChannelViews views { client };
    sigslot::signal_st<bool>& dialogVisible;
    Property_Base<int>& channelIndex;
    SyncProperty<int> systemChannelSelected;
    SyncProperty<int> boardType;
    Property_Base<UID>& currentDevice;
    Property_Base<bool>& channelOnHostedInput;
    Property_Base<bool>& hostedDeviceSupported;
    std::array<std::shared_ptr<SvSyncTypes::Channel>, 9> channels;
    std::shared_ptr<SvSyncTypes::Channel> channel;
    std::shared_ptr<ChannelInputState> sourceRecord;
    std::unique_ptr<CloseWindowButton> closeButton;
    std::unique_ptr<BackArrowButton> backButton;
    std::unique_ptr<ColorPickButton> colourPickButton;
    std::unique_ptr<ColorPickSlider> colourSelector;
    std::unique_ptr<ColouredDrawableButton> previousButton, nextButton;
    std::unique_ptr<ChannelProcessorComp> processorPage;
    std::unique_ptr<ChannelEffects> effectsPage;
    juce::Rectangle<int> leftBackdrop, rightBackdrop, iconArea, dotsArea, leftPanel, rightPanel;

protected:
    // The open channel's source as the bound view has it; -1 without a view.
    int OpenSource() const;
    // Sets a page-state value only when it differs.
    void ClosePages();

    std::vector<sigslot::scoped_connection> connections;

private:
    // The panel's face (its gradient and, on the main page, the two black backdrops) drawn once
    // per size, scale and page state: a channel step repaints the whole panel, and filling the
    // gradient each time cost more than everything the step binds.
    juce::Image face, faceBody;
    float faceScale = 0.0f;
    bool faceWithBackdrops = false;
    std::array<juce::Rectangle<int>, 2> faceBackdrops;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChanConfigCompBase)
};
