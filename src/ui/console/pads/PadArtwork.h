// The pads pages' pictures. Each is parsed once; every caller gets its own copy.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string_view>

// A copy of the picture called `name` ("pad-sound.svg"), or nullptr. Message thread.
std::unique_ptr<juce::Drawable> padArtwork(std::string_view name);

// The same with every `from` colour replaced by `to`.
std::unique_ptr<juce::Drawable> padArtwork(std::string_view name, juce::Colour from, juce::Colour to);
