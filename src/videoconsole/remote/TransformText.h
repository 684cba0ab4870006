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
// Whether a transform reported for a layer or an overlay lies where the editors can put one, in
// the console's 1920 x 1080 picture: the source area and the destination inside the picture, no
// rectangle of negative size, and the crop window inside the picture, its right and bottom edges
// up to the 10 output pixels (at the transform's own scale) that a crop strip may pull past the
// source. A transform outside it is kept out of the record.
bool transformFitsPicture(const CambrelInfo::TransformInfo& t);
// The text a layer's source travels with: a media file's name without its folders, else the
// source's text unchanged.
juce::String multiLayerSourceToText(const MultiLayerSource& source);
