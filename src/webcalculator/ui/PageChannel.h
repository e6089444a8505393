#pragma once

#include <QObject>
#include <optional>
#include <string>
#include <utility>

#include "webcalculator/PageMessage.h"

class QSocketNotifier;

// One end of the local socket between the app and the web calculator's page process: sends
// PageMessages in order and hears the other end's, a line each. What arrives is the other
// process's word: a line that is no message, or longer than PageMessage::maximumLine, is
// logged and dropped.
//
// Main thread only; `received` and `closed` are emitted from the event loop, and a receiver
// may delete the channel in its slot.
class PageChannel final : public QObject {
    Q_OBJECT

public:
    // Both ends of a fresh connected socket, each closed on exec; nothing (logged) when the
    // system has none to give.
    static std::optional<std::pair<int, int>> socketPair();

    // Takes `descriptor`, one end of a connected stream socket, and closes it with the
    // channel.
    explicit PageChannel(int descriptor, QObject* parent = nullptr);
    ~PageChannel() override;

    // Queued and written as the socket takes it; dropped once the channel is closed.
    void send(const PageMessage& message);
    // Writes what is still queued, waiting for the socket as long as it takes the rest.
    void flush();
    bool isOpen() const { return descriptor >= 0; }
    // Closes this end; `closed` is not emitted for it.
    void close();

signals:
    void received(const PageMessage& message);
    // The other end has gone, or the socket failed; once.
    void closed();

private:
    void readAvailable();
    void writeQueued();
    void closeBroken(const std::string& why);

    int descriptor;
    QSocketNotifier* reading;
    QSocketNotifier* writing;
    std::string input;
    bool skippingLine = false;
    std::string output;
};
