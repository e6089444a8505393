#pragma once

#include <QMargins>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// The boxes screens and cells are laid out in, made with their margins and spacing in one
// call. Main thread only.
class BoxLayout final {
public:
    // `owner`'s layout: a column of its parts.
    static QVBoxLayout* column(QWidget* owner, QMargins margins, int spacing);
    // A row to put into another layout.
    static QHBoxLayout* row(QMargins margins, int spacing);
};
