/*
 * Builds the pop-up menus that offer a console's video inputs and media clips, draws their items,
 * and writes the chosen source back to the console. ShowAt fills the menu through the virtual
 * BuildMenu, sets `shown` and opens the menu; the answer comes back later through a callback that
 * clears `shown` and passes ids of 1 or more to OnItemChosen. Item ids carry the choice: the
 * sub-menu builders encode an input or media button as an id, and LayerSourceSelector decodes it
 * again, so the two must change together. LayerSourceSelector also needs its scene and layer set
 * before each showing, and checks the one-video rule before it writes anything.
 */
#include "ui/videoconsole/widgets/VideoSourceSelector.h"

#include "session/Session.h"
#include "ui/videoconsole/CambrelArtwork.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "videoconsole/remote/TransformText.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"

#include <cmath>

namespace {

// An arrow entering a rounded box, 17 x 17.
constexpr const char* inputsSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="17" height="17" viewBox="0 0 17 17">
<path fill="none" stroke="#000000" stroke-width="1.5" d="M6 3.5V3a2 2 0 0 1 2-2h6a2 2 0 0 1 2 2v11a2 2 0 0 1-2 2H8a2 2 0 0 1-2-2v-.5"/>
<path fill="#000000" d="M0 7.75h7.2L5 5.5l1-1 4 4-4 4-1-1 2.2-2.25H0z"/></svg>)";

// A film strip, 26 x 17.
constexpr const char* mediaSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="26" height="17" viewBox="0 0 26 17">
<path fill="#000000" fill-rule="evenodd" d="M0 0h26v17H0zM2 2v2h2V2zm0 5.5v2h2v-2zM2 13v2h2v-2zM22 2v2h2V2zm0 5.5v2h2v-2zM22 13v2h2v-2zM6 2v13h14V2z"/></svg>)";

// The drawings above use pure black throughout because the recolouring replaces that exact colour;
// a shape in another shade would keep it. The result is null when the SVG gives no drawable.
std::unique_ptr<juce::Drawable> whiteIcon(const char* svg)
{
    auto d = cambrelArtwork::fromSvg(svg);
    if (d != nullptr)
        d->replaceColour(juce::Colours::black, juce::Colours::white);
    return d;
}

// A bare "/" counts as an empty button, just like an empty path.
bool pickerHoldsFile(const juce::String& path)
{
    return path.isNotEmpty() && path != "/";
}

// The result keeps its dot: "a.b.mp4" gives ".mp4". The test for a dot is needed because JUCE
// returns the whole string when the searched text is absent, which would turn a plain name into an
// extension.
juce::String extensionOf(const juce::String& file)
{
    return file.contains(".") ? file.fromLastOccurrenceOf(".", true, false) : juce::String();
}

} // namespace

// ---- Look ------------------------------------------------------------------------------------

bool drawPopupItemBackground(juce::LookAndFeel& look, juce::Graphics& g, const juce::Rectangle<int>& area,
                             bool isSeparator, bool isActive, bool isHighlighted)
{
    if (isSeparator)
    {
        g.setColour(juce::Colour(0xff383838));
        g.fillRect(area);
        return true;
    }
    if (isActive && isHighlighted)
    {
        g.setColour(look.findColour(juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect(area);
    }
    return false;
}

juce::Colour popupItemTextColour(juce::LookAndFeel& look, bool isTicked, juce::Colour tickedColour, bool isActive)
{
    const auto colour = isTicked ? tickedColour : look.findColour(juce::PopupMenu::textColourId);
    // An inactive item with an opaque colour gets 255 * 0.5 = 127.5, rounded to 128. The cap at
    // 255 keeps the cast to uint8 in range.
    const float alpha = std::min(255.0f, std::round((float) colour.getAlpha() * (isActive ? 1.0f : 0.5f)));
    return colour.withAlpha((juce::uint8) alpha);
}

VideoSourceSelector::LookAndFeel::LookAndFeel() : subMenuArrow(cambrelArtwork::arrowRight())
{
    if (subMenuArrow != nullptr)
        subMenuArrow->replaceColour(juce::Colours::black, juce::Colours::white);
}

VideoSourceSelector::LookAndFeel::~LookAndFeel() = default;

void VideoSourceSelector::LookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area,
                                                         bool isSeparator, bool isActive, bool isHighlighted,
                                                         bool isTicked, bool hasSubMenu, const juce::String& text,
                                                         const juce::String&, const juce::Drawable* icon,
                                                         const juce::Colour*)
{
    if (drawPopupItemBackground(*this, g, area, isSeparator, isActive, isHighlighted))
        return;
    // The text is centred over the full item width, whatever icon or arrow is there, on one line
    // and without horizontal squeezing.
    g.setColour(popupItemTextColour(*this, isTicked, juce::Colour(0xff1fd6ef), isActive));
    g.setFont(getPopupMenuFont());
    g.drawFittedText(text, area, juce::Justification::centred, 1, 1.0f);
    // The item is divided from the left: a 28-pixel margin, then a 17-pixel icon column, each cut
    // down when the item is too narrow. The 17-pixel icon keeps its size and is centred on
    // whatever column is left.
    const int w = area.getWidth();
    const int m = std::min(w, 28);
    const int a = std::min(w - m, 17);
    if (icon != nullptr)
        icon->drawWithin(g,
                         juce::Rectangle<float>((float) (area.getX() + m - (17 - a) / 2),
                                                (float) (area.getY() + (area.getHeight() - 17) / 2), 17.0f, 17.0f),
                         juce::RectanglePlacement::centred, 1.0f);
    if (hasSubMenu && subMenuArrow != nullptr)
    {
        // What remains to the right loses a 15-pixel margin, and the arrow takes the last 7 pixels
        // before it. At a width of 200: c = 200 - 28 - 17 = 155, then 140, b = 7, so the arrow
        // starts at 28 + 17 + 140 - 7 = 178 and ends at 185. The std::min calls keep c and b from
        // going negative in a narrow item.
        int c = w - m - a;
        c -= std::min(c, 15);
        const int b = std::min(c, 7);
        subMenuArrow->drawWithin(g,
                                 juce::Rectangle<float>((float) (area.getX() + m + a + c - b - (7 - b) / 2),
                                                        (float) (area.getY() + (area.getHeight() - 10) / 2), 7.0f, 10.0f),
                                 juce::RectanglePlacement::centred, 1.0f);
    }
}

void VideoSourceSelector::LookAndFeel::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int,
                                                                 int& idealWidth, int& idealHeight)
{
    // Rounded up so that a fraction of a pixel does not cost the text its last character.
    const int w = (int) std::ceil(getPopupMenuFont().getStringWidthFloat(text));
    // The 56 gives centred text 28 pixels on either side. The two cases join without a jump: a
    // text width of 63 gives 119, and 64 gives 120.
    idealWidth = w < 64 ? 119 : w + 56;
    idealHeight = isSeparator ? 2 : 41;
}

// ---- The picker ------------------------------------------------------------------------------

VideoSourceSelector::VideoSourceSelector(Session& s, Property_Base<BaseSessionInfo::UID>& t)
    : registry(s), target(t), look(std::make_shared<LookAndFeel>()),
      self(std::make_shared<VideoSourceSelector*>(this))
{
    // OnShownChanged follows the property, so ShowAt and the menu's answer only have to set
    // `shown` for the watch on `target` to start and stop.
    shownConnection = shown.changed.connect(&VideoSourceSelector::OnShownChanged, this);
}

VideoSourceSelector::~VideoSourceSelector()
{
    // An open menu may still answer: it finds nobody. It keeps the look until it has closed.
    *self = nullptr;
    targetConnection.disconnect();
    shownConnection.disconnect();
}

void VideoSourceSelector::ShowAt(juce::Component* anchor)
{
    BuildMenu();
    auto options = juce::PopupMenu::Options().withItemThatMustBeVisible(0);
    if (anchor != nullptr)
        options = options.withTargetComponent(anchor).withMinimumWidth(anchor->getWidth());
    // Set before the menu opens, so that a change of `target` is already being watched once it is
    // on screen.
    shown.set(true);
    // The callback gets a weak handle instead of `this`, because the picker may be destroyed while
    // the menu is open. Both a failed lock and a null pointer mean that it is gone.
    std::weak_ptr<VideoSourceSelector*> weak = self;
    menu.showMenuAsync(options, [weak, keepLook = look](int result) {
        auto owner = weak.lock();
        if (owner == nullptr || *owner == nullptr)
            return;
        auto* picker = *owner;
        // Cleared before the choice is applied, which ends the watch on `target` first. The picker
        // is not touched after OnItemChosen returns.
        picker->shown.set(false);
        // JUCE reports 0 for a menu closed without a choice.
        if (result >= 1)
            picker->OnItemChosen(result);
    });
}

void VideoSourceSelector::OnShownChanged(bool value)
{
    // Dropped whatever the new value is, so at most one connection to `target` exists even if true
    // arrives twice. The handler closes all active pop-up menus of the application, not just this
    // one.
    targetConnection.disconnect();
    if (value)
        targetConnection = target.changed.connect([](BaseSessionInfo::UID) { juce::PopupMenu::dismissAllActiveMenus(); });
}

void VideoSourceSelector::AddInputsSubMenu(juce::PopupMenu& menu, CambrelInfo& info, LookAndFeel& look,
                                           int disabledInput)
{
    juce::PopupMenu sub;
    sub.setLookAndFeel(&look);
    for (int i = 0; i < CambrelInfo::numVideoSources; ++i)
    {
        // An unnamed input is listed by its number counted from 1: i = 2 reads "CAM-3", before
        // translation, and has id 3.
        auto name = info.videoSources[(size_t) i].name.get();
        if (name.isEmpty())
            name = juce::translate("CAM-").toUpperCase() + juce::String(i + 1);
        sub.addItem(firstInputId + i, name, i != disabledInput, false);
    }
    menu.addSubMenu(juce::translate("INPUTS").toUpperCase(), sub, true, whiteIcon(inputsSvg));
}

void VideoSourceSelector::AddMediaSubMenu(juce::PopupMenu& menu, CambrelInfo& info, LookAndFeel& look)
{
    juce::PopupMenu sub;
    sub.setLookAndFeel(&look);
    for (int k = 0; k < CambrelInfo::numMediaScenes; ++k)
    {
        const auto& media = info.mediaScenes[(size_t) k];
        const auto path = media.file_path.get();
        // Audio clips cannot be shown.
        if (! pickerHoldsFile(path) || path.endsWithIgnoreCase(".wav"))
            continue;
        // The id comes from the button's position, not from the entry's place in the list. With
        // the first button empty, the second still gets id 15, so skipped buttons do not shift the
        // others.
        sub.addItem(firstMediaId + k, media.name.get(), true, false);
    }
    // When no button qualifies the sub-menu is empty, and JUCE then shows its entry as inactive.
    menu.addSubMenu(juce::translate("MEDIA").toUpperCase(), sub, true, whiteIcon(mediaSvg));
}

// ---- The drag-and-drop hint --------------------------------------------------------------------

MediaDragAndDropItem::MediaDragAndDropItem() : juce::PopupMenu::CustomComponent(false)
{
    text.append(juce::translate("or\n Drag and drop from the\n Media Library"), makeCambrelFont(14.0f),
                juce::Colour(0xff6c6c6c));
    text.setJustification(juce::Justification::centred);
    text.setWordWrap(juce::AttributedString::byWord);
}

MediaDragAndDropItem::~MediaDragAndDropItem() = default;

void MediaDragAndDropItem::paint(juce::Graphics& g)
{
    text.draw(g, getLocalBounds().toFloat());
}

void MediaDragAndDropItem::getIdealSize(int&, int& idealHeight)
{
    // Only the height is set; the width stays as the caller passed it.
    idealHeight = 80;
}

// ---- The layer picker ----------------------------------------------------------------------------

LayerSourceSelector::LayerSourceSelector(Session& s, Property_Base<BaseSessionInfo::UID>& t,
                                         sigslot::signal_st<juce::String>& notice)
    : VideoSourceSelector(s, t), noticeSignal(notice)
{
}

LayerSourceSelector::~LayerSourceSelector() = default;

void LayerSourceSelector::BuildMenu()
{
    // Cleared before the test, so a picker without a layer does not keep the entries of its
    // previous showing.
    menu.clear();
    if (layerIndex == -1)
        return;
    auto& info = findCambrelInfo(registry.devices, target.get());
    menu.setLookAndFeel(look.get());
    AddInputsSubMenu(menu, info, *look, -1);
    AddMediaSubMenu(menu, info, *look);
    // The hint's component is constructed with automatic triggering off, so clicking it does not
    // pick the item. OnItemChosen would reject its id as well, since 22 lies outside both ranges.
    menu.addCustomItem(dragAndDropHintId, std::make_unique<MediaDragAndDropItem>(), nullptr, "MEDIA DD");
}

void LayerSourceSelector::OnItemChosen(int n)
{
    const bool input = n >= firstInputId && n < firstInputId + CambrelInfo::numVideoSources;
    // Only the seven media buttons exist: 21 would name an eighth.
    const bool media = n >= firstMediaId && n <= lastMediaId;
    if (! input && ! media)
        return;
    // Writes go to a present console only, never into the record that stands for an absent one.
    auto* info = presentCambrelInfo(registry, target.get());
    const auto type = input ? MultiLayerSource::Type::videoInput : MultiLayerSource::Type::mediaButton;
    // Both kinds become a number counted from 1: input id 3 gives "3", media id 14 gives "1" and
    // 20 gives "7".
    const auto text = juce::String(input ? n : n - 13);
    // Both indices are taken and reset before the checks below, so a refused choice or an absent
    // console uses them up too. The owner must set them again before the next showing.
    const int scene = std::exchange(sceneIndex, -1);
    const int layer = std::exchange(layerIndex, -1);
    if (info == nullptr)
        return;
    const auto refusal = ResolveSourceName(*info, type, text, scene, layer);
    if (refusal.isNotEmpty())
    {
        noticeSignal(refusal);
        return;
    }
    // For the picture-in-picture layout the change is handed on as a request keyed by the layer;
    // `pipLayout` itself is not written here.
    if (scene == -1)
    {
        CambrelInfo::PipLayoutElement element;
        element.sourceType = type;
        element.sourceText = text;
        info->pipLayoutElementRequest(std::pair<int, CambrelInfo::PipLayoutElement>(layer, element));
        return;
    }
    // A scene or layer that cannot be found leaves everything unwritten, without a notice.
    if (auto* record = info->layerAt(scene, layer))
    {
        MultiLayerSource source;
        source.type = type;
        // The index counts from 0 while the text counts from 1: media id 16 gives text "3" and
        // index 2.
        source.index = text.getIntValue() - 1;
        source.text = text;
        record->source.set(source);
    }
}

juce::String LayerSourceSelector::ResolveSourceName(CambrelInfo& info, MultiLayerSource::Type type,
                                                    const juce::String& text, int sceneIndex, int layerIndex)
{
    // Reduces a source to the file it plays: a media file's text is the path itself, a media
    // button's text is a number looked up in the console's clips. Anything else, such as a video
    // input, gives an empty string and so never counts as video.
    auto fileOf = [&info](MultiLayerSource::Type t, const juce::String& s) -> juce::String {
        if (t == MultiLayerSource::Type::mediaFile)
            return s;
        // The digit test alone would accept an empty text, hence the separate check for it.
        if (t == MultiLayerSource::Type::mediaButton && s.isNotEmpty() && s.containsOnly("0123456789"))
            if (auto* media = info.mediaSceneAt(s.getIntValue() - 1))
                return media->file_path.get();
        return {};
    };
    auto isVideo = [](const juce::String& file) { return CambrelSFTPClient::IsVideoFile(extensionOf(file)); };
    // A choice that is not a video cannot add a second clip, so it passes without looking at the
    // other layers.
    if (! isVideo(fileOf(type, text)))
        return {};
    int others = 0;
    if (sceneIndex == -1)
    {
        const auto elements = info.pipLayout.get();
        // The element being changed is left out, since its present source is about to be replaced.
        for (const auto& [key, element] : elements)
            if (key != layerIndex && isVideo(fileOf(element.sourceType, element.sourceText)))
                ++others;
    }
    else if (auto* scene = info.sceneAt(sceneIndex))
    {
        for (int i = 0; i < CambrelInfo::Scene::numLayers; ++i)
        {
            const auto& layer = scene->layers[(size_t) i];
            // A layer whose own `layerIndex` is -1 does not count, nor does the one being changed.
            // With a video on layer 0 only, another video is accepted for layer 0 but refused for
            // layer 1.
            if (layer.layerIndex.get() == -1 || i == layerIndex)
                continue;
            const auto source = layer.source.get();
            if (isVideo(fileOf(source.type, multiLayerSourceToText(source))))
                ++others;
        }
    }
    // A scene that was not found leaves the count at 0 and gives no refusal.
    return others > 0 ? juce::String("ONLY ONE VIDEO CLIP PER SCENE") : juce::String();
}
