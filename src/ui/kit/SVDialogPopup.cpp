#include "ui/kit/SVDialogPopup.h"

#include "ui/kit/Palette.h"

SVDialogPopup::SVDialogPopup(DialogLayout layout, Property_Base<bool>& flag)
    : juce::DialogWindow({}, paletteColour(3), true, false, 1.0f), ownerFlag(flag)
{
    content = std::make_unique<SVDialogComponent>(layout, showSignal, textsChangedSignal);
    // No title bar and no close button over the area it blocks: the box's buttons and Escape
    // close it.
    setTitleBarButtonsRequired(0, false);
    setTitleBarHeight(0);
    setOpaque(false);
    setResizable(false, false);
    setContentNonOwned(content.get(), false);
    // On the desktop once it is see-through: a window made before setOpaque(false) is made again.
    juce::TopLevelWindow::addToDesktop();

    connections.emplace_back(showSignal.connect([this](bool show) {
        ownerFlag.set(! show);
        setVisible(show);
    }));
    connections.emplace_back(textsChangedSignal.connect([this] {
        setDescription(content->title + " " + content->message);
    }));
}

SVDialogPopup::~SVDialogPopup()
{
    connections.clear();
    clearContentComponent();
    content.reset();
}

void SVDialogPopup::closeButtonPressed()
{
}

bool SVDialogPopup::escapeKeyPressed()
{
    if (! isVisible())
        return false;
    showSignal(false);
    return true;
}

void SVDialogPopup::paint(juce::Graphics& g)
{
    g.fillAll(paletteColour(0).withAlpha((juce::uint8) 0x80));
}

void SVDialogPopup::resized()
{
    // The window lays its content over the whole of it first; the box keeps its own size.
    juce::DialogWindow::resized();
    if (content != nullptr)
        content->setBounds(SVDialogComponent::boxSize(content->layout).withCentre({ getWidth() / 2, getHeight() / 2 }));
}
