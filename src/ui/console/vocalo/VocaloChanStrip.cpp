/*
 * Keeps one source's two faders and its link in step with the console in both directions. Fader
 * moves go out through timerCallback, which compares the faders with lastStream and lastHeadphones
 * and writes what differs. Console changes come in through the valueChanged overloads, which move
 * the faders and update those same two values so that the next tick does not take them for the
 * user's moves. The timer rests after a run of idle ticks and sliderValueChanged wakes it, but not
 * before a first timerCallback, which the page makes from ApplyMix.
 */
#include "ui/console/vocalo/VocaloChanStrip.h"

#include "ui/console/vocalo/VocaloIcons.h"

#include <utility>

namespace {

constexpr float resetLevel = 0.71f;

VocaloIcon iconOfType(int type)
{
    switch (type)
    {
        case VocaloMix::comboInput: return VocaloIcon::microphone;
        case VocaloMix::headset: return VocaloIcon::headset;
        case VocaloMix::wirelessInput: return VocaloIcon::wireless;
        case VocaloMix::soundPads: return VocaloIcon::soundPads;
        case VocaloMix::usb1: return VocaloIcon::usb1;
        case VocaloMix::hdmi: return VocaloIcon::hdmi;
        default: return VocaloIcon::usb2;
    }
}

// Moves the box to the middle of the area and keeps its size, even where the area is smaller.
juce::Rectangle<float> centredBox(juce::Rectangle<int> area, juce::Rectangle<float> box)
{
    return box.withCentre(area.toFloat().getCentre());
}

// Scales each colour channel by 5/7 in whole numbers and keeps the alpha: 0x2d is 45 and becomes
// 32.
juce::Colour darkened(juce::Colour c)
{
    return juce::Colour((juce::uint8) (c.getRed() * 5 / 7), (juce::uint8) (c.getGreen() * 5 / 7),
                        (juce::uint8) (c.getBlue() * 5 / 7), c.getAlpha());
}

} // namespace

// Must match the page's consoleChannels: the page writes a source's link through that table and
// the strip reads it through this one. Type 3 gives 11 and type 4 gives 7; a type outside 0 to 6
// gives -1.
int VocaloMix::consoleSourceOf(int type)
{
    static constexpr int sources[] = { 0, 1, 2, 11, 7, 8, 9 };
    return type >= 0 && type < 7 ? sources[type] : -1;
}

juce::String chanTypeXName(int type)
{
    // Indexed by type, so the order of the names has to follow the type values and not the strips'
    // order on the page.
    static const char* const names[] = { "Combo Input", "Headset", "Wireless Microphone", "Sound Pads",
                                         "USB 1",       "HDMI",    "USB 2" };
    return type >= 0 && type < 7 ? juce::translate(names[type]) : juce::String();
}

void VocaloFader::Track::mouseDown(const juce::MouseEvent& e)
{
    // A press with the command key (Ctrl on Windows and Linux) is kept from the slider, which
    // would otherwise jump to the mouse. The choice is remembered because the key may be released
    // before the button, and the slider must not get a drag or release without its press.
    resetPress = e.mods.isCommandDown();
    if (! resetPress)
        juce::Slider::mouseDown(e);
}

void VocaloFader::Track::mouseDrag(const juce::MouseEvent& e)
{
    if (! resetPress)
        juce::Slider::mouseDrag(e);
}

void VocaloFader::Track::mouseUp(const juce::MouseEvent& e)
{
    // Reads the flag and clears it in one step, so the next press starts afresh.
    if (std::exchange(resetPress, false))
        return;
    juce::Slider::mouseUp(e);
}

VocaloFader::VocaloFader()
{
    slider.setSliderStyle(juce::Slider::LinearVertical);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    slider.setRange(0.0, 1.0, 0.01);
    slider.setLookAndFeel(&look);
    addAndMakeVisible(slider);
    // The slider covers the whole fader and takes the mouse itself. Listening to it is what brings
    // presses to mouseDown and mouseUp below, and so keeps `held` right.
    slider.addMouseListener(this, true);
}

VocaloFader::~VocaloFader()
{
    slider.removeMouseListener(this);
    // The slider must let go of the look before the look is destroyed with this object.
    slider.setLookAndFeel(nullptr);
}

void VocaloFader::mouseDown(const juce::MouseEvent&)
{
    held = true;
}

void VocaloFader::mouseUp(const juce::MouseEvent&)
{
    // `held` is cleared before the signal, because valueChanged ignores stream levels while a
    // fader is held and the reset's answer has to get through.
    held = false;
    if (juce::ModifierKeys::currentModifiers.isCommandDown())
        commandClicked();
}

void VocaloFader::resized()
{
    slider.setBounds(getLocalBounds());
}

VocaloChanStrip::LinkButton::LinkButton() : juce::Button({})
{
    SetLinked(false);
}

// Loads the icon for the new state. The button does not switch itself on a click; the strip calls
// this when `linked` changes.
void VocaloChanStrip::LinkButton::SetLinked(bool isLinked)
{
    linked = isLinked;
    const auto icon = isLinked ? VocaloIcon::linked : VocaloIcon::unlinked;
    drawing = makeVocaloIcon(icon);
    drawingArea = vocaloIconBox(icon);
    repaint();
}

void VocaloChanStrip::LinkButton::paintButton(juce::Graphics& g, bool, bool down)
{
    if (drawing != nullptr)
        drawing->drawWithin(g, centredBox(getLocalBounds(), { 24.0f, 10.0f }), juce::RectanglePlacement::centred,
                            down ? 0.4f : 1.0f);
}

VocaloChanStrip::ConfigButton::ConfigButton() : juce::Button({})
{
    drawing = makeVocaloIcon(VocaloIcon::settings);
    drawingArea = vocaloIconBox(VocaloIcon::settings);
}

void VocaloChanStrip::ConfigButton::paintButton(juce::Graphics& g, bool, bool down)
{
    const auto face = juce::Colour(0xff2d2d2d);
    g.setColour(down ? darkened(face) : face);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 10.0f);
    drawing->drawWithin(g, centredBox(getLocalBounds(), { 21.0f, 21.0f }), juce::RectanglePlacement::centred,
                        down ? 0.4f : 1.0f);
}

VocaloChanStrip::VocaloChanStrip(SyncMultiClient& client, VocaloMix::ChanTypeX t, sigslot::signal_st<int>& configRequest,
                                 sigslot::signal_st<>& touched)
    : type(t), mixTouched(touched)
{
    jassert(t >= 0 && t < 7);
    setOpaque(false);
    inputState = std::make_unique<ChannelInputState>(client, VocaloMix::consoleSourceOf(t));
    streamMixes = std::make_unique<SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>>(client);

    linkButton = std::make_unique<LinkButton>();
    linkedConnection = linked.changed.connect([this](bool on) { linkButton->SetLinked(on); });
    configButton = std::make_unique<ConfigButton>();
    streamFader = std::make_unique<VocaloFader>();
    headphonesFader = std::make_unique<VocaloFader>();
    channelIcon = makeVocaloIcon(iconOfType(t));
    streamIcon = makeVocaloIcon(VocaloIcon::stream);
    headphonesIcon = makeVocaloIcon(VocaloIcon::headphones);

    const auto name = chanTypeXName(t);
    linkButton->setDescription(name + " " + juce::translate("Link Button"));
    streamFader->slider.setDescription(name + " " + juce::translate("Monitor level"));
    headphonesFader->slider.setDescription(name + " " + juce::translate("Headphones level"));
    configButton->setDescription(name + " " + juce::translate("setup"));

    addAndMakeVisible(*linkButton);
    addAndMakeVisible(*streamFader);
    addAndMakeVisible(*headphonesFader);
    streamFader->slider.setValue(0.0, juce::sendNotificationAsync);
    headphonesFader->slider.setValue(0.0, juce::sendNotificationAsync);
    streamFader->slider.addListener(this);
    headphonesFader->slider.addListener(this);
    linkButton->addListener(this);

    for (std::size_t i = 0; i < streamMixes->size(); ++i)
    {
        // The strip listens to every stream mix, and valueChanged lets through the one whose index
        // is its type. The direct call takes in the level already held, and the cast picks the
        // overload for floats.
        auto& level = (*streamMixes)[i].streammixmixLevel;
        level.addListener(this);
        valueChanged(static_cast<SyncPropertyBase<float>&>(level));
    }

    // Just the three inputs get a visible setup button. For the other types it still exists,
    // because SetActive and resized use it. The click handler keeps a reference to configRequest,
    // so that signal must outlive the strip.
    if (t <= VocaloMix::wirelessInput)
    {
        addAndMakeVisible(*configButton);
        configButton->onClick = [&configRequest, t] { configRequest((int) t); };
    }

    auto& mix = *inputState->mixes[0];
    mix.mixLevelWithAnchor.addListener(this);
    mix.mixLink.addListener(this);
    // Comes after the stream level has been read, since a link that is on copies that level to the
    // headphones fader.
    valueChanged(static_cast<SyncPropertyBase<bool>&>(mix.mixLink));

    streamResetConnection = streamFader->commandClicked.connect([this] { resetStream(); });
    headphonesResetConnection = headphonesFader->commandClicked.connect([this] { resetHeadphones(); });
    SetActive(true);
}

VocaloChanStrip::~VocaloChanStrip()
{
    // The timer stops first so that no tick runs while the strip is taken apart. The listeners
    // then come off while inputState and streamMixes still exist.
    stopTimer();
    auto& mix = *inputState->mixes[0];
    mix.mixLevelWithAnchor.removeListener(this);
    mix.mixLink.removeListener(this);
    for (std::size_t i = 0; i < streamMixes->size(); ++i)
        (*streamMixes)[i].streammixmixLevel.removeListener(this);
    streamFader->slider.removeListener(this);
    headphonesFader->slider.removeListener(this);
    linkButton->removeListener(this);
    streamResetConnection.disconnect();
    headphonesResetConnection.disconnect();
    linkedConnection.disconnect();
}

SyncProperty<float>& VocaloChanStrip::streamLevel()
{
    // Stream mixes are indexed by type, unlike the headphone side, which uses the console channel:
    // type 3 is entry 3 here but channel 11 there.
    return (*streamMixes)[(std::size_t) type].streammixmixLevel;
}

void VocaloChanStrip::SetActive(bool isActive)
{
    active = isActive;
    for (juce::Component* c : { (juce::Component*) linkButton.get(), (juce::Component*) streamFader.get(),
                                (juce::Component*) headphonesFader.get(), (juce::Component*) configButton.get() })
    {
        c->setEnabled(isActive);
        c->setAlpha(isActive ? 1.0f : 0.4f);
    }
    repaint();
}

bool VocaloChanStrip::writeStream(float level)
{
    // The tree drops a value it already holds; so does this, before any message is posted.
    auto& p = streamLevel();
    if (p.get() == level)
        return false;
    p.setAsync(level);
    return true;
}

// Returns whether a write was posted, which timerCallback uses to tell a busy tick from an idle
// one.
bool VocaloChanStrip::writeHeadphones(float level)
{
    auto& p = inputState->mixes[0]->mixLevelWithAnchor;
    // The level is one part of a larger value, so the whole value is copied, changed and written
    // back, which keeps its anchor. Variants compare by type as well as number: a level held as
    // the integer 1 differs from the float 1.0 and is written.
    auto value = p.get();
    const SvSyncTypes::Mix::LevelWithAnchorT::Field field { level };
    if (value.level == field)
        return false;
    value.level = field;
    p.setAsync(value);
    return true;
}

void VocaloChanStrip::timerCallback()
{
    // From here on sliderValueChanged is allowed to start the timer.
    ticking = true;
    const double a = streamFader->slider.getValue();
    const double b = headphonesFader->slider.getValue();
    auto& link = inputState->mixes[0]->mixLink;
    bool wrote = false;
    if (! link.get())
    {
        // What the faders moved to since the last tick: a level from the console, which a fader
        // shows at its end or its nearest step, is not sent back as the fader shows it.
        if (b != lastHeadphones)
            wrote = writeHeadphones((float) b);
        // The call stands to the left of || so that it runs even when the headphones write has
        // already set wrote.
        if (a != lastStream)
            wrote = writeStream((float) a) || wrote;
        lastStream = a;
        lastHeadphones = b;
    }
    else if (a != lastStream)
    {
        // When linked, the moved fader's level goes out now and its partner's follows on the next
        // tick. With both at 0.30 and the stream fader dragged to 0.50, this tick writes stream
        // 0.50 and moves the headphones fader; the next finds 0.50 against lastHeadphones 0.30 and
        // writes headphones 0.50.
        wrote = writeStream((float) a);
        if (link.get())
        {
            headphonesFader->slider.setValue(a, juce::dontSendNotification);
            wrote = writeHeadphones((float) b) || wrote;
        }
        lastStream = a;
        // Counts as busy even if both writes were dropped, so the timer stays on for the tick that
        // brings the partner along.
        wrote = true;
    }
    else if (b != lastHeadphones)
    {
        // The mirror case, reached when the stream fader has not moved. lastStream is left alone
        // on purpose of the next tick: it sees the moved stream fader as a change and writes the
        // stream level.
        streamFader->slider.setValue(b, juce::dontSendNotification);
        wrote = writeStream((float) a);
        wrote = writeHeadphones((float) b) || wrote;
        lastHeadphones = b;
        wrote = true;
    }

    const bool busy = wrote || streamFader->held || headphonesFader->held;
    // A held fader counts as busy even when it is still. The timer check below is needed because
    // ApplyMix and sliderDragEnded also call this method directly.
    idleTicks = busy ? 0 : idleTicks + 1;
    if (idleTicks >= ticksBeforeRest && isTimerRunning())
        stopTimer();
}

void VocaloChanStrip::sliderValueChanged(juce::Slider*)
{
    idleTicks = 0;
    // Before the first timerCallback, fader moves made while the strip is being built do not start
    // the timer, so they are not written to the console from here.
    if (ticking && ! isTimerRunning())
        startTimer(10);
}

void VocaloChanStrip::sliderDragEnded(juce::Slider*)
{
    // A click lands and ends within one tick: without this, a preset's page read the mix before
    // the clicked level reached the tree (and so its own views) and applied the old level again.
    if (ticking)
    {
        timerCallback();
        streamLevel().writePendingNow();
        inputState->mixes[0]->mixLevelWithAnchor.writePendingNow();
    }
    // Comes last because the page's OnMixTouched reads the levels from the console's properties
    // and not from the faders.
    mixTouched();
}

void VocaloChanStrip::buttonClicked(juce::Button* button)
{
    if (button != linkButton.get())
        return;
    auto& link = inputState->mixes[0]->mixLink;
    // Just the console's link is written. The button's icon changes when the new value arrives in
    // valueChanged and sets `linked`.
    link.setAsync(! link.get());
    mixTouched();
}

void VocaloChanStrip::valueChanged(SyncPropertyBase<float>& property)
{
    if (property.name != streamLevel().name || property.index != (int) type)
        return;
    // While the user holds either fader, a level from the console must not pull it away.
    if (streamFader->held || headphonesFader->held)
        return;
    const float level = property.get();
    streamFader->slider.setValue(level, juce::sendNotificationAsync);
    // Takes the slider's value and not `level`, because the slider rounds to steps of 0.01. A
    // console level of 0.333 shows as 0.33; with 0.33 remembered, the next tick sees no move and
    // does not send 0.33 back.
    lastStream = streamFader->slider.getValue();
    if (linked.get())
    {
        headphonesFader->slider.setValue(level, juce::dontSendNotification);
        lastHeadphones = headphonesFader->slider.getValue();
        // Writes the level as it came and not the fader's rounded one, so both sides of a linked
        // pair hold the same number.
        writeHeadphones(level);
    }
}

void VocaloChanStrip::valueChanged(SyncPropertyBase<bool>& property)
{
    auto& link = inputState->mixes[0]->mixLink;
    if (&property != &link)
        return;
    const bool on = link.get();
    linked.set(on);
    if (! on)
        return;
    // The console's move, not the user's: the next tick would otherwise take it for a move of
    // the headphones fader and write back both levels as the faders draw them (a stream level
    // between the faders' steps sent back at the nearest step).
    headphonesFader->slider.setValue(streamLevel().get(), juce::sendNotificationAsync);
    lastHeadphones = headphonesFader->slider.getValue();
}

void VocaloChanStrip::valueChanged(SyncPropertyBase<SvSyncTypes::Mix::LevelWithAnchorT>& property)
{
    // While linked, the headphones fader follows the stream level, so the headphones' own reports
    // are ignored.
    if (linked.get())
        return;
    const auto value = property.get();
    const bool number = std::holds_alternative<float>(value.level) || std::holds_alternative<double>(value.level)
                        || std::holds_alternative<juce::int64>(value.level);
    headphonesFader->slider.setValue(number ? SvSyncTypes::Mix::LevelWithAnchorT::asFloat(value.level) : 0.0,
                                     juce::sendNotificationAsync);
    lastHeadphones = headphonesFader->slider.getValue();
}

// A reset moves the faders as well as the mix: while the strip's timer runs it writes what the
// faders hold, and would otherwise put the old level back before the console's answer moved them.
void VocaloChanStrip::resetStream()
{
    if (! active)
        return;
    streamFader->slider.setValue(resetLevel, juce::dontSendNotification);
    lastStream = resetLevel;
    // Just the stream level is written below. For a linked pair the headphones' level follows from
    // valueChanged, which copies a reported stream level across.
    if (inputState->mixes[0]->mixLink.get())
    {
        headphonesFader->slider.setValue(resetLevel, juce::dontSendNotification);
        lastHeadphones = resetLevel;
    }
    streamLevel().setAsync(resetLevel);
}

void VocaloChanStrip::resetHeadphones()
{
    if (! active)
        return;
    // A linked pair is reset as a whole, whichever fader was clicked.
    if (inputState->mixes[0]->mixLink.get())
        return resetStream();
    headphonesFader->slider.setValue(resetLevel, juce::dontSendNotification);
    lastHeadphones = resetLevel;
    writeHeadphones(resetLevel);
}

void VocaloChanStrip::paint(juce::Graphics& g)
{
    // 0x66 / 255 is 0.4, the same dimming the icons get below.
    g.setColour(juce::Colour(0xff2d2d2d).withAlpha(active ? 1.0f : (float) 0x66 / 255.0f));
    g.fillRoundedRectangle(panelArea.toFloat(), 10.0f);
    const float opacity = active ? 1.0f : 0.4f;
    channelIcon->drawWithin(g, channelIconArea, juce::RectanglePlacement::centred, opacity);
    streamIcon->drawWithin(g, streamIconArea, juce::RectanglePlacement::centred, opacity);
    headphonesIcon->drawWithin(g, headphonesIconArea, juce::RectanglePlacement::centred, opacity);
}

void VocaloChanStrip::resized()
{
    auto area = getLocalBounds();
    const int w = area.getWidth();
    // Every slice is limited to the height that is left, so a short strip shrinks its lower parts
    // to nothing instead of overlapping them. At the full 375 the link button takes 34 and the gap
    // 5, and the panel's rows use 298 of the remaining 336.
    linkButton->setBounds(area.removeFromBottom(juce::jmin(area.getHeight(), 34)));
    area.removeFromBottom(juce::jmin(area.getHeight(), 5));
    panelArea = area;

    auto iconArea = area.removeFromTop(juce::jmin(area.getHeight(), 56));
    channelIconArea = centredBox(iconArea, vocaloIconBox(iconOfType(type)));
    auto configRow = area.removeFromTop(juce::jmin(area.getHeight(), 32));
    configButton->setBounds(configRow.reduced(3));
    auto faderRow = area.removeFromTop(juce::jmin(area.getHeight(), 185));
    auto iconRow = area.removeFromTop(juce::jmin(area.getHeight(), 25));

    // The faders share a centred block of 73 pixels, or 74 if w is even, so no pixel is lost to
    // rounding. At w = 109, x0 is 18 and g is 73: the stream fader spans 19 to 53 and the
    // headphones fader 55 to 90.
    const int x0 = (w - 73) / 2;
    const int g = w - 2 * x0;
    streamFader->setBounds(x0 + 1, faderRow.getY(), juce::jmax(0, g / 2 - 2), faderRow.getHeight());
    headphonesFader->setBounds(x0 + g / 2 + 1, faderRow.getY(), juce::jmax(0, g - g / 2 - 2), faderRow.getHeight());
    streamIconArea = centredBox(iconRow.withX(x0).withWidth(g / 2), vocaloIconBox(VocaloIcon::stream));
    headphonesIconArea = centredBox(iconRow.withX(x0 + g / 2).withWidth(g - g / 2), vocaloIconBox(VocaloIcon::headphones));
}
