/*
 * Supplies the title bar of a video console window: its background and artwork, its buttons and
 * its tooltips. JUCE's DocumentWindow asks for each button, owns it and then has it placed; the
 * maximise slot is filled by CustomPanel. The panel follows two properties in a chain: a change of
 * the window's device makes it reconnect to that device's name, and a change of the name updates
 * the label. The session and the device property are held by reference, so both must outlive the
 * look and its panels.
 */
#include "ui/videoconsole/CambrelLookAndFeelWithTitlebar.h"

#include "core/DeviceText.h"
#include "session/Session.h"
#include "ui/videoconsole/CambrelArtwork.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/ZBLCloseButton.h"
#include "ui/videoconsole/ZBLMinimiseButton.h"

#include <algorithm>
#include <cmath>

CambrelLookAndFeelWithTitlebar::CustomPanel::CustomPanel(Session& s, Property_Base<BaseSessionInfo::UID>& device)
    : juce::Button({}), session(s), windowDevice(device),
      accentBar(juce::Colour(0xFFFFFFFF), FillComponent::rectangle, 0.0f),
      divider(juce::Colour(0xFF383838), FillComponent::rectangle, 0.0f),
      mainMenu(cambrelArtwork::logo(), cambrelArtwork::chevron(), s, device)
{
    // The panel takes no clicks itself but lets its children take them; with the next three
    // children switched off as well, mainMenu is the one that reacts.
    setInterceptsMouseClicks(false, true);
    accentBar.setInterceptsMouseClicks(false, false);
    nameLabel.setInterceptsMouseClicks(false, false);
    divider.setInterceptsMouseClicks(false, false);
    nameLabel.setColour(juce::Label::textColourId, juce::Colour(0xFFFFFFFF));
    nameLabel.setFont(makeCambrelFont(20.0f));
    nameLabel.setJustificationType(juce::Justification::centredLeft);
    addAndMakeVisible(accentBar);
    addAndMakeVisible(nameLabel);
    addAndMakeVisible(divider);
    addAndMakeVisible(mainMenu);

    // The connection covers later changes; the direct call below it picks up the device that is
    // already set.
    targetConnection = windowDevice.changed.connect([this](BaseSessionInfo::UID) { OnTargetChanged(); });
    OnTargetChanged();
}

CambrelLookAndFeelWithTitlebar::CustomPanel::~CustomPanel()
{
    // Both slots capture this and write to nameLabel, so they are cut before any member is
    // destroyed.
    targetConnection.disconnect();
    nameConnection.disconnect();
}

void CambrelLookAndFeelWithTitlebar::CustomPanel::OnTargetChanged()
{
    // Drops the previous device first, so that renaming it no longer reaches this label. With
    // noDevice nothing is connected in its place and the label keeps its last text.
    nameConnection.disconnect();
    const auto uid = windowDevice.get();
    if (uid == BaseSessionInfo::noDevice)
        return;
    auto& name = session.FindDevice(uid).info.name;
    nameConnection = name.changed.connect([this](const juce::String& n) { OnNameChanged(n); });
    // The connection reports only changes, so the present name is written here once.
    nameLabel.setText(oneLineText(name.get()), juce::dontSendNotification);
}

void CambrelLookAndFeelWithTitlebar::CustomPanel::OnNameChanged(const juce::String& name)
{
    nameLabel.setText(oneLineText(name), juce::dontSendNotification);
}

void CambrelLookAndFeelWithTitlebar::CustomPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    accentBar.setBounds(0, (h - 20) / 2, 2, 20);
    // The label reaches the right edge and so runs beneath the divider and the menu, which lie on
    // top because they were added after it. In a panel 400 wide the divider covers 329 to 331 and
    // the menu 331 to 400.
    nameLabel.setBounds(6, 0, w - 6, h);
    mainMenu.setBounds(w - 69, 0, 69, h);
    divider.setBounds(w - 71, 0, 2, h);
}

// Takes over the artwork, which may be null: the title bar is then drawn plain.
CambrelLookAndFeelWithTitlebar::CambrelLookAndFeelWithTitlebar(Session& s, Property_Base<BaseSessionInfo::UID>& device,
                                                               std::unique_ptr<juce::Drawable> artwork)
    : session(s), windowDevice(device), titleArtwork(std::move(artwork))
{
}

CambrelLookAndFeelWithTitlebar::~CambrelLookAndFeelWithTitlebar() = default;

juce::Rectangle<int> CambrelLookAndFeelWithTitlebar::getTooltipBounds(const juce::String& text,
                                                                      juce::Point<int> pointer,
                                                                      juce::Rectangle<int> parentArea)
{
    const int t = (int) std::ceil(makeCambrelFont(14.0f).getStringWidthFloat(text));
    const int w = std::min(t + 10, parentArea.getWidth());
    const int h = std::min(20, parentArea.getHeight());
    // The tip opens towards the middle of the parent area. In an area from 0 to 1000 with text 80
    // wide, a pointer at x 900 gives x 798 and a right edge at 888, 12 short of the pointer; a
    // pointer at x 100 gives 124.
    const int x = pointer.x > parentArea.getCentreX() ? pointer.x - t - 22 : pointer.x + 24;
    // In the upper half the tip hangs 6 below the pointer; in the lower half its bottom edge ends
    // 6 above it, since 26 is the height of 20 plus 6.
    const int y = pointer.y <= parentArea.getCentreY() ? pointer.y + 6 : pointer.y - 26;
    // Moved inside the parent area; its left and top edges win when it does not fit.
    const int cx = std::max(parentArea.getX(), std::min(x, parentArea.getRight() - w));
    const int cy = std::max(parentArea.getY(), std::min(y, parentArea.getBottom() - h));
    return { cx, cy, w, h };
}

void CambrelLookAndFeelWithTitlebar::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll(juce::Colour(0xFF313131));
    g.setColour(juce::Colour(0xFFFFFFFF));
    // Must stay the font that getTooltipBounds measures with, or the text no longer fits the width
    // worked out there.
    g.setFont(makeCambrelFont(14.0f));
    g.drawText(text, 0, 0, width, height, juce::Justification::centred, true);
}

void CambrelLookAndFeelWithTitlebar::drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics& g, int w, int h,
                                                                int, int, const juce::Image*, bool)
{
    g.setColour(juce::Colour(0xFF2C2C2C));
    g.fillRect(0, 0, w, h);
    if (titleArtwork != nullptr)
        titleArtwork->drawWithin(g, juce::Rectangle<float>(98.0f, 3.0f, 199.0f, 34.0f),
                                 juce::RectanglePlacement::centred, 1.0f);
}

juce::Button* CambrelLookAndFeelWithTitlebar::createDocumentWindowButton(int buttonType)
{
    switch (buttonType)
    {
    case juce::DocumentWindow::minimiseButton:
        return new ZBLMinimiseButton();
    case juce::DocumentWindow::maximiseButton:
        // JUCE asks for this button only if the window was created with the maximise button among
        // its required ones; without that flag there is no panel and no main menu.
        return new CustomPanel(session, windowDevice);
    case juce::DocumentWindow::closeButton:
        return new ZBLCloseButton();
    default:
        return nullptr;
    }
}

void CambrelLookAndFeelWithTitlebar::positionDocumentWindowButtons(juce::DocumentWindow&, int barX, int barY, int barW,
                                                                   int barH, juce::Button* minimise,
                                                                   juce::Button* maximise, juce::Button* close, bool)
{
    // The buttons keep their size; the panel takes what is left right of x 303 (no width in a
    // shorter bar).
    const int y = barY + (barH - 16) / 2;
    // Each pointer is null when the window has no such button. In a bar 40 high the two small
    // buttons sit 12 from its top.
    if (close != nullptr)
        close->setBounds(barX + 20, y, 16, 16);
    if (minimise != nullptr)
        minimise->setBounds(barX + 50, y, 16, 16);
    if (maximise != nullptr)
        maximise->setBounds(barX + 303, barY, std::max(0, barW - 303), barH);
}
