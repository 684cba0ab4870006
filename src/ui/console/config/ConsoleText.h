// The one-line form of a device's text lives with the other things every layer shares.
#pragma once

#include "core/DeviceText.h"
