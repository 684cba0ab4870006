// The values of the video console state whose types the core does not compile are compiled
// once, in CambrelInfoInstances.cpp: the record links, copies and bridges thousands of them, and
// every file that does would otherwise compile each type's signals and links again.
// CambrelInfo.h includes this header last.
#pragma once

#include "videoconsole/model/CambrelInfo.h"

// The names of the record's templated values, for the lists below.
namespace CambrelInfoValues {
using StringPair = std::pair<juce::String, juce::String>;
using PipLayout = std::map<int, CambrelInfo::PipLayoutElement>;
using WifiAccessPoints = std::vector<CambrelInfo::WifiAccessPoint>;
using IntPair = std::pair<int, int>;
using IndexedString = std::pair<int, juce::String>;
} // namespace CambrelInfoValues

// X(T) for each value type that CambrelInfo holds and tessiv_core does not instantiate.
#define TESSIV_CAMBREL_INFO_VALUE_TYPES(X)                                                              \
    X(juce::String) X(juce::Colour) X(juce::Time) X(std::string) X(std::uint16_t)                       \
    X(CambrelInfo::Model) X(CambrelInfo::LanguageType) X(CambrelInfo::SwitchingModeType)                \
    X(CambrelInfo::OnAirModeType) X(CambrelInfo::HdmiOutputType) X(CambrelInfo::KeyModeType)            \
    X(CambrelInfo::TransitionType) X(CambrelInfo::TransitionSubType) X(CambrelInfo::StreamQuality)     \
    X(CambrelInfo::PgmRecordQuality) X(CambrelInfo::MultitrackType) X(CambrelInfo::HeadphoneType)       \
    X(CambrelInfo::OutputMixSelection) X(CambrelInfo::UsbRoleType) X(CambrelInfo::ZblUpdateMode)        \
    X(CambrelInfo::AudioDelayUnit) X(CambrelInfo::AutoSwitchingPriority)                                \
    X(CambrelInfo::AutoSwitchingMinHold) X(CambrelInfo::LogoJustification)                             \
    X(CambrelInfo::LogsStateType) X(CambrelInfo::ConnectionStatus) X(CambrelInfo::VideoSourceType)      \
    X(CambrelInfo::LockType) X(CambrelInfo::TransitionStatusInfo) X(CambrelInfo::TransformInfo)         \
    X(eButtonMode) X(MediaPlayMode) X(MultiLayerSource) X(MultiLayerSource::Type)                       \
    X(ZoppaPad::PressModeType) X(InputComboType) X(HighPassFiltrable) X(WirelessMicrophoneType)         \
    X(WirelessDevice::TrimoraMode) X(WirelessDevice::PairingState) X(CambrelInfoValues::StringPair)     \
    X(CambrelInfoValues::PipLayout) X(CambrelInfoValues::WifiAccessPoints) X(CambrelMediaMetaData)

// X(T) for each type that only the record's requests carry (a signal without a property).
#define TESSIV_CAMBREL_INFO_SIGNAL_TYPES(X) X(CambrelInfoValues::IntPair) X(CambrelInfoValues::IndexedString)

// The values that link both ways (NanSafeProperty.h): the property and its forward link.
#define TESSIV_NAN_SAFE_INSTANCES(declare, T)                                                           \
    declare class NanSafeProperty<T>;                                                                    \
    declare struct sigslot::detail::lone_slot<&NanSafeProperty<T>::followSet, NanSafeProperty<T>, T>;    \
    declare class sigslot::detail::member_slot<void (NanSafeProperty<T>::*)(const T&), NanSafeProperty<T>, T>;
#define TESSIV_NAN_SAFE_VALUE_INSTANCES(declare)                                                        \
    TESSIV_NAN_SAFE_INSTANCES(declare, float)                                                            \
    TESSIV_NAN_SAFE_INSTANCES(declare, CambrelMediaMetaData)

#define TESSIV_SIGNAL_ST_EXTERN(T) TESSIV_SIGNAL_ST_INSTANCES(extern template, T)
#define TESSIV_CAMBREL_INFO_EXTERN(T)                                                                   \
    TESSIV_SIGNAL_ST_INSTANCES(extern template, T)                                                      \
    TESSIV_PROPERTY_INSTANCES(extern template, T)

TESSIV_CAMBREL_INFO_VALUE_TYPES(TESSIV_CAMBREL_INFO_EXTERN)
TESSIV_CAMBREL_INFO_SIGNAL_TYPES(TESSIV_SIGNAL_ST_EXTERN)
TESSIV_NAN_SAFE_VALUE_INSTANCES(extern template)
