#include "reports/ReportFigures.h"

#include <array>

#include "platform/NumberText.h"

namespace {

struct Figure {
    double PDFCalculator::*attribute;
    double SyncPDF::*current;
    double SyncPDF::*future;  // null: the form has no such future field
};

const std::array<Figure, 11> figures = {{
    {&PDFCalculator::avgCPP, &SyncPDF::average_cpp, &SyncPDF::average_cpp_future},
    {&PDFCalculator::avgServiceCost, &SyncPDF::average_service_cost,
     &SyncPDF::average_service_cost_future},
    {&PDFCalculator::avgCapital, &SyncPDF::average_capital, &SyncPDF::average_capital_future},
    {&PDFCalculator::avgCleaningCost, &SyncPDF::average_cleaning_reprocessing,
     &SyncPDF::average_cleaning_reprocessing_future},
    {&PDFCalculator::avgSingleUse, &SyncPDF::average_single_use,
     &SyncPDF::average_single_use_future},
    {&PDFCalculator::noOfCases, &SyncPDF::cases_per_month, &SyncPDF::cases_per_month},
    {&PDFCalculator::digitalQN, &SyncPDF::velmora_digita_qn, &SyncPDF::future_digita_qn},
    {&PDFCalculator::fiber, &SyncPDF::velmora_fiber_z4, &SyncPDF::future_fiber_z4},
    {&PDFCalculator::velmoraStoreSingleUse, &SyncPDF::velmora_single_use,
     &SyncPDF::future_single_use},
    {&PDFCalculator::compititorReuseable, &SyncPDF::competitor_reusable, nullptr},
    {&PDFCalculator::compititorSingleUse, &SyncPDF::competitor_single_use, nullptr},
}};

PDFCalculator scenario(const SyncPDF& form, double SyncPDF::*Figure::*field) {
    PDFCalculator part;
    for (const auto& figure : figures) {
        if (const auto source = figure.*field) part.*figure.attribute = form.*source;
    }
    return part;
}

}  // namespace

PDFCalculator ReportFigures::current(const SyncPDF& form) {
    return scenario(form, &Figure::current);
}

PDFCalculator ReportFigures::future(const SyncPDF& form) {
    return scenario(form, &Figure::future);
}

void ReportFigures::fill(SyncPDF& form, const std::optional<PDFCalculator>& current,
                         const std::optional<PDFCalculator>& future) {
    // The future part first, so that the current part's cases per month win.
    for (const auto& figure : figures) {
        if (future && figure.future) form.*figure.future = (*future).*figure.attribute;
    }
    for (const auto& figure : figures) {
        if (current) form.*figure.current = (*current).*figure.attribute;
    }
}

PDFCalculator ReportFigures::of(const ScenarioRecord& record) {
    PDFCalculator part;
    part.noOfCases = static_cast<double>(record.inputs.noOfCases);
    if (!record.run) return part;
    const ScenarioInputs& in = record.inputs;
    const auto share = [](const std::string& text) { return NumberText::decimalOrZero(text); };
    part.digitalQN = share(in.digitalQN);
    part.fiber = share(in.fiber);
    part.velmoraStoreSingleUse = share(in.velmoraStoreSingleUse);
    part.compititorReuseable = share(in.compititorReuseable);
    part.compititorSingleUse = share(in.compititorSingleUse);
    const ScenarioCost& cost = record.run->cost;
    part.avgCapital = cost.avgCapital;
    part.avgCleaningCost = cost.avgCleaningCost;
    part.avgSingleUse = cost.avgSingleUse;
    part.avgCPP = cost.avgCPP;
    part.avgServiceCost = cost.avgServiceCost;
    return part;
}

void ReportFigures::write(SyncPDF& form, const std::optional<ScenarioRecord>& current,
                          const std::optional<ScenarioRecord>& future, const ScenarioRecord& last) {
    const auto part = [](const std::optional<ScenarioRecord>& record) {
        return record ? std::optional(of(*record)) : std::nullopt;
    };
    fill(form, part(current), part(future));
    if (current) form.currentServiceCostEnabled = current->inputs.serviceContract;
    if (future) form.futureServiceCostEnabled = future->inputs.serviceContract;
    form.cases_per_month = static_cast<double>(last.inputs.noOfCases);
}
