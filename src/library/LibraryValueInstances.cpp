// The instances that the recordings library's header declares extern.
#include "library/TessivContents.h"

TESSIV_SIGNAL_ST_INSTANCES(template, TessivContents::SortType)
TESSIV_PROPERTY_INSTANCES(template, TessivContents::SortType)
