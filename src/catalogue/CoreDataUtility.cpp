#include "catalogue/CoreDataUtility.h"

void CoreDataUtility::save(Context& context) {
    if (!context.hasChanges()) return;
    if (auto failure = context.save()) {
        Log::write("Error Saving Core Data " + failure->description + ", " + failure->detail);
    }
}
