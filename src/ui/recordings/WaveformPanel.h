// The waveform view of the recordings browser: the recording the file player has loaded, drawn
// as a waveform that scrolls under a fixed play head in the middle, with a time ruler, the
// recording's markers and dropouts, the library's selection range between two trim handles, an
// overview strip of the whole recording, the elapsed time and time of day of the play position,
// two zoom buttons and the transport.
//
// Dragging (from 5 pixels on) or wheeling over the waveform scrubs, pausing playback while the
// drag lasts; clicking or dragging in the overview seeks; the selection's trim handles and right
// drags edit the library's SelectionStart and SelectionEnd, and a handle pushed past the view
// scrolls the view along on the panel's timer.
//
// While hidden the panel follows nothing. Showing it connects it to the player and the library,
// loads the current files and starts its 50 ms timer (which only writes values that changed,
// so nothing repaints while the position stands still). Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/recordings/MarkerSearch.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <chrono>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class ColouredDrawableButton;
class FilePlayer;
class TessivContents;
class TransportPanel;
class WaveformThumbnail;

// The name of the recorder's levels file beside a recording: "REC" becomes "PEA" and ".UQZ" or
// ".WAV" becomes ".EQZ" in the file name (never in its folders, and matching case); empty when
// that names no ".EQZ" file. Only the name: the waveform reads the levels file when it opens as a
// regular file, and the recording itself otherwise.
juce::String levelsFileBeside(const juce::String& path);

// Has `strip` open the levels of the player's recording as the player's stream opens it: through
// its opener and clock, with formats of the open's own, on a thread of its own. It waits for them
// only while the stream has its recording (not when that open runs on, a mount that does not
// answer), and at most `patience`.
void openLevelsAsThePlayer(WaveformThumbnail& strip, FilePlayer& player, std::chrono::milliseconds patience);

class WaveformPanel : public juce::Component, public juce::Timer, public juce::Button::Listener
{
public:
    class Markers;
    class Overview;
    class Timeline;
    class PlayHead;
    class Selection;

    // The elapsed time and the time of day. Opaque: it paints all of its bounds, the corners that
    // a look and feel may leave out of its rounded background included, in `backdrop` (what the
    // panel shows around it). What the look and feel draws is kept as a picture of the part that
    // differs from the backdrop and drawn again only when something it draws changes: the panel
    // paints the labels on every tick of playback, and their texts change far less often.
    //
    // Where the look and feel was seen to draw the label as its text's glyphs alone over the
    // backdrop (laid out as Graphics::drawFittedText lays them out), a change of the text alone
    // redraws only the glyphs that changed: mostly the last digit of the elapsed time.
    class TimeLabel : public juce::Label
    {
    public:
        explicit TimeLabel(juce::Colour backdrop);

        void paint(juce::Graphics&) override;
        void lookAndFeelChanged() override;
        void colourChanged() override;

    private:
        // What the look and feel draws a label from.
        struct Look
        {
            juce::String text;
            juce::Font font;
            juce::Justification justification { juce::Justification::left };
            juce::BorderSize<int> border;
            float minimumHorizontalScale = 0.0f;
            juce::Colour textColour, backgroundColour, outlineColour;
            bool enabled = false;
            int width = 0, height = 0;
            bool operator==(const Look&) const;
        };
        Look currentLook();
        // The three colours the look and feel draws with, as last looked up: each lookup goes by
        // name, and a change of colour or of look and feel is announced.
        bool coloursKnown = false;
        juce::Colour textColour, backgroundColour, outlineColour;

        // The text of `look` laid out, and the colour its glyphs are drawn in, as the default
        // look and feel draws a label.
        juce::GlyphArrangement glyphsOf(const Look& look);
        juce::Colour glyphColour(const Look& look) const;
        // The columns the pixels of `glyph` can lie in (empty: none).
        juce::Range<int> inkOf(const juce::PositionedGlyph& glyph);
        // `glyphs` in `colour` over the backdrop, in `area` of `into` (an RGB image of the label's
        // size; the rest left as it is), drawn through `scratch`.
        void drawGlyphs(juce::Image& into, juce::GlyphArrangement& glyphs, juce::Colour colour,
                        juce::Rectangle<int> area);
        // Finds the part of `drawn` that differs from the backdrop, knowing that nothing outside
        // `within` does, and keeps it as the picture in `format`.
        void keepPicture(juce::Rectangle<int> within, juce::Image::PixelFormat format);

        const juce::Colour backdrop;
        Look pictured;
        bool pictureValid = false;
        // Where the picture lies in the label (empty: the label is all backdrop); the picture is
        // that part of `drawn`, the whole label drawn over the backdrop, kept for the next change.
        juce::Rectangle<int> pictureArea;
        juce::Image picture, drawn, scratch;
        // Whether the look and feel draws `pictured` as its glyphs alone (not known until it drew
        // a text with glyphs), and those glyphs.
        enum class OwnGlyphs { unknown, same, differ } ownGlyphs = OwnGlyphs::unknown;
        juce::GlyphArrangement picturedGlyphs;
        // Where each glyph's outline lies across from its left, by character and advance; for
        // the font of `pictured`.
        std::map<std::pair<juce::juce_wchar, float>, juce::Range<float>> inkAtOrigin;
    };

    WaveformPanel(FilePlayer& player, juce::AudioFormatManager& formats,
                  Property_Base<BaseSessionInfo::UID>& currentDevice, Property_Base<unsigned long long>& nextMarker,
                  Property_Base<unsigned long long>& previousMarker, Property_Base<MarkerSearch>& markerSearch,
                  TessivContents& library);
    ~WaveformPanel() override;

    // The seconds the view shows at zoom 1 for a recording of `duration` seconds (0: none).
    static double baseWindowSeconds(float duration);

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void lookAndFeelChanged() override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void buttonClicked(juce::Button*) override;

    void OnShownChanged(bool isShown);
    void ApplyZoom(double z);
    void OnFilesChanged(juce::StringArray files);
    // The zoom's bounds from the recording's duration, which a slow mount gives late.
    void ApplyDuration();
    // The waveform, or that it is not available (a levels file missing or empty), as far as the
    // levels' open has answered.
    void ShowWhetherAvailable();
    // How long a change of recording waits for its levels (each of the two strips).
    static constexpr std::chrono::milliseconds levelsPatience { 25 };
    void OnRecordingChanged(int index);
    void OnSelectionRangeChanged(std::uint64_t value);
    void OnSeekRequested(float seconds);
    void UpdateTimeDisplays();
    void AutoScrollStep();

    // Set by the owner when the browser shows or hides the panel.
    Property_Base<bool> shown { false };
    // The visible window is the base window times this.
    Property_Base<double> zoom { 1.0 };
    // When the current recording was made: the base of both clock displays.
    Property_Base<juce::Time> recordingStart { juce::Time(0) };

    FilePlayer& player;
    TessivContents& library;

    std::unique_ptr<PlayHead> playHead;
    std::unique_ptr<WaveformThumbnail> thumbnail;
    std::unique_ptr<Timeline> timeline;
    std::unique_ptr<Markers> markers;
    std::unique_ptr<Selection> selection;
    std::unique_ptr<Overview> overview;
    std::unique_ptr<juce::Drawable> clockIcon;
    TimeLabel elapsedLabel { juce::Colour(0xff000000u) };
    TimeLabel clockLabel { juce::Colour(0xff000000u) };
    std::unique_ptr<TransportPanel> transport;
    std::unique_ptr<ColouredDrawableButton> zoomInButton, zoomOutButton;
    juce::Label unavailableLabel;

    float dragStartSeconds = 0.0f;
    bool dragging = false;
    bool wasPlaying = false;
    double zoomMin = 0.0, zoomMax = 0.0;

private:
    // Moves the play position to `seconds`, within the recording, when it can be moved.
    void SeekTo(float seconds);

    std::vector<sigslot::scoped_connection> connections;
    sigslot::scoped_connection shownConnection, rateConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WaveformPanel)
};
