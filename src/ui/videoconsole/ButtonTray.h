// What the video console's settings pages draw behind a row of choice buttons: around the union
// of the buttons' bounds (empty ones left out), grown by `dx` across and `dy` down, a rounded
// rim of 414141 around a dark vertical gradient (2d2d2d to 232323), both with corners of 8.
// And the pages' text font: the application's, regular or bold, at a point height.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

void drawButtonTray(juce::Graphics& g, std::initializer_list<const juce::Component*> buttons, int dx = 23, int dy = 21);

juce::Font settingsFont(bool bold, float pointHeight);
