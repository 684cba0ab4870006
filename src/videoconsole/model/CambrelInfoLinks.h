// Linking and unlinking two copies of the video console state, whole or record by record.
//
// In every function `a` leads (the device copy) and `b` follows (the session copy, or a page's
// editing copy). Values travel both ways (see PropertyLinks.h); requests raised on b are raised
// again on a; the scan-complete event raised on a is raised again on b.
//
// unchain() removes exactly what the matching chain() made, member for member, and nothing
// else: slots that pages or bridges connected to either copy stay connected.
#pragma once

#include "videoconsole/model/CambrelInfo.h"
#include "videoconsole/model/PropertyLinks.h"

// The whole state. Permanent links; the device copy may be destroyed after unchain.
void chain(CambrelInfo& a, CambrelInfo& b);
void unchain(CambrelInfo& a, CambrelInfo& b);

// Record links, with an optional connection list (which then owns every connection made).
void chain(CambrelInfo::VideoSource& a, CambrelInfo::VideoSource& b, ConnectionList* connections = nullptr);
void chain(CambrelInfo::Scene& a, CambrelInfo::Scene& b, ConnectionList* connections = nullptr);
void chain(CambrelInfo::MediaScene& a, CambrelInfo::MediaScene& b, ConnectionList* connections = nullptr);
void chain(CambrelInfo::OverlayScene& a, CambrelInfo::OverlayScene& b, ConnectionList* connections = nullptr);
void chainEq(MixerEQInfo& a, MixerEQInfo& b, ConnectionList* connections = nullptr);

void unchain(CambrelInfo::VideoSource& a, CambrelInfo::VideoSource& b);
void unchain(CambrelInfo::Scene& a, CambrelInfo::Scene& b);
void unchain(CambrelInfo::MediaScene& a, CambrelInfo::MediaScene& b);
void unchain(CambrelInfo::OverlayScene& a, CambrelInfo::OverlayScene& b);

// Processing blocks of a mixer input (and the master compressor).
void unchainCompressor(LevorixInfo& a, LevorixInfo& b);
void unchainDeesser(MixerDeesserInfo& a, MixerDeesserInfo& b);
void unchainNoiseGate(NoiseGateInfo& a, NoiseGateInfo& b);
void unchainEq(MixerEQInfo& a, MixerEQInfo& b);
void unchainExciter(ExciterInfo& a, ExciterInfo& b);
void unchainPanning(PanningInfo& a, PanningInfo& b);
