// Enumerations of the audio consoles' state tree. Each travels in the tree as its integer code
// and is read back as any int; its property's domain (ConsoleDomains.h) says which codes it
// holds and what becomes of another. The codes belong to the console firmware, so the types
// below name only the codes this application relies on.
#pragma once

#include "console/InputComboType.h"
#include "devices/wireless/WirelessDevice.h"
#include "session/ValueInstances.h"

// What is plugged into a headphone output.
enum class HeadphonesType : int
{
    // The maker's studio headphones.
    Perko = 0,
    HighSensitivity = 1,
    LowSensitivity = 2
};
enum class MixMinusType : int
{
};
enum class OutputMultiModeType : int
{
};
enum class CompressionQualityType : int
{
};
enum class TransferModeType : int
{
    none = 0,
    // The console's storage is mounted on the computer.
    massStorage = 1,
    // The console's pad storage is mounted on the computer.
    padStorage = 2
};
// What a single press of the console's REC button does (holding it does the other).
enum class RecButtonMode : int
{
    PressToPause = 0,
    PressToStop = 1
};
// How the console draws its level meters.
enum class MeteringType : int
{
    // Markers at regular intervals, unity level marked.
    Default = 0,
    // dBFS markers and a gain-reduction meter on each channel.
    Broadcast = 1
};
// How the console's controls give haptic feedback.
enum class HapticMode : int
{
    Off = 0,
    OnHold = 1,
    AlwaysOn = 2
};
enum class InputModeType : int
{
    // What the engine uses for a channel without input state.
    noInput = 4
};

namespace SvBoardConfig {
enum class HostType : int
{
};
}

// The console's input sources; the code is also the index of the source's INPUTSOURCE node.
enum class InputSourceType : int
{
    none = -1,
    COMBO1 = 0,
    COMBO2 = 1,
    COMBO3 = 2,
    COMBO4 = 3,
    COMBO5 = 4,
    COMBO6 = 5,
    COMBO7 = 6,
    USB1Main = 7,
    USB1Comm = 8,
    USB2Main = 9,
    Bluetooth = 10,
    Sounds = 11,
    Game = 12,
    Music = 13,
    VirtualA = 14,
    VirtualB = 15
};

// The name of a source code ("COMBO1" ... "VirtualB"), or an empty text for a code outside them.
const char* inputSourceName(InputSourceType source);
// The code of a source name, -1 for any other text.
InputSourceType inputSourceFromName(const char* name);

namespace SvSyncTypes::EqParam {
// What the second control of one equaliser band edits. Codes from the console pass unchanged,
// also those outside the two named here.
enum class EQParamMode : int
{
    Gain = 0,
    Q = 1
};
}

// Compiled once, in ConsoleValueInstances.cpp (session/ValueInstances.h).
TESSIV_VALUE_EXTERN(OutputMultiModeType)
TESSIV_VALUE_EXTERN(TransferModeType)
TESSIV_VALUE_EXTERN(SvSyncTypes::EqParam::EQParamMode)
