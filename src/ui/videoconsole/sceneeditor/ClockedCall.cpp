#include "ui/videoconsole/sceneeditor/ClockedCall.h"

ClockedCall::ClockedCall(platform::Clock& c) : clock(c) {}

ClockedCall::~ClockedCall()
{
    stopTimer();
}

void ClockedCall::Start(int delayMs, std::function<void()> f)
{
    dueMs = clock.nowMs() + delayMs;
    action = std::move(f);
    // The clock is read often enough that a call is late by at most this much.
    startTimer(10);
}

void ClockedCall::Stop()
{
    stopTimer();
    action = nullptr;
}

void ClockedCall::timerCallback()
{
    if (clock.nowMs() < dueMs)
        return;
    stopTimer();
    // The action may start the call again, or delete its owner (and this with it).
    auto f = std::move(action);
    action = nullptr;
    if (f)
        f();
}
