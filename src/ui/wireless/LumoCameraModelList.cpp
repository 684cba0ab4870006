/*
 * Shows a list of model names and, as a separate component, advice text above a link. The list
 * paints from `models` and marks the row whose text equals `selectedModel`; a click stores that
 * text and enables the button it was given. The advice component looks a camera up in the table
 * and hands the address found to its Link, which decides there and then whether a click may open
 * it.
 */
#include "ui/wireless/LumoCameraModelList.h"

#include "platform/UrlLauncher.h"
#include "session/LumoCameraPresets.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

#include <cmath>

namespace {

constexpr int modelRowHeight = 23;

juce::Font regularFont(float height)
{
    return makeAppFont(0, 1.0f).withPointHeight(height);
}

} // namespace

// ---- Model list --------------------------------------------------------------------------------

LumoCameraModelList::LumoCameraModelList(const LumoCameraPresets& table, juce::Button* next)
    : cameraTable(table), nextButton(next)
{
    addAndMakeVisible(listBox);
    // (It has no caption on screen; a screen reader still names it.)
    listBox.setTitle(juce::translate("Camera Model"));
    listBox.setRowHeight(modelRowHeight);
    listBox.getViewport()->setSingleStepSizes(20, modelRowHeight);
    listBox.updateContent();
    // The list box keeps the row count it last read, so whoever changes `models` later must call
    // listBox.updateContent() for the new rows to appear.
    listBox.setModel(this);
    listBox.setColour(juce::ListBox::backgroundColourId, paletteColour(29));
    listBox.getViewport()->setScrollBarsShown(true, false, false, false);
    // JUCE calls this by itself only when the look changes, so the first colours of the scroll bar
    // have to be set here.
    lookAndFeelChanged();
}

LumoCameraModelList::~LumoCameraModelList()
{
    // The list box holds a plain pointer to this object as its model. It is cleared before the
    // members go, so that the list box cannot call back into a model being destroyed.
    listBox.setModel(nullptr);
}

int LumoCameraModelList::getNumRows()
{
    return models.size();
}

void LumoCameraModelList::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool)
{
    const auto text = models[row];
    // The mark follows the text and not the list box's own selection, so two rows with the same
    // name are marked together.
    g.setColour(text == selectedModel ? paletteColour(43) : paletteColour(29));
    g.fillRect(0, 0, width, height);
    const auto font = regularFont(14.0f);
    g.setFont(font);
    g.setColour(paletteColour(41));
    const int fontHeight = (int) font.getHeight();
    // The text never runs past the row; a longer one ends in an ellipsis.
    const int textWidth = std::min((int) std::ceil(font.getStringWidthFloat(text)), std::max(width - 10, 0));
    g.drawText(text, juce::Rectangle<int>(10, (modelRowHeight - fontHeight) / 2, textWidth, fontHeight),
               juce::Justification::centredLeft, true);
}

void LumoCameraModelList::listBoxItemClicked(int row, const juce::MouseEvent&)
{
    selectedModel = models[row];
    listBox.repaint();
    if (nextButton != nullptr)
        nextButton->setEnabled(true);
}

void LumoCameraModelList::resized()
{
    listBox.setBounds(getLocalBounds());
}

void LumoCameraModelList::lookAndFeelChanged()
{
    listBox.setColour(juce::ListBox::backgroundColourId, paletteColour(29));
    listBox.updateContent();
    auto& bar = listBox.getVerticalScrollBar();
    bar.setColour(juce::ScrollBar::thumbColourId, paletteColour(5));
    // The track is the palette colour with each channel divided by 1.4 and the fraction dropped:
    // 200 becomes 142.
    const auto base = paletteColour(28);
    bar.setColour(juce::ScrollBar::backgroundColourId,
                  juce::Colour((juce::uint8) (base.getRed() / 1.4), (juce::uint8) (base.getGreen() / 1.4),
                               (juce::uint8) (base.getBlue() / 1.4)));
}

// ---- Link --------------------------------------------------------------------------------------

LumoCameraModelLink::Link::Link()
{
    setFont(regularFont(14.0f).withStyle(juce::Font::underlined), false, juce::Justification::horizontallyCentred);
    setColour(juce::HyperlinkButton::textColourId, paletteColour(64));
}

void LumoCameraModelLink::Link::SetAddress(const juce::String& a)
{
    address = a;
    // The check is made once, here, and its result drives the underline, the cursor and clicked()
    // alike, so a link that looks plain also does nothing.
    launchable = platform::isLaunchableAddress(a.toStdString());
    setButtonText(a);
    // JUCE's own launch would hand the text to a shell: the address is kept here instead.
    setURL({});
    setTooltip({});
    auto font = regularFont(14.0f);
    setFont(launchable ? font.withStyle(juce::Font::underlined) : font, false, juce::Justification::horizontallyCentred);
    setMouseCursor(launchable ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void LumoCameraModelLink::Link::clicked()
{
    // This replaces the base class's click handling, which would launch the button's URL. Until
    // SetAddress has accepted an address, `launchable` is false and a click has no effect.
    if (launchable)
        platform::urlLauncher().open(address.toStdString());
}

LumoCameraModelLink::LumoCameraModelLink(const LumoCameraPresets& table) : cameraTable(table)
{
    addAndMakeVisible(hyperlink);
}

LumoCameraModelLink::~LumoCameraModelLink() = default;

void LumoCameraModelLink::SetCamera(const juce::String& manufacturer, const juce::String& model)
{
    modelName = model;
    const juce::StringArray* found = nullptr;
    for (const auto& r : cameraTable.getRows())
        if (r[0] == manufacturer && r[1] == model)
        {
            found = &r;
            break;
        }
    row = found;
    if (found == nullptr)
        return;
    if (found->size() >= 3)
        hyperlink.SetAddress((*found)[3]);
    repaint();
}

void LumoCameraModelLink::paint(juce::Graphics& g)
{
    g.setColour(paletteColour(64));
    g.setFont(regularFont(14.0f));
    const auto text = juce::translate("For optimal audio on your ") + modelName
                      + juce::translate(" please follow the steps in the link below.");
    juce::AttributedString advice;
    advice.append(text, regularFont(14.0f), paletteColour(64));
    advice.setWordWrap(juce::AttributedString::byWord);
    advice.setJustification(juce::Justification::topLeft);
    // The first baseline at 20.
    const float top = 20.0f - regularFont(14.0f).getAscent();
    advice.draw(g, juce::Rectangle<float>(0.0f, top, (float) getWidth(), (float) getHeight() - top));
}

void LumoCameraModelLink::resized()
{
    // The advice has the top 50 pixels and the link the rest: a height of 120 gives the link 70.
    // At 50 or less the link's height is 0.
    const int t = std::min(getHeight(), 50);
    hyperlink.setBounds(0, t, getWidth(), getHeight() - t);
}
