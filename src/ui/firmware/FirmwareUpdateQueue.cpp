// What runs next in the firmware-update window: requests, confirmations, the queue and the
// jobs' signals.
#include "ui/firmware/FirmwareUpdateComponent.h"

#include "devices/update/GenericFirmwareUpdater.h"
#include "session/Session.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"
#include "ui/firmware/FirmwareUpdateItems.h"
#include "ui/firmware/FirmwareUpdateLook.h"
#include "videoconsole/update/CambrelFirmwareUpdater.h"

//==============================================================================
// Requests

void FirmwareUpdateComponent::OnRequestUpdate(UID uid)
{
    if (! isWirelessType(uid.type) || skipWarning)
    {
        queue.clear();
        queue.push_back(uid);
        StartNext();
        return;
    }
    warning->target.set(uid);
    warning->visible.set(true);
}

void FirmwareUpdateComponent::ConfirmThen(const juce::String& message, std::function<void()> onYes)
{
    confirmation.reset(look->createAlertWindow(TRANS("Are you sure?"), TRANS(message), TRANS("No"), TRANS("Yes"), {},
                                               juce::MessageBoxIconType::NoIcon, 2, this));
    std::weak_ptr<FirmwareUpdateComponent*> self = alive;
    confirmation->enterModalState(true, juce::ModalCallbackFunction::create([self, onYes = std::move(onYes)](int result) {
                                      const auto owner = self.lock();
                                      if (owner == nullptr)
                                          return;
                                      // The box goes once this call is over.
                                      auto* box = (*owner)->confirmation.release();
                                      juce::MessageManager::callAsync([box] { delete box; });
                                      if (result == 1)
                                          onYes();
                                  }),
                                  false);
}

void FirmwareUpdateComponent::OnRequestErase(UID uid)
{
    ConfirmThen("This will permanently delete all recordings saved on the device.", [this, uid] {
        const bool was = skipWarning;
        skipWarning = true;
        OnRequestUpdate(uid);
        skipWarning = was;
    });
}

void FirmwareUpdateComponent::OnRequestBackUp(UID uid)
{
    ConfirmThen("This will backup recordings to the desktop and then delete all recordings saved on the device.",
                [this, uid] {
                    backUpFirst = true;
                    const bool was = skipWarning;
                    skipWarning = true;
                    OnRequestUpdate(uid);
                    skipWarning = was;
                });
}

void FirmwareUpdateComponent::OnWarningProceed()
{
    warning->visible.set(false);
    const auto target = warning->target.get();
    if (target == WirelessWarning::allDevices())
    {
        UpdateAll();
        return;
    }
    queue.clear();
    queue.push_back(target);
    StartNext();
}

void FirmwareUpdateComponent::UpdateAll()
{
    queue.clear();
    std::vector<UID> chargeCases, others;
    for (const auto& row : rows)
    {
        const bool wanted = (row->currentVersion.get() != row->availableVersion.get() || row->updateRequired.get())
                            && row->updatableHere && (row->connected.get() || row->reachableThroughReceiver.get())
                            && row->batteryState != Item::BatteryState::Checking && ! row->batteryLow.get();
        if (wanted)
            (row->uid.type == BaseSessionInfo::SkarnChargeCase ? chargeCases : others).push_back(row->uid);
    }
    queue.insert(queue.end(), chargeCases.begin(), chargeCases.end());
    queue.insert(queue.end(), others.begin(), others.end());
    StartNext();
}

void FirmwareUpdateComponent::StartNext()
{
    while (! queue.empty())
    {
        const auto uid = queue.front();
        queue.pop_front();
        const int id = (int) uid.id;

        if (uid.type == BaseSessionInfo::Cambrel)
        {
            auto& updater = *session.cambrelUpdater;
            updater.StartUpdate(uid);
            // A console the discovery no longer knows starts nothing: skipped without a message.
            if (updater.deviceId.get() == -1)
                continue;
            return;
        }
        if (backUpFirst)
        {
            backUpJob.Start(id);
            return;
        }
        BeginUpdate(id, false);
        return;
    }
}

void FirmwareUpdateComponent::BeginUpdate(int id, bool restart)
{
    firmwareUpdater.flashMode.set(FirmwareUpdater::Downloaded);
    // Announced even when equal: the updater chooses again for the device as it is now.
    firmwareUpdater.target.setAlways(id);
    if (auto* generic = dynamic_cast<GenericFirmwareUpdater*>(&firmwareUpdater))
    {
        // Setting the target begins the update; a device without an updater fails at once, and
        // counts as started, so that its row shows the failure.
        if (generic->Concrete() == nullptr)
        {
            OnUpdateStarted(false);
            generic->StartUpdate();
        }
        return;
    }
    if (restart)
        firmwareUpdater.StartUpdate();
}

//==============================================================================
// The jobs' signals

void FirmwareUpdateComponent::SetBusy(bool value)
{
    busy.setAlways(value);
}

void FirmwareUpdateComponent::OnUpdaterStartedSignal()
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        OnUpdateStarted(false);
        return;
    }
    std::weak_ptr<FirmwareUpdateComponent*> self = alive;
    juce::MessageManager::callAsync([self] {
        if (const auto owner = self.lock())
            (*owner)->OnUpdateStarted(false);
    });
}

void FirmwareUpdateComponent::OnUpdaterNotReady()
{
    // Only for the window's own job, which its started signal announced before.
    const int t = firmwareUpdater.target.get();
    if (t == -1 || t != currentTarget)
        return;
    firmwareUpdater.StartUpdate();
}

void FirmwareUpdateComponent::OnUpdateStarted(bool console)
{
    const int t = console ? session.cambrelUpdater->deviceId.get() : firmwareUpdater.target.get();
    // A started signal of an updater that already let go of its device says nothing new.
    if (t == -1)
        return;
    SetBusy(true);
    if (t != currentTarget)
        retryCount = 0;
    currentTarget = t;
    for (auto& row : rows)
    {
        row->progress.set(0.0f);
        row->backUpFailed.set(false);
        row->inProgress.set(row->Id() == currentTarget);
    }
}

void FirmwareUpdateComponent::OnUpdateFinished(FirmwareUpdater::State state, bool console)
{
    const bool failed = state == FirmwareUpdater::Failed;

    // 1. Tried again, up to three times, while the device is there.
    if (failed && ! console && retryCount < maxRetries && currentTarget != -1 && hidDevices.GetDeviceInfo(currentTarget))
    {
        ++retryCount;
        BeginUpdate(currentTarget, true);
        return;
    }

    // 2. The row: the device found again by its serial, and the reset that may follow.
    if (auto* row = RowOfId(currentTarget))
    {
        if (! console)
        {
            for (const int id : hidDevices.GetDeviceIds())
            {
                const auto info = hidDevices.GetDeviceInfo(id);
                if (info && row->serial.isNotEmpty() && info->serialNumber == row->serial)
                {
                    const int newId = hidDeviceId(QuorVendorId, info->productId, info->serialNumber);
                    row->uid.id = (std::uint32_t) newId;
                    currentTarget = newId;
                    break;
                }
            }
        }
        if (! row->resetAfterUpdate.get() || failed)
        {
            row->inProgress.set(false);
            row->updateFailed.set(failed);
        }
        else
        {
            row->progress.set(0.0f);
            factoryResetter.deviceId.set(currentTarget);
            factoryResetter.Start();
            return;
        }
    }
    EndOfJob();
}

void FirmwareUpdateComponent::EndOfJob()
{
    currentTarget = -1;
    // An updater that never took the device (no updater for it) still points at it.
    if (firmwareUpdater.target.get() != -1)
        if (auto* generic = dynamic_cast<GenericFirmwareUpdater*>(&firmwareUpdater); generic != nullptr
                                                                                       && generic->Concrete() == nullptr)
            firmwareUpdater.target.set(-1);
    ScanDirect();
    if (! queue.empty())
        StartNext();
    // Busy while the job just started (of whatever kind) holds its device; its own started
    // signal says so again.
    SetBusy(JobHoldsDevice());
}

void FirmwareUpdateComponent::OnResetStarted()
{
    if (auto* row = RowOfId(currentTarget))
    {
        row->inProgress.set(true);
        row->backUpFailed.set(false);
        row->progress.set(0.0f);
    }
    SetBusy(true);
}

void FirmwareUpdateComponent::OnResetFinished(LumoFactoryResetter::State state)
{
    if (auto* row = RowOfId(currentTarget))
    {
        row->inProgress.set(false);
        row->updateFailed.set(state == LumoFactoryResetter::Failed);
    }
    EndOfJob();
}

void FirmwareUpdateComponent::OnBackUpStarted()
{
    currentTarget = backUpJob.deviceId.get();
    if (auto* row = RowOfId(currentTarget))
    {
        row->inProgress.set(true);
        row->backUpFailed.set(false);
        row->progress.set(-1.0f);
    }
    SetBusy(true);
}

void FirmwareUpdateComponent::OnBackUpFinished(LumoBackUp::State state)
{
    backUpFirst = false;
    if (state == LumoBackUp::Failed)
    {
        if (auto* row = RowOfId(currentTarget))
        {
            row->inProgress.set(false);
            row->backUpFailed.set(true);
        }
        currentTarget = -1;
        // The device is not updated, and nothing queued after it runs.
        queue.clear();
        ScanDirect();
        SetBusy(JobHoldsDevice());
        return;
    }
    BeginUpdate(currentTarget, true);
}

void FirmwareUpdateComponent::OnJobProgress(double value)
{
    if (auto* row = RowOfId(currentTarget))
        row->progress.set((float) value);
}

void FirmwareUpdateComponent::OnStatusText(const juce::String& text)
{
    if (currentTarget == -1)
        return;
    if (auto* row = RowOfId(currentTarget))
        row->statusText.set(text);
}

//==============================================================================
// Jobs that end without their finished signal

void FirmwareUpdateComponent::WatchForSilentEnd()
{
    if (silentEndCheckPosted)
        return;
    silentEndCheckPosted = true;
    std::weak_ptr<FirmwareUpdateComponent*> self = alive;
    juce::MessageManager::callAsync([self] {
        if (const auto owner = self.lock())
            (*owner)->CheckForSilentEnd();
    });
}

void FirmwareUpdateComponent::CheckForSilentEnd()
{
    silentEndCheckPosted = false;
    if (! busy.get() || JobHoldsDevice())
        return;
    // The job let go of its device and nothing followed: it failed, and the window is free again.
    if (auto* row = RowOfId(currentTarget))
    {
        row->inProgress.set(false);
        row->updateFailed.set(true);
    }
    backUpFirst = false;
    EndOfJob();
}
