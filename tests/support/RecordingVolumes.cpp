/*
 * Builds the folders and files of a recorder's or a console's volume for tests. Plain audio comes
 * from the command-line tools sox and lame, while sparse WAVs, cue chunks and Ogg pages are put
 * together byte by byte. The methods that run a tool and return a file give an empty `juce::File`
 * when the tool fails, so a test should check the result before using it.
 */
#include "support/RecordingVolumes.h"

#include "support/AudioFixtures.h"
#include "support/OggTestPages.h"
#include "support/UqzTestFiles.h"

#include <unistd.h>

namespace tessiv::test {

namespace {

// Writes the lowest byte first whatever the machine's own order: 0x12345678 becomes 78 56 34 12.
void putLittle32(juce::MemoryBlock& block, std::uint32_t value)
{
    const std::uint8_t bytes[4] = { std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                                    std::uint8_t(value >> 24) };
    block.append(bytes, 4);
}

void putTag(juce::MemoryBlock& block, const char* tag)
{
    block.append(tag, 4);
}

bool runVolumeTool(const juce::StringArray& command)
{
    // Starts as a failure, so only an exit code of zero that was really reported counts as
    // success.
    int code = -1;
    runTool(command, &code);
    return code == 0;
}

std::vector<std::uint8_t> eqzEntry(EqzEvent event)
{
    std::vector<std::uint8_t> e(16, 0);
    const unsigned quality = event == EqzEvent::dropout ? 500 : 1020;
    // The status goes into bytes 3 and 4, low byte first. A marker gives 1020 | 0x400 = 0x7FC,
    // stored as FC 07; a dropout gives 500 = 0x1F4, stored as F4 01.
    const unsigned status = (quality & 0x3FC) | (event == EqzEvent::marker ? 0x400 : 0);
    e[0] = 1;
    e[3] = std::uint8_t(status);
    e[4] = std::uint8_t(status >> 8);
    return e;
}

std::vector<std::uint8_t> eqzPage(std::uint32_t serial, std::uint8_t flags, std::uint64_t granule,
                                  std::vector<std::uint8_t> payload, std::uint32_t sequence)
{
    OggPageLayout layout;
    layout.serial = serial;
    layout.flags = flags;
    layout.granule = granule;
    layout.sequence = sequence;
    layout.packets = { std::move(payload) };
    return makeOggPage(layout);
}

} // namespace

bool appendWavCues(const juce::File& wav, const std::vector<WavCue>& cues)
{
    // The chunk is a count followed by 24 bytes for each cue. With no cues both chunks are still
    // added, the count being 0.
    juce::MemoryBlock cue;
    putLittle32(cue, std::uint32_t(cues.size()));
    for (size_t i = 0; i < cues.size(); ++i)
    {
        // The id is the cue's index, with the top bit set for a dropout: a dropout at index 2 gets
        // 0x80000002. The label below has to repeat the same id, as that is what ties it to its
        // cue.
        putLittle32(cue, std::uint32_t(i) | (cues[i].dropout ? 0x80000000u : 0u));
        putLittle32(cue, cues[i].position);
        putTag(cue, "data");
        putLittle32(cue, 0);
        putLittle32(cue, 0);
        putLittle32(cue, cues[i].position);
    }
    juce::MemoryBlock list;
    putTag(list, "adtl");
    for (size_t i = 0; i < cues.size(); ++i)
    {
        const juce::String text = cues[i].dropout ? "Dropout" : "Marker " + juce::String(int(i + 1));
        juce::MemoryBlock label;
        putLittle32(label, std::uint32_t(i) | (cues[i].dropout ? 0x80000000u : 0u));
        label.append(text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
        putTag(list, "labl");
        // The size leaves out the padding byte, which only brings the next chunk to an even
        // offset. "Marker 1" takes 4 + 8 + 1 = 13 bytes and is padded to 14; "Dropout" takes 12
        // and needs none.
        putLittle32(list, std::uint32_t(label.getSize()));
        list.append(label.getData(), label.getSize());
        if (label.getSize() % 2 != 0)
            list.append("\0", 1);
    }

    juce::MemoryBlock file;
    // The new chunks go straight after the last byte, so the file has to end on an even offset and
    // hold at least the 12-byte RIFF header. Otherwise it is left untouched.
    if (!wav.loadFileAsData(file) || file.getSize() < 12 || file.getSize() % 2 != 0)
        return false;
    putTag(file, "cue ");
    putLittle32(file, std::uint32_t(cue.getSize()));
    file.append(cue.getData(), cue.getSize());
    putTag(file, "LIST");
    putLittle32(file, std::uint32_t(list.getSize()));
    file.append(list.getData(), list.getSize());
    // The RIFF size counts everything after its own 8-byte header and has to grow with the file.
    // One "Marker 1" cue adds 36 + 34 bytes: a file of 1044 becomes 1114, and the size stored is
    // 1106.
    const std::uint32_t riffSize = std::uint32_t(file.getSize() - 8);
    for (int i = 0; i < 4; ++i)
        file[size_t(4 + i)] = char(riffSize >> (8 * i));
    return wav.replaceWithData(file.getData(), file.getSize());
}

RecorderVolume::RecorderVolume(const juce::File& folder) : root(folder)
{
    root.createDirectory();
}

juce::File RecorderVolume::addWav(const juce::String& fileName, std::int64_t samples, int rate, int bits, int channels)
{
    const auto file = root.getChildFile(fileName);
    juce::StringArray command { findTool("sox"), "-n", "-r", juce::String(rate), "-c", juce::String(channels) };
    // 32 bits means floating point here; other depths keep sox's default encoding for that size.
    if (bits == 32)
        command.addArray({ "-e", "floating-point" });
    command.addArray({ "-b", juce::String(bits), "-t", "wav", file.getFullPathName(), "synth",
                       juce::String(samples) + "s", "sine", "440" });
    return runVolumeTool(command) ? file : juce::File();
}

bool RecorderVolume::setTimeReference(const juce::File& wav, std::int64_t samples)
{
    // ffmpeg can't write over the file it reads, so it writes a sibling that then takes the
    // original's place. If ffmpeg fails, the original stays as it was.
    const auto rewritten = wav.getSiblingFile(".bext-" + wav.getFileName());
    const bool ok = runVolumeTool({ findTool("ffmpeg"), "-v", "error", "-y", "-i", wav.getFullPathName(), "-c",
                                    "copy", "-fflags", "+bitexact", "-write_bext", "1", "-metadata",
                                    "time_reference=" + juce::String(samples), "-f", "wav",
                                    rewritten.getFullPathName() });
    return ok && rewritten.moveFileTo(wav);
}

juce::File RecorderVolume::addSparseWav(const juce::String& fileName, std::int64_t samples, int rate)
{
    const auto file = root.getChildFile(fileName);
    // Two bytes a sample. The size field has 32 bits, which limits a file to about 12 hours at 48
    // kHz.
    const std::uint32_t dataBytes = std::uint32_t(samples * 2);
    juce::MemoryBlock header;
    putTag(header, "RIFF");
    putLittle32(header, 36 + dataBytes);
    putTag(header, "WAVE");
    putTag(header, "fmt ");
    putLittle32(header, 16);
    // Two 16-bit fields are written as one 32-bit value, the first in the low half: this gives 01
    // 00 01 00.
    putLittle32(header, 1 | (1u << 16)); // PCM, mono
    putLittle32(header, std::uint32_t(rate));
    putLittle32(header, std::uint32_t(rate) * 2);
    putLittle32(header, 2 | (16u << 16)); // block align, bits
    putTag(header, "data");
    putLittle32(header, dataBytes);
    if (!file.replaceWithData(header.getData(), header.getSize()))
        return {};
    // Extending the file leaves a hole that reads as zeros, so long silence takes almost no disk
    // space. For 48000 samples the file's length becomes 44 + 96000 = 96044 bytes.
    if (::truncate(file.getFullPathName().toRawUTF8(), off_t(header.getSize()) + off_t(dataBytes)) != 0)
        return {};
    return file;
}

juce::File RecorderVolume::addMp3(const juce::String& fileName, double seconds, int rate)
{
    const auto file = root.getChildFile(fileName);
    const auto wav = root.getChildFile(".mp3-source.wav");
    // lame runs only if sox succeeded, and the source WAV is removed either way, so that it
    // doesn't stay on the volume as another recording.
    const bool ok = runVolumeTool({ findTool("sox"), "-n", "-r", juce::String(rate), "-c", "1", "-b", "16",
                                    wav.getFullPathName(), "synth", juce::String(seconds), "sine", "440" })
                 && runVolumeTool({ findTool("lame"), "--quiet", "-b", "64", wav.getFullPathName(),
                                    file.getFullPathName() });
    wav.deleteFile();
    return ok ? file : juce::File();
}

juce::File RecorderVolume::addUqz(const juce::String& fileName, int pages)
{
    const auto file = root.getChildFile(fileName);
    writeFile(file.getFullPathName().toStdString(), makePcmRecording(pages));
    return file;
}

juce::File RecorderVolume::addEqz(const juce::String& fileName, std::uint64_t begin, std::uint64_t end,
                                  const std::vector<EqzEvent>& events)
{
    const auto file = root.getChildFile(fileName);
    std::vector<std::uint8_t> events1;
    for (const auto e : events)
        append(events1, eqzEntry(e));
    // Stream 0 runs through three pages, numbered 0 to 2: the first carries `begin` and the Ogg
    // start flag, the last `end` and the end flag. The events share one packet on stream 1, which
    // has its own numbering and is left out when there are none; three events make 48 bytes.
    std::vector<std::uint8_t> bytes = eqzPage(0, 0x02, begin, { 'L', 'V', 'L', 'S' }, 0);
    append(bytes, eqzPage(0, 0x00, begin + 1, std::vector<std::uint8_t>(32, 100), 1));
    if (!events1.empty())
        append(bytes, eqzPage(1, 0x00, 0, events1, 0));
    append(bytes, eqzPage(0, 0x04, end, std::vector<std::uint8_t>(16, 90), 2));
    writeFile(file.getFullPathName().toStdString(), bytes);
    return file;
}

ConsoleVolume::ConsoleVolume(const juce::File& parent, const juce::String& volumeName)
    : root(parent.getChildFile(volumeName))
{
    root.createDirectory();
}

juce::File ConsoleVolume::addShow(const juce::String& name, std::optional<juce::String> uuid,
                                  std::optional<juce::String> icon)
{
    const auto show = root.getChildFile("shows").getChildFile(name);
    show.createDirectory();
    // An absent value writes no file, while an empty one still writes it, so tests can tell the
    // two cases apart.
    if (uuid)
        show.getChildFile("uuid").replaceWithText(*uuid);
    if (icon)
        show.getChildFile("icon").replaceWithText(*icon);
    return show;
}

juce::File ConsoleVolume::addRecording(const juce::String& folderName, const juce::String& extension, double seconds,
                                       std::optional<juce::String> meta)
{
    const auto folder = root.getChildFile(folderName);
    folder.createDirectory();
    const auto mix = folder.getChildFile("Stereo Mix" + extension);
    // `extension` includes its dot. For ".wav" sox writes the mix itself; with any other extension
    // it writes a temporary source and lame encodes that, so the mix holds MP3 data whatever it is
    // called.
    const auto wav = extension == ".wav" ? mix : folder.getChildFile(".mix-source.wav");
    bool ok = runVolumeTool({ findTool("sox"), "-n", "-r", "48000", "-c", "2", "-b", "24", wav.getFullPathName(),
                              "synth", juce::String(seconds), "sine", "440" });
    if (ok && wav != mix)
    {
        ok = runVolumeTool({ findTool("lame"), "--quiet", "-b", "128", wav.getFullPathName(), mix.getFullPathName() });
        wav.deleteFile();
    }
    // Written even when the audio failed, so the folder can hold metadata without a mix.
    if (meta)
        folder.getChildFile("Meta.xml").replaceWithText(*meta);
    return ok ? mix : juce::File();
}

// Only builds the text; a test can pass it to `addRecording` as `meta` to have it written.
juce::String ConsoleVolume::metaXml(const juce::String& name, int colour, bool multichannel, const juce::String& showUuid)
{
    juce::String xml;
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cereal>\n\t<value0>\n\t\t<name>"
        << name << "</name>\n\t\t<multichannel>"
        << (multichannel ? "true" : "false") << "</multichannel>\n\t\t<colour>" << colour
        << "</colour>\n\t\t<showUUID>" << showUuid << "</showUUID>\n\t</value0>\n</cereal>\n";
    return xml;
}

} // namespace tessiv::test
