// The wireless pages' captions are read-only text editors; a text editor keeps for each run of
// text the font it was added with, so a caption can show a font other than the one it reports.
// These look at the laid-out text instead.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace tessiv::test {

// The texts of the shown read-only text editors under `root` (visible, with an area, one line
// of text) whose text does not take the room it takes in `font`: each is compared with an
// editor of the same size, justification and indents that was given `font` before its text.
// (Texts of several lines are left out: where their line breaks fall also depends on what the
// editor was given before.)
inline std::vector<juce::String> captionsNotLaidOutIn(juce::Component& root, const juce::Font& font)
{
    std::vector<juce::String> wrong;
    std::vector<juce::Component*> pending { &root };
    while (! pending.empty())
    {
        auto* c = pending.back();
        pending.pop_back();
        for (auto* child : c->getChildren())
            if (child->isVisible())
                pending.push_back(child);
        auto* caption = dynamic_cast<juce::TextEditor*>(c);
        if (caption == nullptr || ! caption->isReadOnly() || caption->isEmpty() || caption->getBounds().isEmpty()
            || caption->getText().containsChar('\n'))
            continue;
        juce::TextEditor reference;
        reference.setMultiLine(caption->isMultiLine(), true); // the captions wrap their words
        reference.setScrollbarsShown(false);
        reference.setJustification(caption->getJustificationType());
        reference.setBorder(caption->getBorder());
        reference.setIndents(caption->getLeftIndent(), caption->getTopIndent());
        reference.setLineSpacing(caption->getLineSpacing());
        reference.setSize(caption->getWidth(), caption->getHeight());
        reference.setFont(font);
        reference.setText(caption->getText(), false);
        const juce::Range<int> all { 0, caption->getTotalNumChars() };
        // Sizes only: where the text sits also depends on how far the editor has scrolled.
        const auto shown = caption->getTextBounds(all).getBounds(), wanted = reference.getTextBounds(all).getBounds();
        if (shown.getWidth() != wanted.getWidth() || shown.getHeight() != wanted.getHeight())
            wrong.push_back(caption->getText());
    }
    return wrong;
}

} // namespace tessiv::test
