// The worker of one USB microphone model: the requests the message thread asks of the device
// (a page's write, the reads of a targeting, a processing block's write) run here, one at a time,
// in the order they were asked, so that the window never waits for the device's answer and two
// writes to one device never pass each other.
//
// A job runs on the worker's own thread, which is started by the first job. What a job reads
// reaches the properties through the model's SelfReference, on the message thread. `Stop` drops
// the jobs not started, ends the wait of the one under way (its StopScope is set and the
// transport's waiters are woken), and joins the thread: a model goes without waiting out a
// silent device's time-out. Jobs asked after `Stop` are dropped.
#pragma once

#include "transport/HidDevices.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class UsbRequestQueue
{
public:
    explicit UsbRequestQueue(HidDevices& hid);
    ~UsbRequestQueue();

    UsbRequestQueue(const UsbRequestQueue&) = delete;
    UsbRequestQueue& operator=(const UsbRequestQueue&) = delete;

    // Any thread. A job asked on the worker itself runs at once, where it was asked: it is part
    // of the job under way.
    void Post(std::function<void()> job);
    // True on the worker's thread.
    bool IsWorkerThread() const noexcept;
    // True while no job waits or runs.
    bool IsIdle() const;
    // Idempotent; any thread but the worker's.
    void Stop();

private:
    void run();

    HidDevices& hid;
    mutable std::mutex lock;
    std::condition_variable jobsChanged;
    std::deque<std::function<void()>> jobs;
    bool running = false;
    bool stopped = false;
    std::atomic<bool> stopping { false };
    std::thread worker;
    std::atomic<std::thread::id> workerId {};

    JUCE_LEAK_DETECTOR(UsbRequestQueue)
};
