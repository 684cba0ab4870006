/*
 * Shows a channel's pan on one knob or on a left and right pair, and writes turned knobs back to
 * the record. Update links the record's properties to the knobs and the knobs to the properties,
 * then fills them in through Show. The flag following is set while Show moves a knob, which stops
 * that knob's signal from being written back. Visibility, enabling and layout are all settled in
 * OnEnabledChanged.
 */
#include "ui/console/processing/PanningControls.h"

#include "console/ConsoleDomains.h"

#include <cmath>

PanningControls::PanningControls(Property_Base<bool>& stereo, ProcessingProperties& channel, ProcessingProperties& hosted,
                                 Property_Base<bool>& available, Property_Base<bool>& channelSelected)
    : stereoChannelSelected(stereo), channelProcessing(channel), hostedProcessing(hosted),
      hostedProcessingAvailable(available), hostedChannelSelected(channelSelected)
{
    panRotary = std::make_unique<PanRotary>(juce::translate("PAN"));
    leftRotary = std::make_unique<PanRotary>(juce::translate("LEFT"));
    rightRotary = std::make_unique<PanRotary>(juce::translate("RIGHT"));
    setOpaque(false);
    for (auto* r : { panRotary.get(), leftRotary.get(), rightRotary.get() })
    {
        styleChannelRotary(*r);
        // Added hidden; OnEnabledChanged decides which of them appear.
        addChildComponent(*r);
    }
    // Slot 0 lasts as long as the panel. Slots 1 to 7 belong to the record: 1 for the switch, 2 to
    // 4 for its pans, 5 to 7 for the knobs.
    connections[0] = stereoChannelSelected.changed.connect([this](bool v) { OnEnabledChanged(v); });
    availableConnection = hostedProcessingAvailable.changed.connect([this](bool) { Update(); });
    hostedConnection = hostedChannelSelected.changed.connect([this](bool) { Update(); });
    Update();
}

PanningControls::~PanningControls()
{
    Unlink();
    connections[0].disconnect();
}

void PanningControls::Unlink()
{
    // Starts at 1 so that relinking keeps the stereo connection.
    for (int i = 1; i < 8; ++i)
        connections[i].disconnect();
}

void PanningControls::Update()
{
    Unlink();
    auto& r = channelProcessing;
    connections[1] = r.panOn.changed.connect([this](bool v) { OnEnabledChanged(v); });
    // The argument is ignored; the handler reads both flags itself.
    OnEnabledChanged(true);
    connections[2] = r.pan.changed.connect([this](float v) { OnPanChanged(v); });
    connections[3] = r.panLeft.changed.connect([this](float v) { OnPanLeftChanged(v); });
    connections[4] = r.panRight.changed.connect([this](float v) { OnPanRightChanged(v); });
    const std::pair<PanRotary*, FloatProperty*> writers[] = { { panRotary.get(), &r.pan },
                                                              { leftRotary.get(), &r.panLeft },
                                                              { rightRotary.get(), &r.panRight } };
    int i = 5;
    // The slot keeps a pointer to the record's property, so the record must outlive the link. A
    // knob at 25 stores 0.25.
    for (const auto& [rotary, field] : writers)
        connections[i++] = rotary->value.changed.connect([this, field = field](float v) {
            if (! following)
                field->set(v / 100.0f);
        });
    OnPanChanged(r.pan.get());
    OnPanLeftChanged(r.panLeft.get());
    OnPanRightChanged(r.panRight.get());
}

void PanningControls::Show(PanRotary& rotary, const Domain<float>& domain, float v)
{
    const bool was = following;
    following = true;
    // A stored 0.25 puts the knob at 25, while 1.2 is drawn as 1 and gives 100. Because following
    // blocks the write, the record keeps its 1.2.
    rotary.value.set(domain.drawn(v) * 100.0f);
    following = was;
}

void PanningControls::OnPanChanged(float v)
{
    Show(*panRotary, ConsoleDomains::channelPan, v);
}

void PanningControls::OnPanLeftChanged(float v)
{
    Show(*leftRotary, ConsoleDomains::channelPanL, v);
}

void PanningControls::OnPanRightChanged(float v)
{
    Show(*rightRotary, ConsoleDomains::channelPanR, v);
}

void PanningControls::OnEnabledChanged(bool)
{
    // Serves both the stereo and the on/off signal, so it reads the two properties rather than
    // trust the argument, whose meaning differs between them.
    const bool stereo = stereoChannelSelected.get();
    const bool on = channelProcessing.panOn.get();
    panRotary->setVisible(! stereo);
    leftRotary->setVisible(stereo);
    rightRotary->setVisible(stereo);
    for (auto* r : { panRotary.get(), leftRotary.get(), rightRotary.get() })
    {
        r->setEnabled(on);
        r->setAlpha(on ? 1.0f : 0.4f);
    }
    resized();
}

void PanningControls::resized()
{
    const int W = getWidth(), H = getHeight();
    // The top 25 rows stay free; on a lower panel the knobs get height 0 instead of a negative
    // one.
    const int top = std::min(H, 25);
    const int h = H - top;
    panRotary->setBounds((W - 76) / 2, top, 76, h);
    const int half = W / 2;
    leftRotary->setBounds((half - 58) / 2, top, 58, h);
    // Centred in the remaining half, which takes the odd pixel. At W = 200 the left knob is at 21
    // and the right one at 121.
    rightRotary->setBounds(half + (W - half - 58) / 2, top, 58, h);
}
