#include "support/ChooserTyping.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace tessiv::test {

namespace {

// The chooser's file name box: the one text editor of its browser that is not read-only.
juce::TextEditor* nameBoxOf(juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* editor = dynamic_cast<juce::TextEditor*>(child); editor != nullptr && ! editor->isReadOnly()
                                                                    && editor->isShowing())
            return editor;
        if (auto* found = nameBoxOf(*child))
            return found;
    }
    return nullptr;
}

// The dialog's button that answers (beside Cancel and New Folder).
juce::Button* openButtonOf(juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* b = dynamic_cast<juce::TextButton*>(child); b != nullptr && b->isShowing()
                                                              && b->getButtonText() != TRANS("Cancel")
                                                              && b->getButtonText() != TRANS("New Folder"))
            return b;
        if (auto* found = openButtonOf(*child))
            return found;
    }
    return nullptr;
}

} // namespace

juce::FileChooserDialogBox* shownChooser(XWindows& x)
{
    auto* box = dynamic_cast<juce::FileChooserDialogBox*>(juce::Component::getCurrentlyModalComponent());
    return box != nullptr && box->isShowing() && x.mapped(*box) && x.settled(*box) ? box : nullptr;
}

bool answerChooserByTyping(XWindows& x, const juce::String& path, int maxMs)
{
    juce::Component::SafePointer<juce::FileChooserDialogBox> box;
    if (! pollWhilePumping([&] { return (box = shownChooser(x)) != nullptr; }, maxMs))
    {
        ADD_FAILURE() << "no chooser came to type " << path << " into";
        return false;
    }
    auto* name = nameBoxOf(*box);
    if (name == nullptr)
    {
        ADD_FAILURE() << "the chooser has no file name box";
        return false;
    }
    // A user clicks into the box (which selects what it holds) and types over it.
    x.run({ x.xdotool, "windowactivate", "--sync", XWindows::idOf(*box) });
    x.click(*name);
    if (! pollWhilePumping([&] { return name->hasKeyboardFocus(true); }, maxMs))
    {
        ADD_FAILURE() << "the chooser's file name box took no focus";
        return false;
    }
    x.run({ x.xdotool, "key", "--clearmodifiers", "ctrl+a" });
    x.run({ x.xdotool, "type", "--delay", "20", path });
    if (! pollWhilePumping([&] { return box == nullptr || name->getText() == path; }, maxMs))
    {
        ADD_FAILURE() << "the chooser's name box holds \"" << name->getText() << "\" after " << path << " was typed";
        return false;
    }
    x.run({ x.xdotool, "key", "--clearmodifiers", "Return" });
    pumpMessages(200);
    if (box != nullptr && box->isShowing())
    {
        // A folder typed into a folder chooser is opened and the box emptied: a user then clicks
        // Open, which takes it. A file's name stays in the box, and Return takes it.
        if (auto* open = openButtonOf(*box); open != nullptr && name->getText().isEmpty())
            x.click(*open);
        else
            x.run({ x.xdotool, "key", "--clearmodifiers", "Return" });
    }
    if (! pollWhilePumping([&] { return box == nullptr || ! box->isShowing(); }, maxMs))
    {
        ADD_FAILURE() << "the chooser stayed after " << path << " and Return";
        return false;
    }
    return true;
}

bool cancelChooser(XWindows& x, int maxMs)
{
    juce::Component::SafePointer<juce::FileChooserDialogBox> box;
    if (! pollWhilePumping([&] { return (box = shownChooser(x)) != nullptr; }, maxMs))
    {
        ADD_FAILURE() << "no chooser came to cancel";
        return false;
    }
    x.press(*box, "Escape");
    if (! pollWhilePumping([&] { return box == nullptr || ! box->isShowing(); }, maxMs))
    {
        ADD_FAILURE() << "Escape left the chooser";
        return false;
    }
    return true;
}

} // namespace tessiv::test
