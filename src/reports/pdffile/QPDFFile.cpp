#include "reports/pdffile/QPDFFile.h"

#include "reports/pdffile/BoundedSink.h"
#include "reports/pdffile/QPDFRenderCheck.h"

#include <exception>
#include <functional>
#include <memory>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>

namespace {

using Outcome = QPDFFile::Outcome;
using Fault = PDFEmbeddedFile::Fault;

Outcome failed(Fault fault, std::string detail = {}) {
    return Outcome{{}, fault, std::move(detail)};
}

// Why `stream` is not of the shape this program writes (one FlateDecode filter, no decode
// parameters, its data in the document), or nothing when it is. Other filter chains and
// predictors can cost far more work than the bytes they give.
std::string unexpectedShape(QPDFObjectHandle stream) {
    QPDFObjectHandle dictionary = stream.getDict();
    QPDFObjectHandle filter = dictionary.getKey("/Filter");
    if (filter.isArray() && filter.getArrayNItems() == 1) filter = filter.getArrayItem(0);
    if (!filter.isNameAndEquals("/FlateDecode")) return "not a single FlateDecode filter";
    for (const char* key : {"/DecodeParms", "/F", "/FFilter", "/FDecodeParms"}) {
        if (!dictionary.getKey(key).isNull()) return std::string("a stream with ") + (key + 1);
    }
    return {};
}

// Opens the document with `open`, quietly: qpdf would otherwise write its warnings to
// standard error.
std::unique_ptr<QPDF> opened(const std::function<void(QPDF&)>& open, std::string& error) {
    auto document = std::make_unique<QPDF>();
    document->setSuppressWarnings(true);
    try {
        open(*document);
    } catch (const std::exception& failure) {
        error = failure.what();
        return nullptr;
    }
    return document;
}

// The same over bytes, which qpdf reads in place: `pdf` must outlive the document.
// Cross-reference streams (and the object streams reached only through them) are ignored
// for a document read from outside: qpdf decodes them whole, through any filters, as it
// opens the file. This program's documents have neither.
std::unique_ptr<QPDF> openedInMemory(const std::string& pdf, std::string& error,
                                     bool fromOutside = false) {
    return opened(
        [&](QPDF& opening) {
            opening.setIgnoreXRefStreams(fromOutside);
            opening.processMemoryFile("report", pdf.data(), pdf.size());
        },
        error);
}

Outcome extractFrom(QPDF& document, const std::string& name, std::size_t maxSize) {
    try {
        QPDFEmbeddedFileDocumentHelper files(document);
        const auto attachment = files.getEmbeddedFile(name);
        if (!attachment) return failed(Fault::missing);
        QPDFObjectHandle stream = attachment->getEmbeddedFileStream();
        if (!stream.isStream()) return failed(Fault::unreadableFile, "no file stream");
        if (const std::string shape = unexpectedShape(stream); !shape.empty())
            return failed(Fault::unreadableFile, shape);
        BoundedSink sink(maxSize);
        bool piped = false;
        try {
            piped = stream.pipeStreamData(&sink, 0, qpdf_dl_generalized, true, false);
        } catch (const BoundedSink::Exceeded&) {
        }
        if (sink.exceeded)
            return failed(Fault::tooLarge, "more than " + std::to_string(maxSize) + " bytes");
        if (!piped) return failed(Fault::unreadableFile, "the stream does not decode");
        return Outcome{std::move(sink.bytes), std::nullopt, {}};
    } catch (const std::exception& failure) {
        return failed(Fault::unreadableFile, failure.what());
    }
}

// The document written again, in memory; qpdf's own exceptions pass.
Outcome written(QPDF& document) {
    QPDFWriter writer(document);
    writer.setOutputMemory();
    writer.write();
    std::shared_ptr<Buffer> bytes(writer.getBuffer());
    return Outcome{std::string(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize()),
                   std::nullopt,
                   {}};
}

}  // namespace

extern "C" PDFFileModule* velmora_pdffile_module() {
    static QPDFFile file;
    return &file;
}

Outcome QPDFFile::attach(std::string_view pdf, const std::string& name, const std::string& mimeType,
                         std::string_view contents) {
    const std::string source(pdf);
    std::string error;
    const auto document = openedInMemory(source, error);
    if (!document) return failed(Fault::unreadableDocument, error);
    try {
        auto stream = QPDFEFStreamObjectHelper::createEFStream(*document, std::string(contents));
        stream.setSubtype(mimeType);
        auto attachment = QPDFFileSpecObjectHelper::createFileSpec(*document, name, stream);
        QPDFEmbeddedFileDocumentHelper(*document).replaceEmbeddedFile(name, attachment);
        return written(*document);
    } catch (const std::exception& failure) {
        return failed(Fault::unwritable, failure.what());
    }
}

Outcome QPDFFile::extractFromMemory(std::string_view pdf, const std::string& name,
                                    std::size_t maxSize) {
    const std::string source(pdf);
    std::string error;
    const auto document = openedInMemory(source, error, true);
    if (!document) return failed(Fault::unreadableDocument, error);
    return extractFrom(*document, name, maxSize);
}

Outcome QPDFFile::withAuthor(std::string_view pdf, const std::string& author) {
    const std::string source(pdf);
    std::string error;
    const auto document = openedInMemory(source, error);
    if (!document) return failed(Fault::unreadableDocument, error);
    try {
        QPDFObjectHandle trailer = document->getTrailer();
        QPDFObjectHandle information = trailer.getKey("/Info");
        if (!information.isDictionary()) {
            information = document->makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", information);
        }
        information.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(author));
        return written(*document);
    } catch (const std::exception& failure) {
        return failed(Fault::unwritable, failure.what());
    }
}

Outcome QPDFFile::checkForRendering(std::string_view pdf, const PDFRenderBounds& bounds) {
    const std::string source(pdf);
    std::string error;
    const auto document = openedInMemory(source, error, true);
    if (!document) return failed(Fault::unreadableDocument, error);
    return QPDFRenderCheck::check(*document, bounds);
}
