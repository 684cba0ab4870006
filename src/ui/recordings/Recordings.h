// The scrolling column of the recordings list: a header over each show's recordings and a row
// per recording, in the library's order.
//
// The rows are rebuilt wholesale on every list the library publishes; what survives a rebuild is
// the open or closed state of each show (by name) and the scroll position. Rows follow the
// library's selection: a click makes a row current (and loads it into the player), a tick box
// moves the selection to "several ticked" (-2). The column hides rows by colour filter and by
// closed shows. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "library/TessivContents.h"
#include "ui/recordings/RecordingNameFilter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Chapter;
class FilePlayer;

class Recordings : public juce::Component, public juce::ComponentListener
{
public:
    static constexpr int rowHeight = 64;
    static constexpr int headerHeight = 64;
    static constexpr int chapterHeight = 30;
    static constexpr int showIndent = 46;
    static constexpr int animationIntervalMs = 33;

    // One recording: colour mark, tick box, name (editable for a console recording), date,
    // length, kind, and when opened one row per chapter, marker or start entry.
    class RecordingItem : public juce::Component,
                          public juce::Button::Listener,
                          public juce::Label::Listener,
                          public juce::Timer
    {
    public:
        RecordingItem(Recordings& owner, const RecordingInfo& record, TessivContents& library, FilePlayer& player);
        ~RecordingItem() override;

        void lookAndFeelChanged() override;
        void paint(juce::Graphics&) override;
        void focusGained(FocusChangeType) override;
        void resized() override;
        void buttonClicked(juce::Button*) override;
        void labelTextChanged(juce::Label*) override {}
        void editorShown(juce::Label*, juce::TextEditor&) override;
        void editorHidden(juce::Label*, juce::TextEditor&) override;
        void timerCallback() override;
        // A screen reader reads the row as a list item named by its description, selected while
        // current, and presses it as a click on its top line.
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

        // The height the row is heading for: open or closed.
        int targetHeight() const;
        int indexInList() const;

        Property_Base<bool> isCurrent { false };
        Property_Base<std::recursive_mutex, bool> ticked { false };
        Property_Base<std::recursive_mutex, bool> expanded { false };
        Property_Base<std::recursive_mutex, juce::String> name;

        std::vector<TessivContents::ChapterInfo> chapters;
        juce::Label nameLabel, kindLabel, dateLabel, lengthLabel;
        juce::ToggleButton tickBox;
        juce::DrawableButton expandButton { "expand", juce::DrawableButton::ImageFitted };
        std::vector<std::unique_ptr<Chapter>> chapterRows;
        std::unique_ptr<juce::Drawable> clockIcon;
        std::string key;
        juce::StringArray files;
        juce::String showName;
        bool renamable = false;
        int colour = 0;
        // For tests and the list: the clock the animation reads, ms since the epoch.
        static std::function<std::int64_t()> nowMs;

    private:
        void OnNameChanged(juce::String value);
        void OnTickedChanged(bool value);
        void OnExpandedChanged(bool value);
        void OnTickedCountChanged(int count);
        void UpdateTriangle();
        void UpdateDescription();

        Recordings& owner;
        TessivContents& library;
        FilePlayer& player;
        RecordingNameFilter nameFilter;
        std::int64_t lastStepMs = 0;
        juce::Rectangle<int> markBounds;
        sigslot::scoped_connection tickedCountConnection;
        std::vector<sigslot::scoped_connection> ownConnections;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RecordingItem)
    };

    // The header over one show's recordings: triangle, show icon, show name.
    class ShowItem : public juce::Component
    {
    public:
        ShowItem(juce::String name, int icon);
        ~ShowItem() override;

        void paint(juce::Graphics&) override;
        void resized() override;
        // Shows the triangle for `open`.
        void UpdateTriangle(bool open);

        Property_Base<bool> expanded { true };
        juce::DrawableButton expandButton { "expand", juce::DrawableButton::ImageFitted };
        const juce::String showName;

    private:
        std::unique_ptr<juce::Drawable> icon;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ShowItem)
    };

    Recordings(TessivContents& library, FilePlayer& player, Property_Base<int>& colourFilter,
               sigslot::signal_st<>& expandAllShows);
    ~Recordings() override;

    void mouseDown(const juce::MouseEvent&) override;
    // A click on row n (-1: on no row); `onTopLine`: on the row's own line, not on a chapter.
    void PressRow(int n, bool onTopLine);
    void lookAndFeelChanged() override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void componentMovedOrResized(juce::Component&, bool wasMoved, bool wasResized) override;

    void OnContentsChanged(int count);
    void OnCurrentIndexChanged(int index);
    void OnSelectionColourChanged(int colour);
    void OnSelectedNameChanged(juce::String name);
    void UpdateVisibility();
    void ExpandAllShows();

    // The expand buttons' triangle: pointing down while open, right while closed.
    static std::unique_ptr<juce::Drawable> TriangleImage(bool open, juce::Colour colour);

    // The library's selection, written under its lock with the two signals around the store.
    static void SelectIndex(TessivContents& library, int index, bool alwaysEmit = false);

    Property_Base<int> tickedCount { 0 };

    std::vector<std::unique_ptr<RecordingItem>> rows;
    std::vector<std::unique_ptr<ShowItem>> headers;
    juce::Viewport viewport;
    juce::Component content;

private:
    void Layout();
    int HeightInLayout(const RecordingItem& row) const;
    // Selects the whole of the player's recording from its start: at once when its files have
    // opened, else once their open has ended, if they are still the player's then.
    void SelectWholeRecording();

    TessivContents& library;
    FilePlayer& player;
    Property_Base<int>& colourFilter;
    bool rebuilding = false;
    std::vector<sigslot::scoped_connection> connections, headerConnections;
    sigslot::scoped_connection selectWhenOpened;

    friend class RecordingItem;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Recordings)
};

// One chapter, marker or start entry of a recording. A click plays from there and selects its
// span; with Shift it widens the selection to cover it.
class Chapter : public juce::Button
{
public:
    Chapter(TessivContents::ChapterInfo& chapter, Property_Base<bool>& isCurrent,
            Property_Base<std::uint64_t>& selectionStart, Property_Base<std::uint64_t>& selectionEnd,
            FilePlayer& player, double sampleRate, juce::String title, juce::StringArray files);
    ~Chapter() override;

    void lookAndFeelChanged() override;
    void resized() override;
    void paintButton(juce::Graphics&, bool highlighted, bool down) override;
    void clicked(const juce::ModifierKeys&) override;

    // Bold while the whole span lies in the selection of the current recording.
    bool isBold() const;

    const TessivContents::ChapterInfo chapter;
    const juce::StringArray files;
    juce::Label titleLabel, timeLabel;

private:
    void UpdateFont();

    Property_Base<bool>& isCurrent;
    Property_Base<std::uint64_t>& selectionStart;
    Property_Base<std::uint64_t>& selectionEnd;
    FilePlayer& player;
    std::unique_ptr<juce::Drawable> kindIcon;
    juce::Font regularFont, boldFont;
    sigslot::scoped_connection currentConnection, startConnection, endConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Chapter)
};
