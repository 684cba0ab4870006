/*
 * Hosts the pages of the currently selected console and decides which one is visible. When the
 * current device changes, the old pages are dropped, the product id selects a model, and that
 * model's home, audio setup and pads pages are built and wired together. From then on a change of
 * the mode property or of isShown goes through OnUIModeChanged, which sets page visibility in one
 * place. The configuration panels and the lockout overlays are made once and outlive device
 * changes; the overlays follow recording and show-control properties and are kept in front of the
 * pages.
 */
#include "ui/console/BravixSettings.h"

#include "library/ApplicationSettings.h"
#include "session/TessivSession.h"
#include "transport/HidDevices.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/ConsoleSvg.h"
#include "ui/console/audio_setup/AudioSetupPanel.h"
#include "ui/console/config/DeviceConfigPanel.h"
#include "ui/console/pads/BackChannelPage.h"
#include "ui/console/pads/CustomizePadsPage.h"
#include "ui/console/vocalo/PresentationSelector.h"
#include "ui/console/vocalo/VocaloAudioSetup.h"
#include "ui/console/vocalo/VocaloDeviceSettings.h"
#include "ui/console/vocalo/VocaloQuickSetup.h"
#include "ui/kit/DeviceConfigButton.h"
#include "ui/kit/LockoutOverlays.h"

#include <initializer_list>

namespace {

using UID = BaseSessionInfo::UID;

// Input-effects buttons of the pads' effects page: the icon's drawn size and the size given
// to the button.
struct InputEffectsIcon
{
    // The first pair sizes the SVG that is generated; the second pair is passed on to
    // InitEffectTypeButton.
    int width, height, iconWidth, iconHeight;
};
// The table's four entries are the upper limit for the count given to AddInputEffectsButtons.
const InputEffectsIcon inputEffectsIcons[] = { { 27, 20, 26, 19 }, { 31, 21, 30, 20 }, { 30, 21, 30, 20 },
                                               { 31, 20, 30, 19 } };

// The input-effects icon: a microphone with sparks, drawn at its nominal size. (Its text is
// parsed once: every switch to a console builds its buttons again.)
std::unique_ptr<juce::Drawable> inputEffectsIcon(int width, int height)
{
    // The shapes are derived from the size. For 27 x 20 the capsule is at x 27 / 2 - 3 = 10 with
    // height 12, and the right-hand spark runs from (25, 3) to (21, 6).
    const auto w = juce::String(width), h = juce::String(height);
    const auto svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 "
                     + w + " " + h + "\"><rect x=\"" + juce::String(width / 2 - 3) + "\" y=\"1\" width=\"6\" height=\""
                     + juce::String(height - 8) + "\" rx=\"3\" fill=\"#ffffff\"/><path d=\"M2 3L6 6M" + juce::String(width - 2)
                     + " 3L" + juce::String(width - 6) + " 6\" stroke=\"#ffffff\" stroke-width=\"1.5\"/></svg>";
    return consoleSvg(svg.toRawUTF8());
}

// The same device: both halves of the UID.
bool sameDevice(UID a, UID b)
{
    return a.id == b.id && a.type == b.type;
}

// Does nothing for a page that was not built for this model, or for one that has a different
// parent.
template <typename Page>
void removeIfChild(juce::Component& parent, const std::unique_ptr<Page>& page)
{
    if (page != nullptr && page->getParentComponent() == &parent)
        parent.removeChildComponent(page.get());
}

} // namespace

// Maps a product id to the page set it needs. OnCurrentDeviceChanged uses it to choose what to
// build and OnUIModeChanged to choose what to show, so a new id added here takes effect in both.
// An id that is not listed gets no pages.
BravixSettings::Model BravixSettings::ModelOfProduct(unsigned short id)
{
    switch (id)
    {
        case 0x30: case 0x37: case 0x72: case 0x78: return Model::large;
        case 0x4F: case 0x50: case 0x73: case 0x79: return Model::compact;
        case 0x38: case 0x55: return Model::streaming;
        default: return Model::none;
    }
}

bool BravixSettings::IsLegacyStreamingFirmware(int major, int minor, int patch)
{
    // Packs the version into one number so that a single comparison orders it. The limit is 1 *
    // 65536 + 1 * 256 + 5, so 1.1.4 (65796) is legacy and 1.1.5 (65797) is not. The order holds
    // only while minor and patch stay below 256.
    return major * 65536 + minor * 256 + patch < 65797;
}

// Creates one button per input and hands it to the effects page. The count must not exceed the
// icon table; the callers here pass 4 or 2.
void BravixSettings::AddInputEffectsButtons(PadsFXPage& effects, int count, const juce::String& inputWord,
                                            const juce::String& effectsWord)
{
    for (int i = 0; i < count; ++i)
    {
        const auto& icon = inputEffectsIcons[i];
        auto button = std::make_unique<DeviceConfigButton>();
        // The caption counts from 1 while the table index counts from 0, so entry 0 becomes input
        // 1.
        PadsFXPage::InitEffectTypeButton(effects, *button, inputEffectsIcon(icon.width, icon.height),
                                         inputWord + " " + juce::String(i + 1) + " " + effectsWord, false, icon.iconWidth,
                                         icon.iconHeight);
        // release() gives up this function's ownership, so from here the button belongs to the
        // page's inputButtons.
        effects.inputButtons.add(button.release());
    }
    for (auto* button : effects.inputButtons)
        button->setVisible(true);
}

// Creates only what is independent of the console model: two configuration panels and four
// lockouts. The home, audio setup and pads pages come from OnCurrentDeviceChanged, which the body
// calls once after everything it uses is in place.
BravixSettings::BravixSettings(
    sigslot::signal_st<>& backSignal, sigslot::signal_st<int>& setupSignal, SyncMultiClient& treeClient,
    juce::AudioFormatManager& formats, Property_Base<BravixUIMode>& mode, SvSyncTypes::Brightness& brightness,
    SvSyncTypes::SoundPads& pads, SvSyncTypes::CurrentShow& show, SvSyncTypes::SoundPadsRecorder& padRecorderView,
    TessivSession& s, Property_Base<UID>& current, HidDevices& hid, PadAssigner& assigner,
    BravixNetworkData& networkData, SvSyncTypes::MiscSystem& system, SvSyncTypes::StorageVolumes& volumes,
    SvSyncTypes::Output& outputView, SvSyncTypes::MasterChannel<false>& masterChannel,
    SvSyncTypes::Recorder& recorderView, sigslot::signal_st<>& leaveTransfer, Property_Base<int>& padInt,
    Property_Base<EffectType>& effect, FilePlayer& player, Property_Base<bool>& accessible,
    Property_Base<std::pair<UID, bool>>& deviceFlag, Property_Base<ConfigTabType>& configTab,
    Property_Base<ConfigButtonType>& configButton, SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>& mixes,
    sigslot::signal_st<bool>& pads2, Property_Base<MixType>& mixType, sigslot::signal_st<bool>& resetDevice,
    sigslot::signal_st<bool>& deviceInfo, SyncProperty<int>& bank, sigslot::signal_st<bool>& lockoutSignal,
    Property_Base<juce::String>& appString)
    : uiMode(mode), audioSetupSignal(setupSignal), client(treeClient), accessibleProperty(accessible),
      hidDevices(hid), showControl(treeClient), recordingLockoutSignal(lockoutSignal), streamMixes(mixes),
      currentShow(show), storageVolumes(volumes), output(outputView), padsSignal(pads2),
      deviceConfigPanel(std::make_unique<DeviceConfigPanel>(configTab, configButton, brightness, treeClient,
                                                            networkData, outputView, masterChannel, system, accessible,
                                                            current, hid, deviceFlag, mixType, resetDevice)),
      vocaloDeviceSettings(std::make_unique<VocaloDeviceSettings>(resetDevice, deviceInfo, brightness, accessible)),
      recordingLockout(std::make_unique<LockoutOverlays>(0)), showImportLockout(std::make_unique<LockoutOverlays>(1)),
      showExportLockout(std::make_unique<LockoutOverlays>(2)),
      showCreationLockout(std::make_unique<LockoutOverlays>(3)), session(s), currentDevice(current),
      miscSystem(system), recorder(recorderView), padRecorder(padRecorderView), leaveTransferSignal(leaveTransfer),
      soundPads(pads), padIntegerProperty(padInt), formatManager(formats), padAssigner(assigner), effectType(effect),
      filePlayer(player), padSyncInt(bank), appStringProperty(appString)
{
    // Must be set before OnCurrentDeviceChanged runs below, because building a streaming console's
    // audio page reads this folder.
    customMixesFolder = ApplicationSettings::defaultFolder();
    // Holds because paint() fills the whole area with opaque colours; a translucent background
    // would break this promise to JUCE.
    setOpaque(true);

    // Each registration here has its counterpart in the destructor, and the two lists must change
    // together.
    miscSystem.transferModeType.addListener(this);
    recorder.recordState.addListener(this);
    padRecorder.padRecordState.addListener(this);
    showControl.showControlImport.addListener(this);
    showControl.showControlLockoutTessiv.addListener(this);

    // Added without being made visible. OnUIModeChanged later shows the configuration panels, and
    // the property callbacks show the lockouts.
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             deviceConfigPanel.get(), vocaloDeviceSettings.get(), recordingLockout.get(), showImportLockout.get(),
             showExportLockout.get(), showCreationLockout.get() })
        addChildComponent(child);

    currentDeviceConnection = currentDevice.changed.connect([this](UID uid) { OnCurrentDeviceChanged(uid); });
    // The connection reports later changes only, so a device that is already current is handled by
    // this direct call.
    OnCurrentDeviceChanged(currentDevice.get());

    // Kept, unlike a connection that lasts as long as the signal: the signal can outlive the page.
    backConnection = backSignal.connect([this] { OnBack(); });
}

BravixSettings::~BravixSettings()
{
    // These two go first because their handlers would build pages or use the panels that are about
    // to be deleted.
    backConnection.disconnect();
    currentDeviceConnection.disconnect();

    // Nothing the console sends may reach the page once its children start to go.
    miscSystem.transferModeType.removeListener(this);
    recorder.recordState.removeListener(this);
    padRecorder.padRecordState.removeListener(this);
    showControl.showControlImport.removeListener(this);
    showControl.showControlLockoutTessiv.removeListener(this);

    consoleConnectedConnection.disconnect();
    isShownConnection.disconnect();
    uiModeConnection.disconnect();

    showCreationLockout.reset();
    showExportLockout.reset();
    showImportLockout.reset();
    recordingLockout.reset();
    vocaloDeviceSettings.reset();
    deviceConfigPanel.reset();
    padsPage.reset();
    vocaloAudioSetupPage.reset();
    audioSetupPage.reset();
    homePage.reset();
}

void BravixSettings::paint(juce::Graphics& g)
{
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff212121), 0.0f, juce::Colour(0xff000000),
                                                     (float) getHeight()));
    g.fillAll();
}

// The children all get the full area and lie on top of one another; visibility decides which is
// seen. Pages that the current model lacks are null and skipped.
void BravixSettings::resized()
{
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             homePage.get(), audioSetupPage.get(), vocaloAudioSetupPage.get(), padsPage.get(),
             deviceConfigPanel.get(), vocaloDeviceSettings.get(), recordingLockout.get(), showImportLockout.get(),
             showExportLockout.get(), showCreationLockout.get() })
        if (child != nullptr)
            child->setBounds(getLocalBounds());
}

void BravixSettings::valueChanged(SyncPropertyBase<int>& property)
{
    // One callback serves several int properties, told apart by address. Either recording state
    // leads to the same recalculation, because the lockout depends on both together.
    if (&property == &recorder.recordState || &property == &padRecorder.padRecordState)
        UpdateRecordingLockout();
    else if (&property == &showControl.showControlImport)
        showImportLockout->show(property.get() >= 0);
}

void BravixSettings::valueChanged(SyncPropertyBase<TransferModeType>&)
{
}

void BravixSettings::valueChanged(SyncPropertyBase<bool>& property)
{
    if (&property == &showControl.showControlLockoutTessiv)
        showExportLockout->show(property.get());
}

// Combines both recorders into one overlay: recordState 1 or 2, or a pad state other than 0, turns
// it on. With recordState 0 and a pad state of 1 it is shown; it goes only when neither condition
// holds.
void BravixSettings::UpdateRecordingLockout()
{
    const int recordState = recorder.recordState.get();
    const bool on = recordState == 1 || recordState == 2 || padRecorder.padRecordState.get() != 0;
    recordingLockout->show(on);
    // Sent on each update while the lockout is on, not just when it first appears. Nothing is sent
    // when it goes off.
    if (on)
        recordingLockoutSignal(false);
}

// Clears what belongs to the previous console; the configuration panels and lockouts stay.
// Afterwards the page pointers are null, which the other methods test for.
void BravixSettings::DropPages()
{
    // The handlers of these connections act on the pages, so they are cut before the pages go.
    consoleConnectedConnection.disconnect();
    isShownConnection.disconnect();
    uiModeConnection.disconnect();

    removeIfChild(*this, homePage);
    removeIfChild(*this, audioSetupPage);
    removeIfChild(*this, vocaloAudioSetupPage);
    removeIfChild(*this, padsPage);
    homePage.reset();
    audioSetupPage.reset();
    vocaloAudioSetupPage.reset();
    padsPage.reset();
}

// Rebuilds the page set for the given device. The order matters: drop the old pages, record the
// product, build, add the pages as children, and only then connect the mode signals and apply the
// current mode.
void BravixSettings::OnCurrentDeviceChanged(UID uid)
{
    DropPages();

    const auto info = hidDevices.GetDeviceInfo((int) uid.id);
    if (! info.has_value())
    {
        // No console's configuration stays up for a device that has none.
        deviceConfigPanel->setVisible(false);
        // The panel's own flag is lowered along with its visibility. The return that follows
        // leaves the mode signals unconnected, since DropPages cut them, so mode changes have no
        // effect here until a device with known info becomes current.
        deviceConfigPanel->panelShown.set(false);
        vocaloDeviceSettings->setVisible(false);
        return;
    }
    // Stored before building because OnUIModeChanged reads the model back from this property, both
    // at the end of this method and on each later mode change.
    productId.set(info->productId);

    switch (ModelOfProduct(productId.get()))
    {
        case Model::large: BuildBravixTamlo(Model::large); break;
        case Model::compact: BuildBravixTamlo(Model::compact); break;
        case Model::streaming:
            // Only the streaming console looks at the firmware version; it selects between two
            // kinds of pads page and pad grid.
            BuildVocalo(IsLegacyStreamingFirmware(info->version.major, info->version.minor, info->version.patch));
            break;
        // No pages are built, but the steps below still run, and OnUIModeChanged then keeps both
        // configuration panels hidden.
        case Model::none: break;
    }

    // New children go on top of existing ones, which is why the lockouts are brought forward again
    // afterwards. The pages stay hidden until the mode is applied at the end.
    for (juce::Component* page : std::initializer_list<juce::Component*> {
             homePage.get(), audioSetupPage.get(), vocaloAudioSetupPage.get(), padsPage.get() })
        if (page != nullptr)
            addChildComponent(page);
    // The lockouts stay above the pages.
    for (auto* lockout : { recordingLockout.get(), showImportLockout.get(), showExportLockout.get(),
                           showCreationLockout.get() })
        lockout->toFront(false);

    // Goes through all active devices, so that selecting one console also switches commsActive off
    // for the others.
    for (const UID active : session.GetActiveDeviceUids())
    {
        auto& link = session.FindDevice(active).info.consoleCommon;
        // The match needs both halves of the UID, so a device with the same id but another type
        // does not count as chosen.
        const bool chosen = sameDevice(active, uid);
        link.commsActive.set(chosen);
        if (chosen)
        {
            consoleConnectedConnection.disconnect();
            consoleConnectedConnection
                = link.fullSync.changed.connect([this](bool connected) { OnConsoleConnectedChanged(connected); });
            // If the console is already in sync, no change may follow to trigger the handler, so
            // the recording lockout is brought up to date now.
            if (link.fullSync.get())
                UpdateRecordingLockout();
        }
    }

    // Connected only once the pages exist. Both signals end in the same method, which always works
    // from the mode, so a change of isShown simply reapplies it.
    isShownConnection = isShown.changed.connect([this](bool) { OnUIModeChanged(uiMode.get()); });
    uiModeConnection = uiMode.changed.connect([this](BravixUIMode m) { OnUIModeChanged(m); });
    OnUIModeChanged(uiMode.get());
    // The new pages have no bounds yet, and this component's size has not changed, so the layout
    // is run by hand.
    resized();
}

// Builds the pages for the large and the compact console, which share one structure and differ in
// their classes and pad counts. Any model other than large is treated as compact, so callers must
// pass only these two.
void BravixSettings::BuildBravixTamlo(Model model)
{
    const bool large = model == Model::large;
    const juce::String name = large ? "Bravix" : "Tamlo";

    homePage = std::make_unique<BravixHomePanelBravixTamlo>(uiMode, currentShow, showControl, miscSystem,
                                                            storageVolumes, accessibleProperty);

    if (large)
        audioSetupPage = std::make_unique<AudioSetupPanelBravix>(client, accessibleProperty, output);
    else
        audioSetupPage = std::make_unique<AudioSetupPanelTamlo>(client, accessibleProperty, output);
    // Adds strips with index 0 to 8.
    for (int index = 0; index < 9; ++index)
        audioSetupPage->AddStrip(index, audioSetupSignal);
    // Kinds 4, 5 and 6 are left out, so 13 sources are added: 0 to 3 and 7 to 15.
    for (int kind = 0; kind < 16; ++kind)
        if (kind < 4 || kind > 6)
            audioSetupPage->AddSource(InputSourceType(kind));

    // The pad counts given to the grid below follow from this and the eight banks: 8 * 8 = 64 for
    // large and 6 * 8 = 48 for compact. They are written out there, so a change here must be
    // carried over.
    const int perBank = large ? 8 : 6;
    if (large)
        padsPage = std::make_unique<CustomizePadsPageBravix>(
            soundPads, padIntegerProperty, formatManager, session, currentDevice, hidDevices, padAssigner, effectType,
            client, accessibleProperty, miscSystem, padsSignal, padSyncInt, perBank, false);
    else
        padsPage = std::make_unique<CustomizePadsPageTamlo>(
            soundPads, padIntegerProperty, formatManager, session, currentDevice, hidDevices, padAssigner, effectType,
            client, accessibleProperty, miscSystem, padsSignal, padSyncInt, perBank, false);
    auto& page = *padsPage;

    // The spoken description and the visible message are separate texts with the same content;
    // only the visible one has a line break.
    page.modeOverlay->continueButton.setDescription("Continue: Your " + name + " will be placed into Transfer Mode.");
    page.modeOverlay->message = juce::String("Your") + " " + name + " " + "will be\n placed into Transfer Mode";

    // Eight banks on both: the grid reaches banks 0 to 7.
    const int bankCount = 8;
    std::unique_ptr<PadBankPanel> grid;
    if (large)
        grid = std::make_unique<PadBankPanelBravix>(soundPads, padIntegerProperty, page.clearDialog->showSignal,
                                                    padSyncInt, session, currentDevice, formatManager,
                                                    page.soundDropped, page.padViewsFlag, page.importingPad,
                                                    miscSystem, page.modeOverlay->showSignal, 64, 8, bankCount);
    else
        grid = std::make_unique<PadBankPanelTamlo>(soundPads, padIntegerProperty, page.clearDialog->showSignal,
                                                   padSyncInt, session, currentDevice, formatManager,
                                                   page.soundDropped, page.padViewsFlag, page.importingPad, miscSystem,
                                                   page.modeOverlay->showSignal, 48, 6, bankCount);
    // Taken before the move, because the local pointer is null once the page owns the grid.
    auto& gridRef = *grid;
    page.SetBankPanel(std::move(grid));
    // Drops whatever connection the page already held before clicks from this grid are routed to
    // it. The lambda captures the page by reference, and the connection is stored in that same
    // page.
    page.variantConnection.disconnect();
    page.variantConnection = gridRef.padClicked.connect([&page](int pad) { page.OnPadClicked(pad); });

    std::unique_ptr<PadsFXPage> effects;
    if (large)
        effects = std::make_unique<PadsFXPageBravix>(soundPads, padIntegerProperty, effectType, client);
    else
        effects = std::make_unique<PadsFXPageTamlo>(soundPads, padIntegerProperty, effectType, client);
    // The large console gets four input-effects buttons and the compact one two, from the start of
    // the icon table.
    AddInputEffectsButtons(*effects, large ? 4 : 2, inputWord, effectsWord);
    page.SetFXPage(std::move(effects));

    std::unique_ptr<PadsMixerPageBravixTamlo> mixer;
    if (large)
        mixer = std::make_unique<PadsMixerPageBravix>(soundPads, padIntegerProperty, formatManager, session,
                                                      currentDevice, padAssigner, page.importingPad, filePlayer,
                                                      leavePadsSignal, client);
    else
        mixer = std::make_unique<PadsMixerPageTamlo>(soundPads, padIntegerProperty, formatManager, session,
                                                     currentDevice, padAssigner, page.importingPad, filePlayer,
                                                     leavePadsSignal, client);

    std::unique_ptr<BackChannelPage> backChannel;
    if (large)
        backChannel = std::make_unique<BackChannelPageBravix>(soundPads, padIntegerProperty);
    else
        backChannel = std::make_unique<BackChannelPageTamlo>(soundPads, padIntegerProperty);
    // The back-channel page goes into the mixer first, since the next line moves the mixer away
    // and leaves the local pointer null.
    mixer->SetBackChannelPage(std::move(backChannel));
    page.SetMixerPage(std::move(mixer));
}

// Builds the streaming console's pages. The legacy flag affects only the pads page class, the pad
// grid and whether the presentation selector is made visible here; the home, audio, effects and
// mixer pages are the same for both.
void BravixSettings::BuildVocalo(bool legacy)
{
    // Kept in a pointer of the concrete type because SetQuickSetupPage is not part of the base
    // class; after that it can move into homePage.
    auto home = std::make_unique<BravixHomePanelVocalo>(uiMode, currentShow, showControl, miscSystem, storageVolumes,
                                                        accessibleProperty);
    home->SetQuickSetupPage(std::make_unique<VocaloQuickSetup>(client, uiMode, padsSignal, miscSystem));
    homePage = std::move(home);

    vocaloAudioSetupPage = std::make_unique<VocaloAudioSetup>(client, audioSetupSignal, streamMixes,
                                                              accessibleProperty, appStringProperty,
                                                              customMixesFile(customMixesFolder));

    // The 4 is the number of pads per bank and must agree with the grids created below.
    if (legacy)
        padsPage = std::make_unique<CustomizePadsPageVocalo_Legacy>(
            soundPads, padIntegerProperty, formatManager, session, currentDevice, hidDevices, padAssigner, effectType,
            client, accessibleProperty, miscSystem, padsSignal, padSyncInt, 4, true);
    else
        padsPage = std::make_unique<CustomizePadsPageVocalo>(
            soundPads, padIntegerProperty, formatManager, session, currentDevice, hidDevices, padAssigner, effectType,
            client, accessibleProperty, miscSystem, padsSignal, padSyncInt, 4, true);
    auto& page = *padsPage;

    page.modeOverlay->continueButton.setDescription("Continue: Your Vocalo will be placed into Transfer Mode.");
    page.modeOverlay->message = juce::String("Your Vocalo") + " " + "will be\n placed into Transfer Mode";

    // Legacy: 8 pads in 2 banks of 4; current: 64 pads in 16 banks of 4.
    std::unique_ptr<PadBankPanel> grid;
    if (legacy)
        grid = std::make_unique<PadBankPanelVocalo_Legacy>(soundPads, padIntegerProperty, page.clearDialog->showSignal,
                                                           padSyncInt, session, currentDevice, formatManager,
                                                           page.soundDropped, page.padViewsFlag, page.importingPad,
                                                           miscSystem, page.modeOverlay->showSignal, 8, 4, 2);
    else
        grid = std::make_unique<PadBankPanelVocalo>(soundPads, padIntegerProperty, page.clearDialog->showSignal,
                                                    padSyncInt, session, currentDevice, formatManager,
                                                    page.soundDropped, page.padViewsFlag, page.importingPad,
                                                    miscSystem, page.modeOverlay->showSignal, 64, 4, 16);
    // Registers the raw pointer, which stays valid through the later move: moving a unique_ptr
    // changes the owner, not the object's address.
    miscSystem.presenterMode.addListener(grid.get());
    // Both variants are given a selector, but only the legacy grid adds it as a visible child
    // here.
    grid->SetPresentationSelector(std::make_unique<PresentationSelector>(miscSystem, padsSignal));
    if (legacy)
        grid->addAndMakeVisible(*grid->presentationSelector);
    auto& gridRef = *grid;
    page.SetBankPanel(std::move(grid));
    page.variantConnection.disconnect();
    page.variantConnection = gridRef.padClicked.connect([&page](int pad) { page.OnPadClicked(pad); });

    page.SetFXPage(std::make_unique<PadsFXPageVocalo>(soundPads, padIntegerProperty, effectType, client));
    page.SetMixerPage(std::make_unique<PadsMixerPageVocalo>(soundPads, padIntegerProperty, formatManager, session,
                                                            currentDevice, padAssigner, page.importingPad, filePlayer,
                                                            leavePadsSignal, client));

    miscSystem.presenterMode.addListener(&page);
    // Calling the handler directly makes the page take on the present value at once and not wait
    // for the next change.
    page.valueChanged(miscSystem.presenterMode);
}

// The one place where page visibility follows the mode. It can run with any of the pages missing.
// In BravixTransferRecordings mode none of the pages or panels handled here is visible.
void BravixSettings::OnUIModeChanged(BravixUIMode mode)
{
    // A clear dialog left open is closed on any mode change, so it does not reappear on returning
    // to the pads page.
    if (padsPage != nullptr)
        padsPage->clearDialog->showSignal(false);

    const auto model = ModelOfProduct(productId.get());
    const bool largeOrCompact = model == Model::large || model == Model::compact;
    const bool streaming = model == Model::streaming;

    if (homePage != nullptr)
        homePage->setVisible(mode == BravixMain);
    // No model check is needed here, because this page is built only for the large and compact
    // consoles.
    if (audioSetupPage != nullptr)
        audioSetupPage->setVisible(mode == BravixAudioSetup);
    if (vocaloAudioSetupPage != nullptr)
    {
        const bool shown = mode == BravixAudioSetup && streaming;
        vocaloAudioSetupPage->setVisible(shown);
        // The page gets an explicit flag besides its visibility, so its isShown property follows
        // mode changes too.
        vocaloAudioSetupPage->isShown.set(shown);
    }
    if (largeOrCompact && mode == BravixDeviceConfiguration)
    {
        // Both properties announce their present values again before the panel appears, although
        // neither has changed.
        deviceConfigPanel->currentTab.notify();
        deviceConfigPanel->currentButton.notify();
    }
    deviceConfigPanel->setVisible(mode == BravixDeviceConfiguration && largeOrCompact);
    // isVisible() returns the panel's own flag, set just above, regardless of whether its parents
    // are showing. Device configuration on a streaming console therefore gives false here, and
    // vocaloDeviceSettings is shown instead.
    deviceConfigPanel->panelShown.set(deviceConfigPanel->isVisible());
    vocaloDeviceSettings->setVisible(mode == BravixDeviceConfiguration && streaming);
    if (padsPage != nullptr)
        padsPage->setVisible(mode == BravixPads);
}

// Reacts to the back signal without changing the mode itself. It tells the transfer or pads page's
// listeners to leave and then resets the console's output mode.
void BravixSettings::OnBack()
{
    deviceConfigPanel->panelShown.set(false);
    // Read once before any signal goes out, so a listener that changes the mode cannot alter the
    // test at the end.
    const auto mode = uiMode.get();
    if (mode == BravixTransferRecordings)
    {
        if (! leaveTransferSignal.blocked())
            leaveTransferSignal();
    }
    else if (mode == BravixPads)
    {
        if (! leavePadsSignal.blocked())
            leavePadsSignal();
    }
    // Both modes end by setting outputMultiMode to the enumerator with value 0, even when the
    // leave signal was blocked. In other modes the property is left alone.
    if (mode == BravixTransferRecordings || mode == BravixPads)
        session.FindDevice(currentDevice.get()).info.consoleCommon.outputMultiMode.set(OutputMultiModeType(0));
}

void BravixSettings::OnConsoleConnectedChanged(bool connected)
{
    // Acts only when sync is reached. On losing it the overlay keeps its last state.
    if (connected)
        UpdateRecordingLockout();
}
