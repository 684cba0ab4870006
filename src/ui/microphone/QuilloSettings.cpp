#include "ui/microphone/QuilloSettings.h"

#include "session/TessivSession.h"
#include "ui/kit/Artwork.h"

namespace {

constexpr auto quilloType = BaseSessionInfo::Quillo;

// The icon and text key of a channel mode; an unknown mode has neither.
std::pair<const char*, const char*> channelModeLook(Quillo::ChannelModeType mode)
{
    switch ((int) mode)
    {
        case 0: return { "channel-merged.svg", "MERGED" };
        case 1: return { "channel-split.svg", "SPLIT" };
        case 2: return { "channel-split.svg", "STEREO_INPUT_1" };
        default: return { nullptr, nullptr };
    }
}

} // namespace

QuilloSettings::QuilloSettings(TessivSession& s) : session(s)
{
    usbpage::setUpCaption(modeCaption, juce::translate("Mode"));
    usbpage::setUpCaption(level1Caption, juce::translate("INPUT_LEVEL") + " 1");
    usbpage::setUpCaption(level2Caption, juce::translate("INPUT_LEVEL") + " 2");
    usbpage::setUpCaption(hpf1Caption, juce::translate("HPF1"));
    usbpage::setUpCaption(hpf2Caption, juce::translate("HPF2"));
    usbpage::setUpCaption(directMonitorCaption, juce::translate("DIRECT_MONITOR"));
    level1.setDescription(level1Caption.getText());
    level2.setDescription(level2Caption.getText());
    directMonitor.setDescription(directMonitorCaption.getText());

    rows = { { &modeButton, &modeCaption }, { &level1, &level1Caption }, { &level2, &level2Caption },
             { &hpf1, &hpf1Caption }, { &hpf2, &hpf2Caption }, { &directMonitor, &directMonitorCaption } };
    for (auto& [control, caption] : rows)
    {
        addAndMakeVisible(*caption);
        addAndMakeVisible(*control);
    }
    modeButton.addListener(this);
    hpf1.addListener(this);
    hpf2.addListener(this);

    pageConnections.push_back(target.changing.connect([this](BaseSessionInfo::UID uid) { OnTargetChanging(uid); }));
    pageConnections.push_back(target.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); }));
    pageConnections.push_back(level1.level.changed.connect([this](unsigned char level) {
        auto& mic = session.FindDevice(target.get()).info.micLevels[0];
        if (mic.hasGainControl.get())
            mic.gainDb.set(usbpage::levelToGain(level, mic.minGainDb.get(), mic.maxGainDb.get()));
    }));
    pageConnections.push_back(level2.level.changed.connect([this](unsigned char level) {
        auto& mic = session.FindDevice(target.get()).info.micLevels[1];
        if (mic.hasGainControl.get())
            mic.gainDb.set(usbpage::levelToGain(level, mic.minGainDb.get(), mic.maxGainDb.get()));
    }));
    pageConnections.push_back(directMonitor.enabled.changed.connect([this](bool v) { OnDirectMonitorEnabledChanged(v); }));
    pageConnections.push_back(directMonitor.level.changed.connect([this](unsigned char v) { OnDirectMonitorLevelChanged(v); }));

    lookAndFeelChanged();
    setSize(1, usbpage::pageHeight);
}

QuilloSettings::~QuilloSettings()
{
    target.set(BaseSessionInfo::noDevice);
    RemoveLevelLink();
    pageConnections.clear();
    stopTimer();
}

void QuilloSettings::lookAndFeelChanged()
{
    for (auto& [control, caption] : rows)
        usbpage::colourCaption(*caption);
    usbpage::colourRowButton(modeButton);
    usbpage::colourRowButton(hpf1);
    usbpage::colourRowButton(hpf2);
}

void QuilloSettings::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(usbpage::backgroundColour));
}

void QuilloSettings::resized()
{
    usbpage::layoutRow(rows, getWidth());
}

void QuilloSettings::OnTargetChanging(BaseSessionInfo::UID)
{
    stopTimer();
    for (auto& connection : connections)
        connection.disconnect();
    RemoveLevelLink();
}

void QuilloSettings::OnTargetChanged(BaseSessionInfo::UID uid)
{
    closeCallOutHolding(level1.callout);
    closeCallOutHolding(level2.callout);
    closeCallOutHolding(directMonitor.callout);

    if (uid.type == quilloType)
    {
        auto& info = session.FindDevice(uid).info;
        auto& mic1 = info.micLevels[0];
        auto& mic2 = info.micLevels[1];
        connections[0] = info.quilloInfo.channelMode.changed.connect(
            [this](Quillo::ChannelModeType mode) { OnChannelModeChanged(mode); });
        connections[1] = mic1.gainDb.changed.connect([this, &mic1](float gain) {
            if (mic1.hasGainControl.get())
                usbpage::showGain(level1.level, gain, mic1.minGainDb.get(), mic1.maxGainDb.get());
        });
        connections[2] = mic2.gainDb.changed.connect([this, &mic2](float gain) {
            if (mic2.hasGainControl.get())
                usbpage::showGain(level2.level, gain, mic2.minGainDb.get(), mic2.maxGainDb.get());
        });
        connections[3] = info.hpf[0].changed.connect([this](HighPassFiltrable v) { ShowHighPass(v, 0); });
        connections[4] = info.hpf[1].changed.connect([this](HighPassFiltrable v) { ShowHighPass(v, 1); });
        connections[5] = info.micInput[0].flag.changed.connect([this](bool v) { OnDeviceDirectMonitorEnabledChanged(v); });
        connections[6] = info.micInput[0].level.changed.connect(
            [this](unsigned char v) { OnDeviceDirectMonitorLevelChanged(v); });

        OnChannelModeChanged(info.quilloInfo.channelMode.get());
        if (mic1.hasGainControl.get())
            usbpage::showGain(level1.level, mic1.gainDb.get(), mic1.minGainDb.get(), mic1.maxGainDb.get());
        if (mic2.hasGainControl.get())
            usbpage::showGain(level2.level, mic2.gainDb.get(), mic2.minGainDb.get(), mic2.maxGainDb.get());
        ShowHighPass(info.hpf[0].get(), 0);
        ShowHighPass(info.hpf[1].get(), 1);
        OnDeviceDirectMonitorEnabledChanged(info.micInput[0].flag.get());
        OnDeviceDirectMonitorLevelChanged(info.micInput[0].level.get());
        startTimer(usbpage::sliderTimerMs);
    }
    setBounds(getX(), getY(), 1, usbpage::pageHeight);
}

void QuilloSettings::OnChannelModeChanged(Quillo::ChannelModeType mode)
{
    const auto [iconName, key] = channelModeLook(mode);
    if (iconName != nullptr)
    {
        auto off = createArtworkDrawable(iconName);
        if (off != nullptr)
        {
            auto on = off->createCopy();
            setButtonImagesRecoloured(modeButton, off, on, {}, {}, {});
        }
    }
    const auto text = key != nullptr ? juce::translate(key) : juce::String();
    if (modeButton.getButtonText() != text)
    {
        modeButton.setButtonText(text);
        modeButton.repaint();
    }
    modeButton.setDescription(modeCaption.getText() + " " + text);

    const bool stereo = (int) mode == 2;
    for (juce::Component* c : { (juce::Component*) &level2, (juce::Component*) &level2Caption,
                                (juce::Component*) &hpf2, (juce::Component*) &hpf2Caption })
        c->setAlpha(stereo ? 127.0f / 255.0f : 1.0f);
    level2.setEnabled(!stereo);
    hpf2.setEnabled(!stereo);

    RemoveLevelLink();
    if (stereo)
    {
        level2.level.set(level1.level.get());
        levelLink[0] = level1.level.changed.connect([this](unsigned char v) { level2.level.set(v); });
        levelLink[1] = level2.level.changed.connect([this](unsigned char v) { level1.level.setAlways(v); });
    }
}

void QuilloSettings::RemoveLevelLink()
{
    for (auto& link : levelLink)
        link.disconnect();
}

void QuilloSettings::ShowHighPass(HighPassFiltrable value, int input)
{
    if (input == 0)
        usbpage::showHighPass(hpf1, value, &hpf1Caption);
    else
        usbpage::showHighPass(hpf2, value, &hpf2Caption);
}

void QuilloSettings::buttonClicked(juce::Button* button)
{
    auto& info = session.FindDevice(target.get()).info;
    if (button == &modeButton)
    {
        const int m = (int) info.quilloInfo.channelMode.get();
        info.quilloInfo.channelMode.set(Quillo::ChannelModeType(m >= 0 && m < 2 ? m + 1 : 0));
    }
    else if (button == &hpf1 || button == &hpf2)
    {
        auto& hpf = info.hpf[button == &hpf1 ? 0 : 1];
        hpf.set(usbpage::nextHighPass(hpf.get()));
    }
}

void QuilloSettings::OnDirectMonitorEnabledChanged(bool v)
{
    if (target.get() == BaseSessionInfo::noDevice)
        return;
    auto& info = session.FindDevice(target.get()).info;
    info.micInput[0].flag.set(v);
    info.micInput[1].flag.set(v);
}

void QuilloSettings::OnDirectMonitorLevelChanged(unsigned char v)
{
    if (target.get() == BaseSessionInfo::noDevice)
        return;
    auto& info = session.FindDevice(target.get()).info;
    info.micInput[0].level.set(v);
    info.micInput[1].level.set(v);
}

void QuilloSettings::OnDeviceDirectMonitorEnabledChanged(bool v)
{
    directMonitor.enabled.set(v);
}

void QuilloSettings::OnDeviceDirectMonitorLevelChanged(unsigned char v)
{
    directMonitor.level.set(v);
}

void QuilloSettings::timerCallback()
{
    level1.level.set((unsigned char) level1.callout.slider.getValue());
    level2.level.set((unsigned char) level2.callout.slider.getValue());
    directMonitor.carrySlider();
}
