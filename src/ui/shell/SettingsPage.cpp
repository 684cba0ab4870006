/*
 * Builds the device settings view and, whenever `target` is assigned, rebinds it to the chosen
 * device. An assignment first drops the old name connection. It then reads the session's record
 * and the published firmware version, shows the pages matching the numeric device type, hands each
 * target-bound page either the chosen UID or the no-device UID, and ends with a new layout and
 * repaint. Layout depends on which pages are visible and on the heights they already have, so it
 * must run after visibility is settled. Painting in turn relies on the cached name, the cached
 * badge and the position of the first pairing panel.
 */
#include "ui/shell/SettingsPage.h"

#include "library/ApplicationSettings.h"
#include "session/TessivSession.h"
#include "transport/HidDevices.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/config/FillComponent.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"
#include "ui/microphone/CaskoUsbSettings.h"
#include "ui/microphone/OptrelSettings.h"
#include "ui/microphone/OrvinSettings.h"
#include "ui/microphone/QuilloSettings.h"
#include "ui/shell/DevicePresentation.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/wireless/DovraSettings.h"
#include "ui/wireless/FennikSettings.h"
#include "ui/wireless/LumoSettings.h"
#include "ui/wireless/SkarnSettings.h"
#include "ui/wireless/WirelessTxPairing.h"
#include "update/FirmwareDataOTA.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

using UID = BaseSessionInfo::UID;

bool hostTypeIsOneOf(std::int32_t type, std::initializer_list<std::int32_t> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The badge: a rounded outline with two letters, drawn in black on a 20 x 12 canvas.
const char* const transmitterBadgeSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="12" viewBox="0 0 20 12">)"
    R"(<rect x="0.5" y="0.5" width="19" height="11" rx="1.5" fill="none" stroke="#000000" stroke-width="1"/>)"
    R"(<path fill="#000000" d="M5 3.24H9V4.1H7.45V9H6.55V4.1H5Z"/>)"
    R"(<path fill="#000000" d="M11 3.24H12.05L13 5.6L13.95 3.24H15L13.55 6.1L15 9H13.95L13 6.6L12.05 9H11L12.45 6.1Z"/>)"
    R"(</svg>)";
// The R's path holds a second, inner contour for its bowl. The even-odd rule leaves that contour
// unfilled whichever way it runs, so the hole shows the background. Both badges use pure black
// throughout, because UpdateRoleBadge swaps exactly that colour for the palette's.
const char* const receiverBadgeSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="12" viewBox="0 0 20 12">)"
    R"(<rect x="0.5" y="0.5" width="19" height="11" rx="1.5" fill="none" stroke="#000000" stroke-width="1"/>)"
    R"(<path fill="#000000" fill-rule="evenodd" d="M5 3.24H7.6C8.6 3.24 9.1 3.8 9.1 4.7C9.1 5.4 8.7 5.9 8.1 6.05L9.3 9H8.3L7.2 6.15H5.9V9H5ZM5.9 4.05V5.35H7.5C8 5.35 8.2 5.1 8.2 4.7C8.2 4.3 8 4.05 7.5 4.05Z"/>)"
    R"(<path fill="#000000" d="M11 3.24H12.05L13 5.6L13.95 3.24H15L13.55 6.1L15 9H13.95L13 6.6L12.05 9H11L12.45 6.1Z"/>)"
    R"(</svg>)";

// Gives null when the text does not parse as XML, which the caller must check before using the
// drawable.
std::unique_ptr<juce::Drawable> badgeOfSvg(const char* text)
{
    const auto xml = juce::parseXML(juce::String(text));
    return xml != nullptr ? juce::Drawable::createFromSVG(*xml) : nullptr;
}

// Packs a version into one integer so that a plain comparison orders it by major, then minor, then
// patch: 1.4.10 becomes 65536 + 1024 + 10 = 66570. The order holds only while minor and patch stay
// below 256, since 1.0.256 would equal 1.1.0.
int hostPackedVersion(int major, int minor, int patch)
{
    return major * 65536 + minor * 256 + patch;
}

// Sets the text without telling the label's listeners, so filling in a value is not taken for an
// edit.
void setHostLabelQuietly(juce::Label& label, const juce::String& text)
{
    label.setText(text, juce::dontSendNotification);
}

} // namespace

juce::String SettingsPage::badgeLettersOfType(std::int32_t type)
{
    if (hostTypeIsOneOf(type, { 6, 8, 11, 12, 14, 18 }))
        return "TX";
    if (hostTypeIsOneOf(type, { 5, 7, 10, 13, 17 }))
        return "RX";
    // Types in neither list, such as 15, 21 or 24, end here, and UpdateRoleBadge then leaves the
    // header without a badge.
    return {};
}

// The numbered parameter names follow the argument numbers in the header. Note that the console
// page takes 12, 14, 13 in that order. All pages exist before the body runs; the body parents
// them, connects the signals, and applies colours last.
SettingsPage::SettingsPage(TessivSession& s, HidDevices& h, LumoDiskFormatter& diskFormatter,
                           sigslot::signal_st<>& updateRequest, sigslot::signal_st<>& diagnosticsRequest,
                           sigslot::signal_st<>& p6, sigslot::signal_st<int>& p7, SyncMultiClient& p8,
                           juce::AudioFormatManager& p9, Property_Base<BravixUIMode>& p10,
                           SvSyncTypes::Brightness& p11, SvSyncTypes::SoundPads& p12, SvSyncTypes::SoundPadsRecorder& p13,
                           SvSyncTypes::CurrentShow& p14, Property_Base<BaseSessionInfo::UID>& p15,
                           PadAssigner& p16, BravixNetworkData& p17, SvSyncTypes::MiscSystem& p18,
                           SvSyncTypes::StorageVolumes& p19, SvSyncTypes::Output& p20,
                           SvSyncTypes::MasterChannel<false>& p21, SvSyncTypes::Recorder& p22,
                           sigslot::signal_st<>& p23, Property_Base<int>& p24, Property_Base<EffectType>& p25,
                           FilePlayer& p26, Property_Base<bool>& p27, Property_Base<bool>& audioSetupIsOpen,
                           Property_Base<std::pair<BaseSessionInfo::UID, bool>>& p29,
                           Property_Base<ConfigTabType>& p30, Property_Base<ConfigButtonType>& p31,
                           Property_Base<BaseSessionInfo::UID>& p32,
                           SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>& p33, sigslot::signal_st<bool>& p34,
                           Property_Base<MixType>& p35, sigslot::signal_st<bool>& p36, sigslot::signal_st<bool>& p37,
                           FirmwareDataOTA& firmware, SyncProperty<int>& p39, sigslot::signal_st<bool>& p40,
                           Property_Base<CambrelUIMode>& p41, Property_Base<juce::String>& p42,
                           ApplicationSettings& settings)
    : session(s), hidDevices(h), firmwareUpdateRequest(updateRequest), firmwareData(firmware),
      firmwareLabel({}, juce::translate("Firmware")), updateNowButton(juce::translate("Update Now")),
      firmwareBox(std::make_unique<FillComponent>(paletteColour(14), 0, 3.0f)),
      quilloSettings(std::make_unique<QuilloSettings>(s)),
      bravixSettings(std::make_unique<BravixSettings>(p6, p7, p8, p9, p10, p11, p12, p14, p13, s, p15, h, p16, p17,
                                                      p18, p19, p20, p21, p22, p23, p24, p25, p26, p27, p29, p30,
                                                      p31, p33, p34, p35, p36, p37, p39, p40,
                                                      settings.vocaloCustomMix)),
      optrelSettings(std::make_unique<OptrelSettings>(s)), orvinSettings(std::make_unique<OrvinSettings>(s)),
      saveToMicrophoneButton(juce::translate("SAVE_TO_MICROPHONE")),
      lumoSettings(std::make_unique<LumoSettings>(s, diagnosticsRequest, p32, diskFormatter, p27)),
      dovraSettings(std::make_unique<DovraSettings>(s, diagnosticsRequest, p32, p27)),
      fennikSettings(std::make_unique<FennikSettings>(s, diagnosticsRequest, p32, diskFormatter, p27)),
      skarnSettings(std::make_unique<SkarnSettings>(s, diagnosticsRequest, p32, diskFormatter, p27)),
      txPairing1(std::make_unique<WirelessTxPairing>(s, 0)), txPairing2(std::make_unique<WirelessTxPairing>(s, 1)),
      caskoUsbSettings(std::make_unique<CaskoUsbSettings>(audioSetupIsOpen, "Casko USB",
                                                          createArtworkDrawable("device-casko.svg"))),
      feldoSettings(std::make_unique<CaskoUsbSettings>(audioSetupIsOpen, "Feldo 5th Gen",
                                                       createArtworkDrawable("device-feldo.svg"))),
      cambrelSettings(std::make_unique<CambrelSettings>(s, p41, p42, settings)),
      contentBackground(std::make_unique<FillComponent>(paletteColour(32), 0, 3.0f))
{
    // Opaque means the parent is not drawn behind this component, so paint must cover the whole
    // area. Its opening fillAll does that, provided palette colour 32 has no transparency.
    setOpaque(true);
    // The streaming console's custom mixes live beside the settings file.
    bravixSettings->customMixesFolder = settings.folder;

    const auto regular14 = makeAppFont(0, 1.0f).withPointHeight(14.0f);
    pageContent.addAndMakeVisible(*contentBackground);
    pageContent.addAndMakeVisible(*firmwareBox);
    firmwareLabel.setFont(makeAppFont(1, 1.0f).withPointHeight(14.0f));
    firmwareLabel.setJustificationType(juce::Justification::right);
    pageContent.addAndMakeVisible(firmwareLabel);
    versionLabel.setFont(regular14);
    versionLabel.setJustificationType(juce::Justification::left);
    // Kept out of the accessibility tree because OnTargetChanged puts the version text into
    // firmwareLabel's description.
    versionLabel.setAccessible(false);
    pageContent.addAndMakeVisible(versionLabel);
    upToDateLabel.setFont(regular14);
    upToDateLabel.setJustificationType(juce::Justification::left);
    pageContent.addChildComponent(upToDateLabel);
    updateAvailableLabel.setFont(regular14);
    pageContent.addAndMakeVisible(updateAvailableLabel);
    updateNowButton.setComponentID("regularFontStyle");
    updateNowButton.onClick = [this] { firmwareUpdateRequest(); };
    pageContent.addAndMakeVisible(updateNowButton);

    // These pages scroll with the content and start hidden; OnTargetChanged shows the one that
    // fits the device type.
    for (juce::Component* page : std::initializer_list<juce::Component*> {
             quilloSettings.get(), optrelSettings.get(), orvinSettings.get(), lumoSettings.get(),
             dovraSettings.get(), fennikSettings.get(), skarnSettings.get() })
        pageContent.addChildComponent(page);
    // A height change in either of these two pages while shown moves the firmware box, so
    // componentMovedOrResized has to hear of it.
    fennikSettings->addComponentListener(this);
    skarnSettings->addComponentListener(this);

    // These sit directly on this component, outside the scrolled content. They are added before
    // the viewport and so lie beneath it: the full-area pages are only uncovered when the viewport
    // is hidden, while the button and pairing panels stay in the header strip above it.
    for (juce::Component* page : std::initializer_list<juce::Component*> {
             bravixSettings.get(), caskoUsbSettings.get(), feldoSettings.get(), cambrelSettings.get(),
             &saveToMicrophoneButton, txPairing1.get(), txPairing2.get() })
        addChildComponent(page);
    // The button goes off before the request is raised, so a settingsChanged arriving during the
    // save can still turn it on again.
    saveToMicrophoneButton.onClick = [this] {
        saveToMicrophoneButton.setEnabled(false);
        orvinSettings->saveRequested();
    };

    // False leaves ownership with this class: pageContent is a member, and the viewport must not
    // delete it.
    pageViewport.setViewedComponent(&pageContent, false);
    pageViewport.setScrollBarsShown(true, false, false, false);
    pageViewport.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::nonHover);
    addAndMakeVisible(pageViewport);

    // Connecting does not run the handlers, so nothing is bound until `target` is first assigned.
    connections.emplace_back(target.changing.connect([this](UID uid) { OnTargetAboutToChange(uid); }));
    connections.emplace_back(target.changed.connect([this](UID uid) { OnTargetChanged(uid); }));
    connections.emplace_back(orvinSettings->settingsChanged.connect([this] { EnableSaveButton(); }));

    lookAndFeelChanged();
}

SettingsPage::~SettingsPage()
{
    // Must come before the connections are cleared: OnTargetChanged still runs here and gives each
    // target-bound page the no-device UID while the session and the pages are alive.
    target.set(BaseSessionInfo::noDevice);
    // The pages are destroyed after this body, as members, so they must stop reporting to this
    // listener now.
    skarnSettings->removeComponentListener(this);
    fennikSettings->removeComponentListener(this);
    nameConnection.disconnect();
    connections.clear();
}

void SettingsPage::OnTargetAboutToChange(UID)
{
    // Cuts the old device's name signal before the value changes; otherwise a rename there could
    // overwrite the new device's header.
    nameConnection.disconnect();
}

void SettingsPage::OnTargetChanged(UID uid)
{
    UpdateRoleBadge();

    auto& record = session.FindDevice(uid).info;
    // A record carrying the no-device UID stands for a device the session does not know. Its
    // version then counts as 0.0.0 and its name is not followed.
    const bool known = record.uid != BaseSessionInfo::noDevice;
    const int currentMajor = known ? record.firmwareVersion.major : 0;
    const int currentMinor = known ? record.firmwareVersion.minor : 0;
    const int currentPatch = known ? record.firmwareVersion.patch : 0;

    // Keeps its default value when the transport has no entry for this device, as the product id
    // needed for the lookup comes from there.
    FirmwareVersion available;
    if (const auto info = hidDevices.GetDeviceInfo((int) uid.id))
        available = firmwareData.GetAvailableVersion(info->productId);

    setHostLabelQuietly(versionLabel, juce::translate("Version") + " "
                                     + formatVersion(currentMajor, currentMinor, currentPatch));
    setHostLabelQuietly(updateAvailableLabel,
                   juce::translate("Update available") + " (Version " + formatVersion(available) + ")");
    // Equality counts as up to date, and so does a device newer than the published version: 2.0.0
    // (131072) against 1.255.255 (131071) offers no update.
    const bool upToDate = hostPackedVersion(currentMajor, currentMinor, currentPatch)
                          >= hostPackedVersion(available.major, available.minor, available.patch);
    upToDateLabel.setVisible(upToDate);
    updateAvailableLabel.setVisible(! upToDate);
    updateNowButton.setVisible(! upToDate);
    firmwareLabel.setDescription(firmwareLabel.getText() + " " + versionLabel.getText() + " "
                                 + (upToDate ? upToDateLabel.getText() : updateAvailableLabel.getText()));

    if (known)
    {
        nameConnection.disconnect();
        nameConnection = record.name.changed.connect([this](const juce::String& name) { OnDeviceNameChanged(name); });
        // The signal reports later renames only, so the present name is applied by hand once.
        OnDeviceNameChanged(record.name.get());
    }

    const auto type = uid.type;
    // Generic because the page classes differ; each needs only setVisible and a `target` property.
    // Use it for every page that has a target, since setVisible alone would leave a hidden page
    // bound to the former device.
    const auto show = [&uid](auto& page, bool visible) {
        page.setVisible(visible);
        page.target.set(visible ? uid : BaseSessionInfo::noDevice);
    };
    show(*quilloSettings, type == 21);
    show(*optrelSettings, type == 22);
    saveToMicrophoneButton.setVisible(type == 24);
    // Each assignment starts with saving off, even for the same device; orvinSettings'
    // settingsChanged turns it on.
    saveToMicrophoneButton.setEnabled(false);
    show(*orvinSettings, type == 24);
    show(*lumoSettings, hostTypeIsOneOf(type, { 5, 6 }));
    show(*dovraSettings, hostTypeIsOneOf(type, { 7, 8 }));
    // Covers 10 to 14 without gaps, receivers and transmitters alike, while the pairing panels
    // below take only 10 and 13 from this range.
    show(*skarnSettings, type >= 10 && type <= 14);
    show(*fennikSettings, type == 15);
    // Types 7 and 15 get the panels unconditionally, 10 and 13 only while no charge case is
    // present. The short circuit means wireless info is requested for 10 and 13 alone. The case
    // state is read once here, so a later change shows only after the next assignment of `target`.
    const bool pairing = hostTypeIsOneOf(type, { 7, 15 })
                         || (hostTypeIsOneOf(type, { 10, 13 }) && ! session.GetWirelessInfo(uid).chargeCasePresent.get());
    show(*txPairing1, pairing);
    show(*txPairing2, pairing);
    bravixSettings->setVisible(BaseSessionInfo::isConsole(type));
    // The console page has no target set here; it learns from this flag, written after the
    // visibility it copies.
    bravixSettings->isShown.set(bravixSettings->isVisible());
    caskoUsbSettings->setVisible(type == 27);
    feldoSettings->setVisible(type == 28);
    show(*cambrelSettings, type == 29);

    // The viewport lies above the full-area pages and would hide their part below the header, so
    // it goes away for these types.
    pageViewport.setVisible(! hostTypeIsOneOf(type, { 1, 2, 3, 27, 28, 29 }));

    // Changing visibility does not lay anything out by itself, yet the firmware box sits below
    // whichever page is now visible.
    resized();
    repaint();
}

void SettingsPage::OnDeviceNameChanged(juce::String name)
{
    // The type comes from `target`, so this must run only once the property holds the new device.
    const auto type = target.get().type;
    deviceName = deviceShownName(name, (std::uint32_t) type);
    setDescription(juce::translate("Settings") + " " + deviceName + " " + deviceRoleLetter((std::uint32_t) type));
    setHostLabelQuietly(upToDateLabel, juce::translate("DEVICE_UP_TO_DATE").replace("<WHAT>", deviceName));
    repaint();
}

void SettingsPage::UpdateRoleBadge()
{
    // Takes the type from the session's record and not from `target`, so the badge follows what
    // the session knows.
    const auto type = session.FindDevice(target.get()).info.uid.type;
    const auto letters = badgeLettersOfType(type);
    std::unique_ptr<juce::Drawable> badge;
    if (letters.isNotEmpty())
    {
        badge = badgeOfSvg(letters == "TX" ? transmitterBadgeSvg : receiverBadgeSvg);
        // Recolouring replaces black only and would find none in a badge already recoloured, which
        // is why each call parses the SVG afresh.
        if (badge != nullptr)
            badge->replaceColour(juce::Colours::black, paletteColour(6));
    }
    roleBadge = std::move(badge);
}

void SettingsPage::EnableSaveButton()
{
    saveToMicrophoneButton.setEnabled(true);
}

void SettingsPage::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    for (juce::Component* page : std::initializer_list<juce::Component*> {
             bravixSettings.get(), caskoUsbSettings.get(), feldoSettings.get(), cambrelSettings.get() })
        page->setBounds(0, 0, w, h);

    int y = 0;
    // The types choosing these pages do not overlap, so at most one is visible and y ends as its
    // height, or 0 with none. The page keeps its own height and only gets the width.
    for (juce::Component* page : std::initializer_list<juce::Component*> {
             quilloSettings.get(), optrelSettings.get(), lumoSettings.get(), dovraSettings.get(),
             skarnSettings.get(), fennikSettings.get(), orvinSettings.get() })
        if (page->isVisible())
        {
            page->setBounds(0, y, w, page->getHeight());
            y += page->getHeight();
        }

    // With a page 300 high the box spans 307 to 371, and the content below ends at 378, leaving 7
    // on either side.
    firmwareBox->setBounds(0, y + 7, w, 64);

    const int row = y + 20;
    // `a` is the width still free. Each column takes the smaller of its wish and `a`, so no width
    // turns negative in a narrow window.
    int a = std::max(w, 0);
    int x = 0;
    const int labelWidth = std::min(a, 192);
    firmwareLabel.setBounds(x, row, labelWidth, 19);
    x += labelWidth;
    a -= labelWidth;
    const int gap = std::min(a, 13);
    x += gap;
    a -= gap;
    const int c = std::min(a, 325);
    const int x0 = x;
    versionLabel.setBounds(x0, row, c, 19);
    upToDateLabel.setBounds(x0, y + 39, c, 19);
    updateAvailableLabel.setBounds(x0, y + 39, c, 19);
    a -= c;
    // The button keeps its 123 width and is centred on the slot left for it. At w = 800 the slot
    // is full and it starts at 530; at w = 600 only 70 remain, so it moves left by 53 / 2 = 26, to
    // 504.
    const int slot = std::min(a, 123);
    updateNowButton.setBounds(x0 + c - (123 - slot) / 2, y + 25, 123, 28);

    // Header strip height; the panels end exactly where the viewport starts. At w = 800 the first
    // panel spans 471 to 679 and the second gets the remaining 121.
    const int s = std::min(h, 90);
    const int firstX = std::min(w, 471);
    const int firstWidth = std::min(w - firstX, 208);
    txPairing1->setBounds(firstX, 0, firstWidth, s);
    const int secondX = firstX + firstWidth;
    txPairing2->setBounds(secondX, 0, std::min(w - secondX, 208), s);

    // Wider than the page by the scrollbar, so content of full width w still fits when the bar
    // appears; the bar itself falls beyond the right edge.
    pageViewport.setBounds(0, s, std::max(w + pageViewport.getScrollBarThickness(), 0), h - s);
    // At least as high as the viewport, so the background fills it under a short page. Placing the
    // content at 0, 0 also returns the scroll position to the top on every layout.
    pageContent.setBounds(0, 0, w, std::max(h - s, y + 78));
    contentBackground->setBounds(pageContent.getLocalBounds());

    const int bw = saveToMicrophoneButton.getBestWidthForHeight(27);
    saveToMicrophoneButton.setBounds(w - bw - 10, 10, bw, 27);
}

void SettingsPage::componentMovedOrResized(juce::Component& component, bool, bool wasResized)
{
    // resized sets these pages' width itself and so can re-enter here; the nested pass finds the
    // bounds already set, and the recursion ends. Pure moves are ignored.
    if (wasResized && (&component == skarnSettings.get() || &component == fennikSettings.get()))
        resized();
}

void SettingsPage::paint(juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll(paletteColour(32));
    g.setColour(paletteColour(6));

    const auto titleFont = makeAppFont(1, 1.0f).withPointHeight(28.0f);
    // Title and name share this height, so both lie in the same band from y = 24.
    const int H = (int) titleFont.getHeight();
    const auto title = juce::translate("Settings") + " |";
    const int tw = std::max(0, std::min((int) std::ceil(titleFont.getStringWidthFloat(title)), w - 64));
    g.setFont(titleFont);
    g.drawText(title, 32, 24, tw, H, juce::Justification::left, true);

    int remaining = std::max(0, w - 64 - tw);
    const int gap = std::min(remaining, 8);
    remaining -= gap;
    int x = 32 + tw + gap;

    const auto nameFont = makeAppFont(0, 1.0f).withPointHeight(28.0f);
    // The name must end 61 before the first pairing panel, or before the right margin when no
    // panel shows; the 10 gap and the 41 badge fit in that. With the panel at 471 the limit is
    // 410, so a name starting at 190 and 300 wide is cut to 220.
    const int limit = (txPairing1->isVisible() ? txPairing1->getX() : w - 32) - 61;
    int nameWidth = (int) std::ceil(nameFont.getStringWidthFloat(deviceName));
    const bool shortened = x + nameWidth > limit;
    if (shortened)
        nameWidth = std::max(0, limit - x);
    nameWidth = std::min(nameWidth, remaining);
    g.setFont(nameFont);
    g.drawText(deviceName, x, 24, nameWidth, H, juce::Justification::left, true);
    x += nameWidth;
    remaining -= nameWidth;
    // A shortened name already reaches the limit, so the badge follows it without the gap.
    if (! shortened)
    {
        const int gap2 = std::min(remaining, 10);
        x += gap2;
        remaining -= gap2;
    }

    if (roleBadge != nullptr)
    {
        // With less than 41 left, the box moves left by half the shortfall, as the update button
        // does in resized. Vertically it is centred on the text line, then lowered by 2.
        const juce::Rectangle<float> box((float) (x - (41 - std::min(remaining, 41)) / 2),
                                         (float) (26 + (H - 25) / 2), 41.0f, 25.0f);
        roleBadge->drawWithin(g, box, juce::RectanglePlacement::centred, 1.0f);
    }
}

void SettingsPage::lookAndFeelChanged()
{
    // These components and the badge hold copies of palette colours, so they must be set again
    // when the look changes; paint reads the palette itself.
    firmwareBox->colour.set(paletteColour(14));
    for (auto* label : { &firmwareLabel, &versionLabel, &upToDateLabel })
        label->setColour(juce::Label::textColourId, paletteColour(64));
    updateAvailableLabel.setColour(juce::Label::textColourId, paletteColour(25));
    contentBackground->colour.set(paletteColour(32));
    UpdateRoleBadge();
}
