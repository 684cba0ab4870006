#include "library/SettingsFile.h"

#include "core/XmlText.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* fileTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "val";

// Makes a rename inside `folder` survive a power cut.
void syncFolder(const juce::File& folder)
{
    const int fd = ::open(folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}

// Whether an element of the tree follows text among its siblings. JUCE's single-line writer
// writes such an element, and what is inside it, as if it were indented, and then writes its
// line break, which in a single line is no text at all: it read address zero.
bool hasElementAfterText(const juce::XmlElement& e)
{
    bool afterText = false;
    for (const auto* child : e.getChildIterator())
    {
        if (child->isTextElement())
            afterText = true;
        else if (afterText || hasElementAfterText(*child))
            return true;
    }
    return false;
}

// A value that an older writer kept as XML, as the text it stands for: on one line, as it was
// always taken, unless that line cannot be written, when the lines break nowhere and only the
// indentation of what follows text remains.
juce::String valueOfElement(const juce::XmlElement& e)
{
    auto format = juce::XmlElement::TextFormat().withoutHeader();
    if (hasElementAfterText(e))
        format.newLineChars = "";
    else
        format = format.singleLine();
    return e.toString(format);
}

} // namespace

SettingsFile::SettingsFile(const juce::File& f) : juce::PropertySet(false), file(f)
{
}

SettingsFile::~SettingsFile() = default;

juce::File SettingsFile::temporaryFile() const
{
    return file.getSiblingFile("." + file.getFileName() + ".saving");
}

juce::File SettingsFile::nextDamagedName() const
{
    auto candidate = file.getSiblingFile(file.getFileName() + ".damaged");
    for (int n = 2; candidate.exists(); ++n)
        candidate = file.getSiblingFile(file.getFileName() + ".damaged-" + juce::String(n));
    return candidate;
}

SettingsFile::LoadResult SettingsFile::load()
{
    {
        const juce::ScopedLock sl(getLock());
        getAllProperties().clear();
        dirty = false;
        savingBlocked = false;
        damagedCopy = juce::File();
    }

    // A save that was cut short leaves its temporary file behind; the settings file itself
    // is still whole.
    const auto leftover = temporaryFile();
    if (leftover.existsAsFile())
        leftover.deleteFile();

    if (! file.exists())
        return LoadResult::Missing;

    if (parse())
        return LoadResult::Loaded;

    const juce::ScopedLock sl(getLock());
    getAllProperties().clear();

    const auto aside = nextDamagedName();
    if (file.moveFileTo(aside))
    {
        damagedCopy = aside;
        return LoadResult::Damaged;
    }

    // It can be neither read nor moved: leave it alone rather than write over it.
    savingBlocked = true;
    return LoadResult::DamagedKept;
}

bool SettingsFile::parse()
{
    if (! file.existsAsFile() || file.getSize() > maxFileSize)
        return false;

    juce::FileInputStream in(file);
    if (! in.openedOk())
        return false;

    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock(bytes);
    if (in.getStatus().failed() || bytes.getSize() == 0)
        return false;

    const auto* data = static_cast<const char*>(bytes.getData());
    if (! isXmlTextJuceParses(data, bytes.getSize()))
        return false;

    juce::XmlDocument document(juce::String::fromUTF8(data, (int) bytes.getSize()));
    const auto root = document.getDocumentElement();
    if (root == nullptr || document.getLastParseError().isNotEmpty() || ! root->hasTagName(fileTag))
        return false;

    const juce::ScopedLock sl(getLock());
    for (auto* e : root->getChildWithTagNameIterator(valueTag))
    {
        const auto name = e->getStringAttribute(nameAttribute);
        if (name.isEmpty())
            continue;

        // Older writers kept values that were themselves XML as a child element.
        const auto* child = e->getFirstChildElement();
        getAllProperties().set(name, child != nullptr ? valueOfElement(*child) : e->getStringAttribute(valueAttribute));
    }
    return true;
}

void SettingsFile::propertyChanged()
{
    dirty = true;
    if (onChange)
        onChange();
}

bool SettingsFile::saveIfNeeded()
{
    return ! dirty.load() || save();
}

bool SettingsFile::save()
{
    if (savingBlocked)
        return false;

    const std::lock_guard<std::mutex> one(saving);
    const auto folder = file.getParentDirectory();
    if (file.isDirectory() || ! folder.createDirectory())
        return false;

    // What is written now is taken as saved; a store after this point is pending again.
    juce::String text;
    {
        const juce::ScopedLock sl(getLock());
        juce::XmlElement root(fileTag);
        const auto& properties = getAllProperties();
        for (int i = 0; i < properties.size(); ++i)
        {
            auto* e = root.createNewChildElement(valueTag);
            e->setAttribute(nameAttribute, properties.getAllKeys()[i]);
            e->setAttribute(valueAttribute, properties.getAllValues()[i]);
        }
        text = root.toString();
        dirty = false;
    }
    const auto failed = [this] {
        dirty = true;
        return false;
    };

    const auto temporary = temporaryFile();
    temporary.deleteFile();
    {
        juce::FileOutputStream out(temporary);
        if (! out.openedOk())
            return failed();
        const bool written = out.writeText(text, false, false, nullptr);
        out.flush(); // fsync: the data is on disk before the rename makes it the settings
        if (! written || out.getStatus().failed())
        {
            temporary.deleteFile();
            return failed();
        }
    }

    if (beforeReplace && ! beforeReplace(temporary))
        return failed();

    if (std::rename(temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
    {
        temporary.deleteFile();
        return failed();
    }
    syncFolder(folder);
    return true;
}
