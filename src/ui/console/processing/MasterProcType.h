// Which of the console's two master processors the master processing editor shows.
#pragma once

enum class MasterProcType : int
{
    Levorix = 0,     // the compressor-limiter on the master output
    OutputDelay = 1  // the delay of the master output
};
