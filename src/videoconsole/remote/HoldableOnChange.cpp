#include "videoconsole/remote/HoldableOnChange.h"

namespace {

template <typename T>
void subscribeTo(HoldableOnChange& h, std::vector<sigslot::scoped_connection>& list, Property_Base<T>& p)
{
    list.emplace_back(p.changed.connect([&h](const T&) { h.raise(); }));
}

} // namespace

HoldableOnChange::~HoldableOnChange()
{
    connections.clear();
}

void HoldableOnChange::subscribe(Property_Base<juce::String>& p) { subscribeTo(*this, connections, p); }
void HoldableOnChange::subscribe(Property_Base<bool>& p) { subscribeTo(*this, connections, p); }
void HoldableOnChange::subscribe(Property_Base<int>& p) { subscribeTo(*this, connections, p); }
void HoldableOnChange::subscribe(Property_Base<juce::Colour>& p) { subscribeTo(*this, connections, p); }
void HoldableOnChange::subscribe(Property_Base<CambrelInfo::TransformInfo>& p) { subscribeTo(*this, connections, p); }
void HoldableOnChange::subscribe(Property_Base<MultiLayerSource>& p) { subscribeTo(*this, connections, p); }
void HoldableOnChange::subscribe(Property_Base<MediaPlayMode>& p) { subscribeTo(*this, connections, p); }

void HoldableOnChange::raise()
{
    if (signal.blocked())
        return;
    signal();
}

HoldableOnChange::Hold::Hold(HoldableOnChange& t, bool raise) : target(&t), raiseOnRelease(raise)
{
    target->signal.block();
}

HoldableOnChange::Hold::~Hold()
{
    if (raiseOnRelease)
        releaseHoldAndNotify(*target);
    else
        target->signal.unblock();
}

void releaseHoldAndNotify(HoldableOnChange& notifier)
{
    notifier.signal.unblock();
    notifier.raise();
}
