/*
 * Lets the user set one microphone's input gain and high-pass filter and switch its four
 * processing blocks, each of which restarts from fixed values when clicked. A click writes to the
 * record in fx[0], and the record's change signal calls ShowBlock, so the buttons follow the
 * record. OnTargetChanging and OnTargetChanged drop and remake the record links as the target
 * moves. A handled click also calls settingsChanged, and saveRequested leads to SaveToDevice.
 */
#include "ui/microphone/OrvinSettings.h"

#include "session/TessivSession.h"
#include "ui/kit/Artwork.h"

namespace {

// One drawing serves both states of its block: ShowBlock recolours it when the block is on.
constexpr const char* noiseGateIcon = "block-noise-gate.svg";
constexpr const char* compressorIcon = "block-compressor.svg";
constexpr const char* lumexaIcon = "block-lumexa.svg";
constexpr const char* dunvexIcon = "block-dunvex.svg";

// The values a block starts from when it is switched; its switch and what is not listed stay.
NoiseGateParams withStartValues(NoiseGateParams p)
{
    p.threshold = -40.0f;
    p.attack = 30.0f;
    p.hold = 0.05f;
    p.release = 0.2f;
    p.range = -9.0f;
    p.hysteresis = 0.2f;
    return p;
}

CompressorParams withStartValues(CompressorParams p)
{
    // Only the kind the page knows; another kind is switched with its own values.
    if (p.kind == 2)
    {
        p.threshold = -25.0f;
        p.ratio = 2.0f;
        p.attack = 0.7f;
        p.release = 21.0f;
        p.gain = 3.0f;
    }
    return p;
}

// auxValue is set here as well, though this page has no control for it; only the switch is carried
// over.
LumexaParams withStartValues(LumexaParams p)
{
    p.harmonics = 85.0f;
    p.tune = 3500.0f;
    p.auxValue = 200.0f;
    return p;
}

DunvexParams withStartValues(DunvexParams p)
{
    p.drive = 80.0f;
    p.tune = 90.0f;
    p.auxValue = 110.0f;
    return p;
}

// Loads the start values and then flips the switch, in two writes. An exciter that is off with
// harmonics 40 and tune 1000 first becomes 85 and 3500, still off, and then goes on. The same
// happens when switching off, so the listed values do not survive a click either way. A new block
// type needs its own withStartValues and an `enabled` field.
template <typename Params>
void switchBlock(Property_Base<Params>& block)
{
    block.set(withStartValues(block.get()));
    // Read again after the first write, so that the flip builds on what the property holds by
    // then.
    auto flipped = block.get();
    flipped.enabled = ! flipped.enabled;
    block.set(flipped);
}

} // namespace

OrvinSettings::OrvinSettings(TessivSession& s) : session(s)
{
    usbpage::setUpCaption(levelCaption, juce::translate("INPUT_LEVEL"));
    usbpage::setUpCaption(hpfCaption, juce::translate("HPF"));
    usbpage::setUpCaption(noiseGateCaption, juce::translate("NOISE_GATE"));
    usbpage::setUpCaption(compressorCaption, juce::translate("COMPRESSOR"));
    usbpage::setUpCaption(lumexaCaption, juce::translate("LUMEXA"));
    usbpage::setUpCaption(dunvexCaption, juce::translate("DUNVEX"));

    rows = { { &level, &levelCaption },         { &hpf, &hpfCaption },
             { &noiseGateButton, &noiseGateCaption }, { &compressorButton, &compressorCaption },
             { &lumexaButton, &lumexaCaption },   { &dunvexButton, &dunvexCaption } };
    // Takes the caption texts as they are now, so the captions have to be set up before this loop.
    for (auto& [control, caption] : rows)
        control->setDescription(caption->getText());
    noiseGateButton.imageIndentRatio.set(0.2f);
    compressorButton.imageIndentRatio.set(0.15f);
    lumexaButton.imageIndentRatio.set(0.2f);
    dunvexButton.imageIndentRatio.set(0.2f);
    for (auto& [control, caption] : rows)
    {
        addAndMakeVisible(*caption);
        addAndMakeVisible(*control);
    }
    // The casts give the list one pointer type, since the filter control and the block buttons are
    // of different classes. The level control is left out because it reports through its `level`
    // property instead of clicks.
    for (juce::Button* button : { (juce::Button*) &hpf, (juce::Button*) &noiseGateButton,
                                  (juce::Button*) &compressorButton, (juce::Button*) &lumexaButton,
                                  (juce::Button*) &dunvexButton })
        button->addListener(this);

    pageConnections.push_back(target.changing.connect([this](BaseSessionInfo::UID uid) { OnTargetChanging(uid); }));
    pageConnections.push_back(target.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); }));
    // The level is turned into a gain between the microphone's own minimum and maximum, read at
    // the time of the move, so a range that changes later is respected.
    pageConnections.push_back(level.level.changed.connect([this](unsigned char value) {
        auto& mic = session.FindDevice(target.get()).info.micLevels[0];
        if (mic.hasGainControl.get())
            mic.gainDb.set(usbpage::levelToGain(value, mic.minGainDb.get(), mic.maxGainDb.get()));
    }));
    pageConnections.push_back(saveRequested.connect([this] { SaveToDevice(); }));

    lookAndFeelChanged();
    setSize(1, usbpage::pageHeight);
}

OrvinSettings::~OrvinSettings()
{
    // Unbinds while the page links still work, so that OnTargetChanging gets to drop the record
    // links; cleared first, they would carry nothing.
    target.set(BaseSessionInfo::noDevice);
    pageConnections.clear();
    stopTimer();
}

void OrvinSettings::lookAndFeelChanged()
{
    for (auto& [control, caption] : rows)
        usbpage::colourCaption(*caption);
    for (ColouredDrawableButton* button : { (ColouredDrawableButton*) &hpf, (ColouredDrawableButton*) &noiseGateButton,
                                            (ColouredDrawableButton*) &compressorButton,
                                            (ColouredDrawableButton*) &lumexaButton,
                                            (ColouredDrawableButton*) &dunvexButton })
        usbpage::colourRowButton(*button);
}

void OrvinSettings::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(usbpage::backgroundColour));
}

void OrvinSettings::resized()
{
    usbpage::layoutRow(rows, getWidth());
}

void OrvinSettings::OnTargetChanging(BaseSessionInfo::UID)
{
    // Stopped so that the slider's position is not carried on into whatever the page is bound to
    // next; OnTargetChanged starts the timer again only for an Orvin entry.
    stopTimer();
    for (auto& connection : connections)
        connection.disconnect();
}

void OrvinSettings::OnTargetChanged(BaseSessionInfo::UID uid)
{
    closeCallOutHolding(level.callout);

    if (uid.type == BaseSessionInfo::Orvin)
    {
        auto& info = session.FindDevice(uid).info;
        auto& mic = info.micLevels[0];
        auto& fx = info.fx[0];
        // `mic` is captured by reference and belongs to this entry, which is why the link is cut
        // before the target moves on.
        connections[0] = mic.gainDb.changed.connect([this, &mic](float gain) {
            if (mic.hasGainControl.get())
                usbpage::showGain(level.level, gain, mic.minGainDb.get(), mic.maxGainDb.get());
        });
        connections[1] = info.hpf[0].changed.connect([this](HighPassFiltrable v) { usbpage::showHighPass(hpf, v, nullptr); });
        // The last argument is false for the noise gate alone: its toggle state is left untouched,
        // and it shows on and off by text and icon colour. The first showing below has to pass the
        // same value.
        connections[2] = fx.noiseGate.changed.connect(
            [this](const NoiseGateParams& p) { ShowBlock(noiseGateButton, noiseGateIcon, p.enabled, false); });
        connections[3] = fx.compressor.changed.connect(
            [this](const CompressorParams& p) { ShowBlock(compressorButton, compressorIcon, p.enabled, true); });
        connections[4] = fx.exciter.changed.connect(
            [this](const LumexaParams& p) { ShowBlock(lumexaButton, lumexaIcon, p.enabled, true); });
        connections[5] = fx.bassEnhancer.changed.connect(
            [this](const DunvexParams& p) { ShowBlock(dunvexButton, dunvexIcon, p.enabled, true); });

        // From here the present values are shown once, as the links above report only what changes
        // from now on.
        if (mic.hasGainControl.get())
            usbpage::showGain(level.level, mic.gainDb.get(), mic.minGainDb.get(), mic.maxGainDb.get());
        usbpage::showHighPass(hpf, info.hpf[0].get(), nullptr);
        ShowBlock(noiseGateButton, noiseGateIcon, fx.noiseGate.get().enabled, false);
        ShowBlock(compressorButton, compressorIcon, fx.compressor.get().enabled, true);
        ShowBlock(lumexaButton, lumexaIcon, fx.exciter.get().enabled, true);
        ShowBlock(dunvexButton, dunvexIcon, fx.bassEnhancer.get().enabled, true);
        startTimer(usbpage::sliderTimerMs);
    }
    setBounds(getX(), getY(), 1, usbpage::pageHeight);
}

void OrvinSettings::ShowBlock(SettingsButton& button, const char* iconName, bool enabled, bool showToggle)
{
    // "ON" has no entry of its own in the text table and shows as it stands; looked up, it
    // would find "On" (the table's keys are matched without regard to case).
    const auto text = enabled ? juce::String("ON") : juce::translate("OFF");
    if (button.getButtonText() != text)
    {
        button.setButtonText(text);
        button.repaint();
    }
    // Sent without notification, since a notification would arrive as a click and make switchBlock
    // flip the block again.
    if (showToggle)
        button.setToggleState(enabled, juce::dontSendNotification);
    // Made afresh at each call, because the recolouring below changes the drawing itself. If it
    // cannot be made, text and toggle state are already right and the old images stay.
    auto off = createArtworkDrawable(iconName);
    if (off == nullptr)
        return;
    // Recoloured before the copy is taken, so both images carry the colour of the present state.
    // The icon is then right whichever one the button draws, which the noise gate relies on, as
    // its toggle state is not set here.
    if (enabled)
        off->replaceColour(juce::Colour(0xFFFFFFFF), juce::Colour(0xFF4681CD));
    auto on = off->createCopy();
    setButtonImagesRecoloured(button, off, on, {}, {}, {});
}

void OrvinSettings::buttonClicked(juce::Button* button)
{
    auto& info = session.FindDevice(target.get()).info;
    auto& fx = info.fx[0];
    // The filter steps to its next setting, while a block is reset and flipped; the buttons
    // themselves change when the record's signal comes back.
    if (button == &hpf)
        info.hpf[0].set(usbpage::nextHighPass(info.hpf[0].get()));
    else if (button == &noiseGateButton)
        switchBlock(fx.noiseGate);
    else if (button == &compressorButton)
        switchBlock(fx.compressor);
    else if (button == &lumexaButton)
        switchBlock(fx.exciter);
    else if (button == &dunvexButton)
        switchBlock(fx.bassEnhancer);
    else
        return;
    // Reached only when one of the five buttons was handled, and after its record is written, so a
    // listener that reads the record finds the new values. Gain moves do not pass through here.
    settingsChanged();
}

void OrvinSettings::SaveToDevice()
{
    // The entry is looked up when the save is asked for, so the request goes to the microphone
    // bound at that moment.
    session.FindDevice(target.get()).info.orvinInfo.requestSignal();
}

void OrvinSettings::timerCallback()
{
    // Carries the slider to the gain by way of the level link from the constructor. The value is
    // cut to a whole number, so the slider must stay within 0 to 255.
    level.level.set((unsigned char) level.callout.slider.getValue());
}
