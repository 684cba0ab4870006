/*
 * Turns property changes into the overlay's look: `finished` and `textOnly` announce `shown`
 * again, so one handler, ApplyVisibility, sets the visibility of the bar, the button and the
 * overlay together. The message is read at each paint.
 */
#include "ui/videoconsole/ZBLProgressOverlay.h"

#include "ui/kit/Fonts.h"
#include "ui/videoconsole/CambrelFont.h"

#include <algorithm>

ZBLProgressOverlay::ZBLProgressOverlay()
{
    progressBar.setPercentageDisplay(false);
    progressBar.setColour(juce::ProgressBar::foregroundColourId, juce::Colour(0xFFEC78FF));
    addAndMakeVisible(progressBar);

    closeButton.setButtonText(juce::translate("CLOSE"));
    closeButton.getProperties().set(fontSizeKey, 14);
    closeButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF4A4A4A));
    closeButton.onClick = [this] { shown.set(false); };
    addAndMakeVisible(closeButton);

    links.emplace_back(shown.changed.connect([this](bool v) { ApplyVisibility(v); }));
    links.emplace_back(finished.changed.connect([this](bool) {
        shown.notify();
        repaint();
    }));
    links.emplace_back(textOnly.changed.connect([this](bool) {
        shown.notify();
        repaint();
    }));
    links.emplace_back(message.changed.connect([this](const juce::String&) { repaint(); }));
    // The bar holds a reference to this value and polls it on its own timer, so storing it is
    // enough.
    links.emplace_back(progress.changed.connect([this](float v) { progressValue = v; }));
    setVisible(false);
}

ZBLProgressOverlay::~ZBLProgressOverlay() = default;

void ZBLProgressOverlay::ApplyVisibility(bool isShown)
{
    progressBar.setVisible(! finished.get() && ! textOnly.get());
    closeButton.setVisible(finished.get());
    setVisible(isShown);
}

void ZBLProgressOverlay::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xCC000000));
    g.setColour(juce::Colour(0xFFFFFFFF));
    g.setFont(makeCambrelFont(16.0f));
    // With the bar hidden the text is centred inside 80 px margins and may wrap: a height of 600
    // allows (600 - 160) / 19 = 23 lines, and never fewer than 4. Otherwise it is one line above
    // the bar.
    if (! progressBar.isVisible())
        g.drawFittedText(message.get(),
                         juce::Rectangle<int>(80, 80, std::max(getWidth() - 160, 0), std::max(getHeight() - 160, 0)),
                         juce::Justification::centred, std::max(4, (getHeight() - 160) / 19), 1.0f);
    else
        g.drawText(message.get(), progressBar.getBounds().translated(0, -21), juce::Justification::centred, true);
}

void ZBLProgressOverlay::resized()
{
    const int iw = std::max(getWidth() - 40, 0);
    const int ih = std::max(getHeight() - 40, 0);
    progressBar.setBounds(20, 20 + (ih - 5) / 2, iw, 5);
    // At height 340, ih is 300, r 280 and c 34, so the button spans y 266 to 300. With less than
    // 34 px left above the bottom 20, it is centred on what remains.
    const int r = ih - std::min(ih, 20);
    const int c = std::min(r, 34);
    closeButton.setBounds(20 + (iw - 172) / 2, 20 + r - (c + (34 - c) / 2), 172, 34);
}
