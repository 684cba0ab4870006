// What the pads page's screen tests share: a console at rest in pad transfer mode holding one pad,
// and the way a user reaches "Customize ZOPPA Pads" from the console's tile.
#pragma once

#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/pads/CustomizePadsPage.h"

#include "support/AppOnScreen.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace tessiv::test {

// The console in pad transfer mode, its storage ready, with `pad` alone in its pads.
inline juce::ValueTree padTransferConsole(const juce::ValueTree& pad)
{
    auto root = bridgedConsoleAtRest();
    auto system = root.getChildWithName("SYSTEM");
    system.setProperty("transferModeType", 2, nullptr);
    getChildOfTypeAt(system, "STORAGEVOLUME", 0).setProperty("storageVolumeState", "1000|500|1|1|1", nullptr);
    root.getOrCreateChildWithName("SHOWCONTROL", nullptr).setProperty("showControlImport", -1, nullptr);
    root.getOrCreateChildWithName("GUI", nullptr).setProperty("selectedBank", 0, nullptr);
    root.removeChild(root.getChildWithName("SOUNDPADS"), nullptr);
    juce::ValueTree pads("SOUNDPADS");
    pads.appendChild(pad, nullptr);
    root.appendChild(pads, nullptr);
    return root;
}

// Pad `index`, and the voice-effect set kept for it, as the console holds them (invalid when it
// holds none).
inline juce::ValueTree padOf(SimulatedConsole& console, int index)
{
    for (auto child : console.state.getChildWithName("SOUNDPADS"))
        if ((int) child["padIdx"] == index)
            return child;
    return {};
}

inline juce::ValueTree padEffectsOf(SimulatedConsole& console, int index)
{
    for (auto child : console.state.getChildWithName("PADEFFECTS"))
        if ((int) child["effectsIdx"] == index)
            return child;
    return {};
}

// After the console is current: its home page, "Customize ZOPPA Pads", and the page once the
// console's transfer mode has come and the bank is shown. Null, after a failure with a
// screenshot named from `tag`, when a step does not come.
inline CustomizePadsPage* openPadsPage(AppOnScreen& app, const std::string& tag)
{
    auto& host = *app.host().bravixSettings;
    if (! pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); }))
    {
        ADD_FAILURE() << "no home page; the screen is in " << app.screenshot(tag + "-no-home").getFullPathName();
        return nullptr;
    }
    // Every console model's home page has the pads button.
    auto* home = host.homePage.get();
    if (home == nullptr || ! pollWhilePumping([&] { return home->padsButton->isEnabled(); }))
    {
        ADD_FAILURE() << "no pads button on the home page";
        return nullptr;
    }
    // Until the link has sent the application's defaults, "SYNCHRONIZING DEVICE" covers the page
    // and takes the click, as it would a user's.
    if (! app.consoleLinkDrained())
    {
        ADD_FAILURE() << "the console link did not drain; the screen is in " << app.screenshot(tag + "-syncing").getFullPathName();
        return nullptr;
    }
    app.click(*home->padsButton);
    if (! pollWhilePumping([&] { return host.padsPage != nullptr && host.padsPage->isShowing(); }))
    {
        ADD_FAILURE() << "Customize ZOPPA Pads; the screen is in " << app.screenshot(tag + "-pads-page").getFullPathName();
        return nullptr;
    }
    auto& page = *host.padsPage;
    if (! pollWhilePumping([&] { return ! page.modeOverlay->isVisible() && page.bankPanel != nullptr; }))
    {
        ADD_FAILURE() << "the console's transfer mode did not arrive";
        return nullptr;
    }
    return &page;
}

} // namespace tessiv::test
