// More of the audio consoles' pages against a hostile console, walked as HostileConsoleWalkTest
// walks the first ones (HostileConsoleWalk.h): the channel processors' editors but the
// compressor's, a channel strip's colour popup, the voice-effect editors of an effect pad, the
// headphone colour popup, and the streaming console's channel strips, mix list and its popups,
// presentation mode, and its mixer pad's censor and fade pages.
// Each start is a CTest test of its own. The pages on the way that another start walks are
// passed through without cases.
//
// Every page registers the numbers its controls draw, each with the range its control has: a
// knob's parameter within its minimum and maximum and its turn within the slider's, a fader
// within its track, a dragged number within its ends. A value the page took in unchecked (NaN, a
// number past the control's end) is found there whatever the control's text makes of it.
#include "console/SyncValueTraits.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/ChanConfigPopup.h"
#include "ui/console/EffectsPopup.h"
#include "ui/console/PresentInfoPopup.h"
#include "ui/console/audio_setup/AudioSetupPanel.h"
#include "ui/console/audio_setup/ChanStrip.h"
#include "ui/console/audio_setup/ChannelColorPicker.h"
#include "ui/console/config/DeviceConfigPanel.h"
#include "ui/console/config/HeadphoneColorPicker.h"
#include "ui/console/config/HeadphonesConfig.h"
#include "ui/console/channel_config/ChanConfigVariants.h"
#include "ui/console/channel_config/ProcessingAdvancedControls.h"
#include "ui/console/channel_config/SrcProcessingBravixTamloShared.h"
#include "ui/console/pads/CensorPage.h"
#include "ui/console/pads/CustomizePadsPage.h"
#include "ui/console/pads/DraggableValueLabel.h"
#include "ui/console/pads/MixModeSelector.h"
#include "ui/console/pads/MixerFadePage.h"
#include "ui/console/pads/PadBankPanel.h"
#include "ui/console/pads/PadsFXPage.h"
#include "ui/console/pads/PadsMixerPage.h"
#include "ui/console/processing/ChannelProcessorComp.h"
#include "ui/console/vocalo/CustomMixesWidgets.h"
#include "ui/console/vocalo/MixProfileSelector.h"
#include "ui/console/vocalo/PresentationSelector.h"
#include "ui/console/vocalo/VocaloAudioSetup.h"
#include "ui/console/vocalo/VocaloChanStrip.h"
#include "ui/console/vocalo/VocaloQuickSetup.h"
#include "ui/processing/ParameterRotary.h"

#include "HostileConsoleWalk.h"

#include "support/ConsoleAtRest.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace hostilePagesWalk {

using namespace hostileConsoleWalk;

// ---- What a page draws ---------------------------------------------------------------------

// A number a control draws and the range it has, named by the control and where it sits.
ReadOut readOut(const juce::Component& c, const std::string& what, double shown, double low, double high)
{
    const auto name = c.getTitle().isNotEmpty() ? c.getTitle() : c.getName();
    return { what + " of a " + typeid(c).name() + (name.isNotEmpty() ? " \"" + name.toStdString() + "\"" : std::string()),
             shown, std::min(low, high), std::max(low, high) };
}

// Every number the controls below `page` draw while they show: knobs, sliders and dragged
// numbers, each within its own control's ends.
std::vector<ReadOut> controlReadOuts(juce::Component* page)
{
    std::vector<ReadOut> found;
    if (page == nullptr || ! page->isShowing())
        return found;
    std::function<void(juce::Component&)> visit = [&](juce::Component& c) {
        if (! c.isShowing())
            return;
        if (auto* knob = dynamic_cast<ParameterRotary*>(&c))
            found.push_back(readOut(c, "the parameter", knob->value.get(), knob->minimum, knob->maximum));
        if (auto* slider = dynamic_cast<juce::Slider*>(&c))
            found.push_back(readOut(c, "the turn", slider->getValue(), slider->getMinimum(), slider->getMaximum()));
        if (auto* number = dynamic_cast<DraggableValueLabel*>(&c))
            found.push_back(readOut(c, "the number", number->value.get(), number->minimum, number->maximum));
        for (auto* child : c.getChildren())
            visit(*child);
    };
    visit(*page);
    return found;
}

// The first slider below `page` that shows, in the order its children were added.
juce::Slider* firstSlider(juce::Component* page)
{
    if (page == nullptr)
        return nullptr;
    for (auto* child : page->getChildren())
    {
        if (! child->isShowing())
            continue;
        if (auto* slider = dynamic_cast<juce::Slider*>(child))
            return slider;
        if (auto* below = firstSlider(child))
            return below;
    }
    return nullptr;
}

// One notch of the wheel up over `c`, as a user raises a knob or a number under the pointer.
bool wheelUp(ConsoleWalk& w, juce::Component* c)
{
    if (c == nullptr || ! c->isShowing())
        return false;
    auto& app = appOf(w);
    const auto at = app.screenCentreOf(*c);
    app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y), "click", "4" });
    pumpMessages(150);
    return true;
}

// Each write of a gesture that raises something is a step up.
bool anyProperty(const juce::Identifier&)
{
    return true;
}

// ---- The channel processors' editors -------------------------------------------------------

ChannelProcessorComp* processorEditor(ConsoleWalk& w)
{
    auto& dialog = *appOf(w).content().chanConfigPopup;
    if (! dialog.isShowing())
        return nullptr;
    return shownContent(w).processorPage.get();
}

// The editor of the chain's row `row`, from the chain or from the editor before, whose panel is
// `panel`; a notch of the wheel up on its first knob.
Step processorStep(const std::string& name, int row, std::function<juce::Component*(ChannelProcessorComp&)> panel)
{
    const auto panelShown = [panel](ConsoleWalk& w) {
        auto* editor = processorEditor(w);
        return editor != nullptr && editor->isShowing() && panel(*editor) != nullptr && panel(*editor)->isShowing();
    };
    return { "channel processing, " + name + " editor",
             [row, panelShown](ConsoleWalk& w) {
                 auto& content = shownContent(w);
                 if (content.processorPage != nullptr && content.processorPage->isShowing()
                     && ! clickAndWait(w, content.backButton.get(), [&] { return ! content.processorPage->isShowing(); }))
                     return false;
                 auto* t = processingTab(w);
                 return t != nullptr && clickAndWait(w, t->advancedControls->chainButtons[(size_t) row].get(), [&] { return panelShown(w); });
             },
             panelShown,
             [panel](ConsoleWalk& w) -> std::vector<ReadOut> {
                 auto* editor = processorEditor(w);
                 return editor != nullptr ? controlReadOuts(panel(*editor)) : std::vector<ReadOut>();
             },
             Gesture { "its first knob's wheel up",
                       [panel](ConsoleWalk& w) {
                           auto* editor = processorEditor(w);
                           return editor != nullptr && wheelUp(w, firstSlider(panel(*editor)));
                       },
                       anyProperty, +1 } };
}

// The large and compact consoles' way to the channel configuration's advanced chain, walked by
// HostileConsoleWalkTest: passed through here.
std::vector<Step> wayToTheChain()
{
    return {
        { "home", [](ConsoleWalk& w) { return reachHome(w); }, [](ConsoleWalk& w) { return home(w).isShowing(); }, {}, {}, {}, false },
        { "audio setup",
          [](ConsoleWalk& w) {
              return clickAndWait(w, home(w).audioSetupButton.get(),
                                  [&] { return hostOf(w).audioSetupPage != nullptr && hostOf(w).audioSetupPage->isShowing(); });
          },
          [](ConsoleWalk& w) { return hostOf(w).audioSetupPage->isShowing(); }, {}, {}, {}, false },
        { "channel configuration",
          [](ConsoleWalk& w) {
              auto& dialog = *appOf(w).content().chanConfigPopup;
              return clickAndWait(w, &hostOf(w).audioSetupPage->strips[1]->configureButton, [&] { return dialog.isShowing(); });
          },
          [](ConsoleWalk& w) { return appOf(w).content().chanConfigPopup->isShowing(); }, {}, {}, {}, false },
        { "channel processing, advanced chain",
          [](ConsoleWalk& w) {
              auto* t = processingTab(w);
              return t != nullptr && clickAndWait(w, t->advancedToggle.get(), [&] { return t->advancedControls->isShowing(); });
          },
          [](ConsoleWalk& w) { return processingTab(w)->advancedControls->isShowing(); }, {}, {}, {}, false },
    };
}

// The chain's first editors and its later ones, in two starts (each takes a minute or more on a
// machine of two cores).
std::vector<Step> firstProcessorSteps()
{
    auto steps = wayToTheChain();
    steps.push_back(processorStep("high-pass", 0, [](ChannelProcessorComp& e) -> juce::Component* { return e.highPassControls.get(); }));
    steps.push_back(processorStep("de-esser", 1, [](ChannelProcessorComp& e) -> juce::Component* { return e.deEssControls.get(); }));
    steps.push_back(processorStep("noise gate", 2, [](ChannelProcessorComp& e) -> juce::Component* { return e.noiseGateControls.get(); }));
    return steps;
}

// The audio setup's channel strips, with a strip's colour popup open, on the way to the chain:
// the pointer over the strip shows its picker button.
std::vector<Step> stripColourAndLaterProcessorSteps()
{
    auto steps = wayToTheChain();
    const auto popupShown = [](ConsoleWalk& w) {
        auto& page = *hostOf(w).audioSetupPage;
        return page.colourPopup != nullptr && page.colourPopup->isShowing();
    };
    steps.insert(steps.begin() + 2,
                 { "audio setup, the second strip's colour",
                   [popupShown](ConsoleWalk& w) {
                       auto& page = *hostOf(w).audioSetupPage;
                       auto& strip = *page.strips[1];
                       auto& app = appOf(w);
                       const auto at = app.screenCentreOf(strip);
                       app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
                       return pollWhilePumping([&] { return strip.pickerButton.isShowing(); }, 5000)
                              && clickAndWait(w, &strip.pickerButton, [&] { return popupShown(w); });
                   },
                   popupShown,
                   [](ConsoleWalk& w) { return controlReadOuts(&hostOf(w).audioSetupPage->colourPopup->picker); },
                   Gesture { "the colour strip's wheel up",
                             [](ConsoleWalk& w) { return wheelUp(w, &hostOf(w).audioSetupPage->colourPopup->picker.slider); } } });
    // The channel configuration from there: the popup closed first, by a click on it beside the
    // picker.
    auto& configuration = steps[3];
    configuration.open = [open = configuration.open](ConsoleWalk& w) {
        auto& popup = *hostOf(w).audioSetupPage->colourPopup;
        appOf(w).x.clickAt(popup.getScreenPosition() + juce::Point<int>(10, 10));
        if (! pollWhilePumping([&] { return ! popup.isVisible(); }, 5000))
            return false;
        settle(w);
        return open(w);
    };
    steps.push_back(processorStep("equaliser", 4, [](ChannelProcessorComp& e) -> juce::Component* { return e.eqControls.get(); }));
    steps.push_back(processorStep("exciter", 5, [](ChannelProcessorComp& e) -> juce::Component* { return e.exciterControls.get(); }));
    steps.push_back(processorStep("panning", 7, [](ChannelProcessorComp& e) -> juce::Component* { return e.panningControls.get(); }));
    return steps;
}

// ---- The voice-effect editors of an effect pad ----------------------------------------------

EffectsComponent& effects(ConsoleWalk& w)
{
    return appOf(w).content().effectsPopup->getContent();
}

// The voice-effects editor on effect `index` (the order of EffectType), from the effect pad's
// page: the editor before closed with Done, then the effect's button on the pad's page.
Step voiceEffectStep(const std::string& name, int index, bool knob = true)
{
    const auto editorShown = [index](ConsoleWalk& w) {
        auto& popup = *appOf(w).content().effectsPopup;
        auto* editor = effects(w).editors[(size_t) index].get();
        return popup.isShowing() && editor != nullptr && editor->isShowing();
    };
    std::optional<Gesture> gesture;
    if (knob)
        gesture = Gesture { "its first knob's wheel up",
                            [index](ConsoleWalk& w) { return wheelUp(w, firstSlider(effects(w).editors[(size_t) index].get())); },
                            anyProperty, +1 };
    return { "pads, voice effects popup on the " + name,
             [index, editorShown](ConsoleWalk& w) {
                 auto& popup = *appOf(w).content().effectsPopup;
                 if (popup.isVisible() && ! clickAndWait(w, &effects(w).doneButton, [&] { return ! popup.isVisible(); }))
                     return false;
                 return clickAndWait(w, pads(w).fxPage->effectButtons[(size_t) index].get(), [&] { return editorShown(w); });
             },
             editorShown,
             [index](ConsoleWalk& w) {
                 auto readOuts = controlReadOuts(effects(w).editors[(size_t) index].get());
                 for (auto& r : padBankReadOuts(w))
                     readOuts.push_back(r);
                 return readOuts;
             },
             gesture };
}

Step onTheWay(Step step)
{
    step.walked = false;
    return step;
}

std::vector<Step> voiceEffectSteps()
{
    return {
        { "home", [](ConsoleWalk& w) { return reachHome(w); }, [](ConsoleWalk& w) { return home(w).isShowing(); }, {}, {}, {}, false },
        { "pads, effect pad",
          [](ConsoleWalk& w) {
              if (! clickAndWait(w, home(w).padsButton.get(), [&] {
                      return hostOf(w).padsPage != nullptr && pads(w).isShowing() && ! pads(w).modeOverlay->isVisible()
                             && pads(w).bankPanel != nullptr && pads(w).bankPanel->padButtons.size() > 3;
                  }))
                  return false;
              return clickAndWait(w, pads(w).bankPanel->padButtons[1].get(),
                                  [&] { return pads(w).fxPage != nullptr && pads(w).fxPage->isShowing(); });
          },
          [](ConsoleWalk& w) { return pads(w).fxPage->isShowing(); }, {}, {}, {}, false },
        // Reverb, Echo, Megaphone, Robot, Disguise, Pitch: the robot's is walked with the pads.
        voiceEffectStep("reverb", 0),
        voiceEffectStep("echo", 1),
        voiceEffectStep("megaphone", 2),
        // (The disguise has a switch and no knob.)
        voiceEffectStep("voice disguise", 4, false),
        voiceEffectStep("pitch shift", 5),
        // From there to the device configuration's headphones, whose colour popup is walked.
        { "device configuration",
          [](ConsoleWalk& w) {
              auto& popup = *appOf(w).content().effectsPopup;
              if (! clickAndWait(w, &effects(w).doneButton, [&] { return ! popup.isVisible(); }) || ! back(w))
                  return false;
              return clickAndWait(w, home(w).deviceConfigButton.get(),
                                  [&] { return hostOf(w).deviceConfigPanel != nullptr && hostOf(w).deviceConfigPanel->isShowing(); });
          },
          [](ConsoleWalk& w) { return hostOf(w).deviceConfigPanel->isShowing(); }, {}, {}, {}, false },
        onTheWay(configPage("Headphones", 0, ConfigButtonType::Headphones,
                            [](DeviceConfigPanel& s) -> juce::Component* { return s.headphonesPage.get(); })),
        { "device configuration, Headphones, the first output's colour",
          [](ConsoleWalk& w) {
              auto& page = *hostOf(w).deviceConfigPanel->headphonesPage;
              return ! page.pickerButtons.empty()
                     && clickAndWait(w, page.pickerButtons[0].get(), [&] { return page.colorPopup->isShowing(); });
          },
          [](ConsoleWalk& w) { return hostOf(w).deviceConfigPanel->headphonesPage->colorPopup->isShowing(); },
          [](ConsoleWalk& w) { return controlReadOuts(&hostOf(w).deviceConfigPanel->headphonesPage->colorPopup->picker()); },
          Gesture { "the colour strip's wheel up", [](ConsoleWalk& w) {
                       return wheelUp(w, &hostOf(w).deviceConfigPanel->headphonesPage->colorPopup->picker().slider);
                   } } },
    };
}

// ---- The streaming console --------------------------------------------------------------------

VocaloAudioSetup& audioSetup(ConsoleWalk& w)
{
    return *hostOf(w).vocaloAudioSetupPage;
}

VocaloQuickSetup* quickSetup(ConsoleWalk& w)
{
    auto* panel = dynamic_cast<BravixHomePanelVocalo*>(hostOf(w).homePage.get());
    return panel != nullptr ? panel->quickSetupPage.get() : nullptr;
}

// The strips' faders, each within its track, and one mix preset lit (the console's, or Custom).
std::vector<ReadOut> stripReadOuts(ConsoleWalk& w)
{
    auto& page = audioSetup(w);
    std::vector<ReadOut> found;
    for (auto& strip : page.strips)
        for (auto* fader : { strip->streamFader.get(), strip->headphonesFader.get() })
            if (fader->isShowing())
                found.push_back(readOut(*fader, chanTypeXName((int) strip->type).toStdString() + "'s fader",
                                        fader->slider.getValue(), 0.0, 1.0));
    double lit = 0;
    for (auto& b : page.mixProfileSelector->buttons)
        lit += b->selected.get() ? 1 : 0;
    found.push_back({ "the mix presets lit", lit, 1.0, 1.0 });
    return found;
}

// The custom mix list's popup shows: what the page shows behind it, and the list itself.
bool mixListShown(ConsoleWalk& w)
{
    return audioSetup(w).isShowing() && audioSetup(w).customMixesPopup->isShowing();
}

bool deleteQuestionShown(ConsoleWalk& w)
{
    return audioSetup(w).isShowing() && audioSetup(w).deleteProfilePopup->isShowing();
}

// The custom mix list opened and the delete button of its first row clicked: its question shows.
bool askDeleteMix(ConsoleWalk& w)
{
    auto& page = audioSetup(w);
    if (! mixListShown(w) && ! clickAndWait(w, &page.customMixesSelector->button, [&] { return mixListShown(w); }))
        return false;
    auto& items = page.customMixesPopup->component.items;
    return ! items.empty() && clickAndWait(w, &items[0]->deleteButton, [&] { return deleteQuestionShown(w); });
}

// The mixer pad's page on the tile of `mode`, chosen by a click on it (the streaming console's
// tiles stand still). A case that gives the pad another mode or type takes the page away by its
// rule, and so do presenter mode, whose every change leaves no pad selected, and another bank,
// which shows other pads than the pad edited: they are sent on the other pages.
Step mixerModeStep(const std::string& name, int mode, std::function<juce::Component*(PadsMixerPage&)> page,
                   std::function<std::vector<ReadOut>(ConsoleWalk&)> readOuts, std::optional<Gesture> gesture)
{
    const auto pageShown = [page](ConsoleWalk& w) {
        auto* mixer = pads(w).mixerPage.get();
        return mixer != nullptr && mixer->isShowing() && page(*mixer) != nullptr && page(*mixer)->isShowing();
    };
    return { "pads, mixer pad on " + name,
             [mode, pageShown](ConsoleWalk& w) {
                 auto* mixer = pads(w).mixerPage.get();
                 if (mixer == nullptr || ! mixer->isShowing())
                     return false;
                 for (auto& tile : mixer->modeSelector->tiles)
                     if (tile->mode == mode)
                         return clickAndWait(w, tile.get(), [&] { return pageShown(w); });
                 return false;
             },
             pageShown, std::move(readOuts), std::move(gesture),
             [](const hostile::TreeEdit& e) {
                 return e.name == juce::Identifier("presenterMode") || e.name == juce::Identifier("selectedBank")
                        || (e.node.startsWith("SOUNDPADS")
                            && (e.name == juce::Identifier("padMixerMode") || e.name == juce::Identifier("padType")));
             } };
}

std::vector<Step> streamingConsoleSteps()
{
    return {
        { "home with the quick setup", [](ConsoleWalk& w) { return reachHome(w); }, [](ConsoleWalk& w) { return home(w).isShowing(); },
          {}, {}, {}, false },
        // The Presentation preset shows the presentation mode's switch beside the quick setup.
        { "presentation mode",
          [](ConsoleWalk& w) {
              auto* quick = quickSetup(w);
              return quick != nullptr
                     && clickAndWait(w, quick->mixProfileButtons[1], [&] { return quick->presentationOnButton->isShowing(); });
          },
          [](ConsoleWalk& w) { return quickSetup(w)->presentationOnButton->isShowing(); },
          [](ConsoleWalk& w) -> std::vector<ReadOut> {
              double lit = 0;
              for (auto* b : quickSetup(w)->mixProfileButtons)
                  lit += b->selected.get() ? 1 : 0;
              return { { "the quick setup's presets lit", lit, 0.0, 1.0 } };
          },
          Gesture { "presentation mode on", [](ConsoleWalk& w) {
                       auto& on = *quickSetup(w)->presentationOnButton;
                       if (! on.isShowing())
                           return false;
                       appOf(w).click(on);
                       pumpMessages(100);
                       return true;
                   } },
          [](const hostile::TreeEdit& e) {
              const auto v = SyncValueTraits<int>::read(e.value);
              return e.name == juce::Identifier("activeVocaloMixPreset") && ! (v.has_value() && *v == 1);
          } },
        { "presentation information popup",
          [](ConsoleWalk& w) {
              auto& popup = *appOf(w).content().presentInfoPop;
              return clickAndWait(w, quickSetup(w)->infoButton.get(), [&] { return popup.isShowing(); });
          },
          [](ConsoleWalk& w) { return appOf(w).content().presentInfoPop->isShowing(); }, {}, {},
          [](const hostile::TreeEdit& e) {
              const auto v = SyncValueTraits<int>::read(e.value);
              return e.name == juce::Identifier("activeVocaloMixPreset") && ! (v.has_value() && *v == 1);
          } },
        // The pads page while presentation mode is on shows that, and no pads.
        { "pads, presentation mode",
          [](ConsoleWalk& w) {
              auto& popup = *appOf(w).content().presentInfoPop;
              appOf(w).x.press(appOf(w).window(), "Escape");
              if (! pollWhilePumping([&] { return ! popup.isVisible(); }, 5000))
                  return false;
              settle(w);
              return clickAndWait(w, home(w).padsButton.get(), [&] {
                  return hostOf(w).padsPage != nullptr && pads(w).presentationLabel->isShowing();
              });
          },
          [](ConsoleWalk& w) { return pads(w).presentationLabel->isShowing(); }, {}, {},
          [](const hostile::TreeEdit& e) { return e.name == juce::Identifier("presenterMode"); } },
        { "audio setup, custom mix list",
          [](ConsoleWalk& w) {
              // Presentation mode off again on the quick setup, for the pads further on.
              if (! back(w) || ! clickAndWait(w, quickSetup(w)->presentationOffButton.get(), [] { return true; })
                  || ! clickAndWait(w, home(w).audioSetupButton.get(), [&] {
                         return hostOf(w).vocaloAudioSetupPage != nullptr && audioSetup(w).isShowing();
                     }))
                  return false;
              // The list opens on the Custom preset only.
              auto& page = audioSetup(w);
              if (! clickAndWait(w, page.mixProfileSelector->buttons[4].get(), [&] { return page.customMixesSelector->isEnabled(); }))
                  return false;
              return clickAndWait(w, &page.customMixesSelector->button, [&] { return mixListShown(w); });
          },
          mixListShown, stripReadOuts },
        { "audio setup, save new mix",
          [](ConsoleWalk& w) {
              // The list's own button closes it again.
              auto& page = audioSetup(w);
              if (! clickAndWait(w, &page.customMixesSelector->button, [&] { return ! page.customMixesPopup->isVisible(); }))
                  return false;
              return clickAndWait(w, page.saveNewButton.get(), [&] { return page.saveProfilePopup->isShowing(); });
          },
          [](ConsoleWalk& w) { return audioSetup(w).saveProfilePopup->isShowing(); }, stripReadOuts, {}, {},
          // (On the way: the delete question next sends the cases with the same strips behind a
          // popup of the same kind.)
          false },
        // A mix saved as a user saves one, then the delete button of its row in the list.
        { "audio setup, delete mix question",
          [](ConsoleWalk& w) {
              auto& page = audioSetup(w);
              auto& app = appOf(w);
              // The name the popup offers replaced with one of the user's.
              app.click(page.saveProfilePopup->comp.editor);
              pumpMessages(50);
              app.x.press(app.window(), "ctrl+a");
              app.x.run({ app.x.xdotool, "type", "Walk" });
              if (! pollWhilePumping([&] { return page.saveProfilePopup->comp.editor.getText() == "Walk"; }, 5000)
                  || ! clickAndWait(w, &page.saveProfilePopup->comp.saveButton,
                                    [&] { return ! page.saveProfilePopup->isVisible() && ! page.mixList.mixes.empty(); }))
                  return false;
              return askDeleteMix(w);
          },
          deleteQuestionShown, stripReadOuts,
          Gesture { "its Cancel",
                    [](ConsoleWalk& w) {
                        auto& question = *audioSetup(w).deleteProfilePopup;
                        if (! deleteQuestionShown(w) && ! askDeleteMix(w))
                            return false;
                        return clickAndWait(w, &question.comp.cancelButton, [&] { return ! question.isVisible(); });
                    },
                    {}, 0, [](ConsoleWalk& w) { return audioSetup(w).isShowing(); },
                    // The list opens on the Custom preset only.
                    [](ConsoleWalk& w) { return deleteQuestionShown(w) || audioSetup(w).customMixesSelector->isEnabled(); } } },
        { "pads, mixer pad",
          [](ConsoleWalk& w) {
              auto& page = audioSetup(w);
              if (page.customMixesPopup->isVisible())
                  clickAndWait(w, &page.customMixesSelector->button, [&] { return ! page.customMixesPopup->isVisible(); });
              if (! back(w))
                  return false;
              if (! clickAndWait(w, home(w).padsButton.get(), [&] {
                      return hostOf(w).padsPage != nullptr && pads(w).isShowing() && pads(w).bankPanel != nullptr
                             && pads(w).bankPanel->padButtons.size() > 3;
                  }))
                  return false;
              return clickAndWait(w, pads(w).bankPanel->padButtons[3].get(),
                                  [&] { return pads(w).mixerPage != nullptr && pads(w).mixerPage->isShowing(); });
          },
          [](ConsoleWalk& w) { return pads(w).mixerPage->isShowing(); }, {}, {}, {}, false },
        mixerModeStep(
            "censor", 0, [](PadsMixerPage& m) -> juce::Component* { return m.censorPage.get(); }, padBankReadOuts,
            Gesture { "the beep", [](ConsoleWalk& w) {
                         auto& beep = *pads(w).mixerPage->censorPage->beepButton;
                         if (! beep.isShowing())
                             return false;
                         appOf(w).click(beep);
                         pumpMessages(100);
                         return true;
                     } }),
        mixerModeStep(
            "fade", 2, [](PadsMixerPage& m) -> juce::Component* { return m.fadePage.get(); },
            [](ConsoleWalk& w) {
                auto readOuts = controlReadOuts(pads(w).mixerPage->fadePage.get());
                for (auto& r : padBankReadOuts(w))
                    readOuts.push_back(r);
                return readOuts;
            },
            Gesture { "the fade in's wheel up",
                      [](ConsoleWalk& w) { return wheelUp(w, pads(w).mixerPage->fadePage->fadeInValue.get()); },
                      [](const juce::Identifier& name) { return name == juce::Identifier("padMixerFadeInSeconds"); }, +1 }),
        // Last: a fader's wheel is a touch of the mix, which makes it the console's Custom mix.
        { "audio setup's channel strips",
          [](ConsoleWalk& w) {
              if (! back(w))
                  return false;
              return clickAndWait(w, home(w).audioSetupButton.get(), [&] {
                  return hostOf(w).vocaloAudioSetupPage != nullptr && audioSetup(w).isShowing();
              });
          },
          [](ConsoleWalk& w) { return audioSetup(w).isShowing(); },
          stripReadOuts,
          Gesture { "the combo input's stream fader's wheel up",
                    [](ConsoleWalk& w) { return wheelUp(w, &audioSetup(w).strips[0]->streamFader->slider); },
                    [](const juce::Identifier& name) { return name == juce::Identifier("streammixmixLevel"); }, +1 } },
    };
}

} // namespace hostilePagesWalk

// Each test starts the application once, for one console and some of its pages.
TEST(HostileLargeConsoleProcessorsWalk, FirstEditors)
{
    hostileConsoleWalk::walkConsole(tessiv::test::hostile::largeConsole(), "HOSTILE-LARGE", tessiv::test::consoleWithPadsAtRest(),
                                    hostilePagesWalk::firstProcessorSteps());
}

TEST(HostileLargeConsoleLaterProcessorsWalk, LaterEditors)
{
    hostileConsoleWalk::walkConsole(tessiv::test::hostile::largeConsole(), "HOSTILE-LARGE", tessiv::test::consoleWithPadsAtRest(),
                                    hostilePagesWalk::stripColourAndLaterProcessorSteps());
}

TEST(HostileCompactConsoleVoiceEffectsWalk, VoiceEffectEditors)
{
    hostileConsoleWalk::walkConsole(tessiv::test::hostile::compactConsole(), "HOSTILE-COMPACT", tessiv::test::consoleWithPadsAtRest(),
                                    hostilePagesWalk::voiceEffectSteps());
}

TEST(HostileStreamingConsolePagesWalk, MixesPresentationAndMixerPad)
{
    hostileConsoleWalk::walkConsole(tessiv::test::hostile::streamingConsole(), "HOSTILE-STREAMING",
                                    tessiv::test::streamingConsoleWithPadsAtRest(), hostilePagesWalk::streamingConsoleSteps());
}
