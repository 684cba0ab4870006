#include "videoconsole/show/ZblShow.h"

#include "core/DeviceText.h"
#include "core/TextOfBytes.h"
#include "platform/RegularFiles.h"

#include <juce_events/juce_events.h>

#include <pugixml.hpp>

#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <sstream>
#include <unistd.h>

const char* const ZblShow::fileListNames[ZblShow::numFileLists] {
    "MovieFiles", "ImageFiles", "StingerFiles", "MediaFiles", "OverlayFiles", "AudioFiles", "HtmlFiles", "SlideShowFiles",
};

namespace {

bool isUtf8(const char* s)
{
    return isValidUtf8(s, (int) std::min<std::size_t>(std::strlen(s), 1u << 30));
}

// Characters XML 1.0 cannot hold at all (pugixml would write "&#1;", which no reader takes):
// below U+0020 all but tab, line feed and carriage return, the surrogates and U+FFFE, U+FFFF.
bool isXmlCharacter(juce::juce_wchar c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// A value as the file holds it, read or written alike: the device-text rule (core/DeviceText.h:
// control characters, line breaks and the bidirectional controls as spaces), and a character
// XML cannot hold a space too, so that what the reader takes is what the writer writes and a
// show read and written back reads the same.
juce::String showValue(const juce::String& s)
{
    auto text = oneLineValue(s);
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (! isXmlCharacter(p.getAndAdvance()))
        {
            juce::String out;
            out.preallocateBytes(text.getNumBytesAsUTF8());
            for (auto q = text.getCharPointer(); ! q.isEmpty();)
            {
                const auto c = q.getAndAdvance();
                out += isXmlCharacter(c) ? c : (juce::juce_wchar) ' ';
            }
            return out;
        }
    return text;
}

// An attribute's name, read or written alike: what pugixml reads as one (letters, digits,
// "_-.:" and characters beyond ASCII, starting with no digit, "-" or "."), with each character
// that would not be one, or that the device-text rule or XML refuses, as "_". Empty for none.
juce::String showKey(const juce::String& s)
{
    const auto nameCharacter = [](juce::juce_wchar c) {
        if (c >= 0x80)
            return isXmlCharacter(c) && ! breaksDeviceText(c);
        return juce::CharacterFunctions::isLetterOrDigit(c) || c == '_' || c == '-' || c == '.' || c == ':';
    };
    juce::String out;
    for (auto p = s.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        out += nameCharacter(c) ? c : (juce::juce_wchar) '_';
    }
    if (out.isNotEmpty() && (juce::CharacterFunctions::isDigit(out[0]) || out[0] == '-' || out[0] == '.'))
        out = "_" + out;
    return out;
}

// The element's attributes in document order; false when one is not valid UTF-8.
bool readRecord(const pugi::xml_node& node, ZblShow::Record& out)
{
    out.clear();
    for (const auto& a : node.attributes())
    {
        if (! isUtf8(a.name()) || ! isUtf8(a.value()))
            return false;
        out.emplace_back(showKey(juce::String::fromUTF8(a.name())), showValue(juce::String::fromUTF8(a.value())));
    }
    return true;
}

// Every child named `name` of `section`, as records appended to `out`.
bool readRecords(const pugi::xml_node& section, const char* name, std::vector<ZblShow::Record>& out)
{
    for (const auto& child : section.children(name))
    {
        ZblShow::Record r;
        if (! readRecord(child, r))
            return false;
        out.push_back(std::move(r));
    }
    return true;
}

// A record as the reader takes it back; a key that is no name at all is left out.
void writeRecord(pugi::xml_node node, const ZblShow::Record& r)
{
    for (const auto& [key, value] : r)
        if (const auto name = showKey(key); name.isNotEmpty())
            node.append_attribute(name.toRawUTF8()).set_value(showValue(value).toRawUTF8());
}

// Writes `text` to a new file beside `file`, flushes it to the disk and renames it over `file`:
// a show that cannot be written whole (a full disk, a folder gone) leaves what was there as it
// was, and nothing of the attempt. Empty when it worked, else why not.
juce::String writeShowFile(const juce::String& text, const juce::File& file)
{
    const auto failed = [&file](int error) {
        return "The show could not be written to " + file.getFullPathName() + " (" + juce::String(std::strerror(error))
               + ").";
    };
    const auto folder = file.getParentDirectory();
    juce::File temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt)
    {
        temporary = folder.getChildFile("." + file.getFileName() + "."
                                        + juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()));
        fd = ::open(temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failed(errno);
    }
    if (fd < 0)
        return failed(EEXIST);

    const char* data = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    std::size_t done = 0;
    int error = 0;
    while (error == 0 && done < size)
    {
        const auto n = ::write(fd, data + done, size - done);
        if (n > 0)
            done += (std::size_t) n;
        else if (n < 0 && errno != EINTR)
            error = errno;
        else if (n == 0)
            error = EIO;
    }
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
        error = errno;
    if (error != 0)
    {
        ::unlink(temporary.getFullPathName().toRawUTF8());
        return failed(error);
    }
    return {};
}

void writeRecords(pugi::xml_node parent, const char* section, const char* name, const std::vector<ZblShow::Record>& records)
{
    auto s = parent.append_child(section);
    for (const auto& r : records)
        writeRecord(s.append_child(name), r);
}

bool isElementName(const juce::String& s)
{
    if (s.isEmpty() || ! (juce::CharacterFunctions::isLetter(s[0]) || s[0] == '_'))
        return false;
    return s.containsOnly("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.:");
}

} // namespace

// Writes queued snapshots one after the other, and posts each result to the message thread.
class ZblShow::Saver : private juce::Thread
{
public:
    Saver() : juce::Thread("XML export") { startThread(); }
    ~Saver() override
    {
        signalThreadShouldExit();
        notify();
        stopThread(-1); // a save under way is finished, never cut off
        alive->store(false);
    }

    void add(juce::String text, juce::File file, std::function<void(const juce::String&)> done)
    {
        {
            std::lock_guard<std::mutex> l(lock);
            jobs.push_back({ std::move(text), std::move(file), std::move(done) });
        }
        notify();
    }

private:
    struct Job
    {
        juce::String text;
        juce::File file;
        std::function<void(const juce::String&)> done;
    };

    void run() override
    {
        while (! threadShouldExit())
        {
            std::optional<Job> job;
            {
                std::lock_guard<std::mutex> l(lock);
                if (! jobs.empty())
                {
                    job = std::move(jobs.front());
                    jobs.pop_front();
                }
            }
            if (! job)
            {
                wait(-1);
                continue;
            }
            const auto result = writeShowFile(job->text, job->file);
            if (job->done)
                juce::MessageManager::callAsync([alive = alive, done = std::move(job->done), result]
                                                {
                                                    if (alive->load())
                                                        done(result);
                                                });
        }
    }

    std::mutex lock;
    std::deque<Job> jobs;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
};

ZblShow::ZblShow() = default;
ZblShow::~ZblShow() = default;

void ZblShow::Clear()
{
    rootName = "ZblShow";
    attributes.clear();
    videoSources.clear();
    scenes.clear();
    streams.clear();
    for (auto& f : files)
        f.clear();
}

bool ZblShow::IsEmpty() const
{
    return attributes.empty() && videoSources.empty() && scenes.empty() && streams.empty()
           && std::all_of(files.begin(), files.end(), [](const auto& f) { return f.empty(); });
}

bool ZblShow::ReadChildren(const pugi::xml_document& document)
{
    Clear();
    const auto root = document.document_element();
    const bool known = std::strcmp(root.name(), "ZblShow") == 0 || std::strcmp(root.name(), "ZblProject") == 0;
    if (! known)
        return false;
    rootName = root.name();

    bool ok = readRecord(root, attributes);
    for (const auto& child : root.children())
    {
        if (! ok)
            break;
        const char* name = child.name();
        if (std::strcmp(name, "VideoSources") == 0)
            ok = readRecords(child, "VideoSource", videoSources);
        else if (std::strcmp(name, "Streams") == 0)
            ok = readRecords(child, "Stream", streams);
        else if (std::strcmp(name, "Scenes") == 0)
        {
            for (const auto& s : child.children("Scene"))
            {
                Scene scene;
                ok = ok && readRecord(s, scene.attributes);
                for (const auto& layers : s.children("VideoLayers"))
                    ok = ok && readRecords(layers, "Layer", scene.layers);
                scenes.push_back(std::move(scene));
            }
        }
        else
        {
            for (int k = 0; k < numFileLists; ++k)
                if (std::strcmp(name, fileListNames[k]) == 0)
                    ok = readRecords(child, "File", files[(size_t) k]);
        }
    }
    if (! ok)
        Clear();
    return ok;
}

juce::String ZblShow::ReadBytes(const void* data, std::size_t size)
{
    Clear();
    if (size > maxFileBytes)
        return "The show file is too large.";
    pugi::xml_document doc;
    const auto parsed = doc.load_buffer(data, size, pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_auto);
    if (! parsed)
        return juce::String("The show file is not readable XML (") + parsed.description() + " at byte "
               + juce::String((juce::int64) parsed.offset) + ").";
    const auto root = doc.document_element();
    if (std::strcmp(root.name(), "ZblShow") != 0 && std::strcmp(root.name(), "ZblProject") != 0)
        return "The file holds no show.";
    if (! ReadChildren(doc))
        return "The show file holds text that is not valid UTF-8.";
    return {};
}

juce::String ZblShow::ReadText(const juce::String& xml)
{
    const char* utf8 = xml.toRawUTF8();
    return ReadBytes(utf8, std::strlen(utf8));
}

juce::String ZblShow::Read(const juce::File& file)
{
    Clear();
    if (! file.existsAsFile())
        return "The show file " + file.getFullPathName() + " does not exist.";
    // A FIFO would hold the reader (the message thread, for an import) until some writer came.
    if (! platform::isRegularFile(file.getFullPathName()))
        return "The show file " + file.getFullPathName() + " is not a regular file.";
    if (file.getSize() > (juce::int64) maxFileBytes)
        return "The show file is too large.";
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData(bytes))
        return "The show file " + file.getFullPathName() + " cannot be read.";
    return ReadBytes(bytes.getData(), bytes.getSize());
}

void ZblShow::Write(pugi::xml_document& document) const
{
    document.reset();
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    auto root = document.append_child(isElementName(rootName) ? rootName.toRawUTF8() : "ZblShow");
    writeRecord(root, attributes);
    writeRecords(root, "VideoSources", "VideoSource", videoSources);
    auto s = root.append_child("Scenes");
    for (const auto& scene : scenes)
    {
        auto node = s.append_child("Scene");
        writeRecord(node, scene.attributes);
        writeRecords(node, "VideoLayers", "Layer", scene.layers);
    }
    writeRecords(root, "Streams", "Stream", streams);
    for (int k = 0; k < numFileLists; ++k)
        writeRecords(root, fileListNames[k], "File", files[(size_t) k]);
}

juce::String ZblShow::ToText() const
{
    pugi::xml_document doc;
    Write(doc);
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return juce::String::fromUTF8(out.str().c_str(), (int) out.str().size());
}

juce::String ZblShow::Save(const juce::File& file) const
{
    return writeShowFile(ToText(), file);
}

void ZblShow::SaveAsync(const juce::File& file, std::function<void(const juce::String&)> done)
{
    if (saver == nullptr)
        saver = std::make_unique<Saver>();
    saver->add(ToText(), file, std::move(done));
}

juce::String ZblShow::GetItemProperty(int stream, const juce::String& key, const juce::String& fallback) const
{
    if (stream < 0 || (size_t) stream >= streams.size())
        return {};
    for (const auto& [k, v] : streams[(size_t) stream])
        if (k == key)
            return v;
    return fallback;
}

juce::String ZblShow::GetFileProperty(int list, int record, const juce::String& key) const
{
    if (list < 0 || list >= numFileLists || record < 0 || (size_t) record >= files[(size_t) list].size())
        return "??";
    for (const auto& [k, v] : files[(size_t) list][(size_t) record])
        if (k == key)
            return v;
    return {};
}

bool ZblShow::SameRecords(const ZblShow& o) const
{
    return rootName == o.rootName && attributes == o.attributes && videoSources == o.videoSources && scenes == o.scenes
           && streams == o.streams && files == o.files;
}
