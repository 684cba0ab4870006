// Whether the knobs of a page show their texts whole: for every visible knob (ParameterRotary)
// under `root` (which itself may be shown or not), its name and value labels each lie inside the knob and are as tall as their font
// and border ask, and the value text is no wider than its label. Each knob that breaks one is
// named in the answer, with what broke; an empty answer means every text stands whole.
// Header only: only programs that link the processing editors include it.
#pragma once

#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <string>
#include <vector>

namespace tessiv::test {

inline std::vector<std::string> rotaryTextsCut(juce::Component& root)
{
    std::vector<std::string> cut;
    const auto check = [&](ParameterRotary& knob, juce::Label& label, const char* which)
    {
        const auto name = (knob.getDescription() + " (" + which + " \"" + label.getText() + "\")").toStdString();
        const auto inner = label.getBorderSize().subtractedFrom(label.getLocalBounds());
        const auto font = label.getFont();
        if (! knob.getLocalBounds().contains(label.getBounds()))
            cut.push_back(name + ": the label runs out of the knob");
        else if ((float) inner.getHeight() + 0.5f < font.getHeight())
            cut.push_back(name + ": " + std::to_string(inner.getHeight()) + " px for a font of "
                          + std::to_string(font.getHeight()) + " px");
        else if (std::ceil(font.getStringWidthFloat(label.getText())) > (float) inner.getWidth())
            cut.push_back(name + ": " + std::to_string(inner.getWidth()) + " px wide for a text of "
                          + std::to_string(font.getStringWidthFloat(label.getText())) + " px");
    };
    std::vector<juce::Component*> pending { &root };
    while (! pending.empty())
    {
        auto* c = pending.back();
        pending.pop_back();
        if (c != &root && ! c->isVisible())
            continue;
        if (auto* knob = dynamic_cast<ParameterRotary*>(c))
        {
            check(*knob, knob->nameLabel, "name");
            check(*knob, knob->valueLabel, "value");
            continue;
        }
        for (auto* child : c->getChildren())
            pending.push_back(child);
    }
    return cut;
}

// The number of visible knobs under `root` (shown or not), so that a check of their texts knows
// it saw some.
inline int visibleRotaries(juce::Component& root)
{
    if (dynamic_cast<ParameterRotary*>(&root) != nullptr)
        return 1;
    int n = 0;
    for (auto* child : root.getChildren())
        if (child->isVisible())
            n += visibleRotaries(*child);
    return n;
}

} // namespace tessiv::test
