/*
 * Shows the media files of one console as a list whose rows can be dragged out by name. A change
 * of `shown` or `target` runs Rebind, which links the panel to that console's transfer client and
 * asks it for a listing. Changes of the client's items or error then run Refresh, which rebuilds
 * the rows or the line shown in their place. Coming back on screen asks for a listing again. The
 * client is looked up anew for each use and never kept.
 */
#include "ui/videoconsole/MediaLibraryPanel.h"

#include "session/Session.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {

const juce::Colour panelColour(0xff2c2c2c);
const juce::Colour titleColour(0xff878787);
const juce::Colour nameColour(0xffb7b7b7);
const juce::Colour selectedColour(0xff414141);
// Shared by paint and resized, so the title band and the top of the list move together.
constexpr int titleHeight = 60;
constexpr int margin = 8;
constexpr int kindWidth = 46;

juce::Colour kindColour(MediaLibraryPanel::Kind kind)
{
    switch (kind)
    {
    case MediaLibraryPanel::Kind::audio: return juce::Colour(0xffb946ff);
    case MediaLibraryPanel::Kind::video: return juce::Colour(0xffffdf37);
    case MediaLibraryPanel::Kind::image: return juce::Colour(0xff1fd6ef);
    }
    return nameColour;
}

// Gives the translation key, not the shown text; paintListBoxItem translates it.
const char* kindText(MediaLibraryPanel::Kind kind)
{
    switch (kind)
    {
    case MediaLibraryPanel::Kind::audio: return "AUDIO";
    case MediaLibraryPanel::Kind::video: return "VIDEO";
    case MediaLibraryPanel::Kind::image: return "IMAGE";
    }
    return "";
}

// The collator of the user's language, made again when the language changes: secondary strength
// (letter case aside, accents not) and digits compared as numbers. ICU gives the POSIX locale
// (LANG=C) an order by character codes, capitals first; it takes the root order instead, which
// is every language's without a tailoring of its own. Null when ICU cannot make one.
const icu::Collator* userCollator()
{
    // The cache owns the collator, so a returned pointer holds only until a call that finds
    // another locale. The statics have no lock, so calls must not overlap.
    static std::unique_ptr<icu::Collator> made;
    static std::string madeFor;
    const auto& locale = icu::Locale::getDefault();
    const std::string name = locale.getName();
    // A failed attempt leaves `made` null, so the next call tries again even for the same locale.
    if (made != nullptr && name == madeFor)
        return made.get();
    madeFor = name;
    UErrorCode status = U_ZERO_ERROR;
    const bool posix = juce::String(name).containsIgnoreCase("POSIX");
    made.reset(icu::Collator::createInstance(posix ? icu::Locale::getRoot() : locale, status));
    if (U_SUCCESS(status) && made != nullptr)
    {
        made->setStrength(icu::Collator::SECONDARY);
        made->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    }
    // Covers creation and setAttribute alike: a collator that refused the number ordering is
    // dropped too. ICU warnings, such as a fallback to the root rules, count as success.
    if (U_FAILURE(status))
        made.reset();
    return made.get();
}

} // namespace

// Tells the panel when it, or a window holding it, comes on screen or leaves it.
class MediaLibraryPanel::ScreenWatcher : public juce::ComponentMovementWatcher
{
public:
    explicit ScreenWatcher(MediaLibraryPanel& p) : juce::ComponentMovementWatcher(&p), panel(p) {}
    // Pure virtual in the base, so it needs a body; position and size have no bearing on the
    // listing.
    void componentMovedOrResized(bool, bool) override {}
    void componentPeerChanged() override { panel.OnScreenChanged(); }
    void componentVisibilityChanged() override { panel.OnScreenChanged(); }

private:
    MediaLibraryPanel& panel;
};

MediaLibraryPanel::MediaLibraryPanel(Session& s, Property_Base<BaseSessionInfo::UID>& t, CambrelDialogues& d,
                                     ApplicationSettings& a)
    : target(t.get()), session(s), dialogues(d), settings(a)
{
    list.setModel(this);
    // The list is read by the title the panel draws over it.
    list.setTitle(juce::translate("MEDIA"));
    list.setRowHeight(rowHeight);
    list.setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour(juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    list.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xff5f5f5f));
    addAndMakeVisible(list);

    // Client() depends on both properties, so a change of either has to rebuild the links.
    connections.emplace_back(shown.changed.connect([this](bool) { Rebind(); }));
    connections.emplace_back(target.changed.connect([this](BaseSessionInfo::UID) { Rebind(); }));
    screenWatcher = std::make_unique<ScreenWatcher>(*this);
}

MediaLibraryPanel::~MediaLibraryPanel()
{
    // The watcher and the links call back into the panel, so they end before its members go. The
    // list holds a plain pointer to the panel as its model, hence the reset.
    screenWatcher.reset();
    clientConnections.clear();
    connections.clear();
    list.setModel(nullptr);
}

// Null while the panel is not shown, the console is not present, its model is of another type or
// the client is stopping. The pointer is borrowed from the session's device: use it at once and do
// not store it.
CambrelSFTPClient* MediaLibraryPanel::Client()
{
    if (! shown.get() || presentCambrelInfo(session, target.get()) == nullptr)
        return nullptr;
    auto* client = dynamic_cast<CambrelSFTPClient*>(session.FindDevice(target.get()).model.get());
    return client != nullptr && ! client->IsStopping() ? client : nullptr;
}

void MediaLibraryPanel::Rebind()
{
    clientConnections.clear();
    if (auto* client = Client())
    {
        // Needs no null check, since Client() has just found the same info present.
        auto& info = *presentCambrelInfo(session, target.get());
        clientConnections.emplace_back(
            client->items.changed.connect([this](const std::vector<CambrelSFTPClient::Item>&) { Refresh(); }));
        clientConnections.emplace_back(client->listingError.changed.connect([this](const juce::String&) { Refresh(); }));
        // Another show in the same folder brings other media.
        clientConnections.emplace_back(info.showFile.changed.connect([this](const juce::String&) { AskForListing(); }));
        clientConnections.emplace_back(info.showName.changed.connect([this](const juce::String&) { AskForListing(); }));
        AskForListing();
    }
    // Runs without a client too, so the rows of the previous console disappear. With one, it shows
    // what the client holds now, and later results arrive through the links.
    Refresh();
}

void MediaLibraryPanel::AskForListing()
{
    // Every lookup goes through the session: a console that has gone takes its client with it.
    if (auto* client = Client())
        client->RefreshItems();
}

void MediaLibraryPanel::OnScreenChanged()
{
    // A window taken off the desktop may say nothing; when it comes back it has a new peer.
    const bool now = isShowing();
    const auto* peer = getPeer();
    // The id is compared rather than the pointer, because a new peer may be allocated at the old
    // one's address. Repeated events with the same peer ask for nothing; a changed id asks even if
    // wasOnScreen never went false.
    const auto peerId = peer != nullptr ? peer->getUniqueID() : 0;
    if (now && (! wasOnScreen || peerId != screenPeer))
        AskForListing();
    wasOnScreen = now;
    screenPeer = peerId;
}

void MediaLibraryPanel::Refresh()
{
    rows.clear();
    emptyLine = {};
    if (shown.get())
    {
        if (auto* client = Client())
        {
            // An error takes precedence over any items the client still holds.
            if (const auto& why = client->listingError.get(); why.isNotEmpty())
                emptyLine = juce::translate("Cannot read the console's files: ") + oneLineValue(why);
            else
                rows = RowsOf(client->items.get());
        }
        else
        {
            emptyLine = juce::translate("No console");
        }
    }
    // Selection goes by row number, and after a rebuild the same number may mean another file.
    list.deselectAllRows();
    list.updateContent();
    repaint();
}

// The keys ignore letter case, so "Clip.mp4" and "clip.mp4" tie and the name decides, capital
// first. Equal names fall back to the folder. std::string compares bytes as unsigned, as ICU sort
// keys require.
bool MediaLibraryPanel::ComesBefore(const Row& a, const Row& b)
{
    if (const int c = a.sortKey.compare(b.sortKey); c != 0)
        return c < 0;
    if (const int c = a.name.compare(b.name); c != 0)
        return c < 0;
    return a.folder.compare(b.folder) < 0;
}

// Keys compare properly only with keys from the same collator, so those of one list belong to one
// language. Without a collator the lower-cased text serves, and "clip10" then precedes "clip2".
std::string MediaLibraryPanel::SortKeyOf(const juce::String& text)
{
    const auto* collator = userCollator();
    if (collator == nullptr)
        return text.toLowerCase().toStdString();
    const auto utf8 = text.toStdString();
    const auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), (int32_t) utf8.size()));
    std::string key(64, '\0');
    for (;;)
    {
        // Returns the length needed, closing zero included, even when the buffer is too small. A
        // key of 90 bytes fails against 64, the buffer grows to 90, and the second pass keeps 89.
        // A length of 0, ICU's sign of failure, gives an empty key.
        const auto length = collator->getSortKey(unicode, reinterpret_cast<uint8_t*>(key.data()), (int32_t) key.size());
        if (length <= (int32_t) key.size())
        {
            key.resize((size_t) std::max(0, length - 1)); // without its closing zero
            return key;
        }
        key.assign((size_t) length, '\0');
    }
}

// The first test that accepts the name wins; a name that none accepts has no kind.
std::optional<MediaLibraryPanel::Kind> MediaLibraryPanel::KindOf(const juce::String& fileName)
{
    if (CambrelSFTPClient::IsAudioFile(fileName))
        return Kind::audio;
    if (CambrelSFTPClient::IsVideoFile(fileName))
        return Kind::video;
    if (CambrelSFTPClient::IsImageFile(fileName))
        return Kind::image;
    return std::nullopt;
}

void MediaLibraryPanel::resized()
{
    // A panel of 300 by 400 gives a list at (8, 60), 284 wide and 332 high.
    list.setBounds(getLocalBounds().withTrimmedTop(titleHeight).reduced(margin, 0).withTrimmedBottom(margin));
}

void MediaLibraryPanel::paint(juce::Graphics& g)
{
    g.setColour(panelColour);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 8.0f);
    g.setColour(titleColour);
    g.setFont(makeCambrelFont(18.0f));
    g.drawText(juce::translate("MEDIA"), getLocalBounds().removeFromTop(titleHeight), juce::Justification::centred);
    // Drawn beneath the list, whose transparent background lets it show through.
    if (rows.empty() && emptyLine.isNotEmpty())
    {
        g.setFont(makeCambrelFont(14.0f));
        g.drawFittedText(emptyLine, list.getBounds().withHeight(120).reduced(4, 0), juce::Justification::centredTop, 6,
                         1.0f);
    }
}

int MediaLibraryPanel::getNumRows()
{
    return (int) rows.size();
}

void MediaLibraryPanel::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    // JUCE may ask for rows past the end, to paint the empty space under the last one.
    if (row < 0 || row >= (int) rows.size())
        return;
    const auto& r = rows[(size_t) row];
    auto area = juce::Rectangle<int>(0, 0, width, height);
    if (selected)
    {
        g.setColour(selectedColour);
        g.fillRoundedRectangle(area.reduced(0, 1).toFloat(), 3.0f);
    }
    area.reduce(6, 0);
    // The kind takes its width first and the name gets the rest: at width 284 that is 272 - 46 - 4
    // = 222, with an ellipsis if the name is longer.
    auto kindArea = area.removeFromRight(kindWidth);
    g.setColour(kindColour(r.kind));
    g.setFont(makeCambrelFont(11.0f));
    g.drawText(juce::translate(kindText(r.kind)), kindArea, juce::Justification::centredRight, false);
    g.setColour(nameColour);
    g.setFont(makeCambrelFont(14.0f));
    g.drawText(r.text, area.withTrimmedRight(4), juce::Justification::centredLeft, true);
}

juce::var MediaLibraryPanel::getDragSourceDescription(const juce::SparseSet<int>& rowsToDrag)
{
    // Only the lowest of the selected rows is dragged. An empty result tells JUCE to start no
    // drag.
    const int row = rowsToDrag.isEmpty() ? -1 : rowsToDrag[0];
    if (row < 0 || row >= (int) rows.size())
        return {};
    return juce::String(dragPrefix) + rows[(size_t) row].name;
}
