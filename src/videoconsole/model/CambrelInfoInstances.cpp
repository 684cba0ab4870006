/*
 * Emits the single compiled copy of the signal, property and NaN-safe link templates that the
 * header declares extern for the files including it.
 */
#include "videoconsole/model/CambrelInfoInstances.h"

#define TESSIV_CAMBREL_INFO_DEFINE(T)                                                                   \
    TESSIV_SIGNAL_ST_INSTANCES(template, T)                                                             \
    TESSIV_PROPERTY_INSTANCES(template, T)

TESSIV_CAMBREL_INFO_VALUE_TYPES(TESSIV_CAMBREL_INFO_DEFINE)
#define TESSIV_SIGNAL_ST_DEFINE(T) TESSIV_SIGNAL_ST_INSTANCES(template, T)
TESSIV_CAMBREL_INFO_SIGNAL_TYPES(TESSIV_SIGNAL_ST_DEFINE)
TESSIV_NAN_SAFE_VALUE_INSTANCES(template)
