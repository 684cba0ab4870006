// The console pages' small vector pictures are held as SVG text in their sources; this turns
// one into a drawable (null for text that is not SVG).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

inline std::unique_ptr<juce::Drawable> consoleSvg(const char* text)
{
    if (auto xml = juce::XmlDocument::parse(juce::String::fromUTF8(text)))
        return juce::Drawable::createFromSVG(*xml);
    return nullptr;
}
