// Continuous processing parameters of the console tree (thresholds, ratios, times, frequencies,
// gains, Q, mix amounts, pan). The console stores each as a number nominally 0..1 (the stored
// value); a parameter property is the float tree property that also knows its range and curve:
//
//   displayOf(stored)   the value in engineering units of a stored value, a pure function of
//                       the range; getDisplayValue() applies it to the property's own value
//   normalise(x)        the stored value of an engineering value: x is first clamped to
//                       [min, max] (NaN counts as min), so the result is always within 0..1
//   toText(negative)    the display text of the property's value
//
// Stored values are kept as they are (no clamping, no rounding); every mapping clamps a stored
// value to 0..1 on reading, and reads NaN as 0. All arithmetic is in 32-bit floats. Texts are
// printf-formatted, and every class but the gate range replaces a comma by a point, so the
// decimal separator is a point whatever the C library's locale.
#pragma once

#include "console/SyncProperty.h"

namespace SvSyncEffects {

// Linear: min + (max - min) * c.
class ParameterProperty : public SyncProperty<float>
{
public:
    ParameterProperty(SyncMultiClient& client, int index, const SyncPath& path, juce::Identifier name,
                      const Domain<float>& domain, float defaultValue, float min, float max, float interval);
    ParameterProperty(SyncMultiClient& client, const SyncPath& path, juce::Identifier name, const Domain<float>& domain,
                      float defaultValue, float min, float max, float interval);
    ~ParameterProperty() override;

    float getDisplayValue() const { return displayOf(get()); }
    virtual float displayOf(float stored) const;
    virtual float normalise(float x) const;
    // Only the gate range reads `negative`.
    virtual juce::String toText(bool negative = false) const;

    // The value at the bottom and at the top of the curve, in engineering units.
    const float min;
    const float max;
    // The step of a control, in stored units.
    const float interval;

protected:
    // x clamped to [min, max]; NaN gives min.
    float clampToRange(float x) const;
};

// Linear after rounding the stored value to hundredths (the stored value unclamped).
class GainProperty : public ParameterProperty
{
public:
    using ParameterProperty::ParameterProperty;
    ~GainProperty() override;
    float displayOf(float stored) const override;
    juce::String toText(bool negative = false) const override;
};

// Linear, rounded to a whole number.
class SlopeProperty : public ParameterProperty
{
public:
    using ParameterProperty::ParameterProperty;
    ~SlopeProperty() override;
    float displayOf(float stored) const override;
    juce::String toText(bool negative = false) const override;
};

// Stored on the min..max scale (0..100: 50 is centre); displayed as -100 (full left) ... 100.
// normalise works on the min..max scale.
class PanProperty : public ParameterProperty
{
public:
    using ParameterProperty::ParameterProperty;
    ~PanProperty() override;
    float displayOf(float stored) const override;
    juce::String toText(bool negative = false) const override;
};

// Square law: min + (max - min) * c^2.
class FrequencyProperty : public ParameterProperty
{
public:
    using ParameterProperty::ParameterProperty;
    ~FrequencyProperty() override;
    float displayOf(float stored) const override;
    float normalise(float x) const override;
    juce::String toText(bool negative = false) const override;
};

// Square law, as a ratio "n : 1".
class RatioProperty : public ParameterProperty
{
public:
    using ParameterProperty::ParameterProperty;
    ~RatioProperty() override;
    float displayOf(float stored) const override;
    float normalise(float x) const override;
    juce::String toText(bool negative = false) const override;
};

// Logarithmic: min * 10^(c * decades), decades = log10(max / min).
class AttackProperty : public ParameterProperty
{
public:
    AttackProperty(SyncMultiClient& client, int index, const SyncPath& path, juce::Identifier name,
                   const Domain<float>& domain, float defaultValue, float min, float max, float interval);
    AttackProperty(SyncMultiClient& client, const SyncPath& path, juce::Identifier name, const Domain<float>& domain,
                   float defaultValue, float min, float max, float interval);
    ~AttackProperty() override;
    float displayOf(float stored) const override;
    float normalise(float x) const override;
    juce::String toText(bool negative = false) const override;
    const float decades;
};

class ReleaseProperty : public ParameterProperty
{
public:
    ReleaseProperty(SyncMultiClient& client, int index, const SyncPath& path, juce::Identifier name,
                    const Domain<float>& domain, float defaultValue, float min, float max, float interval);
    ReleaseProperty(SyncMultiClient& client, const SyncPath& path, juce::Identifier name, const Domain<float>& domain,
                    float defaultValue, float min, float max, float interval);
    ~ReleaseProperty() override;
    float displayOf(float stored) const override;
    float normalise(float x) const override;
    juce::String toText(bool negative = false) const override;
    const float decades;
};

class DeesserFrequencyProperty : public ParameterProperty
{
public:
    DeesserFrequencyProperty(SyncMultiClient& client, int index, const SyncPath& path, juce::Identifier name,
                             const Domain<float>& domain, float defaultValue, float min, float max, float interval);
    DeesserFrequencyProperty(SyncMultiClient& client, const SyncPath& path, juce::Identifier name,
                             const Domain<float>& domain, float defaultValue, float min, float max, float interval);
    ~DeesserFrequencyProperty() override;
    float displayOf(float stored) const override;
    float normalise(float x) const override;
    juce::String toText(bool negative = false) const override;
    const float decades;
};

// Runs backwards: stored 0 is `max`, stored 1 is `min`. The value is min + (max - min) *
// sqrt(1 - c), rounded to a whole number; the squared curve min + (max - min) * (1 - c)^2 serves
// the streaming console. Its texts keep the locale's decimal separator.
class GateRangeProperty : public ParameterProperty
{
public:
    using ParameterProperty::ParameterProperty;
    ~GateRangeProperty() override;
    float displayOf(float stored) const override;
    float normalise(float x) const override;
    juce::String toText(bool negative = false) const override;

    float getDisplayValueSquared() const { return displayOfSquared(get()); }
    float displayOfSquared(float stored) const;
    // The stored value of a value on the squared curve, within 0..1.
    float normaliseSquared(float x) const;
};

} // namespace SvSyncEffects
