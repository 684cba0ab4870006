// The camera preset workbook built into the library: an XML spreadsheet (SpreadsheetML 2003) in
// UTF-8, one worksheet of camera rows. Its own header, so that the file that embeds it includes
// nothing else.
#pragma once

#include <string_view>

std::string_view cameraPresetSheet();
