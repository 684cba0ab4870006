// The video page's frame-rate, switching and recording sub-pages.
#include "ui/videoconsole/CambrelVideoPanel.h"

#include "ui/kit/AlertService.h"
#include "ui/kit/Fonts.h"
#include "ui/videoconsole/ButtonTray.h"
#include "ui/videoconsole/CambrelConfigArtwork.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "videoconsole/show/SupportedFrameRates.h"

#include <cmath>

namespace videoModePanels {

// The update mode in which ISO recording may go together with frame rates above 30.
constexpr int liftingUpdateMode = 3;
const juce::Colour noteColour { 0xff5f5f5fu };

// Translates the text itself, so callers pass the English key and not a text already translated.
void styleLabel(juce::Label& label, const juce::String& text, const juce::Font& font,
                juce::Justification justification = juce::Justification::centred)
{
    label.setText(juce::translate(text), juce::dontSendNotification);
    label.setFont(font);
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType(justification);
}

// Read by both the frame-rate page and the ISO switch, which keep the same rule from opposite
// sides: one refuses a high rate during ISO, the other refuses ISO at a high rate.
bool liftsIsoLimit(const CambrelInfo& info)
{
    return (int) info.updateMode.get() == liftingUpdateMode;
}

// The y is the baseline of the first line, so the text reaches above it.
void drawNote(juce::Graphics& g, const juce::String& text, int x, int baseline, int width,
              juce::Justification justification)
{
    g.setFont(settingsFont(false, 15.0f));
    g.setColour(noteColour);
    g.drawMultiLineText(text, x, baseline, width, justification);
}

} // namespace videoModePanels

// ---- FrameRatePanel -----------------------------------------------------------------------------

CambrelVideoPanel::FrameRatePanel::FrameRatePanel(Session& s, Property_Base<BaseSessionInfo::UID>& d)
    : session(s), currentDevice(d), warningIcon(cambrelArtwork::warningSign())
{
    videoModePanels::styleLabel(title, "Frame Rate", settingsFont(false, 17.0f));
    addAndMakeVisible(title);
    for (const auto& [key, rate] : supportedFrameRates())
    {
        auto button = std::make_unique<OwnerToggledButton<juce::TextButton>>(rateText(rate));
        button->accessibleRole = juce::AccessibilityRole::radioButton;
        // OnFrameRateChanged finds the current rate's button by this key, which is the value the
        // console's frameRate holds, not the rate printed on the button.
        button->getProperties().set(keyID, key);
        button->getProperties().set(fontSizeKey, 17.0);
        // The key is copied into the handler, which outlives this pass of the loop.
        button->onClick = [this, k = key] { RateClicked(k); };
        addAndMakeVisible(*button);
        rateButtons.push_back(std::move(button));
    }
}

CambrelVideoPanel::FrameRatePanel::~FrameRatePanel()
{
    // The handlers use this panel, so they are cut off before the buttons go.
    frameRateLink.disconnect();
    recordLink.disconnect();
    liveLink.disconnect();
}

juce::String CambrelVideoPanel::FrameRatePanel::rateText(float rate)
{
    // Fractional rates get two decimals and whole ones none: 29.97 becomes "29.97fps" and 30
    // becomes "30fps".
    if (rate != std::floor(rate))
        return juce::String::formatted("%.2ffps", (double) rate);
    return juce::String::formatted("%dfps", (int) rate);
}

bool CambrelVideoPanel::FrameRatePanel::rateAllowed(int key, bool isoRecording, bool liftFlag) noexcept
{
    // While ISO records, keys up to 30 pass and a key such as 60 needs the lift flag; without ISO
    // any key passes.
    return ! isoRecording || key < 31 || liftFlag;
}

void CambrelVideoPanel::FrameRatePanel::OnTargetChanged(BaseSessionInfo::UID)
{
    // Disconnecting comes before the lookup, so that a page whose console has gone no longer
    // listens to it. The buttons then keep their last look.
    frameRateLink.disconnect();
    recordLink.disconnect();
    liveLink.disconnect();
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr)
        return;
    frameRateLink = info->frameRate.changed.connect(&FrameRatePanel::OnFrameRateChanged, this);
    recordLink = info->record.changed.connect([this](bool) { UpdateEnabled(); });
    liveLink = info->live.changed.connect([this](bool) { UpdateEnabled(); });
    // Connecting reports nothing by itself, so the marks and the enabled state are brought up to
    // date by hand.
    OnFrameRateChanged(info->frameRate.get());
    UpdateEnabled();
}

void CambrelVideoPanel::FrameRatePanel::OnFrameRateChanged(int rate)
{
    // A rate outside the table marks no button.
    for (auto& b : rateButtons)
    {
        // The chosen button turns white with black text, the others dark grey with faint white
        // text. On and off colours are set alike, so the toggle state set below does not alter the
        // drawing.
        const bool current = (int) b->getProperties().getWithDefault(keyID, 0) == rate;
        const auto face = current ? juce::Colours::white : juce::Colour(0xff333333u);
        const auto text = current ? juce::Colours::black : juce::Colours::white.withAlpha((juce::uint8) 0x4c);
        b->setColour(juce::TextButton::buttonColourId, face);
        b->setColour(juce::TextButton::buttonOnColourId, face);
        b->setColour(juce::TextButton::textColourOffId, text);
        b->setColour(juce::TextButton::textColourOnId, text);
        // (Drawn alike either way: for screen readers, which one is chosen.)
        b->setToggleState(current, juce::dontSendNotification);
    }
}

void CambrelVideoPanel::FrameRatePanel::UpdateEnabled()
{
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr)
        return;
    // Recording or streaming live is enough to lock the rates. Both flags are read afresh,
    // whichever of them changed: when recording ends during a live stream, the buttons stay
    // disabled.
    const bool enabled = ! info->record.get() && ! info->live.get();
    for (auto& b : rateButtons)
        b->setEnabled(enabled);
}

void CambrelVideoPanel::FrameRatePanel::RateClicked(int key)
{
    auto* info = presentCambrelInfo(session, currentDevice.get());
    // Choosing the rate already in force ends here, without a question about interrupting
    // anything.
    if (info == nullptr || key == info->frameRate.get())
        return;
    const bool lift = videoModePanels::liftsIsoLimit(*info);
    // The answer may come after the panel is destroyed; the pointer is then null, where a plain
    // this would dangle.
    juce::Component::SafePointer<FrameRatePanel> panel(this);
    // Used at the click and again after the answer, so it holds its own copy of the guarded
    // pointer.
    const auto refuse = [panel] {
        if (panel != nullptr)
            alertService().ask(*panel, juce::translate("Not available with ISO recording."),
                               { juce::translate("Dismiss") }, nullptr);
    };
    // Tested before the question, so that nobody confirms an interruption only to be refused.
    if (! rateAllowed(key, info->videoInRec.get(), lift))
        return refuse();

    alertService().ask(*this, juce::translate("All functions will be interrupted\n while the frame rate is changed."),
                       { juce::translate("Cancel"), juce::translate("Continue") },
                       [panel, key, lift, refuse](int answer) {
                           // Answers count from 0 in the order of the buttons, so 1 is Continue.
                           // The panel is tested first because the lines below use it.
                           if (panel == nullptr || answer != 1)
                               return;
                           // The console found at the click may have gone since.
                           auto* now = presentCambrelInfo(panel->session, panel->currentDevice.get());
                           if (now == nullptr)
                               return;
                           // ISO recording may have been switched on while the question was open,
                           // so its flag is read again before the rate is written.
                           if (rateAllowed(key, now->videoInRec.get(), lift))
                               now->frameRate.set(key);
                           else
                               refuse();
                       });
}

void CambrelVideoPanel::FrameRatePanel::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // The icon's strip starts at 317 and is 50 high, or less on a low page. The icon keeps its
    // size and is centred on what is left: at a height of 340 the strip is 23 high and the icon
    // starts at 317 - 13.5 = 303.5.
    const int c = juce::jmin(h, 317), m = juce::jmin(h - c, 50);
    if (warningIcon != nullptr)
        warningIcon->drawWithin(g,
                                juce::Rectangle<float>((float) (w - 57) / 2.0f, (float) c - (float) (50 - m) / 2.0f,
                                                       57.0f, 50.0f),
                                juce::RectanglePlacement::centred, 1.0f);
    // On a high enough page the baseline is 317 + 50 + 20 + 15 = 402.
    const int baseline = c + m + juce::jmin(h - c - m, 20) + 15;
    videoModePanels::drawNote(g, juce::translate("Changing this will reset all audio and video inputs and outputs"), 84,
                              baseline, 500, juce::Justification::centred);
}

void CambrelVideoPanel::FrameRatePanel::resized()
{
    auto area = getLocalBounds();
    area.removeFromTop(65);
    title.setBounds(area.removeFromTop(26));
    area.removeFromTop(16);
    // Four buttons to a row, at x 46, 185, 324 and 463. The first row starts at 65 + 26 + 16 + 17
    // = 124 and the next ones follow 57 apart.
    for (size_t i = 0; i < rateButtons.size(); i += 4)
    {
        area.removeFromTop(17);
        auto row = area.removeFromTop(40);
        row.removeFromLeft(46);
        // The second limit ends a last row that is not full: with six buttons it holds two.
        for (size_t j = i; j < juce::jmin(i + 4, rateButtons.size()); ++j)
        {
            rateButtons[j]->setBounds(row.removeFromLeft(129));
            row.removeFromLeft(10);
        }
    }
}

// ---- SwitchingPanel -----------------------------------------------------------------------------

CambrelVideoPanel::SwitchingPanel::SwitchingPanel(Session& s, Property_Base<BaseSessionInfo::UID>& d)
    : session(s), currentDevice(d), instantIcon(cambrelArtwork::instantSwitch()),
      studioIcon(cambrelArtwork::studioSwitch())
{
    videoModePanels::styleLabel(title, "Switching Mode", settingsFont(false, 17.0f));
    addAndMakeVisible(title);
    for (auto* toggle : { &instantToggle, &studioToggle })
    {
        toggle->onColour = juce::Colour(0xff1fef81u);
        toggle->ringThickness = 5;
        // The toggles show the console's mode, so a click writes the mode and the change lights
        // the right one.
        toggle->setClickingTogglesState(false);
        toggle->addListener(this);
        addAndMakeVisible(toggle);
    }
    videoModePanels::styleLabel(instantLabel, "Instant", settingsFont(true, 18.0f));
    videoModePanels::styleLabel(studioLabel, "Studio", settingsFont(true, 18.0f));
    // The toggles are read by their captions.
    instantToggle.setTitle(instantLabel.getText());
    studioToggle.setTitle(studioLabel.getText());
    addAndMakeVisible(instantLabel);
    addAndMakeVisible(studioLabel);
}

CambrelVideoPanel::SwitchingPanel::~SwitchingPanel()
{
    switchingModeLink.disconnect();
}

void CambrelVideoPanel::SwitchingPanel::OnTargetChanged(BaseSessionInfo::UID)
{
    // Let go of the former console even when no present one takes its place.
    switchingModeLink.disconnect();
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr)
        return;
    switchingModeLink = info->switchingMode.changed.connect(&SwitchingPanel::OnSwitchingModeChanged, this);
    // Lights the toggles for the mode already set, which the new connection does not report.
    OnSwitchingModeChanged(info->switchingMode.get());
}

void CambrelVideoPanel::SwitchingPanel::OnSwitchingModeChanged(CambrelInfo::SwitchingModeType m)
{
    using S = CambrelInfo::SwitchingModeType;
    instantToggle.setToggleState(m == S::instant, juce::dontSendNotification);
    // Both studio modes light the one Studio toggle; which side is in use is not shown here.
    studioToggle.setToggleState(m == S::studioLeft || m == S::studioRight, juce::dontSendNotification);
}

void CambrelVideoPanel::SwitchingPanel::buttonClicked(juce::Button* b)
{
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr)
        return;
    // Studio is entered as studioLeft, also when the console stands in studioRight. The toggles
    // are not touched here: they follow through OnSwitchingModeChanged.
    if (b == &instantToggle)
        info->switchingMode.set(CambrelInfo::SwitchingModeType::instant);
    else if (b == &studioToggle)
        info->switchingMode.set(CambrelInfo::SwitchingModeType::studioLeft);
}

void CambrelVideoPanel::SwitchingPanel::paint(juce::Graphics& g)
{
    // The width serves the two headings alone; icons and notes have fixed places, matched to the
    // toggles that resized puts above them.
    const int w = getWidth();
    if (instantIcon != nullptr)
        instantIcon->drawWithin(g, { 49.0f, 282.0f, 24.0f, 32.0f }, juce::RectanglePlacement::centred, 1.0f);
    g.setColour(juce::Colours::white);
    g.setFont(settingsFont(true, 16.0f));
    g.drawText(juce::translate("Instant Mode"), juce::Rectangle<int>(103, 275, juce::jmax(0, w - 103), 46),
               juce::Justification::centredLeft, true);
    const auto instantNote = juce::translate("You can instantly switch between video sources with a single tap or "
                                             "click.This mode prioritises speed, allowing you to capture spontaneous actions "
                                             "without missing a beat.");
    // This text has no line breaks of its own, so it wraps at the width of 506.
    videoModePanels::drawNote(g, instantNote, 103, 341, 506, juce::Justification::left);

    if (studioIcon != nullptr)
        studioIcon->drawWithin(g, { 43.0f, 420.0f, 35.0f, 30.0f }, juce::RectanglePlacement::centred, 1.0f);
    g.setColour(juce::Colours::white);
    g.setFont(settingsFont(true, 16.0f));
    g.drawText(juce::translate("Studio Mode"), juce::Rectangle<int>(103, 412, juce::jmax(0, w - 103), 46),
               juce::Justification::centredLeft, true);
    const auto studioNote = juce::translate("Provides you precise control over transitions, ensuring perfectly timed "
                                            "switches. Preview video sources before going live, make informed "
                                            "decisions, eliminating the risk of unintended content broadcast.");
    videoModePanels::drawNote(g, studioNote, 103, 478, 506, juce::Justification::left);
}

void CambrelVideoPanel::SwitchingPanel::resized()
{
    const int w = getWidth();
    auto area = getLocalBounds();
    area.removeFromTop(65);
    title.setBounds(area.removeFromTop(26));
    instantToggle.setBounds(209, 133, 61, 61);
    studioToggle.setBounds(364, 133, 61, 61);
    // The caption is as wide as the page and centred on its toggle, whose middle is at 209 + 30 =
    // 239. At a width of 690 it starts at -106, so a long translation has room on both sides.
    // Lying below the toggles, it does not cover them.
    instantLabel.setBounds(209 + 30 - w / 2, 209, w, 29);
    studioLabel.setBounds(364 + 30 - w / 2, 209, w, 29);
}

// ---- RecordingPanel -----------------------------------------------------------------------------

CambrelVideoPanel::RecordingPanel::RecordingPanel(Session& s, Property_Base<BaseSessionInfo::UID>& d)
    : session(s), currentDevice(d)
{
    videoModePanels::styleLabel(title, "Recording Mode", settingsFont(false, 17.0f));
    addAndMakeVisible(title);
    videoModePanels::styleLabel(isoLabel, "ISO", settingsFont(true, 18.0f), juce::Justification::centredLeft);
    // Without the label's usual border its text starts exactly at the left edge that resized gives
    // it.
    isoLabel.setBorderSize({});
    addAndMakeVisible(isoLabel);
    // The switch must not flip on a click, since buttonClicked may refuse to turn ISO on.
    isoSwitch.setClickingTogglesState(false);
    isoSwitch.setTitle(isoLabel.getText());
    isoSwitch.setComponentID(iosStyle);
    isoSwitch.addListener(this);
    addAndMakeVisible(isoSwitch);
    videoModePanels::styleLabel(qualityLabel, "Program Quality", settingsFont(false, 17.0f));
    addAndMakeVisible(qualityLabel);
    for (auto* b : { &normalButton, &highButton })
    {
        b->setButtonText(juce::translate(b == &normalButton ? "Normal" : "High"));
        b->accessibleRole = juce::AccessibilityRole::radioButton;
        b->setLookAndFeel(&gradientLook);
        b->getProperties().set(fontSizeKey, 16.0);
        // Colours with full alpha do not fit a signed 32-bit integer, so they are stored as 64-bit
        // values.
        b->getProperties().set(gradientTopOnKey, (juce::int64) 0xff07a6ff);
        b->getProperties().set(gradientBottomOnKey, (juce::int64) 0xff005e93);
        b->setColour(juce::TextButton::buttonColourId, juce::Colours::black);
        b->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        b->setColour(juce::TextButton::textColourOnId, juce::Colours::white);
        // Normal and High act as a pair: the console's quality sets both states in
        // OnQualityChanged, and a click alone sets neither.
        b->setClickingTogglesState(false);
        b->addListener(this);
        addAndMakeVisible(b);
    }
}

CambrelVideoPanel::RecordingPanel::~RecordingPanel()
{
    // The buttons refer to gradientLook without owning it; they let go of it here, before either
    // is destroyed.
    normalButton.setLookAndFeel(nullptr);
    highButton.setLookAndFeel(nullptr);
    isoLink.disconnect();
    recordLink.disconnect();
    qualityLink.disconnect();
}

void CambrelVideoPanel::RecordingPanel::OnTargetChanged(BaseSessionInfo::UID)
{
    // The three links are cut together, so the page cannot follow two consoles at once.
    isoLink.disconnect();
    recordLink.disconnect();
    qualityLink.disconnect();
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr)
        return;
    isoLink = info->videoInRec.changed.connect(&RecordingPanel::OnIsoChanged, this);
    recordLink = info->record.changed.connect(&RecordingPanel::OnRecordChanged, this);
    qualityLink = info->mixerSettings.pgmRecordMode.changed.connect(&RecordingPanel::OnQualityChanged, this);
    // The three handlers run once by hand, as the connections report later changes only.
    OnIsoChanged(info->videoInRec.get());
    OnRecordChanged(info->record.get());
    OnQualityChanged(info->mixerSettings.pgmRecordMode.get());
}

void CambrelVideoPanel::RecordingPanel::OnIsoChanged(bool on)
{
    // Sent with a notification, this would arrive in buttonClicked as a click and switch ISO back.
    isoSwitch.setToggleState(on, juce::dontSendNotification);
}

void CambrelVideoPanel::RecordingPanel::OnRecordChanged(bool recording)
{
    // ISO and quality cannot be changed during a recording. The casts give the list one type,
    // which its differing controls would not otherwise have.
    for (juce::Component* c : { (juce::Component*) &isoLabel, (juce::Component*) &isoSwitch,
                                (juce::Component*) &normalButton, (juce::Component*) &highButton })
        c->setEnabled(! recording);
    isoSwitch.setAlpha(recording ? 0.5f : 1.0f);
}

void CambrelVideoPanel::RecordingPanel::OnQualityChanged(CambrelInfo::PgmRecordQuality q)
{
    normalButton.setToggleState(q == CambrelInfo::PgmRecordQuality::normal, juce::dontSendNotification);
    highButton.setToggleState(q == CambrelInfo::PgmRecordQuality::high, juce::dontSendNotification);
    // Kept for paint, which picks the quality note by it; the repaint below brings the new note
    // up.
    quality = (int) q;
    repaint();
}

void CambrelVideoPanel::RecordingPanel::buttonClicked(juce::Button* b)
{
    auto* info = presentCambrelInfo(session, currentDevice.get());
    if (info == nullptr)
        return;
    if (b == &isoSwitch)
    {
        // Turning ISO off needs no test. Turning it on needs a rate key below 31 or the update
        // mode that lifts the limit: at 30 it goes on, at 60 the user gets the message and the
        // switch stays off.
        if (info->videoInRec.get())
            info->videoInRec.set(false);
        else if (info->frameRate.get() < 31 || videoModePanels::liftsIsoLimit(*info))
            info->videoInRec.set(true);
        else
            alertService().ask(*this, juce::translate("ISO not available above 30FPS"), { juce::translate("Dismiss") },
                               nullptr);
    }
    else if (b == &normalButton)
        info->mixerSettings.pgmRecordMode.set(CambrelInfo::PgmRecordQuality::normal);
    else if (b == &highButton)
        info->mixerSettings.pgmRecordMode.set(CambrelInfo::PgmRecordQuality::high);
}

void CambrelVideoPanel::RecordingPanel::paint(juce::Graphics& g)
{
    const auto isoNote = juce::translate("When enabled, all individual video sources and the program\n output will be "
                                         "recorded separately as isolated tracks.");
    videoModePanels::drawNote(g, isoNote, 103, 170, 468, juce::Justification::centred);
    // Value 0 picks the first note and any other value the second.
    const char* qualityNote =
        quality == 0 ? "Optimised for direct upload to platforms like YouTube.\nReduced recordings file sizes for quick "
                       "and easy sharing."
                     : "Higher bit-rate and larger file sizes to match ISO recording\nquality. Ideal for editing and "
                       "advanced post-production\nworkflows.";
    videoModePanels::drawNote(g, juce::translate(qualityNote), 103, 402, 468, juce::Justification::centred);

    // A component paints before its children, so the tray ends up behind the two buttons.
    drawButtonTray(g, { &normalButton, &highButton }, 15, 14);
}

void CambrelVideoPanel::RecordingPanel::resized()
{
    const int w = getWidth();
    auto area = getLocalBounds();
    area.removeFromTop(65);
    title.setBounds(area.removeFromTop(26));
    area.removeFromTop(26);
    // The margins and the switch are cut off first and the label takes what remains. At a width of
    // 690 the switch spans 577 to 623 and the label 103 to 577.
    auto isoRow = area.removeFromTop(26);
    isoRow.removeFromLeft(103);
    isoRow.removeFromRight(67);
    isoSwitch.setBounds(isoRow.removeFromRight(46));
    isoLabel.setBounds(isoRow);
    // Leaves room for the ISO note that paint draws with its first baseline at 170; the row above
    // ends at 143 and the quality label starts at 241.
    area.removeFromTop(98);
    qualityLabel.setBounds(area.removeFromTop(26));
    area.removeFromTop(44);
    auto buttons = area.removeFromTop(51);
    // 425 is both buttons and their gap, 204 + 17 + 204. At a width of 690 they start at 132; on a
    // page narrower than 425 the margin is 0.
    buttons.removeFromLeft(juce::jmax(0, (w - 425) / 2));
    normalButton.setBounds(buttons.removeFromLeft(204));
    buttons.removeFromLeft(17);
    highButton.setBounds(buttons.removeFromLeft(204));
}
