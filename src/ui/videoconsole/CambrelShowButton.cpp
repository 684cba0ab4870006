/*
 * Shows the current show's name in a button that sizes itself to it, and opens the show window on
 * a click. A target change drops the old console's bindings and makes new ones, through which name
 * changes set the width and state changes decide whether renaming is allowed. The open flag,
 * shared by reference, disables and dims the button. Connections to the button's own parts last
 * its lifetime, while those to a console live in `bindings` and are replaced with each target.
 */
#include "ui/videoconsole/CambrelShowButton.h"

#include "session/Session.h"
#include "ui/videoconsole/CambrelPageArtwork.h"
#include "ui/videoconsole/CambrelShowComponent.h"
#include "ui/videoconsole/CambrelShowWindow.h"
#include "videoconsole/model/PropertyLinks.h"

#include <algorithm>
#include <cmath>

CambrelShowButton::CambrelShowButton(Session& s, Property_Base<BaseSessionInfo::UID>& t, Property_Base<bool>& open,
                                     juce::Font f, CambrelShowWindow* sharedWindow)
    : juce::Button({}),
      session(s),
      target(t),
      showWindowOpen(open),
      font(f.withHeight(nameHeight)),
      logo(s, t),
      nameEditor(juce::Justification::centredLeft, 1, font, nameHeight),
      showWindow(sharedWindow == nullptr ? std::make_unique<CambrelShowWindow>(s, t, editable) : nullptr),
      nameRestriction(CambrelShowComponent::maxNameLength, CambrelShowComponent::nameCharacters),
      opens(sharedWindow != nullptr ? sharedWindow : showWindow.get())
{
    onClick = [this] { OpenShowWindow(); };

    // Clicks on the logo fall through to the button, so they open the show window.
    logo.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(logo);

    nameEditor.setInterceptsMouseClicks(false, false);
    CambrelShowComponent::StyleShowName(nameEditor, nameRestriction);
    addAndMakeVisible(nameEditor);

    editIcon.setImages(cambrelArtwork::pencil().get());
    editIcon.setEdgeIndent(0);
    editIcon.onClick = [this] { nameEditor.editing.set(true); };
    editIcon.setTitle(juce::translate("Rename show"));
    addAndMakeVisible(editIcon);

    ownConnections.emplace_back(showWindowOpen.changed.connect([this](bool v) { OnWindowOpenChanged(v); }));
    ownConnections.emplace_back(target.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); }));
    ownConnections.emplace_back(editable.changed.connect([this](bool v) { OnEditableChanged(v); }));
    // The name takes mouse clicks only while it is being edited; otherwise a click on it reaches
    // the button.
    ownConnections.emplace_back(
        nameEditor.editing.changed.connect([this](bool v) { nameEditor.setInterceptsMouseClicks(v, v); }));

    if (showWindow != nullptr)
    {
        showWindowOpen.set(showWindow->isOpen.get());
        ownConnections.emplace_back(showWindow->isOpen.changed.connect([this](bool v) { showWindowOpen.setAlways(v); }));
    }
    else
    {
        // The window's owner maintains the flag here, so only its present value is applied.
        OnWindowOpenChanged(showWindowOpen.get());
    }

    setSize(width, height);
}

CambrelShowButton::~CambrelShowButton()
{
    // Connections go before the window, so its closing cannot call back into this object. The
    // input filter is detached because `nameRestriction` is declared after `nameEditor` and is
    // therefore destroyed before it.
    bindings.clear();
    ownConnections.clear();
    showWindow.reset();
    nameEditor.textEditor.setInputFilter(nullptr, false);
}

int CambrelShowButton::WidthForName(const juce::String& name, const juce::Font& f)
{
    // A measured 49.2 rounds up to 50 and gives 166, while 49 gives the fixed 165, so the width
    // does not jump at the limit. Of the 116, `resized` spends 98 on logo, pencil and gaps, which
    // leaves the name 18 pixels to spare.
    const int w = (int) std::ceil(f.withHeight(nameHeight).getStringWidthFloat(name));
    return w < 50 ? width : w + 116;
}

void CambrelShowButton::OnTargetChanged(BaseSessionInfo::UID uid)
{
    bindings.clear();
    if (uid.value() == BaseSessionInfo::noDevice.value())
        return;

    auto& info = findCambrelInfo(session.devices, uid);
    // The default record of an absent console takes no name from this button.
    if (&info != &findCambrelInfo(session.devices, BaseSessionInfo::noDevice))
        chain(info.showName, nameEditor.name, &bindings);
    else
        nameEditor.name.set(info.showName.get());
    bindings.emplace_back(info.showName.changed.connect([this](const juce::String& n) { OnShowNameChanged(n); }));
    for (auto* flag : { &info.record, &info.live, &info.mediaPathFlag })
        bindings.emplace_back(flag->changed.connect([this](bool) { UpdateEditable(); }));
    // Applies the new console's current values, as the connections above report only later
    // changes.
    OnShowNameChanged(info.showName.get());
    UpdateEditable();
}

void CambrelShowButton::UpdateEditable()
{
    const auto& info = findCambrelInfo(session.devices, target.get());
    // Renaming needs all three: not recording, not live, and the media path flag set.
    editable.setAlways(! (info.record.get() || info.live.get()) && info.mediaPathFlag.get());
}

void CambrelShowButton::OnShowNameChanged(const juce::String& name)
{
    setSize(std::min(WidthForName(name, font), maximumWidth), height);
    setDescription(juce::translate("Show") + " " + name);
}

void CambrelShowButton::SetMaximumWidth(int maximum)
{
    // A negative maximum counts as 0. Running the name handler again applies the limit at once,
    // and lets the button grow back when there is more room.
    maximumWidth = std::max(0, maximum);
    OnShowNameChanged(nameEditor.name.get());
}

void CambrelShowButton::OnWindowOpenChanged(bool open)
{
    setEnabled(! open);
    setAlpha(open ? 0.7f : 1.0f);
}

void CambrelShowButton::OnEditableChanged(bool v)
{
    // Any edit in progress ends on either transition, so text entry cannot continue once renaming
    // is barred.
    nameEditor.editing.set(false);
    nameEditor.setAlpha(v ? 1.0f : 0.5f);
    editIcon.setEnabled(v);
}

void CambrelShowButton::OpenShowWindow()
{
    opens->Open(getTopLevelComponent());
}

void CambrelShowButton::paintButton(juce::Graphics& g, bool, bool)
{
    g.setColour(juce::Colour(0xff292929u));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 10.0f);
}

void CambrelShowButton::resized()
{
    const int w = getWidth(), h = getHeight();
    logo.setBounds(5, 5, std::max(std::min(w, h) - 10, 0), std::max(h - 10, 0));
    // Space is taken from the edges inwards, each piece clamped to what remains, so a narrow
    // button shortens the name before the pencil. At 165 by 55 the name spans x 60 to 127 and the
    // pencil starts at 132.
    auto area = getLocalBounds();
    area.removeFromLeft(std::min(60, area.getWidth()));
    area.removeFromRight(std::min(12, area.getWidth()));
    const auto slot = area.removeFromRight(std::min(21, area.getWidth()));
    editIcon.setBounds(slot.getX() + (slot.getWidth() - 21) / 2, (h - 21) / 2, 21, 21);
    area.removeFromRight(std::min(5, area.getWidth()));
    nameEditor.setBounds(area.getX(), (h - 30) / 2, area.getWidth(), 30);
}
