#pragma once

#include "reports/ui/PDFViewModule.h"

// The PDF view module's one object, handed to the app by the module's entry point
// (PDFViewModule::entryPoint).
class PDFPageViews final : public PDFViewModule {
public:
    QWidget* makePageView(const QByteArray& pdf, const QString& name, QWidget* parent) override;
};
