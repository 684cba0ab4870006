/*
 * Shows one channel's source as icon, badges and colour band, and turns pointer actions into page
 * signals or a strip drag. A new source on the channel runs through OnInputSourceChanged, which
 * rebuilds the icons, lays the strip out again and moves the colour listener to the new source.
 * UpdateIcons, resized and paint each branch on the source code and must agree on the cases,
 * because one creates the drawables, the next places them and the last draws them. The channel and
 * source views are held by reference and must outlive the strip.
 */
#include "ui/console/audio_setup/ChanStrip.h"

#include "console/SvIds.h"
#include "ui/console/audio_setup/InputSourceRules.h"
#include "ui/kit/AccessibleControl.h"


ChanStrip::PickerButton::PickerButton() : juce::Button({}), icon(audiosetup::colourRingIcon()) {}

ChanStrip::PickerButton::~PickerButton() = default;

void ChanStrip::PickerButton::resized()
{
    // The 27 pixel icon is centred by its half size, rounded down: in a button 27 wide it starts
    // at 13 - 13 = 0.
    iconBounds.setPosition(getWidth() / 2 - 13, getHeight() / 2 - 13);
}

void ChanStrip::PickerButton::paintButton(juce::Graphics& g, bool, bool down)
{
    if (icon != nullptr)
        icon->drawWithin(g, iconBounds.toFloat(), juce::RectanglePlacement::centred, down ? 0.5f : 1.0f);
}

// Members are built in the order of their declaration, not of this list: `hover` has to stay
// declared before `dropTarget`, which is handed a reference to it here.
ChanStrip::ChanStrip(int i, sigslot::signal_st<int>& configure, SyncMultiClient& c, SvSyncTypes::Channel& ch,
                     std::vector<std::unique_ptr<SvSyncTypes::Channel>>& channels,
                     std::vector<std::unique_ptr<ChannelInputState>>& srcs, Property_Base<int>& picker,
                     sigslot::signal_st<InputSourceType>& unassign, audiosetup::Model m)
    : model(m),
      client(c),
      channel(ch),
      configureChannel(configure),
      sources(srcs),
      colourPickChannel(picker),
      sourceSignal(unassign),
      index(i),
      dropTarget(c, ch, channels, srcs, i, hover)
{
    dropTarget.setOpaque(false);
    // The drop target covers the middle of the strip and receives the mouse there. Listening to it
    // lets the strip still see enter, exit and drag events over that area.
    dropTarget.addMouseListener(this, true);
    addAndMakeVisible(dropTarget);

    channel.channelInputSource.addListener(this);
    // All sources are watched, not just the current one, so these listeners can stay as they are
    // when the channel changes its source.
    for (auto& s : sources)
        s->inputType.addListener(this);

    gearIcon = audiosetup::gearIcon();
    configureButton.setOpaque(false);
    configureButton.offColour = juce::Colours::transparentBlack;
    configureButton.onColour = juce::Colours::transparentBlack;
    configureButton.borderColour = juce::Colours::transparentBlack;
    // The first and fifth images are the normal ones for the off and on states, so the gear looks
    // the same in both.
    configureButton.setImages(gearIcon.get(), nullptr, nullptr, nullptr, gearIcon.get());
    configureButton.setButtonStyle(juce::DrawableButton::ImageFitted);
    configureButton.onClick = [this] { configureChannel(index); };
    configureButton.setDescription(juce::translate("Configure channel " + juce::String(index + 1)));
    addChildComponent(configureButton);

    // Moving onto this button sends an exit to the component left behind, which hides the hover
    // buttons. The enter event heard through this listener shows them again; without it they would
    // vanish under the pointer. The same holds for the unassign button.
    pickerButton.addMouseListener(this, true);
    pickerButton.onClick = [this] { colourPickChannel.set(index); };
    pickerButton.setDescription(juce::translate("Channel " + juce::String(index + 1) + " color picker"));
    addChildComponent(pickerButton);

    // A local is enough here, since DrawableButton keeps its own copies of the images.
    const auto cross = audiosetup::crossIcon();
    unassignButton.addMouseListener(this, true);
    unassignButton.setOpaque(false);
    unassignButton.offColour = juce::Colours::transparentBlack;
    unassignButton.onColour = juce::Colours::transparentBlack;
    unassignButton.borderColour = juce::Colours::transparentBlack;
    unassignButton.setImages(cross.get(), nullptr, nullptr, nullptr, cross.get());
    unassignButton.setButtonStyle(juce::DrawableButton::ImageRaw);
    // The source is read at the click, not when the strip is built. The tile with that code does
    // the clearing. Once hidden, the buttons come back only with the next mouse enter, and then
    // only if the strip has a source.
    unassignButton.onClick = [this] {
        sourceSignal((InputSourceType) source());
        showHoverButtons(false);
    };
    unassignButton.setDescription(juce::translate("Unassign channel " + juce::String(index + 1)));
    addChildComponent(unassignButton);
    // (Shown only under the pointer; a screen reader finds them in the drop zone's menu.)
    dropTarget.unassign = [this] { unassignButton.onClick(); };
    // Channels 6 to 8 get no colour action here, matching showHoverButtons, which keeps their
    // picker button hidden.
    if (index <= 5)
    {
        dropTarget.pickColour = [this] { pickerButton.onClick(); };
        dropTarget.pickColourText = pickerButton.getDescription();
    }

    hoverConnection = hover.changed.connect([this](bool h) {
        dragHover = h;
        repaint();
    });

    // Called by hand to set icons, layout and colour before any change arrives. It comes last
    // because it uses the children set up above. Inside a constructor the call reaches ChanStrip's
    // own version, not an override in a subclass.
    OnInputSourceChanged(channel.channelInputSource);
}

ChanStrip::~ChanStrip()
{
    channel.channelInputSource.removeListener(this);
    for (auto& s : sources)
        s->inputType.removeListener(this);
    // This listener moves with the source, so only the view it is on now needs releasing.
    if (sourceColour != nullptr)
        sourceColour->removeListener(this);
    dropTarget.removeMouseListener(this);
    pickerButton.removeMouseListener(this);
    unassignButton.removeMouseListener(this);
}

juce::String ChanStrip::dragDescription() const
{
    return stripDragDescription(index, source());
}

void ChanStrip::OnInputSourceChanged(SyncPropertyBase<InputSourceType>& property)
{
    if (&property == &channel.channelInputSource)
    {
        UpdateIcons();
        const int s = source();
        // The band follows the source's colour in the page's view of it.
        if (sourceColour != nullptr)
            sourceColour->removeListener(this);
        // Source codes index the page's source views directly; -1 or a code past the end gives
        // null. The old view was released first, otherwise its colour changes would go on reaching
        // this strip.
        sourceColour = s >= 0 && s < (int) sources.size() ? &sources[(std::size_t) s]->inputColour : nullptr;
        if (sourceColour != nullptr)
            sourceColour->addListener(this);
        // A source change gives channels 6 to 8, and any strip without a source, a dark grey band.
        colour = (index > 5 || sourceColour == nullptr) ? juce::Colour(0xff202020) : sourceColour->get();
        // UpdateIcons has laid the strip out for the new source.
        repaint();
        // (A screen reader reads the source as the drop zone's choice.)
        AccessibleControl::changed(dropTarget);
        return;
    }
    resized();
    repaint();
}

void ChanStrip::OnInputModeChanged(SyncPropertyBase<InputModeType>& property)
{
    for (auto& s : sources)
        if (&s->inputType == &property)
        {
            UpdateIcons();
            break;
        }
    resized();
    repaint();
}

void ChanStrip::OnColourChanged(SyncPropertyBase<juce::Colour>& property)
{
    if (source() != -1 && sourceColour != nullptr && &property == sourceColour)
    {
        colour = sourceColour->get();
        repaint();
    }
}

void ChanStrip::UpdateIcons()
{
    // Cleared first, so that going from a pair to a single input leaves no badge of the pair
    // behind.
    mainIcon.reset();
    digitGlyph.reset();
    pairGlyphA.reset();
    pairGlyphB.reset();
    const int s = source();
    const auto typeIcon = [this](int k) {
        if (k < 0 || k >= (int) sources.size())
            return Icon();
        return audiosetup::inputTypeIcon((int) sources[(std::size_t) k]->inputType.get());
    };
    if (s >= 0 && s <= 3)
    {
        // On the compact model source 2 is shown as a headset without a number; on the large one
        // it is an ordinary input with badge 3.
        if (s == 2 && model == audiosetup::Model::compact)
            mainIcon = audiosetup::headsetIcon();
        else
        {
            mainIcon = typeIcon(s);
            digitGlyph = audiosetup::digitDisc(s + 1);
        }
    }
    else if (s >= 4 && s <= 6)
    {
        mainIcon = typeIcon(s);
        // A pair carries the numbers of both inputs: source 5 gets discs 2 and 3.
        pairGlyphA = audiosetup::digitDisc(s - 3);
        pairGlyphB = audiosetup::digitDisc(s - 2);
    }
    else
        mainIcon = audiosetup::stripSourceIcon(s);

    configureButton.setVisible(s != -1);
    // The layout depends on the source as well as on the size, so it has to be redone here even
    // though the bounds are unchanged.
    resized();
    repaint();
}

void ChanStrip::showHoverButtons(bool show)
{
    const bool has = source() != -1;
    unassignButton.setVisible(show && has);
    pickerButton.setVisible(show && has && index <= 5);
}

void ChanStrip::mouseEnter(const juce::MouseEvent&) { showHoverButtons(true); }

void ChanStrip::mouseExit(const juce::MouseEvent&) { showHoverButtons(false); }

void ChanStrip::mouseDrag(const juce::MouseEvent& e)
{
    // Drag events keep coming while the button is held: this ignores those before real movement
    // and those after the drag has begun. A strip without a source has nothing to hand over.
    if (source() == -1 || ! e.mouseWasDraggedSinceMouseDown() || isDragAndDropActive())
        return;
    // The payload goes with the drag alone: as the strip's description a screen reader would read
    // it as the strip's name.
    const auto description = dragDescription();
    auto image = createComponentSnapshot(getLocalBounds(), true, 1.0f);
    image.multiplyAllAlphas(0.6f);
    // The strip is its own drag container. The final `true` lets the drag leave it; otherwise the
    // image and the search for a target would be confined to this strip.
    startDragging(description, this, juce::ScaledImage(image, 1.0), true);
}

void ChanStrip::paint(juce::Graphics& g)
{
    const auto b = body.toFloat();
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff424242), 0.0f, b.getY(), juce::Colour(0xff2d2d2d), 0.0f,
                                           b.getBottom(), false));
    g.fillRoundedRectangle(b, 4.0f);
    if (dragHover)
    {
        const juce::Point<float> centre(b.getWidth() / 2.0f, b.getHeight() / 2.0f);
        g.setGradientFill(juce::ColourGradient(juce::Colour(0x00ffffff), centre, juce::Colour(0x40ffffff),
                                               centre.translated(0.0f, b.getHeight() / 2.0f), true));
        g.fillRoundedRectangle(b, 4.0f);
    }
    g.setColour(colour);
    g.fillPath(band);
    if (index >= 6)
    {
        const auto bb = band.getBounds();
        g.setGradientFill(juce::ColourGradient(juce::Colour(0x00ffffff), 0.0f, bb.getY(), juce::Colour(0x4cffffff), 0.0f,
                                               bb.getBottom(), false));
        g.fillPath(band);
    }

    const auto draw = [&g](const juce::Drawable* d, juce::Rectangle<int> area) {
        if (d != nullptr)
            d->drawWithin(g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    };
    // With no source none of the branches applies, so only the body and its band are painted.
    const int s = source();
    if (s >= 7 && s <= 15)
        draw(mainIcon.get(), iconArea);
    else if (s == 0 || s == 1 || s == 3)
    {
        // Badge and icon are drawn together or not at all.
        if (digitGlyph != nullptr && mainIcon != nullptr)
        {
            draw(digitGlyph.get(), digitBounds);
            draw(mainIcon.get(), iconArea);
        }
    }
    else if (s >= 4 && s <= 6)
    {
        if (pairGlyphA != nullptr && pairGlyphB != nullptr && mainIcon != nullptr)
        {
            draw(pairGlyphA.get(), pairBoundsA);
            draw(pairGlyphB.get(), pairBoundsB);
            draw(mainIcon.get(), iconArea);
        }
    }
    else if (s == 2)
    {
        // Kept apart from the other inputs because the compact model has no badge here, and the
        // test for both drawables would suppress the headset.
        draw(mainIcon.get(), iconArea);
        if (model == audiosetup::Model::large)
            draw(digitGlyph.get(), digitBounds);
    }
}

void ChanStrip::resized()
{
    const int W = getWidth(), H = getHeight();
    auto area = getLocalBounds();
    area.removeFromTop(27);
    const int ux = (W - 10) / 2;
    unassignButton.setBounds(area.removeFromTop(10).withX(ux).withWidth(juce::jmax(0, W - 2 * ux)));
    area.removeFromTop(9);
    const int px = (W - 27) / 2;
    pickerButton.setBounds(area.removeFromBottom(27).withX(px).withWidth(juce::jmax(0, W - 2 * px)));
    area.removeFromBottom(14);
    // The fixed rows add up to 87: 27 + 10 + 9 = 46 above the body, 14 + 27 = 41 below it. At a
    // height of 300 the body runs from 46 to 259 and the picker button from 273 to 300.
    body = { 0, 46, W, juce::jmax(0, H - 87) };

    // A path collects shapes, so without clearing, the band of the previous size would be painted
    // too. Only the lower corners are rounded, to follow the body's outline.
    band.clear();
    band.addRoundedRectangle(0.0f, (float) (body.getBottom() - 11), (float) W, 11.0f, cornerRadius, cornerRadius,
                             false, false, true, true);

    auto inner = body;
    inner.removeFromBottom(23);
    configureButton.setBounds(inner.removeFromBottom(27).withX(px).withWidth(juce::jmax(0, W - 2 * px)));
    inner.removeFromTop(17);
    iconArea = inner;
    iconScale = 0.21f;
    // Only some sources have badges; resetting the bounds keeps those of the previous source from
    // lingering.
    digitBounds = pairBoundsA = pairBoundsB = {};

    const int s = source();
    const int w = iconArea.getWidth();
    const bool digitRow = s == 0 || s == 1 || s == 3 || (s == 2 && model == audiosetup::Model::large);
    if (digitRow)
    {
        const int dx = (w - 20) / 2;
        digitBounds = iconArea.removeFromTop(20).withX(iconArea.getX() + dx).withWidth(juce::jmax(0, w - 2 * dx));
    }
    else if (s >= 4 && s <= 6)
    {
        auto row = iconArea.removeFromTop(20);
        // Each badge is centred in its half of the row: with 100 pixels the centres lie at 25 and
        // 75, so the discs start at 15 and 65.
        auto left = row.removeFromLeft(w / 2);
        pairBoundsA = juce::Rectangle<int>(20, 20).withCentre(left.getCentre());
        pairBoundsB = juce::Rectangle<int>(20, 20).withCentre(row.getCentre());
    }
    else if (s == 8 || s == 13 || s == 14 || s == 15)
        iconScale = 0.25f;
    else if (s != 2)
        iconScale = 0.18f;

    // iconScale is the share trimmed from each side of what the badge row has left: 0.25 of a
    // width of 100 takes 25 left and right and leaves 50.
    const int sx = (int) (iconScale * (float) iconArea.getWidth());
    const int sy = (int) (iconScale * (float) iconArea.getHeight());
    iconArea = { iconArea.getX() + sx, iconArea.getY() + sy, juce::jmax(0, iconArea.getWidth() - 2 * sx),
                 juce::jmax(0, iconArea.getHeight() - 2 * sy) };

    // The drop zone has a fixed size of 84 by 77 and is centred across: a width of 100 leaves 8 on
    // each side. The 46 is the top of the body and must change with it.
    dropTarget.setBounds((W - 78) / 2 - 3, 46 + (body.getHeight() - 71) / 2 + 10, 84, 77);
}

ChanStripBravix::ChanStripBravix(int i, sigslot::signal_st<int>& configure, SyncMultiClient& c,
                                 SvSyncTypes::Channel& ch, std::vector<std::unique_ptr<SvSyncTypes::Channel>>& chs,
                                 std::vector<std::unique_ptr<ChannelInputState>>& srcs, Property_Base<int>& picker,
                                 sigslot::signal_st<InputSourceType>& unassign)
    : ChanStrip(i, configure, c, ch, chs, srcs, picker, unassign, audiosetup::Model::large)
{
}

ChanStripBravix::~ChanStripBravix() = default;

// Differs from the large strip only in the model it passes on, which affects how source 2 is
// shown.
ChanStripTamlo::ChanStripTamlo(int i, sigslot::signal_st<int>& configure, SyncMultiClient& c, SvSyncTypes::Channel& ch,
                               std::vector<std::unique_ptr<SvSyncTypes::Channel>>& chs,
                               std::vector<std::unique_ptr<ChannelInputState>>& srcs, Property_Base<int>& picker,
                               sigslot::signal_st<InputSourceType>& unassign)
    : ChanStrip(i, configure, c, ch, chs, srcs, picker, unassign, audiosetup::Model::compact)
{
}

ChanStripTamlo::~ChanStripTamlo() = default;
