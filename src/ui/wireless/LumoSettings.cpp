#include "ui/wireless/LumoSettings.h"

#include "ui/wireless/WirelessStorage.h"

LumoSettings::LumoSettings(TessivSession& s, sigslot::signal_st<>& diagnostics, Property_Base<BaseSessionInfo::UID>& current,
       LumoDiskFormatter& formatter, Property_Base<bool>& a)
    : LumoSettingsBase(s, diagnostics, current, 112, true, a), diskFormatter(formatter)
{
    // A transmitter's page shows its storage; the panel follows the page's device, binding again
    // even to the same one.
    storage = std::make_unique<WirelessStorage>(s, formatter);
    addChildComponent(*storage);
    storage->target.setAlways(target.get());
    storageLink = target.changed.connect([this](BaseSessionInfo::UID uid) {
        storage->target.setAlways(uid);
        storage->setVisible(uid.type == BaseSessionInfo::LumoTx);
        resized();
    });
}

LumoSettings::~LumoSettings()
{
    target.set(BaseSessionInfo::noDevice);
    storageLink.disconnect();
}
