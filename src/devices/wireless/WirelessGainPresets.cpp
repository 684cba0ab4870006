/*
 * Merges a receiver's output presets from its settings file and its own memory, and sends edits
 * back to both. Refresh starts from the file or the defaults, lays the receiver's valid slots over
 * them, fills in missing descriptions and hands the result to the presets property. A change of
 * that property runs OnPresetsChanged, which writes the slots and then saves the file. The text
 * functions work without a receiver and reach cereal through two small adaptors that hold
 * references to the caller's data.
 */
#include "devices/wireless/WirelessGainPresets.h"

#include "core/JsonText.h"
#include "devices/wireless/WirelessDomains.h"

#include <cereal/archives/json.hpp>
#include <cereal/types/array.hpp>
#include <cereal/types/string.hpp>

#include <algorithm>
#include <sstream>

using GainPreset = WirelessGainPresets::GainPreset;
using GainPresetArray = WirelessGainPresets::GainPresetArray;

namespace {

// The file's own form of one entry: four unnamed values in order.
struct FilePreset
{
    // A reference, so that load fills the caller's entry in place; the adaptor must not outlive
    // that entry.
    GainPreset& preset;

    template <class Archive>
    void save(Archive& ar) const
    {
        // The order is the format: the values carry no names, so this list and the one in load
        // must change together, and a new order would misread existing files.
        ar(preset.used, preset.gain, preset.name.toStdString(), preset.description.toStdString());
    }

    template <class Archive>
    void load(Archive& ar)
    {
        bool used = false;
        int gain = 0;
        std::string name, description;
        ar(used, gain, name, description);
        preset.used = used;
        preset.gain = gain;
        preset.name = juce::String::fromUTF8(name.data(), (int) name.size());
        preset.description = juce::String::fromUTF8(description.data(), (int) description.size());
    }
};

struct FilePresets
{
    GainPresetArray& presets;

    template <class Archive>
    void save(Archive& ar) const
    {
        for (auto& p : presets)
            ar(FilePreset { p });
    }

    template <class Archive>
    void load(Archive& ar)
    {
        for (auto& p : presets)
            ar(FilePreset { p });
    }
};

bool isDeviceNameByte(std::uint8_t b)
{
    // Lower-case letters are not accepted. One such byte in an answer makes Refresh leave the
    // whole slot as it was.
    return b == 0 || b == ' ' || b == '-' || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
}

juce::String fileNameSerial(const juce::String& serial)
{
    juce::String out;
    // Dropping separators and dots keeps the serial from adding a folder or an extension to the
    // file name: "A/1.2" becomes "A12".
    for (auto c : serial)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
            out += c;
    return out;
}

} // namespace

bool parseGainPresetFile(const std::string& text, GainPresetArray& array, juce::String* error)
{
    const auto refuse = [error](const juce::String& why)
    {
        if (error != nullptr)
            *error = why;
        return false;
    };
    // The JSON parser goes down one call per level, and some numbers crash it: measured first.
    const auto measure = checkJsonText(text);
    if (measure.deepestNesting > maxGainPresetFileNesting)
        return refuse("The gain-preset file nests deeper than " + juce::String(maxGainPresetFileNesting)
                      + " levels; it is not a preset file.");
    if (! measure.numbersFitDoubles)
        return refuse("The gain-preset file holds a number too large or too small for any value; it is not a "
                      "preset file.");
    // Parsed into a local array, so that a failure halfway through leaves the caller's presets
    // untouched.
    GainPresetArray read {};
    try
    {
        std::istringstream in(text);
        cereal::JSONInputArchive archive(in);
        FilePresets presets { read };
        archive(cereal::make_nvp("Presets", presets));
    }
    catch (const std::exception& e)
    {
        return refuse(juce::String("The gain-preset file is not a complete preset file: ") + e.what());
    }
    // Unused entries are checked too, so the 255 that marks an empty slot on the receiver is not
    // valid in the file.
    for (const auto& p : read)
        if (p.gain < 0 || p.gain > 10)
            return refuse("The gain-preset file holds a gain step outside 0 to 10.");
    array = read;
    return true;
}

std::string formatGainPresetFile(const GainPresetArray& array)
{
    std::ostringstream out;
    {
        // The archive closes the JSON object in its destructor, so this block must end before the
        // text is taken from the stream.
        cereal::JSONOutputArchive archive(out);
        // The adaptor holds a non-const reference, which the const parameter cannot bind to.
        auto copy = array;
        FilePresets presets { copy };
        archive(cereal::make_nvp("Presets", presets));
    }
    return out.str();
}

int gainPresetIndexFromText(const juce::String& text)
{
    // "-3" must stay last because "-30" contains it: tested first, it would turn "-30 dB" into
    // step 9 instead of 0. The fallback 10 is 0 dB by the step formula.
    static const char* const steps[] = { "-30", "-27", "-24", "-21", "-18", "-15", "-12", "-9", "-6", "-3" };
    for (int i = 0; i < 10; ++i)
        if (text.contains(steps[i]))
            return i;
    return 10;
}

const juce::StringArray* findPresetByName(const LumoCameraPresets& cameraPresets, const juce::String& name,
                                          int gainStep)
{
    // The name is compared exactly, blanks included: "QUOR " does not match a row that says
    // "QUOR". The same name at another gain step is passed over.
    for (const auto& row : cameraPresets.getRows())
        if (row[2] == name && gainPresetIndexFromText(row[4]) == gainStep)
            return &row;
    return nullptr;
}

void makeDefaultPresets(GainPresetArray& array, bool useMakerPrefix)
{
    for (int i = 0; i < WirelessGainPresets::presetCount; ++i)
    {
        auto& p = array[(std::size_t) i];
        p.used = i == 0;
        // Step 6 is 3 * 6 - 30 = -12 dB. The blank in "QUOR " brings the name to the five
        // characters of a slot.
        p.gain = i == 0 ? 6 : 10;
        p.name = i == 0 ? juce::String(useMakerPrefix ? "QUOR " : "LUMO2") : juce::String();
    }
}

WirelessGainPresets::WirelessGainPresets(WirelessRxDevice& m, bool& updatingFlag, LumoCameraPresets& camera,
                                         bool makerPrefix)
    : presets(WirelessDomains::presets),
      model(m),
      updating(updatingFlag),
      cameraPresets(camera),
      useMakerPrefix(makerPrefix),
      presetFolder(defaultPresetFolder())
{
    presets.changed.connect([this](const GainPresetArray& a) { OnPresetsChanged(a); });
}

juce::File WirelessGainPresets::GetPresetFile() const
{
    return PresetFileFor(presetFolder, model.GetSerialText());
}

juce::File WirelessGainPresets::PresetFileFor(const juce::File& folder, const juce::String& serialText)
{
    const auto serial = fileNameSerial(serialText);
    if (serial.isEmpty() || folder == juce::File())
        return {};
    const auto file = folder.getChildFile("QUOR Tessiv Custom Preset " + serial + ".settings");
    // A name that resolves to a place outside the folder gives a null file, which ReadFile and
    // SaveFile both treat as having no file.
    return file.getParentDirectory() == folder ? file : juce::File();
}

bool WirelessGainPresets::ReadFile(GainPresetArray& array, juce::String& error) const
{
    error.clear();
    const auto file = GetPresetFile();
    // False with an empty error means there is no file; a refused file also returns false but
    // leaves its reason in error.
    if (file == juce::File() || ! file.existsAsFile())
        return false;
    const auto refuse = [&error, &file](const juce::String& why)
    {
        error = why;
        juce::Logger::writeToLog(file.getFullPathName() + ": " + why);
        return false;
    };
    juce::MemoryBlock bytes;
    // The size is tested before loading, to avoid reading a huge file into memory, and again
    // afterwards, because the file can grow in between.
    if (file.getSize() > maxFileBytes || ! file.loadFileAsData(bytes) || (juce::int64) bytes.getSize() > maxFileBytes)
        return refuse("The gain-preset file cannot be read or is larger than " + juce::String(maxFileBytes) + " bytes.");
    juce::String why;
    if (! parseGainPresetFile(bytes.toString().toStdString(), array, &why))
        return refuse(why);
    return true;
}

void WirelessGainPresets::SaveFile(const GainPresetArray& array) const
{
    const auto file = GetPresetFile();
    if (file == juce::File() || ! presetFolder.isDirectory())
        return;
    const auto text = formatGainPresetFile(array);
    // The text goes to a temporary file that then replaces the target, so a write that fails
    // partway leaves the previous presets in place.
    juce::TemporaryFile temporary(file);
    if (temporary.getFile().replaceWithData(text.data(), text.size()))
        temporary.overwriteTargetFileWithTemporary();
}

void WirelessGainPresets::Refresh()
{
    GainPresetArray array {};
    juce::String error;
    if (! ReadFile(array, error))
    {
        // makeDefaultPresets leaves descriptions alone, so it is given an empty array.
        array = GainPresetArray {};
        makeDefaultPresets(array, useMakerPrefix);
    }

    for (int i = 0; i < presetCount; ++i)
    {
        std::uint8_t b[7] = {};
        // The answer must repeat the index asked for. An empty slot reports 255, which fails the
        // gain test, so the entry from the file or the defaults stays.
        if (! model.GetValue(command, b, 7, (std::uint8_t) i) || b[0] != i || b[1] > 10)
            continue;
        bool valid = true;
        for (int k = 2; k < 7; ++k)
            valid = valid && isDeviceNameByte(b[k]);
        if (! valid)
            continue;
        auto& p = array[(std::size_t) i];
        p.used = true;
        p.gain = b[1];
        p.name.clear();
        // The name ends at the first zero byte: [3, 4, 'C', 'A', 'M', 0, 0] makes slot 3 "CAM" at
        // step 4, which is -18 dB.
        for (int k = 2; k < 7 && b[k] != 0; ++k)
            p.name += (juce::juce_wchar) b[k];
    }

    for (int i = 0; i < presetCount; ++i)
    {
        auto& p = array[(std::size_t) i];
        // A description from the file takes precedence over the camera table.
        if (! p.used || p.description.isNotEmpty())
            continue;
        if (i == 0 && (p.name == "LUMO2" || p.name == "QUOR ") && p.gain == 6)
        {
            p.description = "Default Preset";
            continue;
        }
        if (const auto* row = findPresetByName(cameraPresets, p.name, p.gain))
            p.description = (*row)[0] + " - " + (*row)[1];
        else
            p.description = "User-created preset";
    }

    // Stored where the properties live (on the message thread after a refresh on the worker).
    model.GetSelfReference().apply(true, [this, array, error] {
        fileError = error;
        // An unchanged result is not stored again, so a refresh that finds nothing new does not
        // set off OnPresetsChanged.
        if (array != presets.get())
            presets.take(array);
    });
}

void WirelessGainPresets::OnPresetsChanged(const GainPresetArray& array)
{
    if (model.outputGainMode.get() != WirelessDevice::OutputGainMode::preset || updating)
        return;
    for (int i = 0; i < presetCount; ++i)
    {
        const auto& p = array[(std::size_t) i];
        // The remaining bytes start as zero, so an unused slot goes out as [index, 255, 0, 0, 0,
        // 0, 0] and a short name is already padded.
        std::uint8_t b[7] = { (std::uint8_t) i, emptySlotGain };
        if (p.used)
        {
            const auto characters = p.name.length();
            // A name over five characters does not fit the block. Its slot is not sent, though the
            // file still gets the entry.
            if (characters > nameLength)
                continue;
            b[1] = (std::uint8_t) p.gain;
            const auto* utf8 = p.name.toRawUTF8();
            // At most five bytes are copied, whatever their encoding, so the last one written is
            // b[6].
            for (int k = 0; k < characters && utf8[k] != 0; ++k)
                b[2 + k] = (std::uint8_t) utf8[k];
        }
        model.SetValue(command, b, 7, 0);
    }
    SaveFile(array);
}
