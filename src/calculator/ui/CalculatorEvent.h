#pragma once

#include "calculation/CalculationTab.h"

// What the calculator screens tell their coordinator. Each screen has one handler for its
// kind of event, set by the coordinator that created it.
struct CalculatorEvent {
    // From the calculator screen.
    struct Calculator {
        enum class Kind { editPrice, dismiss };

        // The price form for the visible tab, editable or read-only.
        static Calculator editPrice(CalculationTab activeCalculationTab, bool canUserEditPrice) {
            return {Kind::editPrice, activeCalculationTab, canUserEditPrice};
        }
        static Calculator dismiss() { return {Kind::dismiss, CalculationTab::current, false}; }

        Kind kind;
        CalculationTab activeCalculationTab;
        bool canUserEditPrice;
    };

    // From the price form: back without storing, or after the form was stored and
    // "ReCalculate" posted. Either way the calculator is shown again.
    enum class EditPrice { didPressBackButton, didSave };
};
