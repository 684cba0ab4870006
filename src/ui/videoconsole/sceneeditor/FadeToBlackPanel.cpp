/*
 * Shows a heading, one switch and a drawn notice, and ties the switch to the fade-to-black enable
 * property of the target console. A change of shown runs OnShownChanged, which follows target
 * while the panel is shown and hands Bind the console to use, or noDevice when hidden. A later
 * change of target reaches Bind through OnTargetChanged. Bind drops the old links before it makes
 * new ones, so the switch is never tied to two consoles at once.
 */
#include "ui/videoconsole/sceneeditor/FadeToBlackPanel.h"

#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "videoconsole/model/PropertyLinks.h"

namespace fadetoblack {

// A ringed "i", 25 x 25, in the notice's grey.
std::unique_ptr<juce::Drawable> infoPictogram()
{
    // createStrokedPath replaces what its destination path holds, so the dot and the stem have to
    // be added to p after the ring is stroked.
    juce::Path ring, p;
    ring.addEllipse(1.0f, 1.0f, 23.0f, 23.0f);
    juce::PathStrokeType(2.0f).createStrokedPath(p, ring);
    p.addEllipse(11.0f, 5.5f, 3.0f, 3.0f);
    p.addRoundedRectangle(11.0f, 10.5f, 3.0f, 9.0f, 1.0f);
    auto d = std::make_unique<juce::DrawablePath>();
    d->setPath(p);
    d->setFill(juce::Colours::white);
    d->replaceColour(juce::Colours::white, FadeToBlackPanel::grey);
    return d;
}

} // namespace fadetoblack

FadeToBlackPanel::FadeToBlackPanel(Session& s)
    : session(s), noticeIcon(fadetoblack::infoPictogram()),
      notice(juce::translate("TURNING THE FTB BUTTON OFF WILL DISABLE FEATURE").toUpperCase())
{
    header.setText(juce::translate("SETTINGS").toUpperCase(), juce::dontSendNotification);
    header.setFont(makeCambrelFont(16.0f));
    header.setColour(juce::Label::textColourId, grey);
    header.setBorderSize({});
    header.setJustificationType(juce::Justification::centredLeft);
    ftbToggle.text.set(juce::translate("FTB BUTTON").toUpperCase());
    addAndMakeVisible(header);
    addAndMakeVisible(headerLine);
    addAndMakeVisible(ftbToggle);
    setVisible(false);
    shownConnection = shown.changed.connect(&FadeToBlackPanel::OnShownChanged, this);
}

FadeToBlackPanel::~FadeToBlackPanel() = default;

void FadeToBlackPanel::Bind(BaseSessionInfo::UID uid)
{
    connections.clear();
    // No console: the toggle stays unbound and shows its last state.
    if (auto* info = presentCambrelInfo(session, uid))
        chain(info->ftbEnable, ftbToggle.on, &connections);
}

void FadeToBlackPanel::OnShownChanged(bool isShown)
{
    // Dropped on showing as well as hiding, so a repeated call cannot leave an earlier connection
    // to target in place.
    targetConnection.disconnect();
    auto uid = BaseSessionInfo::noDevice;
    if (isShown)
    {
        targetConnection = target.changed.connect(&FadeToBlackPanel::OnTargetChanged, this);
        uid = target.get();
    }
    Bind(uid);
    setVisible(isShown);
}

void FadeToBlackPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    Bind(uid);
}

void FadeToBlackPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Cuts a row off at the panel's bottom edge: at a height of 45 the toggle's row, starting at
    // 37, gets 8 of its 18 pixels, and a row that starts below the edge gets a height of 0.
    auto rowOf = [h, w](int y, int height) { return juce::Rectangle<int>(0, y, w, std::clamp(h - y, 0, height)); };
    header.setBounds(rowOf(0, 26));
    headerLine.setBounds(rowOf(26, 1));
    ftbToggle.setBounds(rowOf(37, 18));
}

void FadeToBlackPanel::paint(juce::Graphics& g)
{
    noticeIcon->drawWithin(g, { 0.0f, 82.0f, 17.0f, 17.0f }, juce::RectanglePlacement::centred, 1.0f);
    g.setColour(grey);
    g.setFont(makeCambrelFont(15.5f));
    g.drawFittedText(notice, { 0, 103, getWidth(), 60 }, juce::Justification::centredLeft, 2, 1.0f);
}
