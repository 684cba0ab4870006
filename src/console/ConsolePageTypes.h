// Values that the main window shares with the audio console pages: the voice effect being
// edited, the tab and button of the console configuration, and the mix a channel page shows.
#pragma once

enum EffectType : int
{
    EffectNone = 6
};

enum ConfigTabType : int
{
    ConfigTabDefault = 1
};

enum ConfigButtonType : int
{
    ConfigButtonDefault = 7
};

enum MixType : int
{
    MixMain = 0
};
