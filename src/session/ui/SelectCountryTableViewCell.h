#pragma once

#include <QWidget>
#include <string>

#include "platform/ui/BaseViewController.h"
#include "session/SelectCountryCellViewModel.h"

class QLabel;
class QPushButton;

// One row of the country screen: the country's name and its selection mark ("tick" or
// "oval"), on white when it can be chosen and on "disableViewBackgroundColor" when not.
// A tap on the mark reports markTapped; a tap elsewhere on the row does nothing. Its
// texts come from the screen's string table. Main thread only.
class SelectCountryTableViewCell final : public QWidget {
    Q_OBJECT

public:
    explicit SelectCountryTableViewCell(TextLookup texts, QWidget* parent = nullptr);

    void configure(const SelectCountryCellViewModel& item, const std::string& markImage);
    const std::string& markImage() const { return mark; }

    QLabel* nameLabel;
    QPushButton* markButton;

signals:
    void markTapped();

private:
    const TextLookup texts;
    std::string mark;
};
