// The console's media library beside the scene builder's picture: the media files of the show
// folder (and of the folders in it) as the console's file client last listed them, one row
// each, sorted by name. A row is dragged onto the editors with the description "ZBLMEDIA#"
// followed by the file's name, through the scene builder window's drag-and-drop container, with
// a picture of the row under the pointer.
//
// It is bound while `shown` holds and `target` names a present video console. Binding, the
// panel coming on screen and a change of the console's show each ask the client for a fresh
// listing; every listing it delivers (or the reason one failed) redraws the list. Names come
// from the console: a row shows one by the device-text rule (core/DeviceText.h: control
// characters, line breaks and the bidirectional controls as spaces), and a name wider than its
// row is elided; a row's drag carries the name as the console has it. Without a console, or when
// the files cannot be read, the list is empty and one line says why.
#pragma once

#include "core/DeviceText.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ApplicationSettings;
class CambrelDialogues;
class CambrelSFTPClient;
class Session;

class MediaLibraryPanel : public juce::Component, public juce::ListBoxModel
{
public:
    static constexpr const char* dragPrefix = "ZBLMEDIA#";
    static constexpr int rowHeight = 34;

    enum class Kind
    {
        audio,
        video,
        image
    };

    struct Row
    {
        juce::String name;   // the file's name as the console has it
        juce::String text;   // what the row shows: the name by the device-text rule
        Kind kind = Kind::audio;
        juce::String folder; // the folder of the show folder it is in, with its "/"; empty for none
        std::string sortKey; // `text` as the user's language orders it (SortKeyOf)
    };

    MediaLibraryPanel(Session& session, Property_Base<BaseSessionInfo::UID>& target, CambrelDialogues& dialogues,
                      ApplicationSettings& settings);
    ~MediaLibraryPanel() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics&, int width, int height, bool selected) override;
    // "ZBLMEDIA#" and the name of the first row dragged.
    juce::var getDragSourceDescription(const juce::SparseSet<int>& rowsToDrag) override;

    Property_Base<bool> shown { false };
    // The console whose library is shown; its owner keeps it equal to its own device.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

    Session& session;
    CambrelDialogues& dialogues;
    ApplicationSettings& settings;

    // The rows, in the order shown, and the line shown instead when there are none (empty
    // while unbound, or while there are rows).
    const std::vector<Row>& GetRows() const noexcept { return rows; }
    const juce::String& GetEmptyLine() const noexcept { return emptyLine; }
    juce::ListBox list { "media", nullptr };

    // Order of the rows: by the name shown, as a reader of the user's language orders names
    // (its sort key: ICU's collation of that language, digits compared as numbers and letter
    // case aside), then by the name and the folder exactly, so that it never depends on the
    // listing's.
    static bool ComesBefore(const Row& a, const Row& b);
    // The key that orders `text` by ICU's collator of the user's language (the root order where
    // the language is the POSIX locale's, which orders by character codes). Message thread.
    static std::string SortKeyOf(const juce::String& text);
    // The file's kind by its extension; nothing for a file the library does not show.
    static std::optional<Kind> KindOf(const juce::String& fileName);
    // The rows of a listing: one per audio, video or image file, sorted.
    template <class Items>
    static std::vector<Row> RowsOf(const Items& items);

private:
    class ScreenWatcher;

    void Rebind();
    void Refresh();
    void AskForListing();
    void OnScreenChanged();
    CambrelSFTPClient* Client();

    std::vector<Row> rows;
    juce::String emptyLine;
    bool wasOnScreen = false;
    juce::uint32 screenPeer = 0;
    std::unique_ptr<ScreenWatcher> screenWatcher;
    std::vector<sigslot::scoped_connection> connections;
    std::vector<sigslot::scoped_connection> clientConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MediaLibraryPanel)
};

template <class Items>
std::vector<MediaLibraryPanel::Row> MediaLibraryPanel::RowsOf(const Items& items)
{
    std::vector<Row> out;
    out.reserve(items.size());
    for (const auto& item : items)
    {
        auto name = item.GetFileName();
        const auto kind = KindOf(name);
        if (! kind)
            continue;
        auto shown = oneLineText(name);
        auto key = SortKeyOf(shown);
        out.push_back({ std::move(name), std::move(shown), *kind, item.folder, std::move(key) });
    }
    std::sort(out.begin(), out.end(), &ComesBefore);
    return out;
}
