#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// A spinning activity indicator, hidden while stopped. Main thread only.
class ActivityIndicatorView final : public QWidget {
    Q_OBJECT

public:
    explicit ActivityIndicatorView(QWidget* parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer.isActive(); }

    void setColor(const QColor& color);
    QSize sizeHint() const override { return {37, 37}; }

signals:
    // Each start and each stop, also a repeated one, so that a spin too short to be
    // seen is still told.
    void animatingChanged(bool animating);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer;
    int step = 0;
    QColor color = Qt::gray;
};
