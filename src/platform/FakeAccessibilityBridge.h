// An accessibility bridge that keeps what JUCE's handlers told it, and holds the keys it is
// offered until the test answers for them.
#pragma once

#include "platform/AccessibilityBridge.h"

#include <functional>
#include <optional>
#include <vector>

namespace platform {

class FakeAccessibilityBridge final : public AccessibilityBridge
{
public:
    struct Told
    {
        // (Addresses only: what they name may have gone since.)
        const juce::AccessibilityHandler* handler = nullptr;
        const juce::Component* component = nullptr;
        std::optional<Notice> notice;
        std::optional<juce::AccessibilityEvent> event;
        bool gone = false;
    };
    struct Offered
    {
        Key key;
        std::function<void(bool)> answer;
    };

    void notice(const juce::AccessibilityHandler& h, Notice n) override
    {
        told.push_back({ &h, &h.getComponent(), n, std::nullopt, false });
    }
    void event(const juce::AccessibilityHandler& h, juce::AccessibilityEvent e) override
    {
        told.push_back({ &h, &h.getComponent(), std::nullopt, e, false });
    }
    void gone(const juce::AccessibilityHandler& h) override { told.push_back({ &h, nullptr, std::nullopt, std::nullopt, true }); }
    void announce(const juce::String& text, juce::AccessibilityHandler::AnnouncementPriority priority) override
    {
        announced.push_back({ text, priority });
    }
    bool offerKey(const Key& key, std::function<void(bool)> answered) override
    {
        if (! holdKeys)
            return false;
        offered.push_back({ key, std::move(answered) });
        return true;
    }

    // How many notices `n` (or events `e`) a handler of `component` told.
    int count(const juce::Component& component, Notice n) const
    {
        int found = 0;
        for (const auto& t : told)
            found += t.notice == n && t.component == &component;
        return found;
    }
    int count(const juce::Component& component, juce::AccessibilityEvent e) const
    {
        int found = 0;
        for (const auto& t : told)
            found += t.event == e && t.component == &component;
        return found;
    }
    bool wentAway(const juce::AccessibilityHandler* h) const
    {
        for (const auto& t : told)
            if (t.gone && t.handler == h)
                return true;
        return false;
    }

    bool holdKeys = false;
    std::vector<Told> told;
    std::vector<std::pair<juce::String, juce::AccessibilityHandler::AnnouncementPriority>> announced;
    std::vector<Offered> offered;
};

} // namespace platform
