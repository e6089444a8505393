#include "platform/ui/LinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLine>
#include <cmath>

LinkLabel::LinkLabel(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Reached by Tab only: a click goes to the words under it, not to the whole label.
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::setText(const QString& text, const QString& link) {
    content = text;
    start = link.isEmpty() ? -1 : text.indexOf(link);
    length = start < 0 ? 0 : int(link.size());
    if (start < 0) start = 0;
    setAccessibleName(text);
    layOut(laidOut, width());
    updateGeometry();
    update();
}

qreal LinkLabel::layOut(QTextLayout& layout, qreal width) const {
    layout.clearLayout();
    layout.setText(content);
    layout.setFont(font());
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    if (length > 0) {
        QTextLayout::FormatRange underline;
        underline.start = start;
        underline.length = length;
        underline.format.setFontUnderline(true);
        formats.append(underline);
    }
    layout.setFormats(formats);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max<qreal>(width, 1));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

QPointF LinkLabel::origin() const {
    const qreal height = laidOut.boundingRect().height();
    return QPointF(0, std::max<qreal>(0, (this->height() - height) / 2));
}

int LinkLabel::characterIndexAt(QPoint point) const {
    const QPointF local = QPointF(point) - origin();
    for (int at = 0; at < laidOut.lineCount(); ++at) {
        const QTextLine line = laidOut.lineAt(at);
        if (local.y() < line.y() || local.y() >= line.y() + line.height()) continue;
        // Alignment moves the text within the line; outside its ends there is no character.
        const qreal left = line.cursorToX(line.textStart());
        const qreal right = line.cursorToX(line.textStart() + line.textLength());
        if (local.x() < std::min(left, right) || local.x() >= std::max(left, right)) return -1;
        return line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
    }
    return -1;
}

QRect LinkLabel::characterRect(int index) const {
    if (index < 0 || index >= content.size()) return {};
    const QTextLine line = laidOut.lineForTextPosition(index);
    if (!line.isValid()) return {};
    const qreal left = line.cursorToX(index);
    const qreal right = line.cursorToX(index + 1);
    const QPointF corner = origin() + QPointF(std::min(left, right), line.y());
    return QRectF(corner, QSizeF(std::abs(right - left), line.height())).toAlignedRect();
}

QSize LinkLabel::sizeHint() const {
    QTextLayout layout;
    const int wide = std::max(width(), 200);
    return QSize(wide, int(std::ceil(layOut(layout, wide))));
}

int LinkLabel::heightForWidth(int width) const {
    QTextLayout layout;
    return int(std::ceil(layOut(layout, width)));
}

void LinkLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    laidOut.draw(&painter, origin());
    if (hasFocus() && length > 0) {
        // The link's words, boxed, show where Return goes.
        QRect box = characterRect(start);
        for (int at = start + 1; at < start + length; ++at)
            box |= characterRect(at);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(box.adjusted(-2, 0, 1, -1));
    }
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (length > 0 && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        emit linkTapped();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    const int index = characterIndexAt(event->position().toPoint());
    if (length > 0 && index >= start && index < start + length) emit linkTapped();
}

void LinkLabel::resizeEvent(QResizeEvent*) {
    layOut(laidOut, width());
}

void LinkLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        layOut(laidOut, width());
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
