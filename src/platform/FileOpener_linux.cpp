#include "platform/FileOpener.h"

#include "platform/RegularFiles.h"

namespace platform {

namespace {

class RegularFileOpener final : public FileOpener
{
public:
    std::unique_ptr<juce::FileInputStream> open(const juce::String& path) override
    {
        return openRegularFileStream(path);
    }
};

} // namespace

std::shared_ptr<FileOpener> systemFileOpener()
{
    static const auto opener = std::make_shared<RegularFileOpener>();
    return opener;
}

} // namespace platform
