/*
 * Keeps a button's text in step with two properties of one video source, bkgSource and sourceFile.
 * A menu choice in KeyBgSelector or a dropped file writes both, and their change signals lead back
 * to UpdateText(). What sourceFile holds depends on the kind: the number of an input or media
 * clip, counted from 1, or a file's name.
 */
#include "ui/videoconsole/widgets/KeyBgButton.h"

#include "core/DeviceText.h"
#include "session/Session.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"

namespace keybg {

// The number 1..count that `s` names, else 0.
int numberIn(const juce::String& s, int count)
{
    // The two-digit limit also keeps getIntValue() far from overflow. With a count of 6, "6" and
    // "06" give 6, while "0", "7", "006" and "a.mp4" give 0.
    if (s.isEmpty() || ! s.containsOnly("0123456789") || s.length() > 2)
        return 0;
    const int n = s.getIntValue();
    return n >= 1 && n <= count ? n : 0;
}

void outline(juce::Graphics& g, juce::Rectangle<int> bounds)
{
    g.setColour(juce::Colour(0xffb7b7b7));
    g.drawRoundedRectangle(bounds.toFloat().reduced(0.5f), 3.0f, 1.0f);
}

} // namespace keybg

KeyBgSelector::KeyBgSelector(Session& s, Property_Base<BaseSessionInfo::UID>& t) : VideoSourceSelector(s, t) {}

KeyBgSelector::~KeyBgSelector() = default;

void KeyBgSelector::BuildMenu()
{
    menu.clear();
    auto& info = findCambrelInfo(registry.devices, target.get());
    menu.setLookAndFeel(look.get());
    AddInputsSubMenu(menu, info, *look, inputIndex);
    AddMediaSubMenu(menu, info, *look);
    menu.addItem(transparentId, juce::translate("TRANSPARENT").toUpperCase(), true, false);
    menu.addCustomItem(dragAndDropHintId, std::make_unique<MediaDragAndDropItem>(), nullptr, "MEDIA DD");
}

// A result of 0 or the id of the drag-and-drop hint ends at the first return, without a write.
void KeyBgSelector::OnItemChosen(int n)
{
    const bool input = n >= firstInputId && n < firstInputId + CambrelInfo::numVideoSources;
    // Only the seven media clips exist: 21 would name an eighth.
    const bool media = n >= firstMediaId && n <= lastMediaId;
    if (! input && ! media && n != transparentId)
        return;
    auto kind = MultiLayerSource::Type::none;
    // Input ids are already input numbers; media ids start at 14, so id 14 becomes "1" and id 20
    // becomes "7".
    juce::String text;
    if (input)
        kind = MultiLayerSource::Type::videoInput, text = juce::String(n);
    else if (media)
        kind = MultiLayerSource::Type::mediaButton, text = juce::String(n - 13);
    // An accepted choice uses up the index; clicked() sets it again before the next menu.
    const int k = std::exchange(inputIndex, -1);
    // Writes go to a present console only, and to an input that exists.
    if (auto* info = presentCambrelInfo(registry, target.get()))
        if (auto* source = info->videoSourceAt(k))
        {
            source->bkgSource.setAlways(kind);
            source->sourceFile.setAlways(text);
        }
}

// The selector works on the button's own `target`, which is declared before it and so is built
// first and destroyed last.
KeyBgButton::KeyBgButton(Session& s, CambrelInfo::VideoSource& v)
    : juce::Button("keyBackground"), registry(s), videoSource(v), selector(s, target)
{
    targetLink = target.changed.connect(&KeyBgButton::OnTargetChanged, this);
}

KeyBgButton::~KeyBgButton() = default;

void KeyBgButton::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // The old links are dropped before the check, so without a device nothing but `target` is
    // followed and the text stays as it was.
    kindLink.disconnect();
    fileLink.disconnect();
    connections.clear();
    if (uid == BaseSessionInfo::noDevice)
        return;
    kindLink = videoSource.bkgSource.changed.connect([this](MultiLayerSource::Type) { UpdateText(); });
    fileLink = videoSource.sourceFile.changed.connect([this](const juce::String&) { UpdateText(); });
    auto& info = findCambrelInfo(registry.devices, uid);
    for (auto& input : info.videoSources)
        connections.emplace_back(input.name.changed.connect([this](const juce::String&) { UpdateText(); }));
    UpdateText();
}

// For a video input, "3" shows the name of videoSources[2]; a number out of range leaves the text
// empty.
void KeyBgButton::UpdateText()
{
    auto& info = findCambrelInfo(registry.devices, target.get());
    const auto kind = videoSource.bkgSource.get();
    const auto s = videoSource.sourceFile.get();
    juce::String shown;
    if (kind == MultiLayerSource::Type::none)
        shown = juce::translate("TRANSPARENT").toUpperCase();
    else if (kind == MultiLayerSource::Type::videoInput)
    {
        if (const int n = keybg::numberIn(s, CambrelInfo::numVideoSources))
            shown = info.videoSources[(size_t) (n - 1)].name.get();
    }
    else if (kind == MultiLayerSource::Type::mediaButton)
    {
        if (const int n = keybg::numberIn(s, CambrelInfo::numMediaScenes))
            shown = info.mediaScenes[(size_t) (n - 1)].name.get();
    }
    else if (kind == MultiLayerSource::Type::mediaFile)
        shown = s;
    if (shown != text)
    {
        text = shown;
        repaint();
    }
}

void KeyBgButton::clicked()
{
    // The index must be set before the menu is shown: BuildMenu() passes it on and OnItemChosen()
    // writes to that input.
    selector.inputIndex = videoSource.index.get();
    selector.ShowAt(this);
}

void KeyBgButton::paintButton(juce::Graphics& g, bool, bool)
{
    const int w = getWidth();
    // A hovering item's name takes the place of the text, on a filled plate; nothing is written
    // until the drop.
    if (dragText.isNotEmpty())
    {
        g.setColour(juce::Colour(0xff575757));
        g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.0f);
    }
    keybg::outline(g, getLocalBounds());
    // The left margin gives way on a button under 11 pixels wide, so the text's width cannot
    // become negative.
    const int m = std::min(w, 11);
    g.setFont(makeCambrelFont(14.0f));
    g.drawFittedText(oneLineText(dragText.isNotEmpty() ? dragText : text), m, 0, w - m, getHeight(), juce::Justification::centred,
                     1, 1.0f);
}

bool KeyBgButton::isInterestedInDragSource(const SourceDetails& details)
{
    if (! details.description.isString())
        return false;
    const auto description = details.description.toString();
    // The suffix test ignores case, so "ZBLMEDIA#a.WAV" is refused too.
    return description.startsWith(mediaDragPrefix) && ! description.endsWithIgnoreCase(".wav");
}

void KeyBgButton::itemDragEnter(const SourceDetails& details)
{
    dragText = details.description.toString().replace(mediaDragPrefix, "");
    repaint();
}

void KeyBgButton::itemDragExit(const SourceDetails&)
{
    dragText.clear();
    repaint();
}

// The name comes from itemDragEnter(), which runs before a drop. JUCE sends no itemDragExit()
// after one, so dragText is cleared here, once it has been written.
void KeyBgButton::itemDropped(const SourceDetails&)
{
    videoSource.bkgSource.setAlways(MultiLayerSource::Type::mediaFile);
    videoSource.sourceFile.setAlways(dragText);
    dragText.clear();
    repaint();
}
