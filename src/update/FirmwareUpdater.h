// What firmware updaters report of their course.
// Stand-in: the device updaters issue builds the updater interface and the choice of updater.
#pragma once

class FirmwareUpdater
{
public:
    enum State : int
    {
        Idle = 0,
        Preparing = 1,  // the firmware is being downloaded or prepared
        Updating = 2,   // it is being transferred or installed
        Installing = 3, // the device works on its own
        Failed = 4,
        Done = 5
    };

    virtual ~FirmwareUpdater() = default;
};
