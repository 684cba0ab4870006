// How pages ask the user something: a box with a message and one or two buttons, in the look of
// the asking component (its AlertWindowLookAndFeel builds and draws it when it has one). It never
// blocks: the answer arrives later on the message thread, the index of the pressed button (of two,
// the first answers 0 and Escape, the second 1 and Return; a single button answers 1 to both), or
// 0 when the box is closed otherwise.
//
// Pages ask through alertService(): the installed one, else JUCE's asynchronous alert window.
// Tests install a FakeAlertService and answer in its place. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class AlertService
{
public:
    virtual ~AlertService() = default;
    // `buttons` are the shown texts (already translated), one or two.
    virtual void ask(juce::Component& owner, const juce::String& message, const juce::StringArray& buttons,
                     std::function<void(int)> onAnswer) = 0;
};

// juce::AlertWindow::showAsync with no icon and no title, `owner` as the associated component.
std::shared_ptr<AlertService> makeJuceAlertService();

AlertService& alertService();
// nullptr goes back to JUCE's.
void installAlertService(std::shared_ptr<AlertService> s);

// Keeps every question; a test answers the oldest one still open.
class FakeAlertService final : public AlertService
{
public:
    struct Question
    {
        juce::Component::SafePointer<juce::Component> owner;
        juce::String message;
        juce::StringArray buttons;
        std::function<void(int)> onAnswer;
        bool answered = false;
    };

    void ask(juce::Component& owner, const juce::String& message, const juce::StringArray& buttons,
             std::function<void(int)> onAnswer) override
    {
        asked.push_back({ &owner, message, buttons, std::move(onAnswer), false });
    }

    // The questions not answered yet.
    int open() const
    {
        int n = 0;
        for (const auto& q : asked)
            n += q.answered ? 0 : 1;
        return n;
    }

    // The newest question, answered or not; null before the first.
    const Question* last() const { return asked.empty() ? nullptr : &asked.back(); }

    // Answers the oldest open question with `result`; false when none is open.
    bool answer(int result)
    {
        for (auto& q : asked)
            if (! q.answered)
            {
                q.answered = true;
                if (auto f = std::move(q.onAnswer))
                    f(result);
                return true;
            }
        return false;
    }

    std::vector<Question> asked;
};

// Installs a service for the lifetime of the scope, then puts JUCE's back.
class ScopedAlertService
{
public:
    explicit ScopedAlertService(std::shared_ptr<AlertService> s) { installAlertService(std::move(s)); }
    ~ScopedAlertService() { installAlertService(nullptr); }
    ScopedAlertService(const ScopedAlertService&) = delete;
    ScopedAlertService& operator=(const ScopedAlertService&) = delete;
};
