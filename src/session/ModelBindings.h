// The links between a device model and its registry entry's record.
//
// Pages bind to the entry's SessionInfo, never to a model. When the session has built a model,
// it runs the model's Chain… function once; before it destroys the model it runs the matching
// Unchain…. Everything is made of `chain` (PropertyLinks.h): in a two-way link the model's
// property leads, so the session field first takes the model's value, a page's write is forced
// into the model (which writes it to the device) and a device change is set into the field,
// where the echo ends. Where a binding says "session first" the roles are swapped. A mirror
// copies the model's value into the field and then only follows it (read-only values).
//
// The links keep no handles: an Unchain… disconnects exactly the member-function links its
// Chain… made (matched by member function and object), then empties the slot lists of the
// session fields it covered (both signals for the wireless parts, the change signal for the
// others), which also drops the slots of pages bound to them. Rule slots and mirrors go the same
// way. Request signals are forwarded through one kept connection next to the session's signal,
// replaced when the binding runs again.
//
// Message thread only: the properties carry no lock, and a write reaches the other side inside
// the writer's call.
#pragma once

#include "session/BaseSessionInfo.h"
#include "session/SessionInfo.h"
#include "videoconsole/model/PropertyLinks.h"

#include <vector>

class Bravix;
class CaskoUsb;
class FeldoFifthGen;
class Optrel;
class Orvin;
class Plexo;
class Quillo;
class SyncTreeDevice;
class Vocalo;
class WirelessDevice;
class WirelessRecMode;
class WirelessRxDevice;
class WirelessTxDevice;
class WirelessTxThruDevice;
class DovraRx;
class DovraTx;
class FennikRx;
class LumoRx;
class LumoTx;
class SkarnRx;
class SkarnTx;
class Talvo;

// The equaliser block of a console channel: its 13 properties in order.
void chainEq(EQInfo& a, EQInfo& b, ConnectionList* connections = nullptr);
void unchainEq(EQInfo& a, EQInfo& b);

// Wireless models: the shared parts, then each model's binding.
void ChainWirelessDevice(SessionInfo& info, WirelessDevice& model);
void ChainWirelessRx(SessionInfo& info, WirelessRxDevice& model);
void ChainWirelessTx(SessionInfo& info, WirelessTxDevice& model);
// Forces transmitterOption to 1 whenever recordingMode is 1 or 3, then links the recording mode.
void ChainWirelessRecMode(SessionInfo& info, WirelessRecMode& model);
void UnchainWirelessRx(SessionInfo& info, WirelessRxDevice& model);
void UnchainWirelessTx(SessionInfo& info, WirelessTxDevice& model);

void ChainLumoRx(SessionInfo& info, LumoRx& model);
void UnchainLumoRx(SessionInfo& info, LumoRx& model);
void ChainDovraRx(SessionInfo& info, DovraRx& model);
void UnchainDovraRx(SessionInfo& info, DovraRx& model);
// The professional and third-generation receivers.
void ChainSkarnRx(SessionInfo& info, SkarnRx& model);
void UnchainSkarnRx(SessionInfo& info, SkarnRx& model);
void ChainFennikRx(SessionInfo& info, FennikRx& model);
void UnchainFennikRx(SessionInfo& info, FennikRx& model);
void ChainCinvarRx(SessionInfo& info, WirelessRxDevice& model);
void ChainLumoTx(SessionInfo& info, LumoTx& model);
void UnchainLumoTx(SessionInfo& info, LumoTx& model);
void ChainDovraTx(SessionInfo& info, DovraTx& model);
void UnchainDovraTx(SessionInfo& info, DovraTx& model);
// The professional and third-generation transmitters.
void ChainSkarnTx(SessionInfo& info, SkarnTx& model);
void UnchainSkarnTx(SessionInfo& info, SkarnTx& model);
void ChainTalvo(SessionInfo& info, Talvo& model);
void UnchainTalvo(SessionInfo& info, Talvo& model);
void ChainCinvarTx(SessionInfo& info, WirelessTxDevice& model);

// A transmitter reached through a receiver: its values are copied in, most are linked, and
// recordingMode, buttonMode and transmitterOption only follow the relay; pages change them
// without changing the relay, and `txThruOutOfStep` lists the entries where the two differ
// (the session applies them later). Nothing of it while the entry is in `pendingTxThru`.
using UidList = std::vector<BaseSessionInfo::UID>;
void CopyTxThruToSession(SessionInfo& info, WirelessTxThruDevice& relay);
void UpdateTxThruOutOfStep(SessionInfo& info, WirelessTxThruDevice& relay, Property_Base<UidList>& txThruOutOfStep,
                           const UidList& pendingTxThru);
void ChainWirelessTxThru(SessionInfo& info, WirelessTxThruDevice& relay, Property_Base<UidList>& txThruOutOfStep,
                         const UidList& pendingTxThru);
void UnchainWirelessTxThru(SessionInfo& info, WirelessTxThruDevice& relay);

// USB microphones and the small interface: the shared channel parts (session part first), then
// each model's record.
void ChainHpf(Property_Base<HighPassFiltrable>& session, Property_Base<HighPassFiltrable>& model);
void UnchainHpf(Property_Base<HighPassFiltrable>& session, Property_Base<HighPassFiltrable>& model);
// `first` takes `second`'s four blocks and follows them; `first`'s request signal is forwarded
// to `second`'s.
void ChainSorvikFx(AllAudioFxParams& first, AllAudioFxParams& second);
void UnchainSorvikFx(AllAudioFxParams& first, AllAudioFxParams& second);
void ChainMicInput(MicInputInfo& session, Property_Base<bool>& flag, Property_Base<unsigned char>& level);
void UnchainMicInput(MicInputInfo& session, Property_Base<bool>& flag, Property_Base<unsigned char>& level);
void chainDepthSparklePunchInfo(DepthSparklePunchInfo& session, DepthSparklePunchInfo& model);
void UnchainDepthSparklePunchInfo(DepthSparklePunchInfo& session, DepthSparklePunchInfo& model);

void ChainQuillo(QuilloInfo& info, Quillo& model);
void UnchainQuillo(QuilloInfo& info, Quillo& model);
void ChainOptrel(OptrelInfo& info, Optrel& model);
void UnchainOptrel(OptrelInfo& info, Optrel& model);
void ChainPlexo(PlexoInfo& info, Plexo& model);
void UnchainPlexo(PlexoInfo& info, Plexo& model);
void ChainOrvin(OrvinSessionInfo& info, Orvin& model);
void UnchainOrvin(OrvinSessionInfo& info, Orvin& model);
void ChainCaskoUsb(CaskoUsbInfo& info, CaskoUsb& model);
void UnchainCaskoUsb(CaskoUsbInfo& info, CaskoUsb& model);
void ChainFeldoFifthGen(FeldoInfo& info, FeldoFifthGen& model);
void UnchainFeldoFifthGen(FeldoInfo& info, FeldoFifthGen& model);

// Audio consoles: what all three share, then the large and compact console's records and the
// streaming console's. UnchainConsoleCommon only disconnects.
void ChainConsoleCommon(ConsoleCommonInfo& info, SyncTreeDevice& model);
void UnchainConsoleCommon(ConsoleCommonInfo& info, SyncTreeDevice& model);
void ChainBravix(BravixInfo& info, Bravix& model);
void UnchainBravix(BravixInfo& info, Bravix& model);
void ChainVocalo(VocaloInfo& info, Vocalo& model);
void UnchainVocalo(VocaloInfo& info, Vocalo& model);

// The binding of an entry's type, run by the factory once the model exists (the relayed
// transmitters' with `relay`); and its counterpart, run before the model is destroyed. Types
// without a model or a binding do nothing.
void ChainModel(SessionInfo& info, CommsTargeteable* model, WirelessTxThruDevice* relay,
                Property_Base<UidList>& txThruOutOfStep, const UidList& pendingTxThru);
void UnchainModel(SessionInfo& info, CommsTargeteable* model, WirelessTxThruDevice* relay);
