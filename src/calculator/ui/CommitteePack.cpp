#include "calculator/ui/CommitteePack.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "platform/AtomicFile.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "reports/ExportFolder.h"
#include "reports/ReportInputsFile.h"
#include "reports/ReportWorkbook.h"
#include "reports/ui/PDFAuthor.h"
#include "reports/ui/PDFCreator.h"

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// A font of `size` points on the page, as the page writes it.
QFont pageFont(int size, bool bold = false) {
    QFont font = bold ? FontCatalogue::boldSystemFont(size) : FontCatalogue::systemFont(size);
    // A pixel of the page's painter is a point.
    font.setPixelSize(size);
    return PDFCreator::forPage(font);
}

// Writes down the pages from the top, starting a new page where the next block does not fit.
class PageFlow {
public:
    // `total` pages in all, said under each page ("2 / 5"); 0 while not known.
    PageFlow(QPdfWriter& writer, QPainter& painter, int total)
        : writer(writer),
          painter(painter),
          width(writer.width() - 2 * CommitteePack::margin),
          bottom(writer.height() - CommitteePack::margin),
          total(total) {}

    // Room for `height` points below the last block, on a new page when this one is full.
    void reserve(qreal height) {
        if (y + height <= bottom || y == CommitteePack::margin) return;
        newPage();
    }
    void newPage() {
        endPage();
        writer.newPage();
        ++page;
        y = CommitteePack::margin;
    }
    // Ends the last page; the pages written.
    int finish() {
        endPage();
        return page;
    }

    qreal textHeight(const QString& text, const QFont& font, qreal room) const {
        return QFontMetricsF(font)
            .boundingRect(QRectF(0, 0, room, 1e6), Qt::TextWordWrap, text)
            .height();
    }
    // A paragraph across the width, wrapped.
    void paragraph(const QString& text, const QFont& font, qreal gapBefore) {
        const qreal height = textHeight(text, font, width);
        reserve(gapBefore + height);
        if (y > CommitteePack::margin) y += gapBefore;
        painter.setPen(Qt::black);
        painter.setFont(font);
        painter.drawText(QRectF(left(), y, width, height),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        y += height;
    }

    void table(const CommitteePackContent::Table& table) {
        const QFont body = pageFont(9);
        const QFont heading = pageFont(9, true);
        // The figures' columns as wide as their widest text; the labels take the rest.
        const std::size_t columns = std::max<std::size_t>(
            table.header.size(), table.rows.empty() ? 0 : table.rows.front().size());
        if (columns == 0) return;
        std::vector<qreal> widths(columns, 0);
        const auto measure = [&](const std::vector<std::string>& cells, const QFont& font) {
            for (std::size_t at = 1; at < cells.size() && at < columns; ++at)
                widths[at] =
                    std::max(widths[at], QFontMetricsF(font).horizontalAdvance(qt(cells[at])) + 12);
        };
        measure(table.header, heading);
        for (const auto& row : table.rows)
            measure(row, body);
        for (std::size_t at = 1; at < columns; ++at)
            widths[at] = std::min(widths[at], width / 3);
        qreal figures = 0;
        for (std::size_t at = 1; at < columns; ++at)
            figures += widths[at];
        widths[0] = std::max<qreal>(width - figures, width / 3);

        const auto row = [&](const std::vector<std::string>& cells, const QFont& font) {
            qreal height = 0;
            for (std::size_t at = 0; at < cells.size() && at < columns; ++at)
                height = std::max(height, textHeight(qt(cells[at]), font, widths[at] - 6));
            height += 4;
            reserve(height);
            painter.setFont(font);
            painter.setPen(Qt::black);
            qreal x = left();
            for (std::size_t at = 0; at < cells.size() && at < columns; ++at) {
                const Qt::Alignment align = at == 0 ? Qt::AlignLeft : Qt::AlignRight;
                painter.drawText(QRectF(x, y + 2, widths[at] - 6, height - 4),
                                 align | Qt::AlignTop | Qt::TextWordWrap, qt(cells[at]));
                x += widths[at];
            }
            y += height;
            painter.setPen(QPen(QColor(200, 200, 200), 0.5));
            painter.drawLine(QPointF(left(), y), QPointF(left() + width, y));
        };
        y += 4;
        if (!table.header.empty()) row(table.header, heading);
        for (const auto& cells : table.rows)
            row(cells, body);
    }

    static qreal chartHeight(const CommitteePackContent::Chart& chart) {
        return chart.bars.size() * (barHeight + 6) + 6 + 8;
    }

    // Horizontal bars on a shared scale, each labelled, the base marked by a line: a colour
    // for each scenario, or a tornado's bars coloured by the side of the base their input's
    // lower and higher value take.
    void chart(const CommitteePackContent::Chart& chart) {
        using Chart = CommitteePackContent::Chart;
        const QFont font = pageFont(8);
        const qreal labelWidth = width * 0.35;
        const qreal height = chartHeight(chart) - 8;
        reserve(height + 8);
        y += 8;
        double low = chart.base;
        double high = chart.base;
        for (const auto& bar : chart.bars) {
            low = std::min({low, bar.from, bar.to});
            high = std::max({high, bar.from, bar.to});
        }
        const qreal scaleLeft = left() + labelWidth;
        const qreal scaleWidth = width - labelWidth;
        const auto at = [&](double value) {
            return high > low ? scaleLeft + (value - low) / (high - low) * scaleWidth : scaleLeft;
        };
        const QColor colours[] = {ColorCatalogue::named("blueColor", QColor(0, 94, 184)),
                                  ColorCatalogue::named("orangeColor", QColor(230, 126, 34))};
        qreal top = y + 3;
        painter.setFont(font);
        for (std::size_t index = 0; index < chart.bars.size(); ++index) {
            const auto& bar = chart.bars[index];
            painter.setPen(Qt::black);
            painter.drawText(QRectF(left(), top, labelWidth - 6, barHeight),
                             Qt::AlignRight | Qt::AlignVCenter, qt(bar.label));
            const auto span = [&](double from, double to, const QColor& colour) {
                const qreal left = at(std::min(from, to));
                const qreal right = at(std::max(from, to));
                painter.fillRect(QRectF(left, top, std::max<qreal>(right - left, 0.5), barHeight),
                                 colour);
            };
            if (chart.kind == Chart::Kind::tornado) {
                span(bar.from, chart.base, colours[0]);
                span(chart.base, bar.to, colours[1]);
            } else {
                span(bar.from, bar.to, colours[index % 2]);
            }
            top += barHeight + 6;
        }
        painter.setPen(QPen(Qt::black, 0.75));
        painter.drawLine(QPointF(at(chart.base), y), QPointF(at(chart.base), y + height));
        y += height;
    }

private:
    static constexpr qreal barHeight = 14;

    void endPage() {
        if (total == 0) return;
        painter.setPen(Qt::black);
        painter.setFont(pageFont(8));
        painter.drawText(QRectF(left(), bottom + 12, width, 12), Qt::AlignHCenter | Qt::AlignTop,
                         QString("%1 / %2").arg(page).arg(total));
    }

    qreal left() const { return CommitteePack::margin; }

    QPdfWriter& writer;
    QPainter& painter;

public:
    // The room across the page between the margins.
    const qreal width;

private:
    const qreal bottom;
    const int total;
    int page = 1;
    qreal y = CommitteePack::margin;
};

}  // namespace

namespace {

// Writes the pack's pages into `device`, with `total` pages said under each (none while 0);
// the number of pages written.
int writePages(QIODevice& device, const CommitteePackContent& content, int total) {
    QPdfWriter writer(&device);
    writer.setTitle(qt(content.title));
    writer.setCreator(QStringLiteral("Velmora"));
    // One unit of the painter is one point of the page.
    writer.setResolution(72);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    PageFlow flow(writer, painter, total);

    flow.paragraph(qt(content.title), pageFont(20, true), 0);
    for (const auto& [label, value] : content.cover)
        flow.paragraph(qt(label + ": " + value), pageFont(12), 8);
    for (std::size_t line = 0; line < content.summary.size(); ++line)
        flow.paragraph(qt(content.summary[line]), pageFont(12, line == 0), line == 0 ? 24 : 6);

    for (std::size_t index = 0; index < content.sections.size(); ++index) {
        const auto& section = content.sections[index];
        // The inputs and results start the pages after the cover.
        if (index == 0) flow.newPage();
        const QFont heading = pageFont(13, true);
        // A heading stays with what follows it.
        flow.reserve(flow.textHeight(qt(section.title), heading, flow.width) + 18 +
                     (section.chart ? PageFlow::chartHeight(*section.chart) : 60));
        flow.paragraph(qt(section.title), heading, 18);
        if (section.chart) flow.chart(*section.chart);
        if (section.table) flow.table(*section.table);
        for (const auto& line : section.lines)
            flow.paragraph(qt(line), pageFont(9), 4);
    }
    return flow.finish();
}

}  // namespace

QByteArray CommitteePack::pdf(const CommitteePackContent& content) {
    // Laid out once to count the pages, then again saying the count under each page: the
    // footer takes no room of the page's flow, so both lay out alike.
    QBuffer counting;
    counting.open(QIODevice::WriteOnly);
    const int pages = writePages(counting, content, 0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writePages(buffer, content, pages);
    buffer.close();
    return PDFAuthor::withAuthor(bytes, "Velmora");
}

Result<void, std::string> CommitteePack::saveReportPack(const ReportInputs& report,
                                                        const CommitteePackContent::Cover& cover,
                                                        const TextLookup& texts,
                                                        const std::filesystem::path& file,
                                                        UserDefaults& defaults) {
    const auto compared = ReportWorkbook::comparison(report);
    if (!compared) return Failure{compared.error()};
    const FiguresText figures(texts, compared->currency, FiguresText::Outside::isolated);
    const QByteArray pages = pdf(CommitteePackContent::of(*compared, figures, texts, cover));
    auto withInputs = ReportInputsFile::embed(pages.toStdString(), report);
    if (!withInputs) return Failure{withInputs.error()};
    auto written = AtomicFile::replaceRegular(file, *withInputs, 0644);
    if (written) ExportFolder(defaults).used(file);
    return written;
}
