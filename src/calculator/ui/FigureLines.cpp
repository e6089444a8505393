#include "calculator/ui/FigureLines.h"

#include <QLabel>
#include <QVBoxLayout>

#include "calculator/ui/CalculatorStyle.h"

void FigureLines::show(QWidget& area, const std::vector<std::string>& lines) {
    auto* layout = static_cast<QVBoxLayout*>(area.layout());
    const QList<QLabel*> shown = area.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (size_t line = 0; line < lines.size(); ++line) {
        QLabel* label = line < size_t(shown.size()) ? shown[int(line)] : nullptr;
        if (!label) {
            label = CalculatorStyle::caption(&area);
            layout->addWidget(label);
        }
        CalculatorStyle::setFigureText(*label, lines[line]);
        label->show();
    }
    for (qsizetype extra = qsizetype(lines.size()); extra < shown.size(); ++extra)
        shown[extra]->hide();
}

QStringList FigureLines::of(const QWidget& area) {
    QStringList lines;
    for (const QLabel* label : area.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->isHidden()) lines << label->text();
    }
    return lines;
}

void FigureLines::showRefusals(QLabel& label, const std::map<const QLineEdit*, QString>& refusals) {
    QStringList lines;
    for (const auto& [field, line] : refusals)
        lines << line;
    label.setText(lines.join('\n'));
    label.setVisible(!lines.isEmpty());
}
