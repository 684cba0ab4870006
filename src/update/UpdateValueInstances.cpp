// The instances that the updater's header declares extern.
#include "update/FirmwareUpdater.h"

TESSIV_SIGNAL_ST_INSTANCES(template, FirmwareUpdater::State)
TESSIV_SIGNAL_ST_INSTANCES(template, FirmwareUpdater::FlashMode)
TESSIV_PROPERTY_INSTANCES(template, FirmwareUpdater::FlashMode)
