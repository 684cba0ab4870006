// Volumes of recordings for the library tests, built the way the devices write them.
//
// A recorder volume is a folder of takes named with "REC" and a number (".WAV" from sox, with a
// broadcast-wave time reference written by ffmpeg and cue chunks written here; ".MP3" from
// lame; ".UQZ" from the recording tests' page writer) and their "PEA" ".EQZ" companions (Ogg
// pages with the level and event streams). A console volume is a folder "Sonvex" with a
// "shows" folder and one folder per recording holding "Stereo Mix" and "Meta.xml".
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace tessiv::test {

// One cue point of a WAV file. The recorders set the identifier's high bit on dropouts.
struct WavCue
{
    std::uint32_t position = 0; // samples
    bool dropout = false;
};

// Appends a "cue " chunk and a LIST/adtl chunk with one "labl" per cue to a WAV file and
// corrects its RIFF size.
bool appendWavCues(const juce::File& wav, const std::vector<WavCue>& cues);

// One event of an EQZ companion: entry n stands for second n + 1 of the take.
enum class EqzEvent
{
    none,
    dropout,
    marker
};

class RecorderVolume
{
public:
    explicit RecorderVolume(const juce::File& folder);
    const juce::File& folder() const { return root; }

    // A sine from sox: `samples` long, `bits` 16, 24 or 32 (32: floating point).
    juce::File addWav(const juce::String& fileName, std::int64_t samples, int rate = 48000, int bits = 24,
                      int channels = 1);
    // Rewrites the WAV file with ffmpeg, adding a bext chunk with this time reference (samples
    // since midnight).
    bool setTimeReference(const juce::File& wav, std::int64_t samples);
    // A WAV file of `samples` 16-bit mono samples whose audio is a hole in a sparse file: long
    // takes without the disk space.
    juce::File addSparseWav(const juce::String& fileName, std::int64_t samples, int rate = 48000);
    // An MP3 file from lame.
    juce::File addMp3(const juce::String& fileName, double seconds, int rate = 48000);
    // A PCM UQZ recording of `pages` pages of 1360 samples at 48 kHz.
    juce::File addUqz(const juce::String& fileName, int pages);
    // An EQZ companion whose first page (beginning of stream) has granule `begin` and whose
    // last page (end of stream) has granule `end`.
    juce::File addEqz(const juce::String& fileName, std::uint64_t begin, std::uint64_t end,
                      const std::vector<EqzEvent>& events = {});

private:
    juce::File root;
};

class ConsoleVolume
{
public:
    // Makes the volume folder "Sonvex" (or `volumeName`) in `parent`.
    explicit ConsoleVolume(const juce::File& parent, const juce::String& volumeName = "Sonvex");
    const juce::File& folder() const { return root; }

    // A show folder with its "icon" and "uuid" files (an absent value leaves the file out).
    juce::File addShow(const juce::String& name, std::optional<juce::String> uuid, std::optional<juce::String> icon);
    // A recording folder with "Stereo Mix" + `extension` (".wav" or ".mp3", from sox and lame)
    // and, when `metaXml` is given, "Meta.xml" with that text.
    juce::File addRecording(const juce::String& folderName, const juce::String& extension, double seconds,
                            std::optional<juce::String> metaXml = std::nullopt);

    // "Meta.xml" as the console writes it.
    static juce::String metaXml(const juce::String& name, int colour, bool multichannel, const juce::String& showUuid);

private:
    juce::File root;
};

} // namespace tessiv::test
