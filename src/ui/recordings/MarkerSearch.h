// Which markers the previous- and next-marker search of the waveform runs over. One property of
// it is shared by the waveform panel, its two marker overlays and the transport panel.
#pragma once

enum MarkerSearch : int
{
    UserMarkers = 0, // the cues that are not dropouts
    Dropouts = 1     // the starts of the dropout ranges
    // any other value: both
};
