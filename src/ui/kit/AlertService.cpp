/*
 * Turns a question into a JUCE message box and hands out the service through which questions are
 * asked. alertService() reads one shared slot at each call: a service installed there wins, and an
 * empty slot falls back to a built-in one.
 */
#include "ui/kit/AlertService.h"

#include "ui/kit/WindowPlacement.h"

namespace {

class JuceAlertService final : public AlertService
{
public:
    void ask(juce::Component& owner, const juce::String& message, const juce::StringArray& buttons,
             std::function<void(int)> onAnswer) override
    {
        auto options = juce::MessageBoxOptions()
                           .withIconType(juce::MessageBoxIconType::NoIcon)
                           .withMessage(message)
                           .withAssociatedComponent(&owner);
        for (const auto& b : buttons)
            options = options.withButton(b);
        showAlertOver(options, std::move(onAnswer));
    }
};

std::shared_ptr<AlertService>& installedAlertService()
{
    static std::shared_ptr<AlertService> installed;
    return installed;
}

} // namespace

std::shared_ptr<AlertService> makeJuceAlertService()
{
    return std::make_shared<JuceAlertService>();
}

AlertService& alertService()
{
    // Callers should not keep the returned reference, since installing another service may destroy
    // this one.
    if (auto& s = installedAlertService())
        return *s;
    static JuceAlertService juceService;
    return juceService;
}

void installAlertService(std::shared_ptr<AlertService> s)
{
    installedAlertService() = std::move(s);
}
