/*
 * Edits a console's streaming profiles and stream quality. Records of the target device become
 * rows in UpdateProfiles, a chosen row is copied into editProfile, and the text fields work on
 * that copy until Save writes it to the record. Signals run in both directions between rows and
 * records, so two flags break the loops: followingRecords marks row changes that merely mirror a
 * record, and saving keeps the selection while Save rewrites the record. While the console is
 * live, an overlay covers the page and leaves only the way back.
 */
#include "ui/videoconsole/CambrelStreamProfiles.h"

#include "core/DeviceText.h"
#include "session/Session.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Fonts.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelPageArtwork.h"

#include <algorithm>

namespace {

constexpr int streamRowHeight = 30;
// Row height plus a gap of 6 pixels.
constexpr int streamRowPitch = 36;
// Includes the scroll bar, so a row is 321 - 5 = 316 pixels wide.
constexpr int streamListWidth = 321;
constexpr int streamScrollBar = 5;
constexpr int revealSize = 29;

bool isNoDevice(BaseSessionInfo::UID uid)
{
    return uid.value() == BaseSessionInfo::noDevice.value();
}

} // namespace

// ---- Toggle ---------------------------------------------------------------------------------

CambrelStreamProfiles::Toggle::Toggle() : juce::Button({})
{
}

// Draws a light square, with a blue one inset by 2 pixels when on. The state is not changed by
// clicking, because the class does not ask JUCE to toggle it; it follows the row's active
// property.
void CambrelStreamProfiles::Toggle::paintButton(juce::Graphics& g, bool, bool down)
{
    auto base = juce::Colour(getToggleState() ? 0xffffffffu : 0xffd9d9d9u);
    if (down)
    {
        // Darkens a channel to five sevenths and drops the fraction: 255 becomes 182 and 217
        // becomes 155. Alpha is left as it is, and the blue is not dimmed, so on an active square
        // a press shows in the border.
        const auto dim = [](juce::uint8 c) { return (juce::uint8) (int) ((float) c * 0.71428573f); };
        base = juce::Colour(dim(base.getRed()), dim(base.getGreen()), dim(base.getBlue()), base.getAlpha());
    }
    g.setColour(base);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.0f);
    if (getToggleState())
    {
        g.setColour(juce::Colour(0xff1d6affu));
        g.fillRoundedRectangle(2.0f, 2.0f, (float) std::max(getWidth() - 4, 0), (float) std::max(getHeight() - 4, 0),
                               3.0f);
    }
}

// ---- ProfileItem ----------------------------------------------------------------------------

CambrelStreamProfiles::ProfileItem::ProfileItem(const juce::String& n, int i) : name(n), index(i)
{
    addAndMakeVisible(toggle);
    // (The row itself reads the profile's name; its square is the profile's active switch.)
    toggle.setTitle(juce::translate("Active") + " " + name);
    links.emplace_back(selected.changed.connect([this](bool) {
        repaint();
        AccessibleControl::changed(*this);
    }));
    // The square mirrors the property without a notification, so a programmatic change is not
    // taken for a click.
    links.emplace_back(
        active.changed.connect([this](bool v) { toggle.setToggleState(v, juce::dontSendNotification); }));
}

// The links hold the row's own connections and those that UpdateProfiles adds. Dropping them first
// means that no handler runs on a row that is being destroyed.
CambrelStreamProfiles::ProfileItem::~ProfileItem()
{
    links.clear();
}

// The left 33 pixels belong to the square, which spans x 8 to 24, so a click that just misses it
// does not change the selection.
void CambrelStreamProfiles::ProfileItem::mouseDown(const juce::MouseEvent& e)
{
    if (juce::roundToInt(e.position.x) >= 33)
        Select();
}

// Rows only ask to be selected. The page clears the other rows when its selectedProfile changes.
void CambrelStreamProfiles::ProfileItem::Select()
{
    selected.set(true);
}

std::unique_ptr<juce::AccessibilityHandler> CambrelStreamProfiles::ProfileItem::createAccessibilityHandler()
{
    return AccessibleControl { .role = juce::AccessibilityRole::listItem,
                               .title = [this] { return name.isEmpty() ? juce::String("Profile") : name; },
                               .press = [this] { Select(); },
                               .selected = [this] { return selected.get(); } }
        .handlerFor(*this);
}

void CambrelStreamProfiles::ProfileItem::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(selected.get() ? 0xffffffffu : 0x99ffffffu));
    g.setFont(makeAppFont(0, 16.0f));
    g.drawText(name.isEmpty() ? juce::String("Profile") : name, 32, 0, getWidth() - 32, getHeight(),
               juce::Justification::centredLeft, true);
}

void CambrelStreamProfiles::ProfileItem::resized()
{
    toggle.setBounds(8, (getHeight() - 16) / 2, 16, 16);
}

// ---- DisabledOverlay ------------------------------------------------------------------------

CambrelStreamProfiles::DisabledOverlay::DisabledOverlay(Property_Base<CambrelUIMode>& uiMode)
{
    backButton.setButtonText(juce::translate("BACK").toUpperCase());
    backButton.setComponentID(cambrelOutlinedStyle);
    // Set on the button itself because a child otherwise inherits the look of its parents, here
    // the page's alert look. The destructor detaches it again before the look is destroyed.
    backButton.setLookAndFeel(&look);
    backButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xffff0055u));
    backButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffff0055u));
    backButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff272727u));
    backButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xff272727u));
    // Captures the mode property by reference, so that property has to outlive the overlay.
    backButton.onClick = [&uiMode] { uiMode.set(CambrelUIMode::CambrelSettingsHome); };
    addAndMakeVisible(backButton);
    textLink = text.changed.connect([this](const juce::String&) { repaint(); });
}

CambrelStreamProfiles::DisabledOverlay::~DisabledOverlay()
{
    backButton.setLookAndFeel(nullptr);
}

void CambrelStreamProfiles::DisabledOverlay::paint(juce::Graphics& g)
{
    // The panel's origin is worked out in the same way in resized(). Both must change together or
    // the button leaves the panel.
    const int bx = (getWidth() - 461) / 2, by = (getHeight() - 163) / 2;
    g.fillAll(juce::Colour(0x80000000u));
    g.setColour(juce::Colour(0xff272727u));
    g.fillRoundedRectangle((float) bx, (float) by, 461.0f, 163.0f, 4.0f);
    g.setColour(juce::Colour(0xffffffffu));
    g.setFont(makeCambrelFont(18.0f));
    g.drawText(text.get(), bx, by + 21, 461, 79, juce::Justification::centred, true);
}

void CambrelStreamProfiles::DisabledOverlay::resized()
{
    const int bx = (getWidth() - 461) / 2, by = (getHeight() - 163) / 2;
    // Centred on the panel to within a pixel: 144 on the left, 172 of button, 145 on the right.
    backButton.setBounds(bx + 144, by + 100, 172, 34);
}

// ---- The page -------------------------------------------------------------------------------

CambrelStreamProfiles::CambrelStreamProfiles(Session& s, Property_Base<BaseSessionInfo::UID>& t,
                                             Property_Base<CambrelUIMode>& uiMode)
    : session(s), target(t), overlay(uiMode), alertLook(cambrelArtwork::warningTriangle(), 54, 47)
{
    // The list is a member, so the viewport is told not to delete it.
    viewport.setViewedComponent(&list, false);
    viewport.setScrollBarsShown(true, false, false, false);
    viewport.setScrollBarThickness(streamScrollBar);
    viewport.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xff797979u));
    // Dragging scrolls only for pointers that cannot hover, such as touch. A mouse drag on a row
    // does not move the list.
    viewport.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::nonHover);

    for (auto* label : { &nameLabel, &serverLabel, &streamKeyLabel, &streamingQualityLabel })
    {
        label->setBorderSize({ 0, 0, 0, 0 });
        label->setColour(juce::Label::textColourId, juce::Colour(0xff6c6c6cu));
        label->setFont(makeAppFont(0, 16.0f));
        label->setJustificationType(juce::Justification::centredLeft);
    }
    nameLabel.setText(juce::translate("Name"), juce::dontSendNotification);
    serverLabel.setText(juce::translate("Server"), juce::dontSendNotification);
    streamKeyLabel.setText(juce::translate("Stream Key"), juce::dontSendNotification);
    streamingQualityLabel.setText(juce::translate("Streaming Quality"), juce::dontSendNotification);

    for (auto* editor : { &nameEditor, &serverEditor, &streamKeyEditor })
    {
        editor->setComponentID(cambrelStyle);
        editor->setFont(makeAppFont(0, 16.0f));
        editor->setColour(juce::TextEditor::outlineColourId, juce::Colour(0xff797979u));
        editor->setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000u));
        editor->setMultiLine(false);
        editor->setJustification(juce::Justification::centredLeft);
        editor->addListener(this);
    }
    // The key is a secret of the user's streaming account: masked unless revealed.
    streamKeyEditor.setPasswordCharacter((juce::juce_wchar) 0x2022);
    revealKeyButton.setImages(cambrelArtwork::revealEye().get());
    revealKeyButton.setClickingTogglesState(true);
    revealKeyButton.setTooltip(juce::translate("Show the stream key"));
    revealKeyButton.onClick = [this] { SetKeyRevealed(revealKeyButton.getToggleState()); };

    const std::pair<juce::TextButton*, const char*> buttons[] = {
        { &lowButton, "Low" },         { &mediumButton, "Medium" },
        { &highButton, "High" },       { &addProfileButton, "Add Profile" },
        { &streamSettingsButton, "Stream Settings" }, { &deleteButton, "Delete" },
        { &saveButton, "Save" },
    };
    for (const auto& [button, text] : buttons)
    {
        button->setButtonText(juce::translate(text));
        button->getProperties().set(fontSizeKey, 16.0);
        button->addListener(this);
    }
    for (auto* button : { &addProfileButton, &streamSettingsButton, &deleteButton, &saveButton })
    {
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(0xff2c2c2cu));
        button->setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xff2c2c2cu));
    }

    addAndMakeVisible(viewport);
    // The overlay comes last, which puts it above the other children so that it can cover them and
    // take their clicks.
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &nameLabel, &nameEditor, &serverLabel, &serverEditor, &streamKeyLabel, &streamKeyEditor,
             &revealKeyButton, &streamingQualityLabel, &lowButton, &mediumButton, &highButton, &addProfileButton,
             &streamSettingsButton, &deleteButton, &saveButton, &overlay })
        addAndMakeVisible(c);

    ownConnections.emplace_back(target.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); }));
    ownConnections.emplace_back(selectedProfile.changed.connect([this](int n) { OnSelectedProfileChanged(n); }));
    ownConnections.emplace_back(editProfile.name.changed.connect([this](const juce::String& v) { OnEditNameChanged(v); }));
    ownConnections.emplace_back(
        editProfile.server.changed.connect([this](const juce::String& v) { OnEditServerChanged(v); }));
    ownConnections.emplace_back(
        editProfile.streamKey.changed.connect([this](const juce::String& v) { OnEditStreamKeyChanged(v); }));
    ownConnections.emplace_back(streamSettingsMode.changed.connect([this](bool m) { OnStreamSettingsModeChanged(m); }));

    // Connecting runs no handler, so these two are called directly to bring the fields, buttons
    // and visibility into their starting state: nothing selected and the profile fields shown.
    OnSelectedProfileChanged(-1);
    OnStreamSettingsModeChanged(false);
    setLookAndFeel(&alertLook);
}

CambrelStreamProfiles::~CambrelStreamProfiles()
{
    setLookAndFeel(nullptr);
    ownConnections.clear();
    targetConnections.clear();
    // The rows are owned by profileItems and only displayed by the list, so they are detached
    // before they are deleted.
    list.removeAllChildren();
    profileItems.clear();
}

// Returns the record to write to, or null when no console is chosen or the id resolves to the
// default record. Display code reads through findCambrelInfo instead, which gives a reference in
// either case.
CambrelInfo* CambrelStreamProfiles::BoundInfo()
{
    const auto uid = target.get();
    if (isNoDevice(uid))
        return nullptr;
    auto& info = findCambrelInfo(session.devices, uid);
    if (&info == &findCambrelInfo(session.devices, BaseSessionInfo::noDevice))
        return nullptr;
    return &info;
}

// Rebinds the page. Old connections and rows go first, and with no console the list simply stays
// empty.
void CambrelStreamProfiles::OnTargetChanged(BaseSessionInfo::UID uid)
{
    targetConnections.clear();
    list.removeAllChildren();
    profileItems.clear();
    if (isNoDevice(uid))
        return;

    auto& info = findCambrelInfo(session.devices, uid);
    targetConnections.emplace_back(info.live.changed.connect([this](bool) { UpdateStreamingActive(); }));
    targetConnections.emplace_back(
        info.streamBitRate.changed.connect([this](CambrelInfo::StreamQuality q) { OnStreamQualityChanged(q); }));
    // Rebuilding is suspended while the records are being cleared, so the end of the clearing has
    // to trigger it.
    targetConnections.emplace_back(info.streamsClearing.changed.connect([this](bool) { UpdateProfiles(); }));
    // A new index or name rebuilds the list, while a change of the enabled flag only updates the
    // matching row. ToggleClicked relies on this difference, because it changes enabled flags
    // while holding a pointer to a row.
    for (int i = 0; i < CambrelInfo::numStreams; ++i)
    {
        auto& record = info.streams[(size_t) i];
        targetConnections.emplace_back(record.index.changed.connect([this](int) { UpdateProfiles(); }));
        targetConnections.emplace_back(record.name.changed.connect([this](const juce::String&) { UpdateProfiles(); }));
        targetConnections.emplace_back(record.enabled.changed.connect([this, i](bool v) {
            // The row follows the record without acting on it: activating here would switch
            // off another profile that nobody touched (after a Delete, the deleted one, by a
            // number the console has given to the next).
            const bool was = followingRecords;
            // The former value is restored afterwards instead of false, so a nested change does
            // not end the outer one's protection early.
            followingRecords = true;
            for (auto& row : profileItems)
                if (row->index == i)
                    row->active.set(v);
            followingRecords = was;
        }));
    }
    OnStreamQualityChanged(info.streamBitRate.get());
    UpdateProfiles();
    UpdateStreamingActive();
}

// Rebuilds the rows from the records. Rows are deleted and made anew, so no pointer to a row may
// be kept across a call.
void CambrelStreamProfiles::UpdateProfiles()
{
    auto& info = findCambrelInfo(session.devices, target.get());
    // Clearing changes many records one after another. The list waits and is rebuilt once when the
    // flag falls.
    if (info.streamsClearing.get())
        return;
    // A rebuild normally drops the selection, and with it the texts being edited. Save is the
    // exception, since it triggers this rebuild itself by writing the name.
    if (! saving)
        selectedProfile.set(-1);

    list.removeAllChildren();
    profileItems.clear();
    for (int i = 0; i < CambrelInfo::numStreams; ++i)
    {
        // An index of -1 marks a free slot. A row remembers its slot, not its place in the list:
        // with slots 0 and 2 in use the rows stand first and second but carry 0 and 2.
        auto& record = info.streams[(size_t) i];
        if (record.index.get() == -1)
            continue;
        auto row = std::make_unique<ProfileItem>(record.name.get(), i);
        auto& r = *row;
        profileItems.push_back(std::move(row));
        // Set before the page connects to the property, so that filling in a row does not count as
        // activating the profile.
        r.active.set(record.enabled.get());
        r.links.emplace_back(r.selected.changed.connect([this, i](bool v) {
            if (v)
            {
                // Choosing a profile leaves the stream settings first, because its fields are
                // hidden in that mode.
                streamSettingsMode.set(false);
                selectedProfile.set(i);
            }
        }));
        // Passes on changes that start at the row. Those that came from a record are skipped,
        // since the record already has the value.
        r.links.emplace_back(r.active.changed.connect([this, i](bool v) {
            if (! followingRecords)
                ActivateProfile(i, v);
        }));
        r.toggle.onClick = [this, i] { ToggleClicked(i); };
        list.addAndMakeVisible(r);
    }
    for (auto& row : profileItems)
        row->selected.set(row->index == selectedProfile.get());
    addProfileButton.setEnabled((int) profileItems.size() < maxProfiles);
    // Places the new rows and gives the list its new height, which the viewport needs for
    // scrolling.
    resized();
}

// Writes one profile's active state to the console. When switching on, another active profile is
// switched off first, so that two are not active together. The search stops at the first one
// found, relying on there being at most one. Switching off touches only the given slot.
void CambrelStreamProfiles::ActivateProfile(int i, bool v)
{
    auto* info = BoundInfo();
    if (info == nullptr)
        return;
    if (v)
        for (int k = 0; k < CambrelInfo::numStreams; ++k)
        {
            auto& other = info->streams[(size_t) k];
            if (other.enabled.get() && other.index.get() != i)
            {
                other.enabled.set(false);
                break;
            }
        }
    info->streams[(size_t) i].enabled.set(v);
}

void CambrelStreamProfiles::ToggleClicked(int i)
{
    ProfileItem* clicked = nullptr;
    for (auto& row : profileItems)
        if (row->index == i)
            clicked = row.get();
    // Clicking the profile that is already active does nothing, so a click moves the active mark
    // and cannot remove it. Without a console the rows stay as they are.
    if (clicked == nullptr || clicked->active.get() || BoundInfo() == nullptr)
        return;
    // The rows are not rebuilt by these writes: only a new index or name rebuilds the list.
    for (auto& row : profileItems)
        row->active.set(false);
    // Comes after all rows have been cleared. Each change goes through ActivateProfile, so the
    // records see the old profile go off before the new one goes on.
    clicked->active.set(true);
}

// Loads the chosen record into the editing copy. With -1, an out-of-range number or no console,
// the three texts stay empty and the fields are cleared.
void CambrelStreamProfiles::OnSelectedProfileChanged(int n)
{
    juce::String name, server, key;
    if (n >= 0 && n < CambrelInfo::numStreams && ! isNoDevice(target.get()))
    {
        auto& record = findCambrelInfo(session.devices, target.get()).streams[(size_t) n];
        name = record.name.get();
        server = record.server.get();
        key = record.streamKey.get();
    }
    // The key is masked before the next profile's key is put into the field, so revealing one key
    // does not expose another.
    SetKeyRevealed(false);
    editProfile.name.set(name);
    editProfile.server.set(server);
    editProfile.streamKey.set(key);

    const bool any = n != -1;
    for (auto* editor : { &nameEditor, &serverEditor, &streamKeyEditor })
    {
        editor->setEnabled(any);
        editor->setTextToShowWhenEmpty(any ? juce::translate("Enter") : juce::String(), juce::Colour(0xff6c6c6cu));
    }
    revealKeyButton.setEnabled(any);
    deleteButton.setEnabled(any);
    // Filling the fields is not an edit. Save stays off until textEditorTextChanged reports
    // typing.
    saveButton.setEnabled(false);
    for (auto& row : profileItems)
        row->selected.set(row->index == n);
}

// Sets the button, the field and the button's opacity together. A password character of 0 makes
// JUCE show plain text. The button's state is set without notification because this method also
// runs from that button's click.
void CambrelStreamProfiles::SetKeyRevealed(bool revealed)
{
    revealKeyButton.setToggleState(revealed, juce::dontSendNotification);
    streamKeyEditor.setPasswordCharacter(revealed ? (juce::juce_wchar) 0 : (juce::juce_wchar) 0x2022);
    revealKeyButton.setAlpha(revealed ? 1.0f : 0.6f);
}

// The profile fields and the quality buttons share the same area, so exactly one of the two groups
// is visible.
void CambrelStreamProfiles::OnStreamSettingsModeChanged(bool m)
{
    for (juce::Component* c : std::initializer_list<juce::Component*> { &nameLabel, &nameEditor, &serverLabel,
                                                                        &serverEditor, &streamKeyLabel,
                                                                        &streamKeyEditor, &revealKeyButton,
                                                                        &deleteButton, &saveButton })
        c->setVisible(! m);
    for (juce::Component* c : { (juce::Component*) &streamingQualityLabel, (juce::Component*) &lowButton,
                                (juce::Component*) &mediumButton, (juce::Component*) &highButton })
        c->setVisible(m);
    // No profile is being edited in this mode, so the selection is dropped and unsaved text goes
    // with it.
    if (m)
        selectedProfile.set(-1);
}

void CambrelStreamProfiles::OnStreamQualityChanged(CambrelInfo::StreamQuality q)
{
    juce::TextButton* buttons[] = { &lowButton, &mediumButton, &highButton };
    for (int k = 0; k < 3; ++k)
    {
        // Relies on the quality values running 0, 1, 2 in the order of the buttons.
        const bool on = k == (int) q;
        const auto face = juce::Colour(on ? 0xffffffffu : 0xff2c2c2cu);
        const auto text = juce::Colour(on ? 0xff000000u : 0xffffffffu);
        // The on and off colours are set alike, so the look does not depend on the button's own
        // toggle state.
        buttons[k]->setColour(juce::TextButton::buttonColourId, face);
        buttons[k]->setColour(juce::TextButton::buttonOnColourId, face);
        buttons[k]->setColour(juce::TextButton::textColourOffId, text);
        buttons[k]->setColour(juce::TextButton::textColourOnId, text);
    }
}

// The fields show the console's texts on their one line, whole; a field is written back only
// once the user has edited it.
void CambrelStreamProfiles::OnEditNameChanged(const juce::String& s)
{
    // No change message is sent, so showing a text neither enables Save nor writes the one-line
    // form back into the editing copy. The two methods below work in the same way.
    nameEditor.setText(oneLineValue(s), false);
}

void CambrelStreamProfiles::OnEditServerChanged(const juce::String& s)
{
    serverEditor.setText(oneLineValue(s), false);
}

void CambrelStreamProfiles::OnEditStreamKeyChanged(const juce::String& s)
{
    streamKeyEditor.setText(oneLineValue(s), false);
}

// Applies the live state. The overlay's text is set only when going live, the quality controls are
// disabled, and the settings mode is left so that the page is back on the profiles when the stream
// ends.
void CambrelStreamProfiles::UpdateStreamingActive()
{
    const bool live = findCambrelInfo(session.devices, target.get()).live.get();
    if (live)
        overlay.text.set(juce::translate("STREAMING ACTIVE").toUpperCase());
    overlay.setVisible(live);
    for (auto* b : { &lowButton, &mediumButton, &highButton, &streamSettingsButton })
        b->setEnabled(! live);
    if (live)
        streamSettingsMode.set(false);
}

void CambrelStreamProfiles::buttonClicked(juce::Button* b)
{
    if (b == &streamSettingsButton)
    {
        // Handled before the console check because it only changes what the page shows.
        streamSettingsMode.set(true);
        return;
    }
    auto* info = BoundInfo();
    if (info == nullptr)
        return;
    if (b == &addProfileButton)
    {
        // No row is made here. One appears when a record's index changes and UpdateProfiles runs.
        info->addStreamRequest();
    }
    else if (b == &lowButton || b == &mediumButton || b == &highButton)
    {
        info->streamBitRate.set(b == &lowButton    ? CambrelInfo::StreamQuality::low
                                : b == &mediumButton ? CambrelInfo::StreamQuality::medium
                                                     : CambrelInfo::StreamQuality::high);
    }
    else if (b == &deleteButton)
    {
        const int n = selectedProfile.get();
        if (n < 0 || n >= CambrelInfo::numStreams)
            return;
        // Read before the request, which may already change the record.
        const bool wasActive = info->streams[(size_t) n].enabled.get();
        const bool anyRows = ! profileItems.empty();
        info->deleteStreamRequest(n);
        if (wasActive && anyRows)
            info->streams[0].enabled.set(true);
    }
    else if (b == &saveButton)
    {
        const int n = selectedProfile.get();
        if (n < 0 || n >= CambrelInfo::numStreams)
            return;
        const bool was = saving;
        // Writing the name rebuilds the list at once. If that dropped the selection, editProfile
        // would be emptied and the two lines after the name would store an empty server and key.
        saving = true;
        auto& record = info->streams[(size_t) n];
        record.name.set(editProfile.name.get());
        record.server.set(editProfile.server.get());
        record.streamKey.set(editProfile.streamKey.get());
        // A profile that is alone in the list becomes the active one when saved.
        if (profileItems.size() == 1)
            record.enabled.set(true);
        saveButton.setEnabled(false);
        saving = was;
    }
}

// Typing goes to the editing copy only, so the console keeps its old values until Save, and
// choosing another profile discards the changes.
void CambrelStreamProfiles::textEditorTextChanged(juce::TextEditor& editor)
{
    if (&editor == &nameEditor)
        editProfile.name.set(editor.getText());
    else if (&editor == &serverEditor)
        editProfile.server.set(editor.getText());
    else if (&editor == &streamKeyEditor)
        editProfile.streamKey.set(editor.getText());
    // JUCE calls this for typed changes; the page's own setText calls suppress the message.
    saveButton.setEnabled(true);
}

void CambrelStreamProfiles::resized()
{
    const int w = getWidth(), h = getHeight();
    overlay.setBounds(0, 0, w, h);

    const int rowWidth = streamListWidth - streamScrollBar;
    // Rows follow at the pitch of 36: the third starts at y 72, and three rows make a list 108
    // high.
    for (size_t k = 0; k < profileItems.size(); ++k)
        profileItems[k]->setBounds(0, streamRowPitch * (int) k, rowWidth, streamRowHeight);
    list.setBounds(0, 0, rowWidth, streamRowPitch * (int) profileItems.size());

    // Cuts the page from the top: a 15-pixel margin, 565 for list and fields, another 15, then 40
    // for the buttons. The column of fields starts at x 17 + 321 + 25 = 363.
    auto area = getLocalBounds();
    area.removeFromTop(15);
    auto band = area.removeFromTop(565);
    area.removeFromTop(15);
    auto buttonRow = area.removeFromTop(40);

    band.removeFromLeft(17);
    viewport.setBounds(band.removeFromLeft(streamListWidth));
    band.removeFromLeft(25);
    band.removeFromRight(25);
    auto column = band;

    nameLabel.setBounds(column.removeFromTop(25));
    nameEditor.setBounds(column.removeFromTop(29));
    column.removeFromTop(2);
    serverLabel.setBounds(column.removeFromTop(25));
    serverEditor.setBounds(column.removeFromTop(29));
    column.removeFromTop(2);
    streamKeyLabel.setBounds(column.removeFromTop(25));
    auto keyRow = column.removeFromTop(29);
    // The eye takes a 29-pixel square at the end of the key's row, drawn at 21 after the inset.
    // The minimum keeps it within a narrow row.
    revealKeyButton.setBounds(keyRow.removeFromRight(std::min(keyRow.getWidth(), revealSize)).reduced(4));
    keyRow.removeFromRight(std::min(keyRow.getWidth(), 5));
    streamKeyEditor.setBounds(keyRow);

    // The quality controls take the place of the name field, which is hidden whenever they are
    // shown.
    streamingQualityLabel.setBounds(nameLabel.getBounds());
    const auto ne = nameEditor.getBounds();
    // Three equal widths with two gaps of 5: a field 400 wide gives 130 each, at offsets 0, 135
    // and 270.
    const int qw = (ne.getWidth() - 10) / 3;
    int x = ne.getX();
    for (auto* b : { &lowButton, &mediumButton, &highButton })
    {
        b->setBounds(x, ne.getY() + 10, qw, 40);
        x += qw + 5;
    }

    buttonRow.removeFromLeft(21);
    // Cuts the next width off the row, or what is left of it, so on a narrow page the last buttons
    // shrink to nothing instead of overlapping. Calls whose result is unused make the gaps. At
    // full width, Save ends at x 864.
    const auto take = [&buttonRow](int width) { return buttonRow.removeFromLeft(std::min(width, buttonRow.getWidth())); };
    addProfileButton.setBounds(take(147));
    take(5);
    streamSettingsButton.setBounds(take(147));
    take(212);
    deleteButton.setBounds(take(163));
    take(6);
    saveButton.setBounds(take(163));
    juce::ignoreUnused(h);
}

void CambrelStreamProfiles::paint(juce::Graphics& g)
{
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff212121u), 0.0f, 0.0f, juce::Colour(0xff000000u), 0.0f,
                                           (float) getHeight(), false));
    g.fillAll();
    auto a = viewport.getBounds(), b = addProfileButton.getBounds();
    // One black panel lies behind the list and the button row's left part: with the layout above,
    // from 17, 15 it is 321 wide and 620 high. An empty rectangle is left out of the union.
    const auto box = a.isEmpty() ? b : b.isEmpty() ? a : a.getUnion(b);
    g.setColour(juce::Colour(0xff000000u));
    g.fillRoundedRectangle(box.toFloat(), 2.0f);
}
