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

// Looks at a shown alert 100, 300 and 1000 ms after it showed and puts it back over its
// component's window when it is found off it. It goes after its last look, or with the alert,
// whichever comes first, so that nothing of it outlives the alert (a timer of JUCE's own would
// wait out its delay, and is still there when the program ends inside it).
class AlertPlacementWatch final : private juce::Timer, private juce::ComponentListener
{
public:
    AlertPlacementWatch(juce::AlertWindow& shown, juce::Component* component) : alert(&shown), over(component)
    {
        alert->addComponentListener(this);
        startTimer(lookAfterMs[0]);
    }

private:
    static constexpr int lookAfterMs[] = { 100, 300, 1000 };

    ~AlertPlacementWatch() override
    {
        if (alert != nullptr)
            alert->removeComponentListener(this);
    }

    void timerCallback() override
    {
        if (over != nullptr && over->isShowing()
            && ! over->getTopLevelComponent()->getScreenBounds().contains(alert->getScreenBounds().getCentre()))
            centreOver(*alert, over.getComponent());
        if (++looks == std::size(lookAfterMs))
        {
            delete this;
            return;
        }
        startTimer(lookAfterMs[looks] - lookAfterMs[looks - 1]);
    }

    void componentBeingDeleted(juce::Component&) override
    {
        alert = nullptr;
        delete this;
    }

    juce::AlertWindow* alert;
    juce::Component::SafePointer<juce::Component> over;
    std::size_t looks = 0;
};

} // namespace

void centreOverWindowOf(juce::TopLevelWindow& window, juce::Component* over)
{
    centreAround(window, over != nullptr && over->isShowing() ? over->getTopLevelComponent() : nullptr);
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
    // A window manager may still place the new window by a rule of its own as it maps it (openbox
    // put it at the screen's top-left now and then, and the alert then stayed there): for its
    // first second, an alert found moved off its component's window is put back over it.
    new AlertPlacementWatch(*alert, options.getAssociatedComponent());
}

void remakeWindowAsLaidOut(juce::TopLevelWindow& window)
{
    if (window.isVisible() || ! window.isOnDesktop())
        return;
    window.removeFromDesktop();
    window.addToDesktop();
}
