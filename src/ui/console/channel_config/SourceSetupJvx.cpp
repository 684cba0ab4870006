/*
 * Shows the picture, toggles and gain read-out that go with channels 0, 1 and 2, where channel 2
 * is a wireless receiver matched by serial number. A change of channel, radio or microphone type
 * ends in UpdateIcon, which picks the picture and, for channel 2, writes the battery, signal,
 * connection and pairing values; their change handlers then choose the overlay, lay out again and
 * repaint. Listeners are taken off the old views before new ones are bound. Gain goes through one
 * rule and one domain both when it is drawn and when it is stepped, so the two agree on the
 * limits.
 */
#include "ui/console/channel_config/SourceSetupJvx.h"

#include "console/ConsoleDomains.h"

#include "ui/console/audio_setup/SourceIcons.h"
#include "ui/console/channel_config/MicSelector.h"
#include "videoconsole/model/PropertyLinks.h"

namespace {

// The instrument picture takes this fixed blue, while the microphone and headset pictures follow
// the channel's colour.
const juce::Colour jvxInstrumentBlue { 0xff00cbf8 };

// A copy of a white picture of the audio setup page with its white turned into `colour`.
std::unique_ptr<juce::Drawable> jvxRecoloured(const Icon& icon, juce::Colour colour)
{
    // A missing icon gives no picture, which paint() accepts by drawing nothing in its place.
    if (icon == nullptr)
        return nullptr;
    auto copy = icon->createCopy();
    copy->replaceColour(juce::Colours::white, colour);
    return copy;
}

// A composite drawn by its view box (0, 0, w, h) rather than by the extent of its paths.
std::unique_ptr<juce::DrawableComposite> jvxCanvas(float w, float h)
{
    auto canvas = std::make_unique<juce::DrawableComposite>();
    // Content area and bounding box are the same rectangle, so the children's coordinates are used
    // unscaled.
    canvas->setContentArea({ 0.0f, 0.0f, w, h });
    canvas->setBoundingBox(juce::Rectangle<float>(0.0f, 0.0f, w, h));
    return canvas;
}

} // namespace

// ---------------------------------------------------------------------------------------------
std::unique_ptr<juce::Drawable> SourceSetupJvx::SourceIconDisplay::MakeSignalDrawing(int bars)
{
    auto canvas = jvxCanvas(66.0f, 49.0f);
    const juce::Point<float> centre(33.0f, 43.0f);
    auto dot = std::make_unique<juce::DrawablePath>();
    juce::Path dotPath;
    dotPath.addEllipse(juce::Rectangle<float>(10.0f, 10.0f).withCentre(centre));
    dot->setPath(dotPath);
    dot->setFill(juce::Colours::white);
    // The composite deletes its children, so a released path has an owner from here on.
    canvas->addAndMakeVisible(dot.release());
    // The dot counts as the first bar, so the loop starts at 1: four bars add three arcs with
    // radii 12, 24 and 36, and one bar adds none.
    for (int k = 1; k < bars; ++k)
    {
        auto arc = std::make_unique<juce::DrawablePath>();
        juce::Path arcPath;
        const float r = 12.0f * (float) k;
        // Angles are radians clockwise from twelve o'clock, so -0.8 to 0.8 is an arc that opens
        // evenly to both sides above the dot.
        arcPath.addCentredArc(centre.x, centre.y, r, r, 0.0f, -0.8f, 0.8f, true);
        arc->setPath(arcPath);
        // A drawable path is filled with black unless told otherwise; without the clear fill the
        // area under the arc would be painted too.
        arc->setFill(juce::Colours::transparentBlack);
        arc->setStrokeFill(juce::Colours::white);
        arc->setStrokeType(juce::PathStrokeType(5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        canvas->addAndMakeVisible(arc.release());
    }
    return canvas;
}

// Builds a red disc with a struck-out microphone on it. Children are painted in the order they are
// added, so the disc has to come first and the strike last.
std::unique_ptr<juce::Drawable> SourceSetupJvx::SourceIconDisplay::MakeMuteBadge()
{
    auto canvas = jvxCanvas(82.0f, 82.0f);
    auto disc = std::make_unique<juce::DrawablePath>();
    juce::Path discPath;
    discPath.addEllipse(1.0f, 1.0f, 80.0f, 80.0f);
    disc->setPath(discPath);
    disc->setFill(juce::FillType(juce::ColourGradient(juce::Colour(0xffff0000), 41.0f, 1.0f, juce::Colour(0xffbb0000), 41.0f,
                                                      81.0f, false)));
    canvas->addAndMakeVisible(disc.release());

    const juce::Colour glyph(0xff131313);
    auto capsule = std::make_unique<juce::DrawablePath>();
    juce::Path capsulePath;
    capsulePath.addRoundedRectangle(33.0f, 18.0f, 16.0f, 30.0f, 8.0f);
    capsule->setPath(capsulePath);
    capsule->setFill(glyph);
    canvas->addAndMakeVisible(capsule.release());

    const auto stroke = juce::PathStrokeType(4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    auto stand = std::make_unique<juce::DrawablePath>();
    juce::Path standPath;
    // Runs clockwise from three o'clock through the bottom to nine o'clock, a cradle under the
    // capsule. Its lowest point is 38 + 14 = 52, where the stem below starts.
    standPath.addCentredArc(41.0f, 38.0f, 14.0f, 14.0f, 0.0f, juce::MathConstants<float>::pi * 0.5f,
                            juce::MathConstants<float>::pi * 1.5f, true);
    standPath.startNewSubPath(41.0f, 52.0f);
    standPath.lineTo(41.0f, 62.0f);
    standPath.startNewSubPath(33.0f, 62.0f);
    standPath.lineTo(49.0f, 62.0f);
    stand->setPath(standPath);
    stand->setFill(juce::Colours::transparentBlack);
    stand->setStrokeFill(glyph);
    stand->setStrokeType(stroke);
    canvas->addAndMakeVisible(stand.release());

    auto strike = std::make_unique<juce::DrawablePath>();
    juce::Path strikePath;
    strikePath.startNewSubPath(22.0f, 20.0f);
    strikePath.lineTo(60.0f, 64.0f);
    strike->setPath(strikePath);
    strike->setFill(juce::Colours::transparentBlack);
    strike->setStrokeFill(glyph);
    strike->setStrokeType(juce::PathStrokeType(5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    canvas->addAndMakeVisible(strike.release());
    return canvas;
}

SourceSetupJvx::SourceIconDisplay::SourceIconDisplay(SyncMultiClient& c, SvSyncTypes::Radio& r,
                                                     Property_Base<int>& index, Property_Base<int>& type,
                                                     sigslot::signal_st<juce::Colour>& colourPicked,
                                                     Property_Base<juce::Colour>& colour)
    : client(c), radio(r), channelIndex(index), microphoneType(type), channelColour(colour)
{
    setWantsKeyboardFocus(false);
    // While the tab is not shown a channel step is only noted, and ModelShown() binds later. An
    // empty modelShown function counts as shown.
    connections.emplace_back(channelIndex.changed.connect([this](int i) {
        if (modelShown && ! modelShown())
        {
            bindWhenShown = true;
            return;
        }
        bindWhenShown = false;
        OnChannelChanged(i);
    }));
    // The first binding is made directly, without asking whether the tab is shown, so the display
    // starts with its views and listeners in place.
    OnChannelChanged(channelIndex.get());
    valueChanged(static_cast<SyncPropertyBase<int>&>(radio.radioPaired));

    connections.emplace_back(colourPicked.connect([this](juce::Colour) { UpdateIcon(); }));
    connections.emplace_back(channelColour.changed.connect([this](juce::Colour) { UpdateIcon(); }));
    // The type matters twice: it picks between the microphone and instrument pictures on channel
    // 0, and type 11 switches resized() to the layout with the status row.
    connections.emplace_back(microphoneType.changed.connect([this](int) { UpdateIcon(); }));

    // The drawings must exist before the two rules below can run, since these keep plain pointers
    // into signalDrawings and badges are drawn from muteIcon.
    for (int bars = 1; bars <= 4; ++bars)
        signalDrawings[(std::size_t) bars - 1] = MakeSignalDrawing(bars);
    muteIcon = MakeMuteBadge();
    connections.emplace_back(connected.changed.connect([this](bool) { ApplyOverlayRule(); }));
    connections.emplace_back(pairing.changed.connect([this](bool) { ApplyOverlayRule(); }));
    connections.emplace_back(battery.changed.connect([this](float) {
        resized();
        repaint();
    }));
    connections.emplace_back(signal.changed.connect([this](float) { ApplySignalRule(); }));
    connections.emplace_back(recording.changed.connect([this](bool) { repaint(); }));
    connections.emplace_back(muted.changed.connect([this](bool) { repaint(); }));

    // The binding above may already have set these values when nothing was connected to them, so
    // both rules are run once by hand to bring the drawing and overlay in line.
    ApplySignalRule();
    ApplyOverlayRule();
    UpdateIcon();
}

// The radio is held by reference and lives on after this display, so every listener has to come
// off here or it would be left with a dangling pointer. The timer and signal connections stop
// first, so that none of them calls in during the teardown.
SourceSetupJvx::SourceIconDisplay::~SourceIconDisplay()
{
    stopTimer();
    connections.clear();
    StopListening();
}

// Mirrors the additions in OnChannelChanged(): a property added there needs its removal here. It
// has to run while inputSourceView still points at the old source, as the serial number listener
// sits on that view. The object listens for several value types, and each cast picks the listener
// base that fits the property.
void SourceSetupJvx::SourceIconDisplay::StopListening()
{
    for (auto& slot : radio.transmitters)
    {
        if (! slot)
            continue;
        auto& tx = *slot;
        tx.txConnected.removeListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
        tx.txDeviceSN.removeListener(static_cast<SyncPropertyBase<juce::String>::Listener*>(this));
        tx.txDeviceType.removeListener(static_cast<SyncPropertyBase<WirelessMicrophoneType>::Listener*>(this));
        tx.txSignalQuality.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
        tx.txBatteryLevel.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
        tx.txRecord.removeListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
        tx.txRemoteMute.removeListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
    }
    radio.radioPair.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    radio.radioPaired.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    if (inputSourceView != nullptr)
        inputSourceView->inputWirelessSN.removeListener(static_cast<SyncPropertyBase<juce::String>::Listener*>(this));
}

// Carries out a postponed binding, if there is one. The index is read now, so stepping from
// channel 0 over 1 to 2 while hidden leads to one binding, to channel 2.
void SourceSetupJvx::SourceIconDisplay::ModelShown()
{
    if (! bindWhenShown || (modelShown && ! modelShown()))
        return;
    bindWhenShown = false;
    OnChannelChanged(channelIndex.get());
}

// Moves the display to channel c. An index of -1 keeps the present binding and picture; another
// index outside 0 to 8 drops the views and leaves no listeners behind.
void SourceSetupJvx::SourceIconDisplay::OnChannelChanged(int c)
{
    if (c == -1)
        return;
    StopListening();
    inputSourceView.reset();
    channelView.reset();
    if (c >= 0 && c <= 8)
    {
        // Views come from the shared set when there is one, otherwise the display makes its own.
        // On its own path a source code outside 0 to 15 is replaced by -1 before it is used.
        channelView = sharedViews != nullptr ? sharedViews->channel(c) : std::make_shared<SvSyncTypes::Channel>(client, c);
        const int s = (int) channelView->channelInputSource.get();
        inputSourceView = sharedViews != nullptr
                              ? sharedViews->source(s)
                              : std::make_shared<ChannelInputState>(client, s >= 0 && s <= 15 ? s : -1);
        radio.radioPair.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
        radio.radioPaired.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
        for (auto& slot : radio.transmitters)
        {
            if (! slot)
                continue;
            auto& tx = *slot;
            tx.txConnected.addListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
            tx.txDeviceSN.addListener(static_cast<SyncPropertyBase<juce::String>::Listener*>(this));
            tx.txDeviceType.addListener(static_cast<SyncPropertyBase<WirelessMicrophoneType>::Listener*>(this));
            tx.txSignalQuality.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
            tx.txBatteryLevel.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
            // The record ring follows the transmitter too.
            tx.txRecord.addListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
            tx.txRemoteMute.addListener(static_cast<SyncPropertyBase<bool>::Listener*>(this));
        }
        inputSourceView->inputWirelessSN.addListener(static_cast<SyncPropertyBase<juce::String>::Listener*>(this));
    }
    UpdateIcon();
}

bool SourceSetupJvx::SourceIconDisplay::Pairing() const
{
    // Any value other than -1 means that pairing is under way.
    return radio.radioPair.get() != -1;
}

// Only the paired transmitter is held back. When radioPair itself returns to -1 it arrives here as
// a different property, passes the test, and the picture catches up then.
void SourceSetupJvx::SourceIconDisplay::valueChanged(SyncPropertyBase<int>& property)
{
    // The console reports the paired transmitter while it still pairs: the picture waits for
    // the pairing to end.
    if (&property == &radio.radioPaired && Pairing())
        return;
    UpdateIcon();
}

// Rebuilds the picture for the current channel. Channel 2 also refreshes the transmitter values;
// for channels other than 0, 1 and 2, or channel 2 without its views, the picture stays empty.
void SourceSetupJvx::SourceIconDisplay::UpdateIcon()
{
    picture.reset();
    const int c = channelIndex.get();
    shownChannel = c;
    if (c == 1)
        picture = jvxRecoloured(audiosetup::headsetIcon(), channelColour.get());
    else if (c == 0)
        picture = microphoneType.get() == 1 ? jvxRecoloured(audiosetup::inputTypeIcon(1), jvxInstrumentBlue)
                                            : jvxRecoloured(audiosetup::inputTypeIcon(0), channelColour.get());
    else if (c == 2 && channelView != nullptr && inputSourceView != nullptr)
    {
        const auto sn = inputSourceView->inputWirelessSN.get();
        SvSyncTypes::RadioTransmitter* matched = nullptr;
        // An empty serial number is not searched for, as it would match a connected transmitter
        // that has reported no serial yet.
        if (sn.isNotEmpty())
            for (auto& slot : radio.transmitters)
                if (slot && slot->txConnected.get() && slot->txDeviceSN.get() == sn)
                {
                    matched = &*slot;
                    break;
                }
        // The device type outlives the connection: if the transmitter drops out while the source
        // still names its serial, the picture remains that of the last device. Only a source
        // without a serial resets it to -1.
        if (matched != nullptr)
            lastDeviceType = (int) matched->txDeviceType.get();
        else if (sn.isEmpty())
            lastDeviceType = -1;
        picture = MicSelectButton::WirelessPicture(lastDeviceType);
        if (matched != nullptr)
        {
            // Levels are turned into fractions for the layout and the signal rule: 80 becomes 0.8.
            battery.set((float) matched->txBatteryLevel.drawn() / 100.0f);
            signal.set((float) matched->txSignalQuality.drawn() / 100.0f);
            recording.set(matched->txRecord.get());
            muted.set(matched->txRemoteMute.get());
            connected.set(true);
        }
        else
        {
            // Zero battery and signal hide the battery and bars, and the cleared connection brings
            // up the dimmed overlay instead.
            battery.set(0.0f);
            signal.set(0.0f);
            recording.set(false);
            muted.set(false);
            connected.set(false);
        }
        pairing.set(Pairing());
    }
    resized();
    repaint();
}

// Zero or less gives no bars, and a value on a boundary belongs to the higher step: 0.2 gives one
// bar, 0.25 two, 0.6 three and 0.75 four. The drawing for three bars is at index 2. The pointer
// kept here does not own the drawing.
void SourceSetupJvx::SourceIconDisplay::ApplySignalRule()
{
    const float s = signal.get();
    const int bars = s <= 0.0f ? 0 : s < 0.25f ? 1 : s < 0.5f ? 2 : s < 0.75f ? 3 : 4;
    signalDrawing = bars == 0 ? nullptr : signalDrawings[(std::size_t) bars - 1].get();
    resized();
    repaint();
}

// Pairing takes precedence over the connection state. It blinks the four-bar drawing; without a
// connection the same drawing stands still at half opacity; with one the overlay goes away and the
// real signal drawing is seen alone.
void SourceSetupJvx::SourceIconDisplay::ApplyOverlayRule()
{
    if (pairing.get())
    {
        overlay = signalDrawings[3].get();
        overlayOpacity = 0.0f;
        startTimer(125);
        // Called at once so that the first picture already has opacity 0.25 rather than waiting a
        // tick at zero.
        timerCallback();
    }
    else if (! connected.get())
    {
        stopTimer();
        overlay = signalDrawings[3].get();
        overlayOpacity = 0.5f;
    }
    else
    {
        stopTimer();
        overlay = nullptr;
    }
    resized();
    repaint();
}

// Opacity goes 0.25, 0.5, 0.75 and back to 0, a cycle of four ticks or about half a second. Full
// opacity is not drawn, because 1.0 wraps to zero before the repaint.
void SourceSetupJvx::SourceIconDisplay::timerCallback()
{
    overlayOpacity += 0.25f;
    if (overlayOpacity >= 1.0f)
        overlayOpacity = 0.0f;
    repaint();
}

// Besides a size change, the handlers call this directly, because the layout depends on the
// microphone type, connection, signal and battery. For a height of 200 the margin is 20, leaving
// 160; a further 32 comes off the top, so the content starts at 52 and is 128 high.
void SourceSetupJvx::SourceIconDisplay::resized()
{
    const int w = getWidth(), h = getHeight();
    const int m = (int) (0.1 * h);
    auto area = juce::Rectangle<int>(0, m, w, juce::jmax(0, h - 2 * m));
    area.removeFromTop((int) (0.2 * area.getHeight()));
    // Without the status row the picture is 75 high and centred, at y 78 in the example above. The
    // status bounds keep their old values, which does no harm as paint() skips them for these
    // types.
    if (microphoneType.get() != 11)
    {
        pictureBounds = { 0, area.getY() + (area.getHeight() - 75) / 2, w, 75 };
        return;
    }
    // With 128 to share, the status row gets 28, the gap (int) (0.05 * 100) = 5 and the picture
    // the remaining 95.
    const int t = (int) (0.22 * area.getHeight());
    const auto row = area.removeFromTop(t);
    area.removeFromTop((int) (0.05 * area.getHeight()));
    pictureBounds = area;

    // The row is the middle half of the width in thirds: battery, signal, record ring. With a
    // width of 400 it starts at 100 and is 200 wide; the outer thirds are 66 each and the middle
    // takes the rounding, 68.
    const int l = (int) (0.25 * w);
    const int iw = juce::jmax(0, w - 2 * l);
    const int third = iw / 3;
    auto middle = juce::Rectangle<int>(l + third, row.getY(), juce::jmax(0, iw - 2 * third), t);
    middle = middle.reduced((int) (0.1 * middle.getWidth()), (int) (0.1 * middle.getHeight()));
    // A weaker signal has fewer arcs, so its box is cut from the top to keep the dot low: at 0.3
    // half the height goes, at 0.8 nothing. The limits have to stay those of ApplySignalRule(), or
    // a drawing would get the box of another bar count. While pairing or unconnected the four-bar
    // overlay needs the full height.
    if (connected.get() && ! pairing.get())
    {
        const float s = signal.get();
        const float f = s < 0.25f ? 0.75f : s < 0.5f ? 0.5f : s < 0.75f ? 0.25f : 0.0f;
        middle.removeFromTop(juce::jmin(middle.getHeight(), (int) (f * (float) middle.getHeight())));
    }
    signalBounds = middle;
    // The ring is a square four smaller than the row height, 24 for a row of 28, centred in the
    // right third.
    const int side = juce::jmax(t - 4, 0);
    recordDotBounds = { l + iw - third + (third - t) / 2 + 2, row.getY() + 2, side, side };

    batteryOutline.clear();
    batteryLevel.clear();
    // Both paths were cleared above, so a battery at zero leaves nothing to draw. The outline is a
    // case with a terminal two wide on its right edge.
    if (battery.get() > 0.0f)
    {
        const float b = juce::jmin((float) third, 0.7f * (float) third);
        const float x0 = (float) (l + third) - 0.8f * b, y0 = (float) row.getY() + 0.2f * (float) t;
        const float bw = 0.6f * b, bh = 0.6f * (float) t;
        batteryOutline.startNewSubPath(x0, y0 + bh);
        batteryOutline.lineTo(x0, y0);
        batteryOutline.lineTo(x0 + bw - 2.0f, y0);
        batteryOutline.lineTo(x0 + bw - 2.0f, y0 + 0.25f * bh);
        batteryOutline.lineTo(x0 + bw, y0 + 0.25f * bh);
        batteryOutline.lineTo(x0 + bw, y0 + 0.75f * bh);
        batteryOutline.lineTo(x0 + bw - 2.0f, y0 + 0.75f * bh);
        batteryOutline.lineTo(x0 + bw - 2.0f, y0 + bh);
        batteryOutline.closeSubPath();
        // k is the width of the case without the terminal. The filling starts 5% in and covers at
        // most 90% of it, so half a charge fills 45% and a value above 1 cannot run out of the
        // case.
        const float k = bw - juce::jmin(bw, 2.0f);
        batteryLevel.addRectangle(x0 + 0.05f * k, y0 + 0.1f * bh, juce::jmin(0.9f * k, battery.get() * 0.9f * k), 0.8f * bh);
    }
}

// Later drawings cover earlier ones: the picture lies at the bottom and the mute badge on top of
// it.
void SourceSetupJvx::SourceIconDisplay::paint(juce::Graphics& g)
{
    if (picture != nullptr && ! pictureBounds.isEmpty())
        picture->drawWithin(g, pictureBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    // The status values keep what channel 2 last wrote, so they are not to be drawn for another
    // channel or type.
    if (channelIndex.get() != 2 || microphoneType.get() != 11)
        return;
    if (battery.get() > 0.0f)
    {
        g.setColour(juce::Colour(0xffc4c4c4));
        g.strokePath(batteryOutline, juce::PathStrokeType(2.0f));
        g.setColour(juce::Colour(0xff00f89a));
        g.fillPath(batteryLevel);
    }
    if (connected.get() && signalDrawing != nullptr)
        signalDrawing->drawWithin(g, signalBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    if (overlay != nullptr)
        overlay->drawWithin(g, signalBounds.toFloat(), juce::RectanglePlacement::centred, overlayOpacity);
    if (connected.get() && recording.get())
    {
        g.setColour(juce::Colour(0xffff0000));
        g.fillEllipse(recordDotBounds.toFloat());
        g.setColour(juce::Colour(0xff000000));
        // A smaller black ellipse turns the red one into a ring: with a side of 24 the hole is 12
        // across. Capping the inset at half the side keeps the hole from getting a negative size
        // in a small row.
        g.fillEllipse(recordDotBounds.reduced(juce::jmin(6, recordDotBounds.getWidth() / 2),
                                              juce::jmin(6, recordDotBounds.getHeight() / 2))
                          .toFloat());
    }
    if (connected.get() && muted.get() && muteIcon != nullptr)
        muteIcon->drawWithin(g, pictureBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

// ---------------------------------------------------------------------------------------------
SourceSetupJvx::SourceSetupJvx(SyncMultiClient& c, SvSyncTypes::Radio& r, sigslot::signal_st<>& i,
                               Property_Base<int>& index, Property_Base<InputSourceType>& source,
                               Property_Base<InputModeType>& type, Property_Base<int>& hostedId,
                               Property_Base<juce::Colour>& colour, sigslot::signal_st<juce::Colour>& colourPicked,
                               ProcessingProperties& set, ProcessingProperties& hosted, Property_Base<bool>& onHosted,
                               Property_Base<bool>& hostedSupported, Property_Base<bool>& levelDisplay)
    : SourceSetupBase(c, r, i, index, source, type, hostedId, colour, set, hosted, onHosted, hostedSupported,
                      levelDisplay)
{
    iconDisplay = std::make_unique<SourceIconDisplay>(client, radio, channelIndex, channelSet.microphoneType,
                                                      colourPicked, channelColour);
    phantomToggle = std::make_unique<MicConfigToggle>(colourPicked, juce::translate("P48"));
    instrumentToggle = std::make_unique<InstToggle>(colourPicked, channelIndex, channelSet.microphoneType, channelColour);

    phantomToggle->onOffButton->setDescription(juce::translate("Phantom Power"));
    phantomToggle->onOffButton->setTitle(juce::translate("Phantom Power"));
    // Undone by unchain() in the destructor, which needs the toggle to be still alive.
    chain(channelSet.power, phantomToggle->toggleState);
    // Added hidden; UpdateVisibility() decides when it appears.
    addChildComponent(*phantomToggle);

    instrumentToggle->onOffButton->setDescription(juce::translate("Instrument toggle"));
    instrumentToggle->onOffButton->setTitle(juce::translate("Instrument toggle"));
    addChildComponent(*instrumentToggle);
    // The user's switch writes type 1 for on and 3 for off. The flag keeps out changes that merely
    // follow the type, as explained at FollowMicrophoneType().
    instrumentConnection = instrumentToggle->toggleState.changed.connect([this](bool on) {
        if (! followingType)
            channelSet.microphoneType.set(on ? 1 : 3);
    });

    // The picture is left for a step as the tab is.
    iconDisplay->modelShown = [this] { return ! modelShown || modelShown(); };
    addAndMakeVisible(*iconDisplay);
    // Mouse events on the picture and the read-out, including those of their children, also go to
    // the tab.
    iconDisplay->addMouseListener(this, true);
    gainReadout->addMouseListener(this, true);

    microphoneTypeConnection = channelSet.microphoneType.changed.connect([this](int t) { OnMicrophoneTypeChanged(t); });
    inputTypeConnection = inputType.changed.connect([this](InputModeType) { UpdateGainDisplay(); });
    // The connection reports later changes only, so the present type is applied by hand.
    OnMicrophoneTypeChanged(channelSet.microphoneType.get());

    gainSources[0] = channelSet.hostedValue.changed.connect([this](int) { UpdateGainDisplay(); });
    gainSources[1] = channelSet.instrumentGain.changed.connect([this](int) { UpdateGainDisplay(); });
    gainSources[2] = channelSet.microphoneGain.changed.connect([this](int) { UpdateGainDisplay(); });

    radio.radioPaired.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    radio.radioPair.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    OnRadioPropertyChanged(&radio.radioPaired);
    UpdateGainDisplay();
}

// Everything that can call into the tab is cut before its components go, since the handlers use
// the toggles and the read-out.
SourceSetupJvx::~SourceSetupJvx()
{
    instrumentConnection.disconnect();
    microphoneTypeConnection.disconnect();
    inputTypeConnection.disconnect();
    for (auto& s : gainSources)
        s.disconnect();
    unchain(channelSet.power, phantomToggle->toggleState);
    radio.radioPaired.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    radio.radioPair.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    iconDisplay->removeMouseListener(this);
    gainReadout->removeMouseListener(this);
    instrumentToggle.reset();
    phantomToggle.reset();
    iconDisplay.reset();
}

// The source is tested before the type: source 1 with type 1 still steps the microphone gain from
// 0 to 40. Where no case fits, the first member is false, so ChangeGain() does nothing and the
// zero limits are not used.
SourceSetupJvx::GainRule SourceSetupJvx::GainRuleFor(int source, int type)
{
    using F = GainField;
    if (source == 1)
        return { true, F::microphone, 0, 40 };
    if (source == 2)
        return { true, F::microphone, -24, 12 };
    if (type == 0)
        return { true, F::microphone, 0, 76 };
    if (type == 1)
        return { true, F::instrument, 0, 76 };
    return { false, F::microphone, 0, 0 };
}

// Brings the switch in line with the type without writing back. If the type goes from 1 to 11 the
// switch turns off, and without the flag its handler would store 3 over the 11. The setter
// restores the flag on return.
void SourceSetupJvx::FollowMicrophoneType()
{
    const juce::ScopedValueSetter<bool> following(followingType, true);
    instrumentToggle->toggleState.set(channelSet.microphoneType.get() == 1);
}

// The picture gets the same views as the tab, so it need not create its own for the channel.
void SourceSetupJvx::ShareViews(ChannelViews* views)
{
    SourceSetupBase::ShareViews(views);
    iconDisplay->ShareViews(views);
}

void SourceSetupJvx::ModelShown()
{
    SourceSetupBase::ModelShown();
    iconDisplay->ModelShown();
}

// The base goes first, because the source code is then read from channelView, which has to be that
// of the new channel. A negative index stops after the base's part.
void SourceSetupJvx::OnChannelChanged(int c)
{
    SourceSetupBase::OnChannelChanged(c);
    if (c < 0)
        return;
    if (channelView != nullptr)
        cachedSourceCode = (int) channelView->channelInputSource.get();
    phantomToggle->onOffButton->SetOnColour(channelColour.get());
    RefreshWireless();
}

Domain<int> SourceSetupJvx::GainDomainFor(GainField field, const GainRule& rule)
{
    const auto& domain
        = field == GainField::instrument ? ConsoleDomains::inputInstrumentGain : ConsoleDomains::inputMicrophoneGain;
    // Only the field the rule steps is narrowed: for source 2 the microphone gain is held to -24
    // to 12, while the instrument gain keeps its full domain.
    return rule.changes && rule.field == field ? domain.narrowed(rule.lowest, rule.highest) : domain;
}

// Channel 0 shows the gain its input type calls for, channels 1 and 2 the microphone gain, and
// other channels leave the read-out as it is. The record is only read here.
void SourceSetupJvx::UpdateGainDisplay()
{
    // The console keeps the gain it sent; the read-out draws it within the gain's range.
    const auto rule = GainRuleFor((int) inputSource.get(), (int) inputType.get());
    const auto drawn = [&](GainField field) {
        auto& record = field == GainField::instrument ? channelSet.instrumentGain : channelSet.microphoneGain;
        return GainDomainFor(field, rule).drawn(record.get());
    };
    switch (channelIndex.get())
    {
        case 0:
            gainReadout->gain.set(drawn((int) inputType.get() == 1 ? GainField::instrument : GainField::microphone));
            break;
        case 1:
        case 2: gainReadout->gain.set(drawn(GainField::microphone)); break;
        default: break;
    }
}

// The read-out is not touched here: writing the record fires the gain connections made in the
// constructor, and these call UpdateGainDisplay().
void SourceSetupJvx::ChangeGain(int step)
{
    const auto rule = GainRuleFor((int) inputSource.get(), (int) inputType.get());
    if (! rule.changes)
        return;
    auto& field = rule.field == GainField::instrument ? channelSet.instrumentGain : channelSet.microphoneGain;
    // From the gain drawn, within its range: a + from a gain past the top writes nothing.
    if (const auto next = GainDomainFor(rule.field, rule).stepped(field.get(), step))
        field.set(*next);
}

void SourceSetupJvx::RefreshSourceState()
{
    EmitInteraction();
}

void SourceSetupJvx::CheckInputSource()
{
    EmitInteraction();
}

// The base tells whether there is a new source to follow; if not, nothing else is done. The
// picture is rebound by a direct call, because the channel index has not changed and so sends it
// no signal.
bool SourceSetupJvx::FollowInputSource()
{
    if (! SourceSetupBase::FollowInputSource())
        return false;
    // The picture and the wireless state of the source the channel has now, as after a step.
    cachedSourceCode = (int) channelView->channelInputSource.get();
    iconDisplay->OnChannelChanged(channelIndex.get());
    UpdateRadioListeners();
    RefreshWireless();
    return true;
}

// The argument is ignored, as the type is read from channelSet. The switch is brought in line
// before the wireless state is refreshed.
void SourceSetupJvx::OnMicrophoneTypeChanged(int)
{
    FollowMicrophoneType();
    UpdateRadioListeners();
    RefreshWireless();
}

void SourceSetupJvx::valueChanged(SyncPropertyBase<InputModeType>&)
{
    UpdateRadioListeners();
    RefreshWireless();
}

void SourceSetupJvx::OnRadioPropertyChanged(const SyncPropertyBase<int>*)
{
    // Without both views there is no source to judge the radio by, so the report is dropped.
    if (channelView == nullptr || inputSourceView == nullptr)
        return;
    UpdateRadioListeners();
    RefreshWireless();
}

// On channel 2 both switches give way to the pairing controls, and the gain stays only if keepGain
// is set; channel 1 has neither switch. On channel 0 an instrument (type 1) hides phantom power
// but keeps the instrument switch, which is the way back to a microphone.
void SourceSetupJvx::UpdateVisibility()
{
    const int c = channelIndex.get();
    const bool receiver = c == 2;
    phantomToggle->setVisible(c != 1 && ! receiver && ! (c == 0 && channelSet.microphoneType.get() == 1));
    instrumentToggle->setVisible(c != 1 && ! receiver);
    gainReadout->setVisible(receiver ? keepGain : true);
    wirelessNotice->setVisible(receiver && showNotice);
    pairButton->setVisible(receiver);
    trimoraButton->setVisible(receiver && showTrimora);
    iconDisplay->setVisible(true);
    resized();
    repaint();
}

// The rows and areas are read after the base has done its layout. The switches are centred in the
// left and right halves: a row 301 wide puts them at 75 and 225 from its left edge. Hidden ones
// are placed too, so they are ready when shown.
void SourceSetupJvx::resized()
{
    SourceSetupBase::resized();
    const int x = controlRow.getX(), w = controlRow.getWidth();
    const int half = w / 2;
    const int cy = controlRow.getY() + controlRow.getHeight() / 2;
    phantomToggle->setSize(131, 38);
    phantomToggle->setCentrePosition(x + half / 2, cy);
    instrumentToggle->setSize(131, 38);
    instrumentToggle->setCentrePosition(x + half + (w - half) / 2, cy);
    gainReadout->setBounds(gainArea);
    iconDisplay->setBounds(displayArea);
}
