/*
 * Five knobs share one structure-valued field, so values travel in two guarded paths. Update picks
 * the record, subscribes to its compressor structure and hands the present value to
 * OnParamsChanged, which moves the knobs while `following` is up. A knob's own change arrives in
 * Write, which does nothing under that flag.
 */
#include "ui/console/processing/CompressorControls.h"

#include "ui/console/processing/ChannelKnobGrid.h"

CompressorControls::CompressorControls(ProcessingProperties& channel, ProcessingProperties& hosted,
                                       Property_Base<bool>& available, Property_Base<bool>& channelSelected)
    : channelProcessing(channel), hostedProcessing(hosted), hostedProcessingAvailable(available),
      hostedChannelSelected(channelSelected)
{
    setOpaque(false);
    const auto caption = [](const char* text) { return juce::translate(text).toUpperCase(); };
    threshold = std::make_unique<ParameterRotary>(caption("THRESHOLD"), "dB", ParameterRotary::KnobLeft, -60.0f, 0.0f);
    ratio = std::make_unique<RatioRotary>(caption("RATIO"), ":1", 1.5f, 4.5f);
    attack = std::make_unique<AttackRotary>(caption("ATTACK"), "ms", 0.1f, 10.0f);
    release = std::make_unique<AttackRotary>(caption("RELEASE"), "ms", 5.0f, 200.0f);
    gain = std::make_unique<ParameterRotary>(caption("GAIN"), "dB", ParameterRotary::KnobLeft, 0.0f, 9.0f);

    // Pairs each knob with the member it edits, so that one loop can style, show and connect them
    // all.
    const std::pair<ParameterRotary*, float CompressorParams::*> members[] = {
        { threshold.get(), &CompressorParams::threshold }, { ratio.get(), &CompressorParams::ratio },
        { attack.get(), &CompressorParams::attack },       { release.get(), &CompressorParams::release },
        { gain.get(), &CompressorParams::gain },
    };
    for (const auto& [rotary, member] : members)
    {
        styleChannelRotary(*rotary);
        addAndMakeVisible(*rotary);
        // These connections outlast a change of record, because Write looks up the record at each
        // call. `member` is copied into the lambda, as the table is local to the constructor.
        knobConnections.emplace_back(rotary->value.changed.connect([this, member = member](float v) { Write(member, v); }));
    }

    availableConnection = hostedProcessingAvailable.changed.connect([this](bool) { Update(); });
    hostedConnection = hostedChannelSelected.changed.connect([this](bool) { Update(); });
    // Comes last because OnParamsChanged dereferences all five knobs.
    Update();
}

CompressorControls::~CompressorControls()
{
    paramsConnection.disconnect();
    knobConnections.clear();
}

void CompressorControls::Update()
{
    // The former record must stop moving the knobs before another is followed.
    paramsConnection.disconnect();
    auto& r = processingInUse(channelProcessing, hostedProcessing, hostedProcessingAvailable, hostedChannelSelected);
    paramsConnection = r.fx.compressor.changed.connect([this](const CompressorParams& p) { OnParamsChanged(p); });
    OnParamsChanged(r.fx.compressor.get());
}

void CompressorControls::OnParamsChanged(const CompressorParams& p)
{
    // The earlier state is put back at the end rather than false, so a nested call leaves the
    // outer one's guard up.
    const bool was = following;
    following = true;
    for (ParameterRotary* rotary : { threshold.get(), (ParameterRotary*) ratio.get(), (ParameterRotary*) attack.get(),
                                     (ParameterRotary*) release.get(), gain.get() })
    {
        rotary->setEnabled(p.enabled);
        rotary->setAlpha(p.enabled ? 1.0f : 0.4f);
    }
    threshold->value.set(p.threshold);
    ratio->value.set(p.ratio);
    attack->value.set(p.attack);
    release->value.set(p.release);
    gain->value.set(p.gain);
    following = was;
}

void CompressorControls::Write(float CompressorParams::*member, float v)
{
    if (following)
        return;
    auto& r = processingInUse(channelProcessing, hostedProcessing, hostedProcessingAvailable, hostedChannelSelected);
    // With threshold -20 and ratio 2, turning the ratio to 3 stores -20 and 3. The resulting
    // change returns through OnParamsChanged, where the guard ends the round trip.
    writeMember(r.fx.compressor, member, v);
}

void CompressorControls::resized()
{
    const int W = getWidth(), H = getHeight();
    threshold->setBounds(channelKnobCell(W, H, 0, 0));
    attack->setBounds(channelKnobCell(W, H, 0, 1));
    gain->setBounds(channelKnobCell(W, H, 0, 2));
    ratio->setBounds(channelKnobCell(W, H, 1, 0));
    release->setBounds(channelKnobCell(W, H, 1, 1));
}
