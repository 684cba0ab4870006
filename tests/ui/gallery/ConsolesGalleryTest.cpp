// The audio consoles' views in the gallery: each console family on its own display, the
// application started once, its pages, sub-pages, dialogs and popups reached from the console's
// tile by clicks in the real window.
#include "transport/QuorVendorId.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/ChanConfigPopup.h"
#include "ui/console/EffectsPopup.h"
#include "ui/console/PresentInfoPopup.h"
#include "ui/console/ResetTreeDevicePop.h"
#include "ui/console/VocaloInfoPop.h"
#include "ui/console/audio_setup/AudioSetupPanel.h"
#include "ui/console/audio_setup/ChanStrip.h"
#include "ui/console/channel_config/ChanConfigVariants.h"
#include "ui/console/channel_config/PresetSelector.h"
#include "ui/console/channel_config/SourceSetupBravixTamlo.h"
#include "ui/console/channel_config/SrcProcessingVocalo.h"
#include "ui/console/channel_config/ProcessingAdvancedControls.h"
#include "ui/console/channel_config/SrcProcessingBravixTamloShared.h"
#include "ui/console/config/ConfigTypeSelectPanel.h"
#include "ui/console/config/DeviceConfigPanel.h"
#include "ui/console/config/DeviceInfo.h"
#include "ui/console/config/HeadphonesConfig.h"
#include "ui/console/config/MultitrackConfig.h"
#include "ui/console/config/MultitrackPanels.h"
#include "ui/console/config/MasterProcessingConfig.h"
#include "ui/console/config/RoutingConfig.h"
#include "ui/console/pads/CustomizePadsPage.h"
#include "ui/console/processing/ChanProcSelector.h"
#include "ui/console/processing/ChannelProcessorComp.h"
#include "ui/console/pads/PadBankPanel.h"
#include "ui/console/pads/PadsFXPage.h"
#include "ui/console/pads/PadsMidiPage.h"
#include "ui/console/pads/PadsMixerPage.h"
#include "ui/console/pads/PadsModeOverlay.h"
#include "ui/console/pads/PadsSoundPage.h"
#include "ui/console/vocalo/VocaloAudioSetup.h"
#include "ui/console/vocalo/VocaloChanStrip.h"
#include "ui/console/vocalo/VocaloDeviceSettings.h"
#include "ui/console/vocalo/VocaloQuickSetup.h"
#include "ui/kit/LockoutOverlays.h"
#include "ui/kit/ProgressOverlay.h"
#include "ui/kit/SVDialogPopup.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"

#include "GalleryWalk.h"
#include "GalleryKnownFaults.h"

#include "ui/console/HostileConsoleCovers.h"

#include "console/FxPresets.h"

#include "ui/console/pads/PadVolumeRig.h"

#include "support/AppOnScreen.h"
#include "support/AudioFixtures.h"
#include "support/ConsoleAtRest.h"
#include "support/ConsoleBindingsWalk.h"
#include "support/HostileConsoles.h"
#include "support/OwnDisplay.h"
#include "support/ScriptedMassStorage.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>

using namespace tessiv::test;
using namespace tessiv::test::gallery;

namespace consolesGallery {

// The console with a microphone on its USB host port (a broadcast microphone, product 74) and the
// ninth channel on that input, so that its source setup shows the hosted device's card.
juce::ValueTree withHostedMicrophone(juce::ValueTree root)
{
    // A ValueTree is a handle on shared data, so this changes the caller's tree and the return
    // value serves for chaining. The SYSTEM node must already be there, since getChildWithName()
    // does not create it.
    root.getChildWithName("SYSTEM").setProperty("usbHostOnUsb2", 74, nullptr);
    int channel = 0;
    // The type is tested first, so `channel` counts CHANNEL nodes alone and other children do not
    // shift it. The node met when the count is 8 is the ninth channel, the one the walk later
    // opens through strips[8].
    for (auto child : root)
        if (child.hasType("CHANNEL") && channel++ == 8)
            child.setProperty("channelInputSource", 9, nullptr);
    return root;
}

// The console with processing presets, as a console in use holds them: the three fixed ones and
// two of the user's.
juce::ValueTree withPresets(juce::ValueTree root)
{
    auto presets = root.getOrCreateChildWithName("FXPRESETS", nullptr);
    // Presets already in the state go first, so that the indices 0 to 4 below are not held twice.
    presets.removeAllChildren(nullptr);
    // The views rely on these rows: they rename preset 3, \"Podcast\", to \"Studio\", which preset
    // 4 already holds, and then ask to delete preset 4. Changing a name or an index here means
    // changing those views too.
    const std::pair<int, const char*> named[] { { 0, "Warm" }, { 1, "Bright" }, { 2, "Natural" }, { 3, "Podcast" }, { 4, "Studio" } };
    for (const auto& [index, name] : named)
    {
        SvSyncEffects::ChannelProcessingPreset p;
        p.name = name;
        // Gives the presets different contents: 0.1 for \"Warm\" at index 0, up to 0.5 for
        // \"Studio\" at index 4.
        p.values[(size_t) SvSyncEffects::ChannelProcessingPreset::depthA] = 0.1f * (float) (index + 1);
        presets.appendChild(juce::ValueTree("FXPRESET").setProperty("fxPresetIdx", index, nullptr).setProperty("fxPresetContents", p.toText(), nullptr),
                            nullptr);
    }
    return root;
}

// The first node of `root`'s tree (itself included) that holds the property `name`.
juce::ValueTree holding(const juce::ValueTree& root, const juce::Identifier& name)
{
    // A node is tested before its children, and a child's whole branch before the next child, so
    // with the property on several nodes the first in document order wins. An invalid tree comes
    // back when no node has it, which callers must test.
    if (root.hasProperty(name))
        return root;
    for (const auto& child : root)
        if (auto found = holding(child, name); found.isValid())
            return found;
    return {};
}

// A console's walk: the application and where its pages are.
struct Console
{
    // Both are references: the application and the simulated console must outlive this object, and
    // so must the views, whose steps hold a reference to it. `device` is the console's own state,
    // while the application works on the copy it syncs from it.
    AppOnScreen& app;
    SimulatedConsole& device;
    // What the console changed of its own for the view shown, put back before the next.
    std::unique_ptr<tessiv::test::hostile::AppliedConsoleCase> changed;

    // `changed` must be set. The wait is on the application's synced tree and not on the
    // console's, so a true result means that the change has crossed the link. It serves both after
    // a change and after its undoing.
    bool mirrored() { return pumpUntil([&] { return changed->reached(app.engine().session->syncClient->tree); }, 60000); }

    // The console puts back what it changed for a view before.
    bool changesBack()
    {
        // Nothing to put back counts as success, so a view can call this first without knowing
        // whether the view before it changed anything.
        if (changed == nullptr)
            return true;
        // The undo is awaited while `changed` still exists, because mirrored() reads it. Dropping
        // it before the wait would leave nothing to compare the application's tree with.
        changed->undo();
        const bool back = mirrored();
        changed.reset();
        return back;
    }

    // The console sets `name` on the first node that holds it to `value`, as its own change, and
    // the application's copy follows; until changesBack().
    bool consoleSets(const juce::Identifier& name, const juce::var& value)
    {
        const auto node = holding(device.state, name);
        // The earlier change is undone before the new one is made, so at most one is in force at a
        // time. A property that no node holds makes this fail, which is why walkConsole() adds the
        // missing ones before the console starts.
        if (! changesBack() || ! node.isValid())
            return false;
        // The path is taken from the node that was found, so the change lands on that node and not
        // on another with the same property.
        tessiv::test::hostile::ConsoleCase change { name.toString().toStdString(),
                                                    { { tessiv::test::hostile::pathOf(node), name, value } }, {} };
        changed = std::make_unique<tessiv::test::hostile::AppliedConsoleCase>(device.state, change);
        return mirrored();
    }

    // A lockout the console's own state brings up over the pages, in a window of its own.
    View lockout(const std::string& name, const juce::Identifier& property, const juce::var& value,
                 std::function<LockoutOverlays*(BravixSettings&)> cover)
    {
        // The step runs long after this function has returned, so the property, the value and the
        // getter are captured by copy. `cover` is asked for the lockout when the view opens, as
        // the page that owns it need not exist while the list is being built.
        return { name, [this, property, value, cover] {
                    auto* shown = cover(host());
                    // A missing lockout fails the view before the console is touched. After the
                    // change, showing is not enough: the lockout has its own X window, which must
                    // also be mapped and then settled before a picture of it means anything.
                    return shown != nullptr && consoleSets(property, value)
                           && pollWhilePumping([&] { return shown->isShowing() && app.x.mapped(*shown); }) && app.x.settled(*shown);
                } };
    }

    // These accessors dereference without a check. Where a page may not have been built yet, a
    // view tests the pointer first, as the first view does with `homePage` before it calls home().
    BravixSettings& host() { return *app.host().bravixSettings; }
    BravixHomePanel& home() { return *host().homePage; }
    CustomizePadsPage& pads() { return *host().padsPage; }
    DeviceConfigPanel& config() { return *host().deviceConfigPanel; }
    ChanConfigPopup& dialog() { return *app.content().chanConfigPopup; }

    ChanConfigBravixTamloShared& content()
    {
        // The choice is made anew on each call from what is on screen. While the dialog is out of
        // sight the first test fails even if tamloContent exists, so views that send the dialog
        // away take the reference beforehand and keep it.
        if (dialog().tamloContent != nullptr && dialog().tamloContent->isShowing())
            return *dialog().tamloContent;
        return *dialog().bravixContent;
    }
    // Null when the source setup's neighbour is missing or is of another kind, such as the
    // streaming console's.
    SrcProcessingBravixTamloShared* processing() { return dynamic_cast<SrcProcessingBravixTamloShared*>(content().sourceProcessing.get()); }

    bool click(juce::Component* target, const std::function<bool()>& until) { return clickAndWait(app, target, until); }

    // A double click, as a hand makes it, once a click reaches `target`.
    bool doubleClick(juce::Component* target, const std::function<bool()>& until)
    {
        // A null target gives false, so a caller can pass the result of a lookup straight in.
        // Reachable is more than visible: a click at the target's centre must land on it and not
        // on something above it.
        if (target == nullptr || ! pollWhilePumping([&] { return app.reachable(*target); }, 5000))
            return false;
        const auto at = app.screenCentreOf(*target);
        app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
        // Lets the application take in the pointer's move before the buttons go down, so that the
        // click finds the component under the pointer up to date.
        pumpMessages(150);
        // Both clicks come from one xdotool run, 80 milliseconds apart. Two separate runs would
        // add the time of starting a process between them and could come out as two single clicks.
        app.x.run({ app.x.xdotool, "click", "--repeat", "2", "--delay", "80", "1" });
        return pollWhilePumping(until, 10000);
    }

    PresetSelector::PresetItem* presetRow(int index)
    {
        // Null while the dialog has no processing part of the shared kind or that part has no
        // selector. The index is the preset's own, as withPresets() numbers them: 3 and 4 are the
        // user's.
        auto* t = processing();
        return t != nullptr && t->presetSelector != nullptr ? t->presetSelector->ItemFor(index) : nullptr;
    }

    bool back()
    {
        // The look and feel puts its own panel, which holds the back button, where JUCE keeps the
        // maximise button, hence the cast. The click counts as done once the home page shows, so
        // this serves pages that lie one step below home.
        auto* bar = dynamic_cast<TessivLookAndFeelWithTitlebar::CustomPanel*>(app.window().getMaximiseButton());
        return bar != nullptr && click(bar->backButton.get(), [&] { return home().isShowing(); });
    }

    bool escape(const std::function<bool()>& until)
    {
        // The key goes to the main window, whichever component the caller wants closed. `until`
        // therefore has to name the effect that is waited for.
        app.x.press(app.window(), "Escape");
        return pollWhilePumping(until, 5000);
    }

    juce::Component* configButton(ConfigButtonType type)
    {
        // Looks at the buttons now in the column, which change with the tab. A null result thus
        // also tells that the tab holding this type is not the current one, and configPage() waits
        // on that.
        for (auto* c : config().pageColumn->list.getChildren())
            if (auto* b = dynamic_cast<ConfigTypeSelectPanel::ConfigSelectButton*>(c); b != nullptr && b->type == type)
                return b;
        return nullptr;
    }

    View configPage(const std::string& name, int tab, ConfigButtonType type, std::function<juce::Component*(DeviceConfigPanel&)> page)
    {
        // Opens in two steps: the tab first, until its column holds the wanted button, then the
        // button. Without the first wait the lookup for the second click could still see the
        // column of the tab before.
        return { "device configuration, " + name, [this, tab, type, page] {
                    if (! click(config().tabs[(size_t) tab].get(), [&] { return configButton(type) != nullptr; }))
                        return false;
                    // `page` is asked again at each poll, since the panel may create the page in
                    // answer to the click; a pointer taken beforehand could be null.
                    return click(configButton(type), [&] { return page(config()) != nullptr && page(config())->isShowing(); });
                } };
    }

    // The processor after the one shown, by the editor's own arrow: `shown` is its panel.
    View nextProcessor(const std::string& name, std::function<juce::Component*(ChannelProcessorComp&)> shown)
    {
        return { "channel processing, " + name + " editor", [this, shown] {
                    // Moves one step on from the editor that is showing, so the view's name is
                    // right only if the view before it has opened. The editor is fetched when the
                    // view opens, as the dialog is not there while the list is built.
                    auto& editor = *content().processorPage;
                    return click(editor.selector->nextButton.get(), [&] { return shown(editor) != nullptr && shown(editor)->isShowing(); });
                } };
    }

    // A question of the page's, shown over it, left with Escape as a user leaves it unanswered.
    bool dismissed(SVDialogPopup& dialog)
    {
        // A question that is not up counts as dismissed. This lets a view start the same way when
        // the view that asks was left out of the walk or did not open.
        return ! dialog.isVisible() || escape([&] { return ! dialog.isVisible(); });
    }

    void settle()
    {
        // The link is drained first because what still arrives from the console may set off a new
        // glide; the pause after it then covers that one too.
        app.consoleLinkDrained(5000);
        // Glides and fades run their course.
        pumpMessages(700);
    }
};

// The large and compact consoles' views, in the order a user meets them.
std::vector<View> largerConsoleViews(Console& c, const std::string& serial, bool large)
{
    // The views form one path and not a set: each `open` starts from the screen the earlier ones
    // left, closes what is in its way, and returns true once its own subject shows. Moving or
    // removing a view can therefore break those after it. The steps hold `c` by reference and
    // `serial` by copy.
    std::vector<View> views {
        { "home", [&c, serial] { return c.app.makeCurrent(serial) && pollWhilePumping([&] { return c.host().homePage != nullptr && c.home().isShowing(); }); } },
        { "transfer recordings",
          [&c] {
              // The button belongs to this kind of home page alone, so another kind gives null and
              // the view fails. The wait is on the engine's mode and not on a component.
              auto* home = dynamic_cast<BravixHomePanelBravixTamlo*>(&c.home());
              return home != nullptr
                     && c.click(home->transferButton.get(), [&] { return c.app.engine().bravixUIMode.get() == BravixTransferRecordings; });
          } },
        { "audio setup",
          [&c] {
              return c.back() && c.click(c.home().audioSetupButton.get(), [&] { return c.host().audioSetupPage != nullptr && c.host().audioSetupPage->isShowing(); });
          } },
        // Two inputs linked, or a linked pair parted, while channels hold them: the page asks first.
        { "audio setup, re-assign question",
          [&c] {
              auto& page = *c.host().audioSetupPage;
              // The first link button on screen is taken. If there is none, the tiles of pairs 4,
              // 5 and 6 are searched for one that is linked, and its unlink button is used: either
              // click raises the same question. The tests for null keep the first match.
              juce::Component* target = nullptr;
              for (auto& b : page.linkButtons)
                  if (target == nullptr && b->isShowing())
                      target = b.get();
              for (int pair = 4; pair < 7 && target == nullptr; ++pair)
                  if (auto* linked = dynamic_cast<LinkedChanSource*>(page.sourceTile(pair)); linked != nullptr && linked->isShowing())
                      target = &linked->linkedContainer().unlinkButton;
              return c.click(target, [&] { return page.reassignDialog->isShowing(); });
          } },
        { "channel configuration, source setup and basic processing",
          [&c] {
              auto& page = *c.host().audioSetupPage;
              // Strip 1 is the second channel. The dialog stays on it through the processing,
              // effects and preset views, until the view of the hosted microphone closes it and
              // opens strip 8.
              return c.dismissed(*page.reassignDialog)
                     && c.click(&page.strips[1]->configureButton, [&] { return c.dialog().isShowing(); });
          } },
        // The wireless microphone chosen: the block that pairs a transmitter to the input.
        // The channel's input on a line: the selector's row is walked along to the wireless
        // microphone, each choice gliding the next into reach.
        { "channel configuration, wireless block",
          [&c] {
              auto* setup = dynamic_cast<SourceSetupBravixTamloShared*>(c.content().sourceSetup.get());
              if (setup == nullptr || setup->micSelector == nullptr)
                  return false;
              auto& selector = *setup->micSelector;
              for (int at = 0; at < MicSelector::wirelessPosition; ++at)
              {
                  // A button is clicked only if it is not yet selected and the next one is out of
                  // reach. With button 1 already reachable, for instance, button 0 is left alone
                  // and the walk goes on from 1, so the channel passes through no more choices
                  // than needed.
                  auto& b = *selector.buttons[(size_t) at];
                  if (! b.selected && ! c.app.reachable(*selector.buttons[(size_t) at + 1])
                      && ! c.click(&b, [&] { return b.selected; }))
                      return false;
              }
              return c.click(&selector.WirelessButton(), [&] { return setup->pairButton->isShowing(); });
          } },
        { "channel processing, advanced chain",
          [&c] {
              auto* t = c.processing();
              return t != nullptr && c.click(t->advancedToggle.get(), [&] { return t->advancedControls->isShowing(); });
          } },
    };
    views.push_back({ "channel processing, high-pass editor", [&c] {
                         auto* t = c.processing();
                         // The first link of the chain opens the editor page on the high-pass
                         // filter. The editors after it are reached by the page's arrow and not
                         // through the chain.
                         return t != nullptr && c.click(t->advancedControls->chainButtons[0].get(), [&] { return c.content().processorPage->isShowing(); });
                     } });
    using P = ChannelProcessorComp;
    // The order of these six must be the order in which the editor's arrow steps, because a view
    // presses it once and then waits for its own panel. Swapping two of them would leave both
    // waiting for a panel that does not come.
    views.push_back(c.nextProcessor("de-esser", [](P& p) -> juce::Component* { return p.deEssControls.get(); }));
    views.push_back(c.nextProcessor("noise gate", [](P& p) -> juce::Component* { return p.noiseGateControls.get(); }));
    views.push_back(c.nextProcessor("compressor", [](P& p) -> juce::Component* { return p.compressorControls.get(); }));
    views.push_back(c.nextProcessor("equaliser", [](P& p) -> juce::Component* { return p.eqControls.get(); }));
    views.push_back(c.nextProcessor("exciter", [](P& p) -> juce::Component* { return p.exciterControls.get(); }));
    views.push_back(c.nextProcessor("panning", [](P& p) -> juce::Component* { return p.panningControls.get(); }));
    std::vector<View> rest {
        // Advanced turned off asks first, the dialog stepping aside while it asks.
        { "channel processing, leaving advanced question",
          [&c] {
              // The content is fetched while the dialog is still up, because content() chooses by
              // what is showing and the dialog steps aside once the question comes.
              auto& content = c.content();
              auto& question = *c.app.content().advancedResetPop;
              auto* t = c.processing();
              return t != nullptr && c.click(content.backButton.get(), [&] { return ! content.processorPage->isShowing(); })
                     && c.click(t->advancedToggle.get(), [&] { return question.isShowing(); });
          } },
        { "channel effects",
          [&c] {
              auto& content = c.content();
              auto& question = *c.app.content().advancedResetPop;
              // Button 3 takes the question away and the dialog comes back; both are awaited,
              // since the next click needs the dialog. On the compact console the question's view
              // is left out, so it is not up and this step is skipped.
              if (question.isVisible()
                  && ! c.click(question.getContent().button3.get(), [&] { return ! question.isVisible() && c.dialog().isShowing(); }))
                  return false;
              // Still open when the view before was left out of the walk: the editor page would
              // otherwise lie over the tab to be clicked.
              if (content.processorPage->isShowing()
                  && ! c.click(content.backButton.get(), [&] { return ! content.processorPage->isShowing(); }))
                  return false;
              auto* t = c.processing();
              return c.click(t->effectsTab.get(), [&] { return t->effectsControls->isShowing(); });
          } },
        { "channel effects, echo editor",
          [&c] {
              auto& content = c.content();
              return c.click(c.processing()->effectsControls->echoButton.get(), [&] { return content.effectsPage->isShowing(); });
          } },
        { "channel effects, reverb editor",
          [&c] {
              auto& content = c.content();
              // Echo and reverb share one page, so it has to be seen closing first. Otherwise the
              // wait below would be met at once by the echo editor.
              if (! c.click(content.backButton.get(), [&] { return ! content.effectsPage->isShowing(); }))
                  return false;
              return c.click(c.processing()->effectsControls->reverbButton.get(), [&] { return content.effectsPage->isShowing(); });
          } },
        { "channel colour selector",
          [&c] {
              auto& content = c.content();
              if (! c.click(content.backButton.get(), [&] { return ! content.effectsPage->isShowing(); }))
                  return false;
              return c.click(content.colourPickButton.get(), [&] { return content.colourSelector->isShowing(); });
          } },
        { "channel presets",
          [&c] {
              auto& content = c.content();
              // The button that opens the colour selector also closes it.
              if (content.colourSelector->isVisible()
                  && ! c.click(content.colourPickButton.get(), [&] { return ! content.colourSelector->isVisible(); }))
                  return false;
              auto* t = c.processing();
              // The presets belong to the processing tab, so the effects tab opened three views
              // ago is left first.
              if (! c.click(t->processingTab.get(), [&] { return ! t->effectsControls->isShowing(); }))
                  return false;
              return c.click(t->presetsToggle.get(), [&] { return t->presetSelector->isShowing(); });
          } },
        // A user preset's name edited in its row; a name another user preset has asks first.
        { "channel presets, a user preset's name",
          [&c] {
              auto* row = c.presetRow(3);
              // The label's editor is what shows that the double click was taken as one, and the
              // next view types into it.
              return row != nullptr && c.doubleClick(&row->nameLabel, [&] { return row->nameLabel.getCurrentTextEditor() != nullptr; });
          } },
        { "channel presets, overwrite question",
          [&c] {
              auto& question = *c.content().overwritePrompt;
              // The keys go to whatever has the keyboard focus, here the editor opened by the view
              // before. Selecting everything first makes \"Studio\" replace \"Podcast\" instead of
              // being added to it, and Return commits the name, which preset 4 already has.
              c.app.x.run({ c.app.x.xdotool, "key", "ctrl+a" });
              c.app.x.run({ c.app.x.xdotool, "type", "--delay", "20", "Studio" });
              c.app.x.run({ c.app.x.xdotool, "key", "Return" });
              return pollWhilePumping([&] { return question.isShowing(); });
          } },
        // The bin of a user preset: the dialog steps aside while the question asks.
        { "channel presets, deletion question",
          [&c] {
              auto& question = *c.content().overwritePrompt;
              auto& del = *c.app.content().deletePresetPop;
              // Button 2 closes the question, so that the rows can be clicked again.
              if (! c.click(question.getContent().button2.get(), [&] { return ! question.isVisible(); }))
                  return false;
              auto* row = c.presetRow(4);
              return row != nullptr && c.click(row->deleteButton.get(), [&] { return del.isShowing(); });
          } },
        { "channel configuration, a microphone hosted on USB 2",
          [&c] {
              auto& del = *c.app.content().deletePresetPop;
              // As with the other questions, the dialog has to be back before it can be closed.
              // Without a deletion question, as on the compact console, the step is skipped.
              if (del.isVisible() && ! c.click(del.getContent().button2.get(), [&] { return ! del.isVisible() && c.dialog().isShowing(); }))
                  return false;
              if (! c.click(c.content().closeButton.get(), [&] { return ! c.dialog().isVisible(); }))
                  return false;
              // Strip 8 is the ninth channel, to which withHostedMicrophone() gave the hosted
              // input.
              return c.click(&c.host().audioSetupPage->strips[8]->configureButton, [&] {
                  return c.dialog().isShowing() && c.content().sourceSetup != nullptr && c.content().sourceSetup->isShowing();
              });
          } },
        { "pads, sound pad",
          [&c] {
              if (! c.click(c.content().closeButton.get(), [&] { return ! c.dialog().isVisible(); }) || ! c.back())
                  return false;
              // Arriving on the page is not enough. The mode overlay must be gone, or it would
              // take the clicks, and the bank needs more than three buttons because the views
              // below use the pads 0 to 3.
              if (! c.click(c.home().padsButton.get(), [&] {
                      return c.host().padsPage != nullptr && c.pads().isShowing() && ! c.pads().modeOverlay->isVisible()
                             && c.pads().bankPanel != nullptr && c.pads().bankPanel->padButtons.size() > 3;
                  }))
                  return false;
              return c.click(c.pads().bankPanel->padButtons[0].get(), [&] { return c.pads().soundPage->isShowing(); });
          } },
        // Another type for the sound pad, which holds a sound: the page asks first.
        { "pads, pad type question",
          [&c] { return c.click(c.pads().effectsTab.get(), [&] { return c.pads().typeDialog->isShowing(); }); } },
        { "pads, effect pad",
          [&c] {
              // The pads are addressed by position: 0 holds a sound, 1 an effect, 2 MIDI and 3 the
              // mixer on ducking. The console's state at rest must keep that layout.
              return c.dismissed(*c.pads().typeDialog)
                     && c.click(c.pads().bankPanel->padButtons[1].get(), [&] { return c.pads().fxPage != nullptr && c.pads().fxPage->isShowing(); });
          } },
    };
    views.insert(views.end(), rest.begin(), rest.end());
    // The names must follow the order of the page's effect buttons, since entry `e` names the
    // picture of button `e`.
    const char* effectNames[] { "echo", "reverb", "megaphone", "robot", "voice disguise", "pitch shift" };
    for (int e = 0; e < 6; ++e)
        views.push_back({ std::string("pads, voice effects popup, ") + effectNames[e], [&c, e] {
                             auto& popup = *c.app.content().effectsPopup;
                             // One popup serves the six effects, so it is closed before the next
                             // button is clicked; if it stayed up, the wait would be met by the
                             // effect before. The first effect finds it closed.
                             if (popup.isShowing() && ! c.click(&popup.getContent().doneButton, [&] { return ! popup.isVisible(); }))
                                 return false;
                             return c.click(c.pads().fxPage->effectButtons[(size_t) e].get(), [&] { return popup.isShowing(); });
                         } });
    std::vector<View> more {
        { "pads, MIDI pad",
          [&c] {
              auto& popup = *c.app.content().effectsPopup;
              if (! c.click(&popup.getContent().doneButton, [&] { return ! popup.isVisible(); }))
                  return false;
              return c.click(c.pads().bankPanel->padButtons[2].get(), [&] { return c.pads().midiPage != nullptr && c.pads().midiPage->isShowing(); });
          } },
        { "pads, mixer pad on ducking",
          [&c] { return c.click(c.pads().bankPanel->padButtons[3].get(), [&] { return c.pads().mixerPage != nullptr && c.pads().mixerPage->isShowing(); }); } },
    };
    // The mixer pad's other modes, each chosen on its tile, from the one beside ducking's on: the
    // strip glides the chosen tile to the middle, bringing the next one into reach.
    const std::pair<int, const char*> mixerModes[] { { 3, "back channel" }, { 2, "fade in/out" }, { 1, "trash talk" }, { 0, "censor" } };
    // A structured binding cannot be captured by name in every C++ standard, so `mode = mode`
    // makes a copy. The step also runs after the loop is over, when the binding itself is gone.
    for (const auto& [mode, modeName] : mixerModes)
        more.push_back({ std::string("pads, mixer pad on ") + modeName, [&c, mode = mode] {
                            auto& page = *c.pads().mixerPage;
                            // Found by its mode and not by its position, so the view does not
                            // depend on how the selector orders its tiles.
                            const auto tile = std::find_if(page.modeSelector->tiles.begin(), page.modeSelector->tiles.end(),
                                                           [&](const auto& t) { return t->mode == mode; });
                            // Waits for both sides: the pad's own property holds the mode and the
                            // tile is drawn as selected. Either one alone could be ahead of the
                            // other when the picture is taken.
                            return tile != page.modeSelector->tiles.end() && page.pad != nullptr
                                   && c.click(tile->get(), [&] { return (int) page.pad->padMixerMode.get() == mode && (*tile)->selected; });
                        } });
    more.insert(more.end(), {
        // The selected pad's name, edited after its pencil.
        { "pads, a pad's name",
          [&c] {
              auto& bank = *c.pads().bankPanel;
              return c.click(bank.renameButton.get(), [&] { return bank.nameLabel.getCurrentTextEditor() != nullptr; });
          } },
        // Clear, for the selected pad: the page asks first.
        { "pads, clear question",
          [&c] {
              auto& bank = *c.pads().bankPanel;
              // The name's editor may still be open from the view before; Escape leaves it without
              // a new name, and the clear button is clicked after that.
              return (bank.nameLabel.getCurrentTextEditor() == nullptr || c.escape([&] { return bank.nameLabel.getCurrentTextEditor() == nullptr; }))
                     && c.click(bank.clearButton.get(), [&] { return c.pads().clearDialog->isShowing(); });
          } },
        // The console leaves pad transfer mode: the page asks to put it back before it edits pads.
        { "pads, transfer-mode question",
          [&c] {
              auto& cover = *c.pads().modeOverlay;
              return c.dismissed(*c.pads().clearDialog) && c.consoleSets("transferModeType", 0)
                     && pollWhilePumping([&] { return cover.isShowing(); });
          } },
        { "device configuration",
          [&c] {
              // The console's change has to be undone first. While it holds, the overlay covers
              // the page, so its going is awaited before the back button is used.
              return c.changesBack() && pollWhilePumping([&] { return ! c.pads().modeOverlay->isVisible(); }) && c.back()
                     && c.click(c.home().deviceConfigButton.get(), [&] { return c.host().deviceConfigPanel != nullptr && c.config().isShowing(); });
          } },
        c.configPage("Headphones", 0, ConfigButtonType::Headphones, [](DeviceConfigPanel& s) -> juce::Component* { return s.headphonesPage.get(); }),
        // The first output set to high sensitivity, then to low: the page warns before it leaves
        // high sensitivity.
        { "device configuration, Headphones, leaving high sensitivity",
          [&c] {
              auto& page = *c.config().headphonesPage;
              auto& type = page.output.headphones[0]->headphoneType;
              // The first index of typeButtons is the kind of headphones and the second the
              // output. The click on high sensitivity is skipped if the output already has it,
              // since the wait needs no change then; the click on the other kind brings the
              // warning.
              if (type.get() != HeadphonesType::HighSensitivity
                  && ! c.click(page.typeButtons[1][0].get(), [&] { return type.get() == HeadphonesType::HighSensitivity; }))
                  return false;
              return c.click(page.typeButtons[2][0].get(), [&] { return page.warningDialog->isShowing(); });
          } },
        // An output's colour, chosen on the strip of colours its name's picker opens.
        { "device configuration, Headphones, colour slider",
          [&c] {
              auto& page = *c.config().headphonesPage;
              return c.dismissed(*page.warningDialog) && ! page.pickerButtons.empty()
                     && c.click(page.pickerButtons[0].get(), [&] { return page.colorPopup->isShowing(); });
          } },
        { "device configuration, Monitor",
          [&c] {
              if (! c.dismissed(*c.config().headphonesPage->warningDialog))
                  return false;
              // The view is built just to run its step, so that closing the question can come
              // before the usual way to the page.
              return c.configPage("Monitor", 0, ConfigButtonType::Monitor, [](DeviceConfigPanel& s) -> juce::Component* { return s.monitorPage.get(); }).open();
          } },
        c.configPage("Routing", 0, ConfigButtonType::Routing, [](DeviceConfigPanel& s) -> juce::Component* { return s.routingPage.get(); }),
        // The chosen output's Custom mix: a strip per channel.
        { "device configuration, Routing, Custom mix strips",
          [&c] {
              // Works on the Routing page the view before opened; the strips may be made by the
              // click, so the list is tested for being empty before its first entry is read.
              auto& panel = *c.config().routingPage->mixesPanel;
              return c.click(panel.customButton.get(), [&] { return ! panel.strips.isEmpty() && panel.strips[0]->isShowing(); });
          } },
        c.configPage("Listen", 0, ConfigButtonType::Listen, [](DeviceConfigPanel& s) -> juce::Component* { return s.listenPage.get(); }),
        c.configPage("Multitrack", 0, ConfigButtonType::Multitrack, [](DeviceConfigPanel& s) -> juce::Component* { return s.multitrackPage.get(); }),
        // Multitrack for USB turned on (or off): the page warns of what the computer will see.
        { "device configuration, Multitrack, USB output's warning",
          [&c] {
              auto& page = *c.config().multitrackPage;
              if (! c.click(page.usbOutputButton.get(), [&] { return page.usbOutPanel->isShowing(); }))
                  return false;
              auto& panel = *page.usbOutPanel;
              // Picks the choice that differs from the present mode: with the multitrack part at 0
              // it turns the output on before the faders, otherwise off. Clicking the choice
              // already in force would change nothing to warn of.
              auto& choice = multitrack::multitrackPart(panel.output.outputMultiMode.get()) == 0 ? panel.choices.preFaderButton
                                                                                                 : panel.choices.offButton;
              return c.click(choice.get(), [&] { return c.config().confirmPopup->isShowing(); });
          } },
        { "device configuration, Processing",
          [&c] {
              if (! c.dismissed(*c.config().confirmPopup))
                  return false;
              return c.configPage("Processing", 0, ConfigButtonType::Processing, [](DeviceConfigPanel& s) -> juce::Component* { return s.processingPage.get(); }).open();
          } },
        { "device configuration, master processing",
          [&c] { return c.click(c.config().processingPage->levorixButton.get(), [&] { return c.config().masterProcPopup->isShowing(); }); } },
        { "device configuration, output delay",
          [&c] {
              // Master processing and output delay share masterProcPopup. It must be seen to close
              // first, or the wait for the delay would be met by the popup that is already up.
              return c.escape([&] { return ! c.config().masterProcPopup->isVisible(); })
                     && c.click(c.config().processingPage->delayButton.get(), [&] { return c.config().masterProcPopup->isShowing(); });
          } },
        { "device configuration, Brightness",
          [&c] {
              if (! c.escape([&] { return ! c.config().masterProcPopup->isVisible(); }))
                  return false;
              if (! c.click(c.config().tabs[1].get(), [&] { return c.configButton(ConfigButtonType::Brightness) != nullptr; }))
                  return false;
              return c.click(c.configButton(ConfigButtonType::Brightness), [&] { return c.config().brightnessPage->isShowing(); });
          } },
        c.configPage("Metering", 1, ConfigButtonType::Metering, [](DeviceConfigPanel& s) -> juce::Component* { return s.meteringPage.get(); }),
        c.configPage("Haptics", 1, ConfigButtonType::Haptics, [](DeviceConfigPanel& s) -> juce::Component* { return s.hapticsPage.get(); }),
        c.configPage("REC Button", 1, ConfigButtonType::RecButton, [](DeviceConfigPanel& s) -> juce::Component* { return s.recButtonPage.get(); }),
        c.configPage("MIDI", 2, ConfigButtonType::Midi, [](DeviceConfigPanel& s) -> juce::Component* { return s.midiPage.get(); }),
        c.configPage("Information", 2, ConfigButtonType::Information, [](DeviceConfigPanel& s) -> juce::Component* { return s.infoPage.get(); }),
        { "device configuration, reset warning",
          [&c] {
              auto& pop = *c.app.content().resetTreeDevicePop;
              return c.click(c.config().infoPage->resetButton.get(), [&] { return pop.isShowing(); });
          } },
        { "device configuration, Network",
          [&c] {
              auto& pop = *c.app.content().resetTreeDevicePop;
              // The reset is cancelled, not confirmed, so the console keeps its state for the
              // views that follow. The Network button is in the same tab as Information, which is
              // why no tab is clicked.
              if (! c.click(pop.getContent().cancelButton.get(), [&] { return ! pop.isVisible(); }))
                  return false;
              return c.click(c.configButton(ConfigButtonType::Network), [&] { return c.config().networkPage->isShowing(); });
          } },
        // The lockouts the console's own state brings up over the pages, last: it records, it
        // imports a show, it exports one.
        c.lockout("recording lockout", "recordState", 1, [](BravixSettings& s) { return s.recordingLockout.get(); }),
        c.lockout("show import lockout", "showControlImport", 0, [](BravixSettings& s) { return s.showImportLockout.get(); }),
        c.lockout("show export lockout", "showControlLockoutTessiv", true, [](BravixSettings& s) { return s.showExportLockout.get(); }),
    });
    views.insert(views.end(), more.begin(), more.end());
    // The questions the pages ask are the same pages' on both consoles: the compact console's walk
    // leaves them to the large console's.
    if (! large)
        views.erase(std::remove_if(views.begin(), views.end(),
                                   [](const View& v) {
                                       // Views are matched by name, so a view renamed above must
                                       // be renamed here too. A match at position 0 means \"starts
                                       // with\": \"channel presets, \" with its comma drops the
                                       // three preset questions and edits but keeps \"channel
                                       // presets\" itself. The views that remain must open without
                                       // the dropped ones, which is why they test whether a
                                       // question is up before they answer it.
                                       return v.name == "pads, pad type question" || v.name == "audio setup, re-assign question"
                                              || v.name == "channel configuration, wireless block"
                                              || (v.name.rfind("pads, mixer pad on ", 0) == 0 && v.name != "pads, mixer pad on ducking")
                                              || v.name == "pads, transfer-mode question" || v.name == "pads, a pad's name"
                                              || v.name == "pads, clear question"
                                              || v.name == "device configuration, Headphones, colour slider"
                                              || (v.name.rfind("channel presets, ", 0) == 0)
                                              || v.name == "channel processing, leaving advanced question"
                                              || v.name == "device configuration, Headphones, leaving high sensitivity"
                                              || v.name == "device configuration, Multitrack, USB output's warning";
                                   }),
                    views.end());
    return views;
}

std::vector<View> streamingConsoleViews(Console& c, const std::string& serial)
{
    // As with the larger consoles, the order is part of the walk: a view first closes what the one
    // before it left open, and the steps hold `c` by reference.
    return {
        { "home with the quick setup",
          [&c, serial] { return c.app.makeCurrent(serial) && pollWhilePumping([&] { return c.host().homePage != nullptr && c.home().isShowing(); }); } },
        // The Presentation preset, whose quick setup shows its "i": the presentation programs and
        // their shortcuts, in a window of its own.
        { "quick setup, Presentation",
          [&c] {
              auto* home = dynamic_cast<BravixHomePanelVocalo*>(&c.home());
              // Profile 1 is the Presentation preset. The size is tested before the entry is read,
              // and the \"i\" coming up shows that the preset has been taken.
              return home != nullptr && home->quickSetupPage != nullptr && home->quickSetupPage->mixProfileButtons.size() > 1
                     && c.click(home->quickSetupPage->mixProfileButtons[1], [&] { return home->quickSetupPage->infoButton->isShowing(); });
          } },
        { "presentation information",
          [&c] {
              auto* home = dynamic_cast<BravixHomePanelVocalo*>(&c.home());
              auto& popup = *c.app.content().presentInfoPop;
              // The popup has its own X window, so showing in JUCE's sense is followed by waiting
              // for the window to be mapped and then to settle. The popups of the device settings
              // below are handled the same way.
              return home != nullptr && home->quickSetupPage != nullptr
                     && c.click(home->quickSetupPage->infoButton.get(), [&] { return popup.isShowing() && c.app.x.mapped(popup); })
                     && c.app.x.settled(popup);
          } },
        { "audio setup",
          [&c] {
              auto& popup = *c.app.content().presentInfoPop;
              if (popup.isVisible() && ! c.click(&popup.content.closeButton, [&] { return ! popup.isVisible(); }))
                  return false;
              return c.click(c.home().audioSetupButton.get(),
                             [&] { return c.host().vocaloAudioSetupPage != nullptr && c.host().vocaloAudioSetupPage->isShowing(); });
          } },
        { "channel configuration",
          [&c] {
              auto& strip = *c.host().vocaloAudioSetupPage->strips[0];
              return c.click(strip.configButton.get(), [&] {
                  return c.dialog().isShowing() && c.dialog().vocaloContent != nullptr && c.dialog().vocaloContent->isShowing();
              });
          } },
        // The channel at rest has the advanced chain (its processors have no editors on this
        // console): Advanced turned off asks first, the dialog stepping aside while it asks.
        { "channel processing, leaving advanced question",
          [&c] {
              auto* t = dynamic_cast<SrcProcessingVocalo*>(c.dialog().vocaloContent->sourceProcessing.get());
              auto& question = *c.app.content().advancedResetPopVocalo;
              // The advanced controls must already be showing. If they were not, the same click
              // would turn Advanced on and no question would come.
              return t != nullptr && t->advancedControls->isShowing() && c.click(t->advancedToggle.get(), [&] { return question.isShowing(); });
          } },
        // The Custom preset: the strips show the current custom mix, and it can be saved.
        { "audio setup, Custom mix",
          [&c] {
              auto& question = *c.app.content().advancedResetPopVocalo;
              auto& content = *c.dialog().vocaloContent;
              // The question is answered first, since the dialog it sent aside has to be back
              // before its close button can be clicked.
              if (! c.click(question.getContent().button2.get(), [&] { return ! question.isVisible() && c.dialog().isShowing(); })
                  || ! c.click(content.closeButton.get(), [&] { return ! c.dialog().isVisible(); }))
                  return false;
              auto& page = *c.host().vocaloAudioSetupPage;
              // Entry 4 of the selector is the Custom preset; the button for saving a mix coming
              // into view tells that it is in force.
              return c.click(page.mixProfileSelector->buttons[4].get(), [&] { return page.saveNewButton->isShowing(); });
          } },
        { "audio setup, custom mix's name",
          [&c] {
              auto& page = *c.host().vocaloAudioSetupPage;
              return c.click(page.saveNewButton.get(), [&] { return page.saveProfilePopup->isShowing(); });
          } },
        // Saved under the name the dialog offers, the mix is listed.
        { "audio setup, custom mixes list",
          [&c] {
              auto& page = *c.host().vocaloAudioSetupPage;
              if (! c.click(&page.saveProfilePopup->comp.saveButton, [&] { return ! page.saveProfilePopup->isVisible(); }))
                  return false;
              return c.click(&page.customMixesSelector->button, [&] {
                  // The list must hold an entry and not merely be open, because the next view
                  // reads items[0].
                  return page.customMixesPopup->isShowing() && ! page.customMixesPopup->component.items.empty();
              });
          } },
        { "audio setup, custom mix's deletion question",
          [&c] {
              auto& page = *c.host().vocaloAudioSetupPage;
              return c.click(&page.customMixesPopup->component.items[0]->deleteButton,
                             [&] { return page.deleteProfilePopup->isShowing(); });
          } },
        { "pads",
          [&c] {
              auto& page = *c.host().vocaloAudioSetupPage;
              // The deletion is cancelled, so the saved mix stays. If the question did not come up
              // there is nothing to cancel, and the walk goes on.
              if (page.deleteProfilePopup->isVisible()
                  && ! c.click(&page.deleteProfilePopup->comp.cancelButton, [&] { return ! page.deleteProfilePopup->isVisible(); }))
                  return false;
              return c.back() && c.click(c.home().padsButton.get(), [&] { return c.host().padsPage != nullptr && c.pads().isShowing(); });
          } },
        { "device settings",
          [&c] {
              return c.back()
                     && c.click(c.home().deviceConfigButton.get(),
                                [&] { return c.host().vocaloDeviceSettings != nullptr && c.host().vocaloDeviceSettings->isShowing(); });
          } },
        { "device settings, reset question",
          [&c] {
              auto& pop = *c.app.content().resetTreeDevicePop;
              return c.click(c.host().vocaloDeviceSettings->resetButton.get(), [&] { return pop.isShowing() && c.app.x.mapped(pop); })
                     && c.app.x.settled(pop);
          } },
        { "device settings, device information",
          [&c] {
              auto& reset = *c.app.content().resetTreeDevicePop;
              if (reset.isVisible() && ! c.click(reset.getContent().cancelButton.get(), [&] { return ! reset.isVisible(); }))
                  return false;
              auto& pop = *c.app.content().vocaloInfoPop;
              return c.click(c.host().vocaloDeviceSettings->infoButton.get(), [&] { return pop.isShowing() && c.app.x.mapped(pop); })
                     && c.app.x.settled(pop);
          } },
    };
}

// The console's pad storage, mounted for the large console's walk: a sound dropped on a pad is
// copied onto it, and the console leaves its remount unanswered until `answerNow`, so that the
// transfer stays in progress for its picture.
struct PadStorage
{
    ScriptedMassStorage storage;
    FixtureTree mounts;
    juce::File sound;
    // Null until the storage is mounted and tied to the console. Both the drop's view and
    // afterPadImport() read it as the sign of whether the import was prepared.
    std::unique_ptr<ConsoleRemountsPadStorage> remounts;
};

// A sound dragged onto the sound page's pad from another program, as a file manager drags it:
// the page asks whether it replaces the pad's sound; "Replace" starts the transfer, whose
// progress the window shows until the console has remounted its storage (answered before the
// next view, which starts once the transfer has ended).
std::vector<View> padImportViews(Console& c, PadStorage& pads, const std::string& serial)
{
    return {
        { "pads, replace question",
          [&c, &pads, serial] {
              // The storage mounted while the pads page shows, the console talking to the
              // application: the session ties the volume to it. (Once: a second try drags again.)
              if (pads.remounts == nullptr)
              {
                  const auto mountPoint = juce::File(pads.storage.mount({ "ZOPPA", { "pads" }, serial }));
                  // The drop needs the session to know which console the volume belongs to. The
                  // identifier is tested against `noDevice` first, so that the mount point is not
                  // looked up for a console that is not connected.
                  if (! pollWhilePumping([&] {
                          const auto uid = c.app.uidOf(serial);
                          return uid != BaseSessionInfo::noDevice
                                 && consoleVolumeMountPoint(*c.app.engine().session, uid) == mountPoint.getFullPathName();
                      }))
                      return false;
                  mountStandInPadVolume(*c.app.engine().padAssigner, pads.mounts, mountPoint);
                  pads.remounts = std::make_unique<ConsoleRemountsPadStorage>(c.device.state);
                  // Set before the drop, so the remount request that the transfer makes finds no
                  // answer and the progress stays on screen.
                  pads.remounts->answering = false;
                  pads.sound = juce::File(pads.mounts.path("Fanfare.wav"));
                  // A sine of amplitude 0.25 that advances 0.015 radians per sample, about 115 Hz
                  // at 48000 samples a second, with the second channel one sample ahead of the
                  // first.
                  if (! writeWav(pads.sound, 2, 48000, 16, 48000, [](int ch, std::int64_t i) { return 0.25f * std::sin(0.015f * (float) (i + ch)); }))
                      return false;
              }
              auto& page = c.pads();
              // The centre of pad 0 in screen coordinates, as the helper works on the display and
              // knows nothing of the window. That pad already holds a sound, so the drop raises
              // the question.
              const auto onPad = c.app.screenCentreOf(*page.bankPanel->padButtons[0]);
              juce::ChildProcess drag;
              // The drag comes from a separate process, as it does from a file manager. The test
              // keeps pumping messages while the helper runs, because the application has to
              // answer the drag for the helper to finish; a blocking wait would stall them both.
              return drag.start(juce::StringArray { juce::String(TESSIV_TEST_BINARY_DIR) + "/tessiv_xdnd_drag",
                                                    pads.sound.getFullPathName(), juce::String(onPad.x), juce::String(onPad.y) })
                     && pollWhilePumping([&] { return ! drag.isRunning(); }, 60000) && drag.getExitCode() == 0
                     && pollWhilePumping([&] { return page.replaceDialog->isShowing(); });
          } },
        { "pads, importing a sound",
          [&c, &pads] {
              auto& overlay = *c.app.content().progressOverlay;
              return c.click(c.pads().replaceDialog->getContent().button1.get(), [&] {
                  // The request must have reached the console as well. From that moment the
                  // transfer is held at the remount, so the overlay does not vanish before its
                  // picture.
                  return overlay.isShowing() && pads.remounts->asked.isValid();
              });
          } },
    };
}

// `view`, reached once the pad storage's remount is answered and the transfer has ended.
View afterPadImport(Console& c, PadStorage& pads, View view)
{
    // The original step is taken out before `view.open` is replaced, and the new one calls it at
    // its end. The view's name stays as it was.
    auto open = std::move(view.open);
    view.open = [&c, &pads, open] {
        if (pads.remounts == nullptr)
            return false;
        // Releases the transfer that the import's view left waiting. The assigner must be idle and
        // the overlay gone before the original step runs, as its click would otherwise land on the
        // overlay.
        pads.remounts->answerNow();
        return pollWhilePumping([&] {
                   return c.app.engine().padAssigner->getState() == PadAssigner::Idle && ! c.app.content().progressOverlay->isVisible();
               })
               && open();
    };
    return view;
}

void walkConsole(const char* family, std::uint16_t productId, const std::string& serial, juce::ValueTree state, bool streaming)
{
    const bool large = productId == 48 && ! streaming;
    // Declared before the application and therefore destroyed after it: the engine's options refer
    // to this storage while the application runs.
    PadStorage pads;
    AppOnScreen app;
    if (large)
        app.adjustPlatform = [&pads](AppPlatform& p) {
            // The present adjustment is copied into `machine` before it is replaced, and runs
            // first. What it sets is kept, apart from the volume roots and the storage, which are
            // then pointed at the test's own. This has to be in place before app.start().
            p.adjustEngine = [machine = p.adjustEngine, &pads](TessivEngineOptions& o) {
                machine(o);
                o.session.volumeRoots = { pads.storage.mediaRoot() };
                o.session.storage = pads.storage.environment();
            };
        };
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, productId, serial, juce::String(serial).toLowerCase().toStdString() });
    // Not recording and exporting no show, said, so that the walk's lockouts are the console's
    // own changes of them.
    if (! state.getOrCreateChildWithName("RECORDER", nullptr).hasProperty("recordState"))
        state.getChildWithName("RECORDER").setProperty("recordState", 0, nullptr);
    // Added only where it is missing, so a state that has its own value keeps it. The node must
    // hold the property before the walk, because consoleSets() looks for a node that has it and
    // fails if there is none.
    if (! state.getOrCreateChildWithName("SHOWCONTROL", nullptr).hasProperty("showControlLockoutTessiv"))
        state.getChildWithName("SHOWCONTROL").setProperty("showControlLockoutTessiv", false, nullptr);
    console.loadState(state);
    ASSERT_TRUE(app.start());
    app.window().setTopLeftPosition(0, 60);
    Family gallery(family, app.x);
    Console c { app, console, {} };
    // The product number decides between the large and the compact list; the streaming console has
    // a list of its own and ignores it.
    auto views = streaming ? streamingConsoleViews(c, serial) : largerConsoleViews(c, serial, productId == 48);
    if (large)
    {
        // After the sound pad's page.
        auto at = std::find_if(views.begin(), views.end(), [](const View& v) { return v.name == "pads, sound pad"; });
        // The place is found by the view's name, so renaming that view stops the test here instead
        // of dropping the import without notice.
        ASSERT_NE(at, views.end());
        ++at;
        ASSERT_NE(at, views.end());
        *at = afterPadImport(c, pads, std::move(*at));
        // The view after the sound pad's was wrapped just above, before the insertion, because
        // inserting invalidates `at`. The order becomes sound pad, replace question, import, then
        // the pad type question, which waits for the transfer to end.
        const auto imports = padImportViews(c, pads, serial);
        views.insert(at, imports.begin(), imports.end());
    }
    walk(app, gallery, views, [&] { c.settle(); }, knownFaults());
}

// The large console's pages whose read-outs are numbers, each as the console sends every value it
// keeps at its domain's ends and just past them (the properties the pages bind, with the domains
// they bind), one after another, the console back at rest in between.
void walkHostileNumbers()
{
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 48, "GALLERY-NUMBERS", "gallery-numbers" });
    console.loadState(withHostedMicrophone(consoleWithPadsAtRest()));
    ASSERT_TRUE(app.start());
    app.window().setTopLeftPosition(0, 60);
    Family gallery("hostile-numbers", app.x);
    Console c { app, console, {} };
    namespace hostile = tessiv::test::hostile;
    // The domains are those bound once a page shows.
    std::unique_ptr<BoundDomains> domains;
    // The views built below read this list through references while walk() runs, and readEnds()
    // refills it for each page. It must therefore live as long as the walk.
    std::vector<hostile::ConsoleCase> ends;
    const auto readEnds = [&] {
        // The domains are taken anew, since opening a page binds more of them. The cases are
        // worked out from the console's present state, so the console should be back at rest when
        // this runs.
        domains = std::make_unique<BoundDomains>(*app.engine().session->syncClient);
        ends.clear();
        for (auto& k : hostile::withoutCovers(hostile::consoleCases(console.state, hostile::Grouping::wholeTree, domains->lookup())))
            for (const char* end : { hostile::domainBottom, hostile::belowDomainBottom, hostile::domainTop, hostile::pastDomainTop })
                if (k.name.rfind(end, 0) == 0)
                    ends.push_back(k);
    };
    std::vector<View> views;
    const auto atEnds = [&](const std::string& page) {
        // Adds four views for a page, one for each end. With the three pages themselves this makes
        // a walk of fifteen.
        for (const char* end : { hostile::domainBottom, hostile::belowDomainBottom, hostile::domainTop, hostile::pastDomainTop })
            views.push_back({ page + ", " + end, [&c, &ends, &readEnds, end] {
                                 // The first of a page's four views reads the cases for all four,
                                 // at a time when the page is up and its domains are bound. The
                                 // comparison is by text, since comparing the pointers would not
                                 // be dependable.
                                 if (std::string_view(end) == hostile::domainBottom)
                                     readEnds();
                                 const auto it = std::find_if(ends.begin(), ends.end(), [&](const hostile::ConsoleCase& k) { return k.name.rfind(end, 0) == 0; });
                                 // A page without a case for this end fails its view, so a domain
                                 // that is no longer bound does not go unnoticed. The values of
                                 // the end before are put back first, so the ends do not mix.
                                 if (it == ends.end() || ! c.changesBack())
                                     return false;
                                 c.changed = std::make_unique<hostile::AppliedConsoleCase>(c.device.state, *it);
                                 return c.mirrored();
                             } });
    };
    views.push_back({ "device configuration, master processing", [&c] {
                         // The list has one view for getting here, so the way from home through
                         // the device configuration is one chain of steps, and a failure in it
                         // ends the view at that step.
                         if (! c.app.makeCurrent("GALLERY-NUMBERS") || ! pollWhilePumping([&] { return c.host().homePage != nullptr && c.home().isShowing(); })
                             || ! c.click(c.home().deviceConfigButton.get(), [&] { return c.host().deviceConfigPanel != nullptr && c.config().isShowing(); }))
                             return false;
                         if (! c.configPage("Processing", 0, ConfigButtonType::Processing, [](DeviceConfigPanel& s) -> juce::Component* { return s.processingPage.get(); }).open())
                             return false;
                         return c.click(c.config().processingPage->levorixButton.get(), [&] { return c.config().masterProcPopup->isShowing(); });
                     } });
    atEnds("device configuration, master processing");
    views.push_back({ "device configuration, output delay", [&c] {
                         // The console goes back to rest before the page is left, so that the next
                         // page opens on ordinary values and its cases are read from them.
                         return c.changesBack() && c.escape([&] { return ! c.config().masterProcPopup->isVisible(); })
                                && c.click(c.config().processingPage->delayButton.get(), [&] { return c.config().masterProcPopup->isShowing(); });
                     } });
    atEnds("device configuration, output delay");
    views.push_back({ "device configuration, Brightness", [&c] {
                         if (! c.changesBack() || ! c.escape([&] { return ! c.config().masterProcPopup->isVisible(); }))
                             return false;
                         if (! c.click(c.config().tabs[1].get(), [&] { return c.configButton(ConfigButtonType::Brightness) != nullptr; }))
                             return false;
                         // Still in the same tab after the click above, and the last page of the
                         // walk: its changed values are not put back by a later view.
                         return c.click(c.configButton(ConfigButtonType::Brightness), [&] { return c.config().brightnessPage->isShowing(); });
                     } });
    atEnds("device configuration, Brightness");
    // The views refer to `c`, `ends`, `domains` and `readEnds`, which are locals of this function,
    // so the walk has to finish here and the list cannot be handed on.
    walk(app, gallery, views, [&] { c.settle(); }, knownFaults());
}

} // namespace consolesGallery

TEST(LargeConsoleGallery, EveryView)
{
    // A false result ends the test here without a failure, and nothing of the application is
    // started in this process.
    if (! runOnOwnDisplay(true))
        return;
    // The presets are given to this console alone of the three walks, since the views that rename
    // and delete them are left out of the compact console's. The two helpers work on the same
    // tree, one after the other.
    consolesGallery::walkConsole("large-console", 48, "GALLERY-LARGE",
                                 consolesGallery::withPresets(consolesGallery::withHostedMicrophone(consoleWithPadsAtRest())), false);
}

TEST(CompactConsoleGallery, EveryView)
{
    if (! runOnOwnDisplay(true))
        return;
    // Product 79 is not 48, so the walk uses the shared list without the views reserved for the
    // large console, and mounts no pad storage.
    consolesGallery::walkConsole("compact-console", 79, "GALLERY-COMPACT", consolesGallery::withHostedMicrophone(consoleWithPadsAtRest()), false);
}

TEST(StreamingConsoleGallery, EveryView)
{
    if (! runOnOwnDisplay(true))
        return;
    // The last argument selects the streaming console's own list of views, whatever the product
    // number.
    consolesGallery::walkConsole("streaming-console", 56, "GALLERY-STREAMING", streamingConsoleWithPadsAtRest(), true);
}

TEST(HostileNumbersGallery, EveryView)
{
    if (! runOnOwnDisplay(true))
        return;
    consolesGallery::walkHostileNumbers();
}
