// The instances that the console's headers declare extern (session/ValueInstances.h).
#include "session/ValueInstances.h"
#include "console/BravixUIMode.h"
#include "console/ConsoleTypes.h"
#include "console/DeviceViews.h"

TESSIV_VALUE_DEFINE(OutputMultiModeType)
TESSIV_VALUE_DEFINE(TransferModeType)
TESSIV_VALUE_DEFINE(SvSyncTypes::EqParam::EQParamMode)
TESSIV_VALUE_DEFINE(BravixUIMode)
TESSIV_VALUE_DEFINE(SvSyncTypes::MiscSystem::PresenterSoftwareType)
