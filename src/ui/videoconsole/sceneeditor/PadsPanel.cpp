#include "ui/videoconsole/sceneeditor/PadsPanel.h"

#include "ui/videoconsole/CambrelTarget.h"

PadsPanel::PadsPanel(Session& s, Property_Base<BaseSessionInfo::UID>& t) : session(s), target(t)
{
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
        scenePads.push_back(make(padColours[(size_t) k], k + 1));
        scenePads.back()->onClick = [this, k] { scenePadPressed((unsigned long) k); };
    }
    for (int k = 0; k < numInputPads; ++k)
    {
        inputPads.push_back(make(otherPadsColour, k + 8));
        inputPads.back()->onClick = [this, k] { inputPadPressed((unsigned long) k); };
    }
    targetConnection = target.changed.connect(&PadsPanel::OnTargetChanged, this);
    OnTargetChanged(target.get());
}

PadsPanel::~PadsPanel() = default;

void PadsPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    modeBinding.disconnect();
    auto* info = presentCambrelInfo(session, uid);
    if (info == nullptr)
        return;
    auto apply = [this](eButtonMode mode) {
        const int m = (int) mode;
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
    // The scene builder floats its gear button on a pad's top right corner: scene pad i's is at
    // (64 + 74 (i - 1) + 5 max(i, 2), 0), input pad i's 74 lower at (29 + 74 (i - 8) + 5 max(i, 9)),
    // the fade-to-black pad's at (543, 74).
    for (size_t k = 0; k < scenePads.size(); ++k)
    {
        const int i = (int) k + 1;
        scenePads[k]->setBounds(64 + 74 * (i - 1) + 5 * std::max(i, 2) - 66, 4, 62, 62);
    }
    for (size_t k = 0; k < inputPads.size(); ++k)
    {
        const int i = (int) k + 8;
        inputPads[k]->setBounds(29 + 74 * (i - 8) + 5 * std::max(i, 9) - 66, 78, 62, 62);
    }
    fadeToBlackPad->setBounds(543 - 66, 78, 62, 62);
    for (size_t k = 0; k < rightColumn.size(); ++k)
        rightColumn[k]->setBounds(560, 4 + 35 * (int) k, 70, 31);
}
