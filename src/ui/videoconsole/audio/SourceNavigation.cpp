/*
 * Keeps two step buttons, an icon and a name field in line with the selected input of the current
 * console. OnTargetChanged() links to a console, then OnMixTypeChanged() and OnSourceChanged()
 * fill in colours, icon and name, and UpdateButtons() works out which steps are possible. A click
 * only writes selectedSource; the display follows through the link on that property. Button state
 * and click both ask neighbour() afresh, so no step target is cached.
 */
#include "ui/videoconsole/audio/SourceNavigation.h"

#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/widgets/Strip.h"

using Navigation = CambrelAudioProcessingComponent::SourceNavigation;

// The points draw the left chevron with its tip at x = 0. The right one mirrors x in the 15 wide
// box, so the tip moves to 15 and 13.42 becomes 1.58.
std::unique_ptr<juce::Drawable> Navigation::chevron(bool right, juce::Colour colour)
{
    const float points[][2] = { { 13.4201f, 28.554f },  { 14.5385f, 27.3828f }, { 2.23669f, 14.5001f },
                                { 14.5385f, 1.61744f }, { 13.4201f, 0.446289f }, { 0.0f, 14.5001f } };
    juce::Path p;
    for (int i = 0; i < 6; ++i)
    {
        const float x = right ? 15.0f - points[i][0] : points[i][0];
        if (i == 0)
            p.startNewSubPath(x, points[i][1]);
        else
            p.lineTo(x, points[i][1]);
    }
    p.closeSubPath();
    auto d = std::make_unique<juce::DrawablePath>();
    d->setPath(p);
    d->setFill(juce::Colours::black);
    d->replaceColour(juce::Colours::black, colour);
    return d;
}

Navigation::SourceNavigation(Session& s, Property_Base<BaseSessionInfo::UID>& device,
                             Property_Base<CambrelInfo::AudioSourceType>& source,
                             Property_Base<CambrelInfo::MixType>& mix, Property_Base<bool>& hold)
    : session(s), currentDevice(device), selectedSource(source), currentMix(mix), holdOpen(hold),
      nameEditor(juce::Justification::centredBottom, 0, makeCambrelFont(1.0f), 15.0f)
{
    for (auto* b : { &previousButton, &nextButton })
    {
        // The indent keeps the clickable area larger than the chevron drawn inside it.
        b->setEdgeIndent(15);
        b->addListener(this);
    }
    sourceIcon.setOpaque(false);
    sourceIcon.setInterceptsMouseClicks(false, false);
    previousButton.setTitle(juce::translate("Previous Input"));
    nextButton.setTitle(juce::translate("Next Input"));
    sourceIcon.setTitle(juce::translate("Input"));
    addAndMakeVisible(previousButton);
    addAndMakeVisible(nextButton);
    addAndMakeVisible(sourceIcon);
    addAndMakeVisible(nameEditor);

    nameEditorLink = nameEditor.name.changed.connect([this](const juce::String& text) {
        // An edit with no input shown, or no console present, goes nowhere.
        auto* info = bound();
        if (info == nullptr || ! isSource(selectedSource.get()))
            return;
        info->audioSources[(size_t) selectedSource.get()].name.set(text.toStdString());
    });
    deviceLink = currentDevice.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); });
}

Navigation::~SourceNavigation()
{
    // Going through noDevice drops the mix, selection, name and source links while the controls
    // their handlers write to still exist.
    OnTargetChanged(BaseSessionInfo::noDevice);
    deviceLink.disconnect();
    nameEditorLink.disconnect();
    previousButton.removeListener(this);
    nextButton.removeListener(this);
}

CambrelInfo* Navigation::bound()
{
    return presentCambrelInfo(session, currentDevice.get());
}

bool Navigation::isSource(CambrelInfo::AudioSourceType v)
{
    return (int) v >= 0 && (int) v < CambrelInfo::numAudioSources;
}

void Navigation::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // Old links go before the early return, so an empty UID leaves none behind and a second call
    // cannot link twice. The mix and selection links need no present console; the per-source links
    // do.
    mixLink.disconnect();
    selectedLink.disconnect();
    nameLink.disconnect();
    sourceLinks.clear();
    if (namesNoDevice(uid))
        return;
    mixLink = currentMix.changed.connect([this](CambrelInfo::MixType m) { OnMixTypeChanged(m); });
    selectedLink = selectedSource.changed.connect([this](CambrelInfo::AudioSourceType v) { OnSourceChanged(v); });
    if (auto* info = presentCambrelInfo(session, uid))
        for (auto& source : info->audioSources)
        {
            // Enabling, disabling or moving another input can change the neighbours of the
            // selected one.
            sourceLinks.emplace_back(source.enable.changed.connect([this](bool) { UpdateButtons(); }));
            sourceLinks.emplace_back(source.position.changed.connect([this](int) { UpdateButtons(); }));
        }
    OnMixTypeChanged(currentMix.get());
    OnSourceChanged(selectedSource.get());
}

juce::Colour Navigation::lightened(juce::Colour c)
{
    // A channel of 0 becomes 72 (255 - 182.14, cut to a whole number), 120 becomes 158 and 255
    // stays 255; alpha is kept.
    const auto channel = [](juce::uint8 x) {
        return (juce::uint8) (int) (255.0f - (float) (255 - x) * 0.71428573f);
    };
    return juce::Colour(channel(c.getRed()), channel(c.getGreen()), channel(c.getBlue()), c.getAlpha());
}

void Navigation::OnMixTypeChanged(CambrelInfo::MixType m)
{
    const auto c = Strip::mixColour((int) m);
    sourceIcon.colour.set(c);
    const auto chevronColour = lightened(c);
    auto left = chevron(false, chevronColour);
    auto right = chevron(true, chevronColour);
    // setImages() makes its own copies, so the local drawables may go out of scope here.
    previousButton.setImages(left.get());
    nextButton.setImages(right.get());
}

void Navigation::OnSourceChanged(CambrelInfo::AudioSourceType v)
{
    // The previous input's name must stop writing to the editor before the new one is linked.
    nameLink.disconnect();
    sourceIcon.sourceType.set(v);
    if (auto* info = bound(); info != nullptr && isSource(v))
    {
        auto& name = info->audioSources[(size_t) v].name;
        nameLink = name.changed.connect(
            [this](const std::string& n) { nameEditor.name.set(juce::String::fromUTF8(n.c_str())); });
        nameEditor.name.set(juce::String::fromUTF8(name.get().c_str()));
    }
    UpdateButtons();
}

// One scan keeps the nearest source so far. With enabled sources 0 to 3 at positions 5, 2, 8 and
// 7, next from 0 skips 1, takes 2 at 8, then replaces it by 3 at 7; previous finds 1. The strict
// comparisons leave out `from` itself, which need not be enabled. No match gives an empty result.
std::optional<int> Navigation::neighbour(CambrelInfo& info, int from, bool next)
{
    const int a = info.audioSources[(size_t) from].position.get();
    std::optional<int> best;
    int bestPosition = 0;
    for (int s = 0; s < CambrelInfo::numAudioSources; ++s)
    {
        auto& source = info.audioSources[(size_t) s];
        const int p = source.position.get();
        if (! source.enable.get() || (next ? p <= a : p >= a))
            continue;
        if (! best || (next ? p < bestPosition : p > bestPosition))
        {
            best = s;
            bestPosition = p;
        }
    }
    return best;
}

void Navigation::UpdateButtons()
{
    bool previous = false, next = false;
    if (auto* info = bound(); info != nullptr && isSource(selectedSource.get()))
    {
        previous = neighbour(*info, (int) selectedSource.get(), false).has_value();
        next = neighbour(*info, (int) selectedSource.get(), true).has_value();
    }
    // Disabling a button that holds the focus moves the focus, which would close the page.
    holdOpen.set(true);
    previousButton.setEnabled(previous);
    nextButton.setEnabled(next);
    holdOpen.set(false);
}

void Navigation::buttonClicked(juce::Button* b)
{
    if (b != &previousButton && b != &nextButton)
        return;
    auto* info = bound();
    if (info == nullptr || ! isSource(selectedSource.get()))
        return;
    if (const auto s = neighbour(*info, (int) selectedSource.get(), b == &nextButton))
        selectedSource.set((CambrelInfo::AudioSourceType) info->audioSources[(size_t) *s].index.get());
}

void Navigation::resized()
{
    // At 200 x 68 the icon row is 41 high, the buttons start at x 0 and 155 and reach from y -10
    // to 50 around their 15 wide slots, the icon sits at x 79 and the name fills y 48 to 68. With
    // less height the row is served first, then the gap, then the name.
    const int w = getWidth(), h = getHeight();
    const int r = juce::jmin(h, 41);
    const int iw = juce::jmax(w - 30, 0);
    const int leftWidth = juce::jmin(iw, 15);
    const int rightWidth = juce::jmin(iw - leftWidth, 15);
    const int leftX = 15, rightX = 15 + iw - rightWidth;
    const int middleX = leftX + leftWidth, middleWidth = iw - leftWidth - rightWidth;
    const int y = (r - 30) / 2 - 15;
    previousButton.setBounds(leftX + (leftWidth - 45) / 2, y, 45, 60);
    nextButton.setBounds(rightX + (rightWidth - 45) / 2, y, 45, 60);
    sourceIcon.setBounds(middleX + (middleWidth - 41) / 2, -((41 - r) / 2), 41, 41);
    const int gap = juce::jmin(h - r, 7);
    nameEditor.setBounds(0, r + gap, w, h - r - gap);
}
