/*
 * Presents one high-pass filter in three ways: two knobs for the channel's own processing, or,
 * when the hosted record is edited, either a 60 Hz button or a pair of 75 and 150 Hz presets.
 * Update ties all the controls to the record in use, shown or not, and UpdateVisibility then picks
 * the set to show. The two run together on a change of channel or of either selecting flag. A
 * preset chosen by the user goes through ChoosePreset, which keeps the two flags exclusive.
 */
#include "ui/console/processing/HighPassControls.h"

#include "ui/kit/Fonts.h"

HighPassControls::HighPassControls(Property_Base<int>& channelIndex, Property_Base<bool>& channelSelected,
                                   ProcessingProperties& channel, ProcessingProperties& hosted,
                                   Property_Base<bool>& available, Property_Base<bool>& hpf60)
    : hostedChannelSelected(channelSelected), channelProcessing(channel), hostedProcessing(hosted),
      hostedProcessingAvailable(available), hostedHpf60(hpf60)
{
    setOpaque(false);
    frequency = std::make_unique<FrequencyRotary>(juce::translate("FREQUENCY").toUpperCase(), "Hz", 20.0f, 200.0f);
    slope = std::make_unique<SlopeRotary>(juce::translate("SLOPE").toUpperCase(), "dB/Oct", 6.0f, 24.0f);
    hpf60Button = std::make_unique<DeviceConfigPropertyButton>();
    hpf75Button = std::make_unique<DeviceConfigPropertyButton>();
    hpf150Button = std::make_unique<DeviceConfigPropertyButton>();

    // Every control is added hidden; UpdateVisibility decides later what appears.
    for (auto* rotary : { (ParameterRotary*) frequency.get(), (ParameterRotary*) slope.get() })
    {
        styleChannelRotary(*rotary);
        addChildComponent(*rotary);
    }

    for (auto* button : { hpf60Button.get(), hpf75Button.get(), hpf150Button.get() })
    {
        button->activeColour = juce::Colour(0xffbdff00u);
        addChildComponent(*button);
    }
    const std::pair<juce::Label*, const char*> labels[] = { { &hpf60Label, "60Hz" },
                                                            { &hpf75Label, "75Hz" },
                                                            { &hpf150Label, "150Hz" } };
    for (const auto& [label, text] : labels)
    {
        label->setEditable(false, false, false);
        label->setFont(makeAppFont(0, 1.0f).withPointHeight(18.0f));
        label->setText(text, juce::dontSendNotification);
        label->setColour(juce::Label::textColourId, juce::Colour(0xff131313u));
        label->setJustificationType(juce::Justification::centredLeft);
        addChildComponent(*label);
    }
    // The descriptions are taken from the labels, so this has to come after the loop that sets
    // their text.
    hpf60Button->setDescription(hpf60Label.getText());
    hpf75Button->setDescription(hpf75Label.getText());
    hpf150Button->setDescription(hpf150Label.getText());

    const auto rebind = [this] {
        Update();
        UpdateVisibility();
    };
    // A negative index stands for no channel and changes nothing here: the controls keep their
    // last links.
    channelConnection = channelIndex.changed.connect([rebind](int c) {
        if (c >= 0)
            rebind();
    });
    // Without a channel at construction nothing is linked or shown until a valid index arrives or
    // one of the two flags below changes.
    if (channelIndex.get() >= 0)
        rebind();
    hostedConnection = hostedChannelSelected.changed.connect([rebind](bool) { rebind(); });
    availableConnection = hostedProcessingAvailable.changed.connect([rebind](bool) { rebind(); });
}

HighPassControls::~HighPassControls()
{
    links.clear();
}

void HighPassControls::Update()
{
    // Clearing first drops the ties to the previous record, along with the slots kept from the
    // last call, which would otherwise pile up.
    links.clear();
    auto& r = processingInUse(channelProcessing, hostedProcessing, hostedProcessingAvailable, hostedChannelSelected);
    links.keep(r.hpf.on.changed.connect([this](bool on) { OnEnabledChanged(on); }));
    links.link<float>(r.hpf.frequency, frequency->value);
    links.link<float>(r.hpf.slope, slope->value);
    // The 60 Hz button is tied to the filter's own on flag, not to a preset.
    links.link<bool>(r.hpf.on, hpf60Button->value);
    // The two presets follow their flags; the user's choice goes through ChoosePreset.
    for (auto [flag, button, lower] : { std::tuple { &r.hpf.lowerOn, hpf75Button.get(), true },
                                        std::tuple { &r.hpf.higherOn, hpf150Button.get(), false } })
    {
        // The first value is loaded before the button's slot exists, so it cannot be taken for a
        // choice. Later changes of the flag also go through follow, which the slot below detects
        // with isFollowing.
        links.follow(button->value, flag->get());
        links.keep(flag->changed.connect([this, button = button](bool v) { links.follow(button->value, v); }));
        // Only a turn to true made outside following counts as a choice. The init-captures are
        // needed because C++17 lambdas cannot capture structured bindings directly.
        links.keep(button->value.changed.connect([this, lower = lower](bool v) {
            if (v && ! links.isFollowing())
                ChoosePreset(lower);
        }));
    }
    OnEnabledChanged(r.hpf.on.get());
}

// The other preset is cleared before the chosen one is set, so these writes never leave both on in
// between. Choosing 75 Hz sets higherOn to false and then lowerOn to true.
void HighPassControls::ChoosePreset(bool lower)
{
    auto& r = processingInUse(channelProcessing, hostedProcessing, hostedProcessingAvailable, hostedChannelSelected);
    (lower ? r.hpf.higherOn : r.hpf.lowerOn).set(false);
    (lower ? r.hpf.lowerOn : r.hpf.higherOn).setAlways(true);
}

// Exactly one set shows: the knobs when not hosted, the 60 Hz button when hosted with hostedHpf60
// on, the two presets when hosted with it off.
void HighPassControls::UpdateVisibility()
{
    const bool hosted = editsHostedProcessing(hostedProcessingAvailable, hostedChannelSelected);
    const bool sixty = hosted && hostedHpf60.get();
    const bool presets = hosted && ! hostedHpf60.get();
    hpf60Button->setVisible(sixty);
    hpf60Label.setVisible(sixty);
    for (juce::Component* c : { (juce::Component*) hpf75Button.get(), (juce::Component*) hpf150Button.get(),
                                (juce::Component*) &hpf75Label, (juce::Component*) &hpf150Label })
        c->setVisible(presets);
    frequency->setVisible(! hosted);
    slope->setVisible(! hosted);
}

// The 60 Hz button and its label are left out: that button is tied to the on flag itself, so
// disabling it with the filter off would block the control for turning it on. The preset labels
// are only dimmed, as they take no input.
void HighPassControls::OnEnabledChanged(bool on)
{
    for (juce::Component* c : { (juce::Component*) hpf75Button.get(), (juce::Component*) hpf150Button.get(),
                                (juce::Component*) frequency.get(), (juce::Component*) slope.get() })
        c->setEnabled(on);
    for (juce::Component* c : { (juce::Component*) hpf75Button.get(), (juce::Component*) hpf150Button.get(),
                                (juce::Component*) &hpf75Label, (juce::Component*) &hpf150Label,
                                (juce::Component*) frequency.get(), (juce::Component*) slope.get() })
        c->setAlpha(on ? 1.0f : 0.4f);
}

void HighPassControls::resized()
{
    const int W = getWidth(), H = getHeight();
    const int t = std::min(H, 18);
    const int r = H - t;
    const int h = std::min(r, 58);
    const int L = std::min(W, (int) (W * 0.5));
    const int Rw = W - L;
    frequency->setBounds(0, t, L, h);
    slope->setBounds(L, t, Rw, h);

    // Centres the buttons on a line two thirds of the way down to the middle of the area below the
    // margin, then lowers them by 20. With H = 200, t = 18, r = 182 and h = 58 this gives 72 - 29
    // + 20 = 63.
    const int y = ((t + r / 2) * 2) / 3 - h / 2 + 20;
    const int g = L - std::min(L, 15);
    // Of a column less 15 pixels, the button takes 40% and the label the rest: for L = 150 that is
    // 54 and 81.
    const int bw = std::min(g, (int) (g * 0.4));
    hpf75Button->setBounds(20, y, bw, h);
    // The 60 Hz pair takes the same place as the 75 Hz pair, which works because UpdateVisibility
    // never shows both.
    hpf60Button->setBounds(20, y, bw, h);
    hpf75Label.setBounds(20 + bw, y, g - bw, h);
    hpf60Label.setBounds(20 + bw, y, g - bw, h);
    const int g2 = Rw - std::min(Rw, 15);
    const int bw2 = std::min(g2, (int) (g2 * 0.4));
    hpf150Button->setBounds(L, y, bw2, h);
    hpf150Label.setBounds(L + bw2, y, g2 - bw2, h);
}
