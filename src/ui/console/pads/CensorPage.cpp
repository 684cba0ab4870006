/*
 * Lets the user choose what a censor pad plays, a beep or a custom file, and load, preview or
 * clear that file. Selecting a pad binds two of its properties; their changes lead to
 * UpdateCensorChoice and UpdateControls, which derive the look and the enabled state of the
 * buttons. Clicks write to the pad or hand file work to the assigner, and previews go through a
 * player owned elsewhere, whose signals drive the play button and the progress bar. Answers from
 * the chooser and the assigner arrive later, so their callbacks check that the page still exists,
 * and the preview also checks that the pad and file are unchanged.
 */
#include "ui/console/pads/CensorPage.h"

#include "audio/streams/FilePlayer.h"
#include "platform/Announcer.h"
#include "ui/console/pads/PadArtwork.h"
#include "ui/console/pads/PadDrops.h"
#include "ui/console/pads/PadLabels.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace censorPage {

// Each of red, green and blue divided by 1.1, as JUCE's darker (0.1) does.
juce::Colour pressed(juce::Colour c)
{
    return c.darker(0.1f);
}

juce::File documentsFolder()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
}

} // namespace censorPage

// ---- the choice buttons

CensorPage::CensorButton::CensorButton(bool custom) : juce::Button({})
{
    setUpPadButtonLabel(label, 15.0f);
    label.setText(juce::translate(custom ? "Custom" : "Beep Tone"), juce::dontSendNotification);
    addAndMakeVisible(label);
    setDescription(label.getText());
    // Both choices start with the unselected look; UpdateCensorChoice colours the chosen one once
    // a pad is bound.
    background = paletteColour(111);
    label.setColour(juce::Label::textColourId, paletteColour(64));
    repaint();
}

void CensorPage::CensorButton::resized()
{
    label.setBounds(getLocalBounds());
}

void CensorPage::CensorButton::paintButton(juce::Graphics& g, bool, bool)
{
    fillPadButtonBody(g, getLocalBounds().toFloat(), background, 3.5f);
}

// ---- the action buttons

CensorPage::ActionButton::ActionButton(int k) : juce::Button({}), kind(k)
{
    // The kind decides everything below: 0 loads, 1 plays or stops, 2 clears. The label is
    // prepared for each kind but made visible for 2 alone.
    setUpPadButtonLabel(label, 15.0f);
    label.setText(juce::translate("Clear"), juce::dontSendNotification);
    setOpaque(false);
    if (kind == 0)
    {
        icon = padArtwork("censor-folder.svg");
        iconBounds.setSize(22, 19);
        setDescription(juce::translate("Load sound file."));
    }
    else if (kind == 1)
    {
        iconBounds.setSize(21, 22);
        // Sets the idle icon, colour and description. The button is not on screen yet, so nothing
        // is announced.
        SetPlaying(false);
    }
    else if (kind == 2)
    {
        addAndMakeVisible(label);
        setDescription(juce::translate("Clear sound file."));
    }
}

void CensorPage::ActionButton::SetPlaying(bool b)
{
    if (kind != 1)
        return;
    playing = b;
    // The artwork is loaded afresh on each switch, so the colour replacement below always starts
    // from the drawing's own colours and not from those of the previous state.
    icon = padArtwork(b ? "censor-stop.svg" : "censor-play.svg");
    if (icon != nullptr)
        icon->replaceColour(paletteColour(b ? 1 : 0), paletteColour(b ? 0 : 1));
    background = paletteColour(b ? 112 : 111);
    const auto description = juce::translate(b ? "Stop" : "Play");
    setDescription(description);
    repaint();
    if (isShowing())
        platform::announcer().announce(description, platform::Announcer::Priority::medium);
}

void CensorPage::ActionButton::resized()
{
    if (kind == 2)
        label.setBounds(getLocalBounds());
    else
        iconBounds.setPosition(getWidth() / 2 - iconBounds.getWidth() / 2, getHeight() / 2 - iconBounds.getHeight() / 2);
}

void CensorPage::ActionButton::paintButton(juce::Graphics& g, bool, bool down)
{
    // Play shows its state through its background and ignores the press. Load and Clear darken the
    // body and fade their icon or text to 0.4 while held down.
    const auto idle = paletteColour(111);
    fillPadButtonBody(g, getLocalBounds().toFloat(), kind == 1 ? background : down ? censorPage::pressed(idle) : idle,
                      3.0f);
    if (kind == 0 && icon != nullptr)
        icon->drawWithin(g, iconBounds.toFloat(), juce::RectanglePlacement::centred, down ? 0.4f : 1.0f);
    else if (kind == 1 && icon != nullptr)
        icon->drawWithin(g, iconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    else if (kind == 2)
        label.setAlpha(down ? 0.4f : 1.0f);
}

// ---- the progress bar

CensorPage::CensorScrubber::CensorScrubber()
{
    setOpaque(false);
}

void CensorPage::CensorScrubber::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // The left edge lies 177.5 left of the centre, so the bar is centred only while trackWidth is
    // 355. At the full width of 373 it starts at 9, and the knob with its radius of 7 still fits,
    // spanning 2 to 16 at progress 0.
    track = { w / 2.0f - 177.5f, h / 2.0f - 2.5f, trackWidth, 5.0f };
    played.clear();
    // Only the left corners are rounded; the square right end lies under the knob. At progress 0
    // the path stays empty and the knob is drawn alone.
    if (progress > 0.0f)
        played.addRoundedRectangle(track.getX(), track.getY(), trackWidth * progress, 5.0f, cornerSize, cornerSize, true,
                                   false, true, false);
    knob.clear();
    knob.addEllipse(track.getX() + trackWidth * progress - 7.0f, track.getY() + 2.5f - 7.0f, 14.0f, 14.0f);
}

void CensorPage::CensorScrubber::paint(juce::Graphics& g)
{
    g.setColour(paletteColour(86));
    g.fillRoundedRectangle(track, cornerSize);
    g.setColour(paletteColour(87));
    g.fillPath(played);
    g.fillPath(knob);
}

// ---- the page

CensorPage::CensorPage(SvSyncTypes::SoundPads& pads, Property_Base<int>& selected, juce::AudioFormatManager& f,
                       Session& session, Property_Base<BaseSessionInfo::UID>& device, PadAssigner& a,
                       Property_Base<int>& importIndex, FilePlayer& p, sigslot::signal_st<>& stopPreview)
    : soundPads(pads), selectedPad(selected), formats(f), devices(session), currentDevice(device), assigner(a),
      importPadIndex(importIndex), player(p)
{
    // The buttons and the scrubber must exist before the signals are connected and SetPad runs,
    // because those handlers use them without null checks.
    beepButton = std::make_unique<CensorButton>(false);
    customButton = std::make_unique<CensorButton>(true);
    loadButton = std::make_unique<ActionButton>(0);
    playButton = std::make_unique<ActionButton>(1);
    clearButton = std::make_unique<ActionButton>(2);
    scrubber = std::make_unique<CensorScrubber>();
    lastImport = censorPage::documentsFolder();
    chooseFile = PadFileChooser::system(alive, this);

    setOpaque(false);
    setUpPadHelp(helpLabel, juce::translate("While pressed, a sound will play and all channels will be muted."), 15.0f);
    addAndMakeVisible(helpLabel);

    for (juce::Button* b : { (juce::Button*) beepButton.get(), (juce::Button*) customButton.get(),
                             (juce::Button*) loadButton.get(), (juce::Button*) playButton.get(),
                             (juce::Button*) clearButton.get() })
    {
        b->addListener(this);
        addAndMakeVisible(*b);
    }
    addAndMakeVisible(*scrubber);

    padConnection = selectedPad.changed.connect([this](int i) { SetPad(i); });
    playingConnection = player.isPlaying.changed.connect([this](bool b) { OnPlayingChanged(b); });
    progressConnection = player.progress.changed.connect([this](float v) { OnProgressChanged(v); });
    stopConnection = stopPreview.connect([this] { OnStopPreview(); });

    // The connection above reports later selections, so the current one is bound here.
    SetPad(selectedPad.get());
}

CensorPage::~CensorPage()
{
    *alive = false;
    // The signals belong to objects that can outlive the page, and their handlers touch its
    // buttons, so they are cut before anything is destroyed. The selection goes before
    // DisconnectPad so that no pad is bound again afterwards.
    padConnection.disconnect();
    playingConnection.disconnect();
    progressConnection.disconnect();
    stopConnection.disconnect();
    DisconnectPad();
    for (juce::Button* b : { (juce::Button*) beepButton.get(), (juce::Button*) customButton.get(),
                             (juce::Button*) loadButton.get(), (juce::Button*) playButton.get(),
                             (juce::Button*) clearButton.get() })
        b->removeListener(this);
}

void CensorPage::DisconnectPad()
{
    if (pad == nullptr)
        return;
    // The pad is shared and may live on after the reset, so both listeners have to be removed
    // while the page still holds it.
    pad->padMixerCensorCustom.removeListener(this);
    pad->padFilePath.removeListener(this);
    pad.reset();
}

void CensorPage::SetPad(int index)
{
    // A preview look still under way is not cancelled here: its callback compares the pad index
    // and drops the result if the selection has moved.
    DisconnectPad();
    pad = soundPads.get(index);
    // With no pad the controls keep their last state, and buttonClicked ignores clicks.
    if (pad == nullptr)
        return;
    pad->padMixerCensorCustom.addListener(this);
    pad->padFilePath.addListener(this);
    UpdateCensorChoice();
}

void CensorPage::valueChanged(SyncPropertyBase<bool>& property)
{
    if (pad != nullptr && &property == &pad->padMixerCensorCustom)
        UpdateCensorChoice();
}

void CensorPage::valueChanged(SyncPropertyBase<juce::String>&)
{
    // The file path is the one string property listened to, so no comparison is needed. Its change
    // decides whether there is something to play or clear.
    if (pad != nullptr)
        UpdateControls();
}

void CensorPage::UpdateCensorChoice()
{
    if (pad == nullptr)
        return;
    const bool custom = pad->padMixerCensorCustom.get();
    for (auto* b : { beepButton.get(), customButton.get() })
    {
        // True for the button that matches the choice: with custom false, Beep Tone gives false ==
        // false and is selected, while Custom gives true == false and is not.
        b->selected = (b == customButton.get()) == custom;
        b->background = paletteColour(b->selected ? 112 : 111);
        b->label.setColour(juce::Label::textColourId, paletteColour(b->selected ? 65 : 64));
        b->repaint();
    }
    UpdateControls();
}

void CensorPage::UpdateControls()
{
    if (pad == nullptr)
        return;
    const bool custom = pad->padMixerCensorCustom.get();
    const bool file = pad->padFilePath.get().isNotEmpty();
    // Load needs the custom choice; Play and Clear also need a file. Custom without a file thus
    // leaves Load alone enabled. Play is blocked as well while a preview look is under way, which
    // a non-zero previewLook marks.
    loadButton->setEnabled(custom);
    playButton->setEnabled(custom && file && previewLook == 0);
    clearButton->setEnabled(custom && file);
    for (auto* b : { loadButton.get(), playButton.get(), clearButton.get() })
        b->setAlpha(b->isEnabled() ? 1.0f : 0.4f);
    scrubber->setAlpha(custom && file ? 1.0f : 0.4f);
    repaint();
}

void CensorPage::buttonClicked(juce::Button* b)
{
    // Read once, so that the whole click, including the later answer to Clear, concerns the same
    // pad even if the selection moves.
    const int p = selectedPad.get();
    if (pad == nullptr || p == -1)
        return;
    const bool custom = pad->padMixerCensorCustom.get();
    if (b == beepButton.get())
    {
        // Written only when the choice differs. The buttons change their look when the property
        // reports back, not here.
        if (custom)
            pad->padMixerCensorCustom.setAsync(false);
    }
    else if (b == customButton.get())
    {
        if (! custom)
            pad->padMixerCensorCustom.setAsync(true);
    }
    else if (b == loadButton.get())
    {
        ChooseAndImport();
    }
    else if (b == playButton.get())
    {
        // One button serves both ways. The player's own state decides, not the look of the button,
        // and a failed preparation starts nothing.
        if (player.playing.load())
            player.Stop();
        else
            PreparePreview([this](bool prepared) {
                if (prepared)
                    player.Play();
            });
    }
    else if (b == clearButton.get())
    {
        // The pad is named once its sound has gone (the volume is looked at off this thread).
        std::weak_ptr<bool> self = alive;
        assigner.clearPadSound(currentDevice.get(), p, [this, self, p](bool) {
            if (self.lock() == nullptr || ! *self.lock())
                return;
            // The pad is fetched again by index, because the page may have bound another one by
            // now. Index 2 gets the translated "Mixer" followed by 3.
            if (auto cleared = soundPads.get(p))
                cleared->padName.setAsync(juce::translate("Mixer") + juce::String(p + 1));
        });
    }
}

void CensorPage::ChooseAndImport()
{
    // One transfer at a time, as for a sound dropped on a pad.
    if (assigner.getState() != PadAssigner::Idle)
        return;
    // Taken before the chooser opens: the file goes to the pad selected at this moment, whatever
    // is selected when the user confirms.
    const int p = selectedPad.get();
    // The last file imported while it is still one, else the documents folder: the chooser's one
    // look decides, so that a file system that does not answer holds this thread no longer than
    // one patience.
    const auto start = ChooserStart()
                           .orElse(lastImport, ChooserStart::Want::file)
                           .orElse(censorPage::documentsFolder());
    std::weak_ptr<bool> self = alive;
    chooseFile(juce::translate("Please select a file to import"), start, formats.getWildcardForAllFormats(), false,
               [this, self, p](const juce::File& file) {
                   // The page may have been closed while the chooser was open; the flag is tested
                   // before any member is touched.
                   if (self.lock() == nullptr || ! *self.lock())
                       return;
                   // An empty file means that the user cancelled, and the last import is kept.
                   if (file == juce::File())
                       return;
                   lastImport = file;
                   // Whatever is there and is no folder goes to the assigner, which looks at it
                   // off this thread and says why when it refuses it (no storage, no sound).
                   if (assigner.getState() != PadAssigner::Idle || ! isChosenSound(file))
                       return;
                   // Set before the transfer starts, so that whatever reads it during the import
                   // finds the right pad.
                   importPadIndex.set(p);
                   assigner.importPadSound(currentDevice.get(), p, file.getFullPathName());
               });
}

void CensorPage::PreparePreview(std::function<void(bool)> prepared)
{
    // One look at a time. The call returns without running the callback if there is no pad or a
    // look is still under way.
    if (pad == nullptr || previewLook != 0)
        return;
    // Only the pad's own sound in its folder on the console's storage: the assigner refuses a
    // file name from the console that would lead anywhere else, and anything but a regular file.
    const int look = previewLook = ++previewLooks;
    // The index and the console's path are remembered to be compared with the page's when the
    // answer comes. UpdateControls then disables Play, since previewLook is set.
    const int index = selectedPad.get();
    const auto onConsole = pad->padFilePath.get();
    UpdateControls();
    assigner.findPadSound(currentDevice.get(), index,
                          [page = juce::Component::SafePointer<CensorPage>(this), look, index, onConsole,
                           prepared = std::move(prepared)](const juce::String& path) {
                              // The pointer turns null when the page is deleted. The look number
                              // drops an answer that is not the one being waited for.
                              if (page == nullptr || page->previewLook != look)
                                  return;
                              // Released before the callback runs, whatever the result, or Play
                              // would stay disabled.
                              page->previewLook = 0;
                              page->UpdateControls();
                              // What the user asked to hear is still what the page shows.
                              const bool same = page->pad != nullptr && page->selectedPad.get() == index
                                                && page->pad->padFilePath.get() == onConsole;
                              // An empty path means that no usable sound was found.
                              const bool ok = same && path.isNotEmpty();
                              if (ok)
                              {
                                  auto& player = page->player;
                                  if (path != player.file.get())
                                      player.file.set(path);
                                  // The player comes from outside the page and may still hold the
                                  // position, loop and fades of an earlier use, so they are set
                                  // for each preview.
                                  player.SetPosition(0);
                                  player.loop.set(false);
                                  player.fadeInPoint = 0.0001;
                                  player.fadeOutPoint = 0.999;
                              }
                              if (prepared)
                                  prepared(ok);
                          });
}

void CensorPage::OnPlayingChanged(bool playing)
{
    // The button follows the player's signal, so it also returns to Play when a sound ends without
    // a click.
    playButton->SetPlaying(playing);
    // Emptying the file lets go of the sound after playback. The next preview then finds a
    // different path in the player and sets it again.
    if (! playing)
        player.file.set({});
    repaint();
}

void CensorPage::OnProgressChanged(float progress)
{
    // The clamp keeps the knob on the track. The size has not changed, but resized is called
    // directly because it builds the played part and the knob from the progress.
    scrubber->progress = juce::jlimit(0.0f, 1.0f, progress);
    scrubber->resized();
    scrubber->repaint();
}

void CensorPage::OnStopPreview()
{
    if (player.playing.load())
        player.Stop();
    // Also done when nothing is playing, so that a file merely loaded is let go too.
    player.file.set({});
}

void CensorPage::resized()
{
    auto area = getLocalBounds();
    const int t = juce::jmin(getHeight(), 76);
    helpLabel.setBounds(area.removeFromTop(t));
    // Margins of 25 on both sides. At a width of 750, c is 700: Beep Tone spans 25 to 198 and the
    // scrubber 352 to 725.
    const int c = juce::jmax(0, getWidth() - 50);
    auto row1 = juce::Rectangle<int>(25, t, c, 40);
    beepButton->setBounds(row1.removeFromLeft(juce::jmin(c, 173)));
    scrubber->setBounds(row1.removeFromRight(juce::jmin(row1.getWidth(), 373)));
    auto row2 = juce::Rectangle<int>(25, t + 48, c, 40);
    customButton->setBounds(row2.removeFromLeft(juce::jmin(c, 173)));
    // Placed from the right, so Clear comes first: at a width of 750 it spans 607 to 725, Play 481
    // to 599 and Load 355 to 473. The buttons keep their full widths from a page width of 593;
    // below that, Load is the first to shrink.
    clearButton->setBounds(row2.removeFromRight(118));
    row2.removeFromRight(8);
    playButton->setBounds(row2.removeFromRight(118));
    row2.removeFromRight(8);
    loadButton->setBounds(row2.removeFromRight(118));
}
