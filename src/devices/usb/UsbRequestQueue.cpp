/*
 * Runs posted jobs in order on one thread that the first Post starts. `lock` guards the job list
 * and the `running` and `stopped` flags, while each job itself runs with it released.
 */
#include "devices/usb/UsbRequestQueue.h"

#include "devices/wireless/WirelessRequests.h"

UsbRequestQueue::UsbRequestQueue(HidDevices& h) : hid(h) {}

UsbRequestQueue::~UsbRequestQueue()
{
    Stop();
}

bool UsbRequestQueue::IsWorkerThread() const noexcept
{
    return workerId.load() == std::this_thread::get_id();
}

void UsbRequestQueue::Post(std::function<void()> job)
{
    // Queued instead, a nested job would run only after the job that asked for it had ended.
    if (IsWorkerThread())
    {
        job();
        return;
    }
    std::lock_guard<std::mutex> l(lock);
    if (stopped)
        return;
    jobs.push_back(std::move(job));
    if (! worker.joinable())
        worker = std::thread([this] { run(); });
    jobsChanged.notify_one();
}

bool UsbRequestQueue::IsIdle() const
{
    std::lock_guard<std::mutex> l(lock);
    return jobs.empty() && ! running;
}

void UsbRequestQueue::Stop()
{
    std::thread ending;
    {
        std::lock_guard<std::mutex> l(lock);
        if (stopped)
            return;
        stopped = true;
        stopping = true;
        jobs.clear();
        jobsChanged.notify_one();
        // The thread is moved out so that the join happens without `lock`, which run() needs to
        // finish.
        ending = std::move(worker);
    }
    // The job under way stops waiting for its answer or for the device's request lock.
    hid.WakeWaiters();
    if (ending.joinable())
        ending.join();
}

void UsbRequestQueue::run()
{
    workerId = std::this_thread::get_id();
    juce::Thread::setCurrentThreadName("USB requests");
    wireless::StopScope stop(stopping);
    std::unique_lock<std::mutex> l(lock);
    for (;;)
    {
        jobsChanged.wait(l, [this] { return stopped || ! jobs.empty(); });
        if (stopped)
            return;
        auto job = std::move(jobs.front());
        jobs.pop_front();
        // Covers the time after the job has left the list, so IsIdle stays false until it returns.
        running = true;
        l.unlock();
        job();
        l.lock();
        running = false;
    }
}
