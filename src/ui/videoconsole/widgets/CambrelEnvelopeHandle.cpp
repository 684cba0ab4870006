/*
 * Holding the handle down keeps the shared hold flag true until release. Painting puts a 2-pixel
 * bar on one side and an 8-pixel-high tab beside it. A drag does not move the handle here: a mouse
 * listener has to.
 */
#include "ui/videoconsole/widgets/CambrelEnvelopeHandle.h"

CambrelEnvelopeHandle::CambrelEnvelopeHandle(Property_Base<bool>& h, int j, juce::Colour c) : hold(h), justification(j), colour(c)
{
    setBounds(getX(), getY(), 8, 17);
    setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
}

CambrelEnvelopeHandle::~CambrelEnvelopeHandle() = default;

void CambrelEnvelopeHandle::mouseDown(const juce::MouseEvent&) { hold.set(true); }
void CambrelEnvelopeHandle::mouseUp(const juce::MouseEvent&) { hold.set(false); }

void CambrelEnvelopeHandle::paint(juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    g.setColour(colour);
    const bool left = barOnLeft();
    g.fillRect(left ? 0 : W - 2, 0, juce::jmin(W, 2), H);
    const bool top = (justification & juce::Justification::top) != 0;
    const int tab = juce::jmin(H, 8);
    g.fillRect(left ? 2 : 0, top ? 0 : H - tab, W - 2, tab);
}
