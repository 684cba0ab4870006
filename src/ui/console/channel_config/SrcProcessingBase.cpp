/*
 * Draws the buttons of the processing tab and ties its controls to the settings of either the
 * channel or the hosted input. The tab buttons hold no mode of their own: they follow the shared
 * mode property and rebuild their look when it changes. SelectedSet picks the settings, and
 * LinkProcessing connects that set to the bypass button and the advanced flag, replacing earlier
 * links. A reset signal leads to ApplyDefaultPreset, which writes stored preset 1 into the bound
 * channel. The controls must exist before linking, and signals are disconnected before links and
 * views are released.
 */
#include "ui/console/channel_config/SrcProcessingBase.h"

#include "console/SvIds.h"
#include "platform/Announcer.h"
#include "ui/console/channel_config/ChannelConfigArtwork.h"
#include "ui/console/channel_config/PresetSelector.h"
#include "ui/kit/Fonts.h"

#include <algorithm>
#include <cmath>


namespace {

using Preset = SvSyncEffects::ChannelProcessingPreset;

// Shared set-up for the captions of the buttons below. The label lets mouse clicks through,
// because it lies on top of its button and would otherwise swallow the press.
void setUpTabLabel(juce::Label& label, const char* text, float height = 15.0f)
{
    label.setEditable(false, false, false);
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, juce::Colour(0xffffffff));
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(height));
    label.setText(juce::translate(text), juce::dontSendNotification);
    label.setInterceptsMouseClicks(false, false);
    // No border: the label is only as wide as its text (centreTabLabel), which a border would
    // squeeze.
    label.setBorderSize({});
}

// The label of a tab: as wide as its text and as high as its font, centred in the tab.
void centreTabLabel(juce::Label& label, int w, int h)
{
    // The width is rounded up and given 2 spare pixels so the text is not squeezed. A text 60.3
    // wide gives a label of 63, which starts at x 68 in a tab 200 wide.
    const int lw = (int) std::ceil(label.getFont().getStringWidthFloat(label.getText())) + 2;
    const int lh = (int) label.getFont().getHeight() + 2;
    label.setBounds((w - lw) / 2, (h - lh) / 2, lw, lh);
}

// Only the top corners can be rounded; the bottom ones stay square.
juce::Path tabShape(int w, int h, bool roundLeft, bool roundRight)
{
    juce::Path p;
    p.addRoundedRectangle(0.0f, 0.0f, (float) w, (float) h, 4.0f, 4.0f, roundLeft, roundRight, false, false);
    return p;
}

// Darkens a colour to about five sevenths for a pressed tab and keeps its alpha. Channels are
// truncated: 221 becomes 157 and 255 becomes 182.
juce::Colour heldDown(juce::Colour c)
{
    const float k = 0.71428573f;
    return juce::Colour((juce::uint8) (c.getRed() * k), (juce::uint8) (c.getGreen() * k), (juce::uint8) (c.getBlue() * k),
                        c.getAlpha());
}

void paintTab(juce::Graphics& g, const juce::Path& shape, bool selected, bool down)
{
    auto top = selected ? juce::Colour(0xffdddddd) : juce::Colour(0xff363636);
    auto bottom = selected ? juce::Colour(0xffffffff) : juce::Colour(0xff0a0a0a);
    if (down)
        top = heldDown(top), bottom = heldDown(bottom);
    // The gradient runs straight down the middle of the shape's own bounds, so it fits whatever
    // size resized last built.
    const auto b = shape.getBounds();
    g.setGradientFill(juce::ColourGradient(top, b.getCentreX(), b.getY(), bottom, b.getCentreX(), b.getBottom(), false));
    g.fillPath(shape);
}

// The microphone type of source `source` as the console's tree holds it (0 when it holds none);
// read from the tree, so that reading writes nothing.
int microphoneTypeOf(SyncMultiClient& client, int source)
{
    // A negative source is caught before the lookup and gives an invalid node, which reads as type
    // 0.
    const auto node = source >= 0 ? getChildOfTypeAt(client.tree, SvIds::INPUTSOURCE, source) : juce::ValueTree();
    return node.isValid() ? (int) node[SvIds::inputMicrophoneType] : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------

SrcProcessingBase::ProcessingModeButton::ProcessingModeButton(Property_Base<SrcProcMode>& m,
                                                              Property_Base<InputSourceType>& source)
    : juce::Button({}), mode(m), inputSource(source)
{
    setUpTabLabel(label, "Processing");
    setDescription(label.getText());
    addAndMakeVisible(label);
    connections.emplace_back(mode.changed.connect([this](SrcProcMode) { Refresh(); }));
    connections.emplace_back(inputSource.changed.connect([this](InputSourceType) { Refresh(); }));
    Refresh();
}

SrcProcessingBase::ProcessingModeButton::~ProcessingModeButton() = default;

// Derives both flags from the mode and the input source. For sources 7 to 10 and 12 to 15 the tab
// is single: it is never drawn as selected, even in Processing mode, and its right top corner is
// rounded too. Source 11 is not among them. With source 8 in Processing mode the caption therefore
// stays white on the dark face.
void SrcProcessingBase::ProcessingModeButton::Refresh()
{
    bool nowSingle = false;
    switch ((int) inputSource.get())
    {
        case 7: case 8: case 9: case 10: case 12: case 13: case 14: case 15: nowSingle = true; break;
        default: break;
    }
    const bool nowSelected = mode.get() == Processing && ! nowSingle;
    // Every channel step announces the mode again: only a change is drawn.
    if (nowSingle == single && nowSelected == selected && ! shape.isEmpty())
        return;
    single = nowSingle;
    selected = nowSelected;
    label.setColour(juce::Label::textColourId, selected ? juce::Colour(0xff131313) : juce::Colour(0xffffffff));
    // Called directly because the component's size has not changed, yet the shape depends on
    // single and has to be rebuilt.
    resized();
    repaint();
}

void SrcProcessingBase::ProcessingModeButton::resized()
{
    shape = tabShape(getWidth(), getHeight(), true, single);
    centreTabLabel(label, getWidth(), getHeight());
}

void SrcProcessingBase::ProcessingModeButton::paintButton(juce::Graphics& g, bool, bool down)
{
    paintTab(g, shape, selected, down);
}

SrcProcessingBase::EffectsModeButton::EffectsModeButton(Property_Base<SrcProcMode>& m) : juce::Button({}), mode(m)
{
    setUpTabLabel(label, "Effects");
    setDescription(label.getText());
    addAndMakeVisible(label);
    // The look's own label colour, which is white: on the selected tab's white face the caption
    // is dark, as the processing tab's.
    const auto show = [this](bool on) {
        // Only sets the state and the caption colour. Repainting is left to the caller, so the
        // constructor can use it for the first state as well.
        selected = on;
        if (on)
            label.setColour(juce::Label::textColourId, juce::Colour(0xff131313));
        else
            label.removeColour(juce::Label::textColourId);
    };
    modeConnection = mode.changed.connect([this, show](SrcProcMode v) {
        // Moves between two other modes, such as Processing to Presets, leave this tab unselected,
        // so nothing is drawn again.
        if (selected != (v == Effects))
        {
            show(v == Effects);
            repaint();
        }
    });
    show(mode.get() == Effects);
}

SrcProcessingBase::EffectsModeButton::~EffectsModeButton() = default;

void SrcProcessingBase::EffectsModeButton::resized()
{
    shape = tabShape(getWidth(), getHeight(), false, true);
    centreTabLabel(label, getWidth(), getHeight());
}

void SrcProcessingBase::EffectsModeButton::paintButton(juce::Graphics& g, bool, bool down)
{
    paintTab(g, shape, selected, down);
}

SrcProcessingBase::PresetsToggleButton::PresetsToggleButton(Property_Base<SrcProcMode>& m)
    : juce::Button({}), mode(m), icon(chanconfig::backChevron())
{
    setUpTabLabel(label, "Presets");
    addAndMakeVisible(label);
    modeConnection = mode.changed.connect([this](SrcProcMode v) { SetBackMode(v == Presets); });
    SetBackMode(mode.get() == Presets);
}

SrcProcessingBase::PresetsToggleButton::~PresetsToggleButton() = default;

// Switches between the "Presets" caption and the back chevron. The label is a child that draws
// itself, so it has to be hidden in back mode, where paintButton draws the icon instead.
void SrcProcessingBase::PresetsToggleButton::SetBackMode(bool on)
{
    // The description is still empty on the constructor's call, which lets that call through even
    // when backMode already equals `on`. Without this test the button could start with no
    // description.
    if (on == backMode && getDescription().isNotEmpty())
        return;
    backMode = on;
    setDescription(on ? juce::translate("Back to processing") : label.getText());
    label.setVisible(! on);
    resized();
    repaint();
}

void SrcProcessingBase::PresetsToggleButton::resized()
{
    // Only the form in use is laid out, so SetBackMode has to call this after each change of form.
    if (! backMode)
        label.setBounds(getLocalBounds());
    else
        iconBounds = { (getWidth() - 23) / 2, (getHeight() - 23) / 2, 23, 23 };
}

void SrcProcessingBase::PresetsToggleButton::paintButton(juce::Graphics& g, bool, bool)
{
    if (backMode && icon != nullptr)
        icon->drawWithin(g, iconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

SrcProcessingBase::AdvancedToggleButton::AdvancedToggleButton(Property_Base<bool>& advanced) : juce::Button({})
{
    setUpTabLabel(label, "Advanced");
    addAndMakeVisible(label);
    advancedConnection = advanced.changed.connect([this](bool on) {
        // The update comes first because the announcement reads the description that it sets.
        Update(on);
        // The new form is spoken while the toggle is on screen.
        if (isShowing())
            platform::announcer().announce(getDescription(), platform::Announcer::Priority::medium);
    });
    Update(advanced.get());
}

SrcProcessingBase::AdvancedToggleButton::~AdvancedToggleButton() = default;

void SrcProcessingBase::AdvancedToggleButton::Update(bool on)
{
    indicatorColour = on ? juce::Colour(0xff24ff00) : juce::Colour(0xff000000);
    setDescription(juce::translate(on ? "Advanced Processing Toggle: Advanced Processing Mode Active"
                                      : "Advanced Processing Toggle: Basic Processing Mode Active"));
    repaint();
}

void SrcProcessingBase::AdvancedToggleButton::resized()
{
    const int w = getWidth(), h = getHeight();
    // An odd height makes the dot 11 high instead of 10, which keeps the space above and below it
    // equal: a height of 35 gives y 12, a dot of 11 and 12 left below.
    indicatorBounds = { w - 42, (h - 10) / 2, 10, 10 + (h - 10) % 2 };
    // The same 52 pixels are kept free on both sides, so the caption stays centred although the
    // dot is only on the right. Below a width of 104 the label shrinks to nothing instead of going
    // negative.
    label.setBounds(52, 0, std::max(0, w - 104), h);
}

void SrcProcessingBase::AdvancedToggleButton::paintButton(juce::Graphics& g, bool, bool)
{
    g.setColour(indicatorColour);
    g.fillEllipse(indicatorBounds.toFloat());
}

SrcProcessingBase::ProcessingBypassButton::ProcessingBypassButton(sigslot::signal_st<>& interact)
    : interaction(interact)
{
    setUpTabLabel(label, "Processing");
    label.setJustificationType(juce::Justification::centredRight);
    addAndMakeVisible(label);
    toggle.activeColour = juce::Colour(0xff24ff00);
    toggle.inactiveColour = juce::Colour(0xff851111);
    toggle.setDescription(juce::translate("Bypass Processing"));
    // Lit while processing, so checked while bypassed.
    toggle.checkedWhileActive = false;
    toggle.addListener(this);
    // Presses on the toggle, or on a child of it, arrive in this component's mouseDown and count
    // as interaction. The click itself comes separately through buttonClicked.
    toggle.addMouseListener(this, true);
    addAndMakeVisible(toggle);
    processingConnection = processingOn.changed.connect([this](bool on) { OnProcessingChanged(on); });
    // Gives the toggle its first state. Nothing is spoken here, since the button is not yet on
    // screen.
    OnProcessingChanged(processingOn.get());
}

SrcProcessingBase::ProcessingBypassButton::~ProcessingBypassButton()
{
    toggle.removeListener(this);
}

void SrcProcessingBase::ProcessingBypassButton::OnProcessingChanged(bool on)
{
    toggle.active = on;
    toggle.repaint();
    if (isShowing())
        platform::announcer().announce(juce::translate(on ? "Processing Active" : "Processing Bypassed"),
                                       platform::Announcer::Priority::medium);
}

// Changes the property only. The toggle's look follows through processingOn.changed, so a click
// and a change arriving over the link take the same path.
void SrcProcessingBase::ProcessingBypassButton::buttonClicked(juce::Button*)
{
    processingOn.set(! processingOn.get());
}

void SrcProcessingBase::ProcessingBypassButton::mouseDown(const juce::MouseEvent&)
{
    interaction();
}

void SrcProcessingBase::ProcessingBypassButton::resized()
{
    // The toggle is 65 percent of the height wide, limited to the button's width: a height of 40
    // gives 26 pixels, and the label takes the rest.
    const int s = std::min(getWidth(), (int) (getHeight() * 0.65));
    toggle.setBounds(0, 0, s, getHeight());
    label.setBounds(s, 0, getWidth() - s, getHeight());
}

SrcProcessingBase::AddPresetButton::AddPresetButton() : juce::Button({}), icon(chanconfig::plusIcon())
{
    icon->replaceColour(juce::Colour(0xff000000), juce::Colour(0xffffffff));
    setDescription(juce::translate("Add preset"));
}

SrcProcessingBase::AddPresetButton::~AddPresetButton() = default;

void SrcProcessingBase::AddPresetButton::resized()
{
    iconBounds = { (getWidth() - 23) / 2, (getHeight() - 23) / 2, 23, 23 };
}

void SrcProcessingBase::AddPresetButton::paintButton(juce::Graphics& g, bool, bool)
{
    icon->drawWithin(g, iconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

SrcProcessingBase::GoToZOPPAButton::GoToZOPPAButton() : juce::Button({})
{
    label.setEditable(false, false, false);
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, juce::Colour(0xffffffff));
    label.setColour(juce::Label::backgroundColourId, juce::Colour(0xff000000));
    label.setText(juce::translate("More Effects on ZOPPA Pads"), juce::dontSendNotification);
    label.setInterceptsMouseClicks(false, false);
    setDescription(label.getText());
    addAndMakeVisible(label);
}

SrcProcessingBase::GoToZOPPAButton::~GoToZOPPAButton() = default;

void SrcProcessingBase::GoToZOPPAButton::resized()
{
    // Only as large as its text, on the tab's black: the strip's divider, painted below, runs
    // above and below the text, not through it.
    const int lw = std::min(getWidth(), (int) std::ceil(label.getFont().getStringWidthFloat(label.getText())) + 12);
    const int lh = std::min(getHeight(), (int) label.getFont().getHeight() + 4);
    label.setBounds((getWidth() - lw) / 2, (getHeight() - lh) / 2, lw, lh);
}

// ---------------------------------------------------------------------------------------------

SrcProcessingBase::SrcProcessingBase(SyncMultiClient& c, Property_Base<int>& channelIdx,
                                     sigslot::signal_st<bool>& confirmDisable, sigslot::signal_st<>& reset,
                                     sigslot::signal_st<>& interact, SvSyncTypes::FxPresets& presets,
                                     Property_Base<ChannelProcessorType>& procType,
                                     Property_Base<BaseSessionInfo::UID>& device, Property_Base<int>& productId,
                                     Property_Base<bool>& onHostedInput, Property_Base<InputSourceType>& source,
                                     ProcessingProperties& channelRecord, ProcessingProperties& hostedRecord,
                                     Property_Base<bool>& supported)
    : client(c),
      channelIndex(channelIdx),
      confirmDisableAdvanced(confirmDisable),
      resetProcessing(reset),
      interaction(interact),
      fxPresets(presets),
      processorType(procType),
      currentDevice(device),
      hostedProductId(productId),
      channelOnHostedInput(onHostedInput),
      inputSource(source),
      channelSet(channelRecord),
      hostedSet(hostedRecord),
      hostedDeviceSupported(supported)
{
    bypassButton = std::make_unique<ProcessingBypassButton>(interaction);
    basicControls = std::make_unique<ProcessingBasicControls>(interaction, channelSet, hostedSet, hostedDeviceSupported,
                                                              channelOnHostedInput);
    advancedControls = std::make_unique<ProcessingAdvancedControls>(channelIndex, processorType, interaction,
                                                                    hostedProductId, channelOnHostedInput, channelSet,
                                                                    hostedSet, hostedDeviceSupported);
    advancedToggle = std::make_unique<AdvancedToggleButton>(advanced);
    // Every later channel change goes through OnChannelChanged; the constructor itself binds no
    // channel.
    baseConnections.emplace_back(channelIndex.changed.connect([this](int i) { OnChannelChanged(i); }));
    baseConnections.emplace_back(resetProcessing.connect([this] { ApplyDefaultPreset(); }));
    // Runs last because it needs bypassButton, and because advancedToggle already listens to
    // `advanced` and so sees what the link changes. No override in a derived class could run at
    // this point, which the qualified name makes plain.
    SrcProcessingBase::LinkProcessing();
}

SrcProcessingBase::~SrcProcessingBase()
{
    // The slots capture this object, so they go first. The links follow while the controls they
    // refer to still exist, and the channel views are let go last.
    baseConnections.clear();
    UnlinkProcessing();
    channel.reset();
    hostedChannelView.reset();
}

// Gives a view of channel i. Channels 0 to 8 come from the shared views when there are some;
// otherwise each call makes a new view, which lives as long as the caller holds it. Channel 9
// never uses the shared views: it is made on first use and kept, so repeated calls return the same
// object.
std::shared_ptr<SvSyncTypes::Channel> SrcProcessingBase::ChannelView(int i)
{
    if (sharedViews != nullptr && i >= 0 && i <= 8)
        return sharedViews->channel(i);
    if (i == 9)
    {
        if (hostedChannelView == nullptr)
            hostedChannelView = std::make_shared<SvSyncTypes::Channel>(client, 9);
        return hostedChannelView;
    }
    return std::make_shared<SvSyncTypes::Channel>(client, i);
}

// The hosted set applies only when the device is supported and the channel is on the hosted input;
// if either is false, the channel's own set is used. The choice is made at the time of the call,
// so links made from it stay on the old set until LinkProcessing runs again.
ProcessingProperties& SrcProcessingBase::SelectedSet() const
{
    return hostedDeviceSupported.get() && channelOnHostedInput.get() ? hostedSet : channelSet;
}

void SrcProcessingBase::mouseDown(const juce::MouseEvent&)
{
    interaction();
}

void SrcProcessingBase::OnAdvancedChanged(bool)
{
    // The flag's value is not needed here: applying the current mode again brings the view up to
    // date.
    OnModeChanged(mode.get());
}

// Enables or dims the basic and the advanced controls together, whichever of them is on view, so
// switching between them needs no second call. Disabled controls are drawn at 40 percent opacity.
void SrcProcessingBase::SetProcessingEnabled(bool enabled)
{
    for (auto& knob : basicControls->knobs)
        knob->setEnabled(enabled);
    // The knobs are costly to draw: they are drawn again only when their look changes.
    if (basicControls->knobLook->drawValuePie != enabled)
    {
        basicControls->knobLook->drawValuePie = enabled;
        basicControls->repaint();
    }
    basicControls->setAlpha(enabled ? 1.0f : 0.4f);
    for (auto& b : advancedControls->chainButtons)
        b->setEnabled(enabled);
    advancedControls->setAlpha(enabled ? 1.0f : 0.4f);
}

void SrcProcessingBase::LinkProcessing()
{
    // Old links go first. Otherwise, after a change from the channel's set to the hosted one, both
    // sets would be tied to the same button and flag.
    UnlinkProcessing();
    auto& s = SelectedSet();
    chain(s.dsp.processing, bypassButton->processingOn, &processingLinks);
    chain(s.dsp.advanced, advanced, &processingLinks);
}

void SrcProcessingBase::UnlinkProcessing()
{
    processingLinks.clear();
}

// The two directions differ. Switching on takes effect at once, while switching off only emits
// confirmDisableAdvanced and leaves the flag true, so a caller must not expect it to have changed
// on return.
void SrcProcessingBase::ToggleAdvanced(ProcessingProperties& set)
{
    if (! set.dsp.advanced.get())
        set.dsp.advanced.set(true);
    else
        confirmDisableAdvanced(true);
}

// Writes stored preset 1 into the bound channel. It does nothing when this is not the current
// model, when no such preset is stored or when no channel is bound; these tests come before the
// first write, so a refused reset leaves the channel as it was.
void SrcProcessingBase::ApplyDefaultPreset()
{
    if (! IsCurrentModel())
        return;
    const auto stored = fxPresets.get(1);
    if (stored == nullptr || channel == nullptr)
        return;
    auto& ch = *channel;
    const int source = (int) ch.channelInputSource.get();
    // The input class depends on the source and its microphone type, and decides which half of the
    // preset is used. With classB true, depth comes from depthB and not depthA, and likewise for
    // sparkle and punch.
    const bool classB = PresetSelector::IsInputClassB(source, microphoneTypeOf(client, source));
    const Preset p = stored->fxPresetContents.get();

    // The flag reaches the console on the next turn of the message loop, after the values below.
    ch.channelAdvancedProcessing.setAsync(PresetSelector::FlagOf(p, Preset::channelAdvancedProcessing));
    PresetSelector::WriteEntries(ch, p, classB, DeviceType() == BaseSessionInfo::Vocalo);
    // Clears any bypass, so the preset's values take effect at once.
    ch.channelBypassProcessing.set(false);
    ch.channelDepth.set(PresetSelector::ShareOf(p, classB ? Preset::depthB : Preset::depthA));
    ch.channelSparkle.set(PresetSelector::ShareOf(p, classB ? Preset::sparkleB : Preset::sparkleA));
    ch.channelPunch.set(PresetSelector::ShareOf(p, classB ? Preset::punchB : Preset::punchA));
    // Marks preset 1 as the channel's current one, matching the preset fetched above.
    ch.channelCurrentFxPreset.set(1);
}
