// The pictures of the video console's device configuration: its tabs, its sub-page buttons and
// its pages. Our own vector drawings, each made anew on every call (the caller owns and may
// recolour it). White unless said otherwise.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace cambrelArtwork {

// The tabs.
std::unique_ptr<juce::Drawable> videoTab();   // 28 x 24: a video camera
std::unique_ptr<juce::Drawable> audioTab();   // 38 x 22: a waveform
std::unique_ptr<juce::Drawable> displayTab(); // 35 x 23: a screen
std::unique_ptr<juce::Drawable> systemTab();  // 29 x 29: a gear

// The sub-page buttons, black (the configuration draws them white).
std::unique_ptr<juce::Drawable> outputsButton();    // 30 x 30
std::unique_ptr<juce::Drawable> frameRateButton();  // 30 x 30
std::unique_ptr<juce::Drawable> switchingButton();  // 30 x 21
std::unique_ptr<juce::Drawable> recordingButton();  // 30 x 30
std::unique_ptr<juce::Drawable> headphonesButton(); // 23 x 22
std::unique_ptr<juce::Drawable> monitorButton();    // 13 x 22
std::unique_ptr<juce::Drawable> multitrackButton(); // 24 x 24
std::unique_ptr<juce::Drawable> hdmiButton();       // 30 x 30
std::unique_ptr<juce::Drawable> brightnessButton(); // 28 x 28
std::unique_ptr<juce::Drawable> networkButton();    // 23 x 23
std::unique_ptr<juce::Drawable> dateTimeButton();   // 24 x 24
std::unique_ptr<juce::Drawable> bluetoothButton();  // 24 x 24
std::unique_ptr<juce::Drawable> infoButton();       // 24 x 24

// The video page.
std::unique_ptr<juce::Drawable> hdmiConnector(); // 67 x 22
std::unique_ptr<juce::Drawable> usbConnector();  // 60 x 22
std::unique_ptr<juce::Drawable> upArrow();       // 13 x 22
std::unique_ptr<juce::Drawable> instantSwitch(); // 31 x 37: a hand tapping
std::unique_ptr<juce::Drawable> studioSwitch();  // 31 x 22: an arrow to the right
std::unique_ptr<juce::Drawable> warningSign();   // 58 x 51: a triangle filled #F4C10D with a dark "!"

// The audio outputs page: the headphone types.
std::unique_ptr<juce::Drawable> studioHeadphones();     // 54 x 67, in colour
std::unique_ptr<juce::Drawable> highSensitivityIcon();  // 31 x 45: black at 80 % opacity
std::unique_ptr<juce::Drawable> lowSensitivityIcon();   // 44 x 44: black at 80 % opacity

// The display page.
std::unique_ptr<juce::Drawable> displayIcon();      // 58 x 37
std::unique_ptr<juce::Drawable> brightnessLow();    // 18 x 18
std::unique_ptr<juce::Drawable> brightnessHigh();   // 38 x 38

} // namespace cambrelArtwork
