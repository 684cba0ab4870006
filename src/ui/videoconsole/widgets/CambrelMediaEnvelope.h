// The track along which a media clip's points are dragged: 0.0 at its left end, 1.0 at its right.
// `CambrelVideoEnvelope` has the start and end handles; `CambrelAudioEnvelope` also the fade-in
// end and fade-out start, with the envelope line between the four. Dragging maps the pointer to
// r = (x - 16) / (W - 32) limited to [0, 1] and writes the media button's points in their order
// rules (start <= fade-in end <= fade-out start <= end). Bound to the points only while `shown`.
#pragma once

#include "core/Property_Base.h"
#include "core/ValueDomain.h"
#include "ui/videoconsole/widgets/CambrelEnvelopeHandle.h"
#include "videoconsole/model/CambrelInfo.h"
#include "videoconsole/model/PropertyLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What both envelopes share: the track, the mapping and the handles' places.
class CambrelMediaEnvelope : public juce::Component
{
public:
    ~CambrelMediaEnvelope() override;

    void paint(juce::Graphics&) override;

    // The point a pointer at envelope x stands for.
    float PointAt(float x) const;
    // Where a point is drawn on the track, as an offset from its left end: a point outside the
    // clip's 0 to 1 (the console may send any number) at the track's end.
    int TrackOffset(float point) const;

    Property_Base<bool> shown { false };
    CambrelInfo::MediaScene& media;

protected:
    explicit CambrelMediaEnvelope(CambrelInfo::MediaScene& media);
    void OnShownChanged(bool);
    // Places a handle at the point `point` of the property of domain `domain` draws.
    void place(CambrelEnvelopeHandle& handle, const Domain<float>& domain, float point, int y);
    virtual void connectPoints() = 0;
    float pointerPoint(const juce::MouseEvent& e) const;

    ConnectionList connections;

private:
    sigslot::scoped_connection shownConnection;
};

class CambrelVideoEnvelope : public CambrelMediaEnvelope
{
public:
    CambrelVideoEnvelope(CambrelInfo::MediaScene& media, Property_Base<bool>& hold);
    ~CambrelVideoEnvelope() override;

    void resized() override;
    void mouseDrag(const juce::MouseEvent&) override;

    CambrelEnvelopeHandle startHandle;
    CambrelEnvelopeHandle endHandle;

private:
    void connectPoints() override;
};

class CambrelAudioEnvelope : public CambrelMediaEnvelope
{
public:
    CambrelAudioEnvelope(CambrelInfo::MediaScene& media, Property_Base<bool>& hold);
    ~CambrelAudioEnvelope() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void mouseDrag(const juce::MouseEvent&) override;

    CambrelEnvelopeHandle startHandle;
    CambrelEnvelopeHandle endHandle;
    CambrelEnvelopeHandle fadeInHandle;
    CambrelEnvelopeHandle fadeOutHandle;

private:
    void connectPoints() override;
};
