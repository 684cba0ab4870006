/*
 * Lays out and paints the update panel and its veil, and passes signals between the updater and
 * the window. The updater's progress goes into a number that the bar reads, while its start and
 * finish go on through showRequest to the window, which resets that number and shows or hides
 * itself. A click on the button goes the other way, as a posted message that ends in the updater's
 * cancelRequest. The panel holds the updater by reference, so the updater must outlive it.
 */
#include "ui/shell/TessivUpdateWindow.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"
#include "update/QuorAppUpdater.h"

#include <algorithm>

TessivUpdateComponent::UpdateButton::UpdateButton(bool q) : juce::Button({}), quiet(q)
{
    // The label covers the whole button, so it has to let clicks through; otherwise it would take
    // them and onClick would not fire.
    text.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(text);
}

void TessivUpdateComponent::UpdateButton::resized()
{
    text.setBounds(getLocalBounds());
}

void TessivUpdateComponent::UpdateButton::paintButton(juce::Graphics& g, bool, bool down)
{
    juce::Colour top, bottom;
    if (quiet)
        top = bottom = down ? juce::Colour(0x1a000000u) : juce::Colours::transparentBlack;
    else
    {
        top = down ? juce::Colour(0x66ffffffu) : juce::Colour(0xffffffffu);
        // Darkens the lower end of the gradient: 255 * 0.71428573 is 182.1, cut to 182. Alpha is
        // not scaled, so a pressed face keeps 0x66 at both ends.
        const auto scale = [](juce::uint8 v) { return (juce::uint8) (int) ((float) v * 0.71428573f); };
        bottom = juce::Colour(scale(top.getRed()), scale(top.getGreen()), scale(top.getBlue()), top.getAlpha());
    }
    g.setGradientFill(juce::ColourGradient::vertical(top, 0.0f, bottom, (float) getHeight()));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.0f);
}

TessivUpdateComponent::TessivUpdateComponent(QuorAppUpdater& u, sigslot::signal_st<bool>& request)
    : showRequest(request), updater(u), alive(std::make_shared<TessivUpdateComponent*>(this))
{
    button = std::make_unique<UpdateButton>(true);
    button->setOpaque(false);
    button->text.setText(juce::translate("Cancel"), juce::dontSendNotification);
    button->text.setFont(makeAppFont(0, 1.0f).withPointHeight(16.0f));
    button->text.setJustificationType(juce::Justification::centred);
    button->text.setColour(juce::Label::textColourId, paletteColour(64));
    button->text.setEditable(false);

    status.setText(juce::translate("Downloading..."), juce::dontSendNotification);
    status.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
    status.setJustificationType(juce::Justification::centred);
    status.setColour(juce::Label::textColourId, paletteColour(64));
    status.setEditable(false);
    addAndMakeVisible(status);

    progressBar.setPercentageDisplay(false);
    progressBar.setColour(juce::ProgressBar::backgroundColourId, juce::Colour(0xff000000u));
    progressBar.setColour(juce::ProgressBar::foregroundColourId, juce::Colour(0xff0066ffu));
    addAndMakeVisible(progressBar);

    setOpaque(false);
    // The posted message can run after the panel is gone, so it carries a weak pointer and does
    // nothing once the lock fails.
    std::weak_ptr<TessivUpdateComponent*> self = alive;
    button->onClick = [self] {
        // Emitted once the click has been handled.
        juce::MessageManager::callAsync([self] {
            if (const auto owner = self.lock())
                (*owner)->updater.cancelRequest();
        });
    };
    addAndMakeVisible(*button);

    connections.emplace_back(updater.progress.changed.connect([this](double v) { OnProgress(v); }));
    connections.emplace_back(updater.updateStarted.connect([this] { OnStarted(); }));
    connections.emplace_back(updater.updateFinished.connect([this] { OnFinished(); }));
}

TessivUpdateComponent::~TessivUpdateComponent()
{
    // A cancel message still in the queue now finds its pointer expired, and the updater's
    // signals, whose handlers capture this, are cut before the other members go.
    alive.reset();
    connections.clear();
}

void TessivUpdateComponent::paint(juce::Graphics& g)
{
    g.fillAll(paletteColour(46));
}

void TessivUpdateComponent::resized()
{
    const int W = getWidth(), H = getHeight();
    // Three bands of a third of the height, with any remainder going to the last. At 492 x 169 a
    // band is 56 high: the bar lands at (44, 72) and the button at (106, 116), ending 4 above the
    // bottom edge.
    const int t = H / 3;
    const int a = std::min(H, t);
    status.setBounds(0, 0, W, a);
    const int b = std::min(H - a, t);
    progressBar.setBounds((W - 403) / 2, a + (b - 24) / 2, 403, 24);
    button->setBounds((W - 280) / 2, a + b + (H - a - b - 49) / 2, 280, 49);
}

void TessivUpdateComponent::OnStarted()
{
    showRequest(true);
}

void TessivUpdateComponent::OnFinished()
{
    // Hides the veil before the message appears. The box is asynchronous, so the updater's signal
    // returns without waiting for the user's answer.
    showRequest(false);
    // A run that failed where the user can do something about it says so.
    if (const auto message = updater.FailureMessage(); message.isNotEmpty())
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, juce::translate("Update"),
                                               message, juce::translate("OK"), getParentComponent());
}

void TessivUpdateComponent::OnProgress(double value)
{
    // The bar holds a reference to this number and polls it on its own timer, so no repaint is
    // asked for here.
    progress = value;
}

//==============================================================================

TessivUpdateWindow::TessivUpdateWindow(QuorAppUpdater& updater)
    : juce::DialogWindow({}, juce::Colours::transparentBlack, false, false)
{
    setOpaque(false);
    setDraggable(false);
    setResizable(false, false);
    setTitleBarHeight(0);
    auto owned = std::make_unique<TessivUpdateComponent>(updater, showRequest);
    // Set before the window takes the panel over, because setContentOwned lays the window out and
    // resized() uses this pointer. The base class deletes the panel after this class's members are
    // gone, so the panel's destructor must not emit showRequest.
    panel = owned.get();
    setContentOwned(owned.release(), false);
    showConnection = showRequest.connect([this](bool shown) { OnShowRequest(shown); });
}

TessivUpdateWindow::~TessivUpdateWindow()
{
    showConnection.disconnect();
}

void TessivUpdateWindow::OnShowRequest(bool shown)
{
    // Reset on hiding as well as on showing, so a new run does not open with the last run's value.
    panel->progress = 0.0;
    setVisible(shown);
}

void TessivUpdateWindow::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0x80000000u));
}

void TessivUpdateWindow::resized()
{
    const int W = getWidth(), H = getHeight();
    // Base class calls in the constructor can lay the window out before there is a panel. In a
    // window of 1000 x 700 the panel goes to (254, 265).
    if (panel != nullptr)
        panel->setBounds((W - 492) / 2, (H - 169) / 2, 492, 169);
}

void TessivUpdateWindow::closeButtonPressed() {}
