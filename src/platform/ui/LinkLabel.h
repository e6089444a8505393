#pragma once

#include <QTextLayout>
#include <QWidget>

// A centred, wrapping text with one underlined run: the first occurrence of the link words
// in it, or none when they do not occur. A single tap reports linkTapped when the
// character under the touch lies inside that run; a tap elsewhere is ignored. Tab reaches
// it, and Return or Space then reports linkTapped; a screen reader reads the whole text.
// Main thread only.
class LinkLabel final : public QWidget {
    Q_OBJECT

public:
    explicit LinkLabel(QWidget* parent = nullptr);

    void setText(const QString& text, const QString& link);
    const QString& text() const { return content; }
    // The underlined run as [start, start + length), length 0 when nothing is underlined.
    int linkStart() const { return start; }
    int linkLength() const { return length; }

    // The index of the character drawn at `point`, or -1 when no character is there.
    int characterIndexAt(QPoint point) const;
    // Where the character is drawn; empty for an index outside the text.
    QRect characterRect(int index) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void linkTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Lays the text out in `width`; returns the height it takes.
    qreal layOut(QTextLayout& layout, qreal width) const;
    QPointF origin() const;

    QString content;
    int start = 0;
    int length = 0;
    QTextLayout laidOut;
};
