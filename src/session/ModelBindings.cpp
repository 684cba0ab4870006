/*
 * Connects the fields of a session entry to the properties of the device model behind it, and
 * takes those connections apart again. Each walk function lists the links of one device part once,
 * and the visitor passed to it decides whether that pass connects or disconnects, so the two
 * passes visit the same fields in the same order. walkModel picks the walks from the entry's uid
 * type; ChainModel and UnchainModel run it, while the smaller Chain and Unchain functions run one
 * walk each. The connections live in the signals of the session and the model, not in the
 * visitors, which last for one call. For transmitters reached through a receiver,
 * UpdateTxThruOutOfStep also keeps the list of entries whose session settings differ from the
 * relay's.
 */
#include "session/ModelBindings.h"

#include "console/Bravix.h"
#include "console/SyncTreeDevice.h"
#include "console/Vocalo.h"
#include "devices/usb/CaskoUsb.h"
#include "devices/usb/FeldoFifthGen.h"
#include "devices/usb/Optrel.h"
#include "devices/usb/Orvin.h"
#include "devices/usb/Plexo.h"
#include "devices/usb/Quillo.h"
#include "devices/wireless/CinvarRx.h"
#include "devices/wireless/CinvarTx.h"
#include "devices/wireless/DovraRx.h"
#include "devices/wireless/DovraTx.h"
#include "devices/wireless/FennikRx.h"
#include "devices/wireless/FennikTx.h"
#include "devices/wireless/LumoRx.h"
#include "devices/wireless/LumoTx.h"
#include "devices/wireless/SkarnRx.h"
#include "devices/wireless/SkarnTx.h"
#include "devices/wireless/Talvo.h"
#include "devices/wireless/WirelessRxDevice.h"
#include "devices/wireless/WirelessTxThruDevice.h"
#include "videoconsole/model/PropertyLinks.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {

using UID = BaseSessionInfo::UID;

// Each binding below is written once, as a walk over its links in order, and run with one of two
// visitors: Linker makes the links, Unlinker undoes exactly those links. The forms:
//   both(model, field)          two-way, the model leads (the field first takes its value)
//   sessionFirst(field, model)  two-way, the field leads
//   mirror(model, field)        the field takes the model's value and then follows it one way
//   copy(model, field)          the field takes the model's value, no link
//   forward(from, to, kept)     a request signal forwarded through one kept connection
//   rule(signal, slot)          a slot of the binding's own on a session field
// The unlinker removes the link on the model's side and empties the session field's slot lists
// (both signals for the wireless parts, the change signal for the others), which takes the
// field's side of the link, the rule slots and the pages' slots with them; or, where a binding
// only disconnects, removes both sides of each link and nothing else.

template <typename T>
void followOneWay(Property_Base<T>& model, Property_Base<T>& field)
{
    // The value is set before the connection is made, so the field starts out equal to the model.
    // Nothing is connected in the other direction: a page's write to the field stays in the
    // session, and the next change of the model overwrites it.
    field.set(model.get());
    model.changed.template connect_silently<&Property_Base<T>::setAlways>(&field);
}

// The link from a leading property to its follower (set, or followSet for values that can hold
// NaN).
template <typename T>
void dropForward(Property_Base<T>& leader, Property_Base<T>& follower)
{
    // Disconnects by slot and receiver, so the slot named here has to be the one the link was made
    // with. If the linking side moves to another slot function, this line must move with it, or
    // the leader goes on writing to a follower that counts as unlinked.
    leader.changed.template disconnect<PropertyLinksDetail::forwardSlot<T>>(&follower);
}

template <typename T>
void dropForward(NanSafeProperty<T>& leader, NanSafeProperty<T>& follower)
{
    leader.changed.template disconnect<&NanSafeProperty<T>::followSet>(&follower);
}

// The link back from a follower to its leader (setFromFollower).
template <typename T>
void dropBack(Property_Base<T>& follower, Property_Base<T>& leader)
{
    // Used for links the session leads: there the model is the follower, and its change signal
    // holds the connection back to the session field.
    follower.changed.template disconnect<&Property_Base<T>::setFromFollower>(&leader);
}

// The one-way link of a mirrored field (setAlways).
template <typename T>
void dropMirror(Property_Base<T>& model, Property_Base<T>& field)
{
    // The counterpart of followOneWay: it names the same setAlways slot and the same receiver. The
    // field keeps the last value it was given.
    model.changed.template disconnect<&Property_Base<T>::setAlways>(&field);
}

// Listed: the links' connections are kept in a list (which may be null); the device bindings'
// links have none, and last until their unlink, so their walks ask nothing of a list.
template <bool Listed>
struct LinkerOf
{
    // Read in the listed form alone, which chainEq fills from its argument. The plain Linker
    // carries the null pointer without looking at it.
    ConnectionList* connections = nullptr;

    // (A model's property may be a DeviceValue: the links are between the properties.)
    template <typename T>
    void both(Property_Base<T>& model, Property_Base<T>& field)
    {
        // Decided at compile time, so the unlisted linker holds no test of the pointer, not even
        // for the consoles with their many fields.
        if constexpr (Listed)
            chain(model, field, connections);
        else
            chain(model, field);
    }
    // The same chain() call as both() with the arguments swapped. The leader's value wins at the
    // moment of linking, so here the model is overwritten with what the session holds.
    template <typename T>
    void sessionFirst(Property_Base<T>& field, Property_Base<T>& model)
    {
        if constexpr (Listed)
            chain(field, model, connections);
        else
            chain(field, model);
    }
    template <typename T>
    void mirror(Property_Base<T>& model, Property_Base<T>& field)
    {
        followOneWay(model, field);
    }
    // The set goes through the field's normal path, so slots that are already on the field run.
    // That is why it matters in a walk whether a copy stands before or after the rules.
    template <typename T>
    void copy(Property_Base<T>& model, Property_Base<T>& field)
    {
        field.set(model.get());
    }
    // Carries a bare signal without a value. The slot holds a reference to `to`, so the target has
    // to live until the connection is dropped.
    void forward(sigslot::signal_st<>& from, sigslot::signal_st<>& to, sigslot::scoped_connection& kept)
    {
        // Drops the connection an earlier pass may have left in `kept` before storing a new one.
        // Without this, a repeated link could send one request on twice.
        from.disconnect(kept);
        kept = from.connect([&to] { to(); });
    }
    template <typename Signal, typename Slot>
    void rule(Signal& signal, Slot&& slot)
    {
        // The connection is not stored anywhere. It goes when the unlinker empties the field's
        // change signal, so a binding has to be undone before it is made again; linking twice in a
        // row would leave two copies of the rule running.
        signal.connect(std::forward<Slot>(slot));
    }
};

using Linker = LinkerOf<false>;

// What an unlinker empties besides the links: both signals of each session field (the wireless
// parts), its change signal, or nothing (the link only).
enum class UnlinkFields
{
    bothSignals,
    changeSignal,
    untouched
};

// both() and sessionFirst() run once per linked field, the signal calls they make inlined.
template <UnlinkFields fields>
struct Unlinker
{
    // Reached with bothSignals or changeSignal, since the callers sort out `untouched` first; the
    // else branch therefore stands for changeSignal. It takes away every slot on the field,
    // including those put there by code outside this binding, so whoever still wants to listen has
    // to connect again afterwards.
    template <typename P>
    void clear(P& field)
    {
        if constexpr (fields == UnlinkFields::bothSignals)
            disconnectAllSlots(field);
        else
            field.changed.disconnect_all_inline();
    }
    // A two-way link has one connection on each side. The model's side is removed by name, because
    // the model may have other listeners that must stay; the field's side goes with clear(). With
    // `untouched` nothing is cleared, so unchain() has to remove both by name.
    template <typename T>
    [[gnu::flatten]] void both(Property_Base<T>& model, Property_Base<T>& field)
    {
        if constexpr (fields == UnlinkFields::untouched)
            unchain(model, field);
        else
        {
            dropForward(model, field);
            clear(field);
        }
    }
    // The mirror image of both(): the leading connection sits on the session field and goes with
    // clear(), so what is left on the model is the link back, which dropBack removes. Using
    // dropForward here would look for a connection the model does not have and leave the real one
    // in place.
    template <typename T>
    [[gnu::flatten]] void sessionFirst(Property_Base<T>& field, Property_Base<T>& model)
    {
        if constexpr (fields == UnlinkFields::untouched)
            unchain(field, model);
        else
        {
            dropBack(model, field);
            clear(field);
        }
    }
    template <typename T>
    void mirror(Property_Base<T>& model, Property_Base<T>& field)
    {
        // The single connection is on the model. The field is still cleared afterwards, since rule
        // slots and page slots may sit on it; the three mirrored fields at the end of
        // walkWirelessTxThru depend on that for their rules.
        dropMirror(model, field);
        if constexpr (fields != UnlinkFields::untouched)
            clear(field);
    }
    // A copy leaves no connection behind, so there is nothing to undo, and unlinking does not
    // write any value back.
    template <typename T>
    void copy(Property_Base<T>&, Property_Base<T>&)
    {
    }
    // Removes the one stored connection and leaves the other listeners of both signals alone. The
    // signal a request is forwarded to needs no clean-up, as nothing was connected to it.
    void forward(sigslot::signal_st<>& from, sigslot::signal_st<>&, sigslot::scoped_connection& kept)
    {
        from.disconnect(kept);
    }
    // The slot handed in is dropped without being connected or called, which is why an unlinking
    // walk may build its rules from null pointers. The real slot goes with the clear() of its
    // field, so a walk that puts a rule on a field must also link that field with both() or
    // mirror().
    template <typename Signal, typename Slot>
    void rule(Signal&, Slot&&)
    {
    }
};

using WirelessUnlinker = Unlinker<UnlinkFields::bothSignals>;
using RecordUnlinker = Unlinker<UnlinkFields::changeSignal>;
using LinkOnlyUnlinker = Unlinker<UnlinkFields::untouched>;

WirelessUnlinker wirelessUnlinker() { return {}; }
RecordUnlinker recordUnlinker() { return {}; }

bool recordingForcesOption(WirelessTxDevice::RecordingModeType mode)
{
    return mode == WirelessTxDevice::RecordingModeType::always || mode == WirelessTxDevice::RecordingModeType::manual;
}

// Writes 1 whatever the option was: with recording manual, a page's 0 becomes 1 at once, while
// with recording off the 0 stays. The function also runs from transmitterOption's own change slot,
// so its write can lead back into it; the nested call asks for 1 again, and the loop ends because
// this relies on set() staying quiet for an equal value.
void applyRecordingRule(SessionInfo& info)
{
    if (recordingForcesOption(info.recordingMode.get()))
        info.transmitterOption.set(1);
}

// Tests the product id of the transmitter behind the relay, not that of the receiver. For these
// ids UpdateTxThruOutOfStep hands the button mode straight to the relay and leaves it out of the
// comparison.
bool isProfessionalTransmitter(unsigned short productId)
{
    return productId == 86 || productId == 95 || productId == 99;
}

// For these ids the rules in walkWirelessTxThru tie the record button to manual recording. The set
// shares no id with the professional one, so a transmitter gets one treatment or the other, or
// neither.
bool isSecondGenerationTransmitter(unsigned short productId)
{
    return productId == 30 || productId == 41 || productId == 45;
}

//==============================================================================
// Wireless parts

template <typename V>
void walkWirelessDevice(V& v, SessionInfo& s, WirelessDevice& m)
{
    // Mirrored, not linked both ways: the level is something the device reports, and a write to
    // the session field does not travel back to it.
    v.mirror(m.batteryLevel, s.batteryLevel);
    v.both(m.deviceTime, s.deviceClock);
    v.both(m.name, s.name);
    v.both(m.powerFlag, s.updateFlag);
}

template <typename V>
void walkWirelessRx(V& v, SessionInfo& s, WirelessRxDevice& m)
{
    // The parts shared by all wireless devices come first, then the receiver's own. The Cinvar
    // receiver has no walk beyond this one and is bound with it directly.
    walkWirelessDevice(v, s, m);
    v.both(m.outputGainMode, s.outputGainMode);
    v.both(m.outputCoarseGain, s.coarseGain);
    v.both(m.outputFineGain, s.outputFineGain);
    v.both(m.outputPresetGain, s.outputPresetGain);
    v.both(m.receiverMode, s.receiverOption);
}

template <typename V>
void walkWirelessTx(V& v, SessionInfo& s, WirelessTxDevice& m)
{
    walkWirelessDevice(v, s, m);
    // The transmitter's recording format is what the session calls transmitterOption. This link
    // has to exist before walkRecMode runs, so that an option forced to 1 reaches the device as
    // well as the session.
    v.both(m.recordingFormat, s.transmitterOption);
    v.both(m.commandSevenFlag, s.identify);
}

// The recording-mode rule: with recording always or manual the option byte is held at 1.
template <typename V>
void walkRecMode(V& v, SessionInfo& s, WirelessRecMode& m)
{
    // Both rules are connected before recordingMode is linked, so they already see the value the
    // field takes from the model. If the device reports manual recording and that changes the
    // field, the option is forced to 1 during linking; with the link first, it would keep its old
    // value until the next change. Two rules are needed because either field can break the
    // condition: the mode by switching to manual or always, the option by being written.
    v.rule(s.recordingMode.changed, [&s](WirelessTxDevice::RecordingModeType) { applyRecordingRule(s); });
    v.rule(s.transmitterOption.changed, [&s](unsigned char) { applyRecordingRule(s); });
    v.both(m.recordingMode, s.recordingMode);
}

template <typename V>
void walkLumoRx(V& v, SessionInfo& s, LumoRx& m)
{
    walkWirelessRx(v, s, m);
    v.both(m.buttonMode, s.buttonMode);
    v.both(m.backLight, s.backLight);
    v.both(m.safetyChannel, s.safetyChannel);
    v.both(m.presets, s.gainPresets);
}

template <typename V>
void walkDovraRx(V& v, SessionInfo& s, DovraRx& m)
{
    walkWirelessRx(v, s, m);
    v.both(m.trimoraMode, s.trimoraMode);
    v.both(m.trimoraLevel, s.trimoraLevel);
    v.both(m.ledsBrightness, s.ledsBrightness);
    // The two separate pairing properties of the receiver go into one session array, index 0 for
    // the first and 1 for the second. The Skarn and Fennik walks use the same order.
    v.both(m.pairingState1, s.pairingState[0]);
    v.both(m.pairingState2, s.pairingState[1]);
    // The receiver's one-transmitter switch, and what it and the pairing states allow.
    v.both(m.receiverMic, s.pairingOption);
    v.both(m.receiverMicAvailable, s.pairingComplete);
}

template <typename V>
void walkSkarnRx(V& v, SessionInfo& s, SkarnRx& m)
{
    // Also serves the KestoRx type, which shares the class. The high-pass filter is left out here
    // because walkModel links it for SkarnRx and not for KestoRx.
    walkWirelessRx(v, s, m);
    v.both(m.pairingState1, s.pairingState[0]);
    v.both(m.pairingState2, s.pairingState[1]);
    v.both(m.backLight, s.backLight);
    v.both(m.trimoraMode, s.trimoraMode);
    v.both(m.trimoraLevel, s.trimoraLevel);
    v.both(m.inChargeCase, s.chargeCasePresent);
    v.both(m.chargeCaseId, s.chargeCaseId);
    // One way, next to two charge case fields that are linked both ways: what the device has
    // reported cannot be altered from a page.
    v.mirror(m.chargeCaseReported, s.chargeCaseReported);
    v.both(m.buttonMode, s.buttonMode);
    v.both(m.routing, s.routing);
    // The session keeps the headset and headphone gains in its general receiver values 1 and 2, so
    // the pairing of names has to be read from these two lines.
    v.both(m.outputHeadsetGain, s.rxBaseValue1);
    v.both(m.outputHeadphoneGain, s.rxBaseValue2);
    v.both(m.timecodeEnabled, s.timecodeEnabled);
    v.both(m.frameRate, s.frameRate);
    v.both(m.timecodeRealTime, s.timecodeRealTime);
    v.both(m.timecodeValue, s.timecodeValue);
    v.both(m.timecodeFlags, s.timecodeFlags);
    v.both(m.commandThirtySixFlag, s.receiverSwitch36);
    // A reset is an event without a value, so it is forwarded from the session to the receiver
    // instead of being linked. The connection is stored in the session, where the unlinker finds
    // it again.
    v.forward(s.timecodeResetRequest, m.timecodeReset, s.timecodeResetLink);
    v.both(m.presets, s.gainPresets);
}

template <typename V>
void walkFennikRx(V& v, SessionInfo& s, FennikRx& m)
{
    // coarseGain appears twice for this receiver: the shared walk links it to outputCoarseGain,
    // and the last line of this walk links it to the receiver's own coarse gain. As that link is
    // made last, its value is the one the session field takes at the end.
    walkWirelessRx(v, s, m);
    v.both(m.pairingState1, s.pairingState[0]);
    v.both(m.pairingState2, s.pairingState[1]);
    v.both(m.ledsBrightness, s.ledsBrightness);
    v.both(m.routing, s.routing);
    // The receiver's own coarse gain as well: a page's write reaches both.
    v.both(m.coarseGain, s.coarseGain);
}

template <typename V>
void walkLumoTx(V& v, SessionInfo& s, LumoTx& m)
{
    walkWirelessTx(v, s, m);
    // Placed after walkWirelessTx because the rules write transmitterOption, which that walk links
    // to the device.
    walkRecMode(v, s, m);
    v.both(m.buttonMode, s.buttonMode);
    v.both(m.lavGain, s.lavGain);
    v.both(m.ledsBrightness, s.ledsBrightness);
}

template <typename V>
void walkDovraTx(V& v, SessionInfo& s, DovraTx& m)
{
    walkWirelessTx(v, s, m);
    v.both(m.trimoraMode, s.trimoraMode);
    v.both(m.trimoraLevel, s.trimoraLevel);
    v.both(m.ledsBrightness, s.ledsBrightness);
}

template <typename V>
void walkSkarnTx(V& v, SessionInfo& s, SkarnTx& m)
{
    walkWirelessTx(v, s, m);
    v.both(m.trimoraMode, s.trimoraMode);
    v.both(m.trimoraLevel, s.trimoraLevel);
    v.both(m.ledsBrightness, s.ledsBrightness);
    // The recording rule may stand anywhere after walkWirelessTx; the links between the two do not
    // touch recordingMode or transmitterOption.
    walkRecMode(v, s, m);
    v.both(m.inChargeCase, s.chargeCasePresent);
    v.both(m.chargeCaseId, s.chargeCaseId);
    v.mirror(m.chargeCaseReported, s.chargeCaseReported);
    v.both(m.dropoutEnabled, s.dropoutEnabled);
    v.both(m.buttonMode, s.buttonMode);
    // The transmitter's power-off timeout is its own switch, command 35 (the receiver relays
    // the same switch with commands 41 and 42).
    v.both(m.commandThirtyFiveFlag, s.timeoutEnabled);
}

template <typename V>
void walkTalvo(V& v, SessionInfo& s, Talvo& m)
{
    walkWirelessTx(v, s, m);
    v.both(m.trimoraMode, s.trimoraMode);
    v.both(m.trimoraLevel, s.trimoraLevel);
    v.both(m.ledsBrightness, s.ledsBrightness);
    // As with the Skarn transmitter, the option is linked by walkWirelessTx before the rule can
    // write it.
    walkRecMode(v, s, m);
    v.both(m.dropoutEnabled, s.dropoutEnabled);
    v.both(m.buttonMode, s.buttonMode);
    // The microphone's timeout and lock-mute are its own switches, commands 35 and 4: a
    // receiver relays the same two with the settings that also carry the timeout (41 + i) and
    // the button mode's second switch (23), which a directly attached transmitter writes as 4.
    v.both(m.commandThirtyFiveFlag, s.timeoutEnabled);
    v.both(m.commandFourFlag, s.talvoLockMute);
}

// A transmitter reached through a receiver.
template <typename V>
void walkWirelessTxThru(V& v, SessionInfo& s, WirelessTxThruDevice& r, Property_Base<UidList>* outOfStep,
                        const UidList* pending)
{
    // Brings the session up to the relay's values before this binding has any link or rule on the
    // fields. Recording mode, button mode and option depend on one another once the rules are on,
    // so filling them one by one later could let a half-filled state set off a correction.
    v.copy(r.name, s.name);
    v.copy(r.batteryLevel, s.batteryLevel);
    v.copy(r.deviceTime, s.deviceClock);
    v.copy(r.recordingFormat, s.transmitterOption);
    v.copy(r.ledsBrightness, s.ledsBrightness);
    v.copy(r.lavGain, s.lavGain);
    v.copy(r.productId, s.transmitterProductId);
    v.copy(r.trimoraMode, s.trimoraMode);
    v.copy(r.buttonMode, s.buttonMode);
    v.copy(r.recordingMode, s.recordingMode);
    v.copy(r.lockMute, s.talvoLockMute);

    // The links start here. The trimora level, timeout and noise reduction are not among the
    // copies above; they take the relay's value as their link is made.
    v.mirror(r.batteryLevel, s.batteryLevel);
    v.both(r.deviceTime, s.deviceClock);
    v.both(r.name, s.name);
    v.both(r.lavGain, s.lavGain);
    v.both(r.productId, s.transmitterProductId);
    v.both(r.trimoraMode, s.trimoraMode);
    v.both(r.trimoraLevel, s.trimoraLevel);
    v.both(r.ledsBrightness, s.ledsBrightness);
    v.both(r.timeoutEnabled, s.timeoutEnabled);
    v.both(r.lockMute, s.talvoLockMute);
    v.both(r.noiseReduction, s.noiseReduction);

    using Mode = WirelessTxDevice::RecordingModeType;
    using Button = WirelessDevice::ButtonModeType;
    // Runs on each change of the session's recording mode. The slot keeps references to the
    // session and the relay and the two list pointers, so all four must outlive the binding. The
    // comparison comes first, yet the list still ends up right: each write made below fires a rule
    // that compares again, so the last comparison sees the settled values.
    v.rule(s.recordingMode.changed, [&s, &r, outOfStep, pending](Mode mode) {
        UpdateTxThruOutOfStep(s, r, *outOfStep, *pending);
        applyRecordingRule(s);
        if (! isSecondGenerationTransmitter(s.transmitterProductId.get()))
            return;
        // On second-generation transmitters manual recording and the record button go together.
        // Switching from manual to off while the button is `record` sets the button to `none`; a
        // button with some other function is left as it is. The button's rule then runs, finds the
        // mode no longer manual, and writes nothing more.
        if (mode == Mode::manual)
            s.buttonMode.set(Button::record);
        else if (s.buttonMode.get() == Button::record)
            s.buttonMode.set(Button::none);
    });
    // The same coupling seen from the button, so that a page may change either of the two.
    v.rule(s.buttonMode.changed, [&s, &r, outOfStep, pending](Button button) {
        UpdateTxThruOutOfStep(s, r, *outOfStep, *pending);
        applyRecordingRule(s);
        if (! isSecondGenerationTransmitter(s.transmitterProductId.get()))
            return;
        // Choosing `record` makes the mode manual, even if it was `always`. Moving the button away
        // from `record` ends manual recording with `off`, while `always` is kept, since it does
        // not depend on the button.
        if (button == Button::record)
            s.recordingMode.set(Mode::manual);
        else if (s.recordingMode.get() == Mode::manual)
            s.recordingMode.set(Mode::off);
    });
    // The option has no tie to the button, so comparing and forcing are enough. If a page writes 0
    // while the mode is `always`, the first comparison sees 0, the rule writes 1, and the nested
    // run compares again with 1.
    v.rule(s.transmitterOption.changed, [&s, &r, outOfStep, pending](unsigned char) {
        UpdateTxThruOutOfStep(s, r, *outOfStep, *pending);
        applyRecordingRule(s);
    });

    // Recording mode, button mode and option follow the relay one way. A page's choice therefore
    // stays in the session and can differ from the relay, which is the difference
    // UpdateTxThruOutOfStep looks for; a two-way link would level it out at once. The rules are
    // already connected here, so a value that changes in these lines passes through them.
    v.copy(r.recordingMode, s.recordingMode);
    v.mirror(r.recordingMode, s.recordingMode);
    v.copy(r.buttonMode, s.buttonMode);
    v.mirror(r.buttonMode, s.buttonMode);
    v.copy(r.recordingFormat, s.transmitterOption);
    v.mirror(r.recordingFormat, s.transmitterOption);
}

//==============================================================================
// USB microphones: the shared channel parts take the session part first.

template <typename V>
void walkHpf(V& v, Property_Base<HighPassFiltrable>& session, Property_Base<HighPassFiltrable>& model)
{
    // The filter is one property holding all its settings, so a change to any of them sends the
    // whole block. Both parameters have the same type: the session comes first, and swapping them
    // would make the session overwrite the device.
    v.copy(model, session);
    v.both(model, session);
}

// `first` takes `second`'s blocks and follows them; `first`'s request goes on to `second`'s.
template <typename V>
void walkSorvikFx(V& v, AllAudioFxParams& first, AllAudioFxParams& second)
{
    // For the USB microphones `first` is the session and `second` the model, so the device's
    // settings win when the link is made. Each block is one property and travels as a whole.
    v.copy(second.compressor, first.compressor);
    v.copy(second.noiseGate, first.noiseGate);
    v.copy(second.exciter, first.exciter);
    v.copy(second.bassEnhancer, first.bassEnhancer);
    v.both(second.compressor, first.compressor);
    v.both(second.noiseGate, first.noiseGate);
    v.both(second.exciter, first.exciter);
    v.both(second.bassEnhancer, first.bassEnhancer);
    // Requests run from the session to the model, against the direction in which the values are
    // first taken. The connection is stored on the session's side.
    v.forward(first.requestSignal, second.requestSignal, first.requestLink);
}

template <typename V>
void walkMicInput(V& v, MicInputInfo& session, Property_Base<bool>& flag, Property_Base<unsigned char>& level)
{
    // Flag and level are passed separately because a model holds them as plain properties, and one
    // with two inputs has two such pairs.
    v.copy(flag, session.flag);
    v.copy(level, session.level);
    v.both(flag, session.flag);
    v.both(level, session.level);
}

template <typename V>
void walkDsp(V& v, DepthSparklePunchInfo& session, DepthSparklePunchInfo& model)
{
    // Here the model leads, unlike walkDspSessionFirst, which the consoles use for the same
    // record. The choice decides whose knob positions survive the moment of linking.
    v.both(model.depth, session.depth);
    v.both(model.sparkle, session.sparkle);
    v.both(model.punch, session.punch);
    v.both(model.advanced, session.advanced);
    v.both(model.processing, session.processing);
}

template <typename V>
void walkQuillo(V& v, QuilloInfo& s, Quillo& m)
{
    v.copy(m.channelMode, s.channelMode);
    v.both(m.channelMode, s.channelMode);
}

template <typename V>
void walkOptrel(V& v, OptrelInfo& s, Optrel& m)
{
    // The general session flags get their meaning per model: flag 1 is the pad and flag 2 the
    // high-frequency boost here, while other microphones put different switches in the same
    // places.
    v.copy(m.pad, s.modelFlag1);
    v.copy(m.hfBoost, s.modelFlag2);
    v.copy(m.setting5, s.identify);
    v.both(m.pad, s.modelFlag1);
    v.both(m.hfBoost, s.modelFlag2);
    v.both(m.setting5, s.identify);
}

// The gaming microphones' second flag: the input mute of those that have one, else the studio
// model's own switch.
Property_Base<bool>* secondPlexoFlag(Plexo& model)
{
    // Returns a pointer into the model, valid as long as the model is, or null if it has neither
    // switch. The result depends on the model's class alone, so linking and unlinking the same
    // model reach the same property.
    if (auto* muting = dynamic_cast<PlexoWithInputMute*>(&model))
        return &muting->inputMute;
    if (auto* kovra = dynamic_cast<Kovra*>(&model))
        return &kovra->setting2;
    return nullptr;
}

template <typename V>
void walkPlexo(V& v, PlexoInfo& s, Plexo& m)
{
    // Without a second switch, modelFlag2 is left out altogether: it gets no value, no link, and
    // is not cleared on unlinking.
    auto* second = secondPlexoFlag(m);
    v.copy(m.setting5, s.modelFlag1);
    if (second != nullptr)
        v.copy(*second, s.modelFlag2);
    v.both(m.setting5, s.modelFlag1);
    if (second != nullptr)
        v.both(*second, s.modelFlag2);
}

template <typename V>
void walkOrvin(V& v, OrvinSessionInfo& s, Orvin& m)
{
    // Flag 1 stands for setting 2 and flag 2 for setting 5, whereas walkPlexo puts setting 5 in
    // flag 1. Code that reads these flags has to know which record it is holding.
    v.copy(m.setting2, s.modelFlag1);
    v.copy(m.setting5, s.modelFlag2);
    v.both(m.setting2, s.modelFlag1);
    v.both(m.setting5, s.modelFlag2);
    // The session's request asks the microphone to save its settings; it is forwarded as an event
    // and changes no field.
    v.forward(s.requestSignal, m.saveToMicrophone, s.requestLink);
}

template <typename V>
void walkCaskoUsb(V& v, CaskoUsbInfo& s, CaskoUsb& m)
{
    // Settings 5 and 8 take the two general flags; the knobs of this microphone are linked
    // separately through walkDsp.
    v.copy(m.setting5, s.modelFlag1);
    v.copy(m.setting8, s.modelFlag2);
    v.both(m.setting5, s.modelFlag1);
    v.both(m.setting8, s.modelFlag2);
}

template <typename V>
void walkFeldoFifthGen(V& v, FeldoInfo& s, FeldoFifthGen& m)
{
    // This model uses the first flag alone; the second is neither linked nor cleared.
    v.both(m.floatMode, s.modelFlag1);
}

//==============================================================================
// Audio consoles

template <typename V>
void walkConsoleCommon(V& v, ConsoleCommonInfo& s, SyncTreeDevice& m)
{
    // Made up of plain two-way links, with no rule and no forwarded request. That lets the
    // link-only unlinker undo it completely, although that visitor clears nothing.
    v.both(m.commsActive, s.commsActive);
    v.both(m.fullSync, s.fullSync);
    v.both(m.syncFailure, s.syncFailure);
    v.both(m.transferMode, s.transferMode);
    v.both(m.storageVolume, s.storageVolume);
    v.both(m.outputMultiMode, s.outputMultiMode);
    v.both(m.usbHostOnUsb2, s.usbHostOnUsb2);
}

template <typename V>
void walkInputSource(V& v, InputSourceRecord& m, InputSourceRecord& s, bool withPhaseFlip)
{
    // The model comes first in the parameter list, unlike in most walks above; both records have
    // the same type, so the compiler does not notice a swap.
    v.both(m.level, s.level);
    v.both(m.power, s.power);
    // With false, the phase switch is neither linked nor cleared. The flag is a constant at each
    // call inside a walk, so linking and unlinking agree on it.
    if (withPhaseFlip)
        v.both(m.phaseFlip, s.phaseFlip);
    v.both(m.microphoneType, s.microphoneType);
    v.both(m.microphoneGain, s.microphoneGain);
    v.both(m.instrumentGain, s.instrumentGain);
    v.both(m.hostedValue, s.hostedValue);
}

template <typename V>
void walkDspSessionFirst(V& v, DepthSparklePunchInfo& s, DepthSparklePunchInfo& m)
{
    // The session leads: the console's voice knobs are overwritten with the session's values as
    // the links are made, and then both sides follow each other.
    v.sessionFirst(s.depth, m.depth);
    v.sessionFirst(s.sparkle, m.sparkle);
    v.sessionFirst(s.punch, m.punch);
    v.sessionFirst(s.advanced, m.advanced);
    v.sessionFirst(s.processing, m.processing);
}

template <typename V>
void walkEq(V& v, EQInfo& a, EQInfo& b)
{
    // Takes any two records and lets `a` lead, so it serves both the console channels and the
    // public chainEq, where no device need be involved.
    v.both(a.on, b.on);
    v.both(a.lowOn, b.lowOn);
    v.both(a.lowShelf, b.lowShelf);
    v.both(a.lowGain, b.lowGain);
    v.both(a.lowQ, b.lowQ);
    v.both(a.midOn, b.midOn);
    v.both(a.midBell, b.midBell);
    v.both(a.midGain, b.midGain);
    v.both(a.midQ, b.midQ);
    v.both(a.highOn, b.highOn);
    v.both(a.highBell, b.highBell);
    v.both(a.highGain, b.highGain);
    v.both(a.highQ, b.highQ);
}

// The equaliser, de-esser and pan, model first.
template <typename V>
void walkChannelTail(V& v, ChannelProcessingRecord& m, ChannelProcessingRecord& s)
{
    // Shared by both kinds of console channel. They differ in who leads the processing blocks and
    // the voice knobs; for these fields the model leads in both.
    walkEq(v, m.eq, s.eq);
    v.both(m.deesser.on, s.deesser.on);
    v.both(m.deesser.threshold, s.deesser.threshold);
    v.both(m.deesser.ratio, s.deesser.ratio);
    v.both(m.deesser.attack, s.deesser.attack);
    v.both(m.deesser.release, s.deesser.release);
    v.both(m.deesser.gain, s.deesser.gain);
    v.both(m.deesser.frequency, s.deesser.frequency);
    v.both(m.pan.panOn, s.pan.panOn);
    v.both(m.pan.pan, s.pan.pan);
    v.both(m.pan.panLeft, s.pan.panLeft);
    v.both(m.pan.panRight, s.pan.panRight);
}

// Channels 1 to 9 of the large console and every channel of the streaming console: the voice
// knobs and the processing blocks come from the session (the model's request reaches the
// session's record), the high-pass filter without its two range switches.
template <typename V>
void walkLeadingChannel(V& v, ChannelProcessingRecord& m, ChannelProcessingRecord& s)
{
    walkDspSessionFirst(v, s.dsp, m.dsp);
    // The session stands in the place of the model here, so the copy writes from the session into
    // the console, in line with the sessionFirst links that follow.
    v.copy(s.fx.compressor, m.fx.compressor);
    v.copy(s.fx.noiseGate, m.fx.noiseGate);
    v.copy(s.fx.exciter, m.fx.exciter);
    v.copy(s.fx.bassEnhancer, m.fx.bassEnhancer);
    v.sessionFirst(s.fx.compressor, m.fx.compressor);
    v.sessionFirst(s.fx.noiseGate, m.fx.noiseGate);
    v.sessionFirst(s.fx.exciter, m.fx.exciter);
    v.sessionFirst(s.fx.bassEnhancer, m.fx.bassEnhancer);
    // The reverse of the USB microphones: the request starts at the model and reaches the session,
    // and the connection is stored in the model's record.
    v.forward(m.fx.requestSignal, s.fx.requestSignal, m.fx.requestLink);
    // The filter is linked field by field, not as one block as in walkHpf. lowerOn and higherOn
    // are left out, so those two may differ between session and console.
    v.both(m.hpf.on, s.hpf.on);
    v.both(m.hpf.frequency, s.hpf.frequency);
    v.both(m.hpf.slope, s.hpf.slope);
    walkChannelTail(v, m, s);
}

// The large console's tenth channel: the processing blocks come from the model, the whole
// high-pass filter is linked, the voice knobs last and from the session.
template <typename V>
void walkLastChannel(V& v, ChannelProcessingRecord& m, ChannelProcessingRecord& s)
{
    // Besides the leader, one more thing differs from the leading channels: no request is
    // forwarded for this channel.
    v.both(m.fx.noiseGate, s.fx.noiseGate);
    v.both(m.fx.compressor, s.fx.compressor);
    v.both(m.fx.exciter, s.fx.exciter);
    v.both(m.fx.bassEnhancer, s.fx.bassEnhancer);
    v.both(m.hpf.on, s.hpf.on);
    v.both(m.hpf.frequency, s.hpf.frequency);
    v.both(m.hpf.slope, s.hpf.slope);
    v.both(m.hpf.lowerOn, s.hpf.lowerOn);
    v.both(m.hpf.higherOn, s.hpf.higherOn);
    walkChannelTail(v, m, s);
    // Although the rest of this channel is led by the model, the knobs are led by the session as
    // on the other channels.
    walkDspSessionFirst(v, s.dsp, m.dsp);
}

template <typename V>
void walkGui(V& v, GUIInfo& m, GUIInfo& s)
{
    v.both(m.eqParamModeHigh, s.eqParamModeHigh);
    v.both(m.eqParamModeMid, s.eqParamModeMid);
    v.both(m.eqParamModeLow, s.eqParamModeLow);
}

template <typename V>
void walkBravix(V& v, BravixInfo& s, Bravix& m)
{
    // The loops are bounded by the session's arrays and use the same index on the model, so the
    // model's arrays must be at least as long.
    for (std::size_t i = 0; i < s.inputSources.size(); ++i)
        walkInputSource(v, m.inputSources[i], s.inputSources[i], true);
    // The USB host source has just these two links, so it does not go through walkInputSource.
    v.both(m.usbHostSource.hostedProductId, s.usbHostSource.hostedProductId);
    v.both(m.usbHostSource.hostedValue, s.usbHostSource.hostedValue);
    // Stops one short of the end: with ten channels i runs from 0 to 8, and index 9 goes to
    // walkLastChannel. Running to the end would link the last channel twice, with opposite leaders
    // for its processing blocks.
    for (std::size_t i = 0; i + 1 < s.channels.size(); ++i)
        walkLeadingChannel(v, m.channels[i], s.channels[i]);
    walkLastChannel(v, m.channels.back(), s.channels.back());
    walkGui(v, m.gui, s.gui);
}

template <typename V>
void walkVocalo(V& v, VocaloInfo& s, Vocalo& m)
{
    v.both(m.presenterMode, s.presenterMode);
    v.both(m.presenterSoftware, s.presenterSoftware);
    v.both(m.emergencyMuteActive, s.emergencyMuteActive);
    v.both(m.microphoneType, s.microphoneType);
    v.both(m.trimoraMode, s.trimoraMode);
    v.both(m.txPad, s.txPad);
    // Record i stands for console source Vocalo::sourceIndices[i] on both sides.
    for (std::size_t i = 0; i < s.inputSources.size(); ++i)
        walkInputSource(v, m.inputSources[i], s.inputSources[i], false);
    // Unlike on the large console, no channel is treated differently here, so the loop covers the
    // whole array.
    for (std::size_t i = 0; i < s.channels.size(); ++i)
        walkLeadingChannel(v, m.channels[i], s.channels[i]);
    walkGui(v, m.gui, s.gui);
}

//==============================================================================
// By type: the binding of the entry's type and its shared parts. `wireless` walks the parts
// that the wireless unlinker empties both signals of.

template <typename V, typename R>
void walkModel(V& v, R& records, SessionInfo& info, CommsTargeteable* model, WirelessTxThruDevice* relay,
               Property_Base<UidList>* outOfStep, const UidList* pending)
{
    using T = BaseSessionInfo::Type;
    // The type in the uid decides everything below, so it has to be the same when linking and
    // unlinking. `v` takes the wireless parts and `records` the remaining ones: a linking pass
    // hands in the same visitor for both, an unlinking pass two different ones.
    const auto type = info.uid.type;
    if (BaseSessionInfo::isTxThru(type))
    {
        // Types reached through a receiver use the relay and ignore `model`; with no relay there
        // is nothing to link.
        if (relay == nullptr)
            return;
        walkWirelessTxThru(v, info, *relay, outOfStep, pending);
        // The filter goes through `records`, so unlinking empties its change signal but not its
        // other one, unlike the fields walked just before.
        walkHpf(records, info.hpf[0], relay->highPassFilter);
        return;
    }
    // An entry may have no device behind it; linking and unlinking are then both without effect.
    if (model == nullptr)
        return;
    switch (type)
    {
        case T::Bravix:
        case T::Tamlo:
        case T::Vocalo:
        {
            // The casts in this switch are not checked at run time. They rely on the model being
            // of the class that belongs to the uid type; a mismatched pair would access the wrong
            // object layout.
            auto& console = static_cast<SyncTreeDevice&>(*model);
            // When unlinking, the fields shared by the consoles lose just the links made here, so
            // other listeners on them stay connected. The console's own record below is emptied in
            // the usual way. Since `records` is either a Linker or a RecordUnlinker, one
            // comparison of types tells the two passes apart.
            if constexpr (std::is_same_v<R, RecordUnlinker>)
            {
                LinkOnlyUnlinker disconnectOnly;
                walkConsoleCommon(disconnectOnly, info.consoleCommon, console);
            }
            else
                walkConsoleCommon(records, info.consoleCommon, console);
            // Tamlo has no case of its own here and is bound as a Bravix, with the same class and
            // the same session record.
            if (type == T::Vocalo)
                walkVocalo(records, info.vocaloInfo, static_cast<Vocalo&>(*model));
            else
                walkBravix(records, info.bravixInfo, static_cast<Bravix&>(*model));
            break;
        }
        case T::LumoRx: walkLumoRx(v, info, static_cast<LumoRx&>(*model)); break;
        case T::LumoTx: walkLumoTx(v, info, static_cast<LumoTx&>(*model)); break;
        case T::DovraRx: walkDovraRx(v, info, static_cast<DovraRx&>(*model)); break;
        case T::DovraTx: walkDovraTx(v, info, static_cast<DovraTx&>(*model)); break;
        case T::SkarnRx:
            walkSkarnRx(v, info, static_cast<SkarnRx&>(*model));
            walkHpf(records, info.hpf[0], static_cast<SkarnRx&>(*model).highPassFilter);
            break;
        // The same class and walk as SkarnRx, but without the high-pass filter; KestoTx, in
        // contrast, does get its filter linked.
        case T::KestoRx: walkSkarnRx(v, info, static_cast<SkarnRx&>(*model)); break;
        case T::SkarnTx:
        case T::KestoTx:
            walkSkarnTx(v, info, static_cast<SkarnTx&>(*model));
            walkHpf(records, info.hpf[0], static_cast<SkarnTx&>(*model).highPassFilter);
            break;
        case T::Talvo:
            walkTalvo(v, info, static_cast<Talvo&>(*model));
            walkHpf(records, info.hpf[0], static_cast<Talvo&>(*model).highPassFilter);
            break;
        case T::FennikRx: walkFennikRx(v, info, static_cast<FennikRx&>(*model)); break;
        // The Cinvar types have no links beyond the shared receiver and transmitter parts.
        case T::CinvarRx: walkWirelessRx(v, info, static_cast<WirelessRxDevice&>(*model)); break;
        case T::CinvarTx: walkWirelessTx(v, info, static_cast<WirelessTxDevice&>(*model)); break;
        case T::Quillo:
        {
            // This microphone has two inputs: index 0 of the session arrays goes with the
            // properties numbered 1, and index 1 with those numbered 2.
            auto& q = static_cast<Quillo&>(*model);
            walkQuillo(records, info.quilloInfo, q);
            walkMicInput(records, info.micInput[0], q.directMonitor1, q.directMonitorLevel1);
            walkMicInput(records, info.micInput[1], q.directMonitor2, q.directMonitorLevel2);
            walkSorvikFx(records, info.fx[0], q.processing1);
            walkSorvikFx(records, info.fx[1], q.processing2);
            walkHpf(records, info.hpf[0], q.highPass1);
            walkHpf(records, info.hpf[1], q.highPass2);
            break;
        }
        case T::Optrel:
        {
            auto& o = static_cast<Optrel&>(*model);
            walkOptrel(records, info.optrelInfo, o);
            walkMicInput(records, info.micInput[0], o.directMonitor, o.directMonitorLevel);
            walkSorvikFx(records, info.fx[0], o.processing);
            walkHpf(records, info.hpf[0], o.highPass);
            break;
        }
        case T::Jinto:
        case T::Kovra:
        case T::Hobra:
        {
            auto& p = static_cast<Plexo&>(*model);
            // Three types share one model class, but each has a session record of its own. Since
            // only these three reach this line, the last alternative can stand for Jinto without a
            // test.
            auto& record = type == T::Kovra ? info.kovraInfo : type == T::Hobra ? info.hobraInfo : info.jintoInfo;
            walkPlexo(records, record, p);
            walkMicInput(records, info.micInput[0], p.directMonitor, p.directMonitorLevel);
            walkSorvikFx(records, info.fx[0], p.processing);
            walkHpf(records, info.hpf[0], p.highPass);
            break;
        }
        case T::Orvin:
        {
            auto& o = static_cast<Orvin&>(*model);
            walkOrvin(records, info.orvinInfo, o);
            walkMicInput(records, info.micInput[0], o.directMonitor, o.directMonitorLevel);
            walkSorvikFx(records, info.fx[0], o.processing);
            walkHpf(records, info.hpf[0], o.highPass);
            break;
        }
        case T::Casko:
        {
            auto& c = static_cast<CaskoUsb&>(*model);
            walkCaskoUsb(records, info.caskoUsbInfo, c);
            walkSorvikFx(records, info.fx[0], c.processing);
            walkHpf(records, info.hpf[0], c.highPass);
            walkMicInput(records, info.micInput[0], c.directMonitor, c.directMonitorLevel);
            // The knobs are linked for this microphone and for FeldoFifthGen; the other USB types
            // do not touch info.dsp.
            walkDsp(records, info.dsp, c.knobs);
            break;
        }
        case T::FeldoFifthGen:
        {
            // No microphone input is linked for this type, so info.micInput stays as it is.
            auto& f = static_cast<FeldoFifthGen&>(*model);
            walkFeldoFifthGen(records, info.feldoInfo, f);
            walkSorvikFx(records, info.fx[0], f.processing);
            walkHpf(records, info.hpf[0], f.highPass);
            walkDsp(records, info.dsp, f.knobs);
            break;
        }
        // A type without a case is left unlinked and nothing reports it. A new device type needs
        // its case here, which then serves linking and unlinking alike.
        default: break;
    }
}

// Transmitters: the storage slots the factory connects go with the binding.
void dropStorageSlots(SessionInfo& info)
{
    // Removes every slot on both fields, whoever connected it. The walks do not link these two
    // fields, so no unlinker would reach them.
    disconnectAllSlots(info.massStorageState);
    disconnectAllSlots(info.storageVolume);
}

} // namespace

//==============================================================================

void chainEq(EQInfo& a, EQInfo& b, ConnectionList* connections)
{
    // The one place that uses the listed linker, so the caller can hold the connections together
    // and end them through its list.
    LinkerOf<true> v { connections };
    walkEq(v, a, b);
}

void unchainEq(EQInfo& a, EQInfo& b)
{
    // Works without the list: it removes the links by name on `a` and empties the change signals
    // of `b`, which also takes away other listeners on `b`.
    auto v = recordUnlinker();
    walkEq(v, a, b);
}

// Generates both functions from one walk, so a link added to the walk is made and undone without a
// second edit. The visitor is a local variable because the connections outlive it in the signals.
#define TESSIV_WIRELESS_BINDING(Chain, Unchain, Model, walk)                                                           \
    void Chain(SessionInfo& info, Model& model)                                                                        \
    {                                                                                                                  \
        Linker v;                                                                                                      \
        walk(v, info, model);                                                                                          \
    }                                                                                                                  \
    void Unchain(SessionInfo& info, Model& model)                                                                      \
    {                                                                                                                  \
        auto v = wirelessUnlinker();                                                                                   \
        walk(v, info, model);                                                                                          \
    }

// These functions cover the walk and nothing else. The Skarn receiver's high-pass filter, for
// example, is not part of ChainSkarnRx and has to be linked with ChainHpf; ChainModel does both.
TESSIV_WIRELESS_BINDING(ChainWirelessRx, UnchainWirelessRx, WirelessRxDevice, walkWirelessRx)
TESSIV_WIRELESS_BINDING(ChainLumoRx, UnchainLumoRx, LumoRx, walkLumoRx)
TESSIV_WIRELESS_BINDING(ChainDovraRx, UnchainDovraRx, DovraRx, walkDovraRx)
TESSIV_WIRELESS_BINDING(ChainSkarnRx, UnchainSkarnRx, SkarnRx, walkSkarnRx)
TESSIV_WIRELESS_BINDING(ChainFennikRx, UnchainFennikRx, FennikRx, walkFennikRx)
TESSIV_WIRELESS_BINDING(ChainDovraTx, UnchainDovraTx, DovraTx, walkDovraTx)
#undef TESSIV_WIRELESS_BINDING

// Transmitter bindings also drop the factory's storage slots when they are undone.
#define TESSIV_TRANSMITTER_BINDING(Chain, Unchain, Model, walk)                                                        \
    void Chain(SessionInfo& info, Model& model)                                                                        \
    {                                                                                                                  \
        Linker v;                                                                                                      \
        walk(v, info, model);                                                                                          \
    }                                                                                                                  \
    void Unchain(SessionInfo& info, Model& model)                                                                      \
    {                                                                                                                  \
        auto v = wirelessUnlinker();                                                                                   \
        walk(v, info, model);                                                                                          \
        dropStorageSlots(info);                                                                                        \
    }

TESSIV_TRANSMITTER_BINDING(ChainWirelessTx, UnchainWirelessTx, WirelessTxDevice, walkWirelessTx)
TESSIV_TRANSMITTER_BINDING(ChainLumoTx, UnchainLumoTx, LumoTx, walkLumoTx)
TESSIV_TRANSMITTER_BINDING(ChainSkarnTx, UnchainSkarnTx, SkarnTx, walkSkarnTx)
TESSIV_TRANSMITTER_BINDING(ChainTalvo, UnchainTalvo, Talvo, walkTalvo)
#undef TESSIV_TRANSMITTER_BINDING

void ChainWirelessDevice(SessionInfo& info, WirelessDevice& model)
{
    // Links just the four fields common to all wireless devices. The receiver and transmitter
    // bindings already contain them, so using this as well on the same pair would link them twice.
    Linker v;
    walkWirelessDevice(v, info, model);
}

void ChainWirelessRecMode(SessionInfo& info, WirelessRecMode& model)
{
    // Links the recording mode and sets up its rules, but does not link transmitterOption. Without
    // a transmitter binding beside it, a forced 1 stays in the session and does not reach the
    // device.
    Linker v;
    walkRecMode(v, info, model);
}

void ChainCinvarRx(SessionInfo& info, WirelessRxDevice& model)
{
    // The same links as the general receiver binding, so UnchainWirelessRx undoes them.
    ChainWirelessRx(info, model);
}

void ChainCinvarTx(SessionInfo& info, WirelessTxDevice& model)
{
    // Undone by UnchainWirelessTx, which walks the same fields and drops the storage slots too.
    ChainWirelessTx(info, model);
}

void CopyTxThruToSession(SessionInfo& info, WirelessTxThruDevice& relay)
{
    // Writes the same eleven values as the copies at the start of walkWirelessTxThru, but makes no
    // link. If the binding is in place, each write runs the slots on its field, including the
    // rules for recording mode, button mode and option.
    info.name.set(relay.name.get());
    info.batteryLevel.set(relay.batteryLevel.get());
    info.deviceClock.set(relay.deviceTime.get());
    info.transmitterOption.set(relay.recordingFormat.get());
    info.ledsBrightness.set(relay.ledsBrightness.get());
    info.lavGain.set(relay.lavGain.get());
    info.transmitterProductId.set(relay.productId.get());
    info.trimoraMode.set(relay.trimoraMode.get());
    info.buttonMode.set(relay.buttonMode.get());
    info.recordingMode.set(relay.recordingMode.get());
    info.talvoLockMute.set(relay.lockMute.get());
}

void UpdateTxThruOutOfStep(SessionInfo& info, WirelessTxThruDevice& relay, Property_Base<UidList>& txThruOutOfStep,
                           const UidList& pendingTxThru)
{
    // For professional transmitters the session's button mode is passed to the relay at once. This
    // stands before the early return below, so it also happens while the entry is pending or the
    // relay is stopping.
    const bool professional = isProfessionalTransmitter(info.transmitterProductId.get());
    if (professional)
        relay.buttonMode.set(info.buttonMode.get());

    // While the entry is pending or a stop has been requested, the list is left as it is: an entry
    // already in it stays, and none is added.
    const auto uid = info.uid;
    if (std::find(pendingTxThru.begin(), pendingTxThru.end(), uid) != pendingTxThru.end() || relay.stopRequested.get())
        return;

    // An example: with the session at manual and 1 and the relay at off and 0, the entry is out of
    // step and is listed. Once a later call finds all compared values equal, it is taken out
    // again. For professional ids a difference in the button mode does not count.
    const bool inStep = info.recordingMode.get() == relay.recordingMode.get()
                        && info.transmitterOption.get() == relay.recordingFormat.get()
                        && (professional || info.buttonMode.get() == relay.buttonMode.get());
    // Works on a copy and writes it back in one go, so listeners do not see a half-edited list. An
    // entry is added only if the search did not find it, so repeated calls do not list the same
    // uid twice.
    auto list = txThruOutOfStep.get();
    const auto listed = std::find(list.begin(), list.end(), uid);
    if (listed != list.end() && inStep)
        list.erase(listed);
    else if (listed == list.end() && ! inStep)
        list.push_back(uid);
    txThruOutOfStep.set(list);
}

void ChainWirelessTxThru(SessionInfo& info, WirelessTxThruDevice& relay, Property_Base<UidList>& txThruOutOfStep,
                         const UidList& pendingTxThru)
{
    // The rule slots keep the addresses of the list and of the pending entries, not copies. Both
    // have to stay in place until UnchainWirelessTxThru, and later changes to the pending list are
    // seen by the rules.
    Linker v;
    walkWirelessTxThru(v, info, relay, &txThruOutOfStep, &pendingTxThru);
}

void UnchainWirelessTxThru(SessionInfo& info, WirelessTxThruDevice& relay)
{
    // Null is fine for the two lists: the rules are built but not connected or called by the
    // unlinker, so the pointers are not followed.
    auto v = wirelessUnlinker();
    walkWirelessTxThru(v, info, relay, nullptr, nullptr);
}

// Like the wireless macro, but the unlinking half empties the change signal of each linked session
// field and leaves its other signal alone.
#define TESSIV_RECORD_BINDING(Chain, Unchain, Record, Model, walk)                                                     \
    void Chain(Record& info, Model& model)                                                                             \
    {                                                                                                                  \
        Linker v;                                                                                                      \
        walk(v, info, model);                                                                                          \
    }                                                                                                                  \
    void Unchain(Record& info, Model& model)                                                                           \
    {                                                                                                                  \
        auto v = recordUnlinker();                                                                                     \
        walk(v, info, model);                                                                                          \
    }

// In the first three pairs the session and model parameters have the same type, so their order is
// up to the caller: the session first, the model second.
TESSIV_RECORD_BINDING(ChainHpf, UnchainHpf, Property_Base<HighPassFiltrable>, Property_Base<HighPassFiltrable>, walkHpf)
TESSIV_RECORD_BINDING(ChainSorvikFx, UnchainSorvikFx, AllAudioFxParams, AllAudioFxParams, walkSorvikFx)
TESSIV_RECORD_BINDING(chainDepthSparklePunchInfo, UnchainDepthSparklePunchInfo, DepthSparklePunchInfo,
                      DepthSparklePunchInfo, walkDsp)
TESSIV_RECORD_BINDING(ChainQuillo, UnchainQuillo, QuilloInfo, Quillo, walkQuillo)
TESSIV_RECORD_BINDING(ChainOptrel, UnchainOptrel, OptrelInfo, Optrel, walkOptrel)
TESSIV_RECORD_BINDING(ChainPlexo, UnchainPlexo, PlexoInfo, Plexo, walkPlexo)
TESSIV_RECORD_BINDING(ChainOrvin, UnchainOrvin, OrvinSessionInfo, Orvin, walkOrvin)
TESSIV_RECORD_BINDING(ChainCaskoUsb, UnchainCaskoUsb, CaskoUsbInfo, CaskoUsb, walkCaskoUsb)
TESSIV_RECORD_BINDING(ChainFeldoFifthGen, UnchainFeldoFifthGen, FeldoInfo, FeldoFifthGen, walkFeldoFifthGen)
TESSIV_RECORD_BINDING(ChainBravix, UnchainBravix, BravixInfo, Bravix, walkBravix)
TESSIV_RECORD_BINDING(ChainVocalo, UnchainVocalo, VocaloInfo, Vocalo, walkVocalo)
#undef TESSIV_RECORD_BINDING

void ChainMicInput(MicInputInfo& session, Property_Base<bool>& flag, Property_Base<unsigned char>& level)
{
    // Written out because it takes three parameters and does not fit the macro above.
    Linker v;
    walkMicInput(v, session, flag, level);
}

void UnchainMicInput(MicInputInfo& session, Property_Base<bool>& flag, Property_Base<unsigned char>& level)
{
    auto v = recordUnlinker();
    walkMicInput(v, session, flag, level);
}

void ChainConsoleCommon(ConsoleCommonInfo& info, SyncTreeDevice& model)
{
    Linker v;
    walkConsoleCommon(v, info, model);
}

void UnchainConsoleCommon(ConsoleCommonInfo& info, SyncTreeDevice& model)
{
    // Must be the link-only visitor, as in walkModel: these fields keep their other listeners when
    // the console's links go.
    LinkOnlyUnlinker v;
    walkConsoleCommon(v, info, model);
}

void ChainModel(SessionInfo& info, CommsTargeteable* model, WirelessTxThruDevice* relay,
                Property_Base<UidList>& txThruOutOfStep, const UidList& pendingTxThru)
{
    // One linker stands for both visitors, as linking does not differ between wireless parts and
    // records.
    Linker v;
    walkModel(v, v, info, model, relay, &txThruOutOfStep, &pendingTxThru);
}

void UnchainModel(SessionInfo& info, CommsTargeteable* model, WirelessTxThruDevice* relay)
{
    // Two visitors, because the wireless fields lose the slots of both signals and the record
    // fields those of the change signal. Call this with the same model, relay and uid type as
    // ChainModel; otherwise it would look for the links on the wrong object.
    auto wireless = wirelessUnlinker();
    auto records = recordUnlinker();
    walkModel(wireless, records, info, model, relay, nullptr, nullptr);
    // Covers every transmitter type that has a model, whichever walk it used. Without a model the
    // storage slots are left connected.
    if (model != nullptr && BaseSessionInfo::isTransmitter(info.uid.type))
        dropStorageSlots(info);
}
