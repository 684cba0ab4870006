#include "ui/console/PresentInfoPopup.h"

#include "ui/console/vocalo/VocaloIcons.h"
#include "ui/kit/Fonts.h"

using Software = SvSyncTypes::MiscSystem::PresenterSoftwareType;

const std::array<juce::Point<int>, PresentInfoComp::functions> PresentInfoComp::markers { {
    { 198, 61 }, { 269, 61 }, { 269, 120 }, { 218, 152 }, { 292, 223 }, { 33, 218 }, { 107, 218 }, { 218, 223 } } };

int PresentInfoComp::SoftwareOfItem(int itemId)
{
    return itemId >= 2 && itemId <= 4 ? itemId - 1 : 0;
}

juce::String PresentInfoComp::ShortcutOf(int software)
{
    switch (software)
    {
        case 0: return "(F5)";
        case 1: return "(Opt+Cmd+p)";
        case 2: return "(Cmd+Enter)";
        case 3: return "(Ctrl+F5)";
        default: return {};
    }
}

PresentInfoComp::PresentInfoComp(SvSyncTypes::MiscSystem& m, sigslot::signal_st<bool>& showSignal) : misc(m)
{
    setOpaque(false);
    setSize(703, 500);
    closeButton.setDescription(juce::translate("Close Channel Configuration"));
    closeButton.onClick = [&showSignal] { showSignal(false); };
    addAndMakeVisible(closeButton);
    picture = makeVocaloIcon(VocaloIcon::presentationConsole);

    AddLabel(title, juce::translate("Presentation Mode"), juce::Colours::white, 1, 28.0f);
    const juce::String texts[functions] = {
        juce::translate("Start Presentation"),
        juce::translate("Close Presentation"),
        juce::translate("Blank Slide Black") + " (b)",
        juce::translate("Blank Slide White"),
        juce::translate("Next Slide") + " (" + juce::String::charToString((juce::juce_wchar) 0x2192) + ")",
        juce::translate("Mute"),
        juce::translate("Disable Camera"),
        juce::translate("Previous Slide") + " (" + juce::String::charToString((juce::juce_wchar) 0x2190) + ")",
    };
    const auto dark = juce::Colour(0xff131313);
    for (int i = 0; i < functions; ++i)
        AddLabel(boxLabels[(size_t) i], texts[i], dark, 0, 14.0f);
    AddLabel(shortcutLabel, {}, dark, 0, 14.0f);
    AddLabel(escLabel, juce::translate("(Esc)"), dark, 0, 14.0f);
    AddLabel(whiteLabel, "(w)", dark, 0, 14.0f);
    AddLabel(modeLabel, juce::translate("Mode"), juce::Colours::white, 0, 11.0f);

    programs.setLookAndFeel(&comboLook);
    const char* names[] = { "PowerPoint", "Keynote", "Google Slides (MAC)", "Google Slides (WIN)" };
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0)
            programs.addSeparator();
        programs.addItem(names[i], i + 1);
    }
    // Shown, not chosen: only a user's choice writes the program.
    programs.setSelectedId(1, juce::dontSendNotification);
    shortcutLabel.setText(ShortcutOf(0), juce::dontSendNotification);
    programs.setDescription(juce::translate("Presentation program"));
    addAndMakeVisible(programs);

    misc.presenterSoftware.addListener(this);
    valueChanged(misc.presenterSoftware);
    programs.addListener(this);
}

PresentInfoComp::~PresentInfoComp()
{
    programs.removeListener(this);
    misc.presenterSoftware.removeListener(this);
    programs.setLookAndFeel(nullptr);
}

void PresentInfoComp::AddLabel(juce::Label& label, const juce::String& text, juce::Colour colour, int weight,
                               float height)
{
    label.setFont(makeAppFont(weight, height));
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, colour);
    label.setInterceptsMouseClicks(false, false);
    label.setText(text, juce::dontSendNotification);
    addAndMakeVisible(label);
}

void PresentInfoComp::comboBoxChanged(juce::ComboBox* box)
{
    if (box != &programs)
        return;
    const int software = SoftwareOfItem(programs.getSelectedId());
    misc.presenterSoftware.setAsync((Software) software);
    shortcutLabel.setText(ShortcutOf(software), juce::dontSendNotification);
}

void PresentInfoComp::valueChanged(SyncPropertyBase<Software>& property)
{
    if (&property != &misc.presenterSoftware)
        return;
    const int v = (int) property.get();
    if (v < 0 || v > 3)
        return;
    // The console's program is shown and not sent back to it.
    programs.setSelectedId(v + 1, juce::dontSendNotification);
    shortcutLabel.setText(ShortcutOf(v), juce::dontSendNotification);
}

void PresentInfoComp::paint(juce::Graphics& g)
{
    const auto base = juce::Colour(0xff252525);
    const auto top = juce::Colour((juce::uint8) (base.getRed() / 1.1f), (juce::uint8) (base.getGreen() / 1.1f),
                                  (juce::uint8) (base.getBlue() / 1.1f), base.getAlpha());
    g.setGradientFill(juce::ColourGradient::vertical(top, 0.0f, base, (float) getHeight()));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 12.0f);
    picture->drawWithin(g, pictureArea.toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);

    g.setColour(juce::Colour(0xffa49060));
    const auto origin = pictureArea.getPosition();
    juce::Path lines;
    for (int i = 0; i < functions; ++i)
    {
        const auto m = (origin + markers[(size_t) i]).toFloat();
        g.fillEllipse(juce::Rectangle<float>(16.0f, 16.0f).withCentre(m));
        const auto box = boxes[(size_t) i].toFloat();
        juce::Path line;
        line.startNewSubPath(m);
        switch (i)
        {
            case 0: line.lineTo(m.x, box.getBottom()); break;
            case 1:
            case 2:
            case 4: line.lineTo(box.getX(), m.y); break;
            case 3:
                line.lineTo(m.x, box.getCentreY());
                line.lineTo(box.getX(), box.getCentreY());
                break;
            case 5:
                line.lineTo(box.getCentreX(), m.y);
                line.lineTo(box.getCentreX(), box.getY());
                break;
            default: line.lineTo(m.x, box.getY()); break;
        }
        lines.addPath(i == 3 || i == 5 ? line.createPathWithRoundedCorners(20.0f) : line);
    }
    g.strokePath(lines, juce::PathStrokeType(3.0f));

    g.setColour(juce::Colours::white);
    for (const auto& box : boxes)
        g.fillRoundedRectangle(box.toFloat(), 5.0f);
}

void PresentInfoComp::resized()
{
    const int w = getWidth(), h = getHeight();
    closeButton.setBounds(juce::Rectangle<int>(27, 27).withCentre({ 27, 27 }));
    const int titleHeight = juce::jmin(h, 92);
    title.setBounds((w - 321) / 2, 0, 321, titleHeight);
    pictureArea = { 152, h - 359, 321, 261 };

    const int startHeight = juce::jmin(juce::jmax(0, h - titleHeight), 40);
    boxes[0] = { (w - 133) / 2, titleHeight, 133, startHeight };
    const int columnX = w - 80 - 132;
    int y = boxes[0].getBottom() + 45;
    const int heights[] = { 46, 37, 37, 37 };
    const int gaps[] = { 17, 17, 13 };
    for (int i = 0; i < 4; ++i)
    {
        boxes[(size_t) i + 1] = { columnX, y, 132, heights[i] };
        if (i < 3)
            y += heights[i] + gaps[i];
    }
    const int rowY = h - 57 - 32;
    boxes[5] = { 103, rowY, 61, 32 };
    boxes[6] = { boxes[5].getRight() + 34, rowY, 124, 32 };
    boxes[7] = { boxes[6].getRight() + 21, rowY, 133, 32 };

    for (int i = 0; i < functions; ++i)
        boxLabels[(size_t) i].setBounds(boxes[(size_t) i]);
    const auto twoLines = [](juce::Rectangle<int> box, juce::Label& first, juce::Label& second) {
        first.setBounds(box.removeFromTop(box.getHeight() / 2));
        second.setBounds(box);
    };
    twoLines(boxes[0], boxLabels[0], shortcutLabel);
    twoLines(boxes[1], boxLabels[1], escLabel);
    twoLines(boxes[3], boxLabels[3], whiteLabel);

    programs.setBounds(juce::Rectangle<int>(136, 22).withCentre({ w - 122, h - 39 }));
    modeLabel.setBounds(programs.getX() - 50, programs.getBounds().getCentreY() - 7, 50, 15);
}

PresentInfoPopup::PresentInfoPopup(Property_Base<bool>& accessible, sigslot::signal_st<bool>& showSignal,
                                   SvSyncTypes::MiscSystem& misc)
    : juce::DialogWindow({}, juce::Colour(0x00000000), false, false), pagesAccessible(accessible),
      content(misc, showSignal), closeSignal(showSignal)
{
    setOpaque(false);
    // Shown, it holds the keyboard focus, so that Escape reaches it.
    setWantsKeyboardFocus(true);
    setTitleBarHeight(0);
    setResizable(false, false);
    setDropShadowEnabled(false);
    // A screen reader names the window by its title.
    setTitle(content.title.getText());
    Component::addAndMakeVisible(content);
    showLink = showRequest.connect([this](bool shown) { SetShown(shown); });
}

void PresentInfoPopup::SetShown(bool shown)
{
    pagesAccessible.set(! shown);
    setVisible(shown);
    if (shown && isShowing())
        grabKeyboardFocus();
}

bool PresentInfoPopup::escapeKeyPressed()
{
    if (! isVisible())
        return false;
    closeSignal(false);
    return true;
}

void PresentInfoPopup::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black.withAlpha((juce::uint8) 0x80));
}

void PresentInfoPopup::resized()
{
    content.setBounds(juce::Rectangle<int>(703, 500).withCentre(getLocalBounds().getCentre()));
}
