// A receiver's ten output gain presets: a gain step and a short name shown on the receiver, so
// that its output matches a camera's microphone input. The presets live on the receiver
// (command 8) and in a JSON file per receiver in the settings folder; every refresh merges the
// file with the receiver, and describes each preset from the built-in camera table. Edits reach
// the receiver and the file only while the receiver is in the preset output mode.
//
// Command 8, 7 bytes both ways: [index 0-9, gain step 0-10 (255: empty slot), name, 5 bytes
// zero-padded]. Gain step g is 3 g - 30 dB.
//
// The file, "QUOR Tessiv Custom Preset <serial>.settings" (the serial reduced to A-Z, a-z, 0-9,
// "_" and "-"), is cereal's JSON: {"Presets": {"value0": {"value0": used, "value1": gain,
// "value2": name, "value3": description}, ... "value9": ...}}. A missing or broken file gives the
// default presets.
#pragma once

#include "devices/wireless/WirelessRxDevice.h"
#include "session/LumoCameraPresets.h"
#include "session/ValueInstances.h"

#include <array>

class WirelessGainPresets
{
public:
    struct GainPreset
    {
        bool used = false;
        int gain = 10;
        juce::String name;
        // Shown by the pages; never sent to the device.
        juce::String description;

        friend bool operator==(const GainPreset&, const GainPreset&) = default;
    };
    static constexpr int presetCount = 10;
    using GainPresetArray = std::array<GainPreset, presetCount>;

    static constexpr std::uint8_t command = 8;
    static constexpr std::uint8_t emptySlotGain = 255;
    static constexpr int nameLength = 5;
    static constexpr juce::int64 maxFileBytes = 64 * 1024;

    WirelessGainPresets(WirelessRxDevice& model, bool& updatingFromDevice, LumoCameraPresets& cameraPresets,
                        bool useMakerPrefix);

    // Its domain: WirelessDomains::presets.
    DeviceValue<GainPresetArray> presets;
    // Kept for the session and the pages; this class neither reads nor writes it.
    Property_Base<WirelessDevice::OutputPresetGain> presetSelection { WirelessDevice::OutputPresetGain(0) };

    // File, then receiver, then descriptions; stores the result when it differs.
    void Refresh();

    // Where the preset files live: the settings folder unless set otherwise.
    void SetPresetFolder(const juce::File& folder) { presetFolder = folder; }
    const juce::File& GetPresetFolder() const noexcept { return presetFolder; }
    // This receiver's file; a null file when its serial leaves no name.
    juce::File GetPresetFile() const;

    // Why the last refresh did not take the preset file (empty when it did, or when there was
    // none). The defaults stood in for it, and the next save replaces it.
    const juce::String& GetFileError() const noexcept { return fileError; }

    // The preset file of the receiver with this serial in `folder`; a null file when the serial
    // leaves no name.
    static juce::File PresetFileFor(const juce::File& folder, const juce::String& serialText);
    // The settings folder.
    static juce::File defaultPresetFolder();

private:
    void OnPresetsChanged(const GainPresetArray& array);
    bool ReadFile(GainPresetArray& array, juce::String& error) const;
    void SaveFile(const GainPresetArray& array) const;

    WirelessRxDevice& model;
    bool& updating;
    LumoCameraPresets& cameraPresets;
    const bool useMakerPrefix;
    juce::File presetFolder;
    juce::String fileError;
};

// The gain step a camera table's gain text stands for: the first of "-30", "-27", ... "-3" it
// contains gives 0, 1, ... 9; none gives 10.
int gainPresetIndexFromText(const juce::String& text);
// The first camera row whose preset name is `name` and whose gain text gives `gainStep`.
const juce::StringArray* findPresetByName(const LumoCameraPresets& cameraPresets, const juce::String& name,
                                          int gainStep);
// Entry 0 the default preset (step 6, "QUOR " or "LUMO2"), the others empty. Descriptions stay.
void makeDefaultPresets(WirelessGainPresets::GainPresetArray& array, bool useMakerPrefix);

// The preset file's text, read and written. Reading refuses (false) anything but a complete
// preset file with gain steps 0 to 10, and any text whose arrays and objects nest deeper than
// `maxGainPresetFileNesting` (the file itself nests three deep); `array` is untouched then and
// `error`, when given, says why.
inline constexpr int maxGainPresetFileNesting = 16;
bool parseGainPresetFile(const std::string& text, WirelessGainPresets::GainPresetArray& array,
                         juce::String* error = nullptr);
std::string formatGainPresetFile(const WirelessGainPresets::GainPresetArray& array);

// Compiled once, in DeviceValueInstances.cpp (session/ValueInstances.h).
TESSIV_VALUE_EXTERN(WirelessGainPresets::GainPresetArray)
