// The services aggregate.
#include "platform/services/Services.h"

namespace haulroad {

// Binds the services to one journal and to SDK objects held by reference, and each frame runs the
// backends' hook before the device's own step.
Services::Services(Journal& j, Settings s, const std::filesystem::path& prefsPath, ServiceBackends backends,
                   PrefsStore::Access prefsAccess)
    : journal(j),
      settings(std::move(s)),
      prefs(
          prefsPath, [&j](std::string_view line) { j.add("log", std::string(line)); }, prefsAccess),
      firstAds(backends.firstAds),
      secondAds(backends.secondAds),
      thirdAds(backends.thirdAds),
      android(backends.android),
      notifications(j),
      device(j),
      advanceBackends_(std::move(backends.advanceFrame)) {}

void Services::advanceFrame() {
    // Calling an empty std::function throws std::bad_function_call, so an unset hook is skipped.
    if (advanceBackends_) advanceBackends_();
    device.advanceFrame();
}

}  // namespace haulroad
