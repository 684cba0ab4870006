/*
 * Runs the mixer page: channel strips on a band, the mix selectors above it, the delay and
 * compressor buttons and the meters. While `shown` is set the panel follows currentDevice,
 * unlinking the old console in OnTargetAboutToChange and linking the new one in OnTargetChanged,
 * which then calls the update methods once by hand. The strips are created once and are then
 * shown, hidden and placed as the console's sources change. During a drag the new order lives in
 * the strips' own positions and reaches the console on release. Meter levels are not signalled but
 * polled by a timer.
 */
#include "ui/videoconsole/audio/MixerPanel.h"

#include "session/Session.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/audio/SourcePanel.h"
#include "ui/videoconsole/widgets/AudioArtwork.h"
#include "videoconsole/model/CambrelDomains.h"
#include "videoconsole/remote/CambrelOscMetersClient.h"
#include "videoconsole/show/SupportedFrameRates.h"

#include <algorithm>
#include <cmath>

namespace {

using Selection = CambrelInfo::OutputMixSelection;

// The strips that have a place, `placed(s)`, in the order they stand on the band: by place, then
// by index. The console's places need not run 0, 1, 2 ...: a gap, two strips at one place or a
// place past the band's nine still give each strip a slot of its own, one after the other.
template <typename Placed, typename PlaceOf>
std::vector<int> bandOrder(int count, Placed placed, PlaceOf placeOf)
{
    std::vector<int> order;
    for (int s = 0; s < count; ++s)
        if (placed(s))
            order.push_back(s);
    // Strips at the same place keep their index order, because the sort is stable: places 4, 1, 4
    // for strips 0, 1, 2 give the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return placeOf(a) < placeOf(b); });
    return order;
}

// Looked up for each use; no caller in this class stores the reference, so none is held across a
// change of devices.
CambrelMetersClient& metersOf(Session& session, BaseSessionInfo::UID uid)
{
    return Session::GetCambrelMetersClient(session.devices.begin(), session.devices.end(), uid);
}

// Works in int before narrowing, so 255 * 5 does not overflow a byte; a channel of 0x38 (56)
// becomes 40. Alpha is kept.
juce::Colour darkened(juce::Colour c)
{
    return juce::Colour((juce::uint8) (c.getRed() * 5 / 7), (juce::uint8) (c.getGreen() * 5 / 7),
                        (juce::uint8) (c.getBlue() * 5 / 7), c.getAlpha());
}

} // namespace

// ---- Mix selector --------------------------------------------------------------------------

juce::String MixerPanel::MixSelector::mixName(int m)
{
    // Indexed by the mix code, so the order must match CambrelInfo::MixType. The bound of 10 below
    // and the loop in ShowMenu depend on the length of this list.
    static const char* const names[] = { "LIVE MIX", "HEADPHONE 1", "HEADPHONE 2", "MONITOR", "RECORDING", "BLUETOOTH",
                                         "USB 1",    "USB 1 CHAT",  "USB 2",       "USB 4",   "USB 5" };
    return m >= 0 && m <= 10 ? juce::translate(names[m]) : juce::String();
}

MixerPanel::MixSelector::MixSelector(Property_Base<CambrelInfo::MixType>& mix)
    : juce::Button("mixSelector"), currentMix(mix), chevronUp(audioArtwork::chevronUp()),
      chevronDown(audioArtwork::chevronDown())
{
    for (auto* c : { chevronUp.get(), chevronDown.get() })
        if (c != nullptr)
            c->replaceColour(juce::Colours::black, juce::Colours::white);
    connections.emplace_back(currentMix.changed.connect([this](CambrelInfo::MixType m) { OnMixTypeChanged(m); }));
    OnMixTypeChanged(currentMix.get());
    // `menuOpen` is both state and command: it picks the chevron, and setting it to false from
    // outside closes the menu.
    connections.emplace_back(menuOpen.changed.connect([this](bool open) {
        if (! open)
            juce::PopupMenu::dismissAllActiveMenus();
        repaint();
    }));
}

MixerPanel::MixSelector::~MixSelector()
{
    // Cut first, so that dismissing the menu below cannot run the handlers of a selector that is
    // being destroyed.
    connections.clear();
    // An open menu draws with this selector's look.
    if (menuOpen.get())
        juce::PopupMenu::dismissAllActiveMenus();
}

// The icon and name are kept for painting. The accessibility handler reads `name` as the
// selector's value, so it must be set before the change is announced.
void MixerPanel::MixSelector::OnMixTypeChanged(CambrelInfo::MixType m)
{
    icon = audioArtwork::mixIcon((int) m);
    name = mixName((int) m);
    repaint();
    AccessibleControl::changed(*this);
}

// A result of 0 means the menu closed without a choice and leaves the mix alone. Other results are
// the mix code plus 1, as ShowMenu numbers its items: 3 selects mix 2.
void MixerPanel::MixSelector::OnMenuResult(int result)
{
    if (result != 0)
        currentMix.set((CambrelInfo::MixType) (result - 1));
    menuOpen.set(false);
}

void MixerPanel::MixSelector::mouseDown(const juce::MouseEvent& e)
{
    juce::Button::mouseDown(e);
    ShowMenu();
}

std::unique_ptr<juce::AccessibilityHandler> MixerPanel::MixSelector::createAccessibilityHandler()
{
    // The menu opens on the press, not on the click that juce::Button would make of it.
    return AccessibleControl::selector(juce::translate("Mix"), [this] { ShowMenu(); }, [this] { return name; })
        .handlerFor(*this);
}

void MixerPanel::MixSelector::ShowMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&look);
    for (int m = 0; m <= 10; ++m)
        menu.addItem(m + 1, mixName(m), true, false, audioArtwork::mixIcon(m));
    menuOpen.set(true);
    // The menu answers later, when the selector may be gone; the safe pointer then reads as null
    // and the result is dropped.
    juce::Component::SafePointer<MixSelector> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this).withMinimumWidth(getWidth()),
                       [self](int result) {
                           if (self != nullptr)
                               self->OnMenuResult(result);
                       });
}

void MixerPanel::MixSelector::paintButton(juce::Graphics& g, bool, bool)
{
    const int w = getWidth(), h = getHeight();
    g.setColour(juce::Colour(0xff171717u));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.0f);
    g.setColour(juce::Colours::white);
    g.setFont(makeCambrelFont(18.0f));
    g.drawText(name, getLocalBounds(), juce::Justification::centred, true);
    if (icon != nullptr)
    {
        // The icon box starts at 22 and is 20 wide in a normal selector. When fewer than 30 pixels
        // remain after the margin it shrinks: at w = 40 there are 23 left, so it is 13 wide.
        const int a = juce::jmin(w, 17), rest = w - a;
        const juce::Rectangle<int> box(a + 5, 5, juce::jmax(0, rest < 30 ? rest - 10 : 20), juce::jmax(0, h - 10));
        icon->drawWithin(g, box.toFloat(), juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                         1.0f);
    }
    // Leaves 13 pixels free at the right edge: at w = 253 the chevron covers x 228 to 240.
    const int a = w - juce::jmin(w, 13), b = juce::jmin(a, 12);
    const juce::Rectangle<float> box((float) ((a - b) + (b - 12) / 2), (float) ((h - 7) / 2), 12.0f, 7.0f);
    if (auto& chevron = menuOpen.get() ? chevronUp : chevronDown)
        chevron->drawWithin(g, box, juce::RectanglePlacement::centred, 1.0f);
}

// ---- Output-mix selector -------------------------------------------------------------------

MixerPanel::OutputMixSelector::OutputMixSelector()
{
    const std::pair<juce::TextButton*, Selection> buttons[] = { { &liveMixButton, Selection::liveMix },
                                                                { &customButton, Selection::custom },
                                                                { &mixMinusButton, Selection::mixMinus } };
    // Matched to `buttons` by position through k, so both lists must keep the same order.
    const char* const texts[] = { "LIVE MIX", "CUSTOM", "MIX MINUS" };
    int k = 0;
    for (auto [button, value] : buttons)
    {
        const auto text = juce::translate(texts[k++]);
        button->setButtonText(text);
        button->setName(text);
        button->getProperties().set("fontSizeKey", 16.0);
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(0x00000000u));
        button->setColour(juce::TextButton::buttonOnColourId, juce::Colour(0x00000000u));
        // The value is copied into the lambda because the array it comes from ends with the
        // constructor.
        button->onClick = [this, v = value] { selection.set(v); };
        // Added hidden, as this button is offered for some mixes and not for others.
        if (button == &mixMinusButton)
            addChildComponent(*button);
        else
            addAndMakeVisible(*button);
    }
    connections.emplace_back(selection.changed.connect([this](Selection) { repaint(); }));
    connections.emplace_back(mixMinusAvailable.changed.connect([this](bool v) { OnMixMinusAvailableChanged(v); }));
    mixMinusButton.setVisible(mixMinusAvailable.get());
    // Two buttons of 104 and a margin of 3 on either side make 214; the third button brings it to
    // 318.
    setSize(214, 35);
}

MixerPanel::OutputMixSelector::~OutputMixSelector()
{
    connections.clear();
}

// The visibility is set before the size, because setSize leads to resized(), which places the
// third button only when it is visible.
void MixerPanel::OutputMixSelector::OnMixMinusAvailableChanged(bool v)
{
    mixMinusButton.setVisible(v);
    setSize(v ? 318 : 214, 35);
}

void MixerPanel::OutputMixSelector::resized()
{
    const int w = getWidth(), h = getHeight();
    const int b = juce::jmax(w - 6, 0), hh = juce::jmax(h - 6, 0);
    // The buttons take their width from left to right: at w = 150 there are 144 to share, giving
    // 104, 40 and nothing for a third.
    const int w1 = juce::jmin(b, 104), w2 = juce::jmin(b - w1, 104);
    liveMixButton.setBounds(3, 3, w1, hh);
    customButton.setBounds(3 + w1, 3, w2, hh);
    if (mixMinusButton.isVisible())
        mixMinusButton.setBounds(3 + w1 + w2, 3, juce::jmin(b - w1 - w2, 104), hh);
}

void MixerPanel::OutputMixSelector::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xffb7b7b7u));
    g.drawRoundedRectangle(0.5f, 0.5f, juce::jmax(0.0f, (float) getWidth() - 1.0f),
                           juce::jmax(0.0f, (float) getHeight() - 1.0f), 3.0f, 1.0f);
    // The mark is painted here, behind the buttons, whose backgrounds are transparent so that
    // their text stays readable on it. A selection outside the three cases leaves the rectangle
    // empty and marks nothing.
    juce::Rectangle<int> marked;
    switch (selection.get())
    {
        case Selection::liveMix: marked = liveMixButton.getBounds(); break;
        case Selection::mixMinus: marked = mixMinusButton.getBounds(); break;
        case Selection::custom: marked = customButton.getBounds(); break;
        default: break;
    }
    g.setColour(juce::Colour(0xff375266u));
    g.fillRoundedRectangle(marked.toFloat(), 1.0f);
}

// ---- Round button ----------------------------------------------------------------------------

MixerPanel::Button::Button(std::unique_ptr<juce::Drawable> image) : ToggleWithHold(nullptr, 0), offImage(std::move(image))
{
    onColour = juce::Colour(0xff24ff00u);
    ringThickness = 3;
    // The toggle state shows the console's setting, which the panel puts in with setToggleState,
    // so a click must not flip it by itself.
    setClickingTogglesState(false);
    if (offImage != nullptr)
    {
        // replaceColour changes a drawable in place, so the lit version needs a copy of its own.
        onImage = offImage->createCopy();
        onImage->replaceColour(juce::Colours::white, juce::Colour(0xff1fef81u));
    }
}

MixerPanel::Button::~Button() = default;

void MixerPanel::Button::paintButton(juce::Graphics& g, bool, bool down)
{
    const int w = getWidth(), h = getHeight();
    const bool on = getToggleState();
    g.setColour(juce::Colour(on ? 0xffffffffu : 0xff383838u));
    g.fillEllipse(0.0f, 0.0f, (float) w, (float) h);
    g.setColour(juce::Colour(0xff555555u));
    g.fillEllipse(2.0f, 2.0f, (float) juce::jmax(0, w - 4), (float) juce::jmax(0, h - 4));
    // Taking the maximum with 2 before subtracting 2 keeps the face from a negative size. At w =
    // 38 the face is 32 wide from x 3, and the 22 wide image starts at (34 - 24) / 2 + 3 = 8,
    // which centres it.
    const int fw = juce::jmax(w - 4, 2) - 2, fh = juce::jmax(h - 4, 2) - 2;
    auto face = juce::Colour(0xff383838u);
    g.setColour(down ? darkened(face) : face);
    g.fillEllipse(3.0f, 3.0f, (float) fw, (float) fh);
    if (auto& image = on ? onImage : offImage)
        image->drawWithin(g, juce::Rectangle<float>((float) ((fw + 2 - 24) / 2 + 3), (float) ((fh + 2 - 24) / 2 + 3), 22.0f, 22.0f),
                          juce::RectanglePlacement::centred, 1.0f);
}

// ---- Pure helpers ----------------------------------------------------------------------------

juce::String MixerPanel::delayText(int sent, CambrelInfo::AudioDelayUnit unit, int frameRateKey)
{
    // A delay the console sent outside 0 to 500 ms is shown within it.
    const int ms = CambrelDomains::delayValueMs.drawn(sent);
    // Stays 0 when the frame rate key has no table entry, so the readout says 0 frames. Otherwise
    // 100 ms at 25 frames per second is 2.5 and reads as 3.
    int n = 0;
    if (unit == CambrelInfo::AudioDelayUnit::milliseconds)
        n = ms;
    else
    {
        const auto& rates = supportedFrameRates();
        if (auto it = rates.find(frameRateKey); it != rates.end())
            n = (int) std::lround((float) ms / (1000.0f / it->second));
    }
    return juce::String(n) + " "
           + juce::translate(unit != CambrelInfo::AudioDelayUnit::frames ? "MS" : "FRAMES");
}

// Sorts the strips by edges chosen so that the dragged one changes places as soon as it overlaps a
// neighbour. Moving left, its left edge is compared with the others' right edges; moving right,
// its right edge with their left edges. With strips 120 wide and a neighbour at x 0, dragging left
// to x 119 gives the keys 119 and 120, so the dragged strip goes first.
std::vector<int> MixerPanel::reorder(const std::vector<StripBox>& visible, int dragged, bool leftwards)
{
    struct Keyed
    {
        int key, index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(visible.size());
    for (const auto& b : visible)
    {
        int key = 0;
        if (leftwards)
            key = b.index == dragged ? b.x + b.width - stripWidth : b.x + b.width;
        else
            key = b.index == dragged ? b.x + stripWidth : b.x;
        keyed.push_back({ key, b.index });
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Equal keys fall back to the strip's index, so strips that just touch have a fixed order.
        return a.key != b.key ? a.key < b.key : a.index < b.index;
    });
    std::vector<int> order;
    order.reserve(keyed.size());
    for (const auto& k : keyed)
        order.push_back(k.index);
    return order;
}

// ---- The page --------------------------------------------------------------------------------

MixerPanel::MixerPanel(Session& s, Property_Base<BaseSessionInfo::UID>& device, CambrelDialogues& dialogues)
    : session(s), currentDevice(device)
{
    mixSelector = std::make_unique<MixSelector>(currentMix);
    addAndMakeVisible(*mixSelector);

    outputMixSelector = std::make_unique<OutputMixSelector>();
    addChildComponent(*outputMixSelector);

    compressorButton = std::make_unique<Button>(audioArtwork::compressor());
    delayButton = std::make_unique<Button>(audioArtwork::clock());
    compressorButton->setTitle(juce::translate("Compressor"));
    delayButton->setTitle(juce::translate("Delay"));
    addAndMakeVisible(*compressorButton);
    addAndMakeVisible(*delayButton);
    // A tap opens the matching processing page, while a hold switches the effect on the console
    // directly. `processing` is created further down, which is fine because the handlers use it
    // when they fire and not here.
    ownConnections.emplace_back(compressorButton->tapped.connect(
        [this] { processing->mode.set(CambrelAudioProcessingOverlay::ModeType::Levorix); }));
    ownConnections.emplace_back(compressorButton->held.connect([this] {
        if (auto* info = writableDevice())
            info->levorix.on.set(! info->levorix.on.get());
    }));
    ownConnections.emplace_back(delayButton->tapped.connect(
        [this] { processing->mode.set(CambrelAudioProcessingOverlay::ModeType::Delay); }));
    ownConnections.emplace_back(delayButton->held.connect([this] {
        if (auto* info = writableDevice())
            info->audioDelay.on.set(! info->audioDelay.on.get());
    }));

    delayReadout.setColour(juce::Label::textColourId, juce::Colour(0xffb7b7b7u));
    delayReadout.setFont(makeCambrelFont(18.0f));
    // The label has no click action, so its mouse events come to this panel, where mouseDown
    // treats a press as a tap on the delay button.
    delayReadout.addMouseListener(this, false);
    addAndMakeVisible(delayReadout);

    masterMeter = std::make_unique<MeterComponent>(MeterComponent::Horizontal);
    masterMeter->stereo.set(true);
    masterMeter->stereoGap.set(4);
    masterMeter->decibelRange.set({ -60.0f, 6.0f });
    MeterComponent::ColoursInfo colours;
    colours.background = juce::Colour(0xff000000u);
    masterMeter->colours.set(colours);
    addAndMakeVisible(*masterMeter);

    for (auto [label, text] : { std::pair { &leftCaption, "L" }, std::pair { &rightCaption, "R" } })
    {
        label->setText(text, juce::dontSendNotification);
        label->setBorderSize({});
        label->setFont(makeCambrelFont(9.0f));
        label->setJustificationType(juce::Justification::centred);
        addAndMakeVisible(*label);
    }

    newStripButton = std::make_unique<NewStripButton>(session, currentDevice);
    addAndMakeVisible(*newStripButton);

    // One strip is made per source type, with k as both the array index and the type code; other
    // methods rely on the two being equal. They start hidden until UpdateStrips places them.
    for (int k = 0; k < numStrips; ++k)
    {
        auto strip = std::make_unique<Strip>(session, currentMix, sendsInactive, constrainer,
                                             (CambrelInfo::AudioSourceType) k);
        ownConnections.emplace_back(strip->sourceClicked.connect([this, k] {
            processing->selectedSource.set((CambrelInfo::AudioSourceType) k);
            processing->mode.set(CambrelAudioProcessingOverlay::ModeType::Source);
        }));
        ownConnections.emplace_back(strip->dragging.changed.connect([this, k](bool v) { OnStripDragChanged(k, v); }));
        // The drag is followed through the strip's own movement, reported to
        // componentMovedOrResized.
        strip->addComponentListener(this);
        stripArea.addChildComponent(*strip);
        strips[(size_t) k] = std::move(strip);
    }
    addAndMakeVisible(stripArea);

    // Later children lie on top: the veil must cover the strips, and the processing overlay must
    // cover both.
    veil = std::make_unique<FillComponent>(juce::Colour(0x80000000u), FillComponent::rectangle, 0.0f);
    addChildComponent(*veil);
    processing = std::make_unique<CambrelAudioProcessingOverlay>(session, currentDevice, currentMix, dialogues);
    addChildComponent(*processing);

    ownConnections.emplace_back(shown.changed.connect([this](bool v) { OnShownChanged(v); }));
    ownConnections.emplace_back(
        outputMixSelector->selection.changed.connect([this](Selection v) { OnOutputMixSelected(v); }));
    ownConnections.emplace_back(sendsInactive.changed.connect([this](bool v) { veil->setVisible(v); }));
}

MixerPanel::~MixerPanel()
{
    // The timer goes first and then the links, so that nothing calls into the panel while it is
    // taken apart. The strips outlive this body as members, hence their listener is removed too.
    stopTimer();
    for (auto& l : deviceLinks)
        l.disconnect();
    sourceConnections.clear();
    deviceConnections.clear();
    outputMixLink.disconnect();
    ownConnections.clear();
    for (auto& strip : strips)
        strip->removeComponentListener(this);
}

// The handlers here that write the console's record ask for it through this method and skip the
// write on nullptr; the display code reads through findCambrelInfo, which returns a reference.
CambrelInfo* MixerPanel::writableDevice()
{
    return presentCambrelInfo(session, currentDevice.get());
}

// Takes everything down first whatever the value, so a repeated call cannot double the links.
// Hiding thereby also detaches the strips and stops the meter polling.
void MixerPanel::OnShownChanged(bool value)
{
    stopTimer();
    for (auto& l : deviceLinks)
        l.disconnect();
    OnTargetAboutToChange(currentDevice.get());
    if (! value)
        return;
    deviceLinks[0] = currentDevice.changing.connect([this](const BaseSessionInfo::UID& u) { OnTargetAboutToChange(u); });
    deviceLinks[1] = currentDevice.changed.connect([this](const BaseSessionInfo::UID& u) { OnTargetChanged(u); });
    OnTargetChanged(currentDevice.get());
    startTimer(meterPeriodMs);
}

void MixerPanel::OnTargetAboutToChange(BaseSessionInfo::UID)
{
    sourceConnections.clear();
    deviceConnections.clear();
    outputMixLink.disconnect();
    // The argument is ignored: at this point currentDevice still holds the console being left, and
    // it is that console's meter client that is told no mix is wanted.
    const auto old = currentDevice.get();
    if (old != BaseSessionInfo::noDevice)
        metersOf(session, old).mix.set(CambrelMetersClient::noMix);
    // A strip without a target is skipped by timerCallback.
    for (auto& strip : strips)
        strip->target.set(BaseSessionInfo::noDevice);
}

// Expects the old links to be gone already, as it adds to the lists without clearing them. The
// signals tell of later changes, so the calls at the end bring the page up to date with the
// console's present state.
void MixerPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    if (uid == BaseSessionInfo::noDevice)
        return;
    auto& info = findCambrelInfo(session.devices, uid);
    deviceConnections.emplace_back(
        info.audioDelay.displayUnit.changed.connect([this](CambrelInfo::AudioDelayUnit) { UpdateDelayDisplay(); }));
    deviceConnections.emplace_back(info.audioDelay.valueMs.changed.connect([this](int) { UpdateDelayDisplay(); }));
    deviceConnections.emplace_back(info.frameRate.changed.connect([this](int) { UpdateDelayDisplay(); }));
    for (auto& input : info.audioSources)
    {
        sourceConnections.emplace_back(input.enable.changed.connect([this](bool) { UpdateStrips(); }));
        sourceConnections.emplace_back(input.position.changed.connect([this](int) { UpdateStrips(); }));
    }
    // Kept among the console's links, so a change of mix is followed only while a console is
    // bound.
    deviceConnections.emplace_back(currentMix.changed.connect([this](CambrelInfo::MixType m) { OnMixTypeChanged(m); }));
    deviceConnections.emplace_back(info.levorix.on.changed.connect(
        [this](bool on) { compressorButton->setToggleState(on, juce::dontSendNotification); }));
    deviceConnections.emplace_back(info.record.changed.connect([this](bool) { UpdateStripEditing(); }));
    deviceConnections.emplace_back(info.live.changed.connect([this](bool) { UpdateStripEditing(); }));

    OnMixTypeChanged(currentMix.get());
    compressorButton->setToggleState(info.levorix.on.get(), juce::dontSendNotification);
    UpdateStrips();
    UpdateDelayDisplay();
    UpdateStripEditing();
}

void MixerPanel::OnMixTypeChanged(CambrelInfo::MixType mix)
{
    const int m = (int) mix;
    // The previous mix's link goes first; otherwise a late change of that mix would still move the
    // selector now showing another.
    outputMixLink.disconnect();
    if (m != 0)
    {
        auto& info = findCambrelInfo(session.devices, currentDevice.get());
        // Codes 5 to 8 are Bluetooth, USB 1, USB 1 Chat and USB 2 in mixName's list.
        outputMixSelector->mixMinusAvailable.set(m >= 5 && m <= 8);
        if (CambrelInfo::inRange(m, CambrelInfo::numOutputMixSelections))
        {
            // The selector takes the stored choice of this mix and then follows it, so a change
            // made on the console shows as well. The opposite direction runs through
            // OnOutputMixSelected.
            auto& fed = info.mixerSettings.outputMixSelections[(size_t) m];
            outputMixSelector->selection.set(fed.get());
            if (currentDevice.get() != BaseSessionInfo::noDevice)
                outputMixLink = fed.changed.connect([this](Selection v) { outputMixSelector->selection.set(v); });
        }
        outputMixSelector->setVisible(true);
    }
    else
        outputMixSelector->setVisible(false);
    // Mix 0 keeps the sends active whatever the hidden selector last held; another mix needs the
    // custom selection for that.
    sendsInactive.set(m != 0 && outputMixSelector->selection.get() != Selection::custom);
    // The meter client is told the same mix whose row timerCallback reads.
    if (currentDevice.get() != BaseSessionInfo::noDevice)
        metersOf(session, currentDevice.get()).mix.set(m);
    resized();
    // paint() draws the line between the two selectors depending on whether the second is visible,
    // which may just have changed.
    repaint();
}

// Writes the choice to the entry of the current mix. Mix 0 has no choice to store, so for it the
// veil is simply lifted.
void MixerPanel::OnOutputMixSelected(Selection s)
{
    const int m = (int) currentMix.get();
    if (m == 0)
    {
        sendsInactive.set(false);
        return;
    }
    if (auto* info = writableDevice(); info != nullptr && CambrelInfo::inRange(m, CambrelInfo::numOutputMixSelections))
        info->mixerSettings.outputMixSelections[(size_t) m].set(s);
    sendsInactive.set(s != Selection::custom);
}

void MixerPanel::UpdateStrips()
{
    // During a drag the strips hold a provisional order that the console's positions would
    // overwrite. OnStripDragChanged calls this method again when the drag ends.
    if (dragging)
        return;
    auto& info = findCambrelInfo(session.devices, currentDevice.get());
    int enabled = 0;
    for (int s = 0; s < numStrips; ++s)
    {
        const auto& input = info.audioSources[(size_t) s];
        auto& strip = *strips[(size_t) s];
        const bool on = input.enable.get();
        strip.target.set(on ? currentDevice.get() : BaseSessionInfo::noDevice);
        strip.position.set(input.position.get());
        // Counts enabled sources, including those with a negative position that get no strip,
        // because it is this number that decides whether another may be added.
        enabled += on ? 1 : 0;
    }
    // The band holds nine strips: past the ninth in order, a placed input has none.
    const auto& sources = info.audioSources;
    const auto order = bandOrder(
        numStrips, [&](int s) { return sources[(size_t) s].enable.get() && sources[(size_t) s].position.get() >= 0; },
        [&](int s) { return sources[(size_t) s].position.get(); });
    // The visible set is worked out completely before it is applied, so a strip that stays is not
    // hidden and shown again.
    std::array<bool, numStrips> shown {};
    for (size_t k = 0; k < order.size() && k < (size_t) maxStrips; ++k)
        shown[(size_t) order[k]] = true;
    for (int s = 0; s < numStrips; ++s)
        strips[(size_t) s]->setVisible(shown[(size_t) s]);
    newStripButton->setVisible(enabled < maxStrips);
    resized();
}

void MixerPanel::UpdateDelayDisplay()
{
    auto& info = findCambrelInfo(session.devices, currentDevice.get());
    // The lit state and the opacity test the value as sent, while delayText clamps it: 700 lights
    // the button and reads as 500 ms.
    const int v = info.audioDelay.valueMs.get();
    delayButton->setToggleState(v > 0, juce::dontSendNotification);
    delayReadout.setAlpha(v <= 0 ? 0.5f : 1.0f);
    delayReadout.setText(delayText(v, info.audioDelay.displayUnit.get(), info.frameRate.get()),
                         juce::dontSendNotification);
}

// Either recording or being live is enough to lock adding and editing strips; both must be off to
// unlock them.
void MixerPanel::UpdateStripEditing()
{
    auto& info = findCambrelInfo(session.devices, currentDevice.get());
    const bool e = ! info.record.get() && ! info.live.get();
    newStripButton->setEnabled(e);
    for (auto& strip : strips)
        strip->editAllowed.set(e);
}

// At the start this notes the strip's x and freezes the layout; at the end it copies the visible
// strips' positions to the console. If the console is gone nothing is written.
void MixerPanel::OnStripDragChanged(int s, bool value)
{
    if (value)
    {
        dragStartX = strips[(size_t) s]->getX();
        dragging = true;
        return;
    }
    dragStartX = -1;
    if (auto* info = writableDevice())
        for (int k = 0; k < numStrips; ++k)
            if (strips[(size_t) k]->isVisible())
                info->audioSources[(size_t) k].position.set(strips[(size_t) k]->position.get());
    // Cleared after the writes on purpose. Each write can trigger UpdateStrips, which would
    // otherwise reload the strips from a half-written order and lose the positions not yet copied.
    dragging = false;
    UpdateStrips();
}

void MixerPanel::componentMovedOrResized(juce::Component& c, bool wasMoved, bool)
{
    // The call to resized() below moves other strips and so comes back here; those are not being
    // dragged and are turned away by this test.
    auto* d = dynamic_cast<Strip*>(&c);
    if (! wasMoved || d == nullptr || ! d->dragging.get())
        return;
    const bool leftwards = d->getX() < dragStartX;
    std::vector<StripBox> boxes;
    for (int k = 0; k < numStrips; ++k)
        if (const auto& strip = *strips[(size_t) k]; strip.isVisible())
            boxes.push_back({ k, strip.getX(), strip.getWidth() });
    const auto order = reorder(boxes, (int) d->type, leftwards);
    // Places are dealt out afresh from 0, which removes gaps and duplicates among the visible
    // strips.
    for (size_t place = 0; place < order.size(); ++place)
        strips[(size_t) order[place]]->position.set((int) place);
    // The next move is compared with this one and not with the start of the drag, so turning back
    // in mid-drag is noticed at once.
    dragStartX = d->getX();
    resized();
}

void MixerPanel::mouseDown(const juce::MouseEvent& e)
{
    // Presses on the panel itself arrive here too, so the source of the event has to be checked.
    if (e.eventComponent == &delayReadout)
        delayButton->tapped();
}

void MixerPanel::paint(juce::Graphics& g)
{
    if (! outputMixSelector->isVisible())
        return;
    const auto a = mixSelector->getBounds();
    const float y = (float) (a.getY() + a.getHeight() / 2) - 0.5f;
    g.setColour(juce::Colour(0xffb7b7b7u));
    g.drawLine((float) a.getRight(), y, (float) outputMixSelector->getX(), y, 1.0f);
}

void MixerPanel::resized()
{
    using RF = juce::Rectangle<float>;
    const float W = (float) getWidth(), H = (float) getHeight();
    processing->setBounds(getLocalBounds());

    // The width beyond 1080 is split into ten gaps, one before, between and after nine strips: at
    // W = 1280 each is 20.
    const float gap = (W - 1080.0f) / 10.0f;
    RF area(gap, 10.0f, W - 2.0f * gap, H - 20.0f);
    auto row = area.removeFromTop(38.0f);
    const float t = row.getHeight();

    const auto selectorCell = row.removeFromLeft(253.0f);
    mixSelector->setBounds(selectorCell.withSizeKeepingCentre(253.0f, 35.0f).toNearestInt());
    row.removeFromLeft(37.0f);
    // Only the position is set, as this selector chooses its own width; the 327 reserved for it
    // hold its wider size of 318.
    outputMixSelector->setTopLeftPosition(juce::roundToInt(row.getX()), mixSelector->getY());
    row.removeFromLeft(327.0f);
    compressorButton->setBounds(RF(row.removeFromLeft(38.0f).getX(), 10.0f, 38.0f, t).toNearestInt());
    row.removeFromLeft(11.0f);
    delayButton->setBounds(RF(row.removeFromLeft(38.0f).getX(), 10.0f, 38.0f, t).toNearestInt());
    row.removeFromLeft(9.0f);
    delayReadout.setBounds(RF(row.getX(), 10.0f, row.getWidth(), t).toNearestInt());
    row.removeFromRight(14.0f);
    const auto meterCell = row.removeFromRight(205.0f);
    masterMeter->setBounds(meterCell.withSizeKeepingCentre(205.0f, 20.0f).toNearestInt());
    const auto column = row.removeFromRight(15.0f);
    // Two captions 8 high and 4 apart line up with the two bars of the meter, which is 20 high
    // with a stereo gap of 4.
    const float mx = column.getX() + (column.getWidth() - 15.0f) / 2.0f, my = (float) masterMeter->getY();
    leftCaption.setBounds(RF(mx, my, 15.0f, 8.0f).toNearestInt());
    rightCaption.setBounds(RF(mx, my + 12.0f, 15.0f, 8.0f).toNearestInt());

    area.removeFromTop(10.0f);
    const float y0 = area.getY(), h1 = area.getHeight();
    veil->setBounds(RF(gap, y0, W - 2.0f * gap, h1).toNearestInt());
    stripArea.setTopLeftPosition(juce::roundToInt(gap), juce::roundToInt(y0));

    // Each visible strip in the slot of its rank on the band (its place, when the places run 0,
    // 1, 2 ...), so that none lies on another or past the band and the plus follows the last.
    int r = 0;
    bool anyDragged = false;
    const int height = juce::roundToInt(h1);
    const auto order = bandOrder(
        numStrips, [this](int s) { return strips[(size_t) s]->isVisible(); },
        [this](int s) { return strips[(size_t) s]->position.get(); });
    for (size_t slot = 0; slot < order.size() && slot < (size_t) maxStrips; ++slot)
    {
        auto& strip = strips[(size_t) order[slot]];
        // The dragged strip stays under the pointer, but its slot is still counted, so the others
        // leave a hole where it will land.
        if (! strip->dragging.get())
            strip->setBounds(RF((float) slot * ((float) stripWidth + gap), 0.0f, (float) stripWidth, h1).toNearestInt());
        else
            anyDragged = true;
        r = juce::jmax(r, strip->getRight());
    }
    // The area and the drag limits stay as they were until the drag is over; otherwise the dragged
    // strip would stretch or shrink the very area it is confined to.
    if (anyDragged || dragging)
        return;
    stripArea.setSize(r, height);
    // The amounts are at least the size of a strip, so a dragged one has to stay wholly inside the
    // area.
    constrainer.setMinimumOnscreenAmounts(height, r, height, r);
    // With no strips the button stands at the start of the band without a gap.
    newStripButton->setBounds(juce::roundToInt((float) stripArea.getX() + (float) r + (r == 0 ? 0.0f : gap)),
                              stripArea.getY(), stripWidth, height);
}

// Copies the levels of the current mix's row into the visible strips, then the master levels. A
// mix without a row ends the call before the master meter is reached.
void MixerPanel::timerCallback()
{
    const int m = (int) currentMix.get();
    if (! CambrelInfo::inRange(m, CambrelMeters::numRows))
        return;
    for (int s = 0; s < numStrips; ++s)
    {
        auto& strip = *strips[(size_t) s];
        if (! strip.isVisible() || strip.target.get() == BaseSessionInfo::noDevice)
            continue;
        // The levels are atomics, loaded one at a time, so left and right need not come from the
        // same moment.
        auto& entry = metersOf(session, strip.target.get()).sources[(size_t) m][(size_t) s];
        strip.meter.SetLevels({ entry.levelLeft.load(), entry.levelRight.load() });
        strip.meter.SetPeakLevels({ entry.peakLeft.load(), entry.peakRight.load() });
    }
    if (currentDevice.get() != BaseSessionInfo::noDevice)
    {
        auto& master = metersOf(session, currentDevice.get()).master;
        masterMeter->SetLevels({ master.levelLeft.load(), master.levelRight.load() });
        masterMeter->SetPeakLevels({ master.peakLeft.load(), master.peakRight.load() });
        // The processing page's input meter reads the input-level row of the source it shows.
        const int shown = (int) processing->selectedSource.get();
        auto* page = processing->page.get();
        // The page can be null, so it is tested before its source panel is touched; a hidden panel
        // is not fed.
        if (processing->isVisible() && page != nullptr && page->sourcePanel->isVisible()
            && CambrelInfo::inRange(shown, CambrelInfo::numAudioSources))
        {
            auto& entry = metersOf(session, currentDevice.get()).sources[(size_t) CambrelMeters::numRows - 1][(size_t) shown];
            page->sourcePanel->meter.SetLevels({ entry.levelLeft.load(), entry.levelRight.load() });
            page->sourcePanel->meter.SetPeakLevels({ entry.peakLeft.load(), entry.peakRight.load() });
        }
    }
}
