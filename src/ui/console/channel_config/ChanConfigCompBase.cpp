/*
 * Does the work common to the model panels: it draws the cached background, lays out the header
 * and the pages, and turns clicks and channel steps into page and colour changes. channelIndex and
 * channelRefresh aim the swatch button and the colour selector at a source; a colour chosen on the
 * selector is written to that source and handed to the swatch through colourPicked. The
 * interaction signal hides the selector when the user turns to something else. Channel steps and
 * page updates go on to virtual functions that a derived panel supplies.
 */
#include "ui/console/channel_config/ChanConfigCompBase.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"
#include "session/ChannelInputState.h"
#include "ui/console/channel_config/ChannelConfigArtwork.h"
#include "ui/kit/Palette.h"

namespace {

// A source node no property can address: a view of it stays unbound and writes nowhere.
constexpr int noSourceNode = -2;

// Scales red, green and blue and keeps alpha. Fractions are cut off, so 200 at 0.8333333 gives
// 166. `factor` has to stay within 0 to 1, as a larger one could push a part past 255.
juce::Colour shadedBy(juce::Colour c, float factor)
{
    const auto part = [factor](juce::uint8 v) { return (juce::uint8) ((float) v * factor); };
    return juce::Colour(part(c.getRed()), part(c.getGreen()), part(c.getBlue()), c.getAlpha());
}

// The property lives only for this call, so the answer is a single reading. A later change of
// source is seen when the caller asks again, which channelRefresh brings about.
int channelSourceOf(SyncMultiClient& client, int index)
{
    SyncProperty<InputSourceType> source(client, index, SyncPath { SvIds::CHANNEL }, SvIds::channelInputSource,
                                         ConsoleDomains::channelInputSource, InputSourceType::none);
    return (int) source.get();
}

void fillTypeThree(juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setGradientFill(makeGradientFromColours(area, gradientColoursForType(3), false));
    g.fillRoundedRectangle(area, 8.0f);
}

} // namespace

// ---------------------------------------------------------------------------------------------
ChanConfigCompBase::ColorPickButton::ColorPickButton(SyncMultiClient& c) : juce::Button({}), client(c)
{
    icon = chanconfig::dropper();
}

void ChanConfigCompBase::ColorPickButton::OnChannelChanged(int index)
{
    // Close can set the index to -1; the swatch then simply keeps its last colour.
    if (! chanconfig::isChannel(index))
        return;
    const int s = channelSourceOf(client, index);
    SyncProperty<juce::Colour> colour(client, chanconfig::isSource(s) ? s : noSourceNode,
                                      SyncPath { SvIds::INPUTSOURCE }, SvIds::inputColour, ConsoleDomains::inputColour,
                                      juce::Colour());
    OnColourPicked(colour.get());
}

void ChanConfigCompBase::ColorPickButton::OnColourPicked(juce::Colour c)
{
    // Reached from a channel step as well as from the selector's colourPicked; an unchanged colour
    // saves the repaint.
    if (c == swatchColour)
        return;
    swatchColour = c;
    // With a pixel round it: the rounded edge's shading reaches the swatch's last pixel.
    repaint(swatchBounds.expanded(1));
}

void ChanConfigCompBase::ColorPickButton::resized()
{
    const int w = getWidth(), h = getHeight();
    // The dropper is centred in the left half and the swatch in the right: at 62 x 34, half is 31,
    // so they start at x = 4 and x = 35, both at y = 5.
    const int half = w / 2;
    iconBounds = { (half - 23) / 2, (h - 23) / 2, 23, 23 };
    swatchBounds = { half + (w - half - 23) / 2, (h - 23) / 2, 23, 23 };
}

void ChanConfigCompBase::ColorPickButton::paintButton(juce::Graphics& g, bool, bool down)
{
    const auto all = getLocalBounds().toFloat();
    // The face and the dropper do not change: they are drawn once per size and scale.
    const float scale = chanconfig::pixelScale(g);
    if (! face.isValid() || faceSize != getLocalBounds() || faceScale != scale)
    {
        faceSize = getLocalBounds();
        faceScale = scale;
        // The image is counted in physical pixels, at least 1 x 1 so that it is valid, while the
        // transform below lets the drawing go on in component units.
        face = juce::Image(juce::Image::ARGB, juce::jmax(1, juce::roundToInt(all.getWidth() * scale)),
                           juce::jmax(1, juce::roundToInt(all.getHeight() * scale)), true);
        juce::Graphics f(face);
        f.addTransform(juce::AffineTransform::scale(scale));
        fillTypeThree(f, all);
        if (icon != nullptr)
            icon->drawWithin(f, iconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
    chanconfig::drawPicture(g, face, {}, scale);
    // The swatch colour and the pressed state change while size and scale stay the same, so both
    // are drawn fresh over the cached face and must stay out of it.
    const auto swatch = swatchBounds.toFloat();
    g.setGradientFill(juce::ColourGradient(swatchColour, swatch.getCentreX(), swatch.getY(),
                                           shadedBy(swatchColour, 0.8333333f), swatch.getCentreX(), swatch.getBottom(),
                                           false));
    g.fillRoundedRectangle(swatch, 4.5f);
    if (down)
    {
        g.setColour(juce::Colour(0x33000000));
        g.fillRoundedRectangle(all, 8.0f);
    }
}

// ---------------------------------------------------------------------------------------------
ChanConfigCompBase::ColorPickSlider::ColorPickSlider(SyncMultiClient& c, sigslot::signal_st<juce::Colour>& picked)
    : client(c), colourPicked(picked)
{
    slider.setLookAndFeel(&sliderLook);
    slider.setSliderStyle(juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    slider.setRange(0.0, 11.0, 1.0);
    // Read by screen readers by the name its button gives it.
    slider.setTitle("Color Selector");
    slider.addListener(this);
    slider.setOpaque(false);
    addAndMakeVisible(slider);
    // The background painted behind the slider has rounded corners that let the panel show
    // through, so neither component may claim to be opaque.
    setOpaque(false);
}

ChanConfigCompBase::ColorPickSlider::~ColorPickSlider()
{
    slider.removeListener(this);
    // The slider does not own its look and feel and must let go of it before sliderLook is
    // destroyed.
    slider.setLookAndFeel(nullptr);
}

void ChanConfigCompBase::ColorPickSlider::OnChannelChanged(int index)
{
    if (! chanconfig::isChannel(index))
        return;
    channel = std::make_unique<SyncProperty<InputSourceType>>(
        client, index, SyncPath { SvIds::CHANNEL }, SvIds::channelInputSource, ConsoleDomains::channelInputSource,
        InputSourceType::none);
    // The source has to be read before the colour record is made, since it picks the node that
    // record addresses. A code outside 0 to 15 gives an unbound record, which sliderValueChanged
    // declines to write to.
    const int s = (int) channel->get();
    sourceRecord = std::make_unique<SyncProperty<juce::Colour>>(client, chanconfig::isSource(s) ? s : noSourceNode,
                                                                SyncPath { SvIds::INPUTSOURCE }, SvIds::inputColour,
                                                                ConsoleDomains::inputColour, juce::Colour());
    sliderLook.SetColourIndex(chanconfig::isSource(s) ? s : -1);
    // Sources 0 to 6 get a thirteenth position, 12. The range must be set before ShowSourceColour
    // runs: under the shorter range the slider would clamp position 12 to 11 and show the wrong
    // swatch.
    slider.setRange(0.0, (s >= 0 && s <= 6) ? 12.0 : 11.0, 1.0);
    ShowSourceColour();
}

void ChanConfigCompBase::ColorPickSlider::ShowSourceColour()
{
    if (sourceRecord == nullptr)
        return;
    const auto current = sourceRecord->get().getARGB();
    int position = 0;
    // The comparison includes alpha, and the first of equal entries wins. Without a match the
    // slider rests at 0 while the source keeps its own colour.
    for (std::size_t i = 0; i < sliderLook.colours.size(); ++i)
        if (sliderLook.colours[i].getARGB() == current)
        {
            position = (int) i;
            break;
        }
    // Showing the source's colour is not a choice: nothing is written for it.
    slider.setValue(position, juce::dontSendNotification);
    repaint();
}

void ChanConfigCompBase::ColorPickSlider::sliderValueChanged(juce::Slider* s)
{
    if (s != &slider || sourceRecord == nullptr || ! sourceRecord->isBound() || sliderLook.colours.empty())
        return;
    const auto before = sourceRecord->get();
    const int last = (int) sliderLook.colours.size() - 1;
    // The range comes from the source code and not from the palette's length, so the position is
    // held inside the palette: with 12 colours, position 12 picks entry 11.
    const int p = juce::jlimit(0, last, (int) slider.getValue());
    const auto chosen = sliderLook.colours[(std::size_t) p];
    // Landing on the colour the source already has writes nothing and raises no signal.
    if (chosen == before)
        return;
    // The write is asynchronous, so the signal carries the chosen colour straight to the swatch
    // button, which does not read the source again until the next channel step or refresh.
    sourceRecord->setAsync(chosen);
    if (! colourPicked.blocked())
        colourPicked(chosen);
}

void ChanConfigCompBase::ColorPickSlider::paint(juce::Graphics& g)
{
    fillTypeThree(g, getLocalBounds().toFloat());
}

void ChanConfigCompBase::ColorPickSlider::resized()
{
    slider.setBounds(getLocalBounds());
}

// ---------------------------------------------------------------------------------------------
ChanConfigCompBase::ChanConfigCompBase(int t, SyncMultiClient& c, sigslot::signal_st<bool>& visible,
                                       Property_Base<int>& index, Property_Base<UID>& device,
                                       Property_Base<bool>& sourceBeyondCombo4, GUIInfo& guiInfo,
                                       Property_Base<bool>& onHosted, ProcessingProperties& channelSet,
                                       ProcessingProperties& hostedSet, Property_Base<bool>& hostedSupported,
                                       Property_Base<bool>& hostedLevelDisplay)
    : type(t),
      client(c),
      dialogVisible(visible),
      channelIndex(index),
      systemChannelSelected(c, SyncPath { SvIds::SYSTEM }, SvIds::systemChannelSelected,
                            ConsoleDomains::systemChannelSelected, 0),
      boardType(c, SyncPath { SvIds::SYSTEM }, SvIds::boardType, ConsoleDomains::boardTypeAsInt, 0),
      currentDevice(device),
      channelOnHostedInput(onHosted),
      hostedDeviceSupported(hostedSupported)
{
    closeButton = std::make_unique<CloseWindowButton>();
    backButton = std::make_unique<BackArrowButton>();
    colourPickButton = std::make_unique<ColorPickButton>(client);
    // Both colour controls follow two signals: channelIndex.changed for a step to another channel,
    // and channelRefresh for a channel whose source has to be read again. The controls must exist
    // before they are connected.
    connections.emplace_back(channelIndex.changed.connect([this](int i) { colourPickButton->OnChannelChanged(i); }));
    connections.emplace_back(channelRefresh.connect([this](int i) { colourPickButton->OnChannelChanged(i); }));
    connections.emplace_back(colourPicked.connect([this](juce::Colour col) { colourPickButton->OnColourPicked(col); }));
    colourSelector = std::make_unique<ColorPickSlider>(client, colourPicked);
    connections.emplace_back(channelIndex.changed.connect([this](int i) { colourSelector->OnChannelChanged(i); }));
    // A source the console gives the open channel is the one whose colour the selector picks.
    connections.emplace_back(channelRefresh.connect([this](int i) { colourSelector->OnChannelChanged(i); }));
    previousButton = std::make_unique<ColouredDrawableButton>(ColouredDrawableButton::roundedRectangle);
    nextButton = std::make_unique<ColouredDrawableButton>(ColouredDrawableButton::roundedRectangle);

    // The pages are handed this panel's own processorType, interaction and openEffect. Those
    // members are declared before the pages and so outlive them; keep that order in the class.
    processorPage = std::make_unique<ChannelProcessorComp>(processorType, client, channelIndex, interaction,
                                                           sourceBeyondCombo4, guiInfo, channelOnHostedInput,
                                                           channelSet, hostedSet, hostedDeviceSupported,
                                                           hostedLevelDisplay);
    effectsPage = std::make_unique<ChannelEffects>(client, channelIndex, openEffect);

    setOpaque(false);
    {
        // The braces end this scope object as soon as the nine views are taken. Entries 0 to 8
        // match the indices that isChannel accepts.
        const SyncLookupScope lookups;
        for (int i = 0; i < (int) channels.size(); ++i)
            channels[(std::size_t) i] = views.channel(i);
    }

    closeButton->setSize(34, 34);
    closeButton->onClick = [this] { Close(); };
    closeButton->setDescription("Close Channel Configuration");
    // Added hidden, like the back button, the colour controls and both pages; the two chevrons are
    // the only children this constructor makes visible.
    addChildComponent(*closeButton);

    backButton->setSize(34, 34);
    backButton->onClick = [this] { GoBack(); };
    backButton->setDescription("Back to Channel Configuration");
    addChildComponent(*backButton);

    colourPickButton->addListener(this);
    colourPickButton->setDescription("Color Selector");
    addChildComponent(*colourPickButton);
    addChildComponent(*colourSelector);

    const auto chevronButton = [this](ColouredDrawableButton& b, std::unique_ptr<juce::Drawable> drawing,
                                      const char* description) {
        auto copy = drawing->createCopy();
        // Transparent colours keep the drawings' own white; the face stays unpainted.
        setButtonImagesRecoloured(b, drawing, copy, juce::Colour(0u), juce::Colour(0u), juce::Colour(0u));
        b.offColour = juce::Colour(0u);
        b.onColour = juce::Colour(0u);
        // With no face the button paints only its chevron: the header's face shows around it,
        // which an opaque button would leave unpainted (whatever the window held there).
        b.setOpaque(false);
        // The chevrons and the colour button report to buttonClicked. Close and back use onClick
        // instead, so they do not raise interaction through it.
        b.addListener(this);
        b.setDescription(description);
        b.setTitle(description);
        addAndMakeVisible(b);
    };
    chevronButton(*previousButton, chanconfig::leftChevron(), "Previous channel");
    chevronButton(*nextButton, chanconfig::rightChevron(), "Next channel");

    addChildComponent(*processorPage);
    addChildComponent(*effectsPage);

    // The handler is pure virtual here, so channelIndex must not change while this constructor is
    // still running; the lambda finds the derived version once that exists.
    connections.emplace_back(channelIndex.changed.connect([this](int i) { OnChannelChanged(i); }));
    connections.emplace_back(interaction.connect([this] { colourSelector->setVisible(false); }));
    connections.emplace_back(processorType.changed.connect([this](ChannelProcessorType p) { OnProcessorTypeChanged(p); }));
    connections.emplace_back(openEffect.changed.connect([this](ChannelFXTypes e) { OnOpenEffectChanged(e); }));
}

ChanConfigCompBase::~ChanConfigCompBase()
{
    // Disconnected first, so that a signal raised during the rest of the teardown cannot call into
    // a panel whose derived part is already gone.
    connections.clear();
    colourPickButton->removeListener(this);
    previousButton->removeListener(this);
    nextButton->removeListener(this);
}

int ChanConfigCompBase::OpenSource() const
{
    return channel != nullptr ? (int) channel->channelInputSource.get() : -1;
}

void ChanConfigCompBase::ClosePages()
{
    processorType.set(ChannelProcessorType::none);
    openEffect.set(ChannelFXTypes::None);
}

void ChanConfigCompBase::GoBack()
{
    ClosePages();
}

void ChanConfigCompBase::Close()
{
    if (! dialogVisible.blocked())
        dialogVisible(false);
    // With board type 2 the dialog closes but the channel index stays as it was. Otherwise it
    // becomes -1, which isChannel rejects, so the colour controls keep their last source.
    if (boardType.get() != 2)
        channelIndex.set(-1);
}

void ChanConfigCompBase::buttonClicked(juce::Button* b)
{
    // The colour button is left out because interaction hides the selector. Were it raised here,
    // ToggleColourSelector would find the selector hidden each time and open it again, and a
    // second click could not close it.
    if (b != colourPickButton.get() && ! interaction.blocked())
        interaction();
    if (b == previousButton.get())
        SelectPreviousChannel();
    else if (b == nextButton.get())
        SelectNextChannel();
    else if (b == colourPickButton.get())
        ToggleColourSelector();
}

void ChanConfigCompBase::ToggleColourSelector()
{
    if (! isCurrentModel())
        return;
    if (colourSelector->isVisible())
    {
        colourSelector->setVisible(false);
        return;
    }
    colourSelector->setVisible(true);
    // The chevrons were added later and would lie over the selector: at a width of 780 they reach
    // down to y = 46, while the selector starts at y = 44. The argument also gives it the keyboard
    // focus.
    colourSelector->toFront(true);
    // The source's colour may have changed since the channel was followed, so the slider is placed
    // again each time the selector opens.
    if (sourceRecord != nullptr)
        colourSelector->ShowSourceColour();
}

void ChanConfigCompBase::OnProcessorTypeChanged(ChannelProcessorType t)
{
    if (! isCurrentModel())
        return;
    // Opening a processor closes the effects; closing one (as opening an effect does) leaves them.
    if (t != ChannelProcessorType::none)
        openEffect.set(ChannelFXTypes::None);
    UpdatePages();
}

void ChanConfigCompBase::OnOpenEffectChanged(ChannelFXTypes)
{
    processorType.set(ChannelProcessorType::none);
}

void ChanConfigCompBase::mouseDown(const juce::MouseEvent& e)
{
    // The position is converted because getBounds is in this panel's coordinates and the event may
    // come from another component. Presses on the slider itself must not count, or choosing a
    // colour would hide the selector.
    if (colourSelector->isVisible() && ! colourSelector->getBounds().contains(e.getEventRelativeTo(this).getPosition())
        && ! interaction.blocked())
        interaction();
}

void ChanConfigCompBase::paint(juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    // The black backdrops belong to the main page only, so opening or leaving a sub-page makes the
    // cached face out of date.
    const bool backdrops =
        processorType.get() == ChannelProcessorType::none && openEffect.get() == ChannelFXTypes::None;
    const float scale = juce::jmax(1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    // The face is held in physical pixels: 780 x 421 at a scale of 1.5 gives 1170 x 632, with an
    // edge of 12 rows and an opaque body of 608.
    const int w = juce::roundToInt((float) getWidth() * scale), h = juce::roundToInt((float) getHeight() * scale);
    // Only the rows of the rounded corners let what is behind show: the rows between them are kept
    // opaque, so drawing them is a copy rather than a blend.
    const int edge = juce::jmin(h / 2, (int) std::ceil(8.0f * scale));
    // Whatever the face is drawn from has to be compared here, backdrop rectangles included; a new
    // input left out of this test would go on showing the old picture.
    if (! face.isValid() || face.getWidth() != w || face.getHeight() != h || faceScale != scale
        || faceWithBackdrops != backdrops || faceBackdrops[0] != leftBackdrop || faceBackdrops[1] != rightBackdrop)
    {
        faceBackdrops = { leftBackdrop, rightBackdrop };
        face = juce::Image(juce::Image::ARGB, w, h, true);
        faceScale = scale;
        faceWithBackdrops = backdrops;
        {
        // This context ends with the inner block, so its drawing is finished before the face's
        // rows are copied into faceBody.
        juce::Graphics f(face);
        f.addTransform(juce::AffineTransform::scale(scale));
        const auto all = getLocalBounds().toFloat();
        f.setGradientFill(juce::ColourGradient(juce::Colour(0xff424242), all.getCentreX(), all.getY(),
                                               juce::Colour(0xff2d2d2d), all.getCentreX(), all.getBottom(), false));
        f.fillRoundedRectangle(all, 8.0f);
        if (backdrops)
        {
            f.setColour(juce::Colours::black);
            f.fillRoundedRectangle(leftBackdrop.toFloat(), 4.6f);
            f.fillRoundedRectangle(rightBackdrop.toFloat(), 4.6f);
        }
        }
        faceBody = face.getClippedImage({ 0, edge, w, h - 2 * edge }).convertedToFormat(juce::Image::RGB);
    }
    // Only what the clip leaves of each band is drawn: a step repaints a few small areas, and
    // drawing a whole band costs a pass over every one of its rows.
    const auto clip = (g.getClipBounds().toFloat() * scale).getSmallestIntegerContainer().getIntersection({ 0, 0, w, h });
    // (`image` holds the face's rows from `imageTop` on; all in physical pixels.)
    const auto drawBand = [&](const juce::Image& image, int imageTop, juce::Rectangle<int> band) {
        const auto part = clip.getIntersection(band);
        if (part.isEmpty())
            return;
        // The part is in panel rows and the image starts at `imageTop`: with an edge of 12, panel
        // row 100 is row 88 of faceBody.
        const auto piece = image.getClippedImage(part.translated(0, -imageTop));
        // At other scales the piece is first moved in physical pixels and then shrunk by the
        // scale, so at 1.5 a piece at x = 180 lands at 120 in component units. The reverse order
        // would misplace it.
        if (scale == 1.0f)
            g.drawImageAt(piece, part.getX(), part.getY());
        else
            g.drawImageTransformed(piece, juce::AffineTransform::translation((float) part.getX(), (float) part.getY())
                                              .scaled(1.0f / scale));
    };
    // The three bands meet without overlapping; the first and last come from the face with alpha,
    // because they hold the rounded corners.
    drawBand(face, 0, { 0, 0, w, edge });
    drawBand(faceBody, edge, { 0, edge, w, h - 2 * edge });
    drawBand(face, 0, { 0, h - edge, w, edge });
}

void ChanConfigCompBase::resized()
{
    const int w = getWidth(), h = getHeight();
    // Both buttons take the same spot, with their top left corner at 21, 11. The width serves for
    // both axes because they are square, so they need their size before this runs.
    for (auto* b : { static_cast<juce::Component*>(closeButton.get()), static_cast<juce::Component*>(backButton.get()) })
        b->setCentrePosition(21 + b->getWidth() / 2, 11 + b->getWidth() / 2);

    iconArea = { w / 2 - 42, 2, 85, 60 };
    colourPickButton->setBounds(w - 82, 10, 62, 34);
    colourSelector->setBounds(w - 532, 44, 512, 35);

    // The header is cut from the bottom up: at a width of 780 the title spans x = 303 to 477, the
    // dots take y = 63 to 70, and y = 24 to 46 is left for the chevrons.
    auto title = juce::Rectangle<int>(0, 0, w, juce::jmin(h, 80)).reduced((w - 173) / 2, 0);
    title.removeFromBottom(10);
    dotsArea = title.removeFromBottom(7);
    title.removeFromBottom(17);
    title.removeFromTop(24);
    auto row = title.reduced(27, 0);
    // The chevrons are squares of the smaller side, here 22, set against the two ends of the row
    // at x = 330 and x = 428.
    const int side = juce::jmin(row.getHeight(), row.getWidth());
    previousButton->setBounds(row.getX(), row.getY(), side, side);
    nextButton->setBounds(row.getRight() - side, row.getY(), side, side);

    effectsPage->setBounds(0, 80, w, h - 80);
    // The processing page is 760 wide and centred: in a 780 x 421 panel it starts at x = 10 and is
    // 335 high, although 341 rows are left. A panel narrower than 760 gives a negative inset, and
    // the page then runs past both sides.
    const int inset = (w - 760) / 2;
    processorPage->setBounds(inset, 80, juce::jmax(0, w - 2 * inset), juce::jmax(0, juce::jmin(h - 80, 335)));

    auto pages = juce::Rectangle<int>(0, 80, w, juce::jmax(0, h - 80));
    pages.removeFromBottom(24);
    pages.removeFromLeft(40);
    pages.removeFromRight(37);
    // At 780 x 421 the remaining area runs from x = 40 to 743, so the left panel covers 40 to 384
    // and the right one 399 to 743. With less than 344 available, both shrink to the whole area.
    leftPanel = pages.withWidth(juce::jmin(344, pages.getWidth()));
    rightPanel = pages.withLeft(juce::jmax(pages.getX(), pages.getRight() - 344));
    // paint compares these rectangles with the ones it last drew, so a changed layout redraws the
    // cached face without a separate reset.
    leftBackdrop = leftPanel;
    rightBackdrop = rightPanel;
}
