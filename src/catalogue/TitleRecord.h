#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/EntityDescription.h"

// The fields of the five title entities (Headers, MatarialText, Usage,
// ItemDescription, Tiers): the service's identifier and the title as sent. Each
// title entity derives from it with its own name, so the five are kept apart in
// the store with one shape.
template <class Title>
struct TitleRecord {
    std::int64_t rowid = 0;  // the stored row; 0 until saved
    std::int16_t id = 0;
    std::optional<std::string> title;

    bool operator==(const TitleRecord&) const = default;

    static const EntityDescription<Title>& entity() {
        static const EntityDescription<Title> description =
            EntityDescription<Title>(Title::entityName)
                .attribute("id", &TitleRecord::id)
                .attribute("title", &TitleRecord::title);
        return description;
    }
};
