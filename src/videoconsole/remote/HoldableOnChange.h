// One change notification for a group of properties (a scene, media button or overlay record),
// which can be held while a whole record is copied and then raised once.
#pragma once

#include "core/Property_Base.h"
#include "videoconsole/model/CambrelInfo.h"

#include <vector>

class HoldableOnChange
{
public:
    HoldableOnChange() = default;
    ~HoldableOnChange();

    HoldableOnChange(const HoldableOnChange&) = delete;
    HoldableOnChange& operator=(const HoldableOnChange&) = delete;

    // Raises the notification whenever the property changes, unless held.
    void subscribe(Property_Base<juce::String>& p);
    void subscribe(Property_Base<bool>& p);
    void subscribe(Property_Base<int>& p);
    void subscribe(Property_Base<juce::Colour>& p);
    void subscribe(Property_Base<CambrelInfo::TransformInfo>& p);
    void subscribe(Property_Base<MultiLayerSource>& p);
    void subscribe(Property_Base<MediaPlayMode>& p);

    // Raises the notification now, unless held.
    void raise();

    bool held() const noexcept { return signal.blocked(); }

    // Holds the notification for its own lifetime; on release it raises it once when asked to
    // (and when nothing else holds it again by then).
    class Hold
    {
    public:
        Hold(HoldableOnChange& target, bool raiseOnRelease);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        HoldableOnChange* target;
        bool raiseOnRelease;
    };

    sigslot::signal_st<> signal;
    std::vector<sigslot::scoped_connection> connections;
};

// Ends a hold: clears the flag and, unless someone holds it again by then, raises the
// notification once.
void releaseHoldAndNotify(HoldableOnChange& notifier);
