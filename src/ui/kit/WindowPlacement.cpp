#include "ui/kit/WindowPlacement.h"

#include <iterator>

namespace {

// The window of ours a window without a showing component comes over: the active one, else the
// first other one that shows.
juce::Component* applicationWindowBesides(const juce::Component& window)
{
    if (auto* active = juce::TopLevelWindow::getActiveTopLevelWindow(); active != nullptr && active != &window)
        return active;
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* w = juce::TopLevelWindow::getTopLevelWindow(i);
            w != nullptr && w != &window && w->isShowing() && ! w->getBounds().isEmpty())
            return w;
    return nullptr;
}

void centreAround(juce::TopLevelWindow& window, juce::Component* around)
{
    if (around == nullptr || ! around->isShowing() || around->getBounds().isEmpty())
        around = applicationWindowBesides(window);
    if (around == nullptr)
        window.centreWithSize(window.getWidth(), window.getHeight());
    else
        window.centreAroundComponent(around, window.getWidth(), window.getHeight());
}

// A window manager may still place a new window by a rule of its own as it maps it: openbox put
// it at the screen's top-left now and then, and the window then stayed there. This looks at a
// placed window 100, 300 and 1000 ms after it was placed, and centres it over `over` again (its
// top-level window, or `over` itself) when its centre is found off that window. It goes after its
// last look, or with the window, whichever comes first, so that nothing of it outlives the window
// (a timer of JUCE's own would wait out its delay, and is still there when the program ends inside
// it).
class PlacementWatch final : private juce::Timer, private juce::ComponentListener
{
public:
    PlacementWatch(juce::TopLevelWindow& placed, juce::Component* component, bool overItsWindow)
        : window(&placed), over(component), overWindow(overItsWindow)
    {
        window->addComponentListener(this);
        startTimer(lookAfterMs[0]);
    }

private:
    static constexpr int lookAfterMs[] = { 100, 300, 1000 };

    ~PlacementWatch() override
    {
        if (window != nullptr)
            window->removeComponentListener(this);
    }

    void timerCallback() override
    {
        if (over != nullptr && over->isShowing() && window->isShowing()
            && ! over->getTopLevelComponent()->getScreenBounds().contains(window->getScreenBounds().getCentre()))
            centreAround(*window, overWindow ? over->getTopLevelComponent() : over.getComponent());
        if (++looks == std::size(lookAfterMs))
        {
            delete this;
            return;
        }
        startTimer(lookAfterMs[looks] - lookAfterMs[looks - 1]);
    }

    void componentBeingDeleted(juce::Component&) override
    {
        window = nullptr;
        delete this;
    }

    juce::TopLevelWindow* window;
    juce::Component::SafePointer<juce::Component> over;
    bool overWindow;
    std::size_t looks = 0;
};

} // namespace

void centreOverWindowOf(juce::TopLevelWindow& window, juce::Component* over)
{
    const bool showing = over != nullptr && over->isShowing();
    centreAround(window, showing ? over->getTopLevelComponent() : nullptr);
    if (showing && window.isOnDesktop())
        new PlacementWatch(window, over, true);
}

void centreOver(juce::TopLevelWindow& window, juce::Component* over)
{
    centreAround(window, over);
}

void launchChooserOver(juce::FileChooser& chooser, int flags, std::function<void(const juce::FileChooser&)> chosen,
                       juce::Component* over)
{
    chooser.launchAsync(flags, std::move(chosen));
    // JUCE's own chooser is the modal window once launched; a system dialog is no component.
    if (auto* box = dynamic_cast<juce::FileChooserDialogBox*>(juce::Component::getCurrentlyModalComponent()))
        if (box->isOnDesktop())
            centreOverWindowOf(*box, over);
}

void showAlertOver(const juce::MessageBoxOptions& options, std::function<void(int)> answered)
{
    auto* before = juce::Component::getCurrentlyModalComponent();
    juce::AlertWindow::showAsync(options, std::move(answered));
    // JUCE's alert is the modal window once shown; a system alert is no component. Where its
    // component shows, JUCE has centred it there already and this moves nothing.
    auto* alert = dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
    if (alert == nullptr || alert == before || ! alert->isOnDesktop())
        return;
    centreOver(*alert, options.getAssociatedComponent());
    // For its first second, an alert found moved off its component's window by the window manager
    // is put back over it.
    if (auto* over = options.getAssociatedComponent(); over != nullptr && over->isShowing())
        new PlacementWatch(*alert, over, false);
}

void remakeWindowAsLaidOut(juce::TopLevelWindow& window)
{
    if (window.isVisible() || ! window.isOnDesktop())
        return;
    window.removeFromDesktop();
    window.addToDesktop();
}
