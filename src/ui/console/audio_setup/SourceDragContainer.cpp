/*
 * Shows an input source's icon and starts the drag that carries its key to the channel strips.
 * UpdateIcon() has to run first, since it fills in both the icon and the key, and resized() then
 * centres what it loaded. The model variants differ only in the icon of code 2. The linked variant
 * draws two halves with an unlink button between them; a click there either unlinks the pair at
 * once or, when a channel holds the pair, sends a request with the prepared changes.
 */
#include "ui/console/audio_setup/SourceDragContainer.h"

#include "ui/console/audio_setup/InputSourceRules.h"

juce::String reassignWarning()
{
    return juce::translate("Re-assigning will unpair any associated wireless TX devices.");
}

SourceDragContainer::SourceDragContainer(int c, Property_Base<int>& picker)
    : code((InputSourceType) c), colourPickChannel(picker)
{
    setComponentID("device");
    setOpaque(false);
    setInterceptsMouseClicks(true, true);
}

SourceDragContainer::~SourceDragContainer() = default;

void SourceDragContainer::UpdateIcon()
{
    // Code 2 is left out because its icon depends on the model and is set by updateModelIcon(). A
    // source without a drawing keeps the icon it had.
    if (auto d = audiosetup::dragContainerIcon((int) code, audiosetup::Model::large);
        d != nullptr && (int) code != 2)
        icon = std::move(d);
    key = inputSourceKey((int) code);
    if (icon != nullptr)
    {
        // Only the size counts here, rounded outwards to whole pixels; resized() sets the
        // position.
        const auto size = icon->getDrawableBounds().getSmallestIntegerContainer();
        iconBounds = { 0, 0, size.getWidth(), size.getHeight() };
    }
    setDescription(key);
}

void SourceDragContainer::mouseDown(const juce::MouseEvent&)
{
    // -1 means no picker is open, so an ordinary press writes nothing.
    if (colourPickChannel.get() != -1)
        colourPickChannel.set(-1);
}

void SourceDragContainer::startKeyDrag()
{
    auto image = createComponentSnapshot(getLocalBounds(), true, 1.0f);
    image.multiplyAllAlphas(0.6f);
    // The key is empty until UpdateIcon() has run, and a drag begun earlier would carry no source.
    startDragging(key, this, juce::ScaledImage(image, 1.0), true);
}

void SourceDragContainer::mouseDrag(const juce::MouseEvent& e)
{
    // Drag events keep coming while the mouse moves, so a running drag must not be started again.
    if (e.mouseWasDraggedSinceMouseDown() && ! isDragAndDropActive())
        startKeyDrag();
}

void SourceDragContainer::paint(juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff424242), 0.0f, 0.0f, juce::Colour(0xff2d2d2d), 0.0f,
                                           area.getBottom(), false));
    g.fillRoundedRectangle(area, 4.0f);
    if (icon != nullptr)
        icon->drawWithin(g, iconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void SourceDragContainer::resized()
{
    // A 30 pixel wide icon in a container 100 wide lands at x = 50 - 15 = 35.
    iconBounds.setPosition(getWidth() / 2 - iconBounds.getWidth() / 2, getHeight() / 2 - iconBounds.getHeight() / 2);
}

void SourceDragContainer::updateModelIcon(audiosetup::Model model)
{
    // The qualified call bypasses the virtual override. The overrides call this method, so a plain
    // UpdateIcon() would recurse without end.
    SourceDragContainer::UpdateIcon();
    // The third combo input is the one the models draw apart.
    if ((int) code == 2)
    {
        icon = audiosetup::dragContainerIcon(2, model);
        // A fixed box fits both drawings: the numbered connector is 30 by 50 already, and the 142
        // by 171 headset is scaled by 30/142 to about 30 by 36.
        iconBounds = { 0, 0, 30, 50 };
    }
    resized();
    repaint();
}

SourceDragContainerBravix::~SourceDragContainerBravix() = default;

void SourceDragContainerBravix::UpdateIcon()
{
    updateModelIcon(audiosetup::Model::large);
}

SourceDragContainerTamlo::~SourceDragContainerTamlo() = default;

void SourceDragContainerTamlo::UpdateIcon()
{
    // With the compact model, code 2 shows the headset instead of connector 3.
    updateModelIcon(audiosetup::Model::compact);
}

LinkedSourceDragContainer::UnlinkButton::UnlinkButton() : juce::Button({}), icon(audiosetup::linkIcon())
{
    setOpaque(false);
}

LinkedSourceDragContainer::UnlinkButton::~UnlinkButton() = default;

void LinkedSourceDragContainer::UnlinkButton::resized()
{
    // A square with 3 pixels free at each side, centred vertically: a 22 by 60 button gets a 16
    // pixel icon at y = 22.
    const int s = getWidth() - 6;
    iconBounds = { 3, (getHeight() - s) / 2, s, s };
}

void LinkedSourceDragContainer::UnlinkButton::paintButton(juce::Graphics& g, bool, bool down)
{
    const juce::Colour fill(0xff292929);
    g.fillAll(down ? fill.darker(0.4f) : fill);
    if (icon != nullptr)
        icon->drawWithin(g, iconBounds.toFloat(), juce::RectanglePlacement::centred, down ? 0.5f : 1.0f);
}

// Codes 4, 5 and 6 become pair indexes 0, 1 and 2, which are also the positions in the link mode
// list. The channels, modes and request signal are held by reference and must outlive the
// container.
LinkedSourceDragContainer::LinkedSourceDragContainer(int c, Property_Base<int>& picker,
                                                     std::vector<std::unique_ptr<SvSyncTypes::Channel>>& ch,
                                                     Property_Base<std::vector<ChannelLinkModes>>& modes,
                                                     sigslot::signal_st<ReassignDialogVals>& request)
    : SourceDragContainer(c, picker), channels(ch), linkModes(modes), reassignRequest(request), pairIndex(c - 4)
{
    addAndMakeVisible(unlinkButton);
    unlinkButton.addListener(this);
}

LinkedSourceDragContainer::~LinkedSourceDragContainer()
{
    unlinkButton.removeListener(this);
}

void LinkedSourceDragContainer::UpdateIcon()
{
    // Pair index 0 shows inputs 1 and 2. The base's single icon stays unset.
    leftIcon = audiosetup::comboInputIcon(pairIndex + 1);
    rightIcon = audiosetup::comboInputIcon(pairIndex + 2);
    key = inputSourceKey((int) code);
    setDescription(key);
    resized();
    repaint();
}

void LinkedSourceDragContainer::mouseDrag(const juce::MouseEvent& e)
{
    if (e.mouseWasDraggedSinceMouseDown() && ! isDragAndDropActive())
        startKeyDrag();
}

void LinkedSourceDragContainer::paint(juce::Graphics& g)
{
    const float h = (float) getHeight();
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff424242), 0.0f, 0.0f, juce::Colour(0xff2d2d2d), 0.0f, h, false));
    // Only the outer corners are rounded, so the halves meet the unlink button with straight
    // edges.
    juce::Path left, right;
    left.addRoundedRectangle((float) leftBounds.getX(), (float) leftBounds.getY(), (float) leftBounds.getWidth(),
                             (float) leftBounds.getHeight(), 4.0f, 4.0f, true, false, true, false);
    right.addRoundedRectangle((float) rightBounds.getX(), (float) rightBounds.getY(), (float) rightBounds.getWidth(),
                              (float) rightBounds.getHeight(), 4.0f, 4.0f, false, true, false, true);
    g.fillPath(left);
    g.fillPath(right);
    // Natural size, centred, never scaled.
    const auto drawNatural = [&g](const juce::Drawable* d, juce::Rectangle<int> area) {
        if (d == nullptr)
            return;
        const auto size = d->getDrawableBounds();
        d->drawAt(g, (float) area.getCentreX() - size.getWidth() / 2.0f,
                  (float) area.getCentreY() - size.getHeight() / 2.0f, 1.0f);
    };
    drawNatural(leftIcon.get(), leftBounds);
    drawNatural(rightIcon.get(), rightBounds);
}

void LinkedSourceDragContainer::resized()
{
    // The tile's parts fill a centred strip 125 wide: at width 145, 10 is cut from each side, each
    // half gets 62 - 11 = 51 and the button keeps the remaining 23.
    auto inner = getLocalBounds().reduced((getWidth() - 125) / 2, 0);
    // Below 125 the reduction can turn negative and would widen the area past the container, so
    // the full bounds are used.
    if (getWidth() < 125)
        inner = getLocalBounds();
    const int t = juce::jmax(0, inner.getWidth() / 2 - 11);
    leftBounds = inner.removeFromLeft(t);
    rightBounds = inner.removeFromRight(t);
    unlinkBounds = inner;
    unlinkButton.setBounds(unlinkBounds);
}

void LinkedSourceDragContainer::buttonClicked(juce::Button* b)
{
    if (b != &unlinkButton)
        return;
    // Edits go to a copy, so the shared list stays unchanged if the pair turns out to be in use.
    auto newModes = linkModes.get();
    if ((int) newModes.size() <= pairIndex)
        newModes.resize((std::size_t) pairIndex + 1, ChannelLinkModes::notLinked);

    int holder = -1;
    // The first channel that holds the pair is the one named in the request.
    for (int i = 0; i < (int) channels.size() && i < audiosetup::channelCount; ++i)
        if (channels[(std::size_t) i]->channelInputSource.get() == code)
        {
            holder = i;
            break;
        }

    newModes[(std::size_t) pairIndex] = ChannelLinkModes::notLinked;
    // No channel holds the pair, so there is nothing to ask about.
    if (holder < 0)
    {
        linkModes.set(newModes);
        return;
    }

    // Nothing is changed here; the receiver gets all it needs to act. For code 5 held by channel
    // 2, the message names inputs 2 + 3, the clash is 5, the new source is 1 (the pair's first
    // input), the channel is 2, and the modes already have the pair unlinked.
    ReassignDialogVals request;
    request.message << juce::translate("Inputs") << " " << (pairIndex + 1) << " + " << (pairIndex + 2) << " "
                    << juce::translate("are already assigned.") << "\n" << reassignWarning();
    request.clashes = { code };
    request.source = (InputSourceType) pairIndex;
    request.channel = holder;
    request.linkModes = newModes;
    reassignRequest(request);
}
