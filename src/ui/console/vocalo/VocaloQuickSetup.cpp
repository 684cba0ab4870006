/*
 * Builds the quick setup panel, lays it out and keeps it in step with two synced properties, the
 * active mix preset and the presenter mode. A click writes to a property and leaves the widgets
 * alone; they change when the property reports back through valueChanged, which decides what is
 * selected and shown. The constructor makes the children first, then registers as listener, then
 * sets the first state itself. resized computes the band at the bottom that paint fills. The
 * destructor has to unregister, since presenterMode belongs to an object passed in.
 */
#include "ui/console/vocalo/VocaloQuickSetup.h"

#include "ui/kit/Fonts.h"

// The label covers the whole button, so it must let clicks through; otherwise it would take them
// and onClick would not run. The button itself carries the translated text as its accessible
// description, since the label is left out there.
VocaloQuickSetup::CustomButton::CustomButton() : juce::Button({})
{
    setOpaque(false);
    label.setFont(makeAppFont(0, 13.0f));
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType(juce::Justification::centred);
    label.setInterceptsMouseClicks(false, false);
    label.setAccessible(false);
    label.setText(juce::translate("Custom"), juce::dontSendNotification);
    addAndMakeVisible(label);
    setDescription(label.getText());
}

void VocaloQuickSetup::CustomButton::paintButton(juce::Graphics& g, bool, bool down)
{
    // Pressing darkens red, green and blue to five sevenths in integer arithmetic: 0x81 is 129,
    // and 129 * 5 / 7 gives 92. Hovering changes nothing.
    auto c = juce::Colour(0xff818181);
    if (down)
        c = juce::Colour((juce::uint8) (c.getRed() * 5 / 7), (juce::uint8) (c.getGreen() * 5 / 7),
                         (juce::uint8) (c.getBlue() * 5 / 7), c.getAlpha());
    g.setColour(c);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.5f);
}

void VocaloQuickSetup::CustomButton::resized()
{
    label.setBounds(getLocalBounds());
}

VocaloQuickSetup::ModeDescriptor::ModeDescriptor(int t) : type(t)
{
    setOpaque(false);
    setInterceptsMouseClicks(false, false);
}

// The texts start in mid-sentence because Text() puts an article and a bold headword before them;
// for -1 the result begins "A Custom mix is currently active." The whole string, line breaks
// included, is also the translation key, so changing one character of it loses its translated
// form.
juce::String VocaloQuickSetup::ModeDescriptor::TextOf(int type)
{
    switch (type)
    {
        case 0:
            return "preset for the Vocalo\nenables all inputs for your Vocalo\nInput and Direct Monitor, ensuring all\n"
                   "inputs are captured with optimal sound\nquality for your live streams.";
        case 1:
            return "preset offers a\nspecialised Presentation ZOPPA Pad\nmode, granting you convenient control\n"
                   "over your presentations directly from\nyour ZOPPA Pads.";
        case 2:
            return "preset for the Vocalo\neliminates feedback in your video call\naudio, ensuring optimal audio "
                   "quality\nwithout any disruptive echoes or\ndistortions during your video calls.";
        case 3:
            return "preset for the Vocalo\nprevents audio feedback and blocks\nunwanted game sounds, delivering clear\n"
                   "communication during in-game chat and\nchat applications.";
        case -1:
            return "mix is currently active. To adjust\nthe custom mix according to your\npreferences, please select "
                   "the Custom\nbutton.";
        default:
            return {};
    }
}

juce::AttributedString VocaloQuickSetup::ModeDescriptor::Text() const
{
    juce::AttributedString text;
    text.setJustification(juce::Justification::topLeft);
    text.setWordWrap(juce::AttributedString::byWord);
    const auto regular = makeAppFont(0, 14.0f), bold = makeAppFont(1, 14.0f);
    const auto white = juce::Colours::white;
    const auto headword = type == -1 ? juce::String("Custom") : MixProfileButton::TextOfKind(type);
    text.append(juce::translate(type == -1 ? "A" : "The"), regular, white);
    text.append(" ", regular, white);
    text.append(juce::translate(headword), bold, white);
    text.append(" ", regular, white);
    text.append(juce::translate(TextOf(type)), regular, white);
    return text;
}

void VocaloQuickSetup::ModeDescriptor::paint(juce::Graphics& g)
{
    Text().draw(g, getLocalBounds().toFloat());
}

VocaloQuickSetup::VocaloQuickSetup(SyncMultiClient& client, Property_Base<BravixUIMode>& mode,
                                   sigslot::signal_st<bool>& infoSignal, SvSyncTypes::MiscSystem& system)
    : activePreset(MakeActiveMixPresetProperty(client)), uiMode(mode), miscSystem(system)
{
    setOpaque(false);
    for (int i = 0; i < 4; ++i)
        mixProfileButtons.add(new MixProfileButton(i));
    mixProfileTable = std::make_unique<MixProfileTable>(client);
    customButton = std::make_unique<CustomButton>();
    // The order matters: resized takes index 1 as the Presentation text and hangs the presentation
    // controls below it.
    for (int type : { 0, 1, 2, 3, -1 })
        modeDescriptors.add(new ModeDescriptor(type));
    infoButton = std::make_unique<VocaloInfoButton>();
    presentationOnButton = std::make_unique<PresentationOnOffButton>(1);
    presentationOffButton = std::make_unique<PresentationOnOffButton>(0);

    titleLabel.setFont(makeAppFont(0, 18.0f));
    titleLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    titleLabel.setJustificationType(juce::Justification::centred);
    titleLabel.setText(juce::translate("Quick Setup"), juce::dontSendNotification);
    addAndMakeVisible(titleLabel);

    presentationLabel.setFont(makeAppFont(1, 14.0f));
    presentationLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    presentationLabel.setJustificationType(juce::Justification::centredLeft);
    presentationLabel.setBorderSize({});
    presentationLabel.setText(juce::translate("ZOPPA Pad Presentation Mode"), juce::dontSendNotification);
    addChildComponent(presentationLabel);

    for (auto* button : mixProfileButtons)
        button->onClick = [this, kind = button->kind] {
            if (activePreset->get() != kind)
                activePreset->setAsync(kind);
        };
    // The audio setup page opens even when the custom mix is already active; just the write of -1
    // is skipped then.
    customButton->onClick = [this] {
        if (activePreset->get() != -1)
            activePreset->setAsync(-1);
        uiMode.set(BravixAudioSetup);
    };
    infoButton->onClick = [&infoSignal] { infoSignal(true); };
    presentationOnButton->onClick = [this] { miscSystem.presenterMode.setAsync(true); };
    presentationOffButton->onClick = [this] { miscSystem.presenterMode.setAsync(false); };

    for (auto* button : mixProfileButtons)
        addAndMakeVisible(button);
    addChildComponent(*mixProfileTable);
    addAndMakeVisible(*customButton);
    for (auto* descriptor : modeDescriptors)
        addChildComponent(descriptor);
    addChildComponent(*infoButton);
    addChildComponent(*presentationOnButton);
    addChildComponent(*presentationOffButton);

    activePreset->addListener(this);
    miscSystem.presenterMode.addListener(this);
    // Registering does not set the first state, so it is done by hand. This has to come last, as
    // the call touches the buttons, the table and the descriptors.
    valueChanged(*activePreset);
}

VocaloQuickSetup::~VocaloQuickSetup()
{
    miscSystem.presenterMode.removeListener(this);
    activePreset->removeListener(this);
}

// Turns the preset number into selection and visibility. With 1, the table, the Presentation text
// and the presentation controls show; with -1, the table and those controls hide and the Custom
// text shows. A number without a descriptor, such as 4, would leave the table without a text.
void VocaloQuickSetup::valueChanged(SyncPropertyBase<int>& property)
{
    if (&property != activePreset.get())
        return;
    const int preset = DrawnMixPreset(property);
    for (auto* button : mixProfileButtons)
        button->selected.set(button->kind == preset);
    mixProfileTable->setVisible(preset != -1);
    for (auto* descriptor : modeDescriptors)
        descriptor->setVisible(descriptor->type == preset);
    const bool presentation = preset == 1;
    for (juce::Component* c : { (juce::Component*) &presentationLabel, (juce::Component*) infoButton.get(),
                                (juce::Component*) presentationOnButton.get(), (juce::Component*) presentationOffButton.get() })
        c->setVisible(presentation);
    resized();
}

void VocaloQuickSetup::valueChanged(SyncPropertyBase<bool>& property)
{
    if (&property != &miscSystem.presenterMode)
        return;
    const bool on = property.get();
    presentationOnButton->modeState.set(on);
    presentationOffButton->modeState.set(on);
}

void VocaloQuickSetup::paint(juce::Graphics& g)
{
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff262626), (float) band.getY(),
                                                     juce::Colour(0xff333333), (float) band.getBottom()));
    g.fillRect(band);
}

void VocaloQuickSetup::resized()
{
    const int w = getWidth(), h = getHeight();
    // The band takes the lowest 248 pixels, or the full height if there is less, and the title
    // gets what remains above. With a height of 280 the band starts at 32 and the title is cut to
    // 32 pixels; at 248 or less its height is 0.
    band = juce::Rectangle<int>(0, h - juce::jmin(h, 248), w, juce::jmin(h, 248));
    const int titleHeight = juce::jmin(band.getY(), (int) titleLabel.getFont().getHeight() + 40);
    titleLabel.setBounds(0, band.getY() - titleHeight, juce::jmin(w, 148), titleHeight);

    // Coordinates count from the band's top, and what lies outside the band is cut off. In a band
    // 200 high the fourth preset button, at 191, keeps 9 of its 47 pixels.
    const auto inBand = [&](int x, int y, int width, int height) {
        const juce::Rectangle<int> r(x, band.getY() + y, width, height);
        return r.getIntersection(band);
    };
    for (int i = 0; i < mixProfileButtons.size(); ++i)
        mixProfileButtons[i]->setBounds(inBand(17, 11 + i * (47 + 13), 152, 47));

    const int columnRight = 17 + 152;
    const int tableRight = w;
    // The table sits against the right edge but stays 20 pixels clear of the preset buttons. A
    // width of 600 puts it at 349 with its full 251; a width of 400 puts it at 189 and narrows it
    // to 211. Below 189 the inner jmax keeps its width from going negative.
    const int tableX = juce::jmax(columnRight + 20, tableRight - 251);
    mixProfileTable->setBounds(inBand(tableX, 61, juce::jmin(251, juce::jmax(0, tableRight - tableX)), 126));
    const auto table = mixProfileTable->getBounds();
    customButton->setBounds(inBand(table.getCentreX() - 63, 61 + 126 + 15, 126, 27));

    // The Presentation text starts 30 pixels higher than the others to leave room below it: it
    // ends at 148, its label at 172, and the two switch buttons start at 216 in a band 248 high.
    for (auto* d : modeDescriptors)
        d->setBounds(inBand(columnRight + 40, d->type == 1 ? 42 : 72, 295, 106));
    const auto descriptor = modeDescriptors[1]->getBounds();
    presentationLabel.setBounds(descriptor.getX(), descriptor.getBottom(), 230, 24);
    const int side = juce::jmax(0, presentationLabel.getHeight() - 4);
    infoButton->setBounds(presentationLabel.getRight() + 2, presentationLabel.getY() + 2, side, side);
    const int bottom = band.getBottom();
    presentationOffButton->setBounds(descriptor.getX(), bottom - 32, 99, 32);
    presentationOnButton->setBounds(descriptor.getX() + 99 + 10, bottom - 32, 99, 32);
}
