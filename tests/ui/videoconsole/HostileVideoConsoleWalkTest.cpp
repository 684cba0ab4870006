// The video console's pages against a hostile console, as a user walks them: the application
// started, a simulated console found on the loopback whose first state is hostile (device
// settings out of every range, a show with a 10 kB name and scenes past their list, a name with
// control characters), then from its tile, by clicks in the real main window under openbox, each
// page a user reaches; on each, every report address the console sends, with each kind of
// hostile argument, while the page is shown, and a watchdog on the message thread. What a page
// needs of the console to be reached at all (an input on the mixer, a show with a scene, the
// console's media or overlay mode) is sent before it is opened, and made hostile with the rest
// once it is. No label, button or field of the application's windows holds a control character
// of the console's texts (a line break of the pages' own may stand); no text the windows draw
// (support/DrawnTextChecks.h: what the components' paint draws, the pages' own texts among them)
// draws one, and none runs out of its component or is cut off by one around it where it did not
// at rest; and every read-out the shown
// pages draw from a console's number (readOutsOf: gain boxes, the processing editors' knobs, the
// transmitter's battery and signal bars and Trimora mode, the delay, the strips' levels and
// places, the keying's percentages and fields, scene audio's rows and height, the spinners, the
// stream profiles' rows and quality, the Wi-Fi networks' signal, the brightness, the minimum
// hold and the time zone) lies within its domain. Each page names the read-outs it draws, and the
// walk fails when one of them never showed in any of its cases: where what draws a read-out
// needs a sound value (an input paired to a connected transmitter for its bars and Trimora mode,
// an input on the mixer for a row of scene audio, the keying's advanced controls, a sound clip on
// the media button), every other case sends that value after the hostile ones; the Wi-Fi page
// lists networks only while it searches, so every other case there searches again and the console
// answers with a sound network beside its hostile one. The console's OSC reports nothing of
// automatic switching (its minimum hold, links and priorities reach the application only in a
// show's mixer part): on that page every other case ends with a show whose mixer part holds a
// hostile minimum hold (past the three at both ends and int32's, one that a section of version 0
// leaves unread, one that is no number) and the page's link at priority 999, linked to every
// source; the record must keep the hold the show set, and the page draws it as one of its three
// or none.
//
// The scene builder's column shows what the pads select, and some of what decides the selection
// takes it away as the console means it to (takesTheSelection, as the builder reads them: a whole
// show that does not read empties the scenes and puts overlay 0 on program; an overlay put on
// program, 0 to 6, is selected; a button mode that changes what the pads hold, starts a set-up or
// inspects; a menu that ends the column's editing). On the column's pages each hostile value of
// those reports that keeps the page's item comes with the other reports in every case (the lock,
// the preview scene and overlay and the menu in all of them; the button mode on the scenes' and
// the inputs' pages; an overlay on program below 0 everywhere, and overlay 0, as most of them
// read, and the whole show on the overlay page, whose item it is), and the walk fails when one
// took the item away after all. The values that take it are sent in every sixth case, a
// different sixth on each page, first, with the read-outs and labels then shown checked, and the
// walk reaches the page again as a user would before the other reports. So every hostile case of
// every report that decides the selection meets a column page (the lock's, the previews' and the
// menu's all eight, the button mode's at least the six of the scenes and the inputs, the whole
// show's and the overlay on program's at least two; the walk prints the fewest and most for each
// address), and the walk fails naming one that met none. At the console's end:
// nothing but requests arrives without a gesture, and nothing the application sends holds a
// value no console keeps or one outside its address's range.
//
// The pages are spread over three application starts, each a suite of its own that CTest runs
// beside the others: the entry page, its show window, stream
// profiles, automatic switching and every page of the device configuration (the network page's
// Wi-Fi and Ethernet among them); the audio mixer window, its new-strip list and mix selectors,
// an input's audio processing page with each editor of its chain, the master compressor-limiter
// and the delay; the scene builder, its editing column for a scene (scene audio, composition,
// layer placement), for an input (keying, its source), a media clip and an overlay, the
// transitions and the fade to black.
//
// While exploring, TESSIV_HOSTILE_PAGES and TESSIV_HOSTILE_CASES (regular expressions, matched
// anywhere in the names) narrow the walk to some pages and some argument kinds.
#include "app/LoopbackConsoleNetwork.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"
#include "ui/processing/ParameterRotary.h"
#include "ui/processing/SorvikBasePanel.h"
#include "ui/processing/SorvikDSPPanel.h"
#include "ui/videoconsole/CambrelAudioMixerWindow.h"
#include "ui/videoconsole/CambrelAutoSwitching.h"
#include "ui/videoconsole/CambrelDeviceConfig.h"
#include "ui/videoconsole/CambrelDisplayPanel.h"
#include "ui/videoconsole/CambrelNetworkPanel.h"
#include "ui/videoconsole/CambrelSceneBuilderComponent.h"
#include "ui/videoconsole/CambrelSceneBuilderWindow.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/videoconsole/CambrelShowButton.h"
#include "ui/videoconsole/CambrelShowWindow.h"
#include "ui/videoconsole/CambrelStreamProfiles.h"
#include "ui/videoconsole/TextToggle.h"
#include "ui/videoconsole/CambrelSystemPanel.h"
#include "ui/videoconsole/audio/AudioPanel.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingComponent.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingOverlay.h"
#include "ui/videoconsole/audio/DelayPanel.h"
#include "ui/videoconsole/audio/InputLevelPanel.h"
#include "ui/videoconsole/audio/LevorixPanel.h"
#include "ui/videoconsole/audio/MixerPanel.h"
#include "ui/videoconsole/audio/ProcessingTypeList.h"
#include "ui/videoconsole/audio/SourceNavigation.h"
#include "ui/videoconsole/audio/SourcePanel.h"
#include "ui/videoconsole/sceneeditor/CompositionPanel.h"
#include "ui/videoconsole/sceneeditor/ControlPanel.h"
#include "ui/videoconsole/sceneeditor/FadeToBlackPanel.h"
#include "ui/videoconsole/sceneeditor/IntSpinner.h"
#include "ui/videoconsole/sceneeditor/KeyingPanel.h"
#include "ui/videoconsole/sceneeditor/MediaPanel.h"
#include "ui/videoconsole/sceneeditor/OverlayPanel.h"
#include "ui/videoconsole/sceneeditor/PadsPanel.h"
#include "ui/videoconsole/sceneeditor/SceneAudioPanel.h"
#include "ui/videoconsole/sceneeditor/TransitionsPanel.h"
#include "ui/videoconsole/widgets/NewStripButton.h"
#include "ui/videoconsole/widgets/Strip.h"
#include "videoconsole/mixer/AudioMixerXml.h"
#include "videoconsole/model/CambrelDomains.h"
#include "videoconsole/model/CambrelInfo.h"
#include "videoconsole/remote/AudioMixerOscRemoteControl.h"

#include "support/AppOnScreen.h"
#include "support/CapturingOscConnection.h"
#include "support/DrawnTextChecks.h"
#include "support/HostileConsoles.h"
#include "support/MenuChoice.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedVideoConsole.h"
#include "support/VideoConsoleOnScreen.h"

#include <cereal/archives/xml.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <cxxabi.h>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace hostileVideoWalk {

using namespace tessiv::test;

bool selected(const char* variable, const std::string& name)
{
    const char* pattern = std::getenv(variable);
    return pattern == nullptr || *pattern == 0 || std::regex_search(name, std::regex(pattern));
}

// The audio mixer's report addresses, as the application lists them: the first two sources,
// "WIRELESS 1" (the input whose pages the walk opens), the last one, the master compressor and
// the delay (the other sources have the same leaves).
std::vector<std::string> mixerAddresses()
{
    CambrelInfo info;
    CapturingOscConnection connection;
    AudioMixerOscRemoteControl mixer(info.audioSources, info.levorix, info.audioDelay, connection);
    const auto last = "/audioSource/" + std::to_string(CambrelInfo::numAudioSources - 1) + "/";
    std::vector<std::string> kept;
    for (const auto& a : mixer.addresses())
    {
        const auto s = a.toStdString();
        if (s.rfind("/audioSource/0/", 0) == 0 || s.rfind("/audioSource/1/", 0) == 0 || s.rfind("/audioSource/3/", 0) == 0
            || s.rfind(last, 0) == 0
            || s.rfind("/audioMixer/", 0) == 0)
            kept.push_back(s);
    }
    return kept;
}

// A character no one-line read-out of a device's text may show: a C0 control but the line break
// of the pages' own texts, DEL, a C1 control, the Unicode line and paragraph separators, and the
// bidirectional embeddings, overrides and isolates.
bool isControl(juce::juce_wchar c)
{
    return (c < 0x20 && c != '\n') || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 || (c >= 0x202a && c <= 0x202e)
           || (c >= 0x2066 && c <= 0x2069);
}

std::string classOf(const juce::Component& c)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name != nullptr ? name : typeid(c).name();
    std::free(name);
    return out;
}

// One number a page draws from what the console sent: the number as drawn (read from the text
// that draws it, or what the page says it drew where it draws a picture; none where the text
// holds no number at all) and the domain it must lie in, with the component that draws it.
struct ReadOut
{
    std::string name;
    std::optional<double> drawn;
    double low = 0.0, high = 0.0;
    const juce::Component* component = nullptr;
    // How far a number read from a text may lie from the range: half its last decimal (the
    // range's 0.1f is drawn "0.10").
    double slack = 0.0;

    bool within() const { return drawn.has_value() && *drawn >= low - slack && *drawn <= high + slack; }
};

// The range of a number's domain: a whole number's, a real's, a code's lowest to highest.
std::pair<double, double> rangeOf(const ValueDomain& d)
{
    if (d.kind == DomainKind::real)
        return { d.lowest, d.highest };
    return { (double) d.least, (double) d.most };
}

ReadOut readOut(std::string name, std::optional<double> drawn, const ValueDomain& d, const juce::Component& c)
{
    const auto [low, high] = rangeOf(d);
    return { std::move(name), drawn, low, high, &c };
}

ReadOut readOut(std::string name, std::optional<double> drawn, double low, double high, const juce::Component& c)
{
    return { std::move(name), drawn, low, high, &c };
}

const std::regex& numberPattern()
{
    static const std::regex number(R"([-+]?(inf|nan|[0-9]+(\.[0-9]*)?))", std::regex::icase);
    return number;
}

// The first number a text draws ("-12.5dB", "L: 40%", "inf"); none when it draws none.
std::optional<double> numberIn(const juce::String& text)
{
    std::smatch m;
    const auto s = text.toStdString();
    if (! std::regex_search(s, m, numberPattern()))
        return std::nullopt;
    return std::strtod(m.str(0).c_str(), nullptr);
}

// Half the last decimal of the first number a text draws.
double slackOf(const juce::String& text)
{
    std::smatch m;
    const auto s = text.toStdString();
    if (! std::regex_search(s, m, numberPattern()) || ! m[2].matched)
        return 0.0;
    return 0.5 * std::pow(10.0, -(double) (m[2].length() - 1));
}

// The knob's number as its text reads it, and the range that text may show: its value's range
// (a hysteresis in percent, a gate's range as the distance below 0 dB, a pan as the share to
// one side).
ReadOut knobReadOutAsDrawn(const std::string& editor, ParameterRotary& knob)
{
    const auto text = knob.valueLabel.getText();
    const auto name = editor + ", the " + knob.nameLabel.getText().toLowerCase().toStdString() + " knob";
    const double lo = std::min(knob.minimum, knob.maximum), hi = std::max(knob.minimum, knob.maximum);
    if (dynamic_cast<HysteresisRotary*>(&knob) != nullptr)
        return readOut(name, numberIn(text), lo * 100.0, hi * 100.0, knob);
    if (dynamic_cast<GateRangeRotary*>(&knob) != nullptr)
        return readOut(name, numberIn(text), -(hi - lo), 0.0, knob);
    if (dynamic_cast<PanRotary*>(&knob) != nullptr)
        return readOut(name, text == "C" ? std::optional<double>(0.0) : numberIn(text.fromFirstOccurrenceOf(":", false, false)), 0.0,
                       100.0, knob);
    return readOut(name, numberIn(text), lo, hi, knob);
}

ReadOut knobReadOut(const std::string& editor, ParameterRotary& knob)
{
    auto r = knobReadOutAsDrawn(editor, knob);
    r.slack = slackOf(knob.valueLabel.getText());
    return r;
}

std::string editorOf(const juce::Component& knob)
{
    for (auto* p = knob.getParentComponent(); p != nullptr; p = p->getParentComponent())
        if (dynamic_cast<const SorvikBasePanel*>(p) != nullptr || dynamic_cast<const SorvikDSPPanel*>(p) != nullptr)
            return classOf(*p);
    return "a processing editor";
}

// The read-outs `c` draws from the console's numbers, by the kind of component it is: what each
// page registers. A page's read-outs are those of the components it shows.
void readOutsOf(juce::Component& c, CambrelInfo& info, std::vector<ReadOut>& out)
{
    using namespace CambrelDomains;
    if (auto* gain = dynamic_cast<InputLevelPanel*>(&c))
    {
        const auto [low, high] = gain->range.get();
        out.push_back(readOut("an input's gain box", gain->drawnGain(), sourceLevel.narrowed(low, high), c));
    }
    else if (auto* source = dynamic_cast<CambrelAudioProcessingComponent::SourcePanel*>(&c))
    {
        if (source->batteryIcon != nullptr)
            out.push_back(readOut("the transmitter's battery bar", source->drawnBattery(), wirelessBatteryLevel, c));
        if (source->signalIcon != nullptr)
            out.push_back(readOut("the transmitter's signal bars", source->drawnSignal(), wirelessSignalQuality, c));
        if (source->trimoraButton.isVisible())
        {
            // TRIMORA: AUTO, DYNAMIC or OFF, as its domain draws a mode (any other: Off).
            const auto text = source->trimoraButton.getButtonText();
            std::optional<double> mode;
            for (int k = 0; k < 3; ++k)
                if (text.endsWithIgnoreCase(std::array { ": AUTO", ": DYNAMIC", ": OFF" }[(std::size_t) k]))
                    mode = k;
            out.push_back(readOut("the transmitter's Trimora mode", mode, wirelessTrimora, source->trimoraButton));
        }
    }
    else if (auto* knob = dynamic_cast<ParameterRotary*>(&c))
        out.push_back(knobReadOut(editorOf(c), *knob));
    else if (auto* parameter = dynamic_cast<KeyingPanel::Parameter*>(&c))
        out.push_back(readOut("the keying's " + parameter->caption.getText().toLowerCase().toStdString() + " percentage",
                              numberIn(parameter->valueLabel.getText()), 0.0, 100.0, parameter->valueLabel));
    else if (auto* keying = dynamic_cast<KeyingPanel*>(&c))
    {
        for (auto& f : keying->fields)
            if (f.editor.isVisible() && f.domain != nullptr)
            {
                out.push_back(readOut("the keying's " + f.label.getText().toLowerCase().toStdString() + " field",
                                      numberIn(f.editor.getText()), *f.domain, f.editor));
                out.back().slack = slackOf(f.editor.getText());
            }
    }
    else if (auto* delay = dynamic_cast<CambrelAudioProcessingComponent::DelayPanel*>(&c))
    {
        // In milliseconds 0 to 500; in frames, as many as 500 ms holds at the show's frame rate.
        auto most = (double) delayValueMs.most;
        if (delay->framesToggle.getToggleState())
        {
            const auto length = CambrelAudioProcessingComponent::DelayPanel::frameLength(info.frameRate.get());
            most = length ? std::round(most / *length) : 0.0;
        }
        out.push_back(readOut("the delay's value", numberIn(delay->valueEditor.getText()), 0.0, most, delay->valueEditor));
    }
    else if (auto* strip = dynamic_cast<Strip*>(&c))
    {
        // The place it is laid out in, from the left, one strip and a gap apart: one of the
        // mixer's nine.
        if (auto* mixer = strip->findParentComponentOfClass<MixerPanel>(); mixer != nullptr && ! strip->dragging.get())
        {
            const double pitch = MixerPanel::stripWidth + (mixer->getWidth() - 1080.0) / 10.0;
            out.push_back(readOut("a strip's place on the mixer", std::round(strip->getX() / pitch),
                                  sourcePosition.narrowed(0, MixerPanel::maxStrips - 1), c));
        }
        out.push_back(readOut("a strip's level", numberIn(strip->levelText.getText()), *numberIn(Strip::levelTextOf(0.0f)),
                              *numberIn(Strip::levelTextOf(1.0f)), strip->levelText));
    }
    else if (auto* sceneAudio = dynamic_cast<SceneAudioPanel*>(&c))
    {
        // Each source's toggle in the row of its place on the mixer, and the column no taller
        // than a row for each of the mixer's places.
        for (auto* child : sceneAudio->getChildren())
            if (child->isVisible() && dynamic_cast<TextToggle*>(child) != nullptr)
                out.push_back(readOut("scene audio, a source's row", (child->getY() - 9) / SceneAudioPanel::rowHeight,
                                      0.0, Info::numAudioSources - 1.0, *child));
        out.push_back(readOut("scene audio, the column's height", sceneAudio->height.get(), 0.0,
                              9.0 + SceneAudioPanel::rowHeight * (double) Info::numAudioSources, c));
    }
    else if (auto* transition = dynamic_cast<OverlayPanel::TransitionSpinner*>(&c))
        out.push_back(readOut("an overlay's transition time (s)", numberIn(transition->valueLabel.getText()),
                              transition->minimum / 1000.0, transition->maximum / 1000.0, transition->valueLabel));
    else if (auto* spinner = dynamic_cast<IntSpinner*>(&c))
        out.push_back(readOut("the " + spinner->caption.getText().toLowerCase().toStdString() + " spinner",
                              numberIn(spinner->valueLabel.getText()), spinner->minimum, spinner->maximum, spinner->valueLabel));
    else if (auto* envelope = dynamic_cast<EnvelopeSpinner*>(&c))
        out.push_back(readOut("a media clip's " + envelope->caption.getText().toLowerCase().toStdString() + " (%)",
                              numberIn(envelope->valueLabel.getText()), 0.0, 100.0, envelope->valueLabel));
    else if (auto* profiles = dynamic_cast<CambrelStreamProfiles*>(&c))
    {
        // One quality lit at most (none for a quality the console sent that is none of the three),
        // a row for each of the console's profiles at most, each naming one of them.
        int lit = 0;
        for (auto* b : { &profiles->lowButton, &profiles->mediumButton, &profiles->highButton })
            lit += b->findColour(juce::TextButton::buttonColourId) == juce::Colours::white ? 1 : 0;
        out.push_back(readOut("the stream qualities lit", lit, 0.0, 1.0, c));
        out.push_back(readOut("the stream profiles' rows", (double) profiles->profileItems.size(), 0.0, Info::numStreams, c));
        for (const auto& row : profiles->profileItems)
            out.push_back(readOut("a stream profile's number", row->index, streamIndex, *row));
    }
    else if (auto* network = dynamic_cast<WifiAccessPointItem*>(&c))
        out.push_back(readOut("a Wi-Fi network's signal", network->point.level, 0.0, 1.0, c));
    else if (auto* display = dynamic_cast<CambrelDisplayPanel*>(&c))
        out.push_back(readOut("the display's brightness slider", display->slider.getValue(), CambrelDomains::brightness, display->slider));
    else if (auto* hold = dynamic_cast<CambrelAutoSwitching::MinHoldToggle*>(&c))
    {
        // RELAXED, NEUTRAL or FAST, or none for a hold that is none of them (-1 here).
        std::optional<double> shown;
        if (hold->caption.isEmpty())
            shown = -1.0;
        for (int k = 0; k < 3; ++k)
            if (hold->caption == std::array { "RELAXED", "NEUTRAL", "FAST" }[(std::size_t) k])
                shown = k;
        out.push_back(readOut("automatic switching's minimum hold", shown, -1.0, (double) minHold.most, c));
    }
    else if (auto* time = dynamic_cast<CambrelSystemPanel::TimeAndDatePanel*>(&c))
        out.push_back(readOut("the time zone chosen (none: -1)", time->zoneBox.getSelectedId() - 1, -1.0, (double) timeZone.most,
                              time->zoneBox));
    for (auto* child : c.getChildren())
        if (child->isVisible())
            readOutsOf(*child, info, out);
}

// What the application's windows show wrongly of what the console sent: a label, button or field
// with a control character among its text ("class: text", the controls written as \uXXXX).
void shownFaults(juce::Component& c, std::vector<std::string>& out)
{
    if (! c.isVisible())
        return;
    juce::String text;
    if (auto* label = dynamic_cast<juce::Label*>(&c))
        text = label->getText();
    else if (auto* button = dynamic_cast<juce::Button*>(&c))
        text = button->getButtonText();
    else if (auto* editor = dynamic_cast<juce::TextEditor*>(&c))
        text = editor->getText();
    bool faulty = false;
    juce::String shown;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto ch = p.getAndAdvance();
        faulty = faulty || isControl(ch);
        shown << (isControl(ch) || ch == '\n' ? "\\u" + juce::String::toHexString((int) ch).paddedLeft('0', 4)
                                               : juce::String::charToString(ch));
    }
    if (faulty)
        out.push_back(classOf(c) + ": " + shown.substring(0, 80).toStdString());
    for (auto* child : c.getChildren())
        shownFaults(*child, out);
}

std::vector<std::string> shownFaults()
{
    std::vector<std::string> out;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent(i); window->isShowing())
            shownFaults(*window, out);
    return out;
}

struct VideoWalk;

struct Step
{
    std::string page;
    std::function<bool(VideoWalk&)> open;
    std::function<bool(VideoWalk&)> shown;
    // The read-outs the page draws once it is reached (a part of their names each): the walk
    // fails when one of them never showed in any case, as when a case hides what draws it.
    std::vector<std::string> expected {};
    // Reports sent after case `k`'s hostile ones, which keep what draws a read-out shown (an
    // input paired, so that its transmitter's bars and Trimora show).
    std::function<std::vector<hostile::VideoReport>(std::size_t k)> keep {};
    // A gesture after case `k`'s reports that shows what draws a read-out again (a search for
    // Wi-Fi networks, which the console's Wi-Fi state ends); false when it could not be made.
    std::function<bool(VideoWalk&, std::size_t k)> again {};
    // Whether reaching the page takes a selection the console's own reports may take away (a
    // whole show, which empties the scenes, an overlay put on program, which selects it): the
    // cases that make those hostile then send them first, put back what the page needs and
    // reach it again, as a user would, before the other reports, so that these reach what the
    // page shows.
    bool reselects = false;
};

// The steps whose names hold `page` expect `names` among their read-outs.
void expect(std::vector<Step>& steps, const std::string& page, const std::vector<std::string>& names)
{
    for (auto& step : steps)
        if (step.page.find(page) != std::string::npos)
            step.expected.insert(step.expected.end(), names.begin(), names.end());
}

// `reports` after every other case: the other cases keep those addresses as hostile as the rest.
std::function<std::vector<hostile::VideoReport>(std::size_t)> everyOtherCase(std::vector<hostile::VideoReport> reports)
{
    return [reports](std::size_t k) { return k % 2 == 0 ? std::vector<hostile::VideoReport> {} : reports; };
}

// "WIRELESS 1" paired to a transmitter that is connected.
const std::vector<hostile::VideoReport> paired { { "", "/audioSource/3/wireless/state", "i", { "2" } },
                                                 { "", "/audioSource/3/wireless/connected", "i", { "1" } },
                                                 { "", "/audioSource/3/wireless/type", "i", { "1" } } };

// The reports that decide what the scene builder's pads and column show.
bool decidesTheSelection(const std::string& address)
{
    for (const char* a : { "/show", "/show/PgmOverlay", "/show/PvwOverlay", "/show/PvwScene", "/uiButtonMode", "/menuSelected",
                           "/device/target_locked" })
        if (address == a)
            return true;
    return false;
}

// What the editing column shows its item by: the selection, and whether the pads hold the
// console's media buttons or its overlays.
struct ColumnItem
{
    int selection = 0;
    bool mediaPads = false, overlayPads = false;
    bool operator==(const ColumnItem&) const = default;
};

// The first argument of `r` as the application reads a number from it: an int32 as sent, a
// text's leading whole number; 0 from anything else (no argument, another type).
long long integerArgument(const hostile::VideoReport& r, char type)
{
    if (r.types.empty() || r.types[0] != type || r.args.empty())
        return 0;
    return std::clamp(std::strtoll(r.args[0].c_str(), nullptr, 10), (long long) INT32_MIN, (long long) INT32_MAX);
}

// Whether the decider `r` takes the column's item `item` away, as the scene builder reads it: a
// whole show that does not read is applied as an empty one (its scenes emptied, and with no
// overlay named on program, overlay 0 put there), and an overlay put on program (0 to 6) is
// selected; a button mode that changes what the pads hold, starts a set-up on the console (6, 8,
// 9) or inspects (12 to 15); the menus that end the column's editing (the fade to black, a saved
// scene, the keying set-up). The preview scene selects only while the pads inspect, the preview
// overlay selects nothing, and the lock only covers the window.
bool takesTheSelection(const hostile::VideoReport& r, const ColumnItem& item)
{
    constexpr int overlayZero = -2065;
    if (r.address == "/show")
        return item.selection != overlayZero;
    if (r.address == "/show/PgmOverlay")
    {
        const auto overlay = integerArgument(r, 's');
        return overlay >= 0 && overlay <= 6 && item.selection != overlayZero + overlay;
    }
    if (r.address == "/uiButtonMode")
    {
        const auto mode = integerArgument(r, 'i');
        const bool media = mode == 4 || mode == 14, overlays = mode == 5 || mode == 15;
        return media != item.mediaPads || overlays != item.overlayPads || mode == 6 || mode == 8 || mode == 9
               || (mode >= 12 && mode <= 15);
    }
    if (r.address == "/menuSelected")
    {
        const auto menu = r.types == "s" && ! r.args.empty() ? r.args[0] : std::string();
        return menu == "menuFadeToBlackMode" || menu == "menuSavedScene" || menu == "menuChromaKeyGreenSelect"
               || menu == "menuKeyingPopOver";
    }
    return false;
}

struct VideoWalk
{
    AppOnScreen& app;
    SimulatedVideoConsole& console;
    MessageThreadWatchdog& watchdog;
    CambrelSettings* page = nullptr;
    std::vector<std::string> mixer;
    std::vector<hostile::VideoReportGroup> groups;
    std::size_t checked = 0;  // messages checked for their values
    std::size_t gestured = 0; // messages up to the last gesture's end
    int sentinel = 0;
    int pagesWalked = 0;
    // The column pages each hostile report that decides the selection met (by its name): sent
    // while the page showed its item, then checked.
    std::map<std::string, std::set<std::string>> decidersMet {};
    bool walkedColumnPages = false;
    // Every read-out the walked pages registered, by name, with how often it was checked.
    std::map<std::string, int> readOutsSeen {};
    // Those the page being walked registered.
    std::set<std::string> readOutsOnPage {};
    DrawnTextChecks drawnTexts {};
    // The scene builder draws with OpenGL: while it is up the pointer keeps moving.
    std::optional<KeepsPointerMoving> moving {};

    CambrelInfo& info() { return findCambrelInfo(app.engine().session->devices, page->target.get()); }

    ColumnItem columnItem()
    {
        auto& pads = *page->sceneBuilderWindow->content->pads;
        return { info().selection.get(), pads.mediaMode.get(), pads.overlayMode.get() };
    }

    void checkValues()
    {
        const auto received = console.received();
        int reported = 0;
        for (; checked < received.size(); ++checked)
            if (auto why = hostile::videoWriteProblem(received[checked]); why.has_value() && reported++ < 5)
                ADD_FAILURE() << *why;
    }

    // Waits until the application has taken everything sent before: the last report sent is the
    // media path, which the console's record then holds.
    bool taken()
    {
        const auto path = "/media/kit-" + std::to_string(++sentinel);
        console.send("/show/mediaPath", "si", { path, "1" });
        return pumpUntil([&] { return info().mediaPath.get() == juce::String(path); }, 20000);
    }

    // Waits until everything the application has sent so far has reached the console: a time
    // request asked now goes down the same link behind it.
    bool flushed()
    {
        pumpMessages(60);
        const auto before = console.received().size();
        info().timeRequest();
        return pumpUntil([&] {
            const auto received = console.received();
            for (auto k = before; k < received.size(); ++k)
                if (received[k].address == "/device/timeGet")
                    return true;
            return false;
        }, 20000);
    }

    void settleAfterGesture()
    {
        if (! flushed())
            ADD_FAILURE() << "video console: the application's messages did not reach the console";
        checkValues();
        gestured = console.received().size();
    }

    // Each read-out the windows show lies within its domain.
    void checkReadOuts(const std::string& where)
    {
        std::vector<ReadOut> shown;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent(i); window->isShowing())
                readOutsOf(*window, info(), shown);
        std::string list;
        int outside = 0;
        for (const auto& r : shown)
        {
            ++readOutsSeen[r.name];
            readOutsOnPage.insert(r.name);
            if (r.within() || outside++ >= 5)
                continue;
            list += "\n    " + r.name + " (" + classOf(*r.component) + ") draws "
                    + (r.drawn.has_value() ? juce::String(*r.drawn, 3).toStdString() : std::string("no number")) + ", outside "
                    + juce::String(r.low).toStdString() + " to " + juce::String(r.high).toStdString();
        }
        if (outside > 0)
            ADD_FAILURE() << where << ": " << outside << " read-outs drawn outside their domains" << list;
    }

    void sendAll(const std::vector<hostile::VideoReport>& reports)
    {
        for (const auto& r : reports)
            console.send(r.address, r.types, r.args);
    }

    // What the windows draw after a case: no control character, and no text outside its
    // component or cut off by one around it that the page did not draw so at rest.
    void checkDrawnTexts(const std::string& where)
    {
        if (const auto report = faultsReport(drawnTexts.added()); ! report.empty())
            ADD_FAILURE() << where << ": " << report << "\n    the screen is in "
                          << app.screenshot("hostile-video-text").getFullPathName();
    }

    // Nothing but requests reached the console since the last gesture.
    void checkUnasked(const std::string& where)
    {
        if (! flushed())
            ADD_FAILURE() << where << ": the application's messages did not reach the console";
        const auto received = console.received();
        std::string unasked;
        int count = 0;
        for (auto k = gestured; k < received.size(); ++k)
            if (! hostile::isVideoRequest(received[k]) && count++ < 6)
                unasked += "\n    " + received[k].text().substr(0, 160);
        if (count > 0)
            ADD_FAILURE() << where << ": " << count << " messages reached the console without a gesture" << unasked;
        checkValues();
        gestured = received.size();
    }

    void sendGroups(const Step& step);
};

void VideoWalk::sendGroups(const Step& step)
{
    const auto& pageName = step.page;
    const auto shown = [&] { return step.shown(*this); };
    {
        ++pagesWalked;
        settleAfterGesture();
        drawnTexts.atRest();
        readOutsOnPage.clear();
        std::size_t cases = 0;
        std::vector<hostile::VideoReport> saneDeciders;
        for (const auto& r : hostile::saneVideoReports(mixer))
            if (decidesTheSelection(r.address))
                saneDeciders.push_back(r);
        // The item the column shows, as the page was reached: a decider that keeps it met the page.
        std::optional<ColumnItem> reached;
        if (step.reselects)
        {
            walkedColumnPages = true;
            reached = columnItem();
        }
        const auto met = [&](const std::vector<hostile::VideoReport>& reports) {
            for (const auto& r : reports)
                if (decidesTheSelection(r.address))
                    decidersMet[r.name].insert(pageName);
        };
        for (const auto& g : groups)
        {
            if (! selected("TESSIV_HOSTILE_CASES", g.name))
                continue;
            const auto where = "video console, " + pageName + ": " + g.name;
            watchdog.doing(where);
            std::vector<hostile::VideoReport> rest;
            if (reached)
            {
                // The deciders that keep the column's item come with the other reports in every
                // case; those that take it away in every sixth, a different sixth on each page,
                // first, and the page is then reached again before the others.
                std::vector<hostile::VideoReport> takers;
                for (const auto& r : g.reports)
                    (decidesTheSelection(r.address) && takesTheSelection(r, *reached) ? takers : rest).push_back(r);
                if (! takers.empty() && (cases + (std::size_t) pagesWalked) % 6 == 0)
                {
                    sendAll(takers);
                    if (! taken())
                        ADD_FAILURE() << where << ": the application did not take what decides the selection";
                    met(takers);
                    pumpMessages(60);
                    checkReadOuts(where + " (what decides the selection)");
                    if (const auto faulty = shownFaults(); ! faulty.empty())
                        ADD_FAILURE() << where << " (what decides the selection): " << faulty.size()
                                      << " read-outs shown with a control character, the first " << faulty.front();
                    sendAll(saneDeciders);
                    checkUnasked(where + " (what decides the selection)");
                    if (! step.open(*this))
                    {
                        ADD_FAILURE() << where << ": the page could not be reached again; the screen is in "
                                      << app.screenshot("hostile-video-again").getFullPathName();
                        return;
                    }
                    reached = columnItem();
                }
                sendAll(rest);
            }
            else
                sendAll(g.reports);
            if (step.keep)
                sendAll(step.keep(cases));
            if (! taken())
                ADD_FAILURE() << where << ": the application did not take the reports";
            if (reached)
            {
                // A decider sent as one that keeps the column's item must have kept it.
                if (columnItem() == *reached)
                    met(rest);
                else
                    ADD_FAILURE() << where << ": what decides the selection took the column's item away (selection "
                                  << reached->selection << ", now " << columnItem().selection << ")";
            }
            if (step.again)
            {
                checkUnasked(where);
                if (! step.again(*this, cases))
                    ADD_FAILURE() << where << ": the gesture that shows the page's read-outs again could not be made; the screen is in "
                                  << app.screenshot("hostile-video-again").getFullPathName();
            }
            ++cases;
            pumpMessages(60);
            // What the page shows of the console's values lies within their domains, and its
            // texts hold no control character.
            checkReadOuts(where);
            checkDrawnTexts(where);
            if (const auto faulty = shownFaults(); ! faulty.empty())
            {
                std::string list;
                for (std::size_t k = 0; k < faulty.size() && k < 5; ++k)
                    list += "\n    " + faulty[k];
                ADD_FAILURE() << where << ": " << faulty.size() << " read-outs shown outside their domains" << list;
            }
            watchdog.doing(where + " (then the console at rest)");
            // (A decider whose value at rest would take the column's item away stays as it is.)
            for (const auto& r : hostile::saneVideoReports(mixer))
                if (! reached || ! decidesTheSelection(r.address) || ! takesTheSelection(r, *reached))
                    console.send(r.address, r.types, r.args);
            if (! taken())
                ADD_FAILURE() << where << ": the application did not take the reports at rest";
            checkUnasked(where);
            if (! shown() || (reached && columnItem() != *reached))
            {
                ADD_FAILURE() << where << ": the page is no longer shown; the screen is in "
                              << app.screenshot("hostile-video-gone").getFullPathName();
                return;
            }
        }
        // Each read-out the page draws showed in some case: one that never did was not checked.
        if (cases > 0)
            for (const auto& e : step.expected)
                if (std::none_of(readOutsOnPage.begin(), readOutsOnPage.end(),
                                 [&](const std::string& name) { return name.find(e) != std::string::npos; }))
                    ADD_FAILURE() << "video console, " << pageName << ": " << e << " never showed in " << cases
                                  << " cases, so no case checked it";
    }
}

bool clickAndWait(VideoWalk& w, juce::Component* target, const std::function<bool()>& until)
{
    if (target == nullptr || ! pollWhilePumping([&] { return target->isShowing(); }, 5000))
        return false;
    w.app.click(*target);
    const bool ok = pollWhilePumping(until, 10000);
    w.settleAfterGesture();
    return ok;
}

bool backToEntry(VideoWalk& w)
{
    if ((int) w.page->uiMode.get() == 0)
        return true;
    auto* bar = dynamic_cast<TessivLookAndFeelWithTitlebar::CustomPanel*>(w.app.window().getMaximiseButton());
    return bar != nullptr && clickAndWait(w, bar->backButton.get(), [&] { return (int) w.page->uiMode.get() == 0; });
}

Step configPage(std::size_t k)
{
    const auto& mode = CambrelDeviceConfig::subModes[k];
    return { std::string("device configuration, ") + mode.text,
             [k](VideoWalk& w) {
                 const auto& m = CambrelDeviceConfig::subModes[k];
                 auto* shell = w.page->deviceConfig.get();
                 if (shell == nullptr || ! shell->isShowing())
                 {
                     if (! backToEntry(w) || ! clickAndWait(w, w.page->deviceConfigurationTile.get(), [&] {
                             return w.page->deviceConfig != nullptr && w.page->deviceConfig->isShowing();
                         }))
                         return false;
                     shell = w.page->deviceConfig.get();
                 }
                 const auto tab = (std::size_t) ((int) m.tab - 3);
                 if (w.page->uiMode.get() != m.tab
                     && ! clickAndWait(w, shell->tabs[tab].get(), [&] { return w.page->uiMode.get() == m.tab; }))
                     return false;
                 // The chosen sub-page's button is drawn at full opacity; a button that chooses
                 // nothing (a value below 0) leaves the tab as it is.
                 return clickAndWait(w, shell->subModeButtons[k].get(),
                                     [&] { return m.value < 0 || shell->subModeButtons[k]->getAlpha() == 1.0f; });
             },
             [](VideoWalk& w) { return w.page->deviceConfig->isShowing(); } };
}

// Sends the console's reports and waits until the application has taken them.
bool consoleSends(VideoWalk& w, const std::vector<hostile::VideoReport>& reports)
{
    w.sendAll(reports);
    return w.taken();
}

// "WIRELESS 1" on the mixer in its first place, as the console reports an input it has.
bool hostOnTheMixer(VideoWalk& w)
{
    return consoleSends(w, { { "", "/audioSource/3/name", "s", { "Host" } },
                             { "", "/audioSource/3/position", "i", { "0" } },
                             { "", "/audioSource/3/enable", "i", { "1" } } });
}

// A show of one scene of two layers, as the console loads it.
bool aShowWithAScene(VideoWalk& w)
{
    return consoleSends(w, { { "", "/show", "s",
                               { "<ZblShow name=\"Evening\"><Scenes><Scene name=\"Wide\" layout=\"1\"><VideoLayers>"
                                 "<Layer source=\"1\"/><Layer source=\"2\"/></VideoLayers></Scene></Scenes></ZblShow>" } } });
}

// A click in the scene builder, which draws with OpenGL, again while `came` has not come.
bool clickInBuilder(VideoWalk& w, juce::Component& c, const std::function<bool()>& came)
{
    for (int clicks = 0; clicks < 3 && ! came(); ++clicks)
    {
        if (! pollWhilePumping([&] { return w.app.reachable(c); }, 5000))
            return false;
        w.app.x.clickAt(c.getScreenBounds().getCentre());
        pollWhilePumping(came, 5000);
    }
    w.settleAfterGesture();
    return came();
}

// A show whose mixer part holds `minHold` as the automatic switching's minimum hold (the section
// of version `version`, which reads it only above 0), and the first link, the one the page
// shows, at a priority of 999, linked to every source: the only way the console's automatic
// switching reaches the application.
std::string showWithMinHold(const std::string& minHold, int version = 1)
{
    CambrelInfo mixer;
    mixer.autoSwitching.version = version;
    mixer.autoSwitching.links[0].enabled.set(true);
    mixer.autoSwitching.links[0].priority.set(CambrelInfo::AutoSwitchingPriority(999));
    mixer.autoSwitching.links[0].linksMask.set(~std::uint64_t { 0 });
    std::ostringstream out;
    {
        cereal::XMLOutputArchive archive(out);
        saveAudioMixerXml(archive, mixer);
    }
    auto part = juce::XmlDocument::parse(juce::String(out.str()));
    if (part == nullptr)
        return {};
    part->setTagName("AudioMixer");
    if (auto* section = part->getChildByName("autoswitching"))
        if (auto* hold = section->getChildByName("min_hold"))
        {
            hold->deleteAllTextElements();
            hold->addTextElement(minHold);
        }
    return "<ZblShow name=\"Switching\"><Scenes/>" + part->toString(juce::XmlElement::TextFormat().withoutHeader().singleLine()).toStdString()
           + "</ZblShow>";
}

// The minimum holds a show can carry: past the three at both ends and int32's, one the section's
// version 0 leaves unread, and one that is no number (the mixer part is then dropped); with the
// hold the record then keeps, where the show sets one.
struct ShowWithHold
{
    hostile::VideoReport show;
    std::optional<int> kept;
};

const std::vector<ShowWithHold>& showsWithHostileHolds()
{
    static const std::vector<ShowWithHold> shows = [] {
        std::vector<ShowWithHold> list;
        for (const char* hold : { "3", "-1", "999", "2147483647", "-2147483648", "nan" })
            list.push_back({ { std::string("a show's minimum hold ") + hold, "/show", "s", { showWithMinHold(hold) } },
                             std::string(hold) == "nan" ? std::nullopt : std::optional<int>(std::atoi(hold)) });
        list.push_back({ { "a show's minimum hold 999 in a section of version 0", "/show", "s", { showWithMinHold("999", 0) } },
                         std::nullopt });
        return list;
    }();
    return shows;
}

std::vector<Step> entrySteps()
{
    std::vector<Step> list {
        { "entry page", [](VideoWalk&) { return true; }, [](VideoWalk& w) { return w.page->isShowing(); } },
        { "show window",
          [](VideoWalk& w) {
              auto& button = *w.page->showButton;
              return clickAndWait(w, &button.logo, [&] { return button.showWindow->isOnDesktop() && button.showWindow->isShowing(); });
          },
          [](VideoWalk& w) { return w.page->showButton->showWindow->isShowing(); } },
        { "stream profiles",
          [](VideoWalk& w) {
              auto& window = *w.page->showButton->showWindow;
              if (! clickAndWait(w, window.getCloseButton(), [&] { return ! window.isOnDesktop(); }))
                  return false;
              return clickAndWait(w, w.page->streamProfilesTile.get(), [&] { return w.page->streamProfiles->isShowing(); });
          },
          [](VideoWalk& w) { return w.page->streamProfiles->isShowing(); } },
        { "automatic switching",
          [](VideoWalk& w) {
              if (! backToEntry(w)
                  || ! clickAndWait(w, w.page->autoSwitchingTile.get(), [&] { return w.page->autoSwitching->isShowing(); }))
                  return false;
              // Past the introduction, to the switching set-up with its minimum hold.
              auto& page = *w.page->autoSwitching;
              return ! page.skipButton.isVisible()
                     || clickAndWait(w, &page.skipButton, [&] { return page.minHoldToggle.isShowing(); });
          },
          [](VideoWalk& w) { return w.page->autoSwitching->isShowing(); } },
    };
    for (std::size_t k = 0; k < CambrelDeviceConfig::subModes.size(); ++k)
    {
        list.push_back(configPage(k));
        // The network page shows Wi-Fi first; its Ethernet button shows the other.
        if (juce::String(CambrelDeviceConfig::subModes[k].text) == "Network")
            list.push_back({ "device configuration, the network page's Ethernet",
                             [](VideoWalk& w) {
                                 auto& network = *w.page->deviceConfig->systemPage->networkPanel;
                                 return clickAndWait(w, network.ethernetModeButton.get(), [&] { return network.ethernetPanel->isShowing(); });
                             },
                             [](VideoWalk& w) { return w.page->deviceConfig->systemPage->networkPanel->isShowing(); } });
    }
    expect(list, "stream profiles", { "the stream qualities lit", "the stream profiles' rows" });
    expect(list, "automatic switching", { "automatic switching's minimum hold" });
    // The console's OSC reports no automatic switching: after every other case a show brings a
    // hostile minimum hold, which the page must draw as one of its three or none.
    for (auto& step : list)
        if (step.page == "automatic switching")
        {
            const auto showOf = [](std::size_t k) { return showsWithHostileHolds()[(k / 2) % showsWithHostileHolds().size()]; };
            step.keep = [showOf](std::size_t k) {
                return k % 2 == 0 ? std::vector<hostile::VideoReport> {} : std::vector { showOf(k).show };
            };
            // (No gesture: the record must hold what the show set, which the page then draws.)
            step.again = [showOf](VideoWalk& w, std::size_t k) {
                const auto kept = k % 2 == 0 ? std::nullopt : showOf(k).kept;
                if (kept && (int) w.info().autoSwitching.minHold.get() != *kept)
                    ADD_FAILURE() << "video console, automatic switching: " << showOf(k).show.name << " left the hold at "
                                  << (int) w.info().autoSwitching.minHold.get();
                return true;
            };
        }
    expect(list, "device configuration, Brightness", { "the display's brightness slider" });
    expect(list, "device configuration, Date & Time", { "the time zone chosen" });
    // The Wi-Fi page lists the networks while it searches: after every other case a sound network
    // is reported beside the hostile one and the search started again.
    for (auto& step : list)
        if (step.page == "device configuration, Network")
        {
            step.keep = everyOtherCase({ { "", "/device/target_locked", "i", { "0" } },
                                         { "", "/device/wifi/status", "iiiiiisi", { "0", "0", "0", "0", "0", "0", "", "1" } } });
            step.again = [](VideoWalk& w, std::size_t k) {
                if (k % 2 == 0)
                    return true;
                auto& wifi = *w.page->deviceConfig->systemPage->networkPanel->wifiPanel;
                using Mode = CambrelNetworkPanel::WifiPanel::ModeType;
                if (wifi.mode.get() != Mode::Searching
                    && ! clickAndWait(w, &wifi.searchButton, [&] { return wifi.mode.get() == Mode::Searching; }))
                    return false;
                // The console's answer to the search: a sound network.
                return consoleSends(w, { { "", "/wifiAPs/1", "siiii", { "Studio", "0", "50", "0", "1" } },
                                         { "", "/wifiAPs/scanComplete", "", {} } });
            };
            step.expected.push_back("a Wi-Fi network's signal");
        }
    return list;
}

MixerPanel& mixerOf(VideoWalk& w)
{
    return *w.page->audioMixer().content->audioPanel->mixer;
}

// The editor of the processing chain's type `type` (its place in the type list), ADVANCED on.
Step processingEditor(int type, const char* name)
{
    return { std::string("audio processing, ") + name,
             [type](VideoWalk& w) {
                 auto& chain = mixerOf(w).processing->page->sourcePanel->processingPage;
                 // ADVANCED as the console reports it, which shows the type list.
                 if (! consoleSends(w, { { "", "/audioSource/3/dsp/advanced", "i", { "1" } } })
                     || ! pollWhilePumping([&] { return chain.typeSelector->isShowing(); }, 5000))
                     return false;
                 using Type = SorvikProcessingPanel::ProcessingType;
                 chooseFromMenu(w.app, *chain.typeSelector, (std::size_t) type, [&] { return chain.selectedType.get() == Type(type); });
                 w.settleAfterGesture();
                 return chain.selectedType.get() == Type(type);
             },
             [](VideoWalk& w) { return mixerOf(w).processing->isShowing(); } };
}

std::vector<Step> mixerSteps()
{
    std::vector<Step> list {
        { "audio mixer window",
          [](VideoWalk& w) {
              auto& window = w.page->audioMixer();
              return hostOnTheMixer(w) && clickAndWait(w, w.page->audioMixerTile.get(), [&] {
                         return window.isOnDesktop() && w.app.x.mapped(window);
                     });
          },
          [](VideoWalk& w) { return w.page->audioMixer().isOnDesktop(); } },
        { "audio mixer, the new-strip list",
          [](VideoWalk& w) {
              auto& plus = *mixerOf(w).newStripButton;
              return clickAndWait(w, &plus, [&] { return plus.popover.openBox() != nullptr; });
          },
          [](VideoWalk& w) { return w.page->audioMixer().isOnDesktop(); } },
        { "audio mixer, MIX 1 and its output-mix selector",
          [](VideoWalk& w) {
              auto& mixer = mixerOf(w);
              if (auto* box = mixer.newStripButton->popover.openBox(); box != nullptr)
              {
                  w.app.x.press(*box, "Escape");
                  if (! pollWhilePumping([&] { return mixer.newStripButton->popover.openBox() == nullptr; }, 5000))
                      return false;
              }
              chooseFromMenu(w.app, *mixer.mixSelector, 1, [&] { return mixer.currentMix.get() == CambrelInfo::MixType(1); });
              w.settleAfterGesture();
              return pollWhilePumping([&] { return mixer.outputMixSelector->isShowing(); }, 5000);
          },
          [](VideoWalk& w) { return w.page->audioMixer().isOnDesktop(); } },
        { "audio processing, the input's page",
          [](VideoWalk& w) {
              auto& mixer = mixerOf(w);
              // An input's page opens from its strip in the live mix.
              if (mixer.currentMix.get() != CambrelInfo::MixType(0))
              {
                  chooseFromMenu(w.app, *mixer.mixSelector, 0, [&] { return mixer.currentMix.get() == CambrelInfo::MixType(0); });
                  w.settleAfterGesture();
              }
              if (! hostOnTheMixer(w) || ! pollWhilePumping([&] { return mixer.strips[3]->isShowing(); }, 5000))
                  return false;
              return clickAndWait(w, &mixer.strips[3]->sourceButton, [&] {
                  return mixer.processing->isShowing() && mixer.processing->page->sourcePanel->isShowing();
              });
          },
          [](VideoWalk& w) { return mixerOf(w).processing->isShowing(); } },
    };
    const char* editors[] { "the high-pass", "the de-esser", "the noise gate", "the compressor",
                            "the equaliser", "the exciter", "the panning" };
    for (int type = 0; type < (int) std::size(editors); ++type)
        list.push_back(processingEditor(type, editors[type]));
    list.push_back({ "audio processing, the master compressor-limiter",
                     [](VideoWalk& w) {
                         auto& mixer = mixerOf(w);
                         auto& processing = *mixer.processing->page;
                         if (mixer.processing->isShowing()
                             && ! clickAndWait(w, &processing.closeButton, [&] { return ! mixer.processing->isShowing(); }))
                             return false;
                         return clickAndWait(w, mixer.compressorButton.get(), [&] { return processing.levorixPanel->isShowing(); });
                     },
                     [](VideoWalk& w) { return w.page->audioMixer().isOnDesktop(); } });
    list.push_back({ "audio processing, the delay",
                     [](VideoWalk& w) {
                         auto& mixer = mixerOf(w);
                         auto& processing = *mixer.processing->page;
                         if (mixer.processing->isShowing()
                             && ! clickAndWait(w, &processing.closeButton, [&] { return ! mixer.processing->isShowing(); }))
                             return false;
                         return clickAndWait(w, mixer.delayButton.get(), [&] { return processing.delayPanel->isShowing(); });
                     },
                     [](VideoWalk& w) { return w.page->audioMixer().isOnDesktop(); } });
    expect(list, "audio mixer", { "a strip's place on the mixer", "a strip's level" });
    expect(list, "audio processing, the input's page",
           { "an input's gain box", "the transmitter's battery bar", "the transmitter's signal bars", "the transmitter's Trimora mode" });
    const std::pair<const char*, const char*> editorPanels[] {
        { "the high-pass", "SorvikHPFPanel" },       { "the de-esser", "SorvikDeesserPanel" },
        { "the noise gate", "SorvikNoiseGatePanel" }, { "the compressor", "SorvikCompressorPanel" },
        { "the equaliser", "SorvikEQPanel" },         { "the exciter", "SorvikExciterPanel" },
        { "the panning", "SorvikPanningPanel" },      { "the master compressor-limiter", "SorvikLevorixPanel" },
    };
    for (const auto& [page, panel] : editorPanels)
        expect(list, std::string("audio processing, ") + page, { std::string(panel) + ", the " });
    expect(list, "audio processing, the delay", { "the delay's value" });
    for (auto& step : list)
        if (step.page.rfind("audio processing, the ", 0) == 0 && step.page.find("master") == std::string::npos
            && step.page.find("delay") == std::string::npos)
            step.keep = everyOtherCase(paired);
    return list;
}

CambrelSceneBuilderComponent& builderOf(VideoWalk& w)
{
    return *w.page->sceneBuilderWindow->content;
}

bool builderUp(VideoWalk& w)
{
    return w.page->sceneBuilderWindow->isOnDesktop();
}

// A section of the editing column by its toggle, once `select` has put the column's item there.
Step columnSection(std::string name, std::function<bool(VideoWalk&)> select, ToggleGroup group,
                   std::function<juce::Component*(ControlPanel&)> section)
{
    return { std::move(name),
             [select, group, section](VideoWalk& w) {
                 auto& column = *builderOf(w).controlPanel;
                 if (! select(w))
                     return false;
                 auto* toggle = column.ToggleOf(group);
                 auto* shown = section(column);
                 if (toggle == nullptr || shown == nullptr)
                     return false;
                 if (shown->isShowing())
                     return true;
                 if (! pollWhilePumping([&] { return toggle->isShowing(); }, 5000))
                     return false;
                 column.viewport.setViewPosition(0, std::max(0, column.viewedContent.getLocalArea(toggle, toggle->getLocalBounds()).getY() - 20));
                 return clickInBuilder(w, *toggle, [shown] { return shown->isShowing(); });
             },
             builderUp };
}

bool sceneASelected(VideoWalk& w)
{
    auto& builder = builderOf(w);
    auto& column = *builder.controlPanel;
    if (! consoleSends(w, { { "", "/uiButtonMode", "i", { "0" } } }) || ! aShowWithAScene(w))
        return false;
    return clickInBuilder(w, *builder.pads->scenePads[0],
                          [&] { return column.nameEditor.isShowing() && column.nameEditor.name.get() == "Wide"; });
}

bool inputSelected(VideoWalk& w)
{
    auto& builder = builderOf(w);
    auto& column = *builder.controlPanel;
    if (! consoleSends(w, { { "", "/uiButtonMode", "i", { "0" } } }))
        return false;
    return clickInBuilder(w, *builder.pads->inputPads[0], [&] {
        auto* key = column.ToggleOf(ToggleGroup::Key);
        return key != nullptr && key->isShowing();
    });
}

// The console's MEDIA (4) or OVERLAY (5) button pressed, then the first pad.
std::function<bool(VideoWalk&)> padInMode(int mode)
{
    return [mode](VideoWalk& w) {
        auto& pads = *builderOf(w).pads;
        if (! consoleSends(w, { { "", "/uiButtonMode", "i", { std::to_string(mode) } } })
            || ! pollWhilePumping([&] { return mode == 4 ? pads.mediaMode.get() : pads.overlayMode.get(); }, 5000))
            return false;
        auto& column = *builderOf(w).controlPanel;
        return clickInBuilder(w, *pads.scenePads[0], [&] {
            auto* toggle = column.ToggleOf(mode == 4 ? ToggleGroup::Media : ToggleGroup::Overlay);
            return toggle != nullptr && toggle->isShowing();
        });
    };
}

std::vector<Step> sceneBuilderSteps()
{
    const auto compositionStep = columnSection("scene builder, scene A's composition", sceneASelected, ToggleGroup::Multisource,
                                           [](ControlPanel& c) -> juce::Component* { return c.compositionPanel.get(); });
    std::vector<Step> list {
        { "scene builder",
          [](VideoWalk& w) {
              if (openSceneBuilder(w.app, *w.page) == nullptr)
                  return false;
              w.moving.emplace(w.app.x);
              w.settleAfterGesture();
              return true;
          },
          builderUp },
        { "scene builder, the scene pads and the editing column of scene A", sceneASelected, builderUp },
        columnSection("scene builder, scene A's audio", sceneASelected, ToggleGroup::SceneAudio,
                      [](ControlPanel& c) -> juce::Component* { return c.sceneAudioPanel.get(); }),
        compositionStep,
        { "scene builder, scene A's layer placement (CUSTOM)",
          [compositionStep](VideoWalk& w) {
              auto& column = *builderOf(w).controlPanel;
              auto& composition = *column.compositionPanel;
              auto& layout = builderOf(w).workingScene.scene.layout;
              if (! composition.isShowing() && ! compositionStep.open(w))
                  return false;
              column.viewport.setViewPosition(
                  0, std::max(0, column.viewedContent.getLocalArea(composition.selector.get(), composition.selector->getLocalBounds()).getY() - 20));
              if (! pollWhilePumping([&] { return w.app.reachable(*composition.selector); }, 5000))
                  return false;
              chooseFromMenu(w.app, *composition.selector, 1, [&] { return layout.get() == -1; });
              w.settleAfterGesture();
              return layout.get() == -1;
          },
          builderUp },
        columnSection("scene builder, input 1's keying", inputSelected, ToggleGroup::Key,
                      [](ControlPanel& c) -> juce::Component* { return c.keyingPanel.get(); }),
        columnSection("scene builder, input 1's source", inputSelected, ToggleGroup::InputSource,
                      [](ControlPanel& c) -> juce::Component* { return c.inputSourcePanel.get(); }),
        columnSection("scene builder, a media clip", padInMode(4), ToggleGroup::Media,
                      [](ControlPanel& c) -> juce::Component* { return c.mediaPanel.get(); }),
        columnSection("scene builder, an overlay", padInMode(5), ToggleGroup::Overlay,
                      [](ControlPanel& c) -> juce::Component* { return c.overlayPanel.get(); }),
        { "scene builder, the transitions with a wipe",
          [](VideoWalk& w) {
              if (! consoleSends(w, { { "", "/uiButtonMode", "i", { "0" } } }))
                  return false;
              auto& selector = builderOf(w).transitions->typeSelector;
              chooseFromMenu(w.app, selector, { 4, 0, 0 }, [&] { return selector.type.get() == CambrelInfo::TransitionType::wipe; });
              w.settleAfterGesture();
              return selector.type.get() == CambrelInfo::TransitionType::wipe;
          },
          builderUp },
        { "scene builder, the fade to black",
          [](VideoWalk& w) {
              auto& panel = *builderOf(w).controlPanel->fadeToBlackPanel;
              return aShowWithAScene(w) && consoleSends(w, { { "", "/menuSelected", "s", { "menuFadeToBlackMode" } } })
                     && pollWhilePumping([&] { return panel.isShowing(); }, 5000);
          },
          builderUp },
    };
    // The column shows what the pads select.
    for (auto& step : list)
        if (step.page.find("scene A") != std::string::npos || step.page.find("input 1") != std::string::npos
            || step.page.find("a media clip") != std::string::npos || step.page.find("an overlay") != std::string::npos)
            step.reselects = true;
    expect(list, "scene A's audio", { "scene audio, a source's row", "scene audio, the column's height" });
    expect(list, "input 1's keying", { "the keying's" });
    expect(list, "a media clip", { "a media clip's" });
    // What draws those read-outs: an input on the mixer (a row of scene audio), the keying's
    // advanced controls, a sound clip on the media button.
    for (auto& step : list)
        if (step.page.find("scene A's audio") != std::string::npos)
            step.keep = everyOtherCase({ { "", "/audioSource/3/enable", "i", { "1" } }, { "", "/audioSource/3/position", "i", { "0" } } });
        else if (step.page.find("input 1's keying") != std::string::npos)
            step.keep = everyOtherCase({ { "", "/videoIn/1/key_advanced", "s", { "true" } } });
        else if (step.page.find("a media clip") != std::string::npos)
            step.keep = everyOtherCase({ { "", "/show/MediaFiles/1/file_path", "s", { "/media/sd/clip.wav" } } });
    expect(list, "an overlay", { "an overlay's transition time" });
    return list;
}

// Starts the application against a console whose first state is hostile, and walks `steps`.
void walk(const std::vector<Step>& steps, const std::string& serial)
{
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName(juce::String("Studio\nDesk\x01\x1b[2J"));
    console.setShow(hostile::hostileShowXml());
    console.setDeviceSettings(hostile::hostileVideoDeviceSettings());
    // Its layout templates, which it gives when asked: one group of two (the template menu then
    // holds the group and CUSTOM).
    console.setLayouts("<PipLayouts><LayoutGroup name=\"PiP\">"
                       "<Layout><Rectangle name=\"Back\"/><Rectangle name=\"Front\"/></Layout>"
                       "<Layout><Rectangle name=\"Left\"/><Rectangle name=\"Right\"/></Layout>"
                       "</LayoutGroup></PipLayouts>");
    network.answerAs("Studio Desk", serial, "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    // The watchdog starts once the application runs: its start is no device's doing and may hold
    // the message thread longer on a loaded machine. The console's hostile first state comes in
    // when the application connects, after the tile's click below.
    ASSERT_TRUE(app.start());
    MessageThreadWatchdog watchdog;

    watchdog.doing("the video console's tile, with its hostile first state");
    auto* page = showConsolePage(app, serial);
    ASSERT_NE(page, nullptr);
    VideoWalk w { app, console, watchdog, page, mixerAddresses(), {} };
    w.groups = hostile::videoReportGroups(w.mixer);
    ASSERT_TRUE(w.taken()) << "the console's first reports";
    w.settleAfterGesture();

    for (const auto& step : steps)
    {
        watchdog.doing("video console: the way to " + step.page);
        if (! step.open(w))
        {
            ADD_FAILURE() << "video console: " << step.page << " could not be reached; the screen is in "
                          << app.screenshot("hostile-video-" + juce::String(step.page).retainCharacters("abcdefghijklmnopqrstuvwxyz"))
                                 .getFullPathName();
            break;
        }
        if (! selected("TESSIV_HOSTILE_PAGES", step.page))
            continue;
        w.sendGroups(step);
    }
    w.checkValues();
    // Each hostile case of what decides the selection met a column page (where every page was
    // walked): one that never did was sent, if at all, while no column page showed its item.
    std::map<std::string, std::pair<std::size_t, std::size_t>> metBy; // address: fewest and most pages met
    const char* pages = std::getenv("TESSIV_HOSTILE_PAGES");
    if (w.walkedColumnPages && (pages == nullptr || *pages == 0))
        for (const auto& g : w.groups)
            if (selected("TESSIV_HOSTILE_CASES", g.name))
                for (const auto& r : g.reports)
                    if (decidesTheSelection(r.address))
                    {
                        const auto it = w.decidersMet.find(r.name);
                        const auto count = it == w.decidersMet.end() ? (std::size_t) 0 : it->second.size();
                        if (count == 0)
                            ADD_FAILURE() << "video console: " << r.name << " never met a column page of the scene builder";
                        auto at = metBy.try_emplace(r.address, count, count);
                        at.first->second = { std::min(at.first->second.first, count), std::max(at.first->second.second, count) };
                    }
    w.moving.reset();
    if (page->sceneBuilderWindow->isOnDesktop())
        page->sceneBuilderWindow->closeButtonPressed();
    if (page->audioMixer().isOnDesktop())
        page->audioMixer().closeButtonPressed();
    std::printf("video console: %d pages walked, %zu argument kinds, %zu reports each, %zu messages received, "
                "%zu read-outs checked:\n",
                w.pagesWalked, w.groups.size(), w.groups.empty() ? (std::size_t) 0 : w.groups.front().reports.size(),
                console.received().size(), w.readOutsSeen.size());
    for (const auto& [name, times] : w.readOutsSeen)
        std::printf("    %s (%d times)\n", name.c_str(), times);
    if (! metBy.empty())
        std::printf("what decides the selection, the column pages each hostile case of it met:\n");
    for (const auto& [address, range] : metBy)
        std::printf("    %s: %zu to %zu\n", address.c_str(), range.first, range.second);
}

} // namespace hostileVideoWalk

TEST(HostileVideoConsoleWalk, EveryPageStaysLiveAndSendsNothingUnaskedOrOutOfRange)
{
    if (! tessiv::test::runOnOwnDisplay(true))
        return;
    hostileVideoWalk::walk(hostileVideoWalk::entrySteps(), "ZBL-HOSTILE");
}

TEST(HostileVideoMixerWalk, TheMixerAndAudioProcessingPagesStayLiveAndSendNothingUnaskedOrOutOfRange)
{
    if (! tessiv::test::runOnOwnDisplay(true))
        return;
    hostileVideoWalk::walk(hostileVideoWalk::mixerSteps(), "ZBL-HOSTILE-AUDIO");
}

TEST(HostileVideoSceneBuilderWalk, TheSceneBuilderPagesStayLiveAndSendNothingUnaskedOrOutOfRange)
{
    if (! tessiv::test::runOnOwnDisplay(true))
        return;
    hostileVideoWalk::walk(hostileVideoWalk::sceneBuilderSteps(), "ZBL-HOSTILE-SCENES");
}
