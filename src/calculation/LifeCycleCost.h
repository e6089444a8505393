#pragma once

// One scenario's life-cycle cost. Nothing in it is truncated; the three-year budget is
// three times the yearly cost rounded to whole currency units.
struct LifeCycleCost {
    // What the cost is made of: capital spread over the service life, the maintenance
    // contract's fee, the reprocessing equipment, and what each use costs (cleaning,
    // repair exchanges, single-use scopes).
    struct Parts {
        double capital = 0;
        double contract = 0;
        double reprocessingEquipment = 0;
        double perUse = 0;

        double total() const { return ((capital + contract) + reprocessingEquipment) + perUse; }
        bool operator==(const Parts&) const = default;
    };

    Parts perProcedure;
    Parts yearly;
    // perProcedure's total, exact; shown to the cent.
    double costPerProcedure = 0;
    // yearly's total rounded to whole currency units (half away from zero).
    double yearlyCost = 0;
    // Three times yearlyCost, so that a reader can redo it from the yearly figure shown.
    double threeYearCost = 0;
    // The contract would count (its switch on, a reusable scope in use) but no fee was
    // entered: none is counted, and every face says so.
    bool contractFeeNotEntered = false;

    bool operator==(const LifeCycleCost&) const = default;
};
