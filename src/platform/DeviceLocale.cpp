#include "platform/DeviceLocale.h"

std::string DeviceLocale::languageCode(UserDefaults& defaults) {
    const auto languages = defaults.stringArray(preferredLanguagesKey);
    return languages && !languages->empty() ? languages->front() : std::string("en");
}
