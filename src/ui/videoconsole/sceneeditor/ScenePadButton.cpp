/*
 * Draws and runs one pad of the scene row, and decides what may be dropped on it. Mouse input goes
 * to the base pad unless reassign mode is on, when just a click is triggered. Painting picks the
 * first look that applies: a file hovering, a busy media clip, or the base pad's own drawing. A
 * drag passes through Accepts, then itemDragEnter, and ends in itemDragExit, itemDropped or the
 * deletion of its source component. hoverPath and dragSource hold the drag between those calls and
 * are cleared together.
 */
#include "ui/videoconsole/sceneeditor/ScenePadButton.h"

#include "ui/videoconsole/CambrelTarget.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"

namespace scenepad {

// A slot whose path is just "/" counts as empty too, so it can still take a file.
bool emptySlot(const juce::String& path)
{
    return path.isEmpty() || path == "/";
}

} // namespace scenepad

// The base pad gets index + 1 while padIndex stays zero-based: the first pad is 1 to the base and
// 0 in slot lookups and in dropSignal. The properties and the signal are kept by reference, so
// their owner has to outlive the pad.
ScenePadButton::ScenePadButton(Session& s, Property_Base<BaseSessionInfo::UID>& t, Property_Base<juce::Colour>& c,
                               Property_Base<int>& selected, Property_Base<int>& hovered, Property_Base<bool>& media,
                               Property_Base<bool>& overlay, Property_Base<bool>& reassign, Property_Base<bool>& b,
                               Property_Base<float>& p, sigslot::signal_st<std::pair<int, juce::String>>& drops,
                               int index)
    : CambrelPadButton(s, t, c, selected, hovered, index + 1), mediaMode(media), overlayMode(overlay),
      reassignMode(reassign), busy(b), progress(p), dropSignal(drops), padIndex(index)
{
    // Two bars, each 2 wide, cross in the middle of a 16 x 16 box, the size paintButton draws the
    // icon at.
    juce::Path plus;
    plus.addRectangle(7.0f, 0.0f, 2.0f, 16.0f);
    plus.addRectangle(0.0f, 7.0f, 16.0f, 2.0f);
    auto icon = std::make_unique<juce::DrawablePath>();
    icon->setPath(plus);
    icon->setFill(juce::Colours::white);
    plusIcon = std::move(icon);
    setTriggeredOnMouseDown(false);
    repaintLinks.emplace_back(selectedButton.changed.connect([this](int) { repaint(); }));
    repaintLinks.emplace_back(mediaMode.changed.connect([this](bool) { repaint(); }));
    repaintLinks.emplace_back(busy.changed.connect([this](bool) { repaint(); }));
    repaintLinks.emplace_back(progress.changed.connect([this](float) { repaint(); }));
}

ScenePadButton::~ScenePadButton()
{
    // The drag's source can outlive the pad and would otherwise keep a dangling listener. The safe
    // pointer is null if the source went first.
    if (dragSource != nullptr)
        dragSource->removeComponentListener(this);
}

void ScenePadButton::mouseDown(const juce::MouseEvent& e)
{
    // Reassigning: the pad only names the place to move to; the console hears nothing.
    if (reassignMode.get())
        return;
    CambrelPadButton::mouseDown(e);
}

juce::String ScenePadButton::AccessibleName() const
{
    if (mediaMode.get())
        return juce::translate("Media") + " " + juce::String(padIndex + 1);
    if (overlayMode.get())
        return juce::translate("Overlay") + " " + juce::String(padIndex + 1);
    return CambrelPadButton::AccessibleName();
}

void ScenePadButton::Tap()
{
    // Reassign mode skips the base's Tap, just as mouseDown and mouseUp skip the base's handling.
    if (reassignMode.get())
        triggerClick();
    else
        CambrelPadButton::Tap();
}

void ScenePadButton::mouseUp(const juce::MouseEvent& e)
{
    // The base never saw the press in this mode, so the click has to be triggered here rather than
    // by its mouseUp.
    if (reassignMode.get())
    {
        triggerClick();
        return;
    }
    CambrelPadButton::mouseUp(e);
}

void ScenePadButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const int w = getWidth();
    const int h = getHeight();
    const auto area = getLocalBounds().toFloat();
    // A hovering file comes before the busy look, so the plus shows for as long as hoverPath is
    // set.
    if (hoverPath.isNotEmpty())
    {
        g.setColour(baseColour);
        g.fillRoundedRectangle(area, cornerSize);
        plusIcon->drawWithin(g, juce::Rectangle<float>((float) ((w - 16) / 2), (float) ((h - 16) / 2), 16.0f, 16.0f),
                             juce::RectanglePlacement::centred, 1.0f);
    }
    else if (mediaMode.get() && busy.get())
    {
        g.setColour(busyColour);
        g.fillRoundedRectangle(area, cornerSize);
        paintIcon(g, 0, w);
        // The disc stays 19 across and is centred on the band left for it. At height 40 the band
        // is 9 to 28 and the disc starts at 9; at height 20 the band is 11 high and the disc
        // starts at 9 - 4 = 5.
        const int top = std::min(9, h);
        const int band = std::min(19, h - top);
        const juce::Rectangle<float> disc((float) ((w - 19) / 2), (float) (top - (19 - band) / 2), 19.0f, 19.0f);
        g.setColour(juce::Colour(0xff4c0087));
        g.fillEllipse(disc);
        juce::Path pie;
        // Progress is limited to 0..1 before it becomes an angle, so 0.25 fills a quarter
        // clockwise from the top and 1.5 fills the whole disc.
        const float turn = juce::jlimit(0.0f, 1.0f, progress.get()) * juce::MathConstants<float>::twoPi;
        pie.addPieSegment(disc, 0.0f, turn, 0.0f);
        g.setColour(juce::Colour(0xff853cbe));
        g.fillPath(pie);
    }
    else
    {
        CambrelPadButton::paintButton(g, highlighted, down);
        return;
    }
    paintSelection(g);
}

// Takes a string with the media prefix, and then only while a console is present and this pad's
// slot exists and is empty. Media mode is tested first and wins if both modes are set.
bool ScenePadButton::Accepts(const juce::var& description)
{
    if (!description.isString())
        return false;
    const auto text = description.toString();
    if (!text.startsWith(mediaDragPrefix))
        return false;
    auto* info = presentCambrelInfo(session, target.get());
    if (info == nullptr)
        return false;
    if (mediaMode.get())
    {
        auto* clip = info->mediaSceneAt(padIndex);
        return clip != nullptr && scenepad::emptySlot(clip->file_path.get());
    }
    if (overlayMode.get())
    {
        auto* overlay = info->overlaySceneAt(padIndex);
        // The dot is required because fromLastOccurrenceOf returns the whole text when it finds
        // none, so a file named just "png" would be tested as its own extension. "logo.png" is
        // tested as ".png".
        const auto path = text.fromFirstOccurrenceOf(mediaDragPrefix, false, false);
        return overlay != nullptr && scenepad::emptySlot(overlay->file_path.get())
               && path.containsChar('.') && CambrelSFTPClient::IsImageFile(path.fromLastOccurrenceOf(".", true, false));
    }
    return false;
}

bool ScenePadButton::isInterestedInDragSource(const SourceDetails& details)
{
    return Accepts(details.description);
}

void ScenePadButton::itemDragEnter(const SourceDetails& details)
{
    hoverPath = details.description.toString().fromFirstOccurrenceOf(mediaDragPrefix, false, false);
    // Leaves any earlier source before the pointer is replaced; afterwards there would be no way
    // to reach it.
    if (dragSource != nullptr)
        dragSource->removeComponentListener(this);
    dragSource = details.sourceComponent.get();
    if (dragSource != nullptr)
        dragSource->addComponentListener(this);
    repaint();
}

void ScenePadButton::EndHover()
{
    hoverPath.clear();
    if (dragSource != nullptr)
        dragSource->removeComponentListener(this);
    dragSource = nullptr;
    repaint();
}

void ScenePadButton::itemDragExit(const SourceDetails&)
{
    EndHover();
}

void ScenePadButton::itemDropped(const SourceDetails& details)
{
    // The hover can be gone (its source deleted); the drop itself still names the file.
    auto path = hoverPath.isNotEmpty()
                    ? hoverPath
                    : details.description.toString().fromFirstOccurrenceOf(mediaDragPrefix, false, false);
    // EndHover clears hoverPath, which is why the path was copied above. The pad is back to its
    // normal state before the slots of dropSignal run.
    EndHover();
    if (path.isNotEmpty())
        dropSignal(std::make_pair(padIndex, path));
}

// The source is already being destroyed, so the pad just forgets it and drops the plus look.
void ScenePadButton::componentBeingDeleted(juce::Component&)
{
    hoverPath.clear();
    dragSource = nullptr;
    repaint();
}
