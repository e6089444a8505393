/*
 * Saves a context only when it holds changes, and logs a failed save's description and detail.
 */
#include "catalogue/CoreDataUtility.h"

void CoreDataUtility::save(Context& context) {
    if (!context.hasChanges()) return;
    if (auto saved = context.save(); !saved) {
        Log::write("Error Saving Core Data " + saved.error().description + ", " +
                   saved.error().detail);
    }
}
