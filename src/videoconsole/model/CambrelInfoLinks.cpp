/*
 * Turns the member walk of CambrelInfoMembers::visit into live links between two copies of the
 * state, and takes them down again. Two visitors run over the same walk: one joins each pair it is
 * handed, the other undoes that same join. Linking the whole state passes no connection list,
 * while linking a record passes the caller's list, or null, down to each connection. The visitors
 * exist only for the length of the call; the links stay.
 */
#include "videoconsole/model/CambrelInfoLinks.h"

#include "videoconsole/model/CambrelInfoMembers.h"

namespace {

struct Unnamed
{
    void enter(const char*, int) noexcept {}
    void leave() noexcept {}
};

// Makes every link of the walk; with a list, the list owns them. The whole state is always
// linked without one: WithList false lets each link leave out the list's case.
template <bool WithList>
struct LinkVisitor : Unnamed
{
    ConnectionList* connections = nullptr;

    // A record linked with the default null list therefore makes the same calls as
    // LinkVisitor<false>.
    ConnectionList* list() const noexcept { return WithList ? connections : nullptr; }

    template <typename P>
    void property(P& a, P& b, const char*, const Domain<typename P::value_type>&)
    {
        // The argument types pick the property overload from PropertyLinks.h, not the record
        // overloads defined below.
        chain(a, b, list());
    }

    template <typename L, typename... Args>
    void request(sigslot::signal_base<L, Args...>& a, sigslot::signal_base<L, Args...>& b, const char*)
    {
        // The source comes first and the target second, so b's request is raised again on a.
        forwardSignal(b, a, list());
    }

    template <typename L, typename... Args>
    void notification(sigslot::signal_base<L, Args...>& a, sigslot::signal_base<L, Args...>& b, const char*)
    {
        forwardSignal(a, b, list());
    }

    // The walk calls this before it links the button, so the defaults stay on b and do not travel
    // to a.
    void resetPanelButton(CambrelInfo::PanelButton& b)
    {
        b.colour.set(0);
        b.pressed.set(false);
        b.flash.set(false);
    }
};

// Removes exactly what LinkVisitor made.
struct UnlinkVisitor : Unnamed
{
    template <typename P>
    void property(P& a, P& b, const char*, const Domain<typename P::value_type>&)
    {
        unchain(a, b);
    }

    template <typename L, typename... Args>
    void request(sigslot::signal_base<L, Args...>& a, sigslot::signal_base<L, Args...>& b, const char*)
    {
        // The order must match the one used to link, b first, or the connection would not be
        // found.
        unforwardSignal(b, a);
    }

    template <typename L, typename... Args>
    void notification(sigslot::signal_base<L, Args...>& a, sigslot::signal_base<L, Args...>& b, const char*)
    {
        unforwardSignal(a, b);
    }

    // A button that a page holds down on the session copy is released on both copies while
    // they are still linked.
    void resetPanelButton(CambrelInfo::PanelButton& b)
    {
        b.colour.set(0);
        b.pressed.set(false);
        b.flash.set(false);
    }
};

template <typename R>
void linkRecord(R& a, R& b, ConnectionList* connections)
{
    LinkVisitor<true> v;
    v.connections = connections;
    CambrelInfoMembers::visit(a, b, v);
}

// Takes no connection list: the two records alone tell which links to remove.
template <typename R>
void unlinkRecord(R& a, R& b)
{
    UnlinkVisitor v;
    CambrelInfoMembers::visit(a, b, v);
}

} // namespace

void chain(CambrelInfo& a, CambrelInfo& b)
{
    LinkVisitor<false> v;
    CambrelInfoMembers::visit(a, b, v);
}

void unchain(CambrelInfo& a, CambrelInfo& b) { unlinkRecord(a, b); }

void chain(CambrelInfo::VideoSource& a, CambrelInfo::VideoSource& b, ConnectionList* c) { linkRecord(a, b, c); }
void chain(CambrelInfo::Scene& a, CambrelInfo::Scene& b, ConnectionList* c) { linkRecord(a, b, c); }
void chain(CambrelInfo::MediaScene& a, CambrelInfo::MediaScene& b, ConnectionList* c) { linkRecord(a, b, c); }
void chain(CambrelInfo::OverlayScene& a, CambrelInfo::OverlayScene& b, ConnectionList* c) { linkRecord(a, b, c); }
void chainEq(MixerEQInfo& a, MixerEQInfo& b, ConnectionList* c) { linkRecord(a, b, c); }

void unchain(CambrelInfo::VideoSource& a, CambrelInfo::VideoSource& b) { unlinkRecord(a, b); }
void unchain(CambrelInfo::Scene& a, CambrelInfo::Scene& b) { unlinkRecord(a, b); }
void unchain(CambrelInfo::MediaScene& a, CambrelInfo::MediaScene& b) { unlinkRecord(a, b); }
void unchain(CambrelInfo::OverlayScene& a, CambrelInfo::OverlayScene& b) { unlinkRecord(a, b); }

// Detaches one processing block while the rest of its audio source stays linked.
void unchainCompressor(LevorixInfo& a, LevorixInfo& b) { unlinkRecord(a, b); }
void unchainDeesser(MixerDeesserInfo& a, MixerDeesserInfo& b) { unlinkRecord(a, b); }
void unchainNoiseGate(NoiseGateInfo& a, NoiseGateInfo& b) { unlinkRecord(a, b); }
void unchainEq(MixerEQInfo& a, MixerEQInfo& b) { unlinkRecord(a, b); }
void unchainExciter(ExciterInfo& a, ExciterInfo& b) { unlinkRecord(a, b); }
void unchainPanning(PanningInfo& a, PanningInfo& b) { unlinkRecord(a, b); }
