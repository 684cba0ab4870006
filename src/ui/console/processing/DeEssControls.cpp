/*
 * Each knob is tied to a separate field through WidgetLinks, so this panel needs no write method
 * or guard flag of its own. Update drops the ties to one record and makes them anew to the record
 * in use, at construction and whenever either of the two selecting flags changes. The on/off field
 * is followed one way, into OnEnabledChanged.
 */
#include "ui/console/processing/DeEssControls.h"

#include "ui/console/processing/ChannelKnobGrid.h"

DeEssControls::DeEssControls(ProcessingProperties& channel, ProcessingProperties& hosted, Property_Base<bool>& available,
                             Property_Base<bool>& channelSelected)
    : channelProcessing(channel), hostedProcessing(hosted), hostedProcessingAvailable(available),
      hostedChannelSelected(channelSelected)
{
    setOpaque(false);
    const auto caption = [](const char* text) { return juce::translate(text).toUpperCase(); };
    threshold = std::make_unique<ParameterRotary>(caption("THRESHOLD"), "dB", ParameterRotary::KnobLeft, -60.0f, 0.0f);
    ratio = std::make_unique<RatioRotary>(caption("RATIO"), ":1", 1.0f, 10.0f);
    attack = std::make_unique<AttackRotary>(caption("ATTACK"), "ms", 0.1f, 10.0f);
    release = std::make_unique<AttackRotary>(caption("RELEASE"), "ms", 50.0f, 2000.0f);
    gain = std::make_unique<ParameterRotary>(caption("GAIN"), "dB", ParameterRotary::KnobLeft, 0.0f, 9.0f);
    frequency = std::make_unique<AttackRotary>(caption("FREQUENCY"), "Hz", 1000.0f, 8000.0f);
    // The casts give the list a single element type, since the knobs are of three classes.
    for (ParameterRotary* rotary : { threshold.get(), (ParameterRotary*) ratio.get(), (ParameterRotary*) attack.get(),
                                     (ParameterRotary*) release.get(), gain.get(), (ParameterRotary*) frequency.get() })
    {
        styleChannelRotary(*rotary);
        addAndMakeVisible(*rotary);
    }
    availableConnection = hostedProcessingAvailable.changed.connect([this](bool) { Update(); });
    hostedConnection = hostedChannelSelected.changed.connect([this](bool) { Update(); });
    Update();
}

DeEssControls::~DeEssControls()
{
    // The links hold references to the knobs' values, so they go while the knobs still exist.
    links.clear();
}

void DeEssControls::Update()
{
    // Drops all thirteen connections, two for each of the six knobs and one for the on/off field.
    // Were they kept, a turned knob would write into both records.
    links.clear();
    auto& r = processingInUse(channelProcessing, hostedProcessing, hostedProcessingAvailable, hostedChannelSelected);
    // Each link first sets the knob from the field, so changing records carries no value from one
    // to the other.
    links.link<float>(r.deesser.threshold, threshold->value);
    links.link<float>(r.deesser.ratio, ratio->value);
    links.link<float>(r.deesser.attack, attack->value);
    links.link<float>(r.deesser.release, release->value);
    links.link<float>(r.deesser.gain, gain->value);
    links.link<float>(r.deesser.frequency, frequency->value);
    links.keep(r.deesser.on.changed.connect([this](bool on) { OnEnabledChanged(on); }));
    // The connection reports later changes only, so the present state is applied here.
    OnEnabledChanged(r.deesser.on.get());
}

void DeEssControls::OnEnabledChanged(bool on)
{
    for (ParameterRotary* rotary : { threshold.get(), (ParameterRotary*) ratio.get(), (ParameterRotary*) attack.get(),
                                     (ParameterRotary*) release.get(), gain.get(), (ParameterRotary*) frequency.get() })
        rotary->setEnabled(on);
    // Dims the panel as a whole, where the compressor's panel dims each knob.
    setAlpha(on ? 1.0f : 0.4f);
}

void DeEssControls::resized()
{
    const int W = getWidth(), H = getHeight();
    threshold->setBounds(channelKnobCell(W, H, 0, 0));
    attack->setBounds(channelKnobCell(W, H, 0, 1));
    gain->setBounds(channelKnobCell(W, H, 0, 2));
    ratio->setBounds(channelKnobCell(W, H, 1, 0));
    release->setBounds(channelKnobCell(W, H, 1, 1));
    // Takes the cell the compressor's panel leaves empty; the other five knobs have the same cells
    // in both.
    frequency->setBounds(channelKnobCell(W, H, 1, 2));
}
