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

// A chart's text as it reads: its line breaks as spaces, rich text without its tags.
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
    for (QAbstractAxis* axis : chart.axes()) {
        texts << axis->titleText();
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis))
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

// The room a button gives its text (and icon), as its style lays the button out.
std::optional<QString> buttonOverflow(const QAbstractButton& button) {
    const QFontMetrics metrics = button.fontMetrics();
    QStyle* style = button.style();
    const auto fits = [&](QRect area, int iconWidth, int spacing) {
        area.setWidth(area.width() - (iconWidth > 0 ? iconWidth + spacing : 0));
        return overflow(metrics, area, Qt::AlignCenter | Qt::TextShowMnemonic, button.text());
    };
    if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        const auto option = styleOption<QPushButton, QStyleOptionButton>(*push);
        const QRect area = style->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        const int icon = option.icon.isNull() ? 0 : option.iconSize.width();
        return fits(area, icon, 4);
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(&button)) {
        const auto option = styleOption<QCheckBox, QStyleOptionButton>(*box);
        const QRect area = style->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        const int icon = option.icon.isNull() ? 0 : option.iconSize.width();
        return fits(area, icon, 4);
    }
    if (const auto* radio = qobject_cast<const QRadioButton*>(&button)) {
        const auto option = styleOption<QRadioButton, QStyleOptionButton>(*radio);
        const QRect area = style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        const int icon = option.icon.isNull() ? 0 : option.iconSize.width();
        return fits(area, icon, 4);
    }
    // A tool button or a button that draws itself: what it asks for to show its text.
    const QSize wanted = button.sizeHint();
    if (wanted.width() <= button.width() && wanted.height() <= button.height()) return std::nullopt;
    return QString("needs %1, has %2").arg(sizeText(wanted), sizeText(button.size()));
}

std::optional<QString> lineEditOverflow(const QLineEdit& field) {
    const QString text = field.text().isEmpty() ? field.placeholderText() : field.displayText();
    const auto option = styleOption<QLineEdit, QStyleOptionFrame>(field);
    QRect area = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    area = area.marginsRemoved(field.textMargins());
    // The icons of its actions stand inside the frame, at either end.
    for (const QWidget* side : field.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!side->isVisibleTo(&field)) continue;
        if (side->geometry().center().x() < area.center().x()) {
            area.setLeft(std::max(area.left(), side->geometry().right() + 1));
        } else {
            area.setRight(std::min(area.right(), side->geometry().left() - 1));
        }
    }
    constexpr int horizontalMargin = 2;  // QLineEdit's own, on each side
    area.adjust(horizontalMargin, 0, -horizontalMargin, 0);
    return overflow(field.fontMetrics(), area, Qt::AlignLeft | Qt::AlignVCenter, text);
}

std::optional<QString> comboOverflow(const QComboBox& combo) {
    const auto option = styleOption<QComboBox, QStyleOptionComboBox>(combo);
    const QRect area = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, &combo);
    for (int item = 0; item < combo.count(); ++item) {
        QRect room = area;
        if (!combo.itemIcon(item).isNull())
            room.setLeft(room.left() + combo.iconSize().width() + 4);
        if (auto problem = overflow(combo.fontMetrics(), room, Qt::AlignLeft | Qt::AlignVCenter,
                                    combo.itemText(item)))
            return "\"" + combo.itemText(item) + "\": " + *problem;
    }
    return std::nullopt;
}

// A text edit scrolls what it holds; only a placeholder must fit, and text in a direction
// it cannot scroll.
std::optional<QString> textEditOverflow(const QAbstractScrollArea& edit, QTextDocument& document,
                                        const QString& placeholder, bool wraps) {
    const QRect area = edit.viewport()->rect();
    if (document.isEmpty()) {
        const int margin = int(document.documentMargin());
        return overflow(edit.fontMetrics(), area.adjusted(margin, margin, -margin, -margin),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, placeholder);
    }
    const bool across = !wraps && edit.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
    const bool down = edit.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
    const QSize needed = document.size().toSize();
    if ((across && needed.width() > area.width()) || (down && needed.height() > area.height()))
        return QString("text needs %1, has %2").arg(sizeText(needed), sizeText(area.size()));
    return std::nullopt;
}

QString shownText(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget))
        return field->text().isEmpty() ? field->placeholderText() : field->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return combo->currentText();
    if (const auto* edit = qobject_cast<const QTextEdit*>(&widget))
        return edit->document()->isEmpty() ? edit->placeholderText() : edit->toPlainText();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(&widget))
        return edit->document()->isEmpty() ? edit->placeholderText() : edit->toPlainText();
    return widget.accessibleName();
}

std::optional<QString> textOverflow(QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->text().trimmed().isEmpty()) return std::nullopt;
        return labelOverflow(*label);
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        if (button->text().trimmed().isEmpty()) return std::nullopt;
        return buttonOverflow(*button);
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
        // The field of an editable combo box is the combo box's.
        if (qobject_cast<const QComboBox*>(field->parentWidget())) return std::nullopt;
        return lineEditOverflow(*field);
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return comboOverflow(*combo);
    if (auto* edit = qobject_cast<QTextEdit*>(&widget))
        return textEditOverflow(*edit, *edit->document(), edit->placeholderText(),
                                edit->lineWrapMode() != QTextEdit::NoWrap);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(&widget))
        return textEditOverflow(*edit, *edit->document(), edit->placeholderText(),
                                edit->lineWrapMode() != QPlainTextEdit::NoWrap);
    return std::nullopt;
}

bool showsText(const QWidget& widget) {
    return qobject_cast<const QLabel*>(&widget) || qobject_cast<const QAbstractButton*>(&widget) ||
           qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QTextEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget);
}

// A widget of its own drawing that wraps its text (a link label): its height for its width.
std::optional<QString> wrappingOverflow(const QWidget& widget) {
    if (showsText(widget) || !widget.hasHeightForWidth() || widget.layout() ||
        !widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
        return std::nullopt;
    const int needed = widget.heightForWidth(widget.width());
    if (needed <= widget.height()) return std::nullopt;
    return QString("needs a height of %1, has %2").arg(needed).arg(widget.height());
}

// The first widget around `widget`, up to its window, that does not hold all of it.
std::optional<QString> outside(const QWidget& widget) {
    QRect area = widget.rect();
    const QWidget* inner = &widget;
    while (!inner->isWindow() && inner->parentWidget()) {
        const QWidget* outer = inner->parentWidget();
        area.translate(inner->pos());
        QRect bounds = outer->rect();
        const auto* scroller = outer->parentWidget()
                                   ? qobject_cast<const QAbstractScrollArea*>(outer->parentWidget())
                                   : nullptr;
        const bool scrolls = scroller && scroller->viewport() == outer;
        // The content of a scroll area runs on past it in the directions it scrolls.
        if (scrolls && scroller->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
            bounds.setTop(std::min(bounds.top(), area.top()));
            bounds.setBottom(std::max(bounds.bottom(), area.bottom()));
        }
        if (scrolls && scroller->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
            bounds.setLeft(std::min(bounds.left(), area.left()));
            bounds.setRight(std::max(bounds.right(), area.right()));
        }
        if (!bounds.contains(area)) {
            const QString name =
                outer->objectName().isEmpty() ? QString() : " \"" + outer->objectName() + "\"";
            return QString("lies outside %1%2 (%3,%4 %5 in %6)")
                .arg(outer->metaObject()->className(), name)
                .arg(area.x())
                .arg(area.y())
                .arg(sizeText(area.size()), sizeText(outer->size()));
        }
        // Further out only the part of it in view counts: a scrolled content's visible part.
        area = area.intersected(bounds);
        if (scrolls) {
            area.setTop(std::clamp(area.top(), 0, std::max(outer->height() - 1, 0)));
            area.setBottom(std::clamp(area.bottom(), area.top(), std::max(outer->height() - 1, 0)));
            area.setLeft(std::clamp(area.left(), 0, std::max(outer->width() - 1, 0)));
            area.setRight(std::clamp(area.right(), area.left(), std::max(outer->width() - 1, 0)));
        }
        inner = outer;
    }
    return std::nullopt;
}

// A menu entry's text as QMenu draws it: mnemonics and the shortcut column aside.
QString entryText(const QAction& action) {
    QString text = action.text();
    text.replace("&&", "\x01").remove('&').replace('\x01', '&');
    return text.section('\t', 0, 0);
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
