// The signals and properties of the models' own value types (device settings, console modes)
// are compiled once, in the library that defines the type (devices/DeviceValueInstances.cpp,
// console/ConsoleValueInstances.cpp): the models, the session's records and the pages all hold
// them, and each library and test program that does would otherwise compile every one of them
// again. A header that defines such a type declares its instances with TESSIV_VALUE_EXTERN
// right after it; the library's instance file defines them with TESSIV_VALUE_DEFINE.
//
// A type that the video console's state holds stays out: its library links neither of these.
#pragma once

#include "core/Property_Base.h"

#define TESSIV_VALUE_INSTANCES(declare, T)                                                              \
    TESSIV_SIGNAL_ST_INSTANCES(declare, T)                                                              \
    TESSIV_PROPERTY_INSTANCES(declare, T)

#define TESSIV_VALUE_EXTERN(T) TESSIV_VALUE_INSTANCES(extern template, T)
#define TESSIV_VALUE_DEFINE(T) TESSIV_VALUE_INSTANCES(template, T)
