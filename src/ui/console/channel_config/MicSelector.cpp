/*
 * Draws a scrolling row of microphone buttons and keeps it in step with the chosen type and the
 * console's radio state. A click writes the type property, whose change signal leads to
 * ShowSelected, which marks the button and starts the scroll. Radio and source changes all lead to
 * Update, which looks up the source's transmitter and writes the wireless button's properties;
 * their signals then redo its layout and drawing. SetChannel moves the listeners from one input
 * source to the next, so it has to remove them before it replaces the source.
 */
#include "ui/console/channel_config/MicSelector.h"

#include "console/SvIds.h"
#include "ui/console/audio_setup/SourceIcons.h"
#include "ui/console/channel_config/ChannelConfigArtwork.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace {

// Gives the caller a drawable of its own, so the shared icon stays with its holder; a null icon
// gives null.
std::unique_ptr<juce::Drawable> copyIcon(const Icon& icon)
{
    return icon != nullptr ? icon->createCopy() : nullptr;
}

// Types 2 to 10 share one picture, while 0 and 1 have their own. Type 11 gets null here because
// the wireless button takes its picture from wirelessPicture.
std::unique_ptr<juce::Drawable> wiredPicture(int type)
{
    switch (type)
    {
        case 0: return copyIcon(audiosetup::inputTypeIcon(2));
        case 1: return copyIcon(audiosetup::inputTypeIcon(1));
        default: return type >= 2 && type <= 10 ? copyIcon(audiosetup::inputTypeIcon(0)) : nullptr;
    }
}

std::unique_ptr<juce::Drawable> wirelessPicture(int model)
{
    switch (model)
    {
        case 0: return createArtworkDrawable("device-lumo-tx.svg");
        case 1: return createArtworkDrawable("device-skarn-tx.svg");
        case 2: return createArtworkDrawable("device-dovra-tx.svg");
        case 3: return createArtworkDrawable("device-talvo.png");
        case 4: return createArtworkDrawable("device-pirra-tx.svg");
        case 5: return createArtworkDrawable("device-unknown.svg");
        case 6: case -1: return copyIcon(audiosetup::inputTypeIcon(3));
        default: return nullptr;
    }
}

// One to four bars: a dot, then arcs above it, drawn white into `area`.
void drawSignal(juce::Graphics& g, juce::Rectangle<float> area, int bars, float opacity)
{
    if (bars <= 0 || area.isEmpty())
        return;
    g.setColour(juce::Colours::white.withAlpha(opacity));
    const auto centre = juce::Point<float>(area.getCentreX(), area.getBottom() - area.getHeight() * 0.12f);
    // Sized so that the outermost arc, three units out, fits the area. An area 40 wide and 20 high
    // gives a unit of 5: a dot 4 across and arcs at radii 5, 10 and 15.
    const float unit = juce::jmin(area.getWidth() / 2.0f, area.getHeight()) / 4.0f;
    g.fillEllipse(juce::Rectangle<float>(unit * 0.8f, unit * 0.8f).withCentre(centre));
    // The dot counts as the first bar, so three bars are the dot and two arcs. The angles are
    // radians from straight up, about 46 degrees to each side.
    for (int k = 1; k < bars; ++k)
    {
        juce::Path arc;
        const float r = unit * (float) k;
        arc.addCentredArc(centre.x, centre.y, r, r, 0.0f, -0.8f, 0.8f, true);
        g.strokePath(arc, juce::PathStrokeType(unit * 0.35f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
juce::String MicSelectButton::TypeText(int type)
{
    // Covers types 0 to 10 in order; type 11 gives an empty string, as its button is named by
    // WirelessText. The table holds untranslated text and each call translates its entry.
    static const std::array<const char*, 11> texts { "Line-in", "Instrument", "Dynamic", "Condenser", "Casko", "Aldro",
                                                     "Drevo",   "Feldo",      "Feldo-A", "RE20",      "SM7B" };
    return type >= 0 && type <= 10 ? juce::translate(texts[(std::size_t) type]) : juce::String();
}

std::unique_ptr<juce::Drawable> MicSelectButton::WirelessPicture(int model)
{
    return wirelessPicture(model);
}

juce::String MicSelectButton::WirelessText(int model)
{
    // Model names are shown untranslated. Models outside 0 to 5, including -1 for no known model,
    // fall back to the translated generic word.
    static const std::array<const char*, 6> names { "LUMO", "Skarn", "Dovra", "Talvo", "Pirra", "Linvar" };
    return model >= 0 && model <= 5 ? juce::String(names[(std::size_t) model]) : juce::translate("WIRELESS");
}

// Type 11 is the wireless button. Only that one reads wirelessType and subscribes to its own live
// properties; the others keep the text and picture set here.
MicSelectButton::MicSelectButton(int t, Property_Base<WirelessMicrophoneType>& w) : juce::Button({}), wirelessType(w), type(t)
{
    const auto text = type == 11 ? WirelessText((int) wirelessType.get()) : TypeText(type);
    setDescription(text);
    setTitle(text);
    nameLabel.setText(text, juce::dontSendNotification);
    picture = type == 11 ? wirelessPicture((int) wirelessType.get()) : wiredPicture(type);
    shownWirelessModel = type == 11 ? (int) wirelessType.get() : -1;
    nameLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    nameLabel.setJustificationType(juce::Justification::centred);
    nameLabel.setFont(makeAppFont(0, 16.0f));
    // Lets clicks on the name fall through to the button.
    nameLabel.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(nameLabel);
    if (type == 11)
    {
        connections.emplace_back(connected.changed.connect([this](bool) { ApplyOverlayRule(); }));
        connections.emplace_back(pairing.changed.connect([this](bool) { ApplyOverlayRule(); }));
        connections.emplace_back(signal.changed.connect([this](float) { ApplySignalRule(); }));
        // The battery shape is built in resized, so a repaint alone would draw the old level.
        connections.emplace_back(battery.changed.connect([this](float) {
            resized();
            repaint();
        }));
        connections.emplace_back(recording.changed.connect([this](bool) { repaint(); }));
        connections.emplace_back(muted.changed.connect([this](bool) { repaint(); }));
        // The signals report only later changes, so both rules run once to set up the disconnected
        // look.
        ApplySignalRule();
        ApplyOverlayRule();
    }
}

void MicSelectButton::SetWirelessType(int model)
{
    wirelessType.set(static_cast<WirelessMicrophoneType>(model));
    // Update calls this on each radio change while a transmitter matches, so an unchanged model
    // keeps its drawing. A model without a picture is looked up again on each call.
    if (picture != nullptr && model == shownWirelessModel)
        return;
    shownWirelessModel = model;
    picture = wirelessPicture(model);
    // DrawPicture compares only bounds and scale, so without this it would go on drawing the
    // previous model's image.
    pictureImage = {};
    const auto text = WirelessText(model);
    nameLabel.setText(text, juce::dontSendNotification);
    setDescription(text);
    setTitle(text);
    resized();
    repaint();
}

void MicSelectButton::ApplyLabelColour()
{
    // White text is hard to read on this yellow, so it alone gets the dark label, and only while
    // it is the button's background. Both setters call this because the result depends on both
    // values.
    const bool dark = selected && selectionColour == juce::Colour(0xffffe600);
    nameLabel.setColour(juce::Label::textColourId, dark ? paletteColour(65) : juce::Colours::white);
}

void MicSelectButton::SetSelected(bool s)
{
    if (s == selected)
        return;
    selected = s;
    ApplyLabelColour();
    repaint();
    AccessibleControl::changed(*this);
}

void MicSelectButton::SetSelectionColour(juce::Colour c)
{
    if (c == selectionColour)
        return;
    selectionColour = c;
    ApplyLabelColour();
    // The colour shows only behind the selected button.
    if (selected)
        repaint();
}

void MicSelectButton::ApplySignalRule()
{
    const float s = signal.get();
    // Each threshold belongs to the higher step: 0.25 gives two bars and 0.75 gives four, while
    // anything just above 0 gives one. The layout is redone because signalBounds also depends on
    // the strength.
    signalBars = s <= 0.0f ? 0 : s < 0.25f ? 1 : s < 0.5f ? 2 : s < 0.75f ? 3 : 4;
    resized();
    repaint();
}

void MicSelectButton::ApplyOverlayRule()
{
    // Pairing wins over the connection state: the overlay blinks while pairing, stays at half
    // opacity when disconnected, and is off when connected.
    if (pairing.get())
    {
        overlay = true;
        overlayOpacity = 0.0f;
        startTimer(125);
        // Takes the first step at once, so the overlay appears without waiting 125 ms for the
        // timer.
        timerCallback();
    }
    else if (! connected.get())
    {
        // The timer has to stop, or its next tick would change the fixed opacity.
        stopTimer();
        overlay = true;
        overlayOpacity = 0.5f;
    }
    else
    {
        stopTimer();
        overlay = false;
    }
    resized();
    repaint();
}

void MicSelectButton::timerCallback()
{
    // Runs through 0.25, 0.5, 0.75 and 0, so one blink takes four ticks, or 500 ms. Full opacity
    // wraps to 0 and is never drawn.
    overlayOpacity += 0.25f;
    if (overlayOpacity >= 1.0f)
        overlayOpacity = 0.0f;
    repaint();
}

std::unique_ptr<juce::AccessibilityHandler> MicSelectButton::createAccessibilityHandler()
{
    return AccessibleControl { .role = juce::AccessibilityRole::radioButton,
                               .title = [this] { return nameLabel.getText().isNotEmpty() ? nameLabel.getText() : getButtonText(); },
                               .press = [this] {
                                   // No mouseDown comes before this press, so a flag left by an
                                   // earlier drag would make buttonClicked ignore it.
                                   moved = false;
                                   triggerClick();
                               },
                               .checked = [this] { return selected; } }
        .handlerFor(*this);
}

void MicSelectButton::mouseDown(const juce::MouseEvent& e)
{
    moved = false;
    // Screen coordinates show whether the row scrolled: the button's position inside the row stays
    // the same during a drag.
    pressPosition = getScreenPosition();
    juce::Button::mouseDown(e);
}

void MicSelectButton::mouseUp(const juce::MouseEvent& e)
{
    // Must be settled before the base class handles the release, because that sends the click and
    // buttonClicked reads the flag. A shift of 6 pixels still counts as a click; 7 does not.
    moved = (int) getScreenPosition().getDistanceFrom(pressPosition) > moveThreshold;
    juce::Button::mouseUp(e);
}

void MicSelectButton::resized()
{
    // The label takes the bottom 25 pixels and the picture the rest. The wireless button also
    // gives up a 25-pixel strip at the top, split in thirds for battery, signal and recording dot.
    const int w = getWidth(), h = getHeight();
    const int labelH = juce::jmin(h, 25);
    nameLabel.setBounds(0, h - labelH, w, labelH);
    const int rest = h - labelH;
    int sh = 0;
    batteryOutline.clear();
    batteryLevel.clear();
    if (type == 11)
    {
        sh = juce::jmin(rest, 25);
        const int third = w / 3;
        const int lw = juce::jmin(w, third);
        const int mw = juce::jmin(w - lw, third);
        auto sig = juce::Rectangle<float>((float) lw, 0.0f, (float) mw, (float) sh);
        sig = sig.reduced(sig.getWidth() * 0.1f, sig.getHeight() * 0.1f);
        // A weaker live signal loses the top part of its area: at 0.3, half the height goes. While
        // pairing or disconnected the full area is kept for the four-bar overlay.
        if (connected.get() && ! pairing.get())
        {
            const float s = signal.get();
            const float f = s < 0.25f ? 0.75f : s < 0.5f ? 0.5f : s < 0.75f ? 0.25f : 0.0f;
            sig.removeFromTop(juce::jmin(sig.getHeight(), f * sig.getHeight()));
        }
        signalBounds = sig;
        const int d = juce::jmax(sh - 6, 0);
        // Centred in what the first two thirds leave. For a width of 127 and a strip of 25, those
        // take 84, and the 19-pixel dot lands at x 96, y 3.
        recordDotBounds = { lw + mw + (w - lw - mw) / 2 - d / 2, sh / 2 - d / 2, d, d };
        if (battery.get() > 0.0f)
        {
            const float x0 = 0.2f * (float) lw, y0 = 0.2f * (float) sh, bw = 0.6f * (float) lw, bh = 0.6f * (float) sh;
            // Traces the battery body clockwise from the bottom left, with a 2-pixel terminal on
            // the right over the middle half of its height.
            batteryOutline.startNewSubPath(x0, y0 + bh);
            batteryOutline.lineTo(x0, y0);
            batteryOutline.lineTo(x0 + bw - 2, y0);
            batteryOutline.lineTo(x0 + bw - 2, y0 + 0.25f * bh);
            batteryOutline.lineTo(x0 + bw, y0 + 0.25f * bh);
            batteryOutline.lineTo(x0 + bw, y0 + 0.75f * bh);
            batteryOutline.lineTo(x0 + bw - 2, y0 + 0.75f * bh);
            batteryOutline.lineTo(x0 + bw - 2, y0 + bh);
            batteryOutline.closeSubPath();
            const float bodyW = juce::jmax(bw - 2.0f, 0.0f);
            // The fill is the battery fraction of 90 percent of the body, capped there so a value
            // above 1 cannot spill out. With a body 20 wide, a level of 0.5 fills 9.
            batteryLevel.addRectangle(x0 + 0.05f * bodyW, y0 + 0.1f * bh,
                                      juce::jmin(0.9f * bodyW, battery.get() * 0.9f * bodyW), 0.8f * bh);
        }
    }
    // A button 150 high with the strip leaves the picture 96 pixels, starting at y 29. In a very
    // low button the picture's height reaches 0 and DrawPicture skips it.
    const int gap = juce::jmin(rest - sh, 4);
    pictureBounds = { 0, sh + gap, w, rest - sh - gap };
}

void MicSelectButton::DrawPicture(juce::Graphics& g)
{
    if (picture == nullptr || pictureBounds.isEmpty())
        return;
    // The microphone drawings are many paths each: they are drawn into an image once per drawing,
    // size and scale, and the image is what a repaint draws.
    const float scale = juce::jmax(1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    if (! pictureImage.isValid() || pictureImageBounds != pictureBounds || pictureImageScale != scale)
    {
        pictureImageBounds = pictureBounds;
        pictureImageScale = scale;
        // The image is made in physical pixels, so it stays sharp on a scaled display: at scale 2
        // a picture of 127 by 96 becomes 254 by 192, then is drawn back at half size.
        pictureImage = juce::Image(juce::Image::ARGB, juce::roundToInt((float) pictureBounds.getWidth() * scale),
                                   juce::roundToInt((float) pictureBounds.getHeight() * scale), true);
        juce::Graphics p(pictureImage);
        p.addTransform(juce::AffineTransform::scale(scale));
        picture->drawWithin(p, pictureBounds.withZeroOrigin().toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
    if (scale == 1.0f)
        g.drawImageAt(pictureImage, pictureBounds.getX(), pictureBounds.getY());
    else
        g.drawImageTransformed(pictureImage, juce::AffineTransform::scale(1.0f / scale)
                                                 .translated((float) pictureBounds.getX(), (float) pictureBounds.getY()));
}

void MicSelectButton::paintButton(juce::Graphics& g, bool, bool)
{
    g.setColour(selected ? selectionColour : paletteColour(129));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.5f);
    DrawPicture(g);
    // The rest is wireless status, painted over the picture in order, so the mute badge ends up on
    // top.
    if (type != 11)
        return;
    if (battery.get() > 0.0f)
    {
        g.setColour(juce::Colour(0xffc4c4c4));
        g.strokePath(batteryOutline, juce::PathStrokeType(2.0f));
        g.setColour(juce::Colour(0xff00f89a));
        g.fillPath(batteryLevel);
    }
    if (connected.get())
        drawSignal(g, signalBounds, signalBars, 1.0f);
    // While a connected transmitter's console is pairing, this blinks over the live bars.
    if (overlay)
        drawSignal(g, signalBounds, 4, overlayOpacity);
    if (connected.get() && recording.get())
    {
        g.setColour(juce::Colour(0xffff0000));
        g.fillEllipse(recordDotBounds.toFloat());
        // Leaves a red ring: 6 pixels off each side of a 19-pixel dot makes a 7-pixel black
        // centre.
        g.setColour(juce::Colours::black);
        g.fillEllipse(recordDotBounds.reduced(6).toFloat());
    }
    if (connected.get() && muted.get())
    {
        const auto badge = juce::Rectangle<float>((float) (getWidth() - 60) / 2.0f, (float) (getHeight() - 60) / 2.0f,
                                                  60.0f, 60.0f);
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xffff0000), badge.getCentreX(), badge.getY(),
                                               juce::Colour(0xffbb0000), badge.getCentreX(), badge.getBottom(), false));
        g.fillEllipse(badge);
        g.setColour(paletteColour(65));
        g.drawLine(badge.getX() + 15.0f, badge.getY() + 15.0f, badge.getRight() - 15.0f, badge.getBottom() - 15.0f, 5.0f);
    }
}

// ---------------------------------------------------------------------------------------------
MicSelector::MicSelector(SyncMultiClient& c, SvSyncTypes::Radio& r, Property_Base<int>& type,
                         sigslot::signal_st<juce::Colour>& colourPicked, Property_Base<int>& channelIndex)
    : client(c), radios(r), micType(&type)
{
    viewport.setScrollBarsShown(false, true, false, false);
    viewport.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::nonHover);
    viewport.getHorizontalScrollBar().setColour(juce::ScrollBar::thumbColourId, paletteColour(5));
    viewport.getHorizontalScrollBar().setColour(juce::ScrollBar::backgroundColourId, juce::Colour(0xff202020));
    // The content is a member, so the viewport must not delete it.
    viewport.setViewedComponent(&content, false);
    addAndMakeVisible(viewport);
    for (std::size_t k = 0; k < buttons.size(); ++k)
    {
        // The array index is the screen position, not the type. WirelessButton relies on type 11
        // standing at wirelessPosition in screenOrder.
        buttons[k] = std::make_unique<MicSelectButton>(screenOrder[k], wirelessType);
        buttons[k]->addListener(this);
    }
    // Besides placing the buttons, this puts them into the scrolled content.
    resized();
    // Connected only after the buttons exist, since the handlers dereference them.
    colourConnection = colourPicked.connect([this](juce::Colour col) { SetColour(col); });
    channelConnection = channelIndex.changed.connect([this](int i) { SetChannel(i); });
    typeConnection = micType->changed.connect([this](int t) { ShowSelected(t); });
    // sharedViews is still null during construction, so this call makes its own views; shared ones
    // are used from the next SetChannel on.
    SetChannel(channelIndex.get());
    Update();
}

MicSelector::~MicSelector()
{
    // The radios belong to the caller, so every registration with them has to end here, while
    // inputSource is still held.
    stopTimer();
    StopListening();
    for (auto& b : buttons)
        b->removeListener(this);
}

void MicSelector::StopListening()
{
    // Must mirror the list in SetChannel. The first SetChannel calls this before anything was
    // added, so removing an absent listener has to be harmless. The casts name which of the four
    // listener bases is meant.
    radios.radioPair.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    radios.radioPaired.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    for (auto& slot : radios.transmitters)
    {
        if (! slot)
            continue;
        slot->txConnected.removeListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
        slot->txDeviceSN.removeListener(static_cast<SyncPropertyBase<juce::String>::Listener*>(this));
        slot->txDeviceType.removeListener(static_cast<SyncPropertyBase<WirelessMicrophoneType>::Listener*>(this));
        slot->txSignalQuality.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
        slot->txBatteryLevel.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
        slot->txRecord.removeListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
        slot->txRemoteMute.removeListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
    }
    if (inputSource != nullptr)
        inputSource->inputWirelessSN.removeListener(static_cast<SyncPropertyBase<juce::String>::Listener*>(this));
}

void MicSelector::SetChannel(int index)
{
    // An index outside the nine channels keeps the previous channel and its listeners.
    if (index < 0 || index > 8)
        return;
    // Comes before inputSource is replaced; afterwards the old source could no longer be reached
    // to remove the listener.
    StopListening();
    channel = sharedViews != nullptr ? sharedViews->channel(index) : std::make_shared<SvSyncTypes::Channel>(client, index);
    const int s = (int) channel->channelInputSource.get();
    // With its own views, a source outside 0 to 15 is passed on as -1.
    inputSource = sharedViews != nullptr ? sharedViews->source(s)
                                         : std::make_shared<ChannelInputState>(client, s >= 0 && s <= 15 ? s : -1);
    radios.radioPair.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    radios.radioPaired.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    for (auto& slot : radios.transmitters)
    {
        if (! slot)
            continue;
        slot->txConnected.addListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
        slot->txDeviceSN.addListener(static_cast<SyncPropertyBase<juce::String>::Listener*>(this));
        slot->txDeviceType.addListener(static_cast<SyncPropertyBase<WirelessMicrophoneType>::Listener*>(this));
        slot->txSignalQuality.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
        slot->txBatteryLevel.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
        slot->txRecord.addListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
        slot->txRemoteMute.addListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
    }
    inputSource->inputWirelessSN.addListener(static_cast<SyncPropertyBase<juce::String>::Listener*>(this));
    Update();
}

void MicSelector::Update()
{
    if (inputSource == nullptr)
        return;
    auto& w = WirelessButton();
    const auto sn = inputSource->inputWirelessSN.get();
    // The console's idle value is -1; 0 is the first source, so only a value above 0 is a pairing.
    w.pairing.set(radios.radioPair.get() > 0);
    SvSyncTypes::RadioTransmitter* match = nullptr;
    // Takes the first connected transmitter whose serial number equals the source's. Two empty
    // serial numbers also match, which is why the result counts only when the source's is not
    // empty.
    for (auto& slot : radios.transmitters)
        if (slot && slot->txConnected.get() && slot->txDeviceSN.get() == sn)
        {
            match = &*slot;
            break;
        }
    if (match != nullptr && sn.isNotEmpty())
    {
        w.SetWirelessType((int) match->txDeviceType.get());
        w.battery.set((float) match->txBatteryLevel.drawn() / 100.0f);
        w.signal.set((float) match->txSignalQuality.drawn() / 100.0f);
        w.recording.set(match->txRecord.get());
        w.muted.set(match->txRemoteMute.get());
        // Set last, so the overlay rule lays the button out with the new signal and battery in
        // place. The layout trims the signal area only once connected is true.
        w.connected.set(true);
        return;
    }
    // A source that still names a transmitter keeps the last shown model while that one is away;
    // only a source without one returns to the generic picture.
    if (sn.isEmpty())
        w.SetWirelessType(-1);
    w.battery.set(0.0f);
    w.signal.set(0.0f);
    w.recording.set(false);
    w.muted.set(false);
    w.connected.set(false);
}

void MicSelector::ShowSelected(int key)
{
    MicSelectButton* chosen = nullptr;
    for (auto& b : buttons)
    {
        // Types are unique in the row, so at most one button is selected. An unknown key clears
        // them all and leaves the scroll position alone.
        b->SetSelected(b->type == key);
        if (b->selected)
            chosen = b.get();
    }
    if (chosen == nullptr)
        return;
    // Aims one button width before the chosen one, so its left neighbour stays visible. In a view
    // 800 wide the fifth button is at 865, which gives a target of 738.
    scrollTarget = chosen->getX() - chosen->getWidth();
    scrollStart = viewport.getViewPositionX();
    scrollStartTimeMs = nowMs();
    // Dragging is off during the animation so the two do not compete for the position; EndScroll
    // turns it back on. A new choice halfway simply starts again from the current position.
    viewport.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::never);
    startTimer(33);
}

void MicSelector::SetColour(juce::Colour c)
{
    for (auto& b : buttons)
        b->SetSelectionColour(chanconfig::drawnSourceColour(c));
}

void MicSelector::buttonClicked(juce::Button* b)
{
    for (auto& button : buttons)
        if (button.get() == b && ! button->moved)
            micType->set(button->type);
}

void MicSelector::EndScroll()
{
    stopTimer();
    viewport.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::nonHover);
}

void MicSelector::timerCallback()
{
    const int y = viewport.getViewPositionY();
    if (viewport.getViewPositionX() == scrollTarget)
        return EndScroll();
    const auto elapsed = nowMs() - scrollStartTimeMs;
    if (elapsed >= scrollDurationMs)
    {
        viewport.setViewPosition(scrollTarget, y);
        return EndScroll();
    }
    const double t = (double) elapsed / (double) scrollDurationMs;
    // Starts and ends slowly: after 150 ms of 600 the row has covered 12.5 percent, after 300 ms
    // half, and after 450 ms 87.5 percent.
    const double eased = t < 0.5 ? 2.0 * t * t : (4.0 - 2.0 * t) * t - 1.0;
    viewport.setViewPosition(scrollStart + (int) (eased * (scrollTarget - scrollStart)), y);
    // A target beyond the scroll range is never reached: the time limit ends the animation.
}

void MicSelector::resized()
{
    const int w = juce::jmax(getWidth(), 0);
    const int h = juce::jmax(getHeight() - 14, 0);
    viewport.setBounds(0, 7, w, h);
    // Keeps the buttons clear of the horizontal scroll bar, with 3 pixels between.
    const int bh = juce::jmax(0, h - viewport.getScrollBarThickness() - 3);
    for (std::size_t k = 0; k < buttons.size(); ++k)
    {
        // Buttons are 127 wide with 5 between them, and the first is centred in the unscrolled
        // view.
        buttons[k]->setBounds(w / 2 - 63 + 132 * (int) k, 0, 127, bh);
        content.addAndMakeVisible(*buttons[k]);
    }
    // The extra 1453 is the range the row can scroll: eleven steps of 132, plus 1. At 800 wide the
    // last button's centre is 1852, so full scroll puts it at 399, the middle of the view.
    content.setBounds(0, 0, juce::jmax(w, 2 * (w / 2) + 1453), bh);
}
