// The USB microphones' and the wireless systems' views in the gallery: each family's devices
// plugged in, the application started once per family, each device's page reached from its tile,
// and the sub-pages that open from it (the audio setup with its blocks and its question, the gain
// popovers and the preset editor, the routing and timecode window, the diagnostics window, the
// pages a receiver nests for its transmitters with what opens from them) by clicks, keys and the
// mouse wheel in the real window; a transmitter's tile opens its recordings and the tile's
// settings button its page (a transmitter in its charge case: through its row in the case's
// tile). A family of receivers named with hostile texts shows what their pages draw of them, and
// one of a receiver plugged in alone the diagnostics' steps that test one unit at a time.
#include "devices/wireless/DeviceVolumes.h"
#include "transport/QuorVendorId.h"
#include "ui/microphone/AudioSetupComponent.h"
#include "ui/microphone/AudioSetupOverlay.h"
#include "ui/microphone/CaskoUsbSettings.h"
#include "ui/microphone/DepthSparklePunchPanel.h"
#include "ui/microphone/InputProcessingPanel.h"
#include "ui/microphone/OptrelSettings.h"
#include "ui/recordings/ExportPanel.h"
#include "ui/recordings/RecordingsPanel.h"
#include "ui/shell/OnboardRecordingsWindow.h"
#include "ui/shell/SettingsPage.h"
#include "ui/shell/TessivDevice.h"
#include "ui/wireless/LumoGainPresetsPopover.h"
#include "ui/wireless/LumoSettings.h"
#include "ui/wireless/SkarnRoutingPopup.h"
#include "ui/wireless/SkarnSettings.h"
#include "ui/wireless/WirelessDiagnosticsPanels.h"
#include "ui/wireless/WirelessStorage.h"
#include "ui/wireless/WirelessTxPairing.h"

#include "GalleryKnownFaults.h"
#include "GalleryWalk.h"

#include "support/Alerts.h"
#include "support/AppOnScreen.h"
#include "support/HostileValues.h"
#include "support/OwnDisplay.h"
#include "support/PopupMenus.h"
#include "support/RecordingVolumes.h"
#include "support/ScriptedMassStorage.h"
#include "support/SimulatedUsbMicrophone.h"
#include "support/SimulatedWirelessDevice.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessiv::test;
using namespace tessiv::test::gallery;

namespace devicesGallery {

// A device's page, reached from its tile: the settings host shows it and its first layout is done.
View pageOf(AppOnScreen& app, const std::string& name, const std::string& serial)
{
    return { name, [&app, serial] {
                return app.makeCurrent(serial) && pollWhilePumping([&] { return app.host().isShowing(); });
            } };
}

// Closes a call-out or a pop-up menu that is showing with Escape, as a user does.
void closeCallOut(AppOnScreen& app)
{
    if (auto* menu = shownPopupMenu())
    {
        app.x.press(*menu, "Escape");
        pollWhilePumping([] { return shownPopupMenu() == nullptr; }, 5000);
    }
    if (showingAnywhere<juce::CallOutBox>() != nullptr)
    {
        app.x.press(app.window(), "Escape");
        pollWhilePumping([] { return showingAnywhere<juce::CallOutBox>() == nullptr; }, 5000);
    }
}

// A call-out opened by a click on `opener`, kept, then closed with Escape before the next view.
View callOut(AppOnScreen& app, const std::string& name, std::function<juce::Component*()> opener)
{
    return { name, [&app, opener] {
                closeCallOut(app);
                return clickAndWait(app, opener(), [] { return showingAnywhere<juce::CallOutBox>() != nullptr; });
            } };
}

// `view`, reached once a call-out over the page is closed.
View afterCallOut(AppOnScreen& app, View view)
{
    auto open = std::move(view.open);
    view.open = [&app, open] {
        closeCallOut(app);
        return open();
    };
    return view;
}

// The onboard-recordings notice a professional transmitter out of its case brings up, answered
// with "Continue" as a user does; nothing when it is not up.
void answerNotice(AppOnScreen& app)
{
    auto& notice = *app.content().onboardRecordingsWindow;
    if (! notice.shown.get() || ! pollWhilePumping([&] { return app.x.mapped(notice); }, 5000) || ! app.x.settled(notice))
        return;
    app.x.click(notice.getComponent().continueButton);
    pollWhilePumping([&] { return ! notice.shown.get(); }, 5000);
}

// A transmitter's tile (its row in a charge case's tile when it sits in one), clicked: its
// on-board recordings, which wait for a volume the simulated transmitter never mounts, until the
// session gives the search up (its clock moved on) and the page shows its mounting error.
View recordingsOf(AppOnScreen& app, const std::string& name, const std::string& serial)
{
    return { name, [&app, serial] {
                if (app.clickTileOf(serial) == BaseSessionInfo::noDevice)
                    return false;
                auto& panel = app.content().rightPanel->getRecordingsPanel();
                const auto error = juce::translate("MOUNTING_MASS_STORAGE_ERROR");
                return app.advanceSessionClockUntil([&] {
                    return panel.isShowing() && panel.statusLabel.isShowing() && panel.statusLabel.getText() == error;
                });
            } };
}

// A transmitter's tile clicked, whose storage mounts: its on-board recordings, listed once the
// session has found its volume (its clock moved on).
View listedRecordingsOf(AppOnScreen& app, const std::string& name, const std::string& serial)
{
    return { name, [&app, serial] {
                if (app.clickTileOf(serial) == BaseSessionInfo::noDevice)
                    return false;
                auto& panel = app.content().rightPanel->getRecordingsPanel();
                return app.advanceSessionClockUntil([&] {
                    return panel.isShowing() && panel.exportPanel->isShowing();
                });
            } };
}

// Mounts the storage volume a transmitter mounts in its storage mode, with one take on it.
void mountTransmitterVolume(ScriptedMassStorage& storage, const std::string& serial, std::uint16_t productId)
{
    RecorderVolume(juce::File(storage.mountTransmitter(serial, productId, transmitterIdFromSerial(juce::String(serial))))).addWav("REC0001.WAV", 48000 * 2, 48000, 24);
}

// A transmitter plugged in on its own that answers the self-check's reads, whose poll reads its
// battery (80 %) and its clock, then its charge case as `chargeCase` (0: out of a case; 1 and
// the case's key, lowest byte first: in it). (Its poll stops at a read that fails.)
void answerAsTransmitter(SimulatedWirelessDevice& d, std::vector<std::uint8_t> chargeCase)
{
    for (std::uint8_t c : { 54, 118, 119 })
        d.setReportOneAnswer(c, 0);
    d.setReportOneAnswer(56, 1);
    d.setValue(0, { 80 });
    d.setValue(1, { 0, 0, 0, 0 });
    d.setValue(32, std::move(chargeCase));
}

// `view`, reached once an alert box over the page is answered "CANCEL".
View afterAlert(AppOnScreen& app, View view)
{
    auto open = std::move(view.open);
    view.open = [&app, open] {
        if (auto* alert = findAlert())
        {
            juce::Component::SafePointer<juce::AlertWindow> shown(alert);
            juce::Button* cancel = nullptr;
            for (auto* child : alert->getChildren())
                if (auto* button = dynamic_cast<juce::Button*>(child);
                    button != nullptr
                    && (button->getButtonText() == juce::translate("CANCEL") || button->getButtonText() == juce::translate("Cancel")))
                    cancel = button;
            // (The box goes once the click is taken.)
            if (cancel == nullptr || ! clickAndWait(app, cancel, [&] { return shown == nullptr || ! shown->isShowing(); }))
                return false;
        }
        return open();
    };
    return view;
}

// The settings button of the current transmitter's tile, clicked: the transmitter's settings page.
View settingsOf(AppOnScreen& app, const std::string& name, const std::string& serial)
{
    return { name, [&app, serial] {
                const auto uid = app.uidOf(serial);
                auto* tile = dynamic_cast<TessivDevice*>(app.tileOf(uid));
                return tile != nullptr && clickAndWait(app, &tile->settingsButton, [&] {
                           return app.host().target.get() == uid && app.host().isShowing();
                       });
            } };
}

// The wireless diagnostics window, opened by the current page's "Start Diagnostics" (a call-out
// over the page closed first), at its prompt.
View diagnosticsPrompt(AppOnScreen& app, const std::string& name)
{
    return { name, [&app] {
                closeCallOut(app);
                auto* page = app.shownPage<LumoSettingsBase>();
                auto& window = *app.content().diagnosticsWindow;
                return page != nullptr
                       && clickAndWait(app, &page->startDiagnosticsButton, [&] { return window.shown.get() && app.x.mapped(window); })
                       && app.x.settled(window);
            } };
}

// `view`, reached once the diagnostics window is closed by its warning's "Exit" or, while it waits
// for a unit, by its "Cancel", as a user leaves it there.
View afterDiagnostics(AppOnScreen& app, View view)
{
    auto open = std::move(view.open);
    view.open = [&app, open] {
        auto& window = *app.content().diagnosticsWindow;
        auto& wizard = window.Content();
        auto* leave = wizard.mode.get() == WirelessDiagnosticsComponent::WaitForDevice
                          ? &wizard.waitForDevicePanel->cancelButton
                          : &wizard.warningPanel->exitButton;
        if (window.shown.get() && ! clickAndWait(app, leave, [&] { return ! window.shown.get(); }))
            return false;
        return open();
    };
    return view;
}

// Scrolls the settings host with the mouse wheel, as a user does, until the top of `target` is on
// show (its top at most 60 pixels below the view's top, or its whole height in view).
bool scrollToShow(AppOnScreen& app, juce::Component& target)
{
    auto& viewport = app.host().pageViewport;
    const auto inView = [&] {
        const auto shown = viewport.getScreenBounds();
        const auto t = target.getScreenBounds();
        return target.isShowing() && t.getY() >= shown.getY() && (t.getY() <= shown.getY() + 60 || t.getBottom() <= shown.getBottom());
    };
    const auto at = viewport.getScreenBounds().getCentre();
    app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
    pumpMessages(100);
    for (int wheel = 0; wheel < 40 && ! inView(); ++wheel)
    {
        const bool below = target.getScreenBounds().getY() > viewport.getScreenBounds().getY();
        app.x.run({ app.x.xdotool, "click", below ? "5" : "4" });
        pollWhilePumping(inView, 100);
    }
    return inView();
}

// The gain preset editor's window, while it shows; null otherwise.
LumoGainPresetsWindow* shownPresetEditor(AppOnScreen& app)
{
    auto* page = app.shownPage<LumoSettings>();
    if (page == nullptr || page->gainPresetsPopover.window == nullptr || ! page->gainPresetsPopover.window->isShowing())
        return nullptr;
    return page->gainPresetsPopover.window.get();
}

// Ends the gain preset editor by its "Cancel" (the first button of a user preset's edit, else the
// second), when it shows; false when it stays.
bool endPresetEditor(AppOnScreen& app)
{
    auto* window = shownPresetEditor(app);
    if (window == nullptr)
        return true;
    auto& editor = *window->editor;
    auto* cancel = editor.firstButton.isShowing() && editor.firstButton.getButtonText() == juce::translate("Cancel")
                       ? &editor.firstButton
                       : &editor.secondButton;
    return clickAndWait(app, cancel, [&] { return shownPresetEditor(app) == nullptr; });
}

// The gain preset editor's window opened by a click on `opener` of the receiver's preset list
// (open already, or opened by its page's preset button), kept once the window is mapped and
// still; an editor left open before is ended by its "Cancel" first.
View presetEditor(AppOnScreen& app, const std::string& name, std::function<juce::Component*(LumoGainPresetsPopover&)> opener)
{
    return { name, [&app, opener] {
                auto* page = app.shownPage<LumoSettings>();
                if (page == nullptr)
                    return false;
                if (! endPresetEditor(app))
                    return false;
                auto& popover = page->gainPresetsPopover;
                if (! pollWhilePumping([&] { return popover.findParentComponentOfClass<juce::CallOutBox>() != nullptr; }, 1000)
                    && ! clickAndWait(app, &page->presetGainButton,
                                      [&] { return popover.findParentComponentOfClass<juce::CallOutBox>() != nullptr; }))
                    return false;
                return clickAndWait(app, opener(popover), [&] { return shownPresetEditor(app) != nullptr; })
                       && pollWhilePumping([&] {
                              auto* window = shownPresetEditor(app);
                              return window != nullptr && app.x.mapped(*window) && app.x.settled(*window);
                          });
            } };
}

// The shown preset editor's maker chosen from its box's list with the arrow key `key` (from no
// choice: "Down" the first maker, "Up" the last, "Custom") and Return, as a user does; the
// editor, or null when its list does not open.
LumoGainPresetComponent* chooseMaker(AppOnScreen& app, const char* key)
{
    auto* window = shownPresetEditor(app);
    if (window == nullptr)
        return nullptr;
    // (One click: the preset list's call-out is gone once the editor is up.)
    auto& box = window->editor->manufacturerBox;
    if (! clickAndWait(app, &box, [&] { return box.isPopupActive(); }, 5000))
        return nullptr;
    pumpMessages(300);
    app.x.run({ app.x.xdotool, "key", "--clearmodifiers", key });
    app.x.run({ app.x.xdotool, "key", "--clearmodifiers", "Return" });
    return window->editor.get();
}

// `view`, reached once the gain preset editor is ended by its "Cancel" (the receiver's preset
// list then opens again, and the view's own opening closes it).
View afterPresetEditor(AppOnScreen& app, View view)
{
    auto open = std::move(view.open);
    view.open = [&app, open] {
        return endPresetEditor(app) && open();
    };
    return view;
}

// The professional receiver's nested page in `slot` (its first or second transmitter), brought
// on show by the mouse wheel once a call-out or a question over the page is closed.
View nestedPage(AppOnScreen& app, const std::string& name, std::unique_ptr<SkarnSettings> SkarnSettings::*slot)
{
    return afterAlert(app, { name, [&app, slot] {
                                closeCallOut(app);
                                auto* page = app.shownPage<SkarnSettings>();
                                auto* nested = page != nullptr ? (page->*slot).get() : nullptr;
                                return nested != nullptr && scrollToShow(app, *nested);
                            } });
}

// The professional receiver's first nested page, showing.
SkarnSettings* firstNestedPage(AppOnScreen& app)
{
    auto* page = app.shownPage<SkarnSettings>();
    return page != nullptr && page->txPage1 != nullptr && page->txPage1->isShowing() ? page->txPage1.get() : nullptr;
}

} // namespace devicesGallery

TEST(UsbMicrophonesGallery, EveryView)
{
    using namespace devicesGallery;
    if (! runOnOwnDisplay(true))
        return;
    struct Microphone
    {
        const char* name;
        const char* serial;
        std::uint16_t productId;
    };
    const Microphone microphones[] {
        { "broadcast microphone", "GALLERY-CASKO", 74 }, { "small interface", "GALLERY-QUILLO", 35 },
        { "audio interface", "GALLERY-ORVIN", 53 },      { "condenser microphone", "GALLERY-OPTREL", 28 },
        { "studio microphone", "GALLERY-FELDO", 76 },
    };
    AppOnScreen app;
    for (const auto& m : microphones)
        app.plug<SimulatedUsbMicrophone>({ QuorVendorId, m.productId, m.serial, juce::String(m.serial).toLowerCase().toStdString(), 99 });
    ASSERT_TRUE(app.start());
    app.window().setTopLeftPosition(0, 60);
    Family gallery("usb-microphones", app.x);

    std::vector<View> views;
    for (const auto& m : microphones)
    {
        const bool condenser = m.productId == 28;
        views.push_back(condenser ? pageOf(app, m.name, m.serial) : afterCallOut(app, pageOf(app, m.name, m.serial)));
        // The condenser microphone's level and direct monitoring call-outs, each closed with Escape
        // before the next view.
        if (condenser)
        {
            views.push_back(callOut(app, "condenser microphone, input level", [&app]() -> juce::Component* {
                auto* page = app.shownPage<OptrelSettings>();
                return page != nullptr ? &page->level : nullptr;
            }));
            views.push_back(callOut(app, "condenser microphone, direct monitoring", [&app]() -> juce::Component* {
                auto* page = app.shownPage<OptrelSettings>();
                return page != nullptr ? &page->directMonitor : nullptr;
            }));
        }
    }
    views.push_back({ "studio microphone, audio setup", [&app] {
                         auto* page = app.shownPage<CaskoUsbSettings>();
                         auto& overlay = *app.content().audioSetupOverlay;
                         return page != nullptr && clickAndWait(app, page->button.get(), [&] { return overlay.isShowing(); });
                     } });
    // The broadcast microphone's audio setup, once the studio microphone's is closed by its close
    // button: its simple view, its advanced blocks, each block's panel by the title bar's right
    // arrow (the processing switched on first), and the question that switching the advanced
    // blocks off asks.
    auto& setup = *app.content().audioSetupOverlay->page;
    auto& simple = *setup.depthSparklePunchPanel;
    views.push_back({ "broadcast microphone, audio setup", [&app, &setup] {
                         auto& overlay = *app.content().audioSetupOverlay;
                         if (overlay.isShowing() && ! clickAndWait(app, &setup.closeButton, [&] { return ! overlay.isShowing(); }))
                             return false;
                         if (! pageOf(app, "broadcast microphone", "GALLERY-CASKO").open())
                             return false;
                         auto* page = app.shownPage<CaskoUsbSettings>();
                         return page != nullptr && clickAndWait(app, page->button.get(), [&] {
                                    return overlay.isShowing() && setup.deviceTitle == "Casko USB";
                                });
                     } });
    views.push_back({ "broadcast microphone, audio setup, advanced", [&app, &simple] {
                         return clickAndWait(app, &simple.advancedButton, [&] { return simple.compressorToggle.isShowing(); });
                     } });
    // (The blocks open only while the processing is on: the microphone starts with it off.)
    views.push_back({ "broadcast microphone, audio setup, compressor", [&app, &simple, &setup] {
                         if (! simple.compressorToggle.isEnabled()
                             && ! clickAndWait(app, &simple.processingToggle, [&] { return simple.compressorToggle.isEnabled(); }))
                             return false;
                         return clickAndWait(app, &simple.compressorToggle, [&] { return setup.compressorPanel->isShowing(); });
                     } });
    const std::pair<const char*, InputProcessingPanel*> blocks[] {
        { "broadcast microphone, audio setup, noise gate", setup.noiseGatePanel.get() },
        { "broadcast microphone, audio setup, high-pass filter", setup.highPassPanel.get() },
        { "broadcast microphone, audio setup, exciter", setup.exciterPanel.get() },
    };
    InputProcessingPanel* before = setup.compressorPanel.get();
    for (const auto& [name, panel] : blocks)
    {
        views.push_back({ name, [&app, before, panel = panel] {
                             return clickAndWait(app, &before->navigation.rightArrow, [&] { return panel->isShowing(); });
                         } });
        before = panel;
    }
    views.push_back({ "broadcast microphone, audio setup, disabling advanced", [&app, &simple, &setup] {
                         return clickAndWait(app, setup.backButton.get(), [&] { return simple.isShowing(); })
                                && clickAndWait(app, &simple.advancedButton, [] { return findAlert() != nullptr; })
                                && pollWhilePumping([&] { return app.x.mapped(*findAlert()) && app.x.settled(*findAlert()); });
                     } });
    walk(app, gallery, views, [] { pumpMessages(700); }, knownFaults());
}

TEST(WirelessGallery, EveryView)
{
    using namespace devicesGallery;
    if (! runOnOwnDisplay(true))
        return;
    struct System
    {
        const char* name;
        std::uint16_t receiver, transmitter;
    };
    // Products 30 and 31 are always held back for an update: the second generation is shown with
    // its later receiver and transmitter.
    const System systems[] { { "entry", 70, 68 }, { "small", 106, 105 }, { "second-generation", 42, 41 }, { "professional", 88, 86 } };
    // The second-generation transmitter's storage mounts when it is asked for it.
    ScriptedMassStorage storage;
    AppOnScreen app;
    app.adjustPlatform = [&storage](AppPlatform& p) {
        p.adjustEngine = [machine = p.adjustEngine, &storage](TessivEngineOptions& o) {
            machine(o);
            o.session.storage = storage.environment();
        };
    };
    for (const auto& system : systems)
    {
        const std::string rxSerial = "GALLERY-RX-" + std::to_string(system.receiver);
        const std::string txSerial = "GALLERY-TX-" + std::to_string(system.transmitter);
        auto& rx = app.plug<SimulatedWirelessDevice>(
            { QuorVendorId, system.receiver, rxSerial, juce::String(rxSerial).toLowerCase().toStdString(), 99 });
        auto& tx = app.plug<SimulatedWirelessDevice>(
            { QuorVendorId, system.transmitter, txSerial, juce::String(txSerial).toLowerCase().toStdString(), 99 });
        for (auto* d : { &rx, &tx })
        {
            for (std::uint8_t c : { 54, 118, 119 })
                d->setReportOneAnswer(c, 0);
            d->setReportOneAnswer(56, 1);
        }
        // Two transmitters linked through the receiver.
        SimulatedWirelessDevice::Relayed linked;
        rx.link(0, linked);
        linked.rfid = 0x0A0B0C0D;
        rx.link(1, linked);
        // The professional receiver's slots paired with a professional transmitter under its
        // product's name and an interview microphone its user named, each on a page nested in the
        // receiver's; the entry receiver's second slot paired with a transmitter that is away.
        if (system.receiver == 88)
        {
            rx.link(0, { .productId = 86, .rfid = 0x21222324, .version = 0x6333, .name = "Skarn" });
            rx.link(1, { .productId = 99, .rfid = 0x25262728, .version = 0x6333, .name = "Booth 2" });
            rx.setValue(24, { 2 });
            rx.setValue(25, { 2 });
        }
        if (system.receiver == 70)
        {
            // (Its first transmitter as current as the devices, or the receiver, polled whole, is
            // held back for an update.)
            rx.link(0, { .version = 0x6333 });
            rx.unlink(1);
            rx.setValue(25, { 2 });
        }
        // (A receiver's poll reads the pairing after its battery, clock, gain and modes, and
        // stops at a read that fails; each keeps its product's name.)
        if (system.receiver == 88 || system.receiver == 70)
        {
            rx.setName(3, system.receiver == 88 ? "Skarn" : "Dovra");
            rx.loadTypicalAnswers();
        }
        // The small system's transmitters as current as the devices (or the receiver is held back
        // for an update).
        rx.setFennikStatus(0, 0x6333, 80, 1, 0);
        rx.setFennikStatus(1, 0x6333, 80, 1, 0);
        if (system.transmitter == 41)
            tx.onStorageMode = [&storage, txSerial](bool on) {
                if (on)
                    mountTransmitterVolume(storage, txSerial, 41);
            };
        // The professional transmitter says it is out of its case, which brings up the
        // onboard-recordings notice (its poll reads the battery and the clock first).
        if (system.transmitter == 86)
        {
            tx.setValue(0, { 80 });
            tx.setValue(1, { 0, 0, 0, 0 });
            tx.setValue(32, { 0, 0, 0, 0, 0 });
        }
    }
    // A professional transmitter in its charge case, with the case: the case's key is its serial
    // number, which the transmitter reports as the case it sits in.
    app.plug<SimulatedWirelessDevice>({ QuorVendorId, 90, "0A0B0C0D", "0a0b0c0d", 99 });
    answerAsTransmitter(app.plug<SimulatedWirelessDevice>({ QuorVendorId, 86, "GALLERY-TX-86-CASE", "gallery-tx-86-case", 99 }),
                        { 1, 0x0D, 0x0C, 0x0B, 0x0A });
    // The interview microphone, out of its case like the professional transmitter.
    answerAsTransmitter(app.plug<SimulatedWirelessDevice>({ QuorVendorId, 99, "GALLERY-TX-99", "gallery-tx-99", 99 }),
                        { 0, 0, 0, 0, 0 });
    ASSERT_TRUE(app.start());
    app.window().setTopLeftPosition(0, 60);
    Family gallery("wireless", app.x);
    // The professional transmitter, out of its case, brings up the onboard-recordings notice.
    pollWhilePumping([&] { return app.content().onboardRecordingsWindow->shown.get(); }, 5000);
    answerNotice(app);

    std::vector<View> views;
    bool diagnosticsOpen = false;
    for (const auto& system : systems)
    {
        auto receiverPage = pageOf(app, std::string(system.name) + " receiver", "GALLERY-RX-" + std::to_string(system.receiver));
        // The professional receiver's page once it nests its transmitters' pages and its pairing
        // slots name them (the session follows them on the devices' clock).
        if (system.receiver == 88)
            receiverPage.open = [&app, open = std::move(receiverPage.open)] {
                return open() && app.pumpUntilWithDeviceTime([&] {
                           auto* page = app.shownPage<SkarnSettings>();
                           return page != nullptr && page->txPage1 != nullptr && page->txPage2 != nullptr
                                  && app.host().txPairing2->statusLabel.getText() == "Booth 2";
                       });
            };
        views.push_back(diagnosticsOpen ? afterDiagnostics(app, std::move(receiverPage)) : std::move(receiverPage));
        diagnosticsOpen = false;
        if (system.receiver == 42)
        {
            // Its gain mode button steps through the modes to the gain presets, whose button opens them.
            views.push_back(callOut(app, "second-generation receiver, gain presets", [&app]() -> juce::Component* {
                auto* page = app.shownPage<LumoSettings>();
                // (Each click waits for the mode it steps to, not for the presets.)
                for (int click = 0; page != nullptr && click < 3 && ! page->presetGainButton.isShowing(); ++click)
                {
                    const auto mode = page->gainModeButton.getButtonText();
                    clickAndWait(app, &page->gainModeButton, [&] {
                        return page->presetGainButton.isShowing() || page->gainModeButton.getButtonText() != mode;
                    }, 3000);
                }
                return page != nullptr && page->presetGainButton.isShowing() ? &page->presetGainButton : nullptr;
            }));
            // The preset list's add button and a preset's "●●●" button open the preset editor.
            views.push_back(presetEditor(app, "second-generation receiver, new gain preset",
                                         [](LumoGainPresetsPopover& popover) -> juce::Component* { return &popover.addButton; }));
            // "Custom" chosen from the new preset's makers with the keys (the last of them): a user
            // preset's fields.
            views.push_back({ "second-generation receiver, new user gain preset", [&app] {
                                 auto* editor = chooseMaker(app, "Up");
                                 return editor != nullptr && pollWhilePumping([&] { return editor->customPanel.isShowing(); }, 5000);
                             } });
            views.push_back(presetEditor(app, "second-generation receiver, editing a gain preset",
                                         [](LumoGainPresetsPopover& popover) -> juce::Component* {
                                             auto* row = dynamic_cast<LumoGainPresetListEntry*>(
                                                 popover.list.listBox.getComponentForRowNumber(0));
                                             return row != nullptr ? &row->moreButton : nullptr;
                                         }));
            // A new preset again, its first maker chosen: that maker's cameras to choose from.
            views.push_back({ "second-generation receiver, new camera gain preset", [&app] {
                                 if (! presetEditor(app, "", [](LumoGainPresetsPopover& popover) -> juce::Component* {
                                          return &popover.addButton;
                                      }).open())
                                     return false;
                                 auto* editor = chooseMaker(app, "Down");
                                 return editor != nullptr && pollWhilePumping([&] { return editor->modelList.isShowing(); }, 5000);
                             } });
            views.push_back(afterPresetEditor(app, diagnosticsPrompt(app, "diagnostics window")));
            views.push_back({ "diagnostics window, not ready", [&app] {
                                 auto& wizard = app.content().diagnosticsWindow->Content();
                                 return clickAndWait(app, &wizard.promptPanel->notReadyButton, [&] {
                                     return wizard.mode.get() == WirelessDiagnosticsComponent::Warning
                                            && wizard.warningPanel->exitButton.isShowing();
                                 });
                             } });
            // "Go Back" to the prompt, then "Ready": it waits for one unit alone, with every unit
            // of the family still plugged in.
            views.push_back({ "diagnostics window, waiting for a unit", [&app] {
                                 auto& wizard = app.content().diagnosticsWindow->Content();
                                 return clickAndWait(app, &wizard.warningPanel->goBackButton,
                                                     [&] { return wizard.promptPanel->readyButton.isShowing(); })
                                        && clickAndWait(app, &wizard.promptPanel->readyButton, [&] {
                                               return wizard.mode.get() == WirelessDiagnosticsComponent::WaitForDevice
                                                      && wizard.waitForDevicePanel->cancelButton.isShowing();
                                           });
                             } });
            diagnosticsOpen = true;
        }
        // (The other systems' transmitters open no page of their own: their settings are on their
        // receiver's.)
        if (system.transmitter == 68)
        {
            // Its first slot's "Pair", clicked: the slot pairs, until its "Pairing..." is clicked
            // again before the next view.
            views.push_back({ "entry receiver, pairing its first transmitter", [&app] {
                                 auto& pairing = *app.host().txPairing1;
                                 return pairing.actionLabel.getText() == juce::translate("Pair")
                                        && clickAndWait(app, &pairing.actionLabel,
                                                        [&] { return pairing.actionLabel.getText() == juce::translate("Pairing..."); });
                             } });
            views.push_back({ "entry transmitter", [&app] {
                                 auto& pairing = *app.host().txPairing1;
                                 if (pairing.isShowing() && pairing.actionLabel.getText() == juce::translate("Pairing...")
                                     && ! clickAndWait(app, &pairing.actionLabel,
                                                       [&] { return pairing.actionLabel.getText() != juce::translate("Pairing..."); }))
                                     return false;
                                 return pageOf(app, "entry transmitter", "GALLERY-TX-68").open();
                             } });
        }
        if (system.receiver == 88)
        {
            views.push_back({ "professional receiver, routing and timecode", [&app] {
                                 if (showingAnywhere<juce::CallOutBox>() != nullptr)
                                     app.x.press(app.window(), "Escape");
                                 auto* page = app.shownPage<SkarnSettings>();
                                 if (page == nullptr)
                                     return false;
                                 auto& popup = *page->routingPopup;
                                 return clickAndWait(app, &page->routingButton, [&] { return popup.isOpen() && app.x.mapped(popup); })
                                        && app.x.settled(popup);
                             } });
            views.push_back(callOut(app, "professional receiver, gain mode", [&app]() -> juce::Component* {
                auto* page = app.shownPage<SkarnSettings>();
                if (page == nullptr)
                    return nullptr;
                if (page->routingPopup->isOpen())
                {
                    app.x.click(page->routingPopup->content->cancelButton);
                    pollWhilePumping([&] { return ! page->routingPopup->isOpen(); }, 5000);
                }
                return &page->gainModeButton;
            }));
            // Its first transmitter's page, nested in the receiver's, and what opens from it: the
            // button-mode list, a recording mode held for Apply, and the question Apply asks
            // (answered "Cancel" before the next view); then its interview microphone's page.
            views.push_back(nestedPage(app, "professional receiver, its transmitter", &SkarnSettings::txPage1));
            views.push_back(callOut(app, "professional receiver, its transmitter, button mode", [&app]() -> juce::Component* {
                auto* nested = firstNestedPage(app);
                return nested != nullptr ? &nested->buttonModeButton : nullptr;
            }));
            views.push_back({ "professional receiver, its transmitter, recording mode held for Apply", [&app] {
                                 closeCallOut(app);
                                 auto* nested = firstNestedPage(app);
                                 return nested != nullptr
                                        && clickAndWait(app, &nested->recModeButton, [&] { return nested->applyButton.isShowing(); });
                             } });
            views.push_back({ "professional receiver, its transmitter, changing the recording mode", [&app] {
                                 auto* nested = firstNestedPage(app);
                                 return nested != nullptr
                                        && clickAndWait(app, &nested->applyButton, [&] { return nested->applyConfirmation() != nullptr; })
                                        && pollWhilePumping([&] {
                                               auto* box = nested->applyConfirmation();
                                               return box != nullptr && app.x.mapped(*box) && app.x.settled(*box);
                                           });
                             } });
            views.push_back(nestedPage(app, "professional receiver, its interview microphone", &SkarnSettings::txPage2));
        }
    }
    // The transmitters whose tiles open their recordings, last: their clock moves on.
    views.push_back(listedRecordingsOf(app, "second-generation transmitter, recordings", "GALLERY-TX-41"));
    views.push_back(settingsOf(app, "second-generation transmitter, settings", "GALLERY-TX-41"));
    views.push_back(callOut(app, "second-generation transmitter, button mode", [&app]() -> juce::Component* {
        auto* page = app.shownPage<LumoSettings>();
        return page != nullptr ? &page->buttonModeButton : nullptr;
    }));
    views.push_back({ "second-generation transmitter, recording format", [&app] {
                         closeCallOut(app);
                         auto* storage = showingAnywhere<WirelessStorage>();
                         return storage != nullptr && clickAndWait(app, &storage->formatChooser, [] { return shownPopupMenu() != nullptr; })
                                && pollWhilePumping([&] { return app.x.mapped(*shownPopupMenu()) && app.x.settled(*shownPopupMenu()); });
                     } });
    // Its storage's delete button asks first.
    views.push_back({ "second-generation transmitter, delete all recordings", [&app] {
                         closeCallOut(app);
                         auto* storage = showingAnywhere<WirelessStorage>();
                         return storage != nullptr && storage->deleteButton.isEnabled()
                                && clickAndWait(app, &storage->deleteButton, [] { return findAlert() != nullptr; })
                                && pollWhilePumping([&] { return app.x.mapped(*findAlert()) && app.x.settled(*findAlert()); });
                     } });
    views.push_back(afterAlert(app, recordingsOf(app, "professional transmitter in its charge case, recordings", "GALLERY-TX-86-CASE")));
    views.push_back(settingsOf(app, "professional transmitter in its charge case, settings", "GALLERY-TX-86-CASE"));
    // The charge case's own tile, clicked on its top row: the case is the current device, and its
    // page shows its firmware. (A click in the middle of the tile lands on a docked device's row
    // below it, which chooses that device.) Its docked transmitter's row chosen first, as a user
    // comes to it from the whole list, brings the case's tile on screen.
    views.push_back({ "charge case", [&app] {
                         const auto uid = app.uidOf("0A0B0C0D");
                         if (app.clickTileOf("GALLERY-TX-86-CASE") == BaseSessionInfo::noDevice)
                             return false;
                         auto* tile = app.tileOf(uid);
                         if (tile == nullptr || ! tile->isShowing())
                             return false;
                         const auto at = tile->getScreenBounds().getTopLeft() + juce::Point<int>(tile->getWidth() / 2, 35);
                         app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
                         pumpMessages(150);
                         app.x.run({ app.x.xdotool, "click", "1" });
                         return pollWhilePumping([&] { return app.engine().currentDevice.get() == uid && app.host().isShowing(); });
                     } });
    // The interview microphone's own page, from its tile's settings button once the tile is
    // chosen (scrolled into the list's view).
    views.push_back({ "interview microphone", [&app] {
                         return app.clickTileOf("GALLERY-TX-99") != BaseSessionInfo::noDevice
                                && settingsOf(app, "interview microphone", "GALLERY-TX-99").open() && pollWhilePumping([&] {
                                    auto* page = app.shownPage<SkarnSettings>();
                                    return page != nullptr && page->muteButtonButton.isShowing();
                                });
                     } });
    walk(app, gallery, views, [&app] {
        answerNotice(app);
        pumpMessages(700);
    }, knownFaults());
}

// A receiver for each of the hostile names a receiver can hold (ASCII, at most 21 bytes; the
// others read as none, which "empty" shows), each page reached from its tile: the tiles, the
// page's title and its name field drawn with what the receiver sent.
TEST(HostileNamesGallery, EveryView)
{
    using namespace devicesGallery;
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    std::vector<std::pair<std::string, std::string>> named; // the case's name and the serial
    for (const auto& text : hostile::texts())
    {
        const auto sent = text.value.toStdString().substr(0, 21);
        if (! std::all_of(sent.begin(), sent.end(), [](char c) { return (unsigned char) c < 0x80; }))
            continue;
        const auto serial = "GALLERY-NAMED-" + std::to_string(named.size() + 1);
        auto& receiver = app.plug<SimulatedWirelessDevice>({ QuorVendorId, 42, serial, juce::String(serial).toLowerCase().toStdString(), 99 });
        receiver.setReportOneAnswer(54, 0);
        receiver.setReportOneAnswer(119, 1);
        receiver.setName(3, sent);
        named.emplace_back(text.name, serial);
    }
    ASSERT_TRUE(app.start());
    app.window().setTopLeftPosition(0, 60);
    Family gallery("hostile-names", app.x);
    std::vector<View> views;
    for (const auto& [name, serial] : named)
        views.push_back(pageOf(app, "receiver named with " + name, serial));
    walk(app, gallery, views, [] { pumpMessages(700); }, knownFaults());
}

// The wireless diagnostics' later steps, which need one unit alone: a second-generation
// receiver plugged in by itself, its page's "Start Diagnostics" and "Ready", the receiver
// unplugged and plugged in again as the window asks, then "Begin": the integrity checks (the
// devices' clock moved on through each), the button test and its help (the power button
// declared dead, the others skipped), the report and the closing step with its issue.
TEST(WirelessDiagnosticsGallery, EveryView)
{
    using namespace devicesGallery;
    if (! runOnOwnDisplay(true))
        return;
    const auto receiver = [](AppOnScreen& app, const std::string& serial) -> SimulatedWirelessDevice& {
        auto& d = app.plug<SimulatedWirelessDevice>({ QuorVendorId, 42, serial, juce::String(serial).toLowerCase().toStdString(), 99 });
        for (std::uint8_t c : { 54, 118, 119 })
            d.setReportOneAnswer(c, 0);
        d.setReportOneAnswer(56, 1);
        d.setRfid(0xA1B2C3D4);
        return d;
    };
    AppOnScreen app;
    receiver(app, "GALLERY-DIAG-RX");
    ASSERT_TRUE(app.start());
    app.window().setTopLeftPosition(0, 60);
    Family gallery("wireless-diagnostics", app.x);
    auto& wizard = app.content().diagnosticsWindow->Content();
    using Wizard = WirelessDiagnosticsComponent;
    const auto inMode = [&wizard](Wizard::ModeType m) { return [&wizard, m] { return wizard.mode.get() == m; }; };

    std::vector<View> views;
    // "Ready" with the receiver plugged in asks for every unit to go: it is unplugged.
    views.push_back({ "diagnostics window, no unit plugged in", [&app, &wizard] {
                         if (! pageOf(app, "", "GALLERY-DIAG-RX").open() || ! diagnosticsPrompt(app, "").open())
                             return false;
                         auto& wait = *wizard.waitForDevicePanel;
                         if (! clickAndWait(app, &wizard.promptPanel->readyButton, [&] {
                                 return wizard.mode.get() == Wizard::WaitForDevice && wait.message.isNotEmpty();
                             }))
                             return false;
                         app.hid->detach("gallery-diag-rx");
                         return pollWhilePumping([&] { return wait.message == juce::translate("Connect one RX or TX unit to begin"); });
                     } });
    views.push_back({ "diagnostics window, one unit plugged in", [&app, &wizard, receiver] {
                         receiver(app, "GALLERY-DIAG-RX-AGAIN");
                         return pollWhilePumping([&] { return wizard.waitForDevicePanel->beginButton.isShowing(); });
                     } });
    // The checks take a few seconds of the devices' clock each.
    views.push_back({ "diagnostics window, firmware integrity", [&app, &wizard, inMode] {
                         return clickAndWait(app, &wizard.waitForDevicePanel->beginButton, inMode(Wizard::FirmwareCheck))
                                && pollWhilePumping([&] { return wizard.integrityCheckPanel->isShowing(); });
                     } });
    views.push_back({ "diagnostics window, memory and settings", [&app, &wizard, inMode] {
                         return app.pumpUntilWithDeviceTime(inMode(Wizard::MemoryCheck))
                                && pollWhilePumping([&] { return wizard.integrityCheckPanel->isShowing(); });
                     } });
    views.push_back({ "diagnostics window, button test", [&app, &wizard, inMode] {
                         return app.pumpUntilWithDeviceTime(inMode(Wizard::ButtonTest))
                                && pollWhilePumping([&] { return wizard.buttonTestPanel->notWorkingButton.isShowing(); });
                     } });
    views.push_back({ "diagnostics window, button not working", [&app, &wizard] {
                         auto& buttons = *wizard.buttonTestPanel;
                         return clickAndWait(app, &buttons.notWorkingButton, [&] { return buttons.nothingHappensButton.isShowing(); });
                     } });
    views.push_back({ "diagnostics window, report", [&app, &wizard, inMode] {
                         auto& buttons = *wizard.buttonTestPanel;
                         if (! clickAndWait(app, &buttons.nothingHappensButton, [&] {
                                 return wizard.mode.get() == Wizard::Report || buttons.skipButton.isShowing();
                             }))
                             return false;
                         for (int skip = 0; skip < 4 && wizard.mode.get() != Wizard::Report; ++skip)
                         {
                             const auto before = buttons.currentButton.get();
                             if (! app.pumpUntilWithDeviceTime([&] { return buttons.skipButton.isShowing(); })
                                 || ! clickAndWait(app, &buttons.skipButton, [&] {
                                        return wizard.mode.get() == Wizard::Report || buttons.currentButton.get() != before;
                                    }))
                                 return false;
                         }
                         return app.pumpUntilWithDeviceTime(inMode(Wizard::Report))
                                && pollWhilePumping([&] { return wizard.reportPanel->finishedButton.isShowing(); });
                     } });
    views.push_back({ "diagnostics window, finished", [&app, &wizard] {
                         auto& done = *wizard.donePanel;
                         return clickAndWait(app, &wizard.reportPanel->finishedButton,
                                             [&] { return done.isShowing() && done.closeButton.isShowing(); });
                     } });
    walk(app, gallery, views, [] { pumpMessages(700); }, knownFaults());
}
