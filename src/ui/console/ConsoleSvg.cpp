#include "ui/console/ConsoleSvg.h"

#include <map>
#include <mutex>
#include <string>

namespace console_svg {
namespace {

// The parsed pictures, deleted with JUCE's other singletons while the GUI shuts down (they are
// components); a text that is not SVG is kept as null, so that it is not parsed again either.
class Parsed : public juce::DeletedAtShutdown
{
public:
    ~Parsed() override { clearSingletonInstance(); }

    std::unique_ptr<juce::Drawable> copyOf(std::string_view text)
    {
        std::lock_guard<std::mutex> l(lock);
        auto at = drawables.find(text);
        if (at == drawables.end())
        {
            std::unique_ptr<juce::Drawable> drawable;
            if (auto xml = juce::XmlDocument::parse(juce::String::fromUTF8(text.data(), (int) text.size())))
                drawable = juce::Drawable::createFromSVG(*xml);
            at = drawables.emplace(std::string(text), std::move(drawable)).first;
        }
        return at->second != nullptr ? at->second->createCopy() : nullptr;
    }

    JUCE_DECLARE_SINGLETON(Parsed, false)

private:
    std::mutex lock;
    std::map<std::string, std::unique_ptr<juce::Drawable>, std::less<>> drawables;
};

JUCE_IMPLEMENT_SINGLETON(Parsed)

} // namespace
} // namespace console_svg

std::unique_ptr<juce::Drawable> consoleSvg(const char* text)
{
    return console_svg::Parsed::getInstance()->copyOf(text != nullptr ? text : "");
}
