/*
 * Builds one row of controls per headphone output and keeps it in step with that output's type and
 * colour properties. Clicks only write to the properties or open a popup; the tiles and numbers
 * change when valueChanged runs for a property. Rows are addressed by output index throughout, so
 * the labels, picker buttons, tile columns and popup areas must stay in the same order. The colour
 * popup is one shared window, pointed at a row through pickerChannel, and the warning dialog is
 * shared by all rows too. While that dialog is shown, the `accessible` flag takes the buttons out
 * of the accessibility tree.
 */
#include "ui/console/config/HeadphonesConfig.h"

#include "platform/Announcer.h"
#include "ui/console/ConsoleSvg.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace {

// The maker's studio headphones: black, over-ear, seen from the side (never recoloured).
const char* const studioHeadphonesSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="54" height="67" viewBox="0 0 54 67">
<path d="M8 36V26a19 19 0 0 1 38 0v10" fill="none" stroke="#111111" stroke-width="5"/>
<rect x="2" y="34" width="16" height="28" rx="6" fill="#111111"/>
<rect x="36" y="34" width="16" height="28" rx="6" fill="#111111"/>
<rect x="6" y="38" width="8" height="20" rx="3" fill="#3a3a3a"/>
<rect x="40" y="38" width="8" height="20" rx="3" fill="#3a3a3a"/>
</svg>)";

// In-ear earphones with their cables, black at 80 %.
const char* const inEarSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="31" height="45" viewBox="0 0 31 45">
<g fill="#000000" fill-opacity="0.8"><circle cx="7" cy="8" r="6"/><circle cx="24" cy="8" r="6"/></g>
<g fill="none" stroke="#000000" stroke-opacity="0.8" stroke-width="2"><path d="M7 14c0 12 8 16 8.5 29"/><path d="M24 14c0 12-8 16-8.5 29"/></g>
</svg>)";

// Over-ear headphones, black at 80 %.
const char* const overEarSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="44" height="44" viewBox="0 0 44 44">
<path d="M6 28V22a16 16 0 0 1 32 0v6" fill="none" stroke="#000000" stroke-opacity="0.8" stroke-width="4"/>
<g fill="#000000" fill-opacity="0.8"><rect x="2" y="25" width="11" height="17" rx="4"/><rect x="31" y="25" width="11" height="17" rx="4"/></g>
</svg>)";

// A segmented colour ring with a white-grey-white sheen, at 30 %.
const char* const colourRingSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="28" height="28" viewBox="0 0 28 28">
<defs><linearGradient id="sheen" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#ffffff"/><stop offset="0.5" stop-color="#9a9a9a"/><stop offset="1" stop-color="#ffffff"/></linearGradient></defs>
<g opacity="0.3" fill="none" stroke-width="5">
<path d="M14 2.5A11.5 11.5 0 0 1 25.5 14" stroke="#dd1919"/>
<path d="M25.5 14A11.5 11.5 0 0 1 14 25.5" stroke="#59dd20"/>
<path d="M14 25.5A11.5 11.5 0 0 1 2.5 14" stroke="#0047ff"/>
<path d="M2.5 14A11.5 11.5 0 0 1 14 2.5" stroke="#ffe600"/>
</g>
<circle cx="14" cy="14" r="6" fill="url(#sheen)"/>
</svg>)svg";

struct TypeIcon
{
    const char* svg;
    int width, height;
};
// Gives the picture and the box it is drawn in; a type other than 0 or 1 gets the over-ear
// picture.
TypeIcon typeIcon(int type)
{
    switch (type)
    {
        case 0: return { studioHeadphonesSvg, 53, 66 };
        case 1: return { inEarSvg, 30, 44 };
        default: return { overEarSvg, 44, 43 };
    }
}

} // namespace

// Sets only the size of the icon box, since the button has no bounds yet; resized() places it. The
// face starts in the unselected colour, matching `selected`.
HeadphonesConfig::HeadphoneTypeButton::HeadphoneTypeButton(int t) : juce::Button({}), type(t)
{
    const auto art = typeIcon(type);
    icon = consoleSvg(art.svg);
    iconArea.setSize(art.width, art.height);
    topColour = bottomColour = paletteColour(119);
}

void HeadphonesConfig::HeadphoneTypeButton::resized()
{
    // Halves are taken separately in whole pixels: a 130 by 89 tile puts the 53 by 66 icon at 65 -
    // 26 = 39 and 44 - 33 = 11.
    iconArea.setPosition(getWidth() / 2 - iconArea.getWidth() / 2, getHeight() / 2 - iconArea.getHeight() / 2);
}

// The frame is the full tile in one colour with the face painted over it, 2 pixels in on each
// side. Hover and press states are ignored, so the look depends on SetSelected alone.
void HeadphonesConfig::HeadphoneTypeButton::paintButton(juce::Graphics& g, bool, bool)
{
    const int w = getWidth(), h = getHeight();
    g.setColour(paletteColour(120));
    g.fillRoundedRectangle(0.0f, 0.0f, (float) w, (float) h, 9.0f);
    g.setGradientFill(juce::ColourGradient(topColour, 0.0f, 0.0f, bottomColour, 0.0f, (float) h, false));
    g.fillRoundedRectangle(2.0f, 2.0f, (float) std::max(w - 4, 0), (float) std::max(h - 4, 0), 9.0f);
    if (icon != nullptr)
        icon->drawWithin(g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void HeadphonesConfig::HeadphoneTypeButton::SetSelected(bool on)
{
    // The vector icons arrive drawn in the selected tile's colour: an unselected tile's first
    // call recolours them too (each colour is replaced only where it is drawn).
    const auto faded = paletteColour(0).withAlpha((juce::uint8) 0xcc);
    // Recolouring looks for an exact colour, alpha included, so the two colours must be swapped in
    // matching pairs. Asking for the state the icon is already in finds nothing to replace, which
    // makes repeated calls harmless.
    if (type != 0 && icon != nullptr)
    {
        if (on)
            icon->replaceColour(paletteColour(120), faded);
        else
            icon->replaceColour(faded, paletteColour(120));
    }
    selected = on;
    if (on)
    {
        topColour = paletteColour(112);
        bottomColour = topColour.brighter(0.4f);
    }
    else
    {
        topColour = bottomColour = paletteColour(119);
    }
    repaint();
}

HeadphonesConfig::PickerButton::PickerButton() : juce::Button({})
{
    icon = consoleSvg(colourRingSvg);
}

void HeadphonesConfig::PickerButton::resized()
{
    iconArea = { (getWidth() - 27) / 2, (getHeight() - 27) / 2, 27, 27 };
}

void HeadphonesConfig::PickerButton::paintButton(juce::Graphics& g, bool, bool isDown)
{
    if (icon == nullptr)
        return;
    // The button itself stays visible and clickable at all times; only its picture fades to
    // opacity 0. It appears while the pointer is on the button, or on the row's number, for which
    // the page sets showIcon. Pressing dims it to 0.4.
    const bool shown = isMouseOver(false) || showIcon;
    icon->drawWithin(g, iconArea.toFloat(), juce::RectanglePlacement::centred, shown ? (isDown ? 0.4f : 1.0f) : 0.0f);
}

// ---------------------------------------------------------------------------------------------

HeadphonesConfig::HeadphonesConfig(SvSyncTypes::Output& o, Property_Base<bool>& a, int outputs)
    : output(o), accessible(a), numOutputs(juce::jlimit(0, 4, outputs))
{
    warningDialog = std::make_unique<SVDialogPopup>(DialogLayout::card, accessible);
    colorPopup = std::make_unique<HeadphoneColorPopup>(output, pickerChannel);

    typeCaptions[0] = juce::translate("QUOR\nPerko");
    typeCaptions[1] = juce::translate("High\nSensitivity");
    typeCaptions[2] = juce::translate("Low\nSensitivity");

    auto& content = warningDialog->getContent();
    if (auto icon = createArtworkDrawable("dialog-warning.svg"))
    {
        // The icon is recoloured before it is handed over, as the move leaves this pointer empty.
        icon->replaceColour(paletteColour(97), paletteColour(117));
        content.SetIcon(std::move(icon));
    }
    content.SetMessage(juce::translate("This will increase the headphone output. Please turn down your headphones first."));
    content.buttonCount = 1;
    content.button2->setVisible(false);
    content.button3->setVisible(false);
    content.button1->SetText(juce::translate("OK"));
    content.button1->setDescription("OK");
    content.button1->colour = paletteColour(117);
    // Lays the dialog out again now that it has one button instead of three.
    content.resized();
    addChildComponent(*warningDialog);

    // Showing the dialog clears `accessible`, whose change handler below then switches off the
    // tiles and picker buttons; showSignal(false) sets it again.
    connections.emplace_back(warningDialog->showSignal.connect([this](bool shown) { accessible.set(! shown); }));
    accessibleConnection = accessible.changed.connect([this](bool on) {
        for (auto& column : typeButtons)
            for (auto& b : column)
                b->setAccessible(on);
        for (auto& b : pickerButtons)
            b->setAccessible(on);
    });
    connections.emplace_back(hideColorPicker.connect([this] { colorPopup->setVisible(false); }));

    UpdateOutChans();
    resized();
}

HeadphonesConfig::~HeadphonesConfig()
{
    // The handlers capture this page and walk its buttons, while `accessible` belongs to someone
    // else and may outlive the page. They are cut first so that no signal reaches a page being
    // taken apart.
    accessibleConnection.disconnect();
    connections.clear();
    for (auto& h : output.headphones)
    {
        h->headphoneType.removeListener(this);
        h->headphoneColour.removeListener(this);
    }
    for (auto& b : pickerButtons)
        b->removeListener(this);
}

// Throws away the row buttons and builds them anew from the properties' current values. The
// constructor calls resized() afterwards, because new buttons have no bounds.
void HeadphonesConfig::UpdateOutChans()
{
    addChildComponent(*colorPopup);

    for (auto& b : pickerButtons)
        b->removeListener(this);
    pickerButtons.clear();
    for (auto& column : typeButtons)
        column.clear();

    for (int i = 0; i < numOutputs; ++i)
    {
        auto& record = *output.headphones[(size_t) i];
        // Removing before adding keeps a single registration per property if the rows are built
        // again.
        record.headphoneType.removeListener(this);
        record.headphoneType.addListener(this);
        record.headphoneColour.removeListener(this);
        record.headphoneColour.addListener(this);

        auto& label = channelLabels[(size_t) i];
        label.setFont(makeAppFont(0, 1.0f).withPointHeight(47.0f));
        label.setEditable(false, false, false);
        label.setColour(juce::Label::textColourId, paletteColour(64));
        label.setJustificationType(juce::Justification::centred);
        label.setText(juce::String(i + 1), juce::dontSendNotification);
        label.removeMouseListener(this);
        // JUCE sends mouse events to the component under the pointer, not to its parent. Without
        // this the page would miss moves and clicks over the number, which mouseMove and mouseDown
        // rely on.
        label.addMouseListener(this, false);
        addAndMakeVisible(label);

        const juce::String channel = "Headphones channel " + juce::String(i + 1);
        auto picker = std::make_unique<PickerButton>();
        picker->addListener(this);
        picker->setDescription(juce::translate(channel + " color picker"));
        addAndMakeVisible(*picker);
        pickerButtons.push_back(std::move(picker));

        // The click handlers keep this pointer, so the output's record must stay in place for as
        // long as the tiles exist.
        auto* type = &record.headphoneType;
        const char* const words[] = { " QUOR Perko", " High Sensitivity", " Low Sensitivity" };
        for (int k = 0; k < 3; ++k)
        {
            auto tile = std::make_unique<HeadphoneTypeButton>(k);
            if (k == 0)
                tile->onClick = [this, type] { SwitchWithWarning(type, HeadphonesType::Perko); };
            else if (k == 1)
                tile->onClick = [this, type] {
                    // Going to high sensitivity never needs the warning, so this writes directly.
                    hideColorPicker();
                    type->setAsync(HeadphonesType::HighSensitivity);
                };
            else
                tile->onClick = [this, type] { SwitchWithWarning(type, HeadphonesType::LowSensitivity); };
            // Tile number and enum value are compared as integers, so the order of the tiles must
            // follow the numeric values of HeadphonesType.
            tile->SetSelected((int) type->get() == k);
            tile->setDescription(juce::translate(channel + words[k]));
            addAndMakeVisible(*tile);
            typeButtons[(size_t) k].push_back(std::move(tile));
        }

        // The type's announcement needs the page on show, which it is not yet.
        valueChanged(record.headphoneType);
        // Runs the handler once by hand so the number starts in the output's current colour rather
        // than waiting for the next change.
        valueChanged(record.headphoneColour);
    }
}

// Matches by address, not by value, so two outputs with the same type or colour are still told
// apart. Outputs past numOutputs have no row and give -1, on which both valueChanged handlers
// return.
int HeadphonesConfig::outputOf(const void* p) const
{
    for (int i = 0; i < numOutputs; ++i)
    {
        const auto& record = *output.headphones[(size_t) i];
        if (p == &record.headphoneType || p == &record.headphoneColour)
            return i;
    }
    return -1;
}

void HeadphonesConfig::SwitchWithWarning(SyncPropertyBase<HeadphonesType>* type, HeadphonesType newType)
{
    hideColorPicker();
    // Only leaving high sensitivity for another type asks first. From type 0 to low sensitivity
    // writes at once; from high to low only stores the write in the dialog's button and shows the
    // dialog, so the property keeps its value until that function runs.
    if (newType == HeadphonesType::HighSensitivity || type->get() != HeadphonesType::HighSensitivity)
    {
        type->setAsync(newType);
        return;
    }
    warningDialog->getContent().button1Function = [type, newType] { type->setAsync(newType); };
    warningDialog->showSignal(true);
}

void HeadphonesConfig::buttonClicked(juce::Button* button)
{
    for (size_t i = 0; i < pickerButtons.size(); ++i)
    {
        if (pickerButtons[i].get() != button)
            continue;
        // The channel is set before the popup is shown because the picker reads it at each slider
        // move; a stale number would send the colour to another output. ShowColour also runs
        // before the popup appears, so it opens on the right cell.
        pickerChannel.set((int) i);
        colorPopup->setBounds(popupAreas[i]);
        resized();
        colorPopup->picker().ShowColour(output.headphones[i]->headphoneColour.get());
        colorPopup->setVisible(true);
        return;
    }
}

void HeadphonesConfig::mouseMove(const juce::MouseEvent&)
{
    for (size_t i = 0; i < pickerButtons.size(); ++i)
        pickerButtons[i]->showIcon = channelLabels[i].isMouseOver(false);
    for (auto& b : pickerButtons)
        b->repaint();
    repaint();
}

void HeadphonesConfig::mouseDown(const juce::MouseEvent& e)
{
    if (! colorPopup->isVisible())
        return;
    // The event may come from a number label and carry that label's coordinates, while the popup's
    // bounds are in the page's. Clicks on the type tiles do not arrive here; their handlers hide
    // the popup themselves.
    const auto where = e.getEventRelativeTo(this).getPosition();
    if (! colorPopup->getBounds().contains(where))
        hideColorPicker();
}

void HeadphonesConfig::valueChanged(SyncPropertyBase<HeadphonesType>& p)
{
    const int i = outputOf(&p);
    if (i < 0)
        return;
    const int t = (int) p.get();
    // Each tile is told on or off, so a value outside 0 to 2 leaves the row with no selection. The
    // size check skips a row whose tiles are not built.
    for (int k = 0; k < 3; ++k)
        if (i < (int) typeButtons[(size_t) k].size())
            typeButtons[(size_t) k][(size_t) i]->SetSelected(t == k);
    // Speaks only while the page is on screen, which keeps changes arriving on a hidden page
    // silent.
    if (isShowing())
    {
        const char* word = t == 0 ? " QUOR Perko " : t == 1 ? " high sensitivity " : t == 2 ? " low sensitivity " : "";
        platform::announcer().announce("Headphones channel " + juce::String(i + 1) + word + " selected",
                                       platform::Announcer::Priority::medium);
    }
}

void HeadphonesConfig::valueChanged(SyncPropertyBase<juce::Colour>& p)
{
    const int i = outputOf(&p);
    if (i < 0)
        return;
    // Until the console gives the output a colour (the property's default is no colour at
    // all), its number stays white.
    const auto colour = p.get();
    // A colour that is even partly transparent counts as none and falls back to the palette
    // colour.
    channelLabels[(size_t) i].setColour(juce::Label::textColourId, colour.isOpaque() ? colour : paletteColour(64));
    repaint();
}

void HeadphonesConfig::resized()
{
    const int w = std::max(getWidth(), 0);
    int height = std::max(getHeight(), 0);
    warningDialog->setBounds(0, 0, w, height);

    const int header = std::min(height, 77);
    int rest = w;
    // Hands out width from left to right until none is left. At 574 pixels the tile columns start
    // at 138, 291 and 444 and the last ends at 574; at 300 the second tile column gets 9 pixels
    // and the third none.
    const auto takeWidth = [&rest](int wanted) {
        const int got = std::min(rest, wanted);
        rest -= got;
        return got;
    };
    std::array<int, 4> colX {}, colW {};
    colW[0] = takeWidth(138);
    colX[1] = colW[0];
    colW[1] = takeWidth(130);
    const int gap1 = takeWidth(23);
    colX[2] = colX[1] + colW[1] + gap1;
    colW[2] = takeWidth(130);
    const int gap2 = takeWidth(23);
    colX[3] = colX[2] + colW[2] + gap2;
    colW[3] = takeWidth(130);
    for (size_t k = 0; k < 3; ++k)
        captionAreas[k] = { colX[k + 1] + 10, 0, std::max(colW[k + 1] - 20, 0), header };

    int left = height - header;
    int y = header;
    // Splits the first column: with 138 pixels, half is 69 and a third is 46, so the number spans
    // 69 to 115 and the picker button 23 to 69, directly to its left.
    const int half = colW[0] / 2, third = (2 * half) / 3;
    const int p = std::min(third, colW[0] - half);
    for (int i = 0; i < numOutputs; ++i)
    {
        const int h = std::min(left, 89);
        left -= h;
        // The popup strip starts in the bottom quarter of its row and runs into the gap below. The
        // first row spans 77 to 166, so its strip starts at 77 + 89 - 22 = 144 and ends at 179.
        // Rows repeat every 109 pixels.
        popupAreas[(size_t) i] = { 0, y + h - h / 4, w, 35 };
        auto& label = channelLabels[(size_t) i];
        label.setBounds(colW[0] - half, y, std::min(half, third), h);
        // The bare number is kept from screen readers; the descriptions of the row's buttons
        // already name the channel.
        label.setAccessible(false);
        if (i < (int) pickerButtons.size())
            pickerButtons[(size_t) i]->setBounds(colW[0] - half - p, y, p, h);
        for (size_t k = 0; k < 3; ++k)
            if (i < (int) typeButtons[k].size())
                typeButtons[k][(size_t) i]->setBounds(colX[k + 1], y, colW[k + 1], h);
        y += h;
        if (i < numOutputs - 1)
        {
            const int gap = std::min(left, 20);
            left -= gap;
            y += gap;
        }
    }
    // Outputs without a row still get a defined area, just under the last row.
    for (int i = numOutputs; i < 4; ++i)
        popupAreas[(size_t) i] = { 0, y, w, 35 };
}

void HeadphonesConfig::paint(juce::Graphics& g)
{
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(16.0f));
    g.setColour(paletteColour(64));
    // Two lines are allowed because each caption holds one line break; 0.0f keeps JUCE's default
    // limit on squeezing text.
    for (size_t k = 0; k < 3; ++k)
        g.drawFittedText(typeCaptions[k], captionAreas[k], juce::Justification::centred, 2, 0.0f);
}
