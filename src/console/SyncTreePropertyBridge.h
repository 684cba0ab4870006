// The two-way link between one application value (a Property_Base<A> of a console model's
// record) and one property of the console tree (B, mirrored by the bridge's own SyncProperty).
// Every bridge between the console models' records and the tree is made of these.
//
//   application -> tree   OnPropertyChanged: the value converted with toRemote is dropped when
//                         it equals the tree property's cached value; otherwise it is cached and
//                         written into the tree on the message thread, several changes within one
//                         message-loop turn giving one write of the last. A change from the
//                         console that arrives first cancels the write: the console wins.
//   tree -> application   valueChanged: the tree's value converted with fromRemote is set on the
//                         application value with the bridge's own slot blocked, so it is never
//                         sent back.
//
// Building a bridge sends nothing: its owner then calls Push() to give the application value
// the tree's current one. Destroying a bridge carries out a write that is still pending.
// Owners build bridges when they are switched on and destroy them when switched off; a bridge
// has no switch of its own. Message thread, except OnPropertyChanged, which touches only the
// tree property's cache and its asynchronous write and may run on any thread.
#pragma once

#include "console/ConsoleTypes.h"
#include "console/LevelWithAnchorT.h"
#include "console/SvIds.h"
#include "console/SyncProperty.h"
#include "videoconsole/mixer/PropertyBridge.h"

#include <memory>

// Compiled once, in SyncTreePropertyBridge.cpp.
extern template class SyncProperty<InputComboType>;
extern template class SyncProperty<SvSyncTypes::Mix::LevelWithAnchorT>;
extern template class SyncProperty<SvSyncTypes::EqParam::EQParamMode>;

// The converters a bridge starts with, per pair of types.
template <typename A, typename B>
struct SyncTreeBridgeConversion
{
    static B toRemote(A a) { return static_cast<B>(a); }
    static A fromRemote(B b) { return static_cast<A>(b); }
};

template <>
struct SyncTreeBridgeConversion<bool, int>
{
    static int toRemote(bool a) { return a ? 1 : 0; }
    static bool fromRemote(int b) { return b != 0; }
};

// A byte as a float; back, the float truncated toward zero and reduced to its low eight bits.
template <>
struct SyncTreeBridgeConversion<unsigned char, float>
{
    static float toRemote(unsigned char a) { return static_cast<float>(a); }
    static unsigned char fromRemote(float b);
};

// The level with the anchor -1; back, the level.
template <>
struct SyncTreeBridgeConversion<float, SvSyncTypes::Mix::LevelWithAnchorT>
{
    static SvSyncTypes::Mix::LevelWithAnchorT toRemote(float a);
    static float fromRemote(const SvSyncTypes::Mix::LevelWithAnchorT& b);
};

// The low eight bits of v truncated toward zero; a number beyond the int range counts as the
// nearest int, NaN as 0.
unsigned char lowByteOfTruncated(float v);

template <typename A, typename B>
class SyncTreePropertyBridge : public PropertyBridge<A, B>, public SyncPropertyBase<B>::Listener
{
public:
    // On the property `name` of the node at `path`, sibling `index`, whose values `domain`
    // declares (a constant of the console's table, ConsoleDomains.h); the property is created
    // with the default B {} when the node lacks it.
    SyncTreePropertyBridge(Property_Base<A>& app, SyncMultiClient& client, int index, const SyncPath& path,
                           juce::Identifier name, const Domain<B>& domain)
        : PropertyBridge<A, B>(app), treeProperty(client, index, path, std::move(name), domain, B {})
    {
        Init();
    }

    // On a node found by its path alone.
    SyncTreePropertyBridge(Property_Base<A>& app, SyncMultiClient& client, const SyncPath& path, juce::Identifier name,
                           const Domain<B>& domain)
        : SyncTreePropertyBridge(app, client, -1, path, std::move(name), domain)
    {
    }

    // On the tree property that `target` mirrors (same address, domain and default), through a
    // mirror of its own.
    SyncTreePropertyBridge(Property_Base<A>& app, const SyncPropertyBase<B>& target)
        : PropertyBridge<A, B>(app), treeProperty(target)
    {
        Init();
    }

    ~SyncTreePropertyBridge() override { treeProperty.removeListener(this); }

    // A bridge on CHANNEL [channelIndex] / name, into `into`. Nothing is pushed.
    static void Create(std::unique_ptr<SyncTreePropertyBridge>& into, Property_Base<A>& app, SyncMultiClient& client,
                       int channelIndex, const juce::Identifier& name, const Domain<B>& domain)
    {
        into = std::make_unique<SyncTreePropertyBridge>(app, client, channelIndex, SyncPath { SvIds::CHANNEL }, name,
                                                        domain);
    }

    // The tree's current value into the application value.
    void Push() { this->SetFromRemote(treeProperty.get()); }

    void OnPropertyChanged(A value) override
    {
        const B sent = this->toRemote(value);
        if (! (sent == treeProperty.get()))
            treeProperty.setAsync(sent);
        if (settleApplicationValue && ! (this->fromRemote(sent) == value))
            this->SetFromRemote(sent);
    }

    void valueChanged(SyncPropertyBase<B>&) override { Push(); }

    // The bridge's own mirror of the tree property.
    SyncProperty<B> treeProperty;

    // When true, an application value that the tree cannot hold as it is (toRemote then
    // fromRemote gives another value) takes at once the value it is sent as, so that the two
    // sides never disagree.
    bool settleApplicationValue = false;

private:
    void Init()
    {
        this->toRemote = &SyncTreeBridgeConversion<A, B>::toRemote;
        this->fromRemote = &SyncTreeBridgeConversion<A, B>::fromRemote;
        treeProperty.addListener(this);
    }
};

// Compiled once, in SyncTreePropertyBridge.cpp.
extern template class SyncTreePropertyBridge<int, int>;
extern template class SyncTreePropertyBridge<bool, bool>;
extern template class SyncTreePropertyBridge<bool, int>;
extern template class SyncTreePropertyBridge<int, InputComboType>;
extern template class SyncTreePropertyBridge<float, SvSyncTypes::Mix::LevelWithAnchorT>;
extern template class SyncTreePropertyBridge<float, float>;
extern template class SyncTreePropertyBridge<unsigned char, float>;
extern template class SyncTreePropertyBridge<SvSyncTypes::EqParam::EQParamMode, SvSyncTypes::EqParam::EQParamMode>;
