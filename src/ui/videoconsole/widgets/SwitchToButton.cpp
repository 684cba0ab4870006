/*
 * Stores what follows a media clip as a mode and number pair, and shows that pair as a name. A
 * click hands the clip's index to the selector, which builds its menu from the target console; the
 * picked item id is split by range into the pair and written to that console's record. The button
 * listens to the pair on its own media object and to the console's names. OnTargetChanged has to
 * run for each new target, since it makes those connections.
 */
#include "ui/videoconsole/widgets/SwitchToButton.h"

#include "session/Session.h"
#include "ui/videoconsole/CambrelArtwork.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"

namespace switchto {

// A filled rectangle with a rectangular cut-out in its lower left, 26 x 17.
constexpr const char* scenesSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="26" height="17" viewBox="0 0 26 17">
<path fill="#000000" fill-rule="evenodd" d="M0 0h26v17H0zM3 8v6h10V8z"/></svg>)";

// The show's scenes; the console's own scene 999 is never a place to switch to.
constexpr int showScenes = 7;

// A layer index of -1 marks an empty layer, so a single other value puts the scene in the menu.
bool hasLayerInUse(const CambrelInfo::Scene& scene)
{
    for (const auto& layer : scene.layers)
        if (layer.layerIndex.get() != -1)
            return true;
    return false;
}

} // namespace switchto

SwitchToSelector::SwitchToSelector(Session& s, Property_Base<BaseSessionInfo::UID>& t) : VideoSourceSelector(s, t)
{
}

SwitchToSelector::~SwitchToSelector() = default;

void SwitchToSelector::BuildMenu()
{
    menu.clear();
    auto& info = findCambrelInfo(registry.devices, target.get());
    menu.setLookAndFeel(look.get());
    AddInputsSubMenu(menu, info, *look, -1);

    juce::PopupMenu scenes;
    scenes.setLookAndFeel(look.get());
    // Item ids follow the scene's index, not its place in the menu: with only scenes 0 and 2 in
    // use the ids are 7 and 9, and OnItemChosen gets the index back by subtracting firstSceneId.
    for (int k = 0; k < switchto::showScenes; ++k)
        if (switchto::hasLayerInUse(info.scenes[(size_t) k]))
            scenes.addItem(firstSceneId + k, info.scenes[(size_t) k].name.get(), true, false);
    auto icon = cambrelArtwork::fromSvg(switchto::scenesSvg);
    if (icon != nullptr)
        icon->replaceColour(juce::Colours::black, juce::Colours::white);
    menu.addSubMenu(juce::translate("SCENES").toUpperCase(), scenes, true, std::move(icon));

    AddMediaSubMenu(menu, info, *look);
}

void SwitchToSelector::OnItemChosen(int n)
{
    // Only the seven media clips exist: 21 would name an eighth.
    if (n < firstInputId || n > lastMediaId)
        return;
    // Mode 2 is a video input, 3 a scene and 4 a media clip, numbered from 0: id 8 becomes { 3, 1
    // } and id 15 becomes { 4, 1 }.
    MediaPlayMode mode;
    if (n < firstSceneId)
        mode = { 2, n - firstInputId };
    else if (n < firstMediaId)
        mode = { 3, n - firstSceneId };
    else
        mode = { 4, n - firstMediaId };
    // Taking the index resets it to -1, so each choice needs a new click on the button; an id
    // refused above leaves it as it was.
    const int k = std::exchange(mediaSceneIndex, -1);
    // Writes go to a present console only, and to a media clip that exists.
    if (auto* info = presentCambrelInfo(registry, target.get()))
        if (auto* media = info->mediaSceneAt(k))
            media->next_scene_type.set(mode);
}

SwitchToButton::SwitchToButton(Session& s, Property_Base<BaseSessionInfo::UID>& t, MediaSceneWithIndex& m)
    : juce::Button("switchTo"), registry(s), target(t), media(m), selector(s, t)
{
}

SwitchToButton::~SwitchToButton() = default;

void SwitchToButton::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // Old links go first, also for noDevice, so the button follows one console at most.
    connections.clear();
    if (uid == BaseSessionInfo::noDevice)
        return;
    auto update = [this](const auto&) { UpdateText(); };
    connections.emplace_back(media.next_scene_type.changed.connect(update));
    auto& info = findCambrelInfo(registry.devices, uid);
    for (auto& input : info.videoSources)
        connections.emplace_back(input.name.changed.connect(update));
    for (auto& scene : info.scenes)
        connections.emplace_back(scene.name.changed.connect(update));
    for (auto& clip : info.mediaScenes)
        connections.emplace_back(clip.name.changed.connect(update));
    // The connections report later changes only, so the present name is fetched here.
    UpdateText();
}

void SwitchToButton::UpdateText()
{
    auto& info = findCambrelInfo(registry.devices, target.get());
    const auto mode = media.next_scene_type.get();
    juce::String shown;
    // The range checks guard the array reads; a pair outside them shows as empty text.
    if (mode.mode == 4 && mode.number >= 0 && mode.number < CambrelInfo::numMediaScenes)
        shown = info.mediaScenes[(size_t) mode.number].name.get();
    else if (mode.mode == 3 && mode.number >= 0 && mode.number < switchto::showScenes)
        shown = info.scenes[(size_t) mode.number].name.get();
    else if (mode.mode == 2 && mode.number >= 0 && mode.number < CambrelInfo::numVideoSources)
        shown = info.videoSources[(size_t) mode.number].name.get();
    if (shown != text)
    {
        text = shown;
        repaint();
    }
}

void SwitchToButton::clicked()
{
    selector.mediaSceneIndex = media.index.get();
    selector.ShowAt(this);
}

void SwitchToButton::paintButton(juce::Graphics& g, bool, bool)
{
    const int w = getWidth();
    const int h = getHeight();
    g.setColour(juce::Colour(0xffb7b7b7));
    g.drawRoundedRectangle(getLocalBounds().toFloat().reduced(0.5f), 3.0f, 1.0f);
    // The text starts 11 pixels in, or less in a narrower button, which keeps w - m from going
    // negative.
    const int m = std::min(w, 11);
    g.setFont(makeCambrelFont(14.0f));
    g.drawFittedText(text, m, 0, w - m, h, juce::Justification::centredLeft, 1, 1.0f);
    const float mid = (float) (h / 2);
    juce::Path chevron;
    chevron.startNewSubPath((float) (w - 27), mid - 2.0f);
    chevron.lineTo((float) (w - 20), mid + 1.0f);
    chevron.lineTo((float) (w - 13), mid - 2.0f);
    g.strokePath(chevron, juce::PathStrokeType(2.0f));
}
