#pragma once

#include <QAbstractButton>
#include <QColor>

// An on/off switch: a checkable button drawn as a rounded track with a round knob, the
// track in "blueColor" when on and "buttonInactiveColor" when off. A click or the space
// bar toggles it. Main thread only.
class Switch final : public QAbstractButton {
    Q_OBJECT

public:
    explicit Switch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {51, 31}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
