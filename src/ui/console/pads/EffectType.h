// The voice effect chosen on the effect pad page and in the voice-effect editor.
#pragma once

enum class EffectType : int
{
    Reverb = 0,
    Echo = 1,
    Megaphone = 2,
    Robot = 3,
    Disguise = 4,
    Pitch = 5,
    None = 6 // no editor open
};
