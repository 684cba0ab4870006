/*
 * Supplies the behaviour behind the console record: value comparison, construction, copying and
 * moving, and lookup by number. Comparisons treat two NaNs as equal, so a NaN value does not look
 * like a new change each time it is compared. Copying first builds a complete default record and
 * then writes values through the properties' own set, so listeners and slots stay with the record
 * they were attached to. Scenes, media buttons and overlays each own an onChange object subscribed
 * to their own properties, so they are rebuilt and assigned rather than moved member by member.
 * Those assignments hold onChange until the last value is in.
 */
#include "videoconsole/model/CambrelInfo.h"

#include "videoconsole/model/CambrelInfoMembers.h"
#include "videoconsole/remote/HoldableOnChange.h"

#include <cmath>

namespace {

bool sameFloat(float a, float b) noexcept
{
    return NanSafeEquality<float>::equal(a, b);
}

// Plain == on var would report a NaN as different from itself, so a map holding one would never
// equal its own copy. The NaN test applies only when both sides hold doubles; an int against a
// double, or text, goes to var's own comparison.
bool sameVar(const juce::var& a, const juce::var& b)
{
    if (a.isDouble() && b.isDouble())
    {
        const double x = a, y = b;
        if (std::isnan(x) && std::isnan(y))
            return true;
    }
    return a == b;
}

// Copies every value of the walk with the members' ordinary set.
struct CopyVisitor
{
    void enter(const char*, int) noexcept {}
    void leave() noexcept {}

    template <typename P>
    void property(P& from, P& to, const char*, const Domain<typename P::value_type>&)
    {
        to.set(from.get());
    }

    // Requests and notifications carry slots, not values. Leaving both empty is what keeps a
    // copied record from calling the listeners of its source.
    template <typename L, typename... Args>
    void request(sigslot::signal_base<L, Args...>&, sigslot::signal_base<L, Args...>&, const char*)
    {
    }

    template <typename L, typename... Args>
    void notification(sigslot::signal_base<L, Args...>&, sigslot::signal_base<L, Args...>&, const char*)
    {
    }

    // Part of the interface the walk expects from a visitor; a copy has no button to reset.
    void resetPanelButton(CambrelInfo::PanelButton&) noexcept {}
};

template <typename R>
void copyValues(const R& from, R& to)
{
    CopyVisitor v;
    // The walk takes both records as they are linked; copying reads `from` only.
    CambrelInfoMembers::visit(const_cast<R&>(from), to, v);
}

} // namespace

// ---- Value types ---------------------------------------------------------------------------

bool CambrelInfo::TransformInfo::operator==(const TransformInfo& o) const noexcept
{
    // (The destination first: a layer moved or resized differs there and nowhere else.)
    return rect3 == o.rect3 && rect1 == o.rect1
           && sameFloat(rect2.getX(), o.rect2.getX()) && sameFloat(rect2.getY(), o.rect2.getY())
           && sameFloat(rect2.getWidth(), o.rect2.getWidth())
           && sameFloat(rect2.getHeight(), o.rect2.getHeight());
}

// The level goes through sameFloat because one NaN level would otherwise make a whole scan list
// differ from an identical one.
bool CambrelInfo::WifiAccessPoint::operator==(const WifiAccessPoint& o) const noexcept
{
    return ssid == o.ssid && secured == o.secured && connected == o.connected && sameFloat(level, o.level);
}

bool NanSafeEquality<CambrelMediaMetaData>::equal(const CambrelMediaMetaData& a,
                                                         const CambrelMediaMetaData& b)
{
    // The loop below looks only at the keys of b, so the size test is what catches extra entries
    // in a. With a = {x, y} and b = {x}, the loop alone would find x and answer true. Keys are
    // unique, so equal sizes plus every key of b found in a means the key sets match.
    if (a.size() != b.size())
        return false;
    for (const auto& [key, value] : b)
    {
        const auto it = a.find(key);
        if (it == a.end() || ! sameVar(it->second, value))
            return false;
    }
    return true;
}

juce::String toString(const CambrelInfo::TransformInfo& t)
{
    // Generic because rect1 and rect3 hold ints while rect2 holds floats. A default rect1 gives "0
    // 0 1920 1080".
    auto rect = [](auto r) {
        return juce::String(r.getX()) + " " + juce::String(r.getY()) + " " + juce::String(r.getWidth()) + " "
               + juce::String(r.getHeight());
    };
    return rect(t.rect1) + " | " + rect(t.rect2) + " | " + rect(t.rect3);
}

const std::map<int, juce::String>& playModeNames()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::map<int, juce::String> names {
        { 0, "none" }, { 1, "loop" }, { 2, "videoIn" }, { 3, "scene" }, { 4, "media" }
    };
    return names;
}

// ---- Nested records --------------------------------------------------------------------------

CambrelInfo::MixerSettingsInfo::MixerSettingsInfo()
{
    // Positions 4, 6 and 7 start as mixMinus, the others as liveMix. The loop below runs over the
    // member array, whose size of 11 is written out in the header, so numOutputMixSelections must
    // stay equal to it or the loop would read past this table.
    static constexpr OutputMixSelection initial[numOutputMixSelections] = {
        OutputMixSelection::liveMix, OutputMixSelection::liveMix, OutputMixSelection::liveMix,
        OutputMixSelection::liveMix, OutputMixSelection::mixMinus, OutputMixSelection::liveMix,
        OutputMixSelection::mixMinus, OutputMixSelection::mixMinus, OutputMixSelection::liveMix,
        OutputMixSelection::liveMix, OutputMixSelection::liveMix
    };
    for (size_t k = 0; k < outputMixSelections.size(); ++k)
        outputMixSelections[k].set(initial[k]);

    auto fill = [](auto& masks, int n) {
        masks.reserve((size_t) n);
        for (int k = 0; k < n; ++k)
            masks.push_back(std::make_unique<Property_Base<std::uint64_t>>(0));
    };
    fill(sceneAudioMasks, numSceneMasks);
    fill(mediaAudioMasks, numMediaMasks);
    fill(inputAudioMasks, numInputMasks);
}

namespace {

// Moving the pointers instead would hand over the same property objects, listeners included, and
// leave the other record with empty vectors. Here both records end up with a full set of their
// own.
std::vector<std::unique_ptr<Property_Base<std::uint64_t>>>
newMasksWithValuesOf(const std::vector<std::unique_ptr<Property_Base<std::uint64_t>>>& from)
{
    std::vector<std::unique_ptr<Property_Base<std::uint64_t>>> masks;
    masks.reserve(from.size());
    for (const auto& m : from)
        masks.push_back(std::make_unique<Property_Base<std::uint64_t>>(m->get()));
    return masks;
}

} // namespace

// The initialisers are written out because the masks need different treatment from the rest. A
// member added to the struct must be added here too, or a moved record silently gets its default.
CambrelInfo::MixerSettingsInfo::MixerSettingsInfo(MixerSettingsInfo&& o)
    : version(o.version),
      phones1Type(std::move(o.phones1Type)),
      phones2Type(std::move(o.phones2Type)),
      recMulti(std::move(o.recMulti)),
      usbMulti(std::move(o.usbMulti)),
      recBypassProc(std::move(o.recBypassProc)),
      usbBypassProc(std::move(o.usbBypassProc)),
      hdmiOutEnabled(std::move(o.hdmiOutEnabled)),
      fixedLevel(std::move(o.fixedLevel)),
      pgmRecordMode(std::move(o.pgmRecordMode)),
      outputMixSelections(std::move(o.outputMixSelections)),
      sceneAudioMasks(newMasksWithValuesOf(o.sceneAudioMasks)),
      mediaAudioMasks(newMasksWithValuesOf(o.mediaAudioMasks)),
      inputAudioMasks(newMasksWithValuesOf(o.inputAudioMasks))
{
}

CambrelInfo::Scene::Scene() : onChange(std::make_shared<HoldableOnChange>())
{
    onChange->subscribe(borderEnable);
    onChange->subscribe(borderSize);
    onChange->subscribe(borderColour);
    onChange->subscribe(borderHold);
    // With ten layers this adds 20 subscriptions to the four border ones. Names, layout, layer
    // indices and the layers' hold flags are not subscribed.
    for (auto& l : layers)
    {
        onChange->subscribe(l.transform);
        onChange->subscribe(l.source);
    }
}

// The delegated constructor must run first: the assignment holds *onChange, and that object has to
// be subscribed to this scene's properties. A memberwise move would take over an onChange tied to
// the properties of o. The values of o are only read.
CambrelInfo::Scene::Scene(Scene&& o) : Scene()
{
    assignWithSingleNotify(*this, o);
}

CambrelInfo::Scene::~Scene()
{
    // Gives up this scene's share while the subscribed properties still exist. Anyone else holding
    // the shared_ptr keeps the object alive beyond the scene.
    onChange.reset();
}

CambrelInfo::Scene& CambrelInfo::Scene::operator=(const Scene& o)
{
    return assignWithSingleNotify(*this, o);
}

CambrelInfo::MediaScene::MediaScene() : onChange(std::make_shared<HoldableOnChange>())
{
    // Only the file and the play mode are subscribed; moving an envelope point notifies that
    // property's own listeners but is not wired to onChange.
    onChange->subscribe(file_path);
    onChange->subscribe(next_scene_type);
}

CambrelInfo::MediaScene::MediaScene(MediaScene&& o) : MediaScene()
{
    assignWithSingleNotifySmall(*this, o);
}

CambrelInfo::MediaScene::~MediaScene()
{
    onChange.reset();
}

CambrelInfo::MediaScene& CambrelInfo::MediaScene::operator=(const MediaScene& o)
{
    return assignWithSingleNotifySmall(*this, o);
}

CambrelInfo::OverlayScene::OverlayScene() : onChange(std::make_shared<HoldableOnChange>())
{
    onChange->subscribe(file_path);
    onChange->subscribe(transform);
}

CambrelInfo::OverlayScene::OverlayScene(OverlayScene&& o) : OverlayScene()
{
    assignOverlaySceneWithSingleNotify(*this, o);
}

CambrelInfo::OverlayScene::~OverlayScene()
{
    onChange.reset();
}

CambrelInfo::OverlayScene& CambrelInfo::OverlayScene::operator=(const OverlayScene& o)
{
    return assignOverlaySceneWithSingleNotify(*this, o);
}

// ---- Held assignments --------------------------------------------------------------------------

void assignSceneLayer(CambrelInfo::SceneLayer& target, const CambrelInfo::SceneLayer& source)
{
    // Takes no hold itself. Transform and source are both subscribed to the scene's onChange, so a
    // caller outside a hold should expect separate notifications for them.
    target.layerIndex.set(source.layerIndex.get());
    target.name.set(source.name.get());
    target.transform.set(source.transform.get());
    target.transformHold.set(source.transformHold.get());
    target.source.set(source.source.get());
}

CambrelInfo::Scene& assignWithSingleNotify(CambrelInfo::Scene& target, const CambrelInfo::Scene& source)
{
    // Tested before the hold is taken, because releasing a hold notifies even when nothing
    // differed. Assigning a scene to itself therefore raises nothing.
    if (&target == &source)
        return target;
    // Released, with its one notification, however the assignment ends.
    HoldableOnChange::Hold hold(*target.onChange, true);
    target.name.set(source.name.get());
    target.layout.set(source.layout.get());
    for (size_t k = 0; k < target.layers.size(); ++k)
        assignSceneLayer(target.layers[k], source.layers[k]);
    target.borderEnable.set(source.borderEnable.get());
    target.borderSize.set(source.borderSize.get());
    target.borderColour.set(source.borderColour.get());
    target.borderHold.set(source.borderHold.get());
    // The hold ends as the function returns, after the last set, so onChange listeners see the
    // finished scene. If five layers got a new transform, they are called once, not five times.
    return target;
}

CambrelInfo::MediaScene& assignWithSingleNotifySmall(CambrelInfo::MediaScene& target,
                                                     const CambrelInfo::MediaScene& source)
{
    if (&target == &source)
        return target;
    HoldableOnChange::Hold hold(*target.onChange, true);
    target.name.set(source.name.get());
    target.file_path.set(source.file_path.get());
    target.media_in_start.set(source.media_in_start.get());
    target.media_in_end.set(source.media_in_end.get());
    target.media_out_start.set(source.media_out_start.get());
    target.media_out_end.set(source.media_out_end.get());
    target.press_mode.set(source.press_mode.get());
    target.replay.set(source.replay.get());
    target.next_scene_type.set(source.next_scene_type.get());
    target.envelopeHold.set(source.envelopeHold.get());
    return target;
}

CambrelInfo::OverlayScene& assignOverlaySceneWithSingleNotify(CambrelInfo::OverlayScene& target,
                                                              const CambrelInfo::OverlayScene& source)
{
    if (&target == &source)
        return target;
    // Must precede the sets: file_path and transform are both subscribed, and a listener called
    // between them would see the new file with the old geometry.
    HoldableOnChange::Hold hold(*target.onChange, true);
    target.name.set(source.name.get());
    target.file_path.set(source.file_path.get());
    target.transform.set(source.transform.get());
    target.transition.set(source.transition.get());
    target.transitionTime.set(source.transitionTime.get());
    target.transformHold.set(source.transformHold.get());
    return target;
}

// Declaring the move constructor removes the implicit copy operations, so an audio source cannot
// be copied whole; the record's copy constructor sets its values one at a time.
CambrelInfo::AudioSource::AudioSource() = default;
CambrelInfo::AudioSource::AudioSource(AudioSource&&) = default;
CambrelInfo::AudioSource::~AudioSource() = default;

// ---- The record ----------------------------------------------------------------------------

CambrelInfo::CambrelInfo()
    : modelNames { "Cambrel", "Cambrel Mini", "Cambrel Pro", "Unknown" }
{
    // Makes each source's index equal its array position, replacing the default of -1 for video
    // and 0 for audio.
    for (int k = 0; k < numVideoSources; ++k)
        videoSources[(size_t) k].index.set(k);
    for (int k = 0; k < numAudioSources; ++k)
        audioSources[(size_t) k].index.set(k);
    model.set(Model::studio);
}

// Delegating first gives the new record its masks, indices and onChange objects before any value
// is written. A new member that the walk does not visit must be copied by hand below, or the copy
// keeps its default.
CambrelInfo::CambrelInfo(const CambrelInfo& o) : CambrelInfo()
{
    version = o.version;
    modelNames = o.modelNames;
    model.set(o.model.get());
    copyValues(o, *this);
    // Members the walk leaves apart.
    mixerSettings.version = o.mixerSettings.version;
    autoSwitching.version = o.autoSwitching.version;
    for (size_t k = 0; k < audioSources.size(); ++k)
    {
        audioSources[k].index.set(o.audioSources[k].index.get());
        audioSources[k].txRfid.set(o.audioSources[k].txRfid.get());
    }
    // The show's scenes were copied by the walk; scene 999 is assigned as a whole.
    scenes[scratchSceneIndex] = o.scenes[scratchSceneIndex];
    showList.set(o.showList.get());
    pipLayoutsText.set(o.pipLayoutsText.get());
    audioMixerXml.set(o.audioMixerXml.get());
}

// Relies on the move constructors of the nested records above. Pointers previously obtained from
// the old record, such as those from sceneAt, still point into the old one.
CambrelInfo::CambrelInfo(CambrelInfo&&) = default;

CambrelInfo::~CambrelInfo() = default;

namespace {

template <typename Array>
auto* elementAt(Array& a, int n) noexcept
{
    // The lower bound is tested before the cast to size_t, which would turn -1 into a huge index.
    return n >= 0 && n < (int) a.size() ? &a[(size_t) n] : nullptr;
}

} // namespace

// Accepts 0 to 7, so the scratch scene at 7 is reachable here; 8 or -1 gives nullptr.
CambrelInfo::Scene* CambrelInfo::sceneAt(int n) noexcept { return elementAt(scenes, n); }
CambrelInfo::MediaScene* CambrelInfo::mediaSceneAt(int n) noexcept { return elementAt(mediaScenes, n); }
CambrelInfo::OverlayScene* CambrelInfo::overlaySceneAt(int n) noexcept { return elementAt(overlayScenes, n); }
CambrelInfo::Stream* CambrelInfo::streamAt(int n) noexcept { return elementAt(streams, n); }
CambrelInfo::VideoSource* CambrelInfo::videoSourceAt(int n) noexcept { return elementAt(videoSources, n); }
CambrelInfo::AudioSource* CambrelInfo::audioSourceAt(int n) noexcept { return elementAt(audioSources, n); }
CambrelInfo::PanelButton* CambrelInfo::panelButtonAt(int n) noexcept { return elementAt(panelButtons, n); }

// Both numbers are checked in turn: layerAt(8, 0) stops at the missing scene, and layerAt(0, 10)
// fails on the layer, since layers run from 0 to 9.
CambrelInfo::SceneLayer* CambrelInfo::layerAt(int scene, int layer) noexcept
{
    auto* s = sceneAt(scene);
    return s != nullptr ? elementAt(s->layers, layer) : nullptr;
}
