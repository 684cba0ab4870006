/*
 * Turns presets, saved mixes and user touches into writes to the console and to the custom mixes
 * file. A preset change arrives in valueChanged, which calls ApplyMix; that sets the strips'
 * faders and lets the strips' own timers write the levels. In the other direction a strip emits
 * mixTouched, and OnMixTouched copies the console's levels and links into currentMix. Saving,
 * deleting and selecting run through signals shared with the popups and list rows, and meet in
 * currentMix, currentMixName and mixModified. The constructor's order matters: widgets exist
 * before the first valueChanged, and the handlers are connected before the last custom mix is
 * selected.
 */
#include "ui/console/vocalo/VocaloAudioSetup.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"
#include "session/ChannelInputState.h"
#include "ui/console/vocalo/MixProfileTable.h"
#include "ui/kit/Fonts.h"

namespace {

// Six strips with the gap after them take 6 * (109 + 12) = 726 of the 824, so on a page of even
// width resized leaves 98 for the last strip.
constexpr int stripWidth = 109, stripGap = 12, stripsWidth = 824;

// The same text as the initial value of currentMixName. It is stored as a mix name, so it stays
// untranslated.
const char* const customName = "Custom";

} // namespace

// The circle follows `state`, which the page sets from the console's channel selection in
// valueChanged; a click by itself leaves the drawing as it is.
VocaloAudioSetup::ChanOnOffButton::ChanOnOffButton() : juce::Button({})
{
    setOpaque(false);
    stateConnection = state.changed.connect([this](bool) { repaint(); });
}

void VocaloAudioSetup::ChanOnOffButton::paintButton(juce::Graphics& g, bool, bool)
{
    g.setColour(juce::Colours::white);
    // The ring is 4 pixels smaller than the button, which keeps its 2 pixel stroke inside the
    // bounds: at 16 pixels the path is 12 across and the stroke reaches 7 of the 8 pixels from the
    // centre.
    if (state.get())
        g.fillEllipse(getLocalBounds().toFloat());
    else
        g.drawEllipse(getLocalBounds().toFloat().withSizeKeepingCentre(juce::jmax(0.0f, (float) getWidth() - 4.0f),
                                                                       juce::jmax(0.0f, (float) getHeight() - 4.0f)),
                      2.0f);
}

VocaloAudioSetup::SaveMixButton::SaveMixButton(const juce::String& text) : juce::Button(text)
{
    setOpaque(false);
    label.setFont(makeAppFont(1, 14.0f));
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType(juce::Justification::centred);
    // The label covers the whole button, so it has to let clicks through. It is also hidden from
    // accessibility, and the button's description carries its translated text instead.
    label.setInterceptsMouseClicks(false, false);
    label.setAccessible(false);
    label.setText(juce::translate(text), juce::dontSendNotification);
    addAndMakeVisible(label);
    setDescription(label.getText());
}

void VocaloAudioSetup::SaveMixButton::paintButton(juce::Graphics& g, bool, bool down)
{
    auto c = juce::Colour(0xff656565);
    // The product is formed as int before the division, so it does not overflow a byte: 0x65 is
    // 101, and 101 * 5 / 7 gives 72.
    if (down)
        c = juce::Colour((juce::uint8) (c.getRed() * 5 / 7), (juce::uint8) (c.getGreen() * 5 / 7),
                         (juce::uint8) (c.getBlue() * 5 / 7), c.getAlpha());
    g.setColour(c);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.0f);
}

void VocaloAudioSetup::SaveMixButton::resized()
{
    label.setBounds(getLocalBounds());
}

VocaloAudioSetup::VocaloAudioSetup(SyncMultiClient& c, sigslot::signal_st<int>& configRequest,
                                   SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>& mixes,
                                   Property_Base<bool>& accessible, Property_Base<juce::String>& lastName,
                                   const juce::File& file)
    : client(c), streamMixes(mixes), accessibleSwitch(accessible), lastCustomMixName(lastName), mixesFile(file)
{
    setOpaque(false);
    // 1. The members, the title, the strips, the channel-select buttons and the preset row.
    activeMixPreset = MakeActiveMixPresetProperty(client);
    // Position and mix index differ here: strips[4] has type 5 and strips[5] has type 4. Code that
    // starts from a mix index has to go through StripOfMixIndex.
    for (size_t i = 0; i < strips.size(); ++i)
        strips[i] = std::make_unique<VocaloChanStrip>(client, (VocaloMix::ChanTypeX) stripTypes[i], configRequest,
                                                      mixTouched);
    for (auto& b : channelButtons)
        b = std::make_unique<ChanOnOffButton>();
    mixProfileSelector = std::make_unique<MixProfileSelector>(client);

    // 2. The current mix and the saved ones.
    currentMix = defaultCustomMix;
    const auto read = readCustomMixes(mixList, mixesFile);
    fileStatus.set(read.message(mixesFile));

    // 3. The custom mix widgets, the save buttons and the channel selection.
    customMixesPopup = std::make_unique<CustomMixesPopup>(askDeleteMix, selectMix, mixModified);
    // The selector is handed the popup's listShown, so the popup must be made first.
    customMixesSelector = std::make_unique<CustomMixesSelector>(customMixesPopup->listShown, currentMixName, mixModified);
    saveProfilePopup = std::make_unique<SaveProfilePopup>(saveMixAs);
    deleteProfilePopup = std::make_unique<DeleteProfilePopup>(deleteMix);
    saveNewButton = std::make_unique<SaveMixButton>("Save new");
    saveButton = std::make_unique<SaveMixButton>("Save");
    channelSelect = std::make_unique<SyncProperty<int>>(client, SyncPath { "SYSTEM" }, "systemChannelSelected",
                                                        ConsoleDomains::systemChannelSelected, 0);

    // 4. The children; clicks on the title, strips, channel buttons and presets reach mouseDown.
    title.setFont(makeAppFont(1, 28.0f));
    title.setColour(juce::Label::textColourId, juce::Colours::white);
    title.setJustificationType(juce::Justification::centredLeft);
    title.setText(juce::translate("Audio Setup | Vocalo"), juce::dontSendNotification);
    statusLabel.setFont(makeAppFont(0, 12.0f));
    statusLabel.setColour(juce::Label::textColourId, juce::Colour(0xfff4c10d));
    statusLabel.setJustificationType(juce::Justification::bottomLeft);
    statusLabel.setInterceptsMouseClicks(false, false);
    connections.emplace_back(fileStatus.changed.connect([this](const juce::String& text) {
        statusLabel.setText(text, juce::dontSendNotification);
        statusLabel.setVisible(text.isNotEmpty());
    }));
    // fileStatus was set before the connection above existed, so the label takes that first text
    // directly.
    statusLabel.setText(fileStatus.get(), juce::dontSendNotification);

    addAndMakeVisible(title);
    for (auto& s : strips)
        addAndMakeVisible(*s);
    for (auto& b : channelButtons)
        addAndMakeVisible(*b);
    addAndMakeVisible(*mixProfileSelector);
    addAndMakeVisible(*customMixesSelector);
    addChildComponent(statusLabel);
    statusLabel.setVisible(fileStatus.get().isNotEmpty());
    // Added after the strips and the preset row, the popups lie in front of them.
    // addChildComponent leaves their visibility as it is.
    addChildComponent(*customMixesPopup);
    addChildComponent(*saveProfilePopup);
    addChildComponent(*deleteProfilePopup);
    addChildComponent(*saveNewButton);
    addChildComponent(*saveButton);
    // The second argument also forwards events from nested children, so a press on a fader inside
    // a strip reaches the page's mouseDown.
    title.addMouseListener(this, true);
    for (auto& s : strips)
        s->addMouseListener(this, true);
    for (auto& b : channelButtons)
        b->addMouseListener(this, true);
    mixProfileSelector->addMouseListener(this, true);

    // 5. The channel-select buttons.
    const char* descriptions[] = { "Microphone Instrument Channel Select", "Headset Channel Select",
                                   "Wireles Microphone Select" };
    for (int k = 0; k < 3; ++k)
    {
        channelButtons[(size_t) k]->setDescription(juce::translate(descriptions[k]));
        // k is captured by value, since the loop variable is gone by the time of a click. A click
        // on the channel already selected writes nothing.
        channelButtons[(size_t) k]->onClick = [this, k] {
            if (channelSelect->get() != k)
                channelSelect->setAsync(k);
        };
    }

    // 6.
    connections.emplace_back(mixTouched.connect([this] { OnMixTouched(); }));
    connections.emplace_back(accessibleSwitch.changed.connect([this](bool on) { setAccessible(on); }));

    // 7. The console's channel selection, then its preset, which applies the mix.
    channelSelect->addListener(this);
    valueChanged(*channelSelect);
    activeMixPreset->addListener(this);
    // appliedPreset is still empty and an empty optional differs from any int, so this call
    // reaches ApplyMix. While the property is not bound, appliedPreset stays empty and the next
    // report applies the mix again.
    valueChanged(*activeMixPreset);

    // 8.
    connections.emplace_back(openSaveDialog.connect([this] { saveProfilePopup->showSignal(true); }));
    connections.emplace_back(saveMixAs.connect([this](const juce::String& n) { SaveMixAs(n); }));
    connections.emplace_back(askDeleteMix.connect([this](const juce::String& n) { AskDeleteMix(n); }));
    connections.emplace_back(deleteMix.connect([this](const juce::String& n) { DeleteMix(n); }));
    connections.emplace_back(selectMix.connect([this](const juce::String& n) { SelectMix(n); }));
    connections.emplace_back(mixList.changed.connect([this] { RefreshCustomMixItems(); }));
    // The mixes were read in step 2, before mixList.changed had a handler, so the first rows are
    // built by hand.
    RefreshCustomMixItems();

    // 9. The custom mix chosen last comes back, and with it the Custom preset.
    if (lastCustomMixName.get().isNotEmpty())
        selectMix(lastCustomMixName.get());

    // 10.
    saveNewButton->onClick = [this] { openSaveDialog(); };
    // Saving over a mix is a delete followed by a save under the same name. The name is copied
    // first because DeleteMix can set currentMixName to "Custom", and the old entry must go first
    // because SaveMixAs would otherwise find the name taken and append a number. The saved mix
    // moves to the end of the list.
    saveButton->onClick = [this] {
        const auto name = currentMixName.get();
        deleteMix(name);
        saveMixAs(name);
        mixModified.set(false);
    };
    connections.emplace_back(mixModified.changed.connect([this](bool) { ApplySaveButtonRule(); }));
    ApplySaveButtonRule();
}

VocaloAudioSetup::~VocaloAudioSetup()
{
    // Listeners come off here, while the properties, strips and buttons still exist; members are
    // destroyed after this body.
    activeMixPreset->removeListener(this);
    channelSelect->removeListener(this);
    // Drops the lambdas that capture the page, so a signal raised while members are being
    // destroyed does not call into it.
    connections.clear();
    title.removeMouseListener(this);
    for (auto& s : strips)
        s->removeMouseListener(this);
    for (auto& b : channelButtons)
        b->removeMouseListener(this);
    mixProfileSelector->removeMouseListener(this);
}

// Searches by type because the strips are stored left to right: index 4 is found at strips[5]. An
// unknown index asserts in debug builds and falls back to the first strip, so the reference is
// valid.
VocaloChanStrip& VocaloAudioSetup::StripOfMixIndex(int index)
{
    for (auto& s : strips)
        if ((int) s->type == index)
            return *s;
    jassertfalse;
    return *strips[0];
}

void VocaloAudioSetup::valueChanged(SyncPropertyBase<int>& property)
{
    // The selection is also recognised by name and path, so a report from another property object
    // for the same console value is accepted.
    if (&property == channelSelect.get()
        || (property.name == channelSelect->name && property.path == channelSelect->path))
    {
        const int v = property.get();
        // A selection outside 0 to 2 leaves the buttons and strips as they were.
        if (v < 0 || v > 2)
            return;
        for (int k = 0; k < 3; ++k)
        {
            channelButtons[(size_t) k]->state.set(v == k);
            // Just the three input strips are switched here. The other four keep the active state
            // their constructor gave them.
            StripOfMixIndex(k).SetActive(v == k);
        }
        return;
    }
    if (&property != activeMixPreset.get())
        return;
    // Every property tells its value again after a full sync: only a preset other than the one
    // applied last is a change, and the console's mix is not written over for the same one.
    if (appliedPreset != property.get())
        ApplyMix();
    const bool custom = DrawnMixPreset(*activeMixPreset) == -1;
    customMixesSelector->setEnabled(custom);
    customMixesSelector->setAlpha(custom ? 1.0f : 0.5f);
    ApplySaveButtonRule();
}

// "Save new" shows in Custom, and "Save" also needs a modified mix. The layout is redone because
// resized places the selector and buttons by which of the two are visible.
void VocaloAudioSetup::ApplySaveButtonRule()
{
    const bool custom = DrawnMixPreset(*activeMixPreset) == -1;
    saveNewButton->setVisible(custom);
    saveButton->setVisible(custom && mixModified.get());
    resized();
}

// Chooses the mix for the console's preset, sets each source's link and faders, then runs each
// strip's timerCallback by hand so that the levels go out at once instead of at the next tick.
void VocaloAudioSetup::ApplyMix()
{
    const int preset = activeMixPreset->get();
    // A page built before the console's state came applied only the default, which wrote nothing.
    if (activeMixPreset->isBound())
        appliedPreset = preset;
    CustomMix mix;
    if (preset == -1)
        mix = currentMix;
    else if (preset >= 0 && preset < (int) presetMixes.size())
    {
        mix = presetMixes[(size_t) preset];
        // A fixed preset is not an edit of a saved mix, so the modified mark is cleared.
        mixModified.set(false);
    }
    else
        // A preset the application does not know: nothing is written.
        return;

    // i is the mix index. The levels hold seven stream values followed by seven headphone values,
    // so i = 3 uses console channel 11, levels[3] and levels[10].
    for (int i = 0; i < CustomMix::sources; ++i)
    {
        ChannelInputState binding(client, consoleChannels[(size_t) i]);
        // The link goes first because timerCallback below decides by it whether the two levels are
        // written separately or together.
        binding.mixes[0]->mixLink.set(mix.links[(size_t) i]);
        auto& strip = StripOfMixIndex(i);
        strip.streamFader->slider.setValue(mix.levels[(size_t) i], juce::sendNotificationAsync);
        strip.headphonesFader->slider.setValue(mix.levels[(size_t) (i + CustomMix::sources)], juce::sendNotificationAsync);
        strip.stopTimer();
        // -1 lies outside the fader range of 0 to 1, so the tick treats both faders as moved even
        // if they already stood at the mix's levels. The strip's write methods still skip a level
        // the console holds.
        strip.lastStream = -1.0;
        strip.lastHeadphones = -1.0;
        strip.timerCallback();
        strip.startTimer(10);
    }
}

// The levels as the faders draw them: a level the console sent outside 0 to 1 (its record keeps
// it so) is a mix no fader can show, and would be saved into the user's file as it came.
void VocaloAudioSetup::ReadConsoleLevels(std::array<float, 14>& levels)
{
    for (int i = 0; i < CustomMix::sources; ++i)
    {
        levels[(size_t) i] = ConsoleDomains::streammixmixLevel.drawn(streamMixes[(size_t) i].streammixmixLevel.get());
        ChannelInputState binding(client, consoleChannels[(size_t) i]);
        const auto value = binding.mixes[0]->mixLevelWithAnchor.get();
        // The level is a variant. asFloat is called for a float, a double or an int64; another
        // alternative counts as 0.
        const bool number = std::holds_alternative<float>(value.level) || std::holds_alternative<double>(value.level)
                            || std::holds_alternative<juce::int64>(value.level);
        levels[(size_t) (i + CustomMix::sources)] =
            number ? SvSyncTypes::Mix::LevelWithAnchorT::asFloat(ConsoleDomains::mixLevelWithAnchor.drawn(value).level)
                   : 0.0f;
    }
}

// Reads the same mixes[0] link that ApplyMix writes, in mix order, so a mix read here can be
// applied again unchanged.
std::array<bool, 7> VocaloAudioSetup::ReadConsoleLinks()
{
    std::array<bool, 7> links {};
    for (int i = 0; i < CustomMix::sources; ++i)
    {
        ChannelInputState binding(client, consoleChannels[(size_t) i]);
        links[(size_t) i] = binding.mixes[0]->mixLink.get();
    }
    return links;
}

// In Custom a touch marks the mix as modified if its name is in the saved list; an unsaved Custom
// has no entry to overwrite, so "Save" stays hidden. With a fixed preset active, the console's mix
// is copied and the preset becomes Custom.
void VocaloAudioSetup::OnMixTouched()
{
    if (activeMixPreset->get() == -1)
    {
        const auto name = currentMixName.get();
        for (const auto& m : mixList.mixes)
            if (m.name == name)
            {
                mixModified.set(true);
                return;
            }
        return;
    }
    CustomMix mix;
    mix.name = customName;
    ReadConsoleLevels(mix.levels);
    mix.links = ReadConsoleLinks();
    // currentMix must be filled before the preset changes to -1: that change leads to ApplyMix,
    // which writes currentMix and would otherwise put older levels over the user's move.
    currentMix = mix;
    currentMixName.set(customName);
    activeMixPreset->setAsync(-1);
}

// A success without a kept copy clears the earlier message, and the empty text hides the status
// label.
void VocaloAudioSetup::ReportWrite(const CustomMixesWrite& result)
{
    if (! result.ok)
        fileStatus.set(juce::translate("Custom mixes could not be saved") + ": " + result.error + ".");
    else if (result.keptCopy != juce::File())
        fileStatus.set(juce::translate("The custom mixes file that could not be read completely was kept as") + " \""
                       + result.keptCopy.getFileName() + "\".");
    else
        fileStatus.set({});
}

void VocaloAudioSetup::SaveMixAs(const juce::String& typed)
{
    const auto taken = [this](const juce::String& candidate) {
        for (const auto& m : mixList.mixes)
            if (m.name == candidate)
                return true;
        return false;
    };
    auto name = typed;
    // The number is appended to the typed text, not to the last candidate. With "Live" and "Live1"
    // taken, typing "Live" tries "Live1" and then settles on "Live2".
    for (int n = 1; taken(name); ++n)
        name = typed + juce::String(n);

    CustomMix mix;
    mix.name = name;
    // The levels come from the console and not from currentMix, which does not follow touches made
    // while Custom is active.
    ReadConsoleLevels(mix.levels);
    mix.links = ReadConsoleLinks();
    // The mix must be in the list before selectMix runs, since SelectMix looks it up there and
    // would otherwise apply the default mix.
    mixList.mixes.push_back(mix);
    ReportWrite(writeCustomMixes(mixList, mixesFile));
    mixList.changed();
    selectMix(name);
    mixModified.set(false);
    resized();
}

// Nothing is deleted here. The popup was given deleteMix, and DeleteMix runs when that signal is
// emitted.
void VocaloAudioSetup::AskDeleteMix(const juce::String& name)
{
    deleteProfilePopup->comp.SetName(name);
    deleteProfilePopup->showSignal(true);
}

void VocaloAudioSetup::DeleteMix(const juce::String& name)
{
    // Deleting the current mix keeps its levels in currentMix and on the console; it just becomes
    // an unsaved Custom.
    if (currentMix.name == name)
    {
        currentMix.name = customName;
        currentMixName.set(customName);
    }
    for (auto it = mixList.mixes.begin(); it != mixList.mixes.end(); ++it)
        if (it->name == name)
        {
            // erase invalidates the iterator, so the loop has to end here. SaveMixAs keeps new
            // names distinct, so one removal is enough for mixes saved there.
            mixList.mixes.erase(it);
            break;
        }
    ReportWrite(writeCustomMixes(mixList, mixesFile));
    mixList.changed();
    resized();
}

void VocaloAudioSetup::SelectMix(const juce::String& name)
{
    // A name that is not in the list, such as a remembered mix deleted since, gets the default mix
    // but is still shown as the current name.
    currentMix = defaultCustomMix;
    for (const auto& m : mixList.mixes)
        if (m.name == name)
        {
            currentMix = m;
            break;
        }
    currentMixName.set(name);
    // If the preset is already -1, writing it again would be no change and valueChanged would not
    // apply the mix, so ApplyMix is called directly. Otherwise the change to -1 brings
    // valueChanged, which applies it.
    if (activeMixPreset->get() == -1)
        ApplyMix();
    else
        activeMixPreset->setAsync(-1);
    lastCustomMixName.set(currentMixName.get());
}

// Rebuilds the rows from scratch. Each row gets the page's selectMix and askDeleteMix, so its
// actions come back to SelectMix and AskDeleteMix. The closing resized adapts the popup's height
// to the number of mixes.
void VocaloAudioSetup::RefreshCustomMixItems()
{
    const auto mixes = mixList.mixes;
    auto& list = customMixesPopup->component;
    list.ClearItems();
    for (const auto& m : mixes)
        list.AddItem(std::make_unique<CustomMixItem>(m.name, selectMix, askDeleteMix, customMixesPopup->listShown,
                                                     mixModified));
    list.resized();
    resized();
}

void VocaloAudioSetup::mouseDown(const juce::MouseEvent& e)
{
    if (! customMixesPopup->isVisible())
        return;
    // The event may come from a strip, a button or the title, so its position is converted to page
    // coordinates before it is compared with the popup's bounds.
    const auto position = e.getEventRelativeTo(this).getPosition();
    if (! customMixesPopup->getBounds().contains(position))
        customMixesPopup->listShown.set(false);
}

void VocaloAudioSetup::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0x4cdddddd));
    for (const auto& bar : connectorBars)
        g.fillRoundedRectangle(bar.toFloat(), 2.0f);
}

void VocaloAudioSetup::resized()
{
    const int w = getWidth(), h = getHeight();
    // resized can run during construction. saveButton is the last of the widgets placed here to be
    // made, so once it exists the others do too.
    if (saveProfilePopup == nullptr || saveButton == nullptr)
        return;
    saveProfilePopup->setBounds(0, 0, w, h);
    deleteProfilePopup->setBounds(0, 0, w, h);

    const int t = juce::jmin(h, 104);
    // The right column is at most 265 wide and leaves 37 for the title's margin: at w = 1024 it
    // starts at 759 and the title gets 722.
    const int p = juce::jmax(0, juce::jmin(w - 37, 265));
    const juce::Rectangle<int> column(w - p, 0, p, t);
    const int titleX = juce::jmin(w, 37);
    title.setBounds(titleX, 0, juce::jmax(0, column.getX() - titleX), t);
    statusLabel.setBounds(titleX, juce::jmax(0, t - 22), juce::jmax(0, w - titleX - 10), 18);

    if (! saveNewButton->isVisible())
        customMixesSelector->setBounds(column);
    else
    {
        // With t = 104 a row is 34 high. Without "Save", 17 pixels are skipped so that the two
        // rows sit near the middle of the band (17 to 51 and 51 to 85); with it, the three rows
        // fill the band and "Save" gets the remaining 36.
        auto rows = column;
        if (! saveButton->isVisible())
            rows.removeFromTop(t / 6);
        const int rowHeight = t / 3;
        customMixesSelector->setBounds(rows.removeFromTop(juce::jmin(rows.getHeight(), rowHeight)));
        const int indent = juce::jmin(w - 37, 65);
        const auto buttonIn = [&](juce::Rectangle<int> row) {
            const int x = column.getX() + indent;
            return juce::Rectangle<int>(x, row.getCentreY() - 13, juce::jmax(0, column.getRight() - 22 - x), 26);
        };
        saveNewButton->setBounds(buttonIn(rows.removeFromTop(juce::jmin(rows.getHeight(), rowHeight))));
        if (saveButton->isVisible())
            saveButton->setBounds(buttonIn(rows));
    }

    const auto sel = customMixesSelector->getBounds();
    // The height is 20 per mix plus 20, up to 200: three mixes give 80, and nine or more give 200.
    customMixesPopup->setBounds(sel.getX() + 65, sel.getY() + sel.getHeight() / 2 + 13, juce::jmax(0, sel.getWidth() - 103),
                                juce::jmin(20 * (int) mixList.mixes.size() + 20, 200));

    const int r = juce::jmax(0, juce::jmin(h - t, 40));
    const int s = juce::jmax(0, juce::jmin(h - t - r, 375));
    const int left = (w - stripsWidth) / 2;
    const int stripsTop = t + r;
    for (size_t i = 0; i < strips.size(); ++i)
    {
        const int x = left + (int) i * (stripWidth + stripGap);
        const int width = i + 1 < strips.size() ? stripWidth : juce::jmax(0, (w - left) - x);
        strips[i]->setBounds(x, stripsTop, width, s);
    }
    const int rowCentreY = t + r / 2;
    // k serves as both channel and strip position, which works because stripTypes begins with 0,
    // 1, 2.
    for (size_t k = 0; k < channelButtons.size(); ++k)
        channelButtons[k]->setBounds(juce::Rectangle<int>(16, 16).withCentre({ strips[k]->getBounds().getCentreX(), rowCentreY }));
    for (size_t k = 0; k < connectorBars.size(); ++k)
    {
        // Neighbouring strip centres are 121 apart and the bar is 107 long, so its ends stop about
        // 7 pixels from the centres, just behind the 8 pixel radius of the buttons drawn over it.
        const int cx = (strips[k]->getBounds().getCentreX() + strips[k + 1]->getBounds().getCentreX()) / 2;
        connectorBars[k] = juce::Rectangle<int>(107, 2).withCentre({ cx, rowCentreY });
    }

    // What is left below the strips is split 40 to 60 around the preset row. At h = 768 the strips
    // end at 519, q is 249 and gap is 99, so the row starts at 618 with its full height of 49.
    const int q = juce::jmax(0, h - stripsTop - s);
    const int gap = juce::jmin(q, (int) (0.4 * q));
    const int selectorX = juce::jmin(w, left);
    mixProfileSelector->setBounds(selectorX, stripsTop + s + gap, juce::jmax(0, w - selectorX), juce::jmin(q - gap, 49));
}
