/*
 * Builds and lays out the editor for two master processors and keeps it in step with one shared
 * choice, procType. The tabs and the selector's arrows only write procType; its changed signal
 * then runs OnProcTypeChanged here and in ProcTypeSelector, which move the highlight, swap the
 * visible panels and change the title. The on/off switches arrive separately, through property
 * listeners that hand the state to the controls and visuals of their processor. resized computes
 * the rectangles paint draws with, and it reaches through the child pointers, so the children have
 * to exist before the first notification.
 */
#include "ui/console/processing/MasterProcessors.h"

#include "ui/console/ConsoleSvg.h"
#include "ui/console/processing/RackArtwork.h"
#include "ui/kit/Fonts.h"

namespace {

// Shared by the arrows at rest and the title between them, so the two stay the same colour.
const juce::Colour selectorLime(0xffbdff00u);

// The wordmark of the logo plate, 136 x 16 in one colour.
const char* const levorixWordmarkSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="136" height="16" viewBox="0 0 136 16">
<g fill="#C2D500">
<path d="M0 0h3v13h8v3H0z"/>
<path d="M15 0h11v3h-8v3.5h7v3h-7V13h8v3H15z"/>
<path d="M29 0h3.2l4.3 11.5L40.8 0H44l-6 16h-3z"/>
<path d="M52 0h6a4 4 0 0 1 4 4v8a4 4 0 0 1-4 4h-6a4 4 0 0 1-4-4V4a4 4 0 0 1 4-4zm0.5 3a1.5 1.5 0 0 0-1.5 1.5v7a1.5 1.5 0 0 0 1.5 1.5h5a1.5 1.5 0 0 0 1.5-1.5v-7A1.5 1.5 0 0 0 57.5 3z"/>
<path d="M66 0h9a4 4 0 0 1 0 8.5l4 7.5h-3.4l-3.7-7H69v7h-3zm3 3v3.5h6a1.75 1.75 0 0 0 0-3.5z"/>
<path d="M83 0h3v16h-3z"/>
<path d="M90 0h3.6l4.4 6 4.4-6H106l-6.2 8 6.2 8h-3.6L98 10l-4.4 6H90l6.2-8z"/>
<path d="M112 6h24v4h-24z"/>
</g></svg>)";

} // namespace

// ---------------------------------------------------------------------------------------------

ProcTypeSelector::IncrementButton::IncrementButton(int d) : juce::Button({}), direction(d)
{
}

void ProcTypeSelector::IncrementButton::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    arrowPath.clear();
    // The tip lies at half height on the side the arrow points to: the left edge for direction 0,
    // the right edge otherwise. The path fills the bounds, so it is rebuilt whenever the size
    // changes.
    if (direction == 0)
        arrowPath.addTriangle(0.0f, h / 2.0f, w, 0.0f, w, h);
    else
        arrowPath.addTriangle(w, h / 2.0f, 0.0f, 0.0f, 0.0f, h);
}

void ProcTypeSelector::IncrementButton::paintButton(juce::Graphics& g, bool, bool isDown)
{
    g.setColour(isDown ? juce::Colour(0xff87b600u) : selectorLime);
    g.fillPath(arrowPath);
}

ProcTypeSelector::ProcTypeSelector(Property_Base<MasterProcType>& type) : procType(type)
{
    nameLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(16.0f));
    nameLabel.setJustificationType(juce::Justification::centred);
    nameLabel.setColour(juce::Label::textColourId, selectorLime);
    nameLabel.setEditable(false, false, false);
    previousButton.setDescription(juce::translate("Previous Master Processor"));
    nextButton.setDescription(juce::translate("Next Master Processor"));
    // The arrows read the current value at the moment of the click, so they step correctly even
    // after a tab has changed it in between.
    previousButton.onClick = [this] { procType.set(previousOf(procType.get())); };
    nextButton.onClick = [this] { procType.set(nextOf(procType.get())); };
    addAndMakeVisible(previousButton);
    addAndMakeVisible(nextButton);
    addAndMakeVisible(nameLabel);
    // The connection reports later changes; the direct call after it fills the title for the value
    // that is already set.
    connection = procType.changed.connect([this](MasterProcType t) { OnProcTypeChanged(t); });
    OnProcTypeChanged(procType.get());
}

// The scoped connection disconnects itself. It is the last member declared and so the first
// destroyed, before the label its slot writes to.
ProcTypeSelector::~ProcTypeSelector() = default;

MasterProcType ProcTypeSelector::previousOf(MasterProcType t)
{
    const int v = (int) t;
    // Steps down and wraps at the bottom: 1 gives 0, and 0 gives 1. The 1 here and the 2 in nextOf
    // both encode the number of processors, so a third one needs both changed.
    return (MasterProcType) (v <= 0 ? 1 : v - 1);
}

MasterProcType ProcTypeSelector::nextOf(MasterProcType t)
{
    // 0 gives 1; 1 gives 2 % 2 = 0.
    return (MasterProcType) (((int) t + 1) % 2);
}

void ProcTypeSelector::OnProcTypeChanged(MasterProcType t)
{
    // A value that is neither processor leaves the previous title standing.
    if (t == MasterProcType::Levorix)
        nameLabel.setText(juce::translate("MASTER LEVORIX"), juce::dontSendNotification);
    else if (t == MasterProcType::OutputDelay)
        nameLabel.setText(juce::translate("OUTPUT DELAY"), juce::dontSendNotification);
    repaint();
}

void ProcTypeSelector::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 6.0f);
}

void ProcTypeSelector::resized()
{
    const int w = getWidth(), h = getHeight();
    // Ten pixels stay free at either end. At 338 x 44 the arrows are 14 wide at x 10 and 314, and
    // the title gets the 290 between them; on a narrow selector the arrows shrink to 0 and the
    // title's width is held at 0.
    const int d = w > 20 ? w - 20 : 0;
    const int arrowW = std::min(d, 14);
    const int arrowY = (h - 23) / 2;
    // Taking the height from the two margins hands an odd pixel to the arrow: for h = 44, arrowY
    // is 10 and arrowH 24 rather than 23, so it stays centred.
    const int arrowH = h - 2 * arrowY;
    previousButton.setBounds(10, arrowY, arrowW, arrowH);
    nextButton.setBounds(w - 10 - arrowW, arrowY, arrowW, arrowH);
    nameLabel.setBounds(10 + arrowW, 0, std::max(0, nextButton.getX() - 10 - arrowW), h);
}

// ---------------------------------------------------------------------------------------------

MasterProcessors::ProcTypeButton::ProcTypeButton(int index) : juce::Button({})
{
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(18.0f));
    label.setJustificationType(juce::Justification::centred);
    // The label covers the whole button, so it must let clicks through; it is also hidden from
    // accessibility, where the button's own description stands for it.
    label.setInterceptsMouseClicks(false, false);
    label.setAccessible(false);
    label.setEditable(false, false, false);
    if (index == 0)
        label.setText(juce::translate("Master Levorix"), juce::dontSendNotification);
    else if (index == 1)
        label.setText(juce::translate("Output Delay"), juce::dontSendNotification);
    // Reads the text back from the label, so it has to come after the label is filled.
    setDescription(label.getText());
    addAndMakeVisible(label);
}

void MasterProcessors::ProcTypeButton::SetSelected(bool isSelected)
{
    selected = isSelected;
    // Both gradient colours start out transparent and are set nowhere else, so a tab needs one
    // call of this before it paints visibly; OnProcTypeChanged makes it for both tabs during
    // construction.
    topColour = isSelected ? juce::Colour(0xffddddddu) : juce::Colour(0xff2d2d2du);
    // A selected tab gets lighter towards the bottom, an unselected one darker.
    bottomColour = isSelected ? topColour.brighter(0.4f) : topColour.darker(0.4f);
    label.setColour(juce::Label::textColourId, isSelected ? juce::Colour(0xff131313u) : juce::Colours::white);
    repaint();
}

void MasterProcessors::ProcTypeButton::resized()
{
    label.setBounds(getLocalBounds());
}

void MasterProcessors::ProcTypeButton::paintButton(juce::Graphics& g, bool, bool)
{
    g.setGradientFill(juce::ColourGradient(topColour, 0.0f, 0.0f, bottomColour, 0.0f, (float) getHeight(), false));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 8.0f);
}

// ---------------------------------------------------------------------------------------------

MasterProcessors::MasterProcessors(sigslot::signal_st<bool>& visibility, Property_Base<MasterProcType>& type,
                                   SvSyncTypes::MasterChannel<false>& masterChannel)
    : channel(masterChannel), delayOn(masterChannel.masterDelayOn), procType(type)
{
    // Created before anything is connected, because the calls at the end of this constructor run
    // the handlers and resized, which use these pointers unchecked.
    backButton = std::make_unique<BackArrowButton>();
    backButton->setSize(34, 34);
    levorixTab = std::make_unique<ProcTypeButton>(0);
    delayTab = std::make_unique<ProcTypeButton>(1);
    power = std::make_unique<MasterPower>(procType, channel);
    selector = std::make_unique<ProcTypeSelector>(procType);
    levorixControls = std::make_unique<LevorixControls>(channel);
    levorixVisuals = std::make_unique<LevorixVisuals>(channel);
    delayControls = std::make_unique<OutDelayControls>(channel);
    delayVisuals = std::make_unique<OutDelayVisuals>(channel);

    wordmark = consoleSvg(levorixWordmarkSvg);
    setOpaque(false);
    channel.masterLevorixOn.addListener(this);
    delayOn.addListener(this);

    backButton->setDescription(juce::translate("Back"));
    // Holds the caller's signal by reference, so that signal must outlive the button.
    backButton->onClick = [&visibility] { visibility(false); };
    levorixTab->onClick = [this] { procType.set(MasterProcType::Levorix); };
    delayTab->onClick = [this] { procType.set(MasterProcType::OutputDelay); };

    addAndMakeVisible(*backButton);
    addAndMakeVisible(*levorixTab);
    addAndMakeVisible(*delayTab);
    addAndMakeVisible(*power);
    addAndMakeVisible(*selector);
    // The four panels are added hidden; OnProcTypeChanged shows the pair that belongs to the
    // chosen processor.
    addChildComponent(*levorixControls);
    addChildComponent(*levorixVisuals);
    addChildComponent(*delayControls);
    addChildComponent(*delayVisuals);

    // The panels show the console's state from the start, also when the editor is built after
    // the console's tree arrived; only reading, nothing is written.
    applyLevorixOn(channel.masterLevorixOn.get());
    applyDelayOn(delayOn.get());
    // Called by hand as if the property had just changed, so the panel takes over the present
    // value through its usual path.
    levorixControls->valueChanged(channel.masterLevorixThreshold);
    levorixVisuals->UpdateCurve();
    delayVisuals->valueChanged(channel.masterDelaySeconds);

    procTypeConnection = procType.changed.connect([this](MasterProcType t) { OnProcTypeChanged(t); });
    // Runs last: it selects a tab, shows one pair of panels and does a first layout.
    OnProcTypeChanged(procType.get());
}

MasterProcessors::~MasterProcessors()
{
    // The channel is only referenced and may live on, so its properties must not keep a pointer to
    // this listener.
    channel.masterLevorixOn.removeListener(this);
    delayOn.removeListener(this);
    procTypeConnection.disconnect();
}

void MasterProcessors::OnProcTypeChanged(MasterProcType t)
{
    // Two separate tests rather than one and its opposite: a value that is neither processor
    // deselects both tabs and hides all four panels.
    const bool levorix = t == MasterProcType::Levorix, delay = t == MasterProcType::OutputDelay;
    levorixTab->SetSelected(levorix);
    levorixControls->setVisible(levorix);
    levorixVisuals->setVisible(levorix);
    delayTab->SetSelected(delay);
    delayControls->setVisible(delay);
    delayVisuals->setVisible(delay);
    resized();
    repaint();
}

void MasterProcessors::valueChanged(SyncPropertyBase<bool>& property)
{
    // Both switches arrive through this one overload and are told apart by address, not by value.
    // delayOn refers to the channel's own masterDelayOn, so the comparison holds.
    if (&property == &channel.masterLevorixOn)
        applyLevorixOn(property.get());
    else if (&property == &delayOn)
        applyDelayOn(property.get());
}

void MasterProcessors::applyLevorixOn(bool on)
{
    // Controls and visuals are set together, whether or not they are on show, so a hidden pair is
    // already right when its tab is chosen.
    levorixControls->SetActive(on);
    levorixVisuals->SetActive(on);
}

void MasterProcessors::applyDelayOn(bool on)
{
    delayControls->SetActive(on);
    delayVisuals->SetActive(on);
}

void MasterProcessors::resized()
{
    const int w = getWidth(), h = getHeight();
    backButton->setBounds(juce::Rectangle<int>(34, 34).withCentre({ 28, 28 }));

    const int header = std::min(h, 86);
    const int tabX = std::min(w, 87);
    // At full height the header is 86, tabY is 16 and tabH 54; the odd pixel again goes into the
    // height.
    const int tabY = (header - 53) / 2;
    const int tabH = std::max(0, header - 2 * tabY);
    // The tabs are clipped to the space left. At a width of 760 the first covers 87 to 386 and the
    // second 396 to 695.
    const int tab0W = std::max(0, std::min(299, w - tabX));
    levorixTab->setBounds(tabX, tabY, tab0W, tabH);
    const int tab1X = std::min(w, tabX + tab0W + 10);
    delayTab->setBounds(tab1X, tabY, std::max(0, std::min(299, w - tab1X)), tabH);

    const int bandH = std::max(0, std::min(8, h - header));
    band = { 0, header, w, bandH };
    const int faceTop = header + bandH;
    // Leaves 32 rows under the faceplate. At 422 high it starts at 94 and is 296 high, ending at
    // 390.
    face = { 0, faceTop, w, std::max(0, h - faceTop - 32) };

    const int left = std::min(w, leftColumnWidth);
    logoBox = { left / 2 - 79, faceTop, 158, 33 };
    // The column is 277 wide, which is odd, so the display grows from 234 to 235 and keeps 21
    // pixels on either side. Its bottom edge is fixed 15 above the faceplate's, and lack of height
    // is taken from the top.
    const int displayW = 234 + ((left & 1) != 0 ? 1 : 0);
    const int displayH = std::max(0, std::min(237, face.getHeight() - 15));
    displayBox = { (left - 234) / 2, face.getBottom() - 15 - displayH, displayW, displayH };
    levorixVisuals->setBounds(displayBox);
    delayVisuals->setBounds(displayBox);

    const int powerW = std::max(0, std::min(powerColumnWidth, w - left));
    power->setBounds(left, faceTop, powerW, face.getHeight());

    const int afterPower = left + powerW;
    // The gap is 11 unless 10 pixels or fewer remain, in which case it uses them up and the right
    // column gets no width.
    const int gap = w - afterPower <= 10 ? std::max(0, w - afterPower) : 11;
    const int rightX = afterPower + gap;
    const int rightW = std::max(0, w - rightX);
    const int selectorTop = faceTop + 15;
    const int selectorH = std::max(0, std::min(44, face.getBottom() - selectorTop));
    // At 760 wide the right column starts at 397 and is 363 wide, so the selector lies at 409 and
    // is 339 wide, leaving 12 pixels on both sides.
    selector->setBounds(rightX + (rightW - 338) / 2, selectorTop, 338 + ((rightW & 1) != 0 ? 1 : 0), selectorH);
    const int controlsTop = selector->getBottom();
    const juce::Rectangle<int> controls(rightX, controlsTop, rightW, std::max(0, face.getBottom() - controlsTop));
    // Both sets of controls share one rectangle, as both visuals share displayBox; this works
    // because at most one pair is visible.
    levorixControls->setBounds(controls);
    delayControls->setBounds(controls);

    // The rails and posts of the faceplate.
    const float l = (float) leftColumnWidth;
    const float bottom = (float) (h - 32);
    rails.build(l, (float) powerColumnWidth, 86.0f, 400.0f, bottom);
}

void MasterProcessors::paint(juce::Graphics& g)
{
    // Back to front: the faceplate would cover the rest if drawn later. The black box goes under
    // the visuals, which are children and so are painted after this.
    rack::paintFace(g, getLocalBounds().toFloat(), face, band);
    rails.paint(g);
    rack::paintLogoPlate(g, logoBox, wordmark.get());

    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(displayBox.toFloat(), 7.0f);
}
