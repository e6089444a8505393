#include "ClippingCheck.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>
#include <optional>

namespace {

// A widget's style option as the widget itself fills it in for drawing (the filling
// function is protected).
template <class Widget, class Option>
Option styleOption(const Widget& widget) {
    struct Access : Widget {
        static void fill(const Widget& of, Option* option) {
            (of.*(&Access::initStyleOption))(option);
        }
    };
    Option option;
    Access::fill(widget, &option);
    return option;
}

QString sizeText(QSize size) {
    return QString("%1 × %2").arg(size.width()).arg(size.height());
}

// What is wrong when `text`, laid out with `flags` within the width of `area`, does not
// fit `area`. A wrapped or multi-line text needs the height of its lines; a single line
// only the height its glyphs reach, where the alignment puts them.
std::optional<QString> overflow(const QFontMetrics& metrics, QRect area, int flags,
                                const QString& text) {
    const int horizontal = flags & ~Qt::AlignVertical_Mask;
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, std::max(area.width(), 0), 1 << 20), horizontal, text);
    bool fits = needed.width() <= area.width();
    if (needed.height() > metrics.height()) {
        fits = fits && needed.height() <= area.height();
    } else {
        int lineTop = area.top();
        if (flags & Qt::AlignBottom) lineTop = area.bottom() + 1 - metrics.height();
        if (flags & Qt::AlignVCenter) lineTop = area.top() + (area.height() - metrics.height()) / 2;
        const QRect ink = metrics.tightBoundingRect(text).translated(0, lineTop + metrics.ascent());
        fits = fits && ink.top() >= area.top() && ink.bottom() <= area.bottom();
    }
    if (fits) return std::nullopt;
    return QString("text needs %1, has %2").arg(sizeText(needed.size()), sizeText(area.size()));
}

bool richLabel(const QLabel& label) {
    return label.textFormat() == Qt::RichText ||
           (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
}

// Where a plain label lays its text out, and how.
struct LabelLayout {
    QRect area;
    int flags = 0;
};

LabelLayout labelLayout(const QLabel& label) {
    const QFontMetrics metrics = label.fontMetrics();
    QRect area = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(),
                                               -label.margin());
    // As QLabel draws it: a framed label without an indent of its own indents by half an x.
    int indent = label.indent();
    if (indent < 0) indent = label.frameWidth() > 0 ? metrics.horizontalAdvance('x') / 2 : 0;
    const Qt::Alignment alignment = label.alignment();
    if (alignment & (Qt::AlignLeft | Qt::AlignRight)) area.setWidth(area.width() - indent);
    if (alignment & (Qt::AlignTop | Qt::AlignBottom)) area.setHeight(area.height() - indent);
    int flags = int(alignment);
    if (label.wordWrap()) flags |= Qt::TextWordWrap;
    if (label.buddy()) flags |= Qt::TextShowMnemonic;
    return {area, flags};
}

std::optional<QString> labelOverflow(const QLabel& label) {
    if (richLabel(label)) {
        const int needed =
            label.wordWrap() ? label.heightForWidth(label.width()) : label.sizeHint().height();
        const int width = label.wordWrap() ? label.width() : label.sizeHint().width();
        if (width <= label.width() && needed <= label.height()) return std::nullopt;
        return QString("text needs %1, has %2")
            .arg(sizeText({width, needed}), sizeText(label.size()));
    }
    const LabelLayout layout = labelLayout(label);
    return overflow(label.fontMetrics(), layout.area, layout.flags, label.text());
}

bool isCurrencySign(QChar c) {
    return c.category() == QChar::Symbol_Currency;
}

// A figure parted from its unit where a wrapped label breaks a line: a number at the end of
// a line and "%" or a currency sign at the start of the next, or a currency sign at the end
// and the number at the start.
std::optional<QString> figureBrokenFromItsUnit(const QLabel& label) {
    if (!label.wordWrap() || richLabel(label)) return std::nullopt;
    const LabelLayout layout = labelLayout(label);
    for (const QString& paragraph : label.text().split('\n')) {
        QTextLayout lines(paragraph, label.font());
        QTextOption option(Qt::Alignment(layout.flags & Qt::AlignHorizontal_Mask));
        option.setWrapMode(QTextOption::WordWrap);
        lines.setTextOption(option);
        lines.beginLayout();
        QList<int> starts;
        for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
            line.setLineWidth(layout.area.width());
            starts << line.textStart();
        }
        lines.endLayout();
        for (const int start : starts) {
            if (start == 0) continue;
            const QString before = paragraph.left(start).trimmed();
            const QString after = paragraph.mid(start).trimmed();
            if (before.isEmpty() || after.isEmpty()) continue;
            const QChar last = before.back();
            const QChar first = after.front();
            const bool parted = (last.isDigit() && (first == '%' || isCurrencySign(first))) ||
                                (isCurrencySign(last) && first.isDigit());
            if (parted) {
                return QString("breaks a figure from its unit between \"%1\" and \"%2\"")
                    .arg(before.right(12), after.left(12));
            }
        }
    }
    return std::nullopt;
}

// A chart's text as it reads: rich text without its tags, its line breaks as spaces.
QString linesJoined(QString text) {
    return text.replace(QChar(QChar::LineSeparator), ' ').replace('\n', ' ');
}

QString chartPlainText(const QString& text) {
    QTextDocument document;
    document.setHtml(text);
    return linesJoined(document.toPlainText());
}

// The texts a chart is given to draw: its title, its axes' titles and categories.
QStringList chartTexts(const QChart& chart) {
    QStringList texts{chart.title()};
    for (const QAbstractAxis* axis : chart.axes()) {
        texts << axis->titleText();
        if (const auto* categories = qobject_cast<const QBarCategoryAxis*>(axis))
            texts << categories->categories();
    }
    return texts;
}

// The texts a chart drew cut short (Qt Charts ends them with "..."), each named by the
// whole text it was given where that is known.
QStringList chartTextsCut(const QChartView& view) {
    QStringList cut;
    if (!view.scene() || !view.chart()) return cut;
    const QStringList given = chartTexts(*view.chart());
    for (const QGraphicsItem* item : view.scene()->items()) {
        const auto* text = qgraphicsitem_cast<const QGraphicsTextItem*>(item);
        if (!text || !text->isVisible()) continue;
        const QString drawn = linesJoined(text->toPlainText());
        if (!drawn.endsWith("...")) continue;
        const QString start = drawn.chopped(3);
        QString whole = drawn;
        for (const QString& candidate : given) {
            if (chartPlainText(candidate).startsWith(start)) whole = chartPlainText(candidate);
        }
        cut << whole;
    }
    return cut;
}

}  // namespace

void ClippingCheck::offence(const QString& place, const QWidget& widget, const QString& text,
                            const QString& problem) {
    const QString name =
        widget.objectName().isEmpty() ? QString() : " \"" + widget.objectName() + "\"";
    found.append(QString("[%1] %2: %3%4 \"%5\" %6")
                     .arg(language, place, widget.metaObject()->className(), name, text, problem));
}

void ClippingCheck::inspect(QWidget& window, const QString& place) {
    // As the window is drawn next: its layouts settled (a layout's request may raise
    // another one), screens that have left it gone.
    window.ensurePolished();
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    inspectWidget(window, window, place);
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Windows of their own (menus, dialogs) are checked on their own.
        if (widget->isWindow() || !widget->isVisibleTo(&window)) continue;
        inspectWidget(*widget, window, place);
    }
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        if (menu->isVisible()) inspectMenu(*menu, window, place);
    }
    // A dialog over the application's window stays within it.
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    if (window.isWindow() && owner && qobject_cast<QDialog*>(&window) &&
        !owner->frameGeometry().contains(window.frameGeometry())) {
        offence(place, window, window.windowTitle(),
                QString("stands outside its window (%1,%2 %3 over %4,%5 %6)")
                    .arg(window.x())
                    .arg(window.y())
                    .arg(sizeText(window.size()))
                    .arg(owner->x())
                    .arg(owner->y())
                    .arg(sizeText(owner->size())));
    }
}

void ClippingCheck::inspectWidget(QWidget& widget, QWidget& window, const QString& place) {
    if (auto problem = textOverflow(widget)) offence(place, widget, shownText(widget), *problem);
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (auto problem = figureBrokenFromItsUnit(*label))
            offence(place, widget, label->text(), *problem);
    }
    if (const auto* view = qobject_cast<const QChartView*>(&widget)) {
        for (const QString& cut : chartTextsCut(*view))
            offence(place, widget, cut, "is drawn cut short");
    }
    if (auto problem = wrappingOverflow(widget))
        offence(place, widget, shownText(widget), *problem);
    if (&widget == &window || (!showsText(widget) && !widget.hasHeightForWidth())) return;
    if (auto problem = outside(widget)) offence(place, widget, shownText(widget), *problem);
}

void ClippingCheck::inspectMenu(QMenu& menu, const QWidget& window, const QString& place) {
    menu.ensurePolished();
    const QFontMetrics metrics = menu.fontMetrics();
    for (QAction* action : menu.actions()) {
        if (!action->isVisible() || action->isSeparator()) continue;
        QStyleOptionMenuItem option;
        option.initFrom(&menu);
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.checkType = QStyleOptionMenuItem::NotCheckable;
        option.text = action->text();
        option.font = menu.font();
        option.maxIconWidth = 0;
        option.reservedShortcutWidth = 0;
        const QSize wanted = menu.style()->sizeFromContents(
            QStyle::CT_MenuItem, &option,
            QSize(metrics.horizontalAdvance(entryText(*action)), metrics.height()), &menu);
        const QRect entry = menu.actionGeometry(action);
        if (wanted.width() > entry.width() || wanted.height() > entry.height()) {
            offence(
                place, menu, entryText(*action),
                QString("entry needs %1, has %2").arg(sizeText(wanted), sizeText(entry.size())));
        }
    }
    const QRect shown =
        menu.isVisible() ? menu.frameGeometry() : QRect(menu.pos(), menu.sizeHint());
    const QRect bounds = window.window()->frameGeometry();
    if (menu.isVisible() ? !bounds.contains(shown) : shown.width() > bounds.width()) {
        offence(place, menu, menu.title(),
                QString("stands outside its window (%1,%2 %3 over %4,%5 %6)")
                    .arg(shown.x())
                    .arg(shown.y())
                    .arg(sizeText(shown.size()))
                    .arg(bounds.x())
                    .arg(bounds.y())
                    .arg(sizeText(bounds.size())));
    }
}
