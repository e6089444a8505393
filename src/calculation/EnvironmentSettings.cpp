#include "calculation/EnvironmentSettings.h"

#include <string>

#include "calculation/EnvironmentParameter.h"
#include "calculation/EnvironmentPreset.h"
#include "platform/JsonObjectReader.h"

using nlohmann::json;
using Scope = EnvironmentParameter::Scope;

namespace {

// Reads each input of `scope` into `settings`; a missing one is the reader's failure.
void readInputs(JsonObjectReader& reader, Scope scope, EnvironmentSettings& settings) {
    for (const auto& parameter : EnvironmentParameter::of(scope)) {
        if (const auto number = reader.number(std::string(parameter.key())))
            parameter.value(settings) = *number;
    }
}

// `settings` with the inputs of `scope` read from `object`.
Decoded<EnvironmentSettings> withInputsOf(Scope scope, const json& object,
                                          EnvironmentSettings settings) {
    JsonObjectReader reader(object);
    readInputs(reader, scope, settings);
    if (reader.failed()) return reader.error();
    return settings;
}

}  // namespace

void to_json(json& out, const EnvironmentSettings& settings) {
    out = {{"preset", EnvironmentPreset::code(settings.preset)}};
    for (const auto& parameter : EnvironmentParameter::all()) {
        const std::string key(parameter.key());
        if (parameter.scope() == Scope::site) {
            out[key] = parameter.value(settings);
        } else {
            out[std::string(parameter.scopeKey())][key] = parameter.value(settings);
        }
    }
}

Decoded<EnvironmentSettings> decodeEnvironmentSettings(const json& source) {
    JsonObjectReader reader(source);
    const auto code = reader.string("preset");
    EnvironmentSettings settings;
    readInputs(reader, Scope::site, settings);
    for (const Scope scope : EnvironmentParameter::scopes()) {
        const auto read = reader.record(
            std::string(EnvironmentParameter::of(scope).front().scopeKey()),
            [&](const json& object) { return withInputsOf(scope, object, settings); });
        if (read) settings = *read;
    }
    if (reader.failed()) return reader.error();
    const auto preset = EnvironmentPreset::named(*code);
    if (!preset) return DecodingError{"Not a known preset", "preset"};
    settings.preset = *preset;
    return settings;
}
