/*
 * Builds the settings page: six rows that show stored values and offer actions. For the folder and
 * the optional updates control runs in a loop: a click sets a property of settings, its changed
 * signal calls the matching method here, and that method updates the widget without notifying
 * again. Refreshing the output box does notify, and so writes the shown device to the settings.
 * Firmware update and factory reset are only passed on through the two signals given to the
 * constructor. Choosing a folder ends asynchronously, so its callbacks hold a weak pointer to
 * alive and do nothing once the page is gone.
 */
#include "ui/shell/AppSettings.h"

#include "audio/OutputDeviceWatcher.h"
#include "library/ApplicationSettings.h"
#include "ui/console/config/FillComponent.h"
#include "ui/kit/ChooserStart.h"
#include "ui/kit/ChosenFolder.h"
#include "ui/kit/ColouredDrawableButton.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"
#include "ui/kit/WindowPlacement.h"
#include "update/TessivAppUpdater.h"

#include <algorithm>
#include <cmath>

namespace {

// Icons, drawn in black; the page recolours them.
const char* const downloadIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="73" height="73" viewBox="0 0 73 73">)"
    R"(<path fill="#000000" d="M32 6H41V38H52L36.5 55L21 38H32Z"/>)"
    R"(<path fill="#000000" d="M6 46H13V60H60V46H67V67H6Z"/>)"
    R"(</svg>)";
const char* const resetIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="14" viewBox="0 0 12 14">)"
    R"(<path fill="none" stroke="#000000" stroke-width="1.4" d="M2.2 5.2A4.2 4.2 0 0 1 9.6 4"/>)"
    R"(<path fill="#000000" d="M8.2 1.6L11 2.2L10.2 5Z"/>)"
    R"(<path fill="none" stroke="#000000" stroke-width="1.4" d="M9.8 8.8A4.2 4.2 0 0 1 2.4 10"/>)"
    R"(<path fill="#000000" d="M3.8 12.4L1 11.8L1.8 9Z"/>)"
    R"(</svg>)";
const char* const binIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="12" viewBox="0 0 12 12">)"
    R"(<path fill="#000000" d="M4 0.5H8V1.5H11V2.8H1V1.5H4Z"/>)"
    R"(<path fill="#000000" fill-rule="evenodd" d="M2 3.4H10L9.3 11.5H2.7ZM4.2 5V10H5V5ZM7 5V10H7.8V5Z"/>)"
    R"(</svg>)";
// This icon brings its own gradient and is used as it is, with nothing recoloured. The raw strings
// need the svg delimiter because the gradient reference holds a closing bracket followed by a
// quote, which would end a plain raw string early.
const char* const pencilIconSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="19" height="20" viewBox="0 0 19 20">)svg"
    R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="19" y2="0" gradientUnits="userSpaceOnUse">)svg"
    R"svg(<stop offset="0" stop-color="#ffffff"/><stop offset="0.5" stop-color="#c1c1c1"/>)svg"
    R"svg(<stop offset="1" stop-color="#ffffff"/></linearGradient></defs>)svg"
    R"svg(<path fill="url(#g)" fill-rule="evenodd" d="M0 4H9V5.5H1.5V18.5H14.5V11H16V20H0Z"/>)svg"
    R"svg(<path fill="url(#g)" d="M15.5 0.5L18.5 3.5L9 13L5.5 14L6.5 10.5Z"/>)svg"
    R"svg(</svg>)svg";

std::unique_ptr<juce::Drawable> appSettingsIconOfSvg(const char* text)
{
    const auto xml = juce::parseXML(juce::String(text));
    return xml != nullptr ? juce::Drawable::createFromSVG(*xml) : nullptr;
}

// Red, green and blue multiplied by 0.71428573 and truncated; alpha kept.
juce::Colour rowButtonFaceOf(juce::Colour c)
{
    // A channel of 255 becomes 182 and one of 64 becomes 45.
    const auto scale = [](juce::uint8 v) { return (juce::uint8) (int) ((float) v * 0.71428573f); };
    return juce::Colour(scale(c.getRed()), scale(c.getGreen()), scale(c.getBlue()), c.getAlpha());
}

void giveRowButtonIcon(ColouredDrawableButton& button, const char* svg)
{
    auto on = appSettingsIconOfSvg(svg);
    if (on == nullptr)
        return;
    // Recoloured before the copy is made, so that both button states get the palette's colour.
    on->replaceColour(juce::Colours::black, paletteColour(1));
    auto off = on->createCopy();
    setButtonImagesRecoloured(button, off, on, juce::Colours::transparentBlack, juce::Colours::transparentBlack,
                              juce::Colours::transparentBlack);
}

} // namespace

// Holds references to all four arguments, which must outlive the page. Widgets come first, then
// the connections, then the first fill from the current values, because the slots use buttons made
// here.
AppSettings::AppSettings(ApplicationSettings& s, OutputDeviceWatcher& w, sigslot::signal_st<>& fw,
                         sigslot::signal_st<>& reset)
    : settings(s), outputWatcher(w), firmwareUpdateRequest(fw), factoryResetRequest(reset),
      alive(std::make_shared<AppSettings*>(this))
{
    chooseFolder = [this](const juce::String& title, const juce::File& start,
                          std::function<void(const juce::File&)> chosen) {
        // Kept in a member because the dialog runs on after this call returns, and a chooser
        // destroyed early would take its dialog with it.
        fileChooser = makeChooser(title, start, juce::String());
        std::weak_ptr<AppSettings*> self = alive;
        launchChooserOver(*fileChooser,
                          juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          [self, chosen](const juce::FileChooser& chooser) {
                              if (self.lock() != nullptr)
                                  chosen(chooser.getResult());
                          },
                          this);
    };

    background = std::make_unique<FillComponent>(paletteColour(14), 0, 3.0f);
    addAndMakeVisible(*background);

    const auto bold14 = makeAppFont(1, 1.0f).withPointHeight(14.0f);
    const auto regular14 = makeAppFont(0, 1.0f).withPointHeight(14.0f);
    const std::pair<juce::Label*, const char*> labels[] = {
        { &firmwareLabel, "Available Firmware" }, { &resetLabel, "FACTORY_RESET" },
        { &outputLabel, "MONITOR_OUT" },          { &folderLabel, "Local Recordings:" },
        { &versionLabel, "App Version:" },        { &optionalUpdatesLabel, "Optional Firmware Updates" },
    };
    for (const auto& [label, text] : labels)
    {
        // Texts such as FACTORY_RESET serve as keys: translate gives the key itself back where the
        // current language has no entry.
        label->setText(juce::translate(text), juce::dontSendNotification);
        label->setFont(bold14);
        label->setJustificationType(juce::Justification::right);
        label->setColour(juce::Label::textColourId, paletteColour(64));
        // Of these labels only the folder's is read out. The two buttons and the output box carry
        // descriptions of their own.
        label->setAccessible(label == &folderLabel);
        addAndMakeVisible(*label);
    }

    const auto face = paletteColour(14);
    for (auto* made : { &firmwareButton, &resetButton })
    {
        *made = std::make_unique<ColouredDrawableButton>(0);
        auto& button = **made;
        giveRowButtonIcon(button, made == &firmwareButton ? downloadIconSvg : resetIconSvg);
        button.offColour = button.onColour = button.borderColour = rowButtonFaceOf(face);
        button.fillColour = face;
        button.imageIndentRatio.set(0.28f);
        button.addListener(this);
        button.setDescription(juce::translate(made == &firmwareButton ? "Available Firmware" : "Factory Reset"));
        addAndMakeVisible(button);
    }

    outputBox.setColour(juce::ComboBox::backgroundColourId, paletteColour(29));
    outputBox.setColour(juce::ComboBox::buttonColourId, paletteColour(43));
    outputBox.setColour(juce::ComboBox::arrowColourId, paletteColour(29));
    outputBox.setColour(juce::ComboBox::outlineColourId, paletteColour(2));
    outputBox.setJustificationType(juce::Justification::left);
    outputBox.addListener(this);
    outputBox.setDescription(juce::translate("Monitor Output"));
    addAndMakeVisible(outputBox);

    folderPath.setFont(regular14);
    folderPath.setColour(juce::Label::textColourId, paletteColour(1).withAlpha((juce::uint8) 0xCC));
    folderPath.setColour(juce::Label::backgroundColourId, paletteColour(0).withAlpha((juce::uint8) 0xE6));
    // A label that is not editable does nothing on a click by itself, so the page listens in and
    // mouseDown opens the chooser.
    folderPath.addMouseListener(this, true);
    addAndMakeVisible(folderPath);

    folderDeleteButton = std::make_unique<ColouredDrawableButton>(0);
    giveRowButtonIcon(*folderDeleteButton, binIconSvg);
    folderDeleteButton->offColour = folderDeleteButton->onColour = juce::Colour(0xffa32929u);
    folderDeleteButton->borderColour = folderDeleteButton->fillColour = face;
    folderDeleteButton->imageIndentRatio.set(0.3f);
    folderDeleteButton->addListener(this);
    addAndMakeVisible(*folderDeleteButton);

    if (auto pencil = appSettingsIconOfSvg(pencilIconSvg))
        folderEditButton.setImages(pencil.get());
    folderEditButton.addListener(this);
    addAndMakeVisible(folderEditButton);

    versionText.setText(TessivAppUpdater::ownVersion, juce::dontSendNotification);
    versionText.setFont(regular14);
    versionText.setJustificationType(juce::Justification::left);
    versionText.setColour(juce::Label::textColourId, paletteColour(64));
    versionText.setAccessible(false);
    addAndMakeVisible(versionText);

    optionalUpdatesToggle = std::make_unique<juce::ToggleButton>();
    optionalUpdatesToggle->setAccessible(false);
    optionalUpdatesToggle->addListener(this);
    addAndMakeVisible(*optionalUpdatesToggle);

    connections.emplace_back(
        settings.localContentsPath.changed.connect([this](const juce::String& p) { OnLocalContentsPathChanged(p); }));
    connections.emplace_back(
        outputWatcher.currentDevice.changed.connect([this](const juce::String& n) { RefreshOutputDevices(n); }));
    connections.emplace_back(outputWatcher.devicesChanged.connect([this] { OnOutputDevicesChanged(); }));
    connections.emplace_back(
        settings.dontCheckManifest.changed.connect([this](bool v) { OnDontCheckManifestChanged(v); }));

    // The signals tell only of later changes, so the present values are put in by hand.
    OnLocalContentsPathChanged(settings.localContentsPath.get());
    RefreshOutputDevices(outputWatcher.currentDevice.get());
    // The toggle says the opposite of the setting: ticked means dontCheckManifest is false.
    optionalUpdatesToggle->setToggleState(! settings.dontCheckManifest.get(), juce::dontSendNotification);
}

AppSettings::~AppSettings()
{
    // Goes first, so that a folder dialog still open finds no page; then the slots are cut off
    // while the widgets they use still exist.
    alive.reset();
    connections.clear();
    folderPath.removeMouseListener(this);
}

void AppSettings::paint(juce::Graphics& g)
{
    g.fillAll(paletteColour(32));
    const auto font = makeAppFont(1, 1.0f).withPointHeight(28.0f);
    const auto title = juce::translate("Settings");
    g.setColour(paletteColour(6));
    g.setFont(font);
    // The width is rounded up, as losing a fraction of a pixel could end the title in an ellipsis.
    g.drawText(title, 32, 24, (int) std::ceil(font.getStringWidthFloat(title)), (int) font.getHeight(),
               juce::Justification::left, true);
}

void AppSettings::resized()
{
    const int W = getWidth();
    int rest = getHeight();
    int y = 0;
    // Cuts up to n pixels from the remaining height and returns what it got, so the rows of a page
    // that is too short shrink to 0 instead of starting past its bottom.
    const auto take = [&rest, &y](int n) {
        const int piece = std::min(rest, n);
        rest -= piece;
        y += piece;
        return piece;
    };
    take(90);
    take(20);

    // Labels take L, the controls start at C after a gap of 13, R is the width left and F the part
    // of it for wide controls. A page 800 wide gives L 192, C 205, R 595 and F 403. The mins keep
    // each width from going negative in a narrow page.
    const int L = std::min(W, 192);
    const int C = L + std::min(W - L, 13);
    const int R = W - L - std::min(W - L, 13);
    const int F = R - std::min(R, 192);
    const auto buttonAt = [&](juce::Component& button, int rowY, int h) {
        // The button keeps its full 28 pixels and is centred on its slot even when the slot is
        // smaller; in a row 41 high it sits 6 below the top.
        button.setBounds(C - (28 - std::min(R, 28)) / 2, rowY + (h - 28) / 2, 28, 28);
    };

    juce::Label* rowLabels[] = { &firmwareLabel, &resetLabel,  &outputLabel,
                                 &folderLabel,   &versionLabel, &optionalUpdatesLabel };
    int bottom = 0;
    for (int row = 0; row < 6; ++row)
    {
        if (row > 0)
            take(7);
        const int rowY = y;
        // With enough height the rows start 48 apart: the first at 110, the last at 350, ending at
        // 391.
        const int h = take(41);
        rowLabels[row]->setBounds(0, rowY, L, h);
        switch (row)
        {
            case 0: buttonAt(*firmwareButton, rowY, h); break;
            case 1: buttonAt(*resetButton, rowY, h); break;
            case 2: outputBox.setBounds(C, rowY + (h - 29) / 2, F, 29); break;
            case 3:
            {
                // Taken from the box placed by the row before, so that row must be laid out first.
                const int B = outputBox.getWidth();
                folderPath.setBounds(C + (std::min(R, B) - B) / 2, rowY + (h - 29) / 2, B, 29);
                // From here x and r walk along the row: at width 800 the path ends at 608, the
                // edit button stands at 621 and the delete button at 662.
                int r = R - std::min(R, B);
                int x = C + std::min(R, B);
                int g = std::min(r, 13);
                x += g;
                r -= g;
                int s = std::min(r, 28);
                folderEditButton.setBounds(x - (28 - s) / 2, rowY + (h - 28) / 2, 28, 28);
                x += s;
                r -= s;
                g = std::min(r, 13);
                x += g;
                r -= g;
                s = std::min(r, 28);
                folderDeleteButton->setBounds(x - (28 - s) / 2, rowY + (h - 28) / 2, 28, 28);
                break;
            }
            case 4: versionText.setBounds(C, rowY + (h - 29) / 2, F, 29); break;
            default: optionalUpdatesToggle->setBounds(C, rowY + (h - 29) / 2, F, 29); break;
        }
        bottom = rowY + h;
    }
    // At full height the panel runs from 90 to 411, 20 below the last row.
    background->setBounds(0, 90, W, bottom + std::min(rest, 20) - 90);
}

void AppSettings::visibilityChanged()
{
    // An open list is shown outside the page, so it could stay on screen after the page is hidden.
    if (! isVisible())
        outputBox.hidePopup();
}

void AppSettings::mouseDown(const juce::MouseEvent& e)
{
    if (e.originalComponent == &folderPath)
        ChooseFolder();
}

void AppSettings::buttonClicked(juce::Button* button)
{
    // The delete button only empties the setting here; OnLocalContentsPathChanged then clears the
    // text and disables the button.
    if (button == firmwareButton.get())
        firmwareUpdateRequest();
    else if (button == resetButton.get())
        factoryResetRequest();
    else if (button == &folderEditButton)
        ChooseFolder();
    else if (button == folderDeleteButton.get())
        settings.localContentsPath.set({});
    else if (button == optionalUpdatesToggle.get())
        settings.dontCheckManifest.set(! optionalUpdatesToggle->getToggleState());
}

void AppSettings::comboBoxChanged(juce::ComboBox* box)
{
    // Also reached by the asynchronous notice from RefreshOutputDevices, not by the user's choice
    // alone.
    if (box == &outputBox)
        settings.outputDevice.set(outputBox.getText());
}

void AppSettings::ChooseFolder()
{
    if (! chooseFolder)
        return;
    std::weak_ptr<AppSettings*> self = alive;
    chooseFolder(juce::translate("Please select the directory to use"),
                 juce::File::getSpecialLocation(juce::File::userDocumentsDirectory), [self](const juce::File& folder) {
                     // The shared pointer holds only the page's address: locking it shows that the
                     // page is there but does not keep it there.
                     const auto owner = self.lock();
                     // An empty file means the dialog was cancelled, and the old path stays.
                     if (owner == nullptr || folder == juce::File())
                         return;
                     // Only a folder holds recordings: anything else is refused, and said so.
                     if (const auto why = whyNotAFolder(folder); why.isNotEmpty())
                         tellAboutChoice(**owner, why);
                     else
                         (*owner)->settings.localContentsPath.set(folder.getFullPathName());
                 });
}

void AppSettings::OnLocalContentsPathChanged(const juce::String& path)
{
    folderDeleteButton->setEnabled(path.isNotEmpty());
    folderPath.setText(path, juce::dontSendNotification);
}

void AppSettings::RefreshOutputDevices(const juce::String& deviceName)
{
    // Cleared silently, or the empty text would reach comboBoxChanged and overwrite the stored
    // device.
    outputBox.clear(juce::dontSendNotification);
    const auto names = outputWatcher.getOutputDeviceNames();
    for (int i = 0; i < names.size(); ++i)
        outputBox.addItem(names[i], i + 1);
    // Item ids are the index plus 1, because a ComboBox uses id 0 for nothing selected. A name not
    // in the list gives -1 and leaves the box without a selection.
    const int index = names.indexOf(deviceName);
    if (index >= 0)
        outputBox.setSelectedId(index + 1, juce::sendNotificationAsync);
}

void AppSettings::OnOutputDevicesChanged()
{
    RefreshOutputDevices(outputWatcher.currentDevice.get());
    outputBox.hidePopup();
}

void AppSettings::OnDontCheckManifestChanged(bool value)
{
    optionalUpdatesToggle->setToggleState(! value, juce::dontSendNotification);
}
