/*
 * Builds every listed model on a fake HID backend with no device attached and collects the value
 * bindings its construction makes. `bindingsOfModels` turns a list of model recipes and a family's
 * domain table into one `DeviceFamilyBindings`. That result is used twice: the two `DomainFamily`
 * objects show it to the domain walk, and `deviceFamilies` returns it to tests that compare the
 * table with the bindings.
 */
#include "DeviceDomainBindings.h"

#include "devices/DeviceValue.h"
#include "devices/usb/CaskoUsb.h"
#include "devices/usb/FeldoFifthGen.h"
#include "devices/usb/Optrel.h"
#include "devices/usb/Orvin.h"
#include "devices/usb/Plexo.h"
#include "devices/usb/Quillo.h"
#include "devices/usb/UsbDomains.h"
#include "devices/wireless/CinvarRx.h"
#include "devices/wireless/CinvarTx.h"
#include "devices/wireless/DovraRx.h"
#include "devices/wireless/DovraTx.h"
#include "devices/wireless/FennikRx.h"
#include "devices/wireless/FennikTx.h"
#include "devices/wireless/LumoRx.h"
#include "devices/wireless/LumoTx.h"
#include "devices/wireless/SkarnRx.h"
#include "devices/wireless/SkarnTx.h"
#include "devices/wireless/Talvo.h"
#include "devices/wireless/WirelessDomains.h"
#include "platform/FakeHidBackend.h"
#include "session/LumoCameraPresets.h"
#include "transport/HidDevices.h"

#include "support/DomainWalk.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

namespace tessiv::test {

namespace {

// A recipe rather than a built model, so that `bindingsOfModels` can start recording before the
// constructor runs.
struct Model
{
    std::string name;
    std::function<std::unique_ptr<CommsTargeteable>(HidDevices&, LumoCameraPresets&)> build;
};

// For models whose constructor takes the HID devices and then plain values. The values are
// captured by copy, so a recipe can be built after this call has returned. A model that also needs
// the camera presets gets a lambda written out in the list.
template <typename T, typename... Args>
Model model(std::string name, Args... args)
{
    return { std::move(name), [args...](HidDevices& hid, LumoCameraPresets&) -> std::unique_ptr<CommsTargeteable> {
                return std::make_unique<T>(hid, args...);
            } };
}

// The models the session builds, with what it builds them with.
std::vector<Model> wirelessModels()
{
    return {
        { "LumoRx (type 5)",
          [](HidDevices& hid, LumoCameraPresets& c) -> std::unique_ptr<CommsTargeteable> {
              return std::make_unique<LumoRx>(hid, c, false);
          } },
        model<LumoTx>("LumoTx (type 6)"),
        model<DovraRx>("DovraRx (type 7)", false),
        model<DovraTx>("DovraTx (type 8)"),
        { "SkarnRx (type 10)",
          [](HidDevices& hid, LumoCameraPresets& c) -> std::unique_ptr<CommsTargeteable> {
              return std::make_unique<SkarnRx>(hid, c, false, false);
          } },
        model<SkarnTx>("SkarnTx (types 11 and 12)"),
        { "SkarnRx (type 13)",
          [](HidDevices& hid, LumoCameraPresets& c) -> std::unique_ptr<CommsTargeteable> {
              // Differs from type 10 only in the last flag, true here and false there.
              return std::make_unique<SkarnRx>(hid, c, false, true);
          } },
        model<Talvo>("Talvo (type 14)"),
        model<FennikRx>("FennikRx (type 15)", false),
        model<FennikTx>("FennikTx (type 16)"),
        model<CinvarRx>("CinvarRx (type 17)", false),
        model<CinvarTx>("CinvarTx (type 18)"),
    };
}

std::vector<Model> usbModels()
{
    const auto off = SorvikFx::FxEnable(0), on = SorvikFx::FxEnable(1);
    return {
        model<Quillo>("Quillo (type 21)", off, -1),  model<Optrel>("Optrel (type 22)", off, -1),
        model<Jinto>("Jinto (type 23)", off, -1),    model<Orvin>("Orvin (type 24)", on, -1, true),
        model<Kovra>("Kovra (type 25)", off, -1),    model<Hobra>("Hobra (type 26)", off, -1),
        model<CaskoUsb>("CaskoUsb (type 27)", on, -1), model<FeldoFifthGen>("FeldoFifthGen (type 28)", on),
    };
}

// The table is taken as a reference to an array so that its length N is deduced; a plain pointer
// would lose it.
template <std::size_t N>
DeviceFamilyBindings bindingsOfModels(std::string family, const std::vector<Model>& models, const ValueDomain* const (&table)[N])
{
    DeviceFamilyBindings out;
    out.family = std::move(family);
    out.table.assign(std::begin(table), std::end(table));
    // These three are declared outside the loop because the models are built on references to
    // them, and so must be destroyed first.
    platform::FakeHidBackend backend;
    HidDevices hid { backend, false };
    LumoCameraPresets cameras { std::vector<juce::StringArray> {} };
    for (const auto& m : models)
    {
        // Must exist before `build` runs, as it records the bindings made during its lifetime. A
        // new one for each model keeps one model's bindings out of the next one's list.
        DeviceBindingWalk bindings;
        auto built = m.build(hid, cameras);
        // Raised before use, so a model's first binding is "#1". In the entry, a missing domain or
        // domain name gives an empty property, since a string cannot be made from a null pointer.
        int k = 0;
        for (const auto& b : bindings.bindings())
            out.bindings.push_back({ m.name + " #" + std::to_string(++k),
                                     b.domain != nullptr && b.domain->name != nullptr ? b.domain->name : "",
                                     b.domain, b.startsWithin });
    }
    return out;
}

// Shows `walk` a family's bindings, each with whether its family's table declares its domain.
void showDeviceFamily(DomainWalk& walk, const DeviceFamilyBindings& family)
{
    // Domains are matched by address, so an equal copy of a table's domain does not count as
    // declared. The pointers are also used after the models are gone, so a domain must outlive the
    // model that names it.
    for (const auto& b : family.bindings)
        walk.visit({ b.where, b.property, b.domain,
                     b.startsWithin,
                     std::find(family.table.begin(), family.table.end(), b.domain) != family.table.end() });
}

// Nothing refers to this object by name; constructing it is its whole effect. The models are built
// inside the callback, not while the object's arguments are evaluated.
const DomainFamily wirelessSystems("wireless systems", [](DomainWalk& walk) {
    showDeviceFamily(walk, bindingsOfModels("wireless systems", wirelessModels(), WirelessDomains::all));
});
const DomainFamily usbMicrophones("USB microphones", [](DomainWalk& walk) {
    showDeviceFamily(walk, bindingsOfModels("USB microphones", usbModels(), UsbDomains::all));
});

} // namespace

std::vector<DeviceFamilyBindings> deviceFamilies()
{
    // Every call builds all the models again; nothing is cached between calls.
    std::vector<DeviceFamilyBindings> families;
    families.push_back(bindingsOfModels("wireless systems", wirelessModels(), WirelessDomains::all));
    families.push_back(bindingsOfModels("USB microphones", usbModels(), UsbDomains::all));
    return families;
}

} // namespace tessiv::test
