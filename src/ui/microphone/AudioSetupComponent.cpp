/*
 * Keeps the audio setup page in step with three things: whether it is open, which microphone is
 * current and which processing view is chosen. Opening, closing and a device change all end in
 * OnCurrentSettingsDeviceChanged, which passes the device on through the views' shared `target`,
 * drops the old links and makes new ones for a supported type. The chosen view lives in
 * depthSparklePunchPanel's `currentPanel`: the back button only sets it, and OnPanelChanged then
 * shows the matching view. InputGainPanel keeps its own links to the same open flag and device.
 * Signals report later changes only, so binding also applies the present value by hand.
 */
#include "ui/microphone/AudioSetupComponent.h"

#include "session/Session.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr auto noDevice = BaseSessionInfo::noDevice;

// Decides both whether the page binds and whether the gain panel does. A type added here also
// needs a title and picture in OnCurrentSettingsDeviceChanged, or the last microphone's stay on
// the card.
bool hasAudioSetup(std::int32_t type)
{
    return type == BaseSessionInfo::Casko || type == BaseSessionInfo::FeldoFifthGen;
}

juce::Font regular(float points)
{
    return makeAppFont(0, 1.0f).withPointHeight(points);
}

// A rectangle with only its top (or bottom) corners rounded, filled top to bottom from
// 0xff414141 to 0xff0a0a0a.
void fillBand(juce::Graphics& g, juce::Rectangle<float> r, bool topCorners)
{
    juce::Path p;
    p.addRoundedRectangle(r.getX(), r.getY(), r.getWidth(), r.getHeight(), 4.6f, 4.6f, topCorners, topCorners,
                          ! topCorners, ! topCorners);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff414141u), 0.0f, r.getY(), juce::Colour(0xff0a0a0au), 0.0f,
                                           r.getBottom(), false));
    g.fillPath(p);
}

} // namespace

//==============================================================================

AudioSetupComponent::BackButton::BackButton() : juce::Button({}), chevron(createArtworkDrawable("back-chevron.svg"))
{
    if (chevron != nullptr)
        chevron->replaceColour(juce::Colours::black, juce::Colours::white);
    setDescription(juce::translate("Back"));
}

AudioSetupComponent::BackButton::~BackButton() = default;

void AudioSetupComponent::BackButton::paintButton(juce::Graphics& g, bool, bool down)
{
    // Pressing fades only the background, to 0xb2 of 0xff or about 70 percent; the chevron keeps
    // its full strength.
    g.setColour(juce::Colour(0xff1d1d1du).withAlpha(down ? (juce::uint8) 0xb2 : (juce::uint8) 0xff));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 10.0f);
    if (chevron != nullptr)
    {
        // The inset is held to half of each side so that the area cannot turn negative: 34 x 34
        // leaves 16 x 16, and a width of 10 is inset by 5 to nothing.
        const auto area = getLocalBounds().reduced(std::min(9, getWidth() / 2), std::min(9, getHeight() / 2));
        chevron->drawWithin(g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}

//==============================================================================

const char* const AudioSetupComponent::FloatModePanel::notice =
    "Processing is not available while microphone is set to 32-bit (floating point).";

// Header, message and foot each take what height is left: 316 gives 46, 218 and 52, while 200
// gives 46, 154 and no foot.
void AudioSetupComponent::FloatModePanel::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int t = std::min(h, 46);
    // Half a pixel up and one pixel taller, the band lands on 79.5 to 126.5 of the page, just over
    // the page's own "Processing" header.
    fillBand(g, { 0.0f, -0.5f, (float) std::max(w, 0), (float) std::max(t + 1, 0) }, true);
    const int m = std::min(h - t, 218);
    g.setColour(juce::Colour(0xff000000u));
    g.fillRect(0, t, w, m);
    g.setColour(juce::Colour(0x66ffffffu));
    g.setFont(regular(15.0f));
    g.drawFittedText(notice, { 15, 15 + t, std::max(w - 30, 0), std::max(m - 30, 0) }, juce::Justification::centred, 3,
                     0.0f);
    const int f = h - t - m;
    if (f > 0)
        fillBand(g, { 0.0f, (float) (t + m), (float) w, (float) f }, false);
}

//==============================================================================

AudioSetupComponent::InputGainPanel::InputGainPanel(Session& s, Property_Base<BaseSessionInfo::UID>& device)
    : session(s), currentSettingsDevice(device)
{
    auto minus = createArtworkDrawable("minus.svg");
    auto plus = createArtworkDrawable("plus.svg");
    // Must come before the loop: the pressed image is made there by replacing white, so a plus
    // still black would get no pressed shade.
    if (plus != nullptr)
        plus->replaceColour(juce::Colours::black, juce::Colours::white);
    const juce::Colour pressed(0xffb6b6b6u);
    for (auto [button, icon, name] : { std::tuple { &minusButton, minus.get(), "Gain down" },
                                       std::tuple { &plusButton, plus.get(), "Gain up" } })
    {
        if (icon != nullptr)
        {
            auto down = icon->createCopy();
            down->replaceColour(juce::Colours::white, pressed);
            button->setImages(icon, icon, down.get());
        }
        button->offColour = button->onColour = button->borderColour = button->fillColour = juce::Colour(0xff000000u);
        button->repeatWhileHeld.set(true);
        button->setDescription(juce::translate(name));
        button->addListener(this);
        addAndMakeVisible(*button);
    }
}

// The slots capture `this`, while the signals belong to objects the panel does not own, so the
// links are cut before its members go.
AudioSetupComponent::InputGainPanel::~InputGainPanel()
{
    deviceConnection.disconnect();
    deviceChangingConnection.disconnect();
    gainConnection.disconnect();
}

void AudioSetupComponent::InputGainPanel::OnOpenChanged(bool open)
{
    if (open)
    {
        deviceConnection = currentSettingsDevice.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); });
        deviceChangingConnection =
            currentSettingsDevice.changing.connect([this](BaseSessionInfo::UID uid) { OnTargetAboutToChange(uid); });
        // The device may have changed while the page was closed and no link existed, so the panel
        // catches up here.
        OnTargetChanged(currentSettingsDevice.get());
    }
    else
    {
        deviceConnection.disconnect();
        deviceChangingConnection.disconnect();
        gainConnection.disconnect();
    }
}

// Links the gain readout to the current device. For a type without audio setup it returns early,
// with the old gain link already cut, and the last text and button states stay.
void AudioSetupComponent::InputGainPanel::OnTargetChanged(BaseSessionInfo::UID)
{
    const auto uid = currentSettingsDevice.get();
    if (! hasAudioSetup(uid.type))
        return;
    // A reference, so that the link is made to the session's own entry. ShowGain and buttonClicked
    // use the same index 0; all three must stay on one input.
    auto& mic = session.FindDevice(uid).info.micLevels[0];
    gainConnection = mic.gainDb.changed.connect([this](float g) { OnGainChanged(g); });
    ShowGain(mic.gainDb.get());
}

void AudioSetupComponent::InputGainPanel::OnTargetAboutToChange(BaseSessionInfo::UID)
{
    gainConnection.disconnect();
}

void AudioSetupComponent::InputGainPanel::OnGainChanged(float gain)
{
    ShowGain(gain);
}

juce::String AudioSetupComponent::InputGainPanel::gainTextOf(float g)
{
    // 0.49999997 is the largest float below one half. Adding a full half to 0.49999997 would round
    // up to 1 in float arithmetic; this way it stays below 1 and gives "0". The cast then drops
    // the fraction: 12.4 gives "12", -12.5 gives "-13", and -0.3 gives "0" without a sign.
    const float rounded = g + std::copysign(0.49999997f, g);
    return juce::String((int) rounded);
}

void AudioSetupComponent::InputGainPanel::ShowGain(float g)
{
    gainText = gainTextOf(g);
    const auto& mic = session.FindDevice(currentSettingsDevice.get()).info.micLevels[0];
    // The limits are compared with the unrounded gain: with a minimum of 0, a gain of 0.3 reads
    // "0" but the minus button still works.
    minusButton.setEnabled(g > mic.minGainDb.get());
    plusButton.setEnabled(mic.maxGainDb.get() > g);
    repaint();
}

// Steps from the stored gain, not from the rounded text. Setting the property brings the new value
// back through OnGainChanged, so the readout is not touched here.
void AudioSetupComponent::InputGainPanel::buttonClicked(juce::Button* button)
{
    auto& mic = session.FindDevice(currentSettingsDevice.get()).info.micLevels[0];
    float v = mic.gainDb.get();
    if (button == &minusButton)
        v -= mic.gainStepDb.get();
    else if (button == &plusButton)
        v += mic.gainStepDb.get();
    // Clamps a step that overshoots: 39 plus a step of 3 with a maximum of 40 gives 40. The
    // minimum is applied last and so wins if the two limits ever cross.
    v = std::min(v, mic.maxGainDb.get());
    if (v < mic.minGainDb.get())
        v = mic.minGainDb.get();
    mic.gainDb.set(v);
}

void AudioSetupComponent::InputGainPanel::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int top = std::min(h, 30);
    g.setColour(juce::Colours::white);
    g.setFont(regular(23.0f));
    g.drawText(juce::translate("Gain"), 0, 0, w, top, juce::Justification::centred, true);
    // An attributed string lets the number and the smaller unit be centred together as one line.
    juce::AttributedString text;
    text.setJustification(juce::Justification::centred);
    text.setWordWrap(juce::AttributedString::byWord);
    text.append(gainText, regular(41.0f), juce::Colours::white);
    text.append("dB", regular(33.0f), juce::Colours::white);
    text.draw(g, juce::Rectangle<int>(0, top, w, std::min(h - top, 50)).toFloat());
}

void AudioSetupComponent::InputGainPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // Keeps 68 pixels free on both sides, with a button at each end of the rest. At the usual
    // width of 344, r is 208: minus lies at 68 to 93 and plus at 251 to 276. When narrow, minus
    // takes its width first: r of 40 gives 25 and 15.
    const int r = std::max(w - 136, 0), t = std::min(h, 45), b = std::min(std::max(h - t, 0), 25);
    const int first = std::min(r, 25), second = std::min(r - first, 25);
    minusButton.setBounds(68, t, first, b);
    plusButton.setBounds(68 + r - second, t, second, b);
}

//==============================================================================

AudioSetupComponent::AudioSetupComponent(Session& s, Property_Base<bool>& isOpen,
                                         Property_Base<BaseSessionInfo::UID>& device)
    : session(s), currentSettingsDevice(device)
{
    inputGainPanel = std::make_unique<InputGainPanel>(session, currentSettingsDevice);
    gainOpenConnection = isOpen.changed.connect([this](bool open) { inputGainPanel->OnOpenChanged(open); });
    backButton = std::make_unique<BackButton>();
    depthSparklePunchPanel = std::make_unique<DepthSparklePunchPanel>(session);
    // The four block panels are given these two properties, so their owner is made first; declared
    // ahead of them in the class, it is also destroyed after them.
    auto& target = depthSparklePunchPanel->target;
    auto& current = depthSparklePunchPanel->currentPanel;
    using P = InputProcessingPanel;
    // The two ids given to each panel form a ring. The first leads from Compressor to NoiseGate,
    // HighPass, Exciter and back; the second runs the same ring the other way. A new panel has to
    // be fitted into both.
    compressorPanel = std::make_unique<InputCompressorPanel>(session, target, current, "Compressor", P::NoiseGate,
                                                             P::Exciter, 0);
    noiseGatePanel = std::make_unique<InputNoiseGatePanel>(session, target, current, "Noise Gate", P::HighPass,
                                                           P::Compressor, 0);
    highPassPanel = std::make_unique<InputHighPassPanel>(session, target, current, "High-Pass Filter", P::Exciter,
                                                         P::NoiseGate, 70);
    exciterPanel = std::make_unique<InputSorvikExciterPanel>(session, target, current, "Exciter", P::Compressor,
                                                             P::HighPass, 63);
    floatModePanel = std::make_unique<FloatModePanel>();

    closeButton.setDescription(juce::translate("Close"));
    // Captures the caller's property by reference, so it must outlive the page. The click only
    // sets it; unbinding follows from its signal.
    closeButton.onClick = [&isOpen] { isOpen.set(false); };
    addAndMakeVisible(closeButton);
    addAndMakeVisible(*inputGainPanel);
    backButton->onClick = [this] { depthSparklePunchPanel->currentPanel.set(InputProcessingPanel::Simple); };
    // Added hidden, since OnPanelChanged decides what shows. The order is also the stacking order:
    // floatModePanel comes last and so lies over the view with the same bounds.
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             backButton.get(), depthSparklePunchPanel.get(), compressorPanel.get(), noiseGatePanel.get(),
             highPassPanel.get(), exciterPanel.get(), floatModePanel.get() })
        addChildComponent(c);
    openConnection = isOpen.changed.connect([this](bool open) { OnOpenChanged(open); });
    // Comes last because it calls resized(), which dereferences the children made above.
    setSize(width, height);
}

AudioSetupComponent::~AudioSetupComponent()
{
    // Both the timer and the slots reach into the panels, so they stop before those are destroyed.
    stopTimer();
    currentDeviceConnection.disconnect();
    panelConnection.disconnect();
    advancedConnection.disconnect();
    floatModeConnection.disconnect();
    gainOpenConnection.disconnect();
    openConnection.disconnect();
}

void AudioSetupComponent::OnOpenChanged(bool open)
{
    if (open)
    {
        currentDeviceConnection =
            currentSettingsDevice.changed.connect([this](BaseSessionInfo::UID uid) { OnCurrentSettingsDeviceChanged(uid); });
        OnCurrentSettingsDeviceChanged(currentSettingsDevice.get());
    }
    else
    {
        currentDeviceConnection.disconnect();
        // Closing takes the same path as a device without audio setup: the target changes, the
        // links are cut and the timer stops.
        OnCurrentSettingsDeviceChanged(noDevice);
    }
}

void AudioSetupComponent::OnCurrentSettingsDeviceChanged(BaseSessionInfo::UID uid)
{
    auto& dsp = *depthSparklePunchPanel;
    dsp.target.set(uid);
    if (uid.type == BaseSessionInfo::Casko)
    {
        deviceTitle = headerTitle = "Casko USB";
        devicePicture = createArtworkDrawable("device-casko.svg");
    }
    else if (uid.type == BaseSessionInfo::FeldoFifthGen)
    {
        deviceTitle = headerTitle = "Feldo 5th Gen";
        devicePicture = createArtworkDrawable("device-feldo.svg");
    }
    // Cut whatever the new type is; otherwise the previous microphone's flags would go on changing
    // this page.
    panelConnection.disconnect();
    advancedConnection.disconnect();
    floatModeConnection.disconnect();

    if (hasAudioSetup(uid.type))
    {
        advancedConnection = session.FindDevice(currentSettingsDevice.get()).info.dsp.advanced.changed.connect(
            [this](bool) { repaint(); });
        // Set before the link is made, so that OnPanelChanged runs once, by the direct call below,
        // even if the view was already the simple one.
        dsp.currentPanel.set(InputProcessingPanel::Simple);
        panelConnection = dsp.currentPanel.changed.connect([this](InputProcessingPanel::PanelID id) { OnPanelChanged(id); });
        OnPanelChanged(dsp.currentPanel.get());
        if (uid.type == BaseSessionInfo::FeldoFifthGen)
        {
            // The session's entry mirrors the microphone's floating-point flag; an absent
            // microphone reads the default entry's, which stays false.
            auto& floatMode = session.FindDevice(uid).info.feldoInfo.modelFlag1;
            floatModeConnection = floatMode.changed.connect([this](bool on) { OnFloatModeChanged(on); });
            if (floatMode.get())
                dsp.currentPanel.set(InputProcessingPanel::Simple);
            floatModePanel->setVisible(floatMode.get());
        }
        else
            // A broadcast microphone has no floating-point mode: a notice left from a studio
            // microphone goes.
            floatModePanel->setVisible(false);
        startTimer(timerMs);
    }
    else
    {
        stopTimer();
        // Shows the simple view without changing `currentPanel`; the next binding sets that.
        OnPanelChanged(InputProcessingPanel::Simple);
    }
    repaint();
}

void AudioSetupComponent::OnPanelChanged(InputProcessingPanel::PanelID id)
{
    const bool simple = id == InputProcessingPanel::Simple;
    closeButton.setVisible(simple);
    backButton->setVisible(! simple);
    depthSparklePunchPanel->setVisible(simple);
    depthSparklePunchPanel->active.set(simple);
    // Visibility and `active` move together, so a hidden block panel is never left active. Each
    // panel is paired with its own id here, and a new one needs a row.
    const std::pair<InputProcessingPanel*, InputProcessingPanel::PanelID> panels[] = {
        { compressorPanel.get(), InputProcessingPanel::Compressor },
        { noiseGatePanel.get(), InputProcessingPanel::NoiseGate },
        { highPassPanel.get(), InputProcessingPanel::HighPass },
        { exciterPanel.get(), InputProcessingPanel::Exciter },
    };
    for (auto [panel, own] : panels)
    {
        panel->setVisible(id == own);
        panel->active.set(id == own);
    }
    repaint();
}

void AudioSetupComponent::OnFloatModeChanged(bool floatMode)
{
    // The block panels span the whole sheet, wider than the notice, so the page leaves them first.
    // When the mode ends, the simple view stays.
    if (floatMode)
        depthSparklePunchPanel->currentPanel.set(InputProcessingPanel::Simple);
    floatModePanel->setVisible(floatMode);
}

void AudioSetupComponent::timerCallback()
{
    switch (depthSparklePunchPanel->currentPanel.get())
    {
        case InputProcessingPanel::Compressor: compressorPanel->ApplyToDevice(); break;
        case InputProcessingPanel::NoiseGate: noiseGatePanel->ApplyToDevice(); break;
        case InputProcessingPanel::Exciter: exciterPanel->ApplyToDevice(); break;
        case InputProcessingPanel::Simple: depthSparklePunchPanel->ApplyKnobValues(); break;
        case InputProcessingPanel::HighPass: break;
    }
}

void AudioSetupComponent::paint(juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff424242u), 0.0f, 0.0f, juce::Colour(0xff2d2d2du), 0.0f, h, false));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 8.0f);
    g.setColour(juce::Colour(0xff000000u));
    g.fillRoundedRectangle(40.0f, 80.0f, 344.0f, 316.0f, 4.6f);
    // The band ends at 126.5 and the black area starts at 126, so no seam shows between them.
    fillBand(g, { 399.0f, 79.5f, 344.0f, 47.0f }, true);
    g.setColour(juce::Colours::white);
    g.setFont(regular(21.0f));
    g.drawText(juce::translate("Processing"), juce::Rectangle<float>(399.0f, 79.5f, 344.0f, 47.0f),
               juce::Justification::centred, true);
    g.setColour(juce::Colour(0xff000000u));
    g.fillRect(399.0f, 126.0f, 344.0f, 218.0f);

    // Gradient points are page coordinates, not relative to the card: 88 and 233 are its top and
    // bottom (88 + 145) and must move with it.
    g.setGradientFill(
        juce::ColourGradient(juce::Colour(0xff3eb420u), 0.0f, 88.0f, juce::Colour(0xff1a8200u), 0.0f, 233.0f, false));
    g.fillRoundedRectangle(147.0f, 88.0f, 127.0f, 145.0f, 4.6f);
    g.setColour(juce::Colours::white);
    g.setFont(regular(19.0f));
    g.drawText(deviceTitle, juce::Rectangle<int>(147, 198, 127, 35), juce::Justification::centredTop, true);
    if (devicePicture != nullptr)
        devicePicture->drawWithin(g, { 147.0f, 88.0f, 127.0f, 110.0f }, juce::RectanglePlacement::centred, 1.0f);
    // An open block panel covers the card and its title, so the name is drawn in the strip above.
    // The repaints on a panel or `advanced` change keep this current.
    if (depthSparklePunchPanel->advancedShown()
        && depthSparklePunchPanel->currentPanel.get() != InputProcessingPanel::Simple)
        g.drawText(headerTitle, juce::Rectangle<int>(0, 10, getWidth(), 36), juce::Justification::centred, true);
}

void AudioSetupComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    // At 780 x 422 this gives a 34-pixel button row at 11 and the gain panel at 40, 249 with a
    // size of 344 x 162, in line with the black box paint() draws.
    const int wa = std::max(w - 42, 0), ha = std::max(h - 22, 0);
    const int b = std::min(ha, 34), r = ha - b, gap = std::min(r, 204);
    closeButton.setBounds(21, 11, std::min(wa, 34), b);
    backButton->setBounds(21, 11, std::min(wa, 34), b);
    const int inset = std::min(wa, 19);
    inputGainPanel->setBounds(21 + inset, 11 + b + gap, std::min(wa - inset, 344), r - gap);
    // Fixed places that match the shapes in paint(); change both together.
    depthSparklePunchPanel->setBounds(399, 80, 345, 316);
    floatModePanel->setBounds(399, 80, 345, 316);
    for (auto* panel : { (juce::Component*) compressorPanel.get(), (juce::Component*) noiseGatePanel.get(),
                         (juce::Component*) highPassPanel.get(), (juce::Component*) exciterPanel.get() })
        panel->setBounds(40, 80, 703, 316);
}
