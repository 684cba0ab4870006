// The console pages' small vector pictures are held as SVG text in their sources; this turns
// one into a drawable (null for text that is not SVG).
//
// Parsing the text was most of what building a page of pictures cost, and a console switch
// builds its pages again: each text is parsed once, and every call gets a copy of that drawable
// (texts made at run time are kept too; there are a few dozen in all).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

std::unique_ptr<juce::Drawable> consoleSvg(const char* text);
