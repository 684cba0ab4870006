#include "ui/wireless/WirelessStorage.h"

WirelessStorage::WirelessStorage(TessivSession&, LumoDiskFormatter&) {}

WirelessStorage::~WirelessStorage() = default;
