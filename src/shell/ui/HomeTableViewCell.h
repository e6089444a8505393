#pragma once

#include <QWidget>

class QLabel;

// The home list's one row, 370 points high: the calculator card with its picture
// ("Home_Button") and three labels. Main thread only.
class HomeTableViewCell final : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 370;

    explicit HomeTableViewCell(QWidget* parent = nullptr);

    void configure(const QString& title, const QString& flexible, const QString& uretero);

    QLabel* titleLabel;
    QLabel* flexibleLabel;
    QLabel* ureteroLabel;
    QLabel* cardImageView;
};
