// Which page of the video console the video console pages show; 0 is its main page.
#pragma once

enum CambrelUIMode : int
{
    CambrelMain = 0
};
