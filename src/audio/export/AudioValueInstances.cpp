// The instances that the exporter's header declares extern.
#include "audio/export/AudioExporter.h"

TESSIV_SIGNAL_ST_INSTANCES(template, AudioExporter::State)
TESSIV_SIGNAL_ST_INSTANCES(template, AudioExporter::ExportSettings)
TESSIV_PROPERTY_INSTANCES(template, AudioExporter::ExportSettings)
