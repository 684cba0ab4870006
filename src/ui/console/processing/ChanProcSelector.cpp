/*
 * Shows the chosen processor's name between two arrows and steps the choice round a ring of seven.
 * An arrow writes the neighbour of the current value to the shared property; the caption changes
 * when that property's signal calls OnProcessorChanged, so a choice made elsewhere shows in the
 * same way. Two further flags decide in ApplyArrowRule whether the arrows are visible. The
 * properties are held by reference and have to outlive the selector.
 */
#include "ui/console/processing/ChanProcSelector.h"

#include "ui/kit/Fonts.h"

namespace {

const juce::Colour chanSelectorLime(0xffbdff00u);

} // namespace

ChanProcSelector::IncrementButton::IncrementButton(bool d) : juce::Button({}), direction(d)
{
    setDescription(juce::translate(direction ? "Next processor" : "Previous processor"));
}

void ChanProcSelector::IncrementButton::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    arrowPath.clear();
    if (direction)
        arrowPath.addTriangle(0.0f, 0.0f, 0.0f, h, w, h / 2.0f);
    else
        arrowPath.addTriangle(w, 0.0f, w, h, 0.0f, h / 2.0f);
}

void ChanProcSelector::IncrementButton::paintButton(juce::Graphics& g, bool, bool isDown)
{
    g.setColour(isDown ? juce::Colour(0xff87b600u) : chanSelectorLime);
    g.fillPath(arrowPath);
}

ChannelProcessorType ChanProcSelector::previousOf(ChannelProcessorType t)
{
    const int v = (int) t;
    // Stepping back from 0, or from a negative value, gives 6, the last of the ring.
    return (ChannelProcessorType) (v <= 0 ? 6 : v - 1);
}

ChannelProcessorType ChanProcSelector::nextOf(ChannelProcessorType t)
{
    // A value beyond the ring (never set by the editor) comes back onto it.
    const int v = (int) t;
    // 6 goes to (6 + 1) % 7 = 0, and -1 to 0 as well. Below -1 the remainder could be negative,
    // for instance (-3 + 1) % 7 = -2, hence the separate case.
    return (ChannelProcessorType) (v < -1 ? 0 : (v + 1) % 7);
}

juce::String ChanProcSelector::nameOf(ChannelProcessorType t)
{
    switch (t)
    {
        case ChannelProcessorType::highPass: return "HIGH-PASS FILTER";
        case ChannelProcessorType::deEsser: return "DE-ESSER";
        case ChannelProcessorType::noiseGate: return "NOISE GATE";
        case ChannelProcessorType::compressor: return " COMPRESSOR ";
        case ChannelProcessorType::equaliser: return "EQUALIZER";
        case ChannelProcessorType::exciter: return "EXCITER";
        case ChannelProcessorType::panning: return "PANNING";
        case ChannelProcessorType::none: break;
    }
    return {};
}

ChanProcSelector::ChanProcSelector(Property_Base<ChannelProcessorType>& selectedProcessor, Property_Base<int>& channelIndex,
                                   Property_Base<bool>& available, Property_Base<bool>& selected)
    : hostedProcessingAvailable(available), hostedChannelSelected(selected)
{
    previousButton = std::make_unique<IncrementButton>(false);
    nextButton = std::make_unique<IncrementButton>(true);
    previousButton->onClick = [&selectedProcessor] { selectedProcessor.set(previousOf(selectedProcessor.get())); };
    nextButton->onClick = [&selectedProcessor] { selectedProcessor.set(nextOf(selectedProcessor.get())); };
    addAndMakeVisible(*previousButton);
    addAndMakeVisible(*nextButton);

    nameLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(18.0f));
    nameLabel.setColour(juce::Label::textColourId, chanSelectorLime);
    nameLabel.setJustificationType(juce::Justification::centred);
    nameLabel.setEditable(false, false, false);
    nameLabel.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(nameLabel);

    // A connection reports later changes only, so each handler is also called once with the
    // current value.
    processorConnection = selectedProcessor.changed.connect([this](ChannelProcessorType t) { OnProcessorChanged(t); });
    OnProcessorChanged(selectedProcessor.get());
    channelConnection = channelIndex.changed.connect([this](int c) { OnChannelChanged(c); });
    OnChannelChanged(channelIndex.get());
    availableConnection = hostedProcessingAvailable.changed.connect([this](bool) { ApplyArrowRule(); });
    selectedConnection = hostedChannelSelected.changed.connect([this](bool) { ApplyArrowRule(); });
}

// The connections are declared after the buttons and the label, so they are destroyed, and thereby
// cut, before them.
ChanProcSelector::~ChanProcSelector() = default;

void ChanProcSelector::OnProcessorChanged(ChannelProcessorType t)
{
    // A value without a name leaves the last caption standing. The description is taken from the
    // label, so it agrees with what is shown.
    if (const auto name = nameOf(t); name.isNotEmpty())
        nameLabel.setText(name, juce::dontSendNotification);
    setDescription(nameLabel.getText());
    repaint();
}

void ChanProcSelector::OnChannelChanged(int channel)
{
    // A negative channel leaves the arrows as they are.
    if (channel >= 0)
        ApplyArrowRule();
}

void ChanProcSelector::ApplyArrowRule()
{
    const bool hosted = hostedProcessingAvailable.get() && hostedChannelSelected.get();
    previousButton->setVisible(! hosted);
    nextButton->setVisible(! hosted);
}

void ChanProcSelector::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff000000u));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 6.0f);
}

void ChanProcSelector::resized()
{
    const int W = getWidth(), H = getHeight();
    // Ten pixels stay free on each side. At 338 by 44, D is 318, the arrows are 14 by 24 at x 10
    // and 314, and the name gets the 290 between them. When D is short, the previous arrow is
    // served first and the name last.
    const int D = std::max(W - 20, 0);
    const int y = (H - 23) / 2;
    const int h = H - 2 * y;
    const int previousW = std::min(D, 14);
    const int nextW = std::min(D - previousW, 14);
    previousButton->setBounds(10, y, previousW, h);
    nextButton->setBounds(10 + D - nextW, y, nextW, h);
    nameLabel.setBounds(10 + previousW, 0, D - previousW - nextW, H);
}
