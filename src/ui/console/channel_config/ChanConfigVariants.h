// The channel configuration panels of the three console models.
//
//   ChanConfigBravixTamloShared  what the large and the compact console share: the header icons
//                                of the open channel's source, the page logic with the effects
//                                page, the listeners on the open channel, the preset overwrite
//                                prompt
//   ChanConfigBravix             the large console: nine channels
//   ChanConfigTamlo              the compact console: channels 4 and 5 are never stepped to
//   ChanConfigVocalo             the streaming console: no header icons, no colour selector, no
//                                channel stepping, no effects page
//
// Each panel keeps the dialog's channel index equal to SYSTEM / systemChannelSelected, both ways.
// A selected channel the console reports outside 0..8 is ignored.
#pragma once

#include "ui/console/channel_config/ChanConfigCompBase.h"
#include "ui/console/channel_config/PageDots.h"
#include "ui/kit/SVDialogPopup.h"

#include <array>
#include <functional>
#include <map>

class ChanConfigBravixTamloShared : public ChanConfigCompBase,
                                    public SyncPropertyBase<InputModeType>::Listener,
                                    public SyncPropertyBase<int>::Listener
{
public:
    using Actions = std::array<std::function<void()>, 2>;

    ChanConfigBravixTamloShared(int type, SyncMultiClient& client, sigslot::signal_st<bool>& dialogVisible,
                                Property_Base<int>& channelIndex, Property_Base<UID>& currentDevice,
                                Property_Base<bool>& sourceBeyondCombo4, GUIInfo& guiInfo,
                                Property_Base<bool>& channelOnHostedInput, Property_Base<bool>& dialogHidden,
                                ProcessingProperties& channelSet, ProcessingProperties& hostedSet,
                                Property_Base<bool>& hostedDeviceSupported, Property_Base<bool>& hostedLevelDisplay);
    ~ChanConfigBravixTamloShared() override;

    void OnChannelChanged(int index) override;
    void UpdateIcons() override;
    void UpdatePages() override;
    void BindListeners() override;
    void UnbindListeners() override;
    void OnOpenEffectChanged(ChannelFXTypes t) override;
    void valueChanged(SyncPropertyBase<InputSourceType>& p) override;
    void valueChanged(SyncPropertyBase<InputModeType>& p) override;
    void valueChanged(SyncPropertyBase<int>& p) override;

    void paint(juce::Graphics&) override;
    void resized() override;

    // Installs the two actions on "Overwrite" and "Cancel" and shows the prompt.
    void ShowOverwritePrompt(const Actions& actions);
    // Gives the header icons colour c (every white or channel colour they carry becomes c).
    void RecolourIcons(juce::Colour c);
    // Repaints the header's icon area, with where the glyph was before a change of layout.
    void RepaintIcons(juce::Rectangle<int> glyphBefore);
    // The hosted device changed: back to the main page (posted) and the pages again.
    void OnHostedProductChanged();
    // Clicks the back button once the message loop comes round, unless the panel is gone.
    void PostBackClick();

    // Whether channel i may be stepped to.
    virtual bool IsSelectable(int i) const;
    void SelectPreviousChannel() override;
    void SelectNextChannel() override;

    // One of the header's drawings: an input type's icon, the compact console's headset, a
    // source's own icon, a digit disc or the badge of a linked pair of combo inputs.
    struct HeaderArt
    {
        enum Kind
        {
            none,
            inputType,
            headset,
            sourceIcon,
            digit,
            pair
        };
        Kind kind = none;
        int arg = 0;    // the input type, source, digit or the pair's first digit
        int height = 0; // a pair badge's height
        bool operator==(const HeaderArt&) const = default;
        auto operator<=>(const HeaderArt&) const = default;
    };
    // A new drawing of `art` in its own colours; null for none.
    static std::unique_ptr<juce::Drawable> MakeArt(const HeaderArt& art);

    sigslot::signal_st<Actions> askOverwrite;
    std::unique_ptr<SVDialogPopup> overwritePrompt;
    // The open source's icon and its digit disc or pair badge, in iconColour (the drawings' white
    // and channel colours become it).
    HeaderArt mainArt, glyphArt;
    juce::Colour iconColour;
    juce::Rectangle<int> digitBounds;
    bool backdropsShown = true;
    std::unique_ptr<juce::Component> sourceSetup;
    std::unique_ptr<juce::Component> sourceProcessing;
    std::unique_ptr<PageDotsBase> pageDots;

private:
    // Places iconArea and digitBounds for the open source.
    void LayOutIcons();
    // Draws `art` in iconColour centred in `area`, from a picture kept per drawing, colour, size
    // and scale: stepping through the channels draws each header once, then copies it.
    void DrawArt(juce::Graphics& g, const HeaderArt& art, juce::Rectangle<int> area, float scale);

    struct PictureKey
    {
        HeaderArt art;
        juce::uint32 argb;
        int w, h;
        float scale;
        auto operator<=>(const PictureKey&) const = default;
    };
    std::map<PictureKey, juce::Image> pictures;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChanConfigBravixTamloShared)
};

class ChanConfigBravix : public ChanConfigBravixTamloShared
{
public:
    using ChanConfigBravixTamloShared::ChanConfigBravixTamloShared;
};

class ChanConfigTamlo : public ChanConfigBravixTamloShared
{
public:
    using ChanConfigBravixTamloShared::ChanConfigBravixTamloShared;
    bool IsSelectable(int i) const override;
};

class ChanConfigVocalo : public ChanConfigCompBase, public SyncPropertyBase<int>::Listener
{
public:
    ChanConfigVocalo(SyncMultiClient& client, sigslot::signal_st<bool>& dialogVisible, Property_Base<int>& channelIndex,
                     Property_Base<UID>& currentDevice, Property_Base<bool>& sourceBeyondCombo4, GUIInfo& guiInfo,
                     Property_Base<bool>& channelOnHostedInput, ProcessingProperties& channelSet,
                     ProcessingProperties& hostedSet, Property_Base<bool>& hostedDeviceSupported,
                     Property_Base<bool>& hostedLevelDisplay);
    ~ChanConfigVocalo() override;

    void OnChannelChanged(int index) override;
    void UpdateIcons() override {}
    void UpdatePages() override;
    void BindListeners() override {}
    void UnbindListeners() override {}
    void SelectPreviousChannel() override {}
    void SelectNextChannel() override {}
    void valueChanged(SyncPropertyBase<InputSourceType>&) override {}
    void valueChanged(SyncPropertyBase<int>& p) override;

    void paint(juce::Graphics&) override;
    void resized() override;

    SyncProperty<int> selectedChannel;
    std::unique_ptr<juce::Component> sourceSetup;
    std::unique_ptr<juce::Component> sourceProcessing;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChanConfigVocalo)
};
