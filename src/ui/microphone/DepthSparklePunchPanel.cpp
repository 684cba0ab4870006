/*
 * Ties one microphone's processing record to knobs and toggles in both directions. Setting
 * `active` starts it: the panel then follows `target`, and OnTargetChanged connects to the record
 * of a bindable device and loads its present values. A later change in the record runs one of the
 * change handlers, which brings the matching control into line without a notification. Holds and
 * clicks write to the record straight away, while knob values wait for ApplyKnobValues. Those
 * writes find the record through record(), so they go to the microphone that `target` names at
 * that moment.
 */
#include "ui/microphone/DepthSparklePunchPanel.h"

#include "session/Session.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/processing/SorvikDSPPanel.h"

#include <algorithm>

namespace {

std::unique_ptr<juce::Drawable> icon(const char* name)
{
    return createArtworkDrawable(name);
}

// Scales red, green and blue by about 5/7 and keeps alpha. The cast cuts off the fraction, so 0x41
// (65) gives 46 and 0x0a (10) gives 7.
juce::Colour pressedShade(juce::Colour c)
{
    const auto scale = [](juce::uint8 v) { return (juce::uint8) ((float) v * 0.71428573f); };
    return juce::Colour(scale(c.getRed()), scale(c.getGreen()), scale(c.getBlue()), c.getAlpha());
}

} // namespace

DepthSparklePunchPanel::Rotary::Rotary(juce::String n, std::unique_ptr<juce::Drawable> i, int inset,
                                       juce::Point<int> offset)
    : juce::Slider(juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox), name(std::move(n)),
      icon(std::move(i)), iconInset(inset), iconOffset(offset)
{
    // Whole steps from 0 to 100, so a value read back from the knob fits the unsigned char the
    // record holds.
    setRange(0.0, 100.0, 1.0);
    setDescription(name);
}

DepthSparklePunchPanel::Rotary::~Rotary() = default;

void DepthSparklePunchPanel::Rotary::paint(juce::Graphics& g)
{
    paintDomeKnob(g, *this, juce::Colours::white, name, icon.get(), makeAppFont(0, 1.0f), iconInset, iconOffset);
}

DepthSparklePunchPanel::AdvancedButton::AdvancedButton() : OwnerToggledButton(juce::translate("Advanced")) {}

void DepthSparklePunchPanel::AdvancedButton::paintButton(juce::Graphics& g, bool, bool down)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    auto top = juce::Colour(0xff414141u), bottom = juce::Colour(0xff0a0a0au);
    if (down)
    {
        top = pressedShade(top);
        bottom = pressedShade(bottom);
    }
    juce::Path face;
    // The four flags round the two lower corners only, since the bar closes the bottom edge of the
    // panel and the header in paint() rounds the upper ones.
    face.addRoundedRectangle(0.0f, 0.0f, w, h, 4.6f, 4.6f, false, false, true, true);
    g.setGradientFill(juce::ColourGradient(top, 0.0f, 0.0f, bottom, 0.0f, h, false));
    g.fillPath(face);
    g.setColour(juce::Colours::white);
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(25.0f));
    g.drawText(juce::translate("Advanced"), getLocalBounds(), juce::Justification::centred, true);
    // The lamp's place is fixed and does not follow the width: it covers x 302 to 312, so the bar
    // must be at least 312 wide to show all of it.
    const juce::Rectangle<float> dot(302.0f, 23.0f, 10.0f, 10.0f);
    if (getToggleState())
    {
        juce::Path lamp;
        lamp.addEllipse(dot);
        // The glow is drawn before the dot, which then covers its middle and leaves only the
        // blurred rim around it.
        juce::DropShadow(juce::Colour(0x9924ff00u), 4, {}).drawForPath(g, lamp);
        g.setColour(juce::Colour(0xff24ff00u));
    }
    else
        g.setColour(juce::Colour(0xff000000u));
    g.fillEllipse(dot);
}

// Only builds and wires the controls. No device is bound here: `active` starts false, and the
// connection made at the end binds one when it turns true.
DepthSparklePunchPanel::DepthSparklePunchPanel(Session& s)
    : session(s), depthKnob(juce::translate("Depth"), icon("dsp-depth.svg"), 0, { 0, -5 }),
      sparkleKnob(juce::translate("Sparkle"), icon("dsp-sparkle.svg"), 5),
      punchKnob(juce::translate("Punch"), icon("dsp-punch.svg"), 5),
      compressorToggle(icon("block-compressor.svg"), 2), noiseGateToggle(icon("block-noise-gate.svg"), 4),
      highPassToggle(icon("block-high-pass.svg"), 5), lumexaToggle(icon("block-lumexa.svg"), 2),
      dunvexToggle(icon("block-dunvex.svg"), 2), processingToggle(nullptr, 0)
{
    // A click must not flip the bar by itself, because turning Advanced off waits for an answer.
    // OnAdvancedChanged sets the state once the record has changed.
    advancedButton.setClickingTogglesState(false);
    advancedButton.addListener(this);
    addAndMakeVisible(advancedButton);
    for (auto* knob : { &depthKnob, &sparkleKnob, &punchKnob })
        addAndMakeVisible(*knob);
    // Pairs each toggle with its spoken name and the panel a tap opens. LUMEXA and DUNVEX share
    // the Exciter panel, yet their holds below switch two separate blocks.
    const struct
    {
        ToggleWithHold& toggle;
        const char* name;
        InputProcessingPanel::PanelID panel;
    } blocks[] = { { compressorToggle, "Compressor", InputProcessingPanel::Compressor },
                   { noiseGateToggle, "Noise Gate", InputProcessingPanel::NoiseGate },
                   { highPassToggle, "High-Pass Filter", InputProcessingPanel::HighPass },
                   { lumexaToggle, "LUMEXA", InputProcessingPanel::Exciter },
                   { dunvexToggle, "DUNVEX", InputProcessingPanel::Exciter } };
    for (const auto& block : blocks)
    {
        block.toggle.setDescription(juce::translate(block.name));
        addAndMakeVisible(block.toggle);
        // The panel id is copied into the handler, because `blocks` is gone when the constructor
        // returns and a reference into it would dangle.
        toggleConnections.emplace_back(
            block.toggle.tapped.connect([this, panel = block.panel] { currentPanel.set(panel); }));
    }
    // The hold handlers call record() when the hold happens, not now, so they stay right after
    // `target` moves to another microphone.
    toggleConnections.emplace_back(compressorToggle.held.connect([this] { flipBlock(record().fx[0].compressor); }));
    toggleConnections.emplace_back(noiseGateToggle.held.connect([this] { flipBlock(record().fx[0].noiseGate); }));
    toggleConnections.emplace_back(lumexaToggle.held.connect([this] { flipBlock(record().fx[0].exciter); }));
    toggleConnections.emplace_back(dunvexToggle.held.connect([this] { flipBlock(record().fx[0].bassEnhancer); }));
    // The high-pass filter has a setting instead of an enabled flag, so a hold goes to off from
    // either setting and from off to low. The earlier setting is not remembered: a filter on high
    // goes to off with one hold and to low with the next.
    toggleConnections.emplace_back(highPassToggle.held.connect([this] {
        auto& hpf = record().hpf[0];
        hpf.set(hpf.get() == HighPassFiltrable::off ? HighPassFiltrable::low : HighPassFiltrable::off);
    }));
    processingToggle.setDescription(juce::translate("Processing"));
    addAndMakeVisible(processingToggle);
    // This switch works through the ordinary button listener and buttonClicked, not through the
    // tapped and held signals the block toggles use.
    processingToggle.addListener(this);
    processingLabel.setText(juce::translate("Processing"), juce::dontSendNotification);
    processingLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(21.0f));
    processingLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible(processingLabel);

    // Connecting reports later changes only, so the present target is passed on by hand right
    // after. Going inactive does the reverse: the target is let go first, then noDevice makes
    // OnTargetChanged drop the device connections.
    activeConnection = active.changed.connect([this](bool a) {
        if (a)
        {
            targetConnection = target.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); });
            OnTargetChanged(target.get());
        }
        else
        {
            targetConnection.disconnect();
            OnTargetChanged(BaseSessionInfo::noDevice);
        }
    });
}

// The connections end while the knobs and toggles their handlers use still exist. `active` goes
// first, so that it can no longer connect `target` again.
DepthSparklePunchPanel::~DepthSparklePunchPanel()
{
    activeConnection.disconnect();
    targetConnection.disconnect();
    for (auto& c : deviceConnections)
        c.disconnect();
    toggleConnections.clear();
}

// OnTargetChanged binds nothing for a device of another type, so a new type has to be added here
// before the panel reacts to it.
bool DepthSparklePunchPanel::isBindable(std::int32_t type)
{
    return type == BaseSessionInfo::Vocalo || type == BaseSessionInfo::Casko || type == BaseSessionInfo::FeldoFifthGen;
}

inline SessionInfo& DepthSparklePunchPanel::record()
{
    // The registry holds a device in one entry at most and never moves its entries: while the
    // entry bound to still holds the microphone, it is the one a look-up would find.
    const auto uid = target.get();
    // The uid is compared as well as the pointer, because an entry can come to hold something else
    // while `bound` still points at it.
    if (bound != nullptr && bound->uid == uid) [[likely]]
        return *bound;
    // Also the way taken while the panel is inactive, since `bound` is null then.
    return session.FindDevice(uid).info;
}

// Works on a copy and stores the whole parameter set again, so the block's other values stay as
// they were and the change passes through set().
template <typename Params>
void DepthSparklePunchPanel::flipBlock(Property_Base<Params>& block)
{
    auto p = block.get();
    p.enabled = ! p.enabled;
    block.set(p);
}

// Taking the toggle by reference into a posted call is sound because it is a member of this panel,
// and runForComponent drops the call once the panel has gone.
void DepthSparklePunchPanel::showToggle(ToggleWithHold& toggle, bool on)
{
    runForComponent(self, [&toggle, on] { toggle.setToggleState(on, juce::dontSendNotification); });
}

// Moves the device connections from the old microphone to the new one. It sets the knobs directly,
// without runForComponent, so it has to run on the message thread.
void DepthSparklePunchPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // The old connections go before anything else, also when the new target cannot be bound;
    // otherwise the previous microphone would keep moving these controls. After such a target the
    // controls keep the last values they showed.
    for (auto& c : deviceConnections)
        c.disconnect();
    bound = nullptr;
    if (! isBindable(uid.type))
        return;
    auto& info = session.FindDevice(uid).info;
    bound = &info;
    auto& dsp = info.dsp;
    // Slots 0 to 4 hold the chain's own values, 5 to 8 the blocks and 9 the high-pass filter. A
    // further connection needs a larger array.
    deviceConnections[0] = dsp.depth.changed.connect([this](unsigned char v) { OnDepthChanged(v); });
    deviceConnections[1] = dsp.sparkle.changed.connect([this](unsigned char v) { OnSparkleChanged(v); });
    deviceConnections[2] = dsp.punch.changed.connect([this](unsigned char v) { OnPunchChanged(v); });
    deviceConnections[3] = dsp.advanced.changed.connect([this](bool a) { OnAdvancedChanged(a); });
    deviceConnections[4] = dsp.processing.changed.connect([this](bool p) { OnProcessingChanged(p); });
    // Values are read after their connections are made, here and below, so a change in between is
    // still reported instead of being missed.
    depthKnob.setValue(dsp.depth.get(), juce::dontSendNotification);
    sparkleKnob.setValue(dsp.sparkle.get(), juce::dontSendNotification);
    punchKnob.setValue(dsp.punch.get(), juce::dontSendNotification);
    OnAdvancedChanged(dsp.advanced.get());
    OnProcessingChanged(dsp.processing.get());
    auto& fx = info.fx[0];
    deviceConnections[5] = fx.compressor.changed.connect([this](const CompressorParams& c) { OnCompressorChanged(c); });
    deviceConnections[6] = fx.noiseGate.changed.connect([this](const NoiseGateParams& g) { OnNoiseGateChanged(g); });
    deviceConnections[7] = fx.exciter.changed.connect([this](const LumexaParams& p) { OnLumexaChanged(p); });
    deviceConnections[8] = fx.bassEnhancer.changed.connect([this](const DunvexParams& p) { OnDunvexChanged(p); });
    OnCompressorChanged(fx.compressor.get());
    OnNoiseGateChanged(fx.noiseGate.get());
    OnLumexaChanged(fx.exciter.get());
    OnDunvexChanged(fx.bassEnhancer.get());
    deviceConnections[9] = info.hpf[0].changed.connect([this](HighPassFiltrable v) { OnHighPassChanged(v); });
    OnHighPassChanged(info.hpf[0].get());
}

void DepthSparklePunchPanel::OnDepthChanged(unsigned char v)
{
    // The value came from the record, so the slider's listeners are not told of it as if the user
    // had turned the knob.
    runForComponent(self, [this, v] { depthKnob.setValue(v, juce::dontSendNotification); });
}

void DepthSparklePunchPanel::OnSparkleChanged(unsigned char v)
{
    runForComponent(self, [this, v] { sparkleKnob.setValue(v, juce::dontSendNotification); });
}

void DepthSparklePunchPanel::OnPunchChanged(unsigned char v)
{
    runForComponent(self, [this, v] { punchKnob.setValue(v, juce::dontSendNotification); });
}

// Knobs and toggles lie over the same area, so exactly one group is made visible. The flag is
// stored before repaint() because paint() decides from it whether to draw the plate behind the
// lower toggles.
void DepthSparklePunchPanel::OnAdvancedChanged(bool a)
{
    runForComponent(self, [this, a] {
        advancedIsShown = a;
        for (auto* knob : { &depthKnob, &sparkleKnob, &punchKnob })
            knob->setVisible(! a);
        for (auto* toggle : { &compressorToggle, &noiseGateToggle, &highPassToggle, &lumexaToggle, &dunvexToggle })
            toggle->setVisible(a);
        advancedButton.setToggleState(a, juce::dontSendNotification);
        repaint();
    });
}

void DepthSparklePunchPanel::OnProcessingChanged(bool p)
{
    runForComponent(self, [this, p] {
        // The processing switch and the Advanced bar are left out of this list on purpose of use:
        // the switch must stay clickable to turn the chain on again.
        for (juce::Component* c : std::initializer_list<juce::Component*> {
                 &depthKnob, &sparkleKnob, &punchKnob, &compressorToggle, &noiseGateToggle, &highPassToggle,
                 &lumexaToggle, &dunvexToggle })
        {
            c->setEnabled(p);
            // Dimmed controls are drawn at 128/255, about half opacity.
            c->setAlpha(p ? 1.0f : 128.0f / 255.0f);
        }
        processingToggle.setToggleState(p, juce::dontSendNotification);
    });
}

void DepthSparklePunchPanel::OnCompressorChanged(const CompressorParams& c)
{
    showToggle(compressorToggle, c.enabled);
}

void DepthSparklePunchPanel::OnNoiseGateChanged(const NoiseGateParams& g)
{
    showToggle(noiseGateToggle, g.enabled);
}

void DepthSparklePunchPanel::OnLumexaChanged(const LumexaParams& p)
{
    showToggle(lumexaToggle, p.enabled);
}

void DepthSparklePunchPanel::OnDunvexChanged(const DunvexParams& p)
{
    showToggle(dunvexToggle, p.enabled);
}

void DepthSparklePunchPanel::OnHighPassChanged(HighPassFiltrable v)
{
    // Both low and high light the toggle; which of the two is set shows only on the filter's own
    // panel.
    showToggle(highPassToggle, v != HighPassFiltrable::off);
}

void DepthSparklePunchPanel::ApplyKnobValues()
{
    auto& dsp = record().dsp;
    // Rounds to the nearest whole number and clamps before the cast, so the result is a byte from
    // 0 to 100 and can never wrap round.
    const auto whole = [](const Rotary& k) { return (unsigned char) std::clamp(juce::roundToInt(k.getValue()), 0, 100); };
    dsp.depth.set(whole(depthKnob));
    dsp.sparkle.set(whole(sparkleKnob));
    dsp.punch.set(whole(punchKnob));
}

// Compares with the record, not with the buttons' own states, so a click acts on what the
// microphone is set to.
void DepthSparklePunchPanel::buttonClicked(juce::Button* b)
{
    auto& dsp = record().dsp;
    if (b == &advancedButton)
    {
        // Turning Advanced on resets nothing and needs no question.
        if (! dsp.advanced.get())
        {
            dsp.advanced.set(true);
            return;
        }
        // Raised before the box opens and lowered in its callback, as the call below returns at
        // once and does not wait for the answer.
        confirmationShowing.set(true);
        juce::AlertWindow::showOkCancelBox(
            juce::MessageBoxIconType::NoIcon, juce::translate("Disabling Advanced"),
            juce::translate("All parameters will be reset."), juce::translate("CANCEL"), juce::translate("Continue"),
            getParentComponent(),
            juce::ModalCallbackFunction::create([safe = juce::Component::SafePointer<DepthSparklePunchPanel>(this)](int result) {
                // The panel may be deleted while the box is open; the safe pointer is null then
                // and there is nothing left to update.
                if (safe == nullptr)
                    return;
                if (result != 0)
                    safe->record().dsp.advanced.set(false);
                safe->confirmationShowing.set(false);
            }));
    }
    else if (b == &processingToggle)
        dsp.processing.set(! dsp.processing.get());
}

void DepthSparklePunchPanel::resized()
{
    const int w = getWidth();
    depthKnob.setBounds(45, 100, 68, 92);
    sparkleKnob.setBounds(143, 100, 68, 92);
    punchKnob.setBounds(250, 100, 68, 92);
    compressorToggle.setBounds(29, 63, 60, 60);
    noiseGateToggle.setBounds(141, 63, 60, 60);
    highPassToggle.setBounds(255, 63, 60, 60);
    lumexaToggle.setBounds(88, 144, 60, 60);
    dunvexToggle.setBounds(197, 144, 60, 60);
    // `l` is the left margin and `c` the switch's cell, both shrinking on a narrow panel. With a
    // width of 346 they are 100 and 30, so the switch sits at 100 and the label takes 130 to 346.
    // With 110 the cell is 10 wide, the switch moves to 90 to stay centred on it, and the label
    // gets no width.
    const int l = std::min(w, 100), c = std::min(w - l, 30);
    processingToggle.setBounds(l - (30 - c) / 2, 224, 30, 30);
    processingLabel.setBounds(l + c, 211, w - l - c, 53);
    advancedButton.setBounds(0, 263, w, 53);
}

void DepthSparklePunchPanel::paint(juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // The header is 46 high, or the whole panel if that is lower, which keeps the height of the
    // body below from turning negative.
    const float hh = std::min(h, 46.0f);
    juce::Path header;
    header.addRoundedRectangle(0.0f, -0.5f, std::max(w, 0.0f), std::max(hh + 1.0f, 0.0f), 4.6f, 4.6f, true, true,
                               false, false);
    g.setGradientFill(
        juce::ColourGradient(juce::Colour(0xff414141u), 0.0f, -0.5f, juce::Colour(0xff0a0a0au), 0.0f, hh + 0.5f, false));
    g.fillPath(header);
    g.setColour(juce::Colours::white);
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(21.0f));
    g.drawText(juce::translate("Processing"), juce::Rectangle<float>(0.0f, -0.5f, w, hh + 1.0f),
               juce::Justification::centred, true);
    g.setColour(juce::Colour(0xff000000u));
    // With a height of 316 the body covers y 46 to 264 and so reaches one pixel under the Advanced
    // bar, which starts at 263.
    g.fillRect(0.0f, hh, w, std::min(h - hh, 218.0f));
    if (advancedIsShown)
    {
        g.setColour(juce::Colour(0xff202020u));
        // Runs from y 131 to 216, behind the lower row of toggles, which occupies 144 to 204.
        g.fillRoundedRectangle(19.0f, 131.0f, 308.0f, 85.0f, 7.0f);
    }
}
