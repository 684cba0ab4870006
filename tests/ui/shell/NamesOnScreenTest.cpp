// Names a device sends with control characters and line breaks in them, as the window shows
// them: the whole application under openbox with one wireless receiver for each of the hostile
// names plugged in, each made current by an xdotool click on its tile. Its tile and the settings
// host's title show the name on one line, control characters as spaces; the tile's name is drawn
// as one line (before, a line break drew a second, clipped line and the title drew boxes).
#include "transport/QuorVendorId.h"
#include "ui/shell/TessivDevice.h"

#include "support/AppOnScreen.h"
#include "support/HostileValues.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/PixelProbe.h"
#include "support/SimulatedWirelessDevice.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessiv::test;

namespace {

// The name as a receiver holds it: ASCII, at most 21 bytes.
std::string asReceiverName(const juce::String& text)
{
    const std::string bytes = text.toStdString();
    return bytes.substr(0, 21);
}

// The name with each control character as a space: what one line shows of an ASCII name.
juce::String withSpaces(const juce::String& name)
{
    juce::String shown;
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        shown += (*p < 0x20 || *p == 0x7f) ? (juce::juce_wchar) ' ' : *p;
    return shown;
}

} // namespace

TEST(NamesOnScreen, AReceiversHostileNameIsOneLineOnItsTileAndInTheTitle)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    struct Plugged
    {
        std::string caseName, serial, sent;
    };
    std::vector<Plugged> plugged;
    int n = 0;
    for (const auto& text : hostile::texts())
    {
        // A receiver holds ASCII names only; any other reads as none, which "empty" shows.
        const auto sent = asReceiverName(text.value);
        if (! std::all_of(sent.begin(), sent.end(), [](char c) { return (unsigned char) c < 0x80; }))
            continue;
        const auto serial = "LUMO-RX-" + std::to_string(++n);
        auto& receiver = app.plug<SimulatedWirelessDevice>(
            { QuorVendorId, 42, serial, "lumo-rx-" + std::to_string(n), 99 });
        receiver.setReportOneAnswer(54, 0);
        receiver.setReportOneAnswer(119, 1);
        receiver.setName(3, sent);
        plugged.push_back({ text.name, serial, sent });
    }
    ASSERT_TRUE(app.start());

    for (const auto& device : plugged)
    {
        SCOPED_TRACE(device.caseName);
        ASSERT_TRUE(app.makeCurrent(device.serial));
        // Watched once the receiver's page is built (the set-up's time): the name's own layout
        // and drawing below.
        MessageThreadWatchdog watchdog;
        watchdog.doing("the tile named by " + device.caseName);
        app.window().repaint();
        pumpMessages(100);
        const auto uid = app.uidOf(device.serial);
        auto& record = app.engine().session->FindDevice(uid).info;
        // The receiver's own name reaches the session, as it came or with its control characters
        // as spaces already.
        ASSERT_TRUE(pumpUntil([&] { return withSpaces(record.name.get()) == withSpaces(juce::String(device.sent)); }))
            << "the receiver's name did not reach the session: " << record.name.get();
        const auto sent = record.name.get();

        auto* tile = dynamic_cast<TessivDevice*>(app.tileOf(uid));
        ASSERT_NE(tile, nullptr);
        const auto onTile = tile->nameLabel.getText();
        EXPECT_TRUE(hostile::isOneLine(onTile)) << onTile;
        EXPECT_EQ(onTile, sent.isEmpty() ? juce::String("Lumo") : withSpaces(sent));
        const auto inTitle = app.host().deviceName;
        EXPECT_TRUE(hostile::isOneLine(inTitle)) << inTitle;
        EXPECT_EQ(inTitle, onTile);

        // Drawn: one line of text in the tile's name label, on a backdrop its text stands out on.
        const auto text = tile->nameLabel.findColour(juce::Label::textColourId);
        const auto drawn = render(tile->nameLabel, text.getPerceivedBrightness() > 0.5f ? juce::Colours::black : juce::Colours::white);
        const auto background = drawn.getPixelAt(0, 0);
        EXPECT_EQ(inkBands(drawn, background), 1) << "the name is drawn as " << inkBands(drawn, background)
                                                  << " lines; the screen is in " << app.screenshot("name").getFullPathName();
    }
}
