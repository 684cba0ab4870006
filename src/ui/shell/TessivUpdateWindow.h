// The veil over the main window while the application downloads and installs a new version of
// itself: a dark cover with a centred panel ("Downloading...", a progress bar and "Cancel").
// The application updater does the work on its own thread and reaches the dialog through its
// signals, which it emits on the message thread; the dialog shows when a run starts and hides
// when it ends (done, failed or cancelled), and a run whose installer could not be opened ends
// with a message that says so. "Cancel" only asks the updater to stop; the dialog
// stays up until the updater says the run has ended. The window is a child of the main
// window's content, which neither Escape nor its close button dismisses.
#pragma once

#include "core/Property_Base.h"
#include "ui/kit/AccessibleControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QuorAppUpdater;

class TessivUpdateComponent : public juce::Component
{
public:
    class UpdateButton : public juce::Button
    {
    public:
        explicit UpdateButton(bool quiet);

        void resized() override;
        void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        const bool quiet;
        juce::Label text;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UpdateButton)
    };

    TessivUpdateComponent(QuorAppUpdater& updater, sigslot::signal_st<bool>& showRequest);
    ~TessivUpdateComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    void OnStarted();
    void OnFinished();
    void OnProgress(double value);

    sigslot::signal_st<bool>& showRequest;
    std::unique_ptr<UpdateButton> button;
    juce::Label status;
    // What the progress bar shows, 0 to 1.
    double progress = 0.0;
    juce::ProgressBar progressBar { progress };

private:
    QuorAppUpdater& updater;
    std::vector<sigslot::scoped_connection> connections;
    std::shared_ptr<TessivUpdateComponent*> alive;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TessivUpdateComponent)
};

class TessivUpdateWindow : public juce::DialogWindow
{
public:
    // Tab passes over what screen readers do not find.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override
    {
        return std::make_unique<ScreenReaderFocusOrder>();
    }
    explicit TessivUpdateWindow(QuorAppUpdater& updater);
    ~TessivUpdateWindow() override;

    // True shows the window, false hides it; emitted by the panel.
    sigslot::signal_st<bool> showRequest;

    void OnShowRequest(bool shown);
    void paint(juce::Graphics& g) override;
    void resized() override;
    void closeButtonPressed() override;

    TessivUpdateComponent& getPanel() noexcept { return *panel; }

private:
    TessivUpdateComponent* panel = nullptr;
    sigslot::scoped_connection showConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TessivUpdateWindow)
};
