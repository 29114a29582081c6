// The services aggregate.
#include "platform/services/Services.h"

namespace haulroad {

Services::Services(Journal& j, Settings s, const std::filesystem::path& prefsPath)
    : journal(j),
      settings(std::move(s)),
      prefs(prefsPath, [&j](std::string_view line) { j.add("log", std::string(line)); }),
      firstAds(j),
      secondAds(j),
      thirdAds(j),
      android(j),
      notifications(j),
      device(j) {}

void Services::advanceFrame() {
    firstAds.advanceFrame();
    secondAds.advanceFrame();
    thirdAds.advanceFrame();
    device.advanceFrame();
}

}  // namespace haulroad
