// The binding of a video console entry's record to its console object.
//
// ChainCambrel links, in this order: the console object's state (the device copy) to the
// entry's copy, which takes every value (both ways from then on); the device copy's name to the
// entry's name (both ways); the object's `ready` one way into the entry's `linkConnected`; the
// entry's `requestConnect` and `requestDisconnect` on to the object's `connectRequest` and
// `disconnectRequest`; the object's `layoutsReady` and `error` on to the entry's
// `connectionEstablished` and `connectionFailed`. No link keeps a handle.
//
// UnchainCambrel removes exactly those links and, besides, every slot of the entry's
// `linkConnected`: the pages bound to a console's link state bind again to the next console in
// that entry. The object may be destroyed afterwards; the entry keeps its last values.
// Message thread only.
#pragma once

struct SessionInfo;
class Cambrel;

void ChainCambrel(SessionInfo& session, Cambrel& device);
void UnchainCambrel(SessionInfo& session, Cambrel& device);
