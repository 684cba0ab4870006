// The texts in which the console writes a layer's or an overlay's placement and a layer's
// source.
#pragma once

#include "videoconsole/model/CambrelInfo.h"

// "x y w h | x y w h | x y w h" for the three rectangles, numbers in the C locale.
juce::String transformInfoToText(const CambrelInfo::TransformInfo& t);
// Reads the text back: up to three groups split at "|", each of four numbers split at ",", ";"
// or white space. Empty tokens are skipped; missing numbers, and numbers that are not finite,
// read as 0.
CambrelInfo::TransformInfo parseTransformText(const juce::String& text);
// The text a layer's source travels with: a media file's name without its folders, else the
// source's text unchanged.
juce::String multiLayerSourceToText(const MultiLayerSource& source);
