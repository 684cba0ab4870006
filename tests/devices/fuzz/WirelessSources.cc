// The wireless models' sources and what they build on, which only WirelessFuzz compiles, as one
// fuzz object (tessiv_fuzz_batch in cmake/TessivFuzz.cmake: file by file with
// -DTESSIV_UNITY_BUILD=OFF). The clock, which other fuzz programs need too, and the devices' value
// instances (without coverage) stay objects of their own.
#include "devices/DeviceQuestions.cpp"
#include "devices/wireless/WirelessRequests.cpp"
#include "devices/wireless/WirelessDevice.cpp"
#include "devices/wireless/WirelessTxDevice.cpp"
#include "devices/wireless/WirelessRxDevice.cpp"
#include "devices/wireless/WirelessTxThruDevice.cpp"
#include "devices/wireless/WirelessFeatureMixins.cpp"
#include "devices/wireless/WirelessGainMode.cpp"
#include "devices/wireless/WirelessRecMode.cpp"
#include "devices/wireless/WirelessButtonMode.cpp"
#include "devices/wireless/WirelessPairing.cpp"
#include "devices/wireless/WirelessGainPresets.cpp"
#include "devices/wireless/LumoRx.cpp"
#include "devices/wireless/LumoTx.cpp"
#include "devices/wireless/Talvo.cpp"
#include "devices/wireless/CinvarRx.cpp"
#include "devices/wireless/CinvarTx.cpp"
#include "transport/HidDevices.cpp"
#include "transport/CityHash.cpp"
#include "platform/FakeHidBackend.cpp"
