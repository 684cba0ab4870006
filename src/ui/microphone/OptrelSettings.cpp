/*
 * Binds a row of controls to the record of one microphone. Clicks and sliders write to the record,
 * and the record's change signals redraw the controls, so buttonClicked leaves the buttons' look
 * alone. Links to the record sit in `connections` and are replaced whenever the target moves:
 * OnTargetChanging drops them and OnTargetChanged makes new ones and shows the present values. The
 * links in pageConnections belong to the page itself and last until its destructor.
 */
#include "ui/microphone/OptrelSettings.h"

#include "session/TessivSession.h"
#include "ui/kit/Artwork.h"

OptrelSettings::OptrelSettings(TessivSession& s) : session(s)
{
    usbpage::setUpCaption(padCaption, juce::translate("-6_DB_PAD"));
    usbpage::setUpCaption(levelCaption, juce::translate("INPUT_LEVEL"));
    usbpage::setUpCaption(hpfCaption, juce::translate("HPF"));
    usbpage::setUpCaption(hfBoostCaption, juce::translate("HF_BOOST"));
    usbpage::setUpCaption(directMonitorCaption, juce::translate("DIRECT_MONITOR"));
    level.setDescription(levelCaption.getText());
    directMonitor.setDescription(directMonitorCaption.getText());
    padButton.imageIndentRatio.set(0.19f);
    hfBoostButton.imageIndentRatio.set(0.275f);

    // Filled before anything below walks it: lookAndFeelChanged colours the captions through it
    // and resized, which setSize brings on, lays the row out from it.
    rows = { { &padButton, &padCaption }, { &level, &levelCaption }, { &hpf, &hpfCaption },
             { &hfBoostButton, &hfBoostCaption }, { &directMonitor, &directMonitorCaption } };
    for (auto& [control, caption] : rows)
    {
        addAndMakeVisible(*caption);
        addAndMakeVisible(*control);
    }
    padButton.addListener(this);
    hpf.addListener(this);
    hfBoostButton.addListener(this);

    pageConnections.push_back(target.changing.connect([this](BaseSessionInfo::UID uid) { OnTargetChanging(uid); }));
    pageConnections.push_back(target.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); }));
    // The target is looked up when the level moves, not captured here, so this one link serves
    // whichever microphone is bound at the time. Without gain control there is no gain to work out
    // from the level, and nothing is written.
    pageConnections.push_back(level.level.changed.connect([this](unsigned char value) {
        auto& mic = session.FindDevice(target.get()).info.micLevels[0];
        if (mic.hasGainControl.get())
            mic.gainDb.set(usbpage::levelToGain(value, mic.minGainDb.get(), mic.maxGainDb.get()));
    }));
    // With no device bound, a change of the control stays on the page.
    pageConnections.push_back(directMonitor.enabled.changed.connect([this](bool v) {
        if (target.get() != BaseSessionInfo::noDevice)
            session.FindDevice(target.get()).info.micInput[0].flag.set(v);
    }));
    pageConnections.push_back(directMonitor.level.changed.connect([this](unsigned char v) {
        if (target.get() != BaseSessionInfo::noDevice)
            session.FindDevice(target.get()).info.micInput[0].level.set(v);
    }));

    // Called by hand to give the captions and buttons their first colours and images.
    lookAndFeelChanged();
    setSize(1, usbpage::pageHeight);
}

OptrelSettings::~OptrelSettings()
{
    // Must come before the page links are cleared: it is through them that this change reaches
    // OnTargetChanging, which drops the record links and stops the timer.
    target.set(BaseSessionInfo::noDevice);
    pageConnections.clear();
    stopTimer();
}

void OptrelSettings::lookAndFeelChanged()
{
    for (auto& [control, caption] : rows)
        usbpage::colourCaption(*caption);
    usbpage::colourRowButton(padButton);
    usbpage::colourRowButton(hpf);
    usbpage::colourRowButton(hfBoostButton);

    auto padOff = createArtworkDrawable("pad-off.svg");
    auto padOn = createArtworkDrawable("pad-on.svg");
    // If either drawing cannot be made, the button keeps the images it has.
    if (padOff != nullptr && padOn != nullptr)
    {
        padOff->replaceColour(juce::Colour(0xFF000000), juce::Colour(0xFF656565));
        padOn->replaceColour(juce::Colour(0xFF000000), juce::Colour(0xFF4681CD));
        setButtonImagesRecoloured(padButton, padOff, padOn, {}, {}, {});
    }
    auto boostOff = createArtworkDrawable("hf-boost.svg");
    if (boostOff != nullptr)
    {
        // The copy is taken before recolouring. Once boostOff has its 666666 grey replaced by
        // 848484, a copy of it would have no 666666 left to turn blue, and on would look like off.
        auto boostOn = boostOff->createCopy();
        boostOff->replaceColour(juce::Colour(0xFF666666), juce::Colour(0xFF848484));
        boostOn->replaceColour(juce::Colour(0xFF666666), juce::Colour(0xFF4681CD));
        setButtonImagesRecoloured(hfBoostButton, boostOff, boostOn, {}, {}, {});
    }
}

void OptrelSettings::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(usbpage::backgroundColour));
}

void OptrelSettings::resized()
{
    usbpage::layoutRow(rows, getWidth());
}

void OptrelSettings::OnTargetChanging(BaseSessionInfo::UID)
{
    // A target of another type gets no new timer or links in OnTargetChanged, so the page then
    // stays idle.
    stopTimer();
    for (auto& connection : connections)
        connection.disconnect();
}

void OptrelSettings::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // An open call-out belongs to the microphone the page is leaving, so it is closed before the
    // new values are shown.
    closeCallOutHolding(level.callout);
    closeCallOutHolding(directMonitor.callout);

    if (uid.type == BaseSessionInfo::Optrel)
    {
        auto& info = session.FindDevice(uid).info;
        auto& mic = info.micLevels[0];
        auto& flags = info.optrelInfo;
        connections[0] = flags.modelFlag1.changed.connect([this](bool v) { ShowSwitch(padButton, padCaption, v); });
        // The handler holds a reference into this entry, so the link must not outlive the binding.
        // Gain control is asked for at each change, not once here, because it is a property of its
        // own that can change later.
        connections[1] = mic.gainDb.changed.connect([this, &mic](float gain) {
            if (mic.hasGainControl.get())
                usbpage::showGain(level.level, gain, mic.minGainDb.get(), mic.maxGainDb.get());
        });
        connections[2] = info.hpf[0].changed.connect(
            [this](HighPassFiltrable v) { usbpage::showHighPass(hpf, v, &hpfCaption); });
        connections[3] = flags.modelFlag2.changed.connect([this](bool v) { ShowSwitch(hfBoostButton, hfBoostCaption, v); });
        connections[4] = info.micInput[0].flag.changed.connect([this](bool v) { directMonitor.enabled.set(v); });
        connections[5] = info.micInput[0].level.changed.connect([this](unsigned char v) { directMonitor.level.set(v); });

        // The signals tell of later changes only; these calls show what the record holds now.
        ShowSwitch(padButton, padCaption, flags.modelFlag1.get());
        if (mic.hasGainControl.get())
            usbpage::showGain(level.level, mic.gainDb.get(), mic.minGainDb.get(), mic.maxGainDb.get());
        usbpage::showHighPass(hpf, info.hpf[0].get(), &hpfCaption);
        ShowSwitch(hfBoostButton, hfBoostCaption, flags.modelFlag2.get());
        directMonitor.enabled.set(info.micInput[0].flag.get());
        directMonitor.level.set(info.micInput[0].level.get());
        startTimer(usbpage::sliderTimerMs);
    }
    setBounds(getX(), getY(), 1, usbpage::pageHeight);
}

void OptrelSettings::ShowSwitch(SettingsButton& button, const juce::Label& caption, bool value)
{
    // A notification would count as a click: a pad reported as on would reach buttonClicked, which
    // flips the record, and so would be switched off again.
    button.setToggleState(value, juce::dontSendNotification);
    const auto text = juce::translate(value ? "On" : "Off");
    if (button.getButtonText() != text)
    {
        button.setButtonText(text);
        button.repaint();
    }
    // The description joins the caption with the state, so a screen reader gets both from the
    // button.
    button.setDescription(caption.getText() + " " + text);
}

void OptrelSettings::buttonClicked(juce::Button* button)
{
    // New states are worked out from the record, not from the button, so a click acts on the
    // latest value even if the button has yet to show it.
    auto& info = session.FindDevice(target.get()).info;
    if (button == &padButton)
        info.optrelInfo.modelFlag1.set(!info.optrelInfo.modelFlag1.get());
    else if (button == &hfBoostButton)
        info.optrelInfo.modelFlag2.set(!info.optrelInfo.modelFlag2.get());
    else if (button == &hpf)
        info.hpf[0].set(usbpage::nextHighPass(info.hpf[0].get()));
}

void OptrelSettings::timerCallback()
{
    // Setting the level runs the link made in the constructor, which turns it into a gain. The
    // cast drops the fraction, so 99.7 becomes 99, and the slider's range has to stay within 0 to
    // 255 to fit an unsigned char.
    level.level.set((unsigned char) level.callout.slider.getValue());
    directMonitor.carrySlider();
}
