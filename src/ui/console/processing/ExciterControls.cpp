/*
 * Ties four knobs to two parameter structures, exciter and bassEnhancer, of the record in use. A
 * structure that changes sets its two knobs with the following flag raised; a knob that changes
 * while the flag is down writes one member of its structure. The flag is what keeps these two
 * paths from feeding each other. Update reconnects the structures and reloads the knobs whenever
 * the choice of record changes, while the knobs' own connections last as long as the panel.
 */
#include "ui/console/processing/ExciterControls.h"

#include "ui/kit/Fonts.h"

#include <cmath>

ExciterControls::ExciterControls(ProcessingProperties& channel, ProcessingProperties& hosted,
                                 Property_Base<bool>& available, Property_Base<bool>& channelSelected)
    : channelProcessing(channel), hostedProcessing(hosted), hostedProcessingAvailable(available),
      hostedChannelSelected(channelSelected)
{
    const auto caption = [](const char* text) { return juce::translate(text).toUpperCase(); };
    lumexaTune = std::make_unique<FrequencyRotary>(caption("TUNE"), "Hz", 600.0f, 5000.0f);
    harmonicsRotary = std::make_unique<ParameterRotary>(caption("HARMONICS"), "%", ParameterRotary::KnobLeft, 0.0f, 100.0f);
    driveRotary = std::make_unique<ParameterRotary>(caption("DRIVE"), "%", ParameterRotary::KnobLeft, 0.0f, 100.0f);
    dunvexTune = std::make_unique<FrequencyRotary>(caption("TUNE"), "Hz", 60.0f, 312.0f);

    setOpaque(false);
    // Styled through the base class, so the frequency knobs and the plain ones pass through one
    // loop.
    for (ParameterRotary* r : { (ParameterRotary*) dunvexTune.get(), driveRotary.get(), (ParameterRotary*) lumexaTune.get(),
                                harmonicsRotary.get() })
    {
        styleChannelRotary(*r);
        addAndMakeVisible(*r);
    }
    // These slots are tied to the knobs, not to a record, so Update leaves them alone. They are
    // already live when the constructor calls Update below, and following keeps that first load
    // from being written back.
    lifeConnections.emplace_back(dunvexTune->value.changed.connect([this](float v) { OnDunvexTuneChanged(v); }));
    lifeConnections.emplace_back(driveRotary->value.changed.connect([this](float v) { OnDriveChanged(v); }));
    lifeConnections.emplace_back(lumexaTune->value.changed.connect([this](float v) { OnLumexaTuneChanged(v); }));
    lifeConnections.emplace_back(harmonicsRotary->value.changed.connect([this](float v) { OnHarmonicsChanged(v); }));

    // The two names are shown as they stand, without the translation the knob captions get.
    for (auto [header, text] : { std::pair { &dunvexHeader, "DUNVEX" }, std::pair { &lumexaHeader, "LUMEXA" } })
    {
        header->setOpaque(false);
        header->setEditable(false, false, false);
        header->setJustificationType(juce::Justification::centred);
        header->setFont(makeAppFont(1, 1.0f).withPointHeight(16.0f));
        header->setColour(juce::Label::textColourId, juce::Colour(0xff131313u));
        header->setText(text, juce::dontSendNotification);
        addAndMakeVisible(*header);
    }

    lifeConnections.emplace_back(hostedProcessingAvailable.changed.connect([this](bool) { Update(); }));
    lifeConnections.emplace_back(hostedChannelSelected.changed.connect([this](bool) { Update(); }));
    Update();
}

ExciterControls::~ExciterControls()
{
    // Both groups of connections are cut before the knobs they reach are destroyed.
    Unlink();
    lifeConnections.clear();
}

ProcessingProperties& ExciterControls::InUse()
{
    return processingInUse(channelProcessing, hostedProcessing, hostedProcessingAvailable, hostedChannelSelected);
}

// Drops only the two connections that belong to a record; those in lifeConnections must survive a
// change of record.
void ExciterControls::Unlink()
{
    lumexaConnection.disconnect();
    dunvexConnection.disconnect();
}

// Connects to the structures in use and then loads them by hand, since the signals report later
// changes only. Unlinking first keeps the old record from moving the knobs.
void ExciterControls::Update()
{
    Unlink();
    auto& r = InUse();
    lumexaConnection = r.fx.exciter.changed.connect([this](const LumexaParams& p) { OnLumexaChanged(p); });
    dunvexConnection = r.fx.bassEnhancer.changed.connect([this](const DunvexParams& p) { OnDunvexChanged(p); });
    OnLumexaChanged(r.fx.exciter.get());
    OnDunvexChanged(r.fx.bassEnhancer.get());
}

void ExciterControls::OnLumexaChanged(const LumexaParams& p)
{
    // The earlier value is put back instead of plain false, so a call nested inside another one
    // does not lower the flag too early for the outer call.
    const bool was = following;
    following = true;
    lumexaTune->setEnabled(p.enabled);
    harmonicsRotary->setEnabled(p.enabled);
    // With following raised, this set reaches OnLumexaTuneChanged and stops there. Without the
    // flag, loading the tune would write to the record from inside the handling of its own change.
    lumexaTune->value.set(p.tune);
    harmonicsRotary->value.set(p.harmonics);
    following = was;
}

void ExciterControls::OnDunvexChanged(const DunvexParams& p)
{
    const bool was = following;
    following = true;
    dunvexTune->setEnabled(p.enabled);
    driveRotary->setEnabled(p.enabled);
    dunvexTune->value.set(p.tune);
    driveRotary->value.set(p.drive);
    following = was;
}

// Writes the one member the knob stands for. The record is looked up at the time of the turn, not
// remembered from the last Update. The other three knob slots work in the same way.
void ExciterControls::OnLumexaTuneChanged(float v)
{
    if (! following)
        writeMember(InUse().fx.exciter, &LumexaParams::tune, v);
}

void ExciterControls::OnHarmonicsChanged(float v)
{
    if (! following)
        writeMember(InUse().fx.exciter, &LumexaParams::harmonics, v);
}

void ExciterControls::OnDunvexTuneChanged(float v)
{
    if (! following)
        writeMember(InUse().fx.bassEnhancer, &DunvexParams::tune, v);
}

void ExciterControls::OnDriveChanged(float v)
{
    if (! following)
        writeMember(InUse().fx.bassEnhancer, &DunvexParams::drive, v);
}

void ExciterControls::resized()
{
    const int W = getWidth(), H = getHeight();
    int y = std::min(H, 18);
    const int half = W / 2;
    // Hands out the next n pixels from the top, or what is left, and never a negative height. With
    // H = 100 the first row takes 18 to 76, the gap ends at 87, the second row gets 13 pixels and
    // the third gets 0.
    const auto take = [&](int n) {
        const int h = std::max(0, std::min(H - y, n));
        const int top = y;
        y += h;
        return std::pair<int, int>(top, h);
    };
    const auto [row1, row1H] = take(58);
    for (auto [header, x, columnW] : { std::tuple { &dunvexHeader, 0, half }, std::tuple { &lumexaHeader, half, W - half } })
    {
        // The header is as wide as its text plus 20, which leaves about 10 pixels on either side
        // of the centred name, but no wider than its column.
        const int textW = (int) std::ceil(header->getFont().getStringWidthFloat(header->getText())) + 20;
        header->setBounds(x, row1, std::min(textW, columnW), row1H);
    }
    take(11);
    const auto [row2, row2H] = take(58);
    // The right column takes W - half, so an odd width loses no pixel: 201 splits into 100 and
    // 101.
    dunvexTune->setBounds(0, row2, half, row2H);
    lumexaTune->setBounds(half, row2, W - half, row2H);
    take(11);
    const auto [row3, row3H] = take(58);
    driveRotary->setBounds(0, row3, half, row3H);
    harmonicsRotary->setBounds(half, row3, W - half, row3H);
}
