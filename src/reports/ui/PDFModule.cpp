#include "reports/ui/PDFModule.h"

#include "platform/Log.h"
#include "platform/ModuleLibrary.h"
#include "reports/ui/PDFDocumentView.h"

namespace {

PDFModule::Entries provided;

}  // namespace

void PDFModule::provide(const Entries& entries) {
    provided = entries;
}

bool PDFModule::load() {
    return ModuleLibrary::loadProviding(VELMORA_PDF_MODULE,
                                        [] { return provided.makeView && provided.withAuthor; });
}

PDFDocumentView* PDFModule::makeView(QWidget* parent) {
    if (load()) return provided.makeView(parent);
    return new PDFDocumentView(parent);
}

QByteArray PDFModule::withAuthor(const QByteArray& pdf, const char* author) {
    if (load()) return provided.withAuthor(pdf, author);
    Log::write("PDFModule: the report is saved without its author");
    return pdf;
}

QString PDFModule::location() {
    return QString::fromStdString((ModuleLibrary::folder() / VELMORA_PDF_MODULE).string());
}
