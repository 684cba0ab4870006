// The console's SHOWCONTROL node: what the console is doing with its shows. The console host
// owns one block and shares it with the home page.
#pragma once

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"
#include "console/SyncProperty.h"

struct ShowControl
{
    explicit ShowControl(SyncMultiClient& c)
        : showControlImport(c, path(), SvIds::showControlImport, ConsoleDomains::showControlImport, -1),
          showControlDelete(c, path(), SvIds::showControlDelete, ConsoleDomains::showControlDelete, -1),
          showControlExportImport(c, path(), SvIds::showControlExportImport, ConsoleDomains::showControlExportImport,
                                  -1),
          showControlExport(c, path(), SvIds::showControlExport, ConsoleDomains::showControlExport, false),
          showControlNewFromDefault(c, path(), SvIds::showControlNewFromDefault,
                                    ConsoleDomains::showControlNewFromDefault, false),
          showControlNewFromDefaultMuted(c, path(), SvIds::showControlNewFromDefaultMuted,
                                         ConsoleDomains::showControlNewFromDefaultMuted, false),
          showControlUpdating(c, path(), SvIds::showControlUpdating, ConsoleDomains::showControlUpdating, false),
          showControlLockoutTessiv(c, path(), SvIds::showControlLockoutTessiv, ConsoleDomains::showControlLockoutTessiv,
                                   false),
          showControlProgress(c, path(), SvIds::showControlProgress, ConsoleDomains::showControlProgress, 0.0),
          showControlLastError(c, path(), SvIds::showControlLastError, ConsoleDomains::showControlLastError, 0)
    {
    }
    static SyncPath path() { return { SvIds::SHOWCONTROL }; }

    // 0 or more while a show is imported.
    SyncProperty<int> showControlImport;
    SyncProperty<int> showControlDelete;
    SyncProperty<int> showControlExportImport;
    SyncProperty<bool> showControlExport;
    SyncProperty<bool> showControlNewFromDefault;
    SyncProperty<bool> showControlNewFromDefaultMuted;
    SyncProperty<bool> showControlUpdating;
    // True while the console exports a show and wants the application locked out.
    SyncProperty<bool> showControlLockoutTessiv;
    SyncProperty<double> showControlProgress;
    SyncProperty<int> showControlLastError;

    JUCE_DECLARE_NON_COPYABLE(ShowControl)
};
