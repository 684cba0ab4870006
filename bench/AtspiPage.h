// The largest page, the large console's channel configuration dialog (the tests' rig: the bridged
// console at the other end of a session's tree client), shown in a window of its own, with the
// AT-SPI bridge installed on a desktop of the benchmark's own (at-spi2-core's bus launcher and
// registry on a private session bus) and pyatspi as the client: what the two AT-SPI benchmarks
// walk. Message thread only; made after JUCE's GUI is initialised.
#pragma once

#include "platform/AtspiBridge.h"

#include "support/AtspiDesktop.h"
#include "support/MessageLoop.h"
#include "ui/console/channel_config/ChanConfigRig.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <thread>

namespace juce {
// JUCE's own turn of the message loop on Linux (juce_linux_Messaging.cpp): with `false`, it waits
// in its poll for the next message or descriptor, as the application's loop does.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace bench_atspi_page {

// Runs `work` on a thread of its own while the message thread turns as the application's loop
// does, until the work is done; its result. (The tests' pumping looks for messages every
// millisecond or so, which a client's thousand questions in a row would feel.)
template <typename Work>
auto whileTheLoopTurns(Work&& work)
{
    std::atomic<bool> done { false };
    decltype(work()) result {};
    std::thread worker([&] {
        result = work();
        done = true;
        juce::MessageManager::callAsync([] {});
    });
    while (! done.load())
        juce::dispatchNextMessageOnSystemQueue(false);
    worker.join();
    return result;
}

struct AtspiPage
{
    // `answeringChildren`: what the bridge does before it lists an object's children.
    explicit AtspiPage(std::function<void()> answeringChildren = {})
    {
        if (! desktop.isReady())
        {
            problem = desktop.problem();
            return;
        }
        platform::AtspiBridge::Options o;
        o.sessionBus = desktop.sessionBus();
        o.applicationName = "Tessiv";
        o.answeringChildren = std::move(answeringChildren);
        bridge = std::make_unique<platform::AtspiBridge>(std::move(o));
        installed = std::make_unique<platform::ScopedAccessibilityBridge>(*bridge);
        if (! rig.synced)
        {
            problem = "the console link did not come up";
            return;
        }
        rig.plug(0x30, tessiv::test::large);
        auto& dialog = *rig.dialog;
        if (dialog.ShownContent() != dialog.bravixContent.get())
        {
            problem = "the dialog does not show the large console's panel";
            return;
        }
        dialog.channelIndex.set(0);
        dialog.setVisible(true);
        window = std::make_unique<juce::DocumentWindow>("Channel configuration", juce::Colours::black, 0);
        window->setUsingNativeTitleBar(true);
        window->setContentNonOwned(&dialog, true);
        window->setTopLeftPosition(20, 20);
        window->setVisible(true);
        client = std::make_unique<tessiv::test::AtspiClient>(desktop);
        if (! client->isReady() || ! tessiv::test::pumpUntil([&] { return bridge->embedded(); }))
        {
            problem = "the bridge was not registered, or pyatspi is missing";
            return;
        }
        frame = client->find(client->application("Tessiv"), "frame", "Channel configuration");
        if (frame == 0)
        {
            problem = "the client did not find the window";
            return;
        }
        ready = true;
    }

    ~AtspiPage()
    {
        client.reset();
        if (window != nullptr)
            window->clearContentComponent();
        window.reset();
        installed.reset();
        bridge.reset();
    }

    tessiv::test::AtspiDesktop desktop { { false, true } };
    std::unique_ptr<platform::AtspiBridge> bridge;
    std::unique_ptr<platform::ScopedAccessibilityBridge> installed;
    tessiv::test::ChanConfigRig rig;
    std::unique_ptr<juce::DocumentWindow> window;
    std::unique_ptr<tessiv::test::AtspiClient> client;
    int frame = 0;
    bool ready = false;
    juce::String problem;
};

} // namespace bench_atspi_page
