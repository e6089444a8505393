#include "calculation/ModelScope.h"
#include "platform/TextKey.h"

std::vector<std::string> ModelScope::keys(bool environmentShown) {
    return {
        TextKey::pDFAssumptionsScopeCounted,
        TextKey::pDFAssumptionsScopeContractSwitch,
        TextKey::pDFAssumptionsScopeServiceRow,
        TextKey::pDFAssumptionsScopeCapital,
        TextKey::pDFAssumptionsScopeTruncation,
        environmentShown ? notCountedWithEnvironmentKey : TextKey::pDFAssumptionsScopeNotCounted};
}

std::vector<std::string> ModelScope::lines(const TextLookup& text, bool environmentShown) {
    std::vector<std::string> lines;
    for (const auto& key : keys(environmentShown))
        lines.push_back(text(key));
    return lines;
}
