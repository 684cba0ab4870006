#include "ui/videoconsole/sceneeditor/RecStreamViewPanel.h"

#include "core/DeviceText.h"
#include "platform/Clock.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"

namespace recstream {

platform::Clock& clockOf(Session& session)
{
    auto* clock = session.GetOptions().clock;
    return clock != nullptr ? *clock : platform::systemClock();
}

// "REC" in block letters, 40 x 17, white.
std::unique_ptr<juce::Drawable> makeRecordLetters()
{
    auto text = std::make_unique<juce::DrawableText>();
    text->setText("REC");
    text->setColour(juce::Colours::white);
    text->setFont(makeCambrelFont(17.0f), true);
    text->setJustification(juce::Justification::centred);
    text->setBoundingBox(juce::Parallelogram<float>(juce::Rectangle<float>(0.0f, 0.0f, 40.0f, 17.0f)));
    return text;
}

// A dot with a pair of waves on either side, 31 x 21, white.
std::unique_ptr<juce::Drawable> makeStreamPictogram()
{
    juce::Path p;
    p.addEllipse(12.5f, 7.5f, 6.0f, 6.0f);
    const juce::PathStrokeType stroke(1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    for (const float r : { 7.0f, 12.0f })
    {
        juce::Path arcs;
        const auto pi = juce::MathConstants<float>::pi;
        arcs.addCentredArc(15.5f, 10.5f, r, r * 0.85f, 0.0f, pi * 0.2f, pi * 0.8f, true);
        arcs.addCentredArc(15.5f, 10.5f, r, r * 0.85f, 0.0f, -pi * 0.2f, -pi * 0.8f, true);
        juce::Path outline;
        stroke.createStrokedPath(outline, arcs);
        p.addPath(outline);
    }
    auto drawing = std::make_unique<juce::DrawablePath>();
    drawing->setPath(p);
    drawing->setFill(juce::Colours::white);
    return drawing;
}

} // namespace recstream

RecStreamViewPanel::RecStreamButton::RecStreamButton(const juce::String& name)
    : OwnerToggledButton(name, juce::DrawableButton::ImageFitted)
{
    setClickingTogglesState(false);
}

RecStreamViewPanel::RecStreamButton::~RecStreamButton() = default;

void RecStreamViewPanel::RecStreamButton::paintButton(juce::Graphics& g, bool, bool)
{
    // The drawing is a child and comes on top; the button draws no background of its own.
    auto area = getLocalBounds().toFloat();
    g.setColour(juce::Colour(0xff686868));
    g.fillRoundedRectangle(area, 3.8f);
    g.setColour(getToggleState() ? RecStreamViewPanel::onColour : RecStreamViewPanel::offColour);
    g.fillRoundedRectangle(area.reduced(1.0f), 3.8f);
}

RecStreamViewPanel::RecStreamViewPanel(Session& s, Property_Base<BaseSessionInfo::UID>& t)
    : session(s), target(t), clock(recstream::clockOf(s))
{
    recordButton.setImages(recstream::makeRecordLetters().get());
    recordButton.setEdgeIndent(9);
    liveButton.setImages(recstream::makeStreamPictogram().get());
    liveButton.setEdgeIndent(7);
    for (auto* b : { &recordButton, &liveButton })
    {
        addAndMakeVisible(*b);
        b->addListener(this);
    }
    // Binds on the first change of the current device, not at once.
    targetConnection = target.changed.connect(&RecStreamViewPanel::OnTargetChanged, this);
}

RecStreamViewPanel::~RecStreamViewPanel()
{
    recordButton.removeListener(this);
    liveButton.removeListener(this);
}

void RecStreamViewPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    connections.clear();
    // No console (or the no-device UID): unbind, keeping the last times and states on screen.
    auto* info = presentCambrelInfo(session, uid);
    if (info == nullptr)
        return;
    auto showRecord = [this](bool on) {
        recordButton.setToggleState(on, juce::dontSendNotification);
        repaint();
    };
    auto showLive = [this](bool on) {
        liveButton.setToggleState(on, juce::dontSendNotification);
        repaint();
    };
    connections.emplace_back(info->activeTimes.changed.connect(&RecStreamViewPanel::OnActiveTimesChanged, this));
    connections.emplace_back(info->record.changed.connect(showRecord));
    connections.emplace_back(info->recordEnabled.changed.connect([this](bool on) { recordButton.setEnabled(on); }));
    connections.emplace_back(info->live.changed.connect(showLive));
    connections.emplace_back(info->liveEnabled.changed.connect([this](bool on) { liveButton.setEnabled(on); }));
    OnActiveTimesChanged(info->activeTimes.get());
    showRecord(info->record.get());
    recordButton.setEnabled(info->recordEnabled.get());
    showLive(info->live.get());
    liveButton.setEnabled(info->liveEnabled.get());
}

void RecStreamViewPanel::OnActiveTimesChanged(std::pair<juce::String, juce::String> times)
{
    // The console's texts, on their one line: a line break or a control character it sends is
    // drawn as a space, not as a second line over the panel's edge.
    recordTime = times.first.isEmpty() ? juce::String("00:00:00") : oneLineText(times.first);
    liveTime = times.second.isEmpty() ? juce::String("00:00:00") : oneLineText(times.second);
    repaint();
}

void RecStreamViewPanel::buttonClicked(juce::Button* button)
{
    if (button != &recordButton && button != &liveButton)
        return;
    const auto now = clock.nowMs();
    if (lastClickMs && now - *lastClickMs < clickGuardMs)
        return;
    // Without a present console nothing is written: the shared default record stays as it is.
    auto* info = presentCambrelInfo(session, target.get());
    if (info == nullptr)
        return;
    lastClickMs = now;
    // Toggle from what the console reports, not from the button's look.
    auto& flag = button == &recordButton ? info->record : info->live;
    flag.set(!flag.get());
}

void RecStreamViewPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int r = std::min(h, (h - 2) / 2);
    recordButton.setBounds(0, 0, std::min(w, 84), r);
    liveButton.setBounds(0, r + 2, std::min(w, 84), std::max(0, (h - 2) / 2));
}

void RecStreamViewPanel::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const int r = std::min(h, (h - 2) / 2);
    const int x = std::min(w, 87);
    g.setFont(makeCambrelFont(22.33f));
    auto row = [&](int y, const juce::String& text, bool on) {
        const juce::Rectangle<int> box(x, y, w - x, r);
        g.setColour(juce::Colour(0xff131313));
        g.fillRoundedRectangle(box.toFloat(), 4.0f);
        g.setColour(on ? onColour : offTextColour);
        g.drawFittedText(text, box, juce::Justification::centred, 1, 1.0f);
    };
    row(0, recordTime, recordButton.getToggleState());
    row(r + 2, liveTime, liveButton.getToggleState());
}
