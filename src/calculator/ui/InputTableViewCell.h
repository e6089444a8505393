#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;

// One input row of the price form: the row's heading above its amount field. The field's
// tag is the row's input index; the cell reports the end of an edit with that tag. The
// currency is in the form's title, not on each row: some rows are counts (MTR), not
// amounts. Main thread only.
class InputTableViewCell final : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* reuseIdentifier = "InputTableViewCell";

    explicit InputTableViewCell(QWidget* parent = nullptr);

    QLabel* headingLabel;
    QLineEdit* inputTextField;
    // Why the field's text was not taken, under it; hidden while it was.
    QLabel* refusalLabel;

    // `value` replaces the field's text only when it differs and the field is not being
    // edited, so a redraw never takes what the user is typing. With a `refusal` the field
    // is marked and the reason shown under it.
    void configure(int tag, const QString& heading, const QString& value, bool editable,
                   const std::optional<QString>& refusal = std::nullopt);
    int tag() const;

signals:
    // Return was pressed or the field lost the focus after a change.
    void textFieldDidEndEditing(InputTableViewCell* cell);
    void textFieldShouldReturn(InputTableViewCell* cell);
};
