#pragma once

// One scenario's carbon and waste, in kg CO2e and kg. Nothing in it is rounded or truncated.
struct EnvironmentFootprint {
    // What one procedure emits, by where it comes from, each scope weighted by its share.
    struct Carbon {
        double manufacturing = 0;  // a reusable scope's spread over its uses per life
        double reprocessingEnergy = 0;
        double consumables = 0;
        double repairs = 0;
        double disposal = 0;
        // What a study gives without itemising it, as published.
        double other = 0;

        double total() const {
            return ((((manufacturing + reprocessingEnergy) + consumables) + repairs) + disposal) +
                   other;
        }
        bool operator==(const Carbon&) const = default;
    };
    // What one procedure throws away.
    struct Waste {
        double scopes = 0;  // single-use scopes whole; reusable ones over their uses per life
        double packaging = 0;
        double reprocessing = 0;

        double total() const { return (scopes + packaging) + reprocessing; }
        bool operator==(const Waste&) const = default;
    };
    // The figures every face shows; also the difference of two scenarios.
    struct Figures {
        double co2ePerProcedure = 0;
        double wastePerProcedure = 0;
        double co2ePerYear = 0;
        double wastePerYear = 0;
        double co2eOverThreeYears = 0;
        double wasteOverThreeYears = 0;

        bool operator==(const Figures&) const = default;
    };

    Carbon carbon;  // per procedure
    Waste waste;    // per procedure
    // Cases per month × months in the year.
    double proceduresPerYear = 0;
    Figures figures;

    bool operator==(const EnvironmentFootprint&) const = default;
};
