// The routing page on the console's tree: the output buttons per model, the mixes panel's
// buttons, texts and warnings per output and mix, the nine strips' binding to MIX [source x 10 +
// output] as the source and the output change, the link cycle, the fader, and listening only
// while the page is active.
#include "ui/console/config/RoutingConfig.h"

#include "transport/QuorVendorId.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace routingTests {

// The level the console holds in MIX [i]: i / 200, so that each node's level tells its index.
float levelOfNode(int i)
{
    // The 160 nodes span 0 to 0.795 in steps of 0.005. The tests compare levels within 0.0001, so
    // a strip bound to a neighbouring node cannot pass for the right one.
    return (float) i / 200.0f;
}

// Whether the console's signal property holds a request of true (a signal travels as a value
// block with its toggle).
bool requested(const juce::ValueTree& node, const char* name)
{
    // An absent or void value counts as no request. The toggle is left out of the answer, so this
    // tells that a request stands in the node, not how often it was made.
    const auto [value, toggle] = readValueBlock(node[name]);
    return ! value.isVoid() && (bool) value;
}

// A console with ten MIXMINUSES, nine channels fed by `sources`, sixteen input sources of input
// type 0 and the 160 mix nodes, every mix enabled and unlinked.
struct RoutingRig
{
    // The default `sources` skip 4, 5 and 6, so from channel 4 on the source differs from the
    // channel's index: channel 4 has source 7 and channel 6 has source 9. A strip that took its
    // own index for the source would bind the wrong node.
    explicit RoutingRig(std::array<int, 10> mixMinus, std::array<int, 9> sources = { 0, 1, 2, 3, 7, 8, 9, 10, 11 },
                        int hostedProduct = 0)
    {
        // All nodes are appended before syncConsole() at the end, so the first tree the
        // application receives is already complete. A test that changes a node afterwards has to
        // wait for the change to arrive.
        auto& state = rig.console.state;
        state.appendChild(juce::ValueTree("SYSTEM").setProperty("usbHostOnUsb2", hostedProduct, nullptr), nullptr);
        // The position in the array is the output's index and the value is its mix, so the order
        // of appending matters: consoleNode("MIXMINUSES", 7) finds the mix of output 7.
        for (const int k : mixMinus)
            state.appendChild(juce::ValueTree("MIXMINUSES").setProperty("outputMixMinus", k, nullptr), nullptr);
        // A source of -1 stands for a channel that has no source.
        for (const int s : sources)
            state.appendChild(juce::ValueTree("CHANNEL")
                                  .setProperty("channelInputSource", s, nullptr)
                                  .setProperty("channelOutputMute", false, nullptr),
                              nullptr);
        for (int i = 0; i < 16; ++i)
            state.appendChild(juce::ValueTree("INPUTSOURCE").setProperty("inputType", 0, nullptr), nullptr);
        // Sixteen sources by ten outputs, appended in the order of source x 10 + output: node 78
        // is source 7 on output 8 and holds "0.39|0.5", the level before the bar and the anchor
        // behind it.
        for (int i = 0; i < 160; ++i)
            state.appendChild(juce::ValueTree("MIX")
                                  .setProperty("mixLevelWithAnchor", juce::String(levelOfNode(i)) + "|0.5", nullptr)
                                  .setProperty("mixLink", false, nullptr)
                                  .setProperty("mixLinkRequest", false, nullptr)
                                  .setProperty("mixUnlinkRequest", false, nullptr)
                                  .setProperty("mixMute", false, nullptr)
                                  .setProperty("mixDisabled", false, nullptr),
                              nullptr);
        // A fatal gtest assertion cannot be used in a constructor, so the result is kept and each
        // test asserts it before it builds a page.
        synced = rig.syncConsole();
    }

    // Gives the n-th child of that type, counted from 0, or an invalid tree if there are too few.
    // A ValueTree is a handle on shared data, so setting a property on the result changes the
    // console's own state.
    juce::ValueTree consoleNode(const char* type, int n)
    {
        // The count goes down only on a child of the right type, because && stops before n-- on
        // the others. SYSTEM and CHANNEL nodes ahead of the MIX nodes therefore do not shift the
        // index.
        for (auto child : rig.console.state)
            if (child.hasType(type) && n-- == 0)
                return child;
        return {};
    }

    // Attaches a device to the HID fake and returns the UID under which the scan lists it. Devices
    // plugged earlier stay attached, so each call needs a serial of its own, or the search below
    // could stop at another device.
    BaseSessionInfo::UID plugConsole(std::uint16_t productId, const std::string& serial)
    {
        platform::HidDeviceDescription d;
        d.uniqueId = serial;
        d.vendorId = QuorVendorId;
        d.productId = productId;
        d.serialNumber = serial;
        d.usagePage = 0xFF00;
        rig.sessionBackend.attach(d);
        rig.sessionHid.Scan();
        for (const int id : rig.sessionHid.GetDeviceIds())
            if (rig.sessionHid.GetDeviceInfo(id)->serialNumber == juce::String(serial))
                return { BaseSessionInfo::Bravix, (std::uint32_t) id };
        // The function returns a value, which rules out the fatal assertions; the failure is
        // recorded and the test goes on with a default UID.
        ADD_FAILURE() << "not listed: " << serial;
        return {};
    }

    // The page works on the rig's own currentDevice and mixType, so a test steers it by setting
    // those. The rig has to outlive the page, which holds as long as a test declares the rig
    // first. The size matters too: the expected bounds are worked out from 760 x 600.
    std::unique_ptr<RoutingConfig> makePage()
    {
        auto page = std::make_unique<RoutingConfig>(*rig.session->syncClient, currentDevice, rig.sessionHid, mixType);
        page->setSize(760, 600);
        return page;
    }

    // Declared first, so it is destroyed last, after the two properties below.
    PageRig rig;
    bool synced = false;
    Property_Base<BaseSessionInfo::UID> currentDevice { BaseSessionInfo::UID() };
    Property_Base<MixType> mixType { MixType::Headphones1Mix };
};

} // namespace routingTests

using namespace routingTests;

TEST(RoutingPage, OutputButtonsPerModel)
{
    // Every output has mix 0, as the test looks at the output buttons and not at the mixes. No
    // device is current yet.
    RoutingRig r({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    ASSERT_TRUE(r.synced);
    auto page = r.makePage();
    EXPECT_TRUE(page->outputButtons[3]->isVisible()) << "the large layout until a device is known";
    // Buttons are 120 x 86 with gaps of 12, five to a row: column 4 starts at 56 + 4 x 132 = 584
    // and the second row at 14 + 98 = 112.
    EXPECT_EQ(page->outputButtons[0]->getBounds(), juce::Rectangle<int>(56, 14, 120, 86));
    EXPECT_EQ(page->outputButtons[4]->getBounds(), juce::Rectangle<int>(584, 14, 120, 86));
    EXPECT_EQ(page->outputButtons[9]->getBounds(), juce::Rectangle<int>(584, 112, 120, 86));
    // Five buttons and four gaps make 648. The page leaves 704 to the right of x = 56, so the
    // separator is centred with 28 on either side and starts at 84, while the panel below stays at
    // 56.
    EXPECT_EQ(page->separator->getBounds(), juce::Rectangle<int>(56 + (760 - 56 - 648) / 2, 213, 648, 2));
    EXPECT_EQ(page->mixesPanel->getBounds(), juce::Rectangle<int>(56, 230, 648, 600 - 230 - 25));
    EXPECT_EQ(page->outputButtons[8]->getDescription(), "USB 1 Comms Mix");

    r.mixType.set(MixType::Headphones3Mix);
    EXPECT_TRUE(page->outputButtons[2]->getToggleState());
    // Without buttons 2 and 3 the first row has three buttons, 384 wide in all. Centring them in
    // 648 moves the row by 132, exactly one column, so button 0 lands at 188 and button 4, now
    // third, at 452.
    r.currentDevice.set(r.plugConsole(0x4F, "TAMLO-1"));
    EXPECT_FALSE(page->outputButtons[2]->isVisible());
    EXPECT_FALSE(page->outputButtons[3]->isVisible());
    EXPECT_EQ(page->outputButtons[0]->getBounds(), juce::Rectangle<int>(56 + 132, 14, 120, 86));
    EXPECT_EQ(page->outputButtons[4]->getBounds(), juce::Rectangle<int>(56 + 132 + 264, 14, 120, 86));

    // Headphones 3 and 4 do not count on the compact console.
    page->buttonClicked(page->outputButtons[3].get());
    // The click was on button 3 while the mix was Headphones3Mix, which belongs to button 2, so an
    // accepted click would have changed the value.
    EXPECT_EQ(r.mixType.get(), MixType::Headphones3Mix);
    // buttonClicked() is called directly because triggerClick() only posts the click; this way the
    // result can be checked on the next line without running the message loop.
    page->buttonClicked(page->outputButtons[7].get());
    EXPECT_EQ(r.mixType.get(), MixType::Usb1MainMix);
    EXPECT_TRUE(page->outputButtons[7]->getToggleState());
    EXPECT_FALSE(page->outputButtons[0]->getToggleState());

    // The compact console stays plugged. The change of the current device alone has to bring the
    // large layout back, hidden buttons and positions included.
    r.currentDevice.set(r.plugConsole(0x30, "BRAVIX-1"));
    EXPECT_TRUE(page->outputButtons[3]->isVisible());
    EXPECT_EQ(page->outputButtons[0]->getX(), 56);
}

TEST(RoutingPage, MixesPanelPerOutputAndMix)
{
    struct Case
    {
        // `output` is both the index of the MIXMINUSES node and the MixType chosen, `mix` the
        // value the console holds there.
        int output, mix;
        // Whether the main, mix-minus, custom and USB microphone buttons show, in that order.
        bool main, minus, custom, hosted;
        const char* description;
    };
    // Outputs 0 to 5 offer no mix-minus button, outputs 6 to 9 do. Mix 3 replaces the three
    // buttons with the USB microphone's. Two rows hold a mix that does not fit the output or is
    // unknown, { 2, 1 } and { 7, 7 }: the usual buttons stay and the text is empty.
    const Case cases[] = {
        { 0, 0, true, false, true, false, "All channels will be included in the Headphone output. " },
        { 2, 1, true, false, true, false, "" },
        { 4, 0, true, false, true, false,
          "All channels will be included in the Monitor output. This setting can cause unwanted feedback if used "
          "incorrectly" },
        { 5, 0, true, false, true, false, "All channels will be included in the Recording output. " },
        { 6, 0, true, true, true, false,
          "All channels will be included in the Bluetooth output. This setting can cause unwanted echo if used "
          "incorrectly" },
        { 6, 1, true, true, true, false, "Bluetooth input will not be included in the Bluetooth output." },
        { 7, 1, true, true, true, false, "USB Main input will not be included in the USB Main (Stereo) output." },
        { 8, 0, true, true, true, false,
          "All channels will be included in the USB Chat output. This setting can cause unwanted echo if used "
          "incorrectly" },
        { 9, 1, true, true, true, false, "USB Secondary input will not be included in the USB Secondary output." },
        { 9, 2, true, true, true, false, "" },
        { 9, 3, false, false, false, true, "" },
        { 7, 7, true, true, true, false, "" },
    };
    for (const auto& c : cases)
    {
        // The other nine outputs keep mix 0, so for a non-zero mix a panel that read the wrong
        // output would show the main mix and fail.
        std::array<int, 10> mixes {};
        mixes[(size_t) c.output] = c.mix;
        RoutingRig r(mixes);
        ASSERT_TRUE(r.synced);
        r.mixType.set((MixType) c.output);
        auto page = r.makePage();
        // The panel follows the console only while the page is active. The checks below run
        // without pumping messages, so activating must bring the panel up to date before set()
        // returns.
        page->active.set(true);
        auto& panel = *page->mixesPanel;
        const std::string what = std::to_string(c.output) + "/" + std::to_string(c.mix);
        EXPECT_EQ(panel.mainMixButton->isVisible(), c.main) << what;
        EXPECT_EQ(panel.mixMinusButton->isVisible(), c.minus) << what;
        EXPECT_EQ(panel.customButton->isVisible(), c.custom) << what;
        EXPECT_EQ(panel.usbMicButton->isVisible(), c.hosted) << what;
        EXPECT_EQ(panel.getDescription(), juce::String(c.description)) << what;
        // Strips show for the custom and the hosted mixes only.
        EXPECT_EQ(panel.strips[0]->isVisible(), c.mix == 2 || c.mix == 3) << what;
        // Mixes 3 and 7 have none of these three buttons as their choice. For { 2, 1 } the chosen
        // button is the hidden mix-minus one, and it must carry the colour all the same.
        if (c.mix >= 0 && c.mix <= 2)
        {
            auto* chosen = c.mix == 0 ? panel.mainMixButton.get() : c.mix == 1 ? panel.mixMinusButton.get()
                                                                                : panel.customButton.get();
            EXPECT_EQ(chosen->topColour.get(), juce::Colour(0xff0645bfu)) << what;
        }
    }
}

TEST(RoutingPage, AChoiceIsWrittenAndTheButtonsFollowTheConsole)
{
    RoutingRig r({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    ASSERT_TRUE(r.synced);
    r.mixType.set(MixType::Usb1MainMix);
    auto page = r.makePage();
    page->active.set(true);
    auto& panel = *page->mixesPanel;

    // The click is posted, so it takes deliverPosted() to run it. The write to the console and the
    // panel's answer are then waited for one after the other, as neither is done when the click
    // returns.
    panel.customButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    ASSERT_TRUE(pumpUntil([&] { return (int) r.consoleNode("MIXMINUSES", 7)["outputMixMinus"] == 2; }));
    ASSERT_TRUE(pumpUntil([&] { return panel.strips[0]->isVisible(); }));
    EXPECT_EQ(panel.customButton->topColour.get(), juce::Colour(0xff0645bfu));
    EXPECT_EQ(panel.mainMixButton->topColour.get(), juce::Colour(0xff000000u));

    // The console hosts a USB microphone on its second port and says so.
    r.consoleNode("SYSTEM", 0).setProperty("usbHostOnUsb2", 0x35, nullptr);
    // The product is set before the mix, so once the microphone's button shows, the product has
    // gone out as well and the strips can be checked without another wait.
    r.consoleNode("MIXMINUSES", 7).setProperty("outputMixMinus", 3, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return panel.usbMicButton->isVisible(); }));
    // With the default sources, strip 6 has source 9. The other strips stay usable, for which
    // strip 0 stands.
    EXPECT_FALSE(panel.strips[6]->isVisible()) << "the channel fed by USB 2 Main, with that microphone";
    EXPECT_TRUE(panel.strips[0]->isVisible());
    EXPECT_TRUE(panel.strips[0]->linkButton.isEnabled());
}

TEST(MixStripBinding, FollowsMixNodeOfSourceAndOutputOnlyWhileActive)
{
    // All outputs have the custom mix, so the strips show whichever output is chosen. Channel 4
    // has source 7, and channel 8 has none.
    RoutingRig r({ 2, 2, 2, 2, 2, 2, 2, 2, 2, 2 }, { 0, 1, 2, 3, 7, 8, 9, 10, -1 });
    ASSERT_TRUE(r.synced);
    auto page = r.makePage();
    auto& strips = page->mixesPanel->strips;

    page->active.set(true);
    // Waits until the strip's fader shows the level of that MIX node, and gives false if it never
    // does.
    const auto faderShows = [&](int strip, int node) {
        return pumpUntil([&] { return std::abs(strips[strip]->fader.level.get() - levelOfNode(node)) < 1.0e-4f; });
    };
    // The rig starts on output 0, so strip 4 shows node 70, at 0.35. On output 8 it moves to node
    // 78, at 0.39.
    EXPECT_TRUE(faderShows(4, 7 * 10 + 0));
    r.mixType.set(MixType::Usb1CommsMix);
    EXPECT_TRUE(faderShows(4, 7 * 10 + 8));
    EXPECT_TRUE(faderShows(1, 1 * 10 + 8));

    // A new source for channel 4: the strip binds to that source's node for the output.
    r.consoleNode("CHANNEL", 4).setProperty("channelInputSource", 11, nullptr);
    // Node 118 has the level 0.59. The strip has to take it over on the change of source alone, as
    // the node itself has not changed.
    EXPECT_TRUE(faderShows(4, 11 * 10 + 8));
    // The old node no longer reaches it.
    r.consoleNode("MIX", 78).setProperty("mixLevelWithAnchor", "0.9|0.5", nullptr);
    r.consoleNode("MIX", 118).setProperty("mixLevelWithAnchor", "0.33|0.5", nullptr);
    EXPECT_TRUE(pumpUntil([&] { return std::abs(strips[4]->fader.level.get() - 0.33f) < 1.0e-4f; }));

    // A channel without a source binds no node and is drawn faded, without fader or link.
    EXPECT_EQ(strips[8]->source(), -1);
    EXPECT_FALSE(strips[8]->isEnabled());
    // JUCE keeps a component's alpha in eight bits, so 0.3 comes back as 76/255 or 77/255, about
    // 0.298 or 0.302. Hence the tolerance.
    EXPECT_NEAR(strips[8]->getAlpha(), 0.3f, 0.005f);
    EXPECT_FALSE(strips[8]->fader.isVisible());
    EXPECT_FALSE(strips[8]->linkButton.isVisible());

    // Inactive, the strips hear nothing; active again, they catch up.
    page->active.set(false);
    // Node 18 is source 1 on output 8, the one strip 1 showed last, at 0.09.
    r.consoleNode("MIX", 18).setProperty("mixLevelWithAnchor", "0.61|0.5", nullptr);
    ASSERT_TRUE(deliverPosted());
    ASSERT_TRUE(pumpUntil([&] { return r.rig.session->syncClient->tree.isValid(); }));
    EXPECT_NE(strips[1]->fader.level.get(), 0.61f);
    // The change came while the page was not listening, so activating has to read the nodes
    // afresh; waiting for the next change would leave the old level standing.
    page->active.set(true);
    EXPECT_TRUE(pumpUntil([&] { return std::abs(strips[1]->fader.level.get() - 0.61f) < 1.0e-4f; }));

    // A fader move writes the level into the node, keeping its anchor.
    strips[1]->fader.slider.setValue(0.25, juce::sendNotificationSync);
    // The slider's listeners run inside setValue(), but the write reaches the console later. The
    // level and the anchor share one property, so a write has to put both back: "0.09|0.5" written
    // as a bare 0.25 would lose the anchor.
    ASSERT_TRUE(pumpUntil([&] { return r.consoleNode("MIX", 18)["mixLevelWithAnchor"].toString().startsWith("0.25|"); }));
    EXPECT_TRUE(r.consoleNode("MIX", 18)["mixLevelWithAnchor"].toString().endsWith("|0.5"));
}

// The console keeps a level it sent past the fader's range as it sent it: the fader draws it at
// its end (NaN at the bottom) and sends nothing back, until a move writes a level within it.
TEST(MixStripBinding, ALevelOutsideTheFaderIsDrawnAtItsEndAndNotSentBack)
{
    RoutingRig r({ 2, 2, 2, 2, 2, 2, 2, 2, 2, 2 }, { 0, 1, 2, 3, 7, 8, 9, 10, -1 });
    ASSERT_TRUE(r.synced);
    auto page = r.makePage();
    page->active.set(true);
    auto& strip = *page->mixesPanel->strips[1];
    // Source 1 on output 0, which is node 10. It starts at 0.05, a level none of the cases
    // expects, so the first wait cannot end on the starting value.
    auto node = r.consoleNode("MIX", 1 * 10 + 0);
    // `sent` is the whole property as the console holds it, `drawn` the level the fader must show.
    // 1.0965 and 1e30 are drawn at 1, -3 and NaN at 0. The last case, 0.4, shows that a level
    // within the range is drawn as it stands after all those.
    const struct
    {
        const char* sent;
        float drawn;
    } cases[] { { "1.0965|0.5", 1.0f }, { "1e30|0.5", 1.0f }, { "-3|0.5", 0.0f }, { "nan|0.5", 0.0f }, { "0.4|0.5", 0.4f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sent);
        // Counted before the node changes, so that any message the application sends in answer to
        // this case makes a difference below.
        const auto writes = r.rig.console.messagesFromApp();
        node.setProperty("mixLevelWithAnchor", c.sent, nullptr);
        EXPECT_TRUE(pumpUntil([&] { return std::abs(strip.fader.level.get() - c.drawn) < 1.0e-4f; })) << strip.fader.level.get();
        EXPECT_NEAR(strip.fader.slider.getValue(), c.drawn, 1.0e-4);
        // A write could still be waiting in the message queue. It has to run before the count is
        // compared, or it would go unnoticed.
        ASSERT_TRUE(deliverPosted());
        EXPECT_EQ(r.rig.console.messagesFromApp(), writes) << "the drawn level went back to the console";
        EXPECT_EQ(node["mixLevelWithAnchor"].toString(), c.sent);
    }
    // The same fader still writes when it is moved, so the silence above does not come from a
    // strip that no longer sends.
    strip.fader.slider.setValue(0.25, juce::sendNotificationSync);
    EXPECT_TRUE(pumpUntil([&] { return node["mixLevelWithAnchor"].toString().startsWith("0.25|"); }));
}

TEST(MixStripBinding, LinkCycleFollowsTheConsole)
{
    RoutingRig r({ 2, 2, 2, 2, 2, 2, 2, 2, 2, 2 });
    ASSERT_TRUE(r.synced);
    r.mixType.set(MixType::MonitorMix);
    auto page = r.makePage();
    page->active.set(true);
    auto& strip = *page->mixesPanel->strips[2];
    // Source 2 on output 4, node 24. Strip 2 is called "Combo 3", as the names count from 1.
    auto node = r.consoleNode("MIX", 2 * 10 + 4);
    node.setProperty("mixDisabled", true, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return strip.linkStateText == "Disabled. Click to enable linked."; }));
    EXPECT_FALSE(strip.fader.isVisible());
    EXPECT_EQ(strip.linkButton.getDescription(), "Combo 3 Disabled. Click to enable linked.");

    // Disabled: enabling asks for the link; shown linked as soon as the mix is enabled.
    strip.linkButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    // One click writes two things: the request for the link and mixDisabled back to false.
    ASSERT_TRUE(pumpUntil([&] { return requested(node, "mixLinkRequest") && ! (bool) node["mixDisabled"]; }));
    // The test has not set mixLink yet, so the text runs ahead of the console here. fader.linked
    // is waited for below, after mixLink is set.
    ASSERT_TRUE(pumpUntil([&] { return strip.linkStateText == "Linked. Click to unlink."; }));
    EXPECT_TRUE(strip.fader.isVisible());
    node.setProperty("mixLink", true, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return strip.fader.linked.get(); }));

    // Linked: unlinking is asked; the console unlinks.
    strip.linkButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    // Unlinking goes by request alone. The test plays the console's part and clears mixLink
    // itself, and the text changes with that.
    ASSERT_TRUE(pumpUntil([&] { return requested(node, "mixUnlinkRequest"); }));
    EXPECT_EQ(strip.linkStateText, "Linked. Click to unlink.") << "nothing until the console answers";
    node.setProperty("mixLink", false, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return strip.linkStateText == "Unlinked. Click to disable."; }));

    // Unlinked: disabling.
    strip.linkButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    // This step needs no request: the click writes mixDisabled itself, and the cycle is back where
    // it began.
    ASSERT_TRUE(pumpUntil([&] { return (bool) node["mixDisabled"]; }));
    ASSERT_TRUE(pumpUntil([&] { return strip.linkStateText == "Disabled. Click to enable linked."; }));
}

TEST(MixStripFaderLook, PropertiesReferenceMarkAndMute)
{
    // The fader is tested alone, without a console or a strip; its properties are all it needs.
    MixStripFader fader;
    fader.setSize(65, 120);
    EXPECT_EQ(fader.slider.getBounds(), juce::Rectangle<int>(19, 22, 27, 101));

    int heard = 0;
    // The connection is declared after the fader, so it is cut before the fader goes.
    sigslot::scoped_connection c = fader.level.changed.connect([&](float) { ++heard; });
    fader.slider.setValue(0.42, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(fader.level.get(), 0.42f);
    fader.level.set(0.8f);
    EXPECT_DOUBLE_EQ(fader.slider.getValue(), 0.8);
    // One signal for the slider's move and one for level.set(). A third would mean that the
    // slider, moved by the property, had written the value back.
    EXPECT_EQ(heard, 2);

    fader.muted.set(true);
    EXPECT_EQ(fader.slider.findColour(juce::Slider::thumbColourId), juce::Colour(0xffff0000u));
    fader.muted.set(false);
    EXPECT_EQ(fader.slider.findColour(juce::Slider::thumbColourId), juce::Colour(0xffffffffu));

    // The two pointers show at the reference position, within a hundredth.
    struct Case
    {
        float level;
        bool pointers;
    };
    // The reference is 0.709. 0.70 is 0.009 away and 0.71 only 0.001, so both show the pointers;
    // 0.69 is 0.019 away and 0.72 is 0.011, just outside.
    for (const auto& k : { Case { 0.70f, true }, Case { 0.71f, true }, Case { 0.69f, false }, Case { 0.72f, false } })
    {
        fader.level.set(k.level);
        // The image starts fully transparent, so any alpha at the sampled pixel means paint() drew
        // there. paint() is called directly and leaves out the child slider.
        juce::Image image(juce::Image::ARGB, 65, 120, true);
        juce::Graphics g(image);
        fader.paint(g);
        // The slider starts at 22, with an inset of 3 and a travel of 95 out of its 101. A value v
        // lies 95 x v above the bottom of the travel; 0.709 gives about 54.6 with the offset of 2,
        // and the pixel three rows above is sampled.
        const float markY = 22.0f + 3.0f + 95.0f - 95.0f * 0.709f + 2.0f;
        EXPECT_EQ(image.getPixelAt(13, juce::roundToInt(markY) - 3).getAlpha() > 0, k.pointers) << k.level;
    }
}

TEST(MixStripBinding, StripLooks)
{
    RoutingRig r({ 2, 2, 2, 2, 2, 2, 2, 2, 2, 2 });
    ASSERT_TRUE(r.synced);
    // Strip 1 linked, strip 2 unlinked, strip 3 muted, strip 4 disabled, on the monitor's mix.
    r.consoleNode("MIX", 0 * 10 + 4).setProperty("mixLink", true, nullptr);
    // The mute belongs to the channel and not to a MIX node, so unlike the link and the disabling
    // it needs no output in its index.
    r.consoleNode("CHANNEL", 2).setProperty("channelOutputMute", true, nullptr);
    r.consoleNode("MIX", 3 * 10 + 4).setProperty("mixDisabled", true, nullptr);
    r.mixType.set(MixType::MonitorMix);
    auto page = r.makePage();
    page->active.set(true);
    auto& panel = *page->mixesPanel;
    auto& strips = panel.strips;
    // The wait covers the three strips that differ from the rig's defaults. Strip 1 is left
    // unlinked as built, so nothing has to arrive for it.
    ASSERT_TRUE(pumpUntil([&] {
        return strips[0]->fader.linked.get() && strips[2]->fader.muted.get() && ! strips[3]->fader.isVisible();
    }));
    EXPECT_EQ(strips[0]->linkStateText, "Linked. Click to unlink.");
    EXPECT_EQ(strips[1]->linkStateText, "Unlinked. Click to disable.");
    EXPECT_EQ(strips[3]->linkStateText, "Disabled. Click to enable linked.");
    EXPECT_EQ(strips[1]->fader.getDescription(), "Combo 2 Fader");

    const auto image = r.rig.snapshot(panel, "strips");
    // Where a strip's slider draws the value v, in the panel's coordinates.
    const auto at = [&](int strip, float v) {
        // getPositionOfValue() counts from the slider's own top, so the slider's and the strip's
        // offsets are added. This takes the fader to sit at the strip's origin.
        auto& s = strips[strip]->fader.slider;
        return juce::Point<int>(strips[strip]->getX() + s.getX() + s.getWidth() / 2,
                                strips[strip]->getY() + s.getY() + juce::roundToInt(s.getPositionOfValue(v)));
    };
    // Linked: the blue band between the anchor (0.5) and the thumb (near the bottom).
    const auto band = at(0, 0.25f);
    // Strip 0 shows node 4 at 0.02, so 0.25 lies between its thumb and its anchor.
    EXPECT_TRUE(pixelIs(image, band.x, band.y, 0xff00a3ffu, "strips", 8));
    // Strip 1 shows node 14 at 0.07. The same height is above its thumb and below its anchor too,
    // so only the missing link explains the black.
    const auto track = at(1, 0.25f);
    EXPECT_TRUE(pixelIs(image, track.x, track.y, 0xff000000u, "strips", 8)) << "unlinked: the bare track";
    // Muted: the red thumb.
    const auto thumb = at(2, levelOfNode(2 * 10 + 4));
    EXPECT_TRUE(pixelIs(image, thumb.x + 8, thumb.y, 0xffff0000u, "strips", 8));
    // Disabled: no fader, the body at 0.3.
    EXPECT_TRUE(pixelIs(image, strips[3]->getX() + 32, strips[3]->getY() + 60, 0xff0d0d0du, "strips", 4));
    // The reference mark beside every shown fader.
    const int markY = juce::roundToInt(22.0f + 3.0f + 95.0f - 95.0f * 0.709f + 2.0f);
    EXPECT_TRUE(pixelIs(image, strips[1]->getX() + 15, strips[1]->getY() + markY - 1, 0xff949494u, "strips", 30));
}
