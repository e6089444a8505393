#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// The sensitivity panel's tornado chart as the panel sees it. The chart itself
// (TornadoChartView) comes from the charts module (ChartsModule) with Qt Charts; this base
// alone is the hidden area left when that module cannot be loaded (the table beside it still
// says everything). Main thread only.
class TornadoAreaView : public QWidget {
    Q_OBJECT

public:
    // One input's bar: the saving per procedure with it 25 % lower and 25 % higher, and
    // both as the description reads them.
    struct Bar {
        QString label;
        double lower = 0;
        double higher = 0;
        QString lowerText;
        QString higherText;
    };

    // A value of the change axis as the app's language writes it.
    using ValueText = std::function<QString(double)>;

    explicit TornadoAreaView(QWidget* parent = nullptr);

    // `bars` widest first, `base` the saving with nothing moved; the titles in the
    // language in use, the axis' values written by `valueText`. No bars: the chart is hidden.
    virtual void showTornado(const QString& /*title*/, const QString& /*axisTitle*/,
                             double /*base*/, const QList<Bar>& /*bars*/,
                             const ValueText& /*valueText*/) {}
    // The bars' labels from the top down, as drawn; none in this base.
    virtual QStringList barLabels() const { return {}; }
};
