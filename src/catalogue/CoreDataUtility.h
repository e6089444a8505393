#pragma once

#include <optional>
#include <vector>

#include "catalogue/Condition.h"
#include "catalogue/Context.h"
#include "catalogue/SortOrder.h"
#include "platform/Log.h"

// The store operations the rest of the system uses, each in a context given by the
// caller. Failures are logged with the system's texts and otherwise swallowed: the
// caller sees nothing, or an unchanged store.
class CoreDataUtility final {
public:
    // Every record of `Entity` meeting all `conditions` (every record when there are
    // none), ordered by `sortOrders` in turn. Nothing when the fetch fails, which a
    // caller tells apart from an empty list.
    template <class Entity>
    static std::optional<std::vector<Entity>> fetch(Context& context,
                                                    const std::vector<Condition>& conditions = {},
                                                    const std::vector<SortOrder>& sortOrders = {}) {
        auto fetched = context.fetch<Entity>(conditions, sortOrders);
        if (!fetched) {
            Log::write("Failed to fetch: " + fetched.error().text());
            return std::nullopt;
        }
        return std::move(fetched).value();
    }

    // Saves the context's changes, if it has any; on failure they stay in it.
    static void save(Context& context);

    // Removes every record of `Entity` from the store file in one statement, without
    // loading them; on failure the records stay.
    template <class Entity>
    static void deleteAll(Context& context) {
        if (auto deleted = context.deleteAll<Entity>(); !deleted)
            Log::write(deleted.error().text());
    }

    // As deleteAll, but keeps the records that a stored record links to (the title
    // copies of stored prices, say).
    template <class Entity>
    static void deleteUnreferenced(Context& context) {
        if (auto deleted = context.deleteUnreferenced<Entity>(); !deleted) {
            Log::write(deleted.error().text());
        }
    }
};
