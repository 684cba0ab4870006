#include "videoconsole/model/CambrelInfoInstances.h"

#define TESSIV_CAMBREL_INFO_DEFINE(T)                                                                   \
    TESSIV_SIGNAL_ST_INSTANCES(template, T)                                                             \
    TESSIV_PROPERTY_INSTANCES(template, T)

TESSIV_CAMBREL_INFO_VALUE_TYPES(TESSIV_CAMBREL_INFO_DEFINE)
TESSIV_NAN_SAFE_FLOAT_INSTANCES(template)
