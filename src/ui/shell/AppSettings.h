// The page of the application's own settings: six rows of a label and a control.
//
//   1 "Available Firmware"         button: asks for the firmware-update window
//   2 "Factory Reset"              button: asks for the factory-reset window
//   3 "Monitor Out"                the audio output devices; the choice goes to "OutputDevice"
//   4 "Local Recordings:"          the recordings folder ("LocalContentsPath"): choose or clear
//   5 "App Version:"               the application's version
//   6 "Optional Firmware Updates"  a tick box, stored inverted as "DontCheckManifest"
//
// The page keeps no state of its own: every control reads and writes the settings or the
// output watcher and follows their change signals. The folder chooser opens without blocking
// the message loop; tests hand in their own. Message thread only.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ApplicationSettings;
class ColouredDrawableButton;
class FillComponent;
class OutputDeviceWatcher;

class AppSettings : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    AppSettings(ApplicationSettings& settings, OutputDeviceWatcher& outputWatcher,
                sigslot::signal_st<>& firmwareUpdateRequest, sigslot::signal_st<>& factoryResetRequest);
    ~AppSettings() override;

    // Opens a folder chooser and calls back with the chosen folder, or with no file when the
    // user cancels. The default is JUCE's chooser, launched asynchronously.
    using FolderChooser = std::function<void(const juce::String& title, const juce::File& start,
                                             std::function<void(const juce::File&)> chosen)>;
    FolderChooser chooseFolder;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;

    void OnLocalContentsPathChanged(const juce::String& path);
    void RefreshOutputDevices(const juce::String& deviceName);
    void OnOutputDevicesChanged();
    void OnDontCheckManifestChanged(bool value);
    // Opens the folder chooser; a chosen folder becomes "LocalContentsPath".
    void ChooseFolder();

    ApplicationSettings& settings;
    OutputDeviceWatcher& outputWatcher;
    sigslot::signal_st<>& firmwareUpdateRequest;
    sigslot::signal_st<>& factoryResetRequest;
    std::unique_ptr<FillComponent> background;
    juce::Label firmwareLabel;
    std::unique_ptr<ColouredDrawableButton> firmwareButton;
    juce::Label resetLabel;
    std::unique_ptr<ColouredDrawableButton> resetButton;
    juce::Label outputLabel;
    juce::ComboBox outputBox;
    juce::Label folderLabel;
    juce::Label folderPath;
    juce::DrawableButton folderEditButton { "folderEdit", juce::DrawableButton::ImageFitted };
    std::unique_ptr<ColouredDrawableButton> folderDeleteButton;
    juce::Label versionLabel;
    juce::Label versionText;
    std::unique_ptr<juce::ToggleButton> optionalUpdatesToggle;
    juce::Label optionalUpdatesLabel;

private:
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::vector<sigslot::scoped_connection> connections;
    std::shared_ptr<AppSettings*> alive;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AppSettings)
};
