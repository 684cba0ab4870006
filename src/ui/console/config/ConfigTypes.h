// Where the device configuration screen of the large and compact consoles stands: its tab and
// its page. Values are fixed: they are kept in properties that the settings host restores.
#pragma once

enum class ConfigTabType : int
{
    Output = 0,
    Display = 1,
    System = 2
};

enum class ConfigButtonType : int
{
    Headphones = 0,
    Monitor = 1,
    Routing = 2,
    Recording = 3,
    Listen = 4,
    Multitrack = 5,
    Processing = 6,
    Brightness = 7,
    Unnamed8 = 8,
    Metering = 9,
    Haptics = 10,
    RecButton = 11,
    Midi = 12,
    DateTime = 13,
    Language = 14,
    Information = 15,
    Network = 16
};
