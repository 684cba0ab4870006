// The editing column's panel while the console's menu is on its fade-to-black page: whether the
// console's fade-to-black button works at all, and the notice that turning it off disables the
// feature. Bound to the console only while shown.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/FillComponent.h"
#include "ui/videoconsole/TextToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

class FadeToBlackPanel : public juce::Component
{
public:
    static inline const juce::Colour grey { 0xff6c6c6c };

    explicit FadeToBlackPanel(Session& session);
    ~FadeToBlackPanel() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    void OnShownChanged(bool shown);
    void OnTargetChanged(BaseSessionInfo::UID uid);

    Property_Base<bool> shown { false };
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    Session& session;
    juce::Label header;
    FillComponent headerLine { grey, FillComponent::rectangle, 0.0f };
    TextToggle ftbToggle { TextToggle::Switch };
    std::unique_ptr<juce::Drawable> noticeIcon;
    const juce::String notice;

private:
    void Bind(BaseSessionInfo::UID uid);

    sigslot::scoped_connection targetConnection;
    sigslot::scoped_connection shownConnection;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FadeToBlackPanel)
};
