// A video console show file (".zblx"), read and written with pugixml (UTF-8).
//
// The document's root is "ZblShow" (or "ZblProject", the older name, which is read the same
// way). Its attributes are the show's own. Its children hold the records, each record being
// the ordered (key, value) list of one element's attributes:
//   VideoSources/VideoSource, Scenes/Scene (each with VideoLayers/Layer), Streams/Stream, and
//   eight file lists, MovieFiles ... SlideShowFiles, whose records are File elements.
// Other elements are not kept. Reading refuses, and leaves the show empty, a file larger than
// `maxFileBytes`, one that is not well-formed XML, whose root is neither name, or whose names
// and values are not valid UTF-8; it says why in a text.
//
// The reader and the writer take values by one rule, the device-text rule (core/DeviceText.h):
// control characters, line breaks and the bidirectional controls become spaces, as do the
// characters XML cannot hold (U+FFFE, U+FFFF). An attribute's name keeps what pugixml reads as a
// name, any other character made "_". So a show read and written back reads the same, and what
// the application was given is what a file of it holds.
#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
}

class ZblShow
{
public:
    using Record = std::vector<std::pair<juce::String, juce::String>>;

    struct Scene
    {
        Record attributes;
        std::vector<Record> layers;
        bool operator==(const Scene&) const = default;
    };

    enum FileList
    {
        movieFiles = 0,
        imageFiles,
        stingerFiles,
        mediaFiles,
        overlayFiles,
        audioFiles,
        htmlFiles,
        slideShowFiles,
        numFileLists
    };
    static const char* const fileListNames[numFileLists];

    static constexpr std::size_t maxFileBytes = 16u << 20;

    ZblShow();
    ~ZblShow();
    ZblShow(const ZblShow&) = delete;
    ZblShow& operator=(const ZblShow&) = delete;

    // Fills the show from a parsed document, replacing what it held. False (and the show left
    // empty) when the root is not a show's or a text is not valid UTF-8.
    bool ReadChildren(const pugi::xml_document& document);
    // Parses and reads; an empty text when it worked, else why not (the show is then empty).
    juce::String ReadBytes(const void* data, std::size_t size);
    juce::String ReadText(const juce::String& xml);
    juce::String Read(const juce::File& file);

    // The show as a document, and as a file written whole beside the target and then renamed
    // over it. Save returns an empty text when it worked, else why not.
    void Write(pugi::xml_document& document) const;
    juce::String ToText() const;
    juce::String Save(const juce::File& file) const;
    // Saves a snapshot of the show on the show's saver thread ("XML export", started on first
    // use and stopped with the show); `done` gets Save's text on the message thread.
    void SaveAsync(const juce::File& file, std::function<void(const juce::String&)> done = {});

    void Clear();
    bool IsEmpty() const;

    // The value of `key` in stream record `stream`: `fallback` when the record lacks it, the
    // empty text when there is no such record.
    juce::String GetItemProperty(int stream, const juce::String& key, const juce::String& fallback) const;
    // The value of `key` in record `record` of file list `list`: the empty text when the record
    // lacks it, "??" when there is no such record.
    juce::String GetFileProperty(int list, int record, const juce::String& key) const;

    bool SameRecords(const ZblShow& other) const;

    juce::String rootName { "ZblShow" };
    Record attributes;
    std::vector<Record> videoSources;
    std::vector<Scene> scenes;
    std::vector<Record> streams;
    std::array<std::vector<Record>, numFileLists> files;

private:
    class Saver;
    std::unique_ptr<Saver> saver;
};
