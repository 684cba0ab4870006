// The gallery's accessibility audit on a small window: which controls it finds wanting, and
// what it leaves alone (text, containers, what a page hides).
#include "AccessibilityAudit.h"

#include "ui/kit/AccessibleControl.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tessiv::test;
using namespace tessiv::test::gallery;

namespace auditTest {

// A control of ours as the kit describes it.
struct AuditedControl : juce::Component
{
    // drawn() fills this before the component goes on a window. JUCE asks a component for its
    // accessibility handler only once it has a window, so the handler is built from the filled
    // description and not from an empty one.
    AccessibleControl control;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override { return control.handlerFor(*this); }
};

// With the default empty description the component has no name unless the control's own title
// gives it one. The cases use this to tell a name taken from the description from one taken from
// the drawn text.
std::unique_ptr<juce::Component> drawn(AccessibleControl control, juce::String description = {})
{
    auto c = std::make_unique<AuditedControl>();
    c->control = std::move(control);
    c->setDescription(description);
    return c;
}

} // namespace auditTest

using namespace auditTest;

TEST(AccessibilityAudit, FindsControlsWithoutNameRoleOrRangeAndLeavesTextContainersAndHiddenAlone)
{
    struct Case
    {
        const char* name;
        // A maker and not a component, so that the control is built inside the loop, for the one
        // window it is shown in.
        std::function<std::unique_ptr<juce::Component>()> make;
        // The start of the fault, or nothing.
        const char* fault;
        bool hidden = false;
    };
    // An empty action is enough: the audit looks at what a control offers and does not press it.
    const auto press = [] {};
    const Case cases[] {
        { "a button named by its text", [] { return std::make_unique<juce::TextButton>("Apply"); }, nullptr },
        { "a button without text or description", [] { return std::make_unique<juce::TextButton>(); }, "accessibility: no name" },
        { "the same button hidden from screen readers", [] { return std::make_unique<juce::TextButton>(); }, nullptr, true },
        { "a drawn control named by its description",
          [&] { return drawn({ .press = press }, "Settings"); }, nullptr },
        { "a drawn control named by the text it draws",
          [&] { return drawn({ .title = [] { return juce::String("FAST"); }, .press = press }); }, nullptr },
        { "a drawn control without a name, even without an action",
          [] { return drawn({ .role = juce::AccessibilityRole::group }); }, "accessibility: no name" },
        { "a drawn control without a role", [&] { return drawn({ .role = juce::AccessibilityRole::unspecified, .press = press }, "Tile"); },
          "accessibility: no role" },
        { "a drawn value without a range",
          [] {
              // The range starts and ends at 1.0, so it spans nothing and does not count as valid.
              // The role and the description are given so that the range is the one thing left to
              // report; a second fault would fail the check on the size.
              return drawn({ .role = juce::AccessibilityRole::slider,
                             .range = [] { return AccessibleControl::Range { 1.0, 1.0, 0.0 }; },
                             .value = [] { return 1.0; } },
                           "Level");
          },
          "accessibility: no range" },
        { "a drawn value read as its text", [] { return drawn({ .value = [] { return 2.0; }, .valueText = [] { return juce::String("FAST"); } }, "Hold"); },
          nullptr },
        { "a slider", [] {
              auto s = std::make_unique<juce::Slider>();
              s->setRange(0.0, 10.0);
              s->setDescription("Gain");
              return std::unique_ptr<juce::Component>(std::move(s));
          },
          nullptr },
        { "a slider without a name", [] {
              // The range is set here too, so the missing name is the single fault.
              auto s = std::make_unique<juce::Slider>();
              s->setRange(0.0, 10.0);
              return std::unique_ptr<juce::Component>(std::move(s));
          },
          "accessibility: no name" },
        { "a label's text", [] { return std::make_unique<juce::Label>("", "Firmware"); }, nullptr },
        { "an empty plain container", [] { return std::make_unique<juce::Component>(); }, nullptr },
        { "a text field without a name", [] { return std::make_unique<juce::TextEditor>(); }, "accessibility: no name" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        juce::Component window;
        window.setBounds(100, 100, 300, 100);
        auto control = c.make();
        control->setBounds(10, 10, 100, 30);
        window.addAndMakeVisible(*control);
        // A component that is not accessible gives a null handler, and the audit turns back there.
        // The hidden button differs from the case before it in this call alone, which shows that
        // the flag silences the fault.
        control->setAccessible(! c.hidden);
        // The window needs a native peer: without one nothing in it counts as showing and no
        // handler exists. The audit would then return at once, and the cases that expect no fault
        // would pass without having looked at anything.
        window.addToDesktop(0);
        window.setVisible(true);
        pumpMessages(20);
        const auto faults = accessibilityFaults(window);
        if (c.fault == nullptr)
            EXPECT_TRUE(faults.isEmpty()) << faults.joinIntoString("\n");
        else
        {
            // Exactly one fault, for the control. The window around it is a plain component
            // without action, value or keyboard focus, so it adds none of its own.
            ASSERT_EQ(faults.size(), 1) << faults.joinIntoString("\n");
            EXPECT_TRUE(faults[0].startsWith(c.fault)) << faults[0];
        }
        window.removeFromDesktop();
    }
}

TEST(AccessibilityAudit, LooksInsideContainersButNotInsideWhatIsHidden)
{
    juce::Component window, panel, hiddenPanel;
    // Neither button has a text, so either one would be reported if the audit reached it.
    juce::TextButton inPanel, inHiddenPanel;
    window.setBounds(100, 100, 300, 200);
    for (auto* p : { &panel, &hiddenPanel })
    {
        window.addAndMakeVisible(*p);
        // getLocalBounds() gives a fresh copy, so both panels start from the same top strip of 300
        // by 100. The first stays at 0,0 and the hidden one moves down to 0,100.
        p->setBounds(window.getLocalBounds().removeFromTop(100).translated(0, p == &panel ? 0 : 100));
    }
    panel.addAndMakeVisible(inPanel);
    hiddenPanel.addAndMakeVisible(inHiddenPanel);
    inPanel.setBounds(10, 10, 50, 20);
    inHiddenPanel.setBounds(10, 10, 50, 20);
    // Set on the panel, not on its button: the audit must stop at the panel and not go on to its
    // children.
    hiddenPanel.setAccessible(false);
    window.addToDesktop(0);
    window.setVisible(true);
    pumpMessages(20);
    const auto faults = accessibilityFaults(window);
    ASSERT_EQ(faults.size(), 1) << faults.joinIntoString("\n");
    EXPECT_TRUE(faults[0].contains("juce::TextButton")) << faults[0];
    // The window's 100,100 plus the panel's 0,0 plus the button's 10,10. The hidden button would
    // have been at 110,210, so the place tells which of the two was found.
    EXPECT_TRUE(faults[0].contains("at 110,110")) << faults[0];
    window.removeFromDesktop();
}
