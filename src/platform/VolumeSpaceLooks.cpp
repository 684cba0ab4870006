/*
 * Runs each space query through the shared state of PatientLooks and turns its outcome into a
 * Look.
 */
#include "platform/Volumes.h"

#include "platform/PatientLooks.h"

namespace platform {

struct VolumeSpaceLooks::Shared : PatientLooks<std::optional<VolumeSpace>>
{
    using PatientLooks::PatientLooks;
};

VolumeSpaceLooks::VolumeSpaceLooks(VolumeSpaces& spaces, std::function<void()> answeredLate,
                                   std::chrono::milliseconds p, Clock* c)
    : shared(std::make_shared<Shared>([&spaces](const std::string& path) { return spaces.spaceOf(path); },
                                      [late = std::move(answeredLate)](const std::string&) {
                                          // Calling an empty std::function throws, and the
                                          // callback is empty by default.
                                          if (late)
                                              late();
                                      })),
      patience(p), clock(c != nullptr ? c : &systemClock())
{
}

VolumeSpaceLooks::Look VolumeSpaceLooks::lookAt(const std::string& path)
{
    // The optionals are nested: the outer one is empty when no answer came in time, the inner one
    // when the volume could not be read.
    if (auto answer = Shared::lookAt(shared, path, patience, *clock))
        return { true, *answer };
    return {};
}

} // namespace platform
