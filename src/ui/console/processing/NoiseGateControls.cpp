/*
 * Shows one noise gate structure on six knobs and writes a turned knob back into it. Update
 * chooses the record in use, follows its gate and passes the structure to OnParamsChanged, which
 * converts units and sets the knobs; a knob's own signal goes the other way, through Write. Since
 * setting a knob fires that same signal, the following flag separates the two directions. Board
 * type and firmware version are followed on their own and affect only how the range knob is drawn.
 */
#include "ui/console/processing/NoiseGateControls.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"
#include "ui/console/processing/ChannelKnobGrid.h"

namespace {

// A whole number of decimal digits only, or -1.
int gateVersionPart(const juce::String& text)
{
    // The limit of six digits keeps getIntValue within an int. Signs, spaces and letters are
    // refused, so "-1" or "4b" gives -1 and cannot pass for a number.
    if (text.isEmpty() || text.length() > 6 || ! text.containsOnly("0123456789"))
        return -1;
    return text.getIntValue();
}

} // namespace

NoiseGateControls::NoiseGateControls(SyncMultiClient& client, ProcessingProperties& channel,
                                     ProcessingProperties& hosted, Property_Base<bool>& available,
                                     Property_Base<bool>& channelSelected)
    : channelProcessing(channel),
      hostedProcessing(hosted),
      hostedProcessingAvailable(available),
      hostedChannelSelected(channelSelected),
      boardType(client, SyncPath { SvIds::SYSTEM }, SvIds::boardType, ConsoleDomains::boardTypeAsInt, 0),
      firmwareVersion(client, SyncPath { SvIds::SYSTEM }, SvIds::systemFirmwareVersion,
                      ConsoleDomains::systemFirmwareVersion, juce::String())
{
    setOpaque(false);
    const auto caption = [](const char* text) { return juce::translate(text).toUpperCase(); };
    threshold = std::make_unique<ParameterRotary>(caption("THRESHOLD"), "dB", ParameterRotary::KnobLeft, -60.0f, 0.0f);
    attack = std::make_unique<AttackRotary>(caption("ATTACK"), "ms", 0.1f, 1000.0f);
    hold = std::make_unique<AttackRotary>(caption("HOLD"), "ms", 50.0f, 2000.0f);
    release = std::make_unique<AttackRotary>(caption("RELEASE"), "ms", 50.0f, 2000.0f);
    range = std::make_unique<GateRangeRotary>(caption("RANGE"), "dB", false, 0.0f, 100.0f);
    hysteresis = std::make_unique<HysteresisRotary>(caption("HYSTERESIS"), 0.0f, 1.0f);

    // The factors and signs here must stay the exact inverse of those in OnParamsChanged: a hold
    // of 200 ms is stored as 0.2, a range of 40 as -40.
    const std::pair<ParameterRotary*, std::function<void(float)>> writers[] = {
        { threshold.get(), [this](float v) { Write(&NoiseGateParams::threshold, v); } },
        { attack.get(), [this](float v) { Write(&NoiseGateParams::attack, v); } },
        { hold.get(), [this](float v) { Write(&NoiseGateParams::hold, v * 0.001f); } },
        { release.get(), [this](float v) { Write(&NoiseGateParams::release, v * 0.001f); } },
        { range.get(), [this](float v) { Write(&NoiseGateParams::range, -v); } },
        { hysteresis.get(), [this](float v) { Write(&NoiseGateParams::hysteresis, v); } },
    };
    for (const auto& [rotary, writer] : writers)
    {
        styleChannelRotary(*rotary);
        addAndMakeVisible(*rotary);
        // Connected before the first Update; the values that call puts on the knobs are held back
        // by following, so building the panel writes nothing.
        knobConnections.emplace_back(rotary->value.changed.connect(writer));
    }

    // Either property can change first, and both lead to OnBoardTypeChanged, which reads the pair
    // afresh.
    boardType.addListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    firmwareVersion.addListener(static_cast<SyncPropertyBase<juce::String>::Listener*>(this));
    OnBoardTypeChanged();

    availableConnection = hostedProcessingAvailable.changed.connect([this](bool) { Update(); });
    hostedConnection = hostedChannelSelected.changed.connect([this](bool) { Update(); });
    Update();
}

NoiseGateControls::~NoiseGateControls()
{
    // The two listeners are raw pointers to this object and need removing by hand; the two flag
    // connections are scoped and end by themselves.
    boardType.removeListener(static_cast<SyncPropertyBase<int>::Listener*>(this));
    firmwareVersion.removeListener(static_cast<SyncPropertyBase<juce::String>::Listener*>(this));
    paramsConnection.disconnect();
    knobConnections.clear();
}

bool NoiseGateControls::rangeReversedOn(int board, const juce::String& version)
{
    if (board != 2)
        return false;
    const auto parts = juce::StringArray::fromTokens(version.trim(), ".", {});
    if (parts.size() != 3)
        return false;
    const int major = gateVersionPart(parts[0]), minor = gateVersionPart(parts[1]), patch = gateVersionPart(parts[2]);
    // On board 2, "1.1.4" is reversed. "1.10.4" is not, as its minor part is 10; "1.1" fails on
    // the number of parts and "1.1.4b" on a patch of -1.
    return major == 1 && minor == 1 && patch >= 0;
}

void NoiseGateControls::OnBoardTypeChanged()
{
    range->setInverted(rangeReversedOn(boardType.get(), firmwareVersion.get()));
}

void NoiseGateControls::Update()
{
    // Dropped first, so a record no longer in use cannot move the knobs. The new one is followed
    // and then shown at once, without waiting for its next change.
    paramsConnection.disconnect();
    auto& r = processingInUse(channelProcessing, hostedProcessing, hostedProcessingAvailable, hostedChannelSelected);
    paramsConnection = r.fx.noiseGate.changed.connect([this](const NoiseGateParams& p) { OnParamsChanged(p); });
    OnParamsChanged(r.fx.noiseGate.get());
}

void NoiseGateControls::OnParamsChanged(const NoiseGateParams& p)
{
    // The old value is put back instead of false, so a nested call does not lift the guard while
    // the outer one is still setting knobs.
    const bool was = following;
    following = true;
    // The casts give the list a single element type, which the braces need to be deduced.
    for (ParameterRotary* rotary : { threshold.get(), (ParameterRotary*) attack.get(), (ParameterRotary*) hold.get(),
                                     (ParameterRotary*) release.get(), (ParameterRotary*) range.get(),
                                     (ParameterRotary*) hysteresis.get() })
    {
        rotary->setEnabled(p.enabled);
        rotary->setAlpha(p.enabled ? 1.0f : 0.4f);
    }
    threshold->value.set(p.threshold);
    attack->value.set(p.attack);
    // Stored seconds become milliseconds: 0.2 is shown as 200.
    hold->value.set(p.hold * 1000.0f);
    release->value.set(p.release * 1000.0f);
    range->value.set(-p.range);
    hysteresis->value.set(p.hysteresis);
    following = was;
}

void NoiseGateControls::Write(float NoiseGateParams::*member, float stored)
{
    if (following)
        return;
    // The record is looked up at the time of writing, by the same rule as in Update, so the edit
    // goes to the structure on show.
    auto& r = processingInUse(channelProcessing, hostedProcessing, hostedProcessingAvailable, hostedChannelSelected);
    writeMember(r.fx.noiseGate, member, stored);
}

void NoiseGateControls::resized()
{
    const int W = getWidth(), H = getHeight();
    // The cells do not follow the order of construction: threshold, hold and range take first
    // index 0, attack, release and hysteresis take 1.
    threshold->setBounds(channelKnobCell(W, H, 0, 0));
    hold->setBounds(channelKnobCell(W, H, 0, 1));
    range->setBounds(channelKnobCell(W, H, 0, 2));
    attack->setBounds(channelKnobCell(W, H, 1, 0));
    release->setBounds(channelKnobCell(W, H, 1, 1));
    hysteresis->setBounds(channelKnobCell(W, H, 1, 2));
}
