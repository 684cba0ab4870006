// Each kind of device as a user reaches its page: the whole application under openbox with a
// simulated device of the kind plugged in, an xdotool click on its tile, and the settings host
// showing that kind's page and no other.
#include "transport/QuorVendorId.h"
#include "ui/console/BravixSettings.h"
#include "ui/microphone/CaskoUsbSettings.h"
#include "ui/microphone/OptrelSettings.h"
#include "ui/microphone/OrvinSettings.h"
#include "ui/microphone/QuilloSettings.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/wireless/DovraSettings.h"
#include "ui/wireless/FennikSettings.h"
#include "ui/wireless/LumoSettings.h"
#include "ui/wireless/SkarnSettings.h"

#include "support/AppOnScreen.h"
#include "support/MessageLoop.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedConsole.h"
#include "support/SimulatedUsbMicrophone.h"
#include "support/SimulatedWirelessDevice.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

struct KindOnScreen
{
    const char* kind;
    BaseSessionInfo::Type type;
    // Plugs the device into the machine; answers its serial number.
    std::string (*plug)(AppOnScreen&);
    // The page the host shows for it, found by its class; null when it shows none.
    juce::Component* (*shown)(AppOnScreen&);
    // The same page as the host holds it.
    juce::Component* (*held)(SettingsPage&);
};

const KindOnScreen kindsOnScreen[] = {
    { "SmallInterface", BaseSessionInfo::Quillo,
      [](AppOnScreen& app) {
          // Firmware newer than any the application knows: no update holds it back.
          app.plug<SimulatedUsbMicrophone>({ QuorVendorId, 35, "QUILLO-1", "quillo-1", 99 });
          return std::string("QUILLO-1");
      },
      [](AppOnScreen& app) -> juce::Component* { return app.shownPage<QuilloSettings>(); },
      [](SettingsPage& host) -> juce::Component* { return host.quilloSettings.get(); } },
    { "WirelessReceiver", BaseSessionInfo::LumoRx,
      [](AppOnScreen& app) {
          // Not in the middle of an update (54), and answering the self-check (119).
          auto& receiver = app.plug<SimulatedWirelessDevice>({ QuorVendorId, 42, "LUMO-RX-1", "lumo-rx-1", 99 });
          receiver.setReportOneAnswer(54, 0);
          receiver.setReportOneAnswer(119, 1);
          return std::string("LUMO-RX-1");
      },
      [](AppOnScreen& app) -> juce::Component* { return app.shownPage<LumoSettings>(); },
      [](SettingsPage& host) -> juce::Component* { return host.lumoSettings.get(); } },
    { "AudioConsole", BaseSessionInfo::Bravix,
      [](AppOnScreen& app) {
          app.plug<SimulatedConsole>({ QuorVendorId, 48, "BRAVIX-1", "bravix-1" });
          return std::string("BRAVIX-1");
      },
      [](AppOnScreen& app) -> juce::Component* { return app.shownPage<BravixSettings>(); },
      [](SettingsPage& host) -> juce::Component* { return host.bravixSettings.get(); } },
};

void PrintTo(const KindOnScreen& kind, std::ostream* out)
{
    *out << kind.kind;
}

class PagesOnScreen : public ::testing::TestWithParam<KindOnScreen>
{
};

} // namespace

TEST_P(PagesOnScreen, AClickOnTheTileShowsTheKindsPageAndNoOther)
{
    if (! runOnOwnDisplay(true))
        return;
    const auto& kind = GetParam();
    AppOnScreen app;
    const auto serial = kind.plug(app);
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent(serial));

    const auto uid = app.uidOf(serial);
    EXPECT_EQ(uid.type, kind.type);
    auto& host = app.host();
    auto* page = kind.shown(app);
    ASSERT_NE(page, nullptr) << "the host shows no page of the kind";
    EXPECT_EQ(page, kind.held(host));
    EXPECT_TRUE(page->isVisible());

    // Every other page of the host stays hidden.
    for (juce::Component* other : std::initializer_list<juce::Component*> {
             host.quilloSettings.get(), host.optrelSettings.get(), host.orvinSettings.get(), host.lumoSettings.get(),
             host.dovraSettings.get(), host.fennikSettings.get(), host.skarnSettings.get(),
             host.bravixSettings.get(), host.caskoUsbSettings.get(), host.feldoSettings.get(),
             host.cambrelSettings.get() })
        EXPECT_TRUE(other == page || ! other->isShowing()) << typeid(*other).name();

    // The page's centre on screen is where xdotool reaches it: inside the window, and the
    // component JUCE finds there is the page or one of its children once the window has come
    // up (on a starved machine the page's first layout can come after it is shown).
    juce::Component* hit = nullptr;
    juce::Point<int> at;
    const bool reached = pumpUntil([&] {
        at = app.screenCentreOf(*page);
        hit = app.window().getComponentAt(app.window().getLocalPoint(nullptr, at));
        return hit == page || page->isParentOf(hit);
    }, 20000);
    EXPECT_TRUE(app.window().getScreenBounds().contains(at));
    EXPECT_TRUE(reached) << (hit != nullptr ? typeid(*hit).name() : "nothing") << " at the page's centre; the screen is in "
                         << app.screenshot("page-covered").getFullPathName();
}

INSTANTIATE_TEST_SUITE_P(Kinds, PagesOnScreen, ::testing::ValuesIn(kindsOnScreen),
                         [](const ::testing::TestParamInfo<KindOnScreen>& info) { return std::string(info.param.kind); });
