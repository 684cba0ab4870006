/*
 * Draws one pad of the grid and takes sound files dropped on it. Property changes on the shared
 * pad arrive through the valueChanged overloads, which rebuild the cached icon and name or just
 * request a repaint. Boxes are worked out in resized and read in paintButton, so whatever alters
 * the icon, type or drag state has to run the layout again. While a file hovers, dragOver switches
 * both layout and painting to a plain tile with the file name. A null pad is valid and stands for
 * an empty slot; presentation buttons take text and artwork from fixed tables instead.
 */
#include "ui/console/pads/PadButton.h"

#include "core/DeviceText.h"
#include "ui/console/pads/PadArtwork.h"
#include "ui/console/pads/PadDrops.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

#include <cmath>

namespace {

using PadType = SvSyncTypes::Pad::PadTypeIds;

// Runs parallel to presentationArtwork: entry n of one belongs to entry n of the other. Both are
// read with index % 4, so pad 5 shows "Blank Slide (White)" with its matching icon.
const char* const presentationTexts[] { "Start Presentation", "Blank Slide (White)", "Close Presentation",
                                        "Blank Slide (Black)" };
const char* const presentationArtwork[] { "presentation-start.svg", "presentation-white.svg",
                                          "presentation-close.svg", "presentation-black.svg" };

} // namespace

juce::Colour PadButton::padColour(int colourIndex)
{
    static const juce::uint32 colours[] { 0xffdd1919, 0xffff7a00, 0xffffb800, 0xffffe600, 0xff7ecc00, 0xff00b800,
                                          0xff00daa6, 0xff00cbf8, 0xff0047ff, 0xff7000ff, 0xffad00ff, 0xffff00e5 };
    // The bound repeats the table's length, and colourOfIndex wraps by the same 12; all three must
    // change together. Callers pass -1 for a null pad and rely on getting the transparent colour
    // back.
    return colourIndex >= 0 && colourIndex < 12 ? juce::Colour(colours[colourIndex]) : juce::Colour();
}

PadButton::PadButton(std::shared_ptr<SvSyncTypes::Pad> p, Property_Base<int>& selected,
                     sigslot::signal_st<juce::String>& nameChanged, sigslot::signal_st<int>& colourChanged, Session& s,
                     Property_Base<BaseSessionInfo::UID>& device, juce::AudioFormatManager& f,
                     sigslot::signal_st<std::pair<int, juce::String>>& dropped, Property_Base<bool>& dropsEnabled,
                     Property_Base<int>& importIndex, int i, bool presentationFlag)
    : juce::Button({}), pad(std::move(p)), index(i), presentation(presentationFlag), selectedPad(selected),
      padNameChanged(nameChanged), padColourChanged(colourChanged), session(s), currentDevice(device), formats(f),
      soundDropped(dropped), fileDropEnabled(dropsEnabled), importPadIndex(importIndex)
{
    setAlpha(pad == nullptr ? 0.5f : 1.0f);
    if (pad != nullptr)
    {
        pad->padName.addListener(this);
        pad->padColourIndex.addListener(this);
        pad->padType.addListener(this);
        pad->padActive.addListener(this);
        pad->padProgress.addListener(this);
    }
    // UpdateIcon already runs resized, before dragFont is set. That works because dragOver starts
    // false and the font is measured only in the drag layout.
    UpdateIcon();
    UpdateName();
    dragFont = makeAppFont(0, 1.0f).withPointHeight(12.0f);
    dragConnection = dragOver.changed.connect([this](bool v) { OnDragOverChanged(v); });
    resized();
    repaint();
}

PadButton::~PadButton()
{
    // The pad is shared and can outlive this button, so each listener added in the constructor
    // must be removed here, or the pad would call a destroyed object.
    if (pad != nullptr)
    {
        pad->padName.removeListener(this);
        pad->padColourIndex.removeListener(this);
        pad->padType.removeListener(this);
        pad->padActive.removeListener(this);
        pad->padProgress.removeListener(this);
    }
    pad.reset();
}

PadType PadButton::type() const
{
    return pad == nullptr ? PadType::None : pad->padType.get();
}

void PadButton::UpdateIcon()
{
    const auto c = padColour(pad == nullptr ? -1 : pad->padColourIndex.get());
    std::unique_ptr<juce::Drawable> next;
    if (presentation)
    {
        // A negative index leaves the icon null, which paintButton checks for.
        if (index >= 0)
            next = padArtwork(presentationArtwork[index % 4]);
    }
    else
    {
        const auto black = paletteColour(0);
        switch (type())
        {
            case PadType::None: next = padArtwork("pad-plus.svg", paletteColour(1), paletteColour(70)); break;
            case PadType::Sound: next = padArtwork("pad-sound.svg", black, c); break;
            case PadType::Effect: next = padArtwork("pad-effect.svg", black, c); break;
            case PadType::Mixer: next = padArtwork("pad-mixer.svg", black, c); break;
            case PadType::Trigger: next = padArtwork("pad-midi.svg", black, c); break;
            default: break;
        }
    }
    icon = std::move(next);
    resized();
    repaint();
}

void PadButton::UpdateName()
{
    // Presentation buttons return before the signal, so their fixed captions never go out as pad
    // names.
    if (presentation)
    {
        nameText = index >= 0 ? juce::translate(presentationTexts[index % 4]) : juce::String();
        setDescription(nameText);
        return;
    }
    nameText = pad == nullptr ? juce::String() : oneLineText(pad->padName.get()).replaceCharacter('_', ' ');
    padNameChanged(nameText);
    setDescription(juce::translate("Sound Pad ") + nameText);
    repaint();
}

void PadButton::valueChanged(SyncPropertyBase<juce::String>& p)
{
    // One overload serves every property of its value type, so the sender is identified by
    // address.
    if (pad != nullptr && &p == &pad->padName)
        UpdateName();
}

void PadButton::valueChanged(SyncPropertyBase<int>& p)
{
    if (pad == nullptr || &p != &pad->padColourIndex)
        return;
    UpdateIcon();
    // Only the selected pad reports its colour; a change on another pad just redraws its own icon.
    if (selectedPad.get() == pad->padIdx.get())
        padColourChanged(pad->padColourIndex.get());
}

void PadButton::valueChanged(SyncPropertyBase<PadType>& p)
{
    if (pad == nullptr || &p != &pad->padType)
        return;
    // Keep the pad alive through the writes below: a listener may rebuild the grid.
    auto keep = pad;
    // The default colour follows the pad's position: pad 14 gets colour 2.
    keep->padColourIndex.setAsync(colourOfIndex(keep->padIdx.get()));
    UpdateIcon();
    padColourChanged(keep->padColourIndex.get());
    if (keep->padType.get() == PadType::Effect)
        keep->padActive.set(true);
    resized();
    repaint();
}

void PadButton::valueChanged(SyncPropertyBase<bool>&)
{
    repaint();
}

void PadButton::valueChanged(SyncPropertyBase<double>&)
{
    repaint();
}

void PadButton::OnDragOverChanged(bool)
{
    // Layout has separate drag and normal branches, so boxes for the new state must be computed
    // before the repaint.
    resized();
    repaint();
}

bool PadButton::isInterestedInFileDrag(const juce::StringArray& files)
{
    return acceptsPadSound(files, fileDropEnabled.get(), session, currentDevice.get(), formats) && ! presentation;
}

void PadButton::fileDragEnter(const juce::StringArray& files, int, int)
{
    draggedFileName = draggedName(files);
    dragOver.set(true);
}

void PadButton::fileDragExit(const juce::StringArray&)
{
    draggedFileName = {};
    dragOver.set(false);
}

void PadButton::filesDropped(const juce::StringArray& files, int, int)
{
    // JUCE may not call fileDragExit after a drop, so the drag state has to be ended here as well.
    dragOver.set(false);
    importPadIndex.set(index);
    if (files.isEmpty())
        return;
    // An active pad is switched off before its new sound is announced.
    if (pad != nullptr && pad->padActive.get())
        pad->padActive.set(false);
    // Only the first of several dropped files is used.
    soundDropped(std::make_pair(index, files[0]));
}

void PadButton::resized()
{
    const int w = getWidth(), h = getHeight();
    if (dragOver.get())
    {
        const int fh = (int) dragFont.getHeight();
        dragTextBox = { w / 2 - (w - 6) / 2, h / 2 - fh / 2, w - 6, fh };
        return;
    }
    // With a height of 100 the icon is 33 square; a Trigger widens it by 2 * 11 to 55. Assigned
    // pads then move up 10 to leave room for the name, giving y = 50 - 16 - 10 = 24.
    int iw = (int) (h * 0.335), ih = iw;
    const auto t = type();
    if (pad != nullptr && t == PadType::Trigger)
        iw += 2 * (int) (iw * 0.335);
    int y = h / 2 - ih / 2;
    if (pad != nullptr && t != PadType::None)
        y -= 10;
    iconBox = { w / 2 - iw / 2, y, iw, ih };
    // The name box starts 45 pixels above the foot; the limits keep its size from going negative
    // on a tiny button.
    nameBox = { 10, h - juce::jmin(h, 45), juce::jmax(w - 20, 0), juce::jmin(h, 25) };
}

void PadButton::paintButton(juce::Graphics& g, bool, bool down)
{
    const auto tile = getLocalBounds().toFloat();
    if (dragOver.get())
    {
        g.setColour(paletteColour(71).brighter(0.4f));
        g.fillRoundedRectangle(tile, 4.0f);
        g.setFont(dragFont);
        g.setColour(paletteColour(64));
        g.drawText(draggedFileName, dragTextBox, juce::Justification::centred, true);
        return;
    }
    const bool active = pad != nullptr && pad->padActive.get();
    const auto c = padColour(pad == nullptr ? -1 : pad->padColourIndex.get());
    const auto base = paletteColour(71).withAlpha((juce::uint8) 0x80);
    g.setColour(down ? base.darker(0.4f) : base);
    g.fillRoundedRectangle(tile, 4.0f);
    const auto h = (float) getHeight();
    g.setGradientFill(active ? juce::ColourGradient(c, 0, 0, c.darker(0.6f), 0, h, false)
                             : juce::ColourGradient(paletteColour(120), 0, 0, paletteColour(51), 0, h, false));
    g.fillRoundedRectangle(tile, 4.0f);

    const auto centre = iconBox.toFloat().getCentre();
    const bool soundPlaying = active && type() == PadType::Sound;
    if (active)
    {
        const float d = (float) (int) (0.5777778 * getWidth());
        g.setColour(paletteColour(128));
        g.fillEllipse(juce::Rectangle<float>(d, d).withCentre(centre));
        const double start = pad->padEnvStart.get(), stop = pad->padEnvStop.get();
        // Equal envelope points would divide by zero, so no pie is drawn then. With start 0.2,
        // stop 0.8 and progress 0.5, remaining is 0.5; progress outside the envelope is clamped.
        if (soundPlaying && stop != start)
        {
            const double remaining = juce::jlimit(0.0, 1.0, 1.0 - (pad->padProgress.get() - start) / (stop - start));
            const float pd = (float) (int) (0.4814815 * getWidth());
            if (remaining > 0.0)
            {
                juce::Path pie;
                // The negative angle sweeps anticlockwise from the top, so the played part opens
                // clockwise: at 0.5 the left half is left.
                pie.addPieSegment(juce::Rectangle<float>(pd, pd).withCentre(centre), 0.0f,
                                  (float) (-juce::MathConstants<double>::twoPi * remaining), 0.0f);
                g.setGradientFill(juce::ColourGradient(c, 0, (float) iconBox.getY(), c.darker(0.6f), 0,
                                                       (float) iconBox.getBottom(), false));
                g.fillPath(pie);
            }
        }
    }
    if (icon != nullptr)
    {
        if (presentation)
            icon->drawWithin(g,
                             juce::Rectangle<float>((float) (iconBox.getX() + (iconBox.getWidth() - 52) / 2),
                                                    (float) (iconBox.getY() - 5 + (iconBox.getHeight() - 43) / 2), 52, 43),
                             juce::RectanglePlacement::centred, 1.0f);
        else if (! soundPlaying)
            icon->drawWithin(g, iconBox.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
    if (nameText.isNotEmpty())
    {
        juce::Colour colour;
        if (presentation)
            colour = paletteColour(64);
        else
        {
            if (active)
            {
                const auto r = c.getFloatRed(), gr = c.getFloatGreen(), b = c.getFloatBlue();
                // Weighted brightness picks the text colour. Yellow 0xffffe600 gives about 0.90
                // and takes entry 65; amber 0xffffb800 gives about 0.78 and keeps entry 64.
                colour = std::sqrt(0.241f * r * r + 0.691f * gr * gr + 0.068f * b * b) > 0.85f ? paletteColour(65)
                                                                                             : paletteColour(64);
            }
            else
                colour = pad != nullptr ? paletteColour(64) : paletteColour(70);
            if (down)
                colour = colour.darker(0.4f);
        }
        auto box = nameBox;
        if (active)
            box.translate(0, 10);
        if (presentation)
            box.setHeight(box.getHeight() + 20);
        // (Both together would reach 10 pixels below the tile: an active presentation pad's two
        // lines ran out of its foot.)
        box = box.getIntersection(getLocalBounds());
        g.setColour(colour);
        g.setFont(makeAppFont(0, 1.0f).withPointHeight(12.0f));
        g.drawFittedText(nameText, box, juce::Justification::centred, 2, 1.0f);
    }
    // Drawn last so the veil dims icon and name too. This class does not listen to selectedPad, so
    // a repaint must be requested from outside when the selection moves.
    if (! presentation && index != selectedPad.get())
    {
        g.setColour(paletteColour(0).withAlpha((juce::uint8) 0x66));
        g.fillRoundedRectangle(tile, 4.0f);
    }
}
