#pragma once

#include "reports/ReportInputs.h"

// A saved report's inputs with both scenarios: the current one on catalogue prices (one
// of them without weight), the future one over an edited price form with an edited price.
ReportInputs sampleReportInputs();
