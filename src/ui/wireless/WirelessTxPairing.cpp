#include "ui/wireless/WirelessTxPairing.h"

WirelessTxPairing::WirelessTxPairing(TessivSession&, int i) : index(i) {}
