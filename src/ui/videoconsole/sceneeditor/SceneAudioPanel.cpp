#include "ui/videoconsole/sceneeditor/SceneAudioPanel.h"

#include "ui/videoconsole/CambrelTarget.h"
#include "videoconsole/model/CambrelDomains.h"

#include <algorithm>

SceneAudioPanel::SceneAudioPanel(Session& s) : session(s)
{
    for (size_t i = 0; i < (size_t) CambrelInfo::numAudioSources; ++i)
    {
        sourceToggles.push_back(std::make_unique<TextToggle>(TextToggle::Switch));
        addChildComponent(*sourceToggles.back());
        toggleConnections.emplace_back(
            sourceToggles.back()->on.changed.connect([this, i](bool on) { ToggleSource(i, on); }));
    }
    setVisible(false);
    shownConnection = shown.changed.connect(&SceneAudioPanel::OnShownChanged, this);
}

SceneAudioPanel::~SceneAudioPanel() = default;

void SceneAudioPanel::OnShownChanged(bool isShown)
{
    deviceBinding.disconnect();
    if (isShown)
    {
        deviceBinding = target.changed.connect(&SceneAudioPanel::OnTargetChanged, this);
        OnTargetChanged(target.get());
    }
    else
    {
        OnTargetChanged(BaseSessionInfo::noDevice);
    }
    setVisible(isShown);
}

Property_Base<std::uint64_t>* SceneAudioPanel::MaskOf(CambrelInfo& console, int c)
{
    auto& settings = console.mixerSettings;
    auto at = [](auto& masks, long long k) -> Property_Base<std::uint64_t>* {
        return k >= 0 && k < (long long) masks.size() ? masks[(size_t) k].get() : nullptr;
    };
    const long long code = c;
    if (code + 65 >= 0 && code + 65 <= 5)
        return at(settings.inputAudioMasks, code + 65);
    if (code >= 0 && code <= 6)
        return at(settings.sceneAudioMasks, code);
    if (code + 1065 >= 0 && code + 1065 <= 6)
        return at(settings.mediaAudioMasks, code + 1065);
    return nullptr;
}

Property_Base<std::uint64_t>& SceneAudioPanel::CurrentMask()
{
    if (auto* info = presentCambrelInfo(session, target.get()))
        if (auto* mask = MaskOf(*info, info->selection.get()))
            return *mask;
    return fallbackMask;
}

void SceneAudioPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    selectionBinding.disconnect();
    maskBinding.disconnect();
    sourceBindings.clear();
    auto* info = presentCambrelInfo(session, uid);
    if (info == nullptr)
        return;
    selectionBinding = info->selection.changed.connect([this](int) { UpdateMask(); });
    UpdateMask();
    for (size_t i = 0; i < sourceToggles.size(); ++i)
    {
        auto& source = info->audioSources[i];
        auto& toggle = *sourceToggles[i];
        auto showEnabled = [this, &toggle](bool e) {
            toggle.setVisible(e);
            UpdateHeight();
        };
        auto showName = [&toggle](const std::string& name) { toggle.text.set(juce::String::fromUTF8(name.c_str())); };
        auto showPosition = [this, &toggle](int p) {
            toggle.getProperties().set(positionKey, p);
            UpdateHeight();
            resized();
        };
        sourceBindings.emplace_back(source.enable.changed.connect(showEnabled));
        sourceBindings.emplace_back(source.name.changed.connect(showName));
        sourceBindings.emplace_back(source.position.changed.connect(showPosition));
        showEnabled(source.enable.get());
        showName(source.name.get());
        showPosition(source.position.get());
    }
}

void SceneAudioPanel::UpdateMask()
{
    maskBinding.disconnect();
    auto& mask = CurrentMask();
    auto apply = [this](std::uint64_t m) {
        applyingMask = true;
        for (size_t i = 0; i < sourceToggles.size(); ++i)
            sourceToggles[i]->on.set((m & (std::uint64_t { 1 } << i)) == 0);
        applyingMask = false;
    };
    maskBinding = mask.changed.connect(apply);
    apply(mask.get());
}

void SceneAudioPanel::ToggleSource(size_t i, bool on)
{
    if (applyingMask)
        return;
    auto& mask = CurrentMask();
    const auto bit = std::uint64_t { 1 } << i;
    mask.set(on ? mask.get() & ~bit : mask.get() | bit);
}

namespace {

// The row a toggle is placed in: its source's place on the mixer as its domain draws it, so
// within the mixer's places (a place past them in the last one). A source without a place, or
// one the console reports before its place, goes first.
int rowOf(const juce::Component& toggle)
{
    const auto& p = toggle.getProperties()[SceneAudioPanel::positionKey];
    if (! p.isInt())
        return 0;
    return std::max(0, CambrelDomains::sourcePosition.drawn((int) p));
}

} // namespace

void SceneAudioPanel::UpdateHeight()
{
    // A row for each shown source, and down to the lowest row one is placed in: the places
    // follow the mixer, where a source taken off leaves its place empty until the console
    // numbers the others again, and a toggle below the panel's end could not be reached. Both
    // are at most the mixer's 27 places.
    int visible = 0, rows = 0;
    for (const auto& t : sourceToggles)
        if (t->isVisible())
        {
            ++visible;
            rows = std::max(rows, rowOf(*t) + 1);
        }
    height.set(9 + rowHeight * std::max(visible, rows));
}

void SceneAudioPanel::resized()
{
    const int w = getWidth() < 7 ? 0 : getWidth() - 6;
    for (const auto& t : sourceToggles)
    {
        if (! t->isVisible())
            continue;
        t->setBounds(3, 9 + rowHeight * rowOf(*t), w, 18);
    }
}
