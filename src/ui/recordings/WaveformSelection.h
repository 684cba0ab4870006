// The overlay of the main waveform that shows the library's selection range as a translucent
// band between two trim handles, and edits it: dragging a handle with the left button moves
// that end (never past the other one); a right-button press and drag draws a new range from the
// press point. A handle pushed past the left or right edge of the view publishes which edge and
// how fast (autoScrollMode, scrollSpeed); the panel's timer then moves that edge and the play
// position along. Releasing the mouse always ends the scrolling. A screen reader, which drags
// nothing, reads each handle as a slider of its end in seconds and sets it as a left-button drag
// of that handle would; with the keyboard focus on a handle, Left and Right move its end a second
// (with Shift, ten).
#pragma once

#include "ui/kit/AccessibleControl.h"
#include "ui/recordings/WaveformPanel.h"

class WaveformPanel::Selection : public juce::Component, public juce::KeyListener
{
public:
    enum AutoScrollMode : int
    {
        None = 0,
        StartLeft = 1,  // the start edge, past the left side
        StartRight = 2, // the start edge, past the right side
        EndLeft = 3,
        EndRight = 4
    };

    Selection(FilePlayer& player, Property_Base<std::uint64_t>& selectionStart,
              Property_Base<std::uint64_t>& selectionEnd);
    ~Selection() override;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    // A key on one of the handles (each has the selection as its key listener).
    bool keyPressed(const juce::KeyPress&, juce::Component* originatingComponent) override;
    void mouseUp(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    void OnAutoScrollModeChanged(AutoScrollMode mode);
    void PlaceStartHandle(std::uint64_t s);
    void PlaceEndHandle(std::uint64_t e);
    void PlaceHandles();

    Property_Base<AutoScrollMode> autoScrollMode { None };
    // 1 to 4: how many steps each tick of the auto-scroll takes.
    Property_Base<int> scrollSpeed { 1 };
    // A selection narrower than the recording exists (set by the panel).
    Property_Base<bool> hasSelection { false };
    Property_Base<int> centreX { 0 };
    Property_Base<std::uint64_t> positionMs { 0 };
    Property_Base<double> pixelsPerMs { 0.0 };

    FilePlayer& player;
    Property_Base<std::uint64_t>& selectionStart;
    Property_Base<std::uint64_t>& selectionEnd;

    PressableComponent<juce::DrawableButton> startHandle;
    float startX = 0.0f;
    PressableComponent<juce::DrawableButton> endHandle;
    float endX = 0.0f;
    // The sample where the last right-button press happened.
    std::uint64_t anchor = 0;

private:
    // The sample under x (the selection's own coordinates), within the recording.
    std::uint64_t SampleAt(float x);
    // The slider a screen reader reads for the start or the end handle.
    AccessibleControl HandleControl(bool start);
    // Moves the start or the end to `seconds`, as a left-button drag of its handle does.
    void MoveEnd(bool start, double seconds);

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Selection)
};
