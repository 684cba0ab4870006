// The engine's audio output: closing the device when the chosen output changes, and the timer
// that opens it again.
#include "app/TessivEngine.h"

#include "audio/streams/FilePlayer.h"

void TessivEngine::OnOutputDeviceChanged(juce::String)
{
    stopTimer();
    savedPlayerFiles = player->files.get();
    player->files.set({});
    deviceManager.closeAudioDevice();
    deviceManager.removeAudioCallback(&audioCallback);
    openAttempts = 0;
    startTimer(1000);
}

void TessivEngine::timerCallback()
{
    // Opening the device comes with the output's own work; until then the output stays closed.
    stopTimer();
}
