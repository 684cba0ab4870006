/*
 * Builds the grid of pads and turns clicks into signals that carry the pad's index. The pads share
 * the panel's selection, hover and mode properties, so one change reaches them all. The media and
 * overlay modes are read from the target console, and the link to it is renewed whenever the
 * target changes.
 */
#include "ui/videoconsole/sceneeditor/PadsPanel.h"

#include "ui/videoconsole/CambrelTarget.h"

PadsPanel::PadsPanel(Session& s, Property_Base<BaseSessionInfo::UID>& t) : session(s), target(t)
{
    // An opaque component must cover its whole area, which paint() does by filling it.
    setOpaque(true);
    auto make = [this](Property_Base<juce::Colour>& colour, int id) {
        auto pad = std::make_unique<CambrelPadButton>(session, target, colour, selectedButton, hoveredButton, id);
        addAndMakeVisible(*pad);
        return pad;
    };
    fadeToBlackPad = make(otherPadsColour, fadeToBlackPadId);
    fadeToBlackPad->onClick = [this] { fadeToBlackPressed(); };
    for (int id = 101; id <= 104; ++id)
        rightColumn.push_back(make(otherPadsColour, id));
    for (int k = 0; k < numScenePads; ++k)
    {
        const auto i = (size_t) k;
        scenePads.push_back(std::make_unique<ScenePadButton>(session, target, padColours[i], selectedButton,
                                                             hoveredButton, mediaMode, overlayMode, reassignMode,
                                                             padBusy[i], padProgress[i], dropSignal, k));
        addAndMakeVisible(*scenePads.back());
        // The index is captured by value, so each pad keeps reporting its own number after the
        // loop ends.
        scenePads.back()->onClick = [this, k] { scenePadPressed((unsigned long) k); };
    }
    for (int k = 0; k < numInputPads; ++k)
    {
        inputPads.push_back(make(otherPadsColour, k + 8));
        inputPads.back()->onClick = [this, k] { inputPadPressed((unsigned long) k); };
    }
    targetConnection = target.changed.connect(&PadsPanel::OnTargetChanged, this);
    // The connection reports only later changes, so the present target is applied here.
    OnTargetChanged(target.get());
}

PadsPanel::~PadsPanel() = default;

void PadsPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // The old console's link is cut first, so it can no longer switch the modes. Without a present
    // console the modes keep their last values.
    modeBinding.disconnect();
    auto* info = presentCambrelInfo(session, uid);
    if (info == nullptr)
        return;
    auto apply = [this](eButtonMode mode) {
        const int m = (int) mode;
        // The two pairs of values do not overlap, so at most one flag is on once both lines have
        // run.
        mediaMode.set(m == 4 || m == 14);
        overlayMode.set(m == 5 || m == 15);
    };
    modeBinding = info->uiButtonMode.changed.connect(apply);
    apply(info->uiButtonMode.get());
}

void PadsPanel::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff383838));
}

void PadsPanel::resized()
{
    // Cells of 74 x 69 with gaps of 5, each taking what is left when less remains; the right
    // column takes the rest of the width.
    const int W = getWidth();
    const int H = getHeight();
    auto cell = [W, H](int column, int y) {
        const int x = column * 79;
        // With a width of 500, column 6 starts at 474 and gets 26 pixels. A cell that starts
        // beyond the edge gets a size of 0, never a negative one.
        return juce::Rectangle<int>(x, y, std::clamp(W - x, 0, 74), std::clamp(H - y, 0, 69));
    };
    for (size_t k = 0; k < scenePads.size(); ++k)
        scenePads[k]->setBounds(cell((int) k, 0));
    for (size_t k = 0; k < inputPads.size(); ++k)
        inputPads[k]->setBounds(cell((int) k, 74));
    fadeToBlackPad->setBounds(cell(6, 74));
    const int x = std::min(W, 7 * 79);
    // Four pads share the height with three gaps of 5: a height of 143 gives 32 each, at 0, 37, 74
    // and 111.
    const int padHeight = std::max(0, (H - 15) / 4);
    for (size_t k = 0; k < rightColumn.size(); ++k)
        rightColumn[k]->setBounds(x, (int) k * (padHeight + 5), std::max(0, W - x), padHeight);
}
