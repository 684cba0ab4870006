// The outputs of an audio console whose mix the routing page shows; the console tree's mix
// nodes are indexed by these values.
#pragma once

enum class MixType : int
{
    Headphones1Mix = 0,
    Headphones2Mix = 1,
    Headphones3Mix = 2,
    Headphones4Mix = 3,
    MonitorMix = 4,
    RecordMix = 5,
    BluetoothMix = 6,
    Usb1MainMix = 7,
    Usb1CommsMix = 8,
    Usb2MainMix = 9
};
