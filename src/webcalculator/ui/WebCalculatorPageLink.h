#pragma once

#include <QObject>
#include <QString>

class PageChannel;

// The app's end of the web calculator's page, wherever the page runs (its own process in the
// app): the channel to it, and word when it goes without the app asking. Main thread only.
class WebCalculatorPageLink : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual PageChannel& channel() = 0;

signals:
    // The page has gone without being asked: `failed` when it crashed, was killed, ended in
    // error or could not start (`why` says which), not when its user closed its window.
    void ended(bool failed, const QString& why);
};
