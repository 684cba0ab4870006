/*
 * Shows and edits an effect pad's trigger mode and input, and lets the user pick one of six
 * effects. SetPad moves the listeners to the selected pad and its shared effect set, then calls
 * the same valueChanged methods that later changes use, so the lights have one path. Clicks on
 * mode and input write to the pad asynchronously, and the lights follow the property, not the
 * click. The base resized places the mode buttons and leaves `contentArea`, from which each
 * device's page lays out the rest.
 */
#include "ui/console/pads/PadsFXPage.h"

#include "ui/console/pads/PadArtwork.h"
#include "ui/console/pads/PadEffectsLookup.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

using TriggerMode = SvSyncTypes::Pad::TriggerMode;

namespace {

struct FxButtonLook
{
    const char* name;
    const char* artwork;
    int width, height;
};

// The order is a contract: the index is also cast to EffectType on a click and picks the on-switch
// in onProperty, and the grid puts the first three in the upper row. Reorder all of them together.
constexpr FxButtonLook fxButtonLooks[6] = {
    { "Reverb", "effect-reverb.svg", 33, 26 },     { "Echo", "effect-echo.svg", 31, 23 },
    { "Megaphone", "effect-megaphone.svg", 24, 21 }, { "Robot", "effect-robot.svg", 27, 29 },
    { "Disguise", "effect-disguise.svg", 33, 22 }, { "Pitch", "effect-pitch.svg", 31, 21 },
};

} // namespace

PadsFXPage::PadsFXPage(SvSyncTypes::SoundPads& pads, Property_Base<int>& selected, Property_Base<EffectType>& type,
                       SyncMultiClient& c)
    : client(c), soundPads(pads), selectedPad(selected), effectType(type)
{
    // The buttons must exist before the loop below dereferences them.
    for (auto& button : effectButtons)
        button = std::make_unique<DeviceConfigButton>();
    setOpaque(false);
    for (auto* b : { &momentaryButton, &latchingButton })
    {
        b->addListener(this);
        addAndMakeVisible(*b);
    }
    for (int i = 0; i < 6; ++i)
    {
        const auto& look = fxButtonLooks[i];
        InitEffectTypeButton(*this, *effectButtons[(size_t) i], padArtwork(look.artwork), juce::translate(look.name), true,
                             look.width, look.height);
    }
    for (int i = 0; i < 6; ++i)
    {
        auto& caption = captions[(size_t) i];
        caption.setOpaque(false);
        caption.setEditable(false, false, false);
        caption.setWantsKeyboardFocus(false);
        caption.setAccessible(false);
        caption.setInterceptsMouseClicks(false, false);
        caption.setColour(juce::Label::textColourId, paletteColour(64));
        caption.setJustificationType(juce::Justification::centred);
        caption.setText(juce::translate(fxButtonLooks[i].name), juce::dontSendNotification);
        addAndMakeVisible(caption);
        caption.setFont(makeAppFont(0, 13.5f));
    }
    // Comes after the buttons are made, since SetPad lights them at once.
    selection = selectedPad.changed.connect([this](int index) { SetPad(index); });
    SetPad(selectedPad.get());
}

// The selection is cut off first so that SetPad cannot run again. The pad and the effect set are
// shared objects that may outlive the page, so its listeners have to come off both.
PadsFXPage::~PadsFXPage()
{
    selection.disconnect();
    if (pad != nullptr)
    {
        pad->padEffectTriggerMode.removeListener(this);
        pad->padEffectInput.removeListener(this);
    }
    DisconnectEffects();
}

void PadsFXPage::InitEffectTypeButton(PadsFXPage& page, DeviceConfigButton& button, std::unique_ptr<juce::Drawable> icon,
                                      const juce::String& name, bool visible, int iconWidth, int iconHeight)
{
    button.activeColour = paletteColour(104);
    button.repaint();
    button.inactiveColour = paletteColour(2);
    button.repaint();
    button.icon = std::move(icon);
    button.iconSize = { (float) iconWidth, (float) iconHeight };
    // The icon and its size are assigned as plain members, so the button is told by hand to lay
    // itself out again.
    button.resized();
    button.setDescription(name);
    button.addListener(&page);
    page.addChildComponent(button);
    button.setVisible(visible);
}

// Buttons 0 to 2 stand for their own value; every button from 3 on stands for value 3. So value 1
// lights button 1 alone, and value 3 lights button 3 and any after it. This mirrors the cap that
// the click handler puts on the index.
bool PadsFXPage::inputLit(int button, int value)
{
    return button < 3 ? value == button : value == 3;
}

// Needs a bound set, since `effects` is dereferenced unchecked. The cases follow the order of
// fxButtonLooks, and index 5 falls to the default.
SyncPropertyBase<bool>& PadsFXPage::onProperty(int i) const
{
    auto& p = *effects;
    switch (i)
    {
        case 0: return p.reverb.reverbOn;
        case 1: return p.echo.echoOn;
        case 2: return p.distortion.distortionOn;
        case 3: return p.robot.robotOn;
        case 4: return p.voiceDisguise.voiceDisguiseOn;
        default: return p.pitchShift.pitchShiftOn;
    }
}

void PadsFXPage::SetPad(int index)
{
    if (pad != nullptr)
    {
        pad->padEffectTriggerMode.removeListener(this);
        pad->padEffectInput.removeListener(this);
        pad.reset();
    }
    // An index of -1 means that no pad is selected; findPadEffects below then returns null as
    // well.
    if (index != -1)
    {
        pad = soundPads.get(index);
        if (pad != nullptr)
        {
            pad->padEffectTriggerMode.addListener(this);
            pad->padEffectInput.addListener(this);
            // Adding a listener does not report the present values, so they are pulled here.
            UpdateTriggerMode();
            valueChanged(pad->padEffectInput);
        }
    }
    DisconnectEffects();
    effects = findPadEffects(client, index);
    if (effects != nullptr)
    {
        for (int i = 0; i < 6; ++i)
            onProperty(i).addListener(this);
        for (int i = 0; i < 6; ++i)
            valueChanged(onProperty(i));
    }
}

void PadsFXPage::DisconnectEffects()
{
    if (effects == nullptr)
        return;
    // The listeners come off while the set is still held. Other editors may keep the same set
    // alive, and it would otherwise go on calling this page.
    for (int i = 0; i < 6; ++i)
        onProperty(i).removeListener(this);
    effects.reset();
}

void PadsFXPage::UpdateTriggerMode()
{
    if (selectedPad.get() == -1 || pad == nullptr)
        return;
    const auto mode = pad->padEffectTriggerMode.get();
    // Any mode other than these two leaves both buttons unlit.
    momentaryButton.selected = mode == TriggerMode::Momentary;
    latchingButton.selected = mode == TriggerMode::Latching;
    for (auto* b : { &momentaryButton, &latchingButton })
    {
        b->label.setColour(juce::Label::textColourId, b->selected ? paletteColour(65) : paletteColour(64));
        b->repaint();
    }
    repaint();
}

void PadsFXPage::valueChanged(SyncPropertyBase<TriggerMode>&)
{
    UpdateTriggerMode();
}

// All six on-switches report here, so the sender is told apart by its address. SetPad calls this
// directly as well, to show the first state.
void PadsFXPage::valueChanged(SyncPropertyBase<bool>& p)
{
    if (effects == nullptr)
        return;
    for (int i = 0; i < 6; ++i)
        if (&p == &onProperty(i))
        {
            effectButtons[(size_t) i]->active = p.get();
            effectButtons[(size_t) i]->repaint();
        }
}

void PadsFXPage::valueChanged(SyncPropertyBase<int>& p)
{
    if (pad == nullptr || &p != &pad->padEffectInput)
        return;
    const int v = p.get();
    for (int i = 0; i < inputButtons.size(); ++i)
    {
        // The list is filled outside the base constructor, so the first call from SetPad finds it
        // empty and lights nothing.
        inputButtons[i]->active = inputLit(i, v);
        inputButtons[i]->repaint();
    }
}

// JUCE calls this when children are added or removed, which lights input buttons that joined the
// list after the pad was bound. It also runs while the constructor adds the first children, when
// `pad` is still null.
void PadsFXPage::childrenChanged()
{
    if (pad != nullptr)
        valueChanged(pad->padEffectInput);
}

void PadsFXPage::buttonClicked(juce::Button* b)
{
    if (selectedPad.get() == -1 || pad == nullptr)
        return;
    if (b == &momentaryButton || b == &latchingButton)
    {
        const auto mode = b == &momentaryButton ? TriggerMode::Momentary : TriggerMode::Latching;
        // Clicking the mode that is already set sends nothing to the console.
        if (pad->padEffectTriggerMode.get() != mode)
            pad->padEffectTriggerMode.setAsync(mode);
        return;
    }
    // Picks which effect is shown for editing and does not switch it on or off; the button's light
    // shows the on-switch, not this choice.
    for (int i = 0; i < 6; ++i)
        if (b == effectButtons[(size_t) i].get())
            effectType.set((EffectType) i);
}

void PadsFXPageBravixTamlo::buttonClicked(juce::Button* b)
{
    PadsFXPage::buttonClicked(b);
    if (pad == nullptr)
        return;
    // The effect buttons have the same class but are not in this list, so they give -1 here and
    // were dealt with by the base call.
    const int i = inputButtons.indexOf(dynamic_cast<DeviceConfigButton*>(b));
    // Indexes above 3 are written as 3, the value for which inputLit lights all those buttons.
    if (i >= 0)
        pad->padEffectInput.setAsync(std::min(i, 3));
}

void PadsFXPage::paint(juce::Graphics& g)
{
    g.setColour(paletteColour(138).withAlpha((juce::uint8) 0x80));
    g.fillRoundedRectangle(panel.toFloat(), 4.0f);
}

void PadsFXPageBravixTamlo::paint(juce::Graphics& g)
{
    g.setColour(paletteColour(138));
    // Drawn before the base paints the translucent panel, so the panel lies on top wherever the
    // two meet.
    g.fillRect(separator);
    PadsFXPage::paint(g);
}

// The momentary button is placed from the right and gets its width first; the latching one takes
// what is left. At width 600 both are 280 wide, at x 302 and 18. At width 400 the momentary button
// keeps 280 and the latching one shrinks to 84. The rest of the height becomes `contentArea`,
// which the derived layouts read.
void PadsFXPage::resized()
{
    const int W = getWidth(), H = getHeight();
    const int rowY = std::min(H, 28);
    const int rowH = std::max(0, std::min(H - 28, 46));
    const int I = std::max(0, W - 36);
    const int momentaryW = std::min(I, 280);
    momentaryButton.setBounds(18 + I - momentaryW, rowY, momentaryW, rowH);
    latchingButton.setBounds(18, rowY, std::min(I - momentaryW, 280), rowH);
    contentArea = { 0, rowY + rowH, W, H - (rowY + rowH) };
}

// Takes 56 off the top and 80 off the bottom, then splits the rest into two rows of three. In a
// 600 x 300 area at the origin that leaves 164, so each row is 82 high: a 62 button over a 20
// caption. The columns start at x 118 and are 121, 121 and 122 wide.
void PadsFXPage::LayoutEffectGrid(juce::Rectangle<int> area)
{
    const int x = area.getX(), w = area.getWidth();
    int y = area.getY(), h = area.getHeight();
    const int sepH = std::min(h, 2);
    const int sepInset = (w - 420) / 2;
    separator = { x + sepInset, y, w - 2 * sepInset, sepH };
    const int top = std::min(h, 56);
    y += top;
    h -= top;
    h -= std::min(h, 80);
    const int g = h;
    const int gInset = (w - 363) / 2;
    // Taking the inset off twice keeps the grid centred; an odd pixel goes to the width, so 363
    // becomes 364 at width 600.
    const int gx = x + gInset, gw = w - 2 * gInset;
    const int t = gw / 3;
    const int columnX[3] = { gx, gx + t, gx + 2 * t };
    const int columnW[3] = { t, t, gw - 2 * t };
    const int y1 = y, hh = g / 2;
    const int upperButtonH = std::min(hh, 62);
    const int upperCaptionH = std::max(0, std::min(hh - upperButtonH, 20));
    const int y2 = y1 + hh, lh = g - hh;
    // When height is short the lower row serves its caption first, while the upper row serves its
    // button first.
    const int lowerCaptionH = std::min(lh, 20);
    const int lowerButtonH = std::max(0, std::min(lh - lowerCaptionH, 62));
    for (int c = 0; c < 3; ++c)
    {
        effectButtons[(size_t) c]->setBounds(columnX[c], y1, columnW[c], upperButtonH);
        captions[(size_t) c].setBounds(columnX[c], y1 + upperButtonH, columnW[c], upperCaptionH);
        captions[(size_t) c + 3].setBounds(columnX[c], y2 + lh - lowerCaptionH, columnW[c], lowerCaptionH);
        effectButtons[(size_t) c + 3]->setBounds(columnX[c], y2 + lh - lowerCaptionH - lowerButtonH, columnW[c],
                                                 lowerButtonH);
    }
    const int m = std::min(lh, 25);
    // The panel backs the lower row, starting 15 below the row's top once the row is at least 25
    // high, and always reaching 10 past its bottom.
    panel = { gx, y2 + m - 10, gw, lh - m + 20 };
}

// Splits a centred strip 484 wide into `cells` equal cells and centres a 62 x 62 button in each,
// from `firstCell` on. At width 600 with four cells the strip starts at x 58, each cell is 121
// wide and a button in cell 0 sits at x 87.
void PadsFXPageBravixTamlo::layOut(int cells, int firstCell)
{
    // Must run first, because it computes the `contentArea` used below.
    PadsFXPage::resized();
    const int W = getWidth();
    if (W <= 0 || contentArea.getHeight() <= 0)
        return;
    const int rowH = std::min(contentArea.getHeight(), 145);
    const int x0 = (W - 484) / 2;
    const int R = W - 2 * x0;
    // The check avoids a division by zero while there are no input buttons.
    const int cell = cells > 0 ? R / cells : 0;
    for (int i = 0; i < inputButtons.size(); ++i)
        inputButtons[i]->setBounds(x0 + (firstCell + i) * cell + (cell - 62) / 2, contentArea.getY() + (rowH - 62) / 2, 62, 62);
    LayoutEffectGrid(contentArea.withTrimmedTop(rowH));
}

void PadsFXPageBravix::resized()
{
    layOut(inputButtons.size(), 0);
}

// Twice as many cells as buttons, starting at the second cell. Two buttons would take the middle
// two of four cells.
void PadsFXPageTamlo::resized()
{
    layOut(2 * inputButtons.size(), 1);
}

// Places the effects alone, in the middle 85 percent of the content height. A content height of
// 400 gives 340; less 56 above and 80 below, 204 remain, so each row has 102 for an 82 button and
// a 20 caption.
void PadsFXPageVocalo::resized()
{
    PadsFXPage::resized();
    const int W = getWidth(), C = contentArea.getHeight();
    if (W <= 0 || C <= 0)
        return;
    const int f = (int) ((float) C * 0.85f);
    int y = contentArea.getY() + (C - f) / 2;
    int h = f;
    const int top = std::min(h, 56);
    y += top;
    h -= top;
    h -= std::min(h, 80);
    const int g = h;
    const int half = g / 2;
    // The three columns touch and add up to 400, the panel's width; the last one is a pixel wider
    // for that.
    const int columnX[3] = { W / 2 - 200, W / 2 - 67, W / 2 + 66 };
    const int columnW[3] = { 133, 133, 134 };
    const int upperButtonH = std::min(half, 82);
    const int upperCaptionH = std::max(0, std::min(half - upperButtonH, 20));
    const int y2 = y + half;
    const int lowerCaptionH = std::min(half, 20);
    const int lowerButtonH = std::max(0, std::min(half - lowerCaptionH, 82));
    for (int c = 0; c < 3; ++c)
    {
        effectButtons[(size_t) c]->setBounds(columnX[c], y, columnW[c], upperButtonH);
        captions[(size_t) c].setBounds(columnX[c], y + upperButtonH, columnW[c], upperCaptionH);
        captions[(size_t) c + 3].setBounds(columnX[c], y2 + half - lowerCaptionH, columnW[c], lowerCaptionH);
        effectButtons[(size_t) c + 3]->setBounds(columnX[c], y2 + half - lowerCaptionH - lowerButtonH, columnW[c],
                                                 lowerButtonH);
    }
    const int m = std::min(half, 25);
    panel = { W / 2 - 200, y2 + m - 10, 400, half - m + 20 };
    separator = {};
}
