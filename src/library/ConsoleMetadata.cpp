/*
 * Reads a console's metadata values and rewrites its name and colour. File and in-memory input go
 * through one parser, which checks size and text before JUCE builds a tree. An edit is made in
 * that tree and ends as same, changed or refused; the tree is written out only after a change, so
 * an edit that alters nothing leaves the stored bytes alone. No state is kept between calls.
 */
#include "library/ConsoleMetadata.h"

#include "core/LeadingInt.h"
#include "core/XmlText.h"
#include "platform/RegularFiles.h"

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Parsed from its text, so that no entity the file declares can read another file.
std::unique_ptr<juce::XmlElement> parseConsoleMetadataBytes(const juce::MemoryBlock& bytes)
{
    // Needed even after the file check: bytes can arrive without a file, and a file can grow
    // between the two. It also keeps the cast to int below in range.
    if (juce::int64(bytes.getSize()) > maxConsoleMetadataBytes)
        return nullptr;
    const auto* text = static_cast<const char*>(bytes.getData());
    const auto size = bytes.getSize();
    if (!isXmlTextJuceParses(text, size))
        return nullptr;
    return juce::XmlDocument::parse(juce::String::fromUTF8(text, int(size)));
}

std::unique_ptr<juce::XmlElement> parseConsoleMetadata(const juce::File& file)
{
    // The kind of file is checked before anything opens it, since opening a FIFO can block until a
    // writer comes.
    if (!platform::isRegularFile(file.getFullPathName()) || file.getSize() > maxConsoleMetadataBytes)
        return nullptr;
    juce::MemoryBlock bytes;
    if (!file.loadFileAsData(bytes))
        return nullptr;
    return parseConsoleMetadataBytes(bytes);
}

// Looks at direct children only, and the first match wins over later duplicates. A null parent
// gives null, so that lookups can be chained without a check between them.
juce::XmlElement* firstChildIgnoringCase(juce::XmlElement* parent, const char* tag)
{
    if (parent == nullptr)
        return nullptr;
    for (auto* child : parent->getChildIterator())
        if (child->isTextElement() == false && child->getTagName().equalsIgnoreCase(tag))
            return child;
    return nullptr;
}

juce::XmlElement* valueElement(juce::XmlElement& document, const char* tag)
{
    return firstChildIgnoringCase(firstChildIgnoringCase(&document, "value0"), tag);
}

enum class ValueSet
{
    same,    // the stored value is already the new one
    changed,
    refused, // no such element, or one that holds more than text
};

// The stored text is compared before the element's structure is looked at, so a nested element
// whose whole text already matches gives same, not refused. An empty element has no text piece to
// set: it gives same for an empty name or colour 0, and refused for colour 5.
ValueSet setConsoleMetadataValue(juce::XmlElement& document, const char* tag,
                                 const std::function<bool(const juce::String& stored)>& differs, const juce::String& text)
{
    auto* element = valueElement(document, tag);
    if (element == nullptr)
        return ValueSet::refused;
    if (!differs(element->getAllSubText()))
        return ValueSet::same;
    auto* child = element->getFirstChildElement();
    if (child == nullptr || !child->isTextElement())
        return ValueSet::refused;
    // The value is the element's whole text: pieces after the first (CDATA beside plain text,
    // text around a comment) would be read back behind the new value, and a nested element's
    // text with it, so such a value is left alone and the rest of its text goes with the old one.
    for (auto* other = child->getNextElement(); other != nullptr; other = other->getNextElement())
        if (!other->isTextElement())
            return ValueSet::refused;
    // Removal starts only after the loop above has passed every sibling, so a refusal leaves the
    // tree untouched.
    while (auto* other = child->getNextElement())
        element->removeChildElement(other, true);
    child->setText(text);
    return ValueSet::changed;
}

bool nameDiffers(const juce::String& stored, const juce::String& name)
{
    return stored != name;
}

// Compares numbers, not text: a stored "7 " equals 7 and is not rewritten, and text without a
// usable number counts as 0.
bool colourDiffers(const juce::String& stored, int colour)
{
    return leadingInt(stored.toRawUTF8()).value_or(0) != colour;
}

// True only when the file was written. False covers an unreadable file, an equal value, a refusal
// and a failed write alike.
bool rewriteConsoleMetadata(const juce::File& file, const char* tag,
                            const std::function<bool(const juce::String& stored)>& differs, const juce::String& text)
{
    const auto document = parseConsoleMetadata(file);
    if (document == nullptr)
        return false;
    if (setConsoleMetadataValue(*document, tag, differs, text) != ValueSet::changed)
        return false;
    return document->writeTo(file);
}

} // namespace

// Nothing is returned only when no document could be parsed. A missing element leaves its optional
// empty, but a missing "multichannel" looks the same as an empty one.
std::optional<ConsoleMetadata> readConsoleMetadata(const juce::File& file)
{
    const auto document = parseConsoleMetadata(file);
    if (document == nullptr)
        return std::nullopt;
    ConsoleMetadata meta;
    if (auto* e = valueElement(*document, "name"))
        meta.name = e->getAllSubText();
    if (auto* e = valueElement(*document, "multichannel"))
        meta.multichannel = e->getAllSubText();
    if (auto* e = valueElement(*document, "colour"))
        meta.colour = e->getAllSubText();
    if (auto* e = valueElement(*document, "showUUID"))
        meta.showIdentifier = e->getAllSubText();
    return meta;
}

bool writeConsoleMetadataName(const juce::File& file, const juce::String& name)
{
    return rewriteConsoleMetadata(
        file, "name", [&](const juce::String& stored) { return nameDiffers(stored, name); }, name);
}

bool writeConsoleMetadataColour(const juce::File& file, int colour)
{
    return rewriteConsoleMetadata(
        file, "colour", [&](const juce::String& stored) { return colourDiffers(stored, colour); },
        juce::String(colour));
}

// Both values are set in one tree and judged apart, so bytes and refused can come together: with a
// new name and a colour for a document without "colour", the bytes carry the name and refused is
// true.
ConsoleMetadataRewrite rewriteConsoleMetadataBytes(const juce::MemoryBlock& bytes, const ConsoleMetadataEdit& edit)
{
    ConsoleMetadataRewrite result;
    const auto document = parseConsoleMetadataBytes(bytes);
    if (document == nullptr)
    {
        result.refused = true;
        return result;
    }
    bool changed = false;
    const auto apply = [&](ValueSet set) {
        changed = changed || set == ValueSet::changed;
        result.refused = result.refused || set == ValueSet::refused;
    };
    if (edit.name)
        apply(setConsoleMetadataValue(
            *document, "name", [&](const juce::String& stored) { return nameDiffers(stored, *edit.name); }, *edit.name));
    if (edit.colour)
        apply(setConsoleMetadataValue(
            *document, "colour", [&](const juce::String& stored) { return colourDiffers(stored, *edit.colour); },
            juce::String(*edit.colour)));
    if (changed)
    {
        // As XmlElement::writeTo(File) writes it.
        juce::MemoryOutputStream out;
        document->writeTo(out);
        result.bytes = out.getMemoryBlock();
    }
    return result;
}
