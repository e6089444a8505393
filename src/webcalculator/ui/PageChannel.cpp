#include "webcalculator/ui/PageChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

#include "platform/Log.h"

std::optional<std::pair<int, int>> PageChannel::socketPair() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        Log::write(std::string("Cannot make the web calculator's channel: ") +
                   std::strerror(errno));
        return std::nullopt;
    }
    return std::pair(ends[0], ends[1]);
}

PageChannel::PageChannel(int descriptor, QObject* parent)
    : QObject(parent),
      descriptor(descriptor),
      reading(new QSocketNotifier(descriptor, QSocketNotifier::Read, this)),
      writing(new QSocketNotifier(descriptor, QSocketNotifier::Write, this)) {
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    writing->setEnabled(false);
    connect(reading, &QSocketNotifier::activated, this, &PageChannel::readAvailable);
    connect(writing, &QSocketNotifier::activated, this, &PageChannel::writeQueued);
}

PageChannel::~PageChannel() {
    close();
}

void PageChannel::send(const PageMessage& message) {
    if (!isOpen()) return;
    output += message.line();
    writeQueued();
}

void PageChannel::flush() {
    while (isOpen() && !output.empty()) {
        pollfd ready{descriptor, POLLOUT, 0};
        if (::poll(&ready, 1, -1) < 0 && errno != EINTR) return closeBroken(std::strerror(errno));
        writeQueued();
    }
}

void PageChannel::close() {
    if (!isOpen()) return;
    reading->setEnabled(false);
    writing->setEnabled(false);
    ::close(descriptor);
    descriptor = -1;
    output.clear();
}

void PageChannel::writeQueued() {
    while (isOpen() && !output.empty()) {
        // MSG_NOSIGNAL: an end that has gone is a closed channel, not a SIGPIPE.
        const ssize_t sent = ::send(descriptor, output.data(), output.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            return closeBroken(std::strerror(errno));
        }
        output.erase(0, static_cast<std::size_t>(sent));
    }
    if (isOpen()) writing->setEnabled(!output.empty());
}

void PageChannel::readAvailable() {
    char buffer[16384];
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got < 0) {
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return;
        return closeBroken(std::strerror(errno));
    }
    if (got == 0) return closeBroken("");
    input.append(buffer, static_cast<std::size_t>(got));
    // A receiver may end this channel (and the screen that holds it) in its slot.
    const QPointer<PageChannel> self = this;
    std::size_t start = 0;
    for (auto end = input.find('\n'); end != std::string::npos; end = input.find('\n', start)) {
        const std::string_view line = std::string_view(input).substr(start, end - start);
        start = end + 1;
        if (skippingLine) {
            skippingLine = false;
            continue;
        }
        auto message = PageMessage::fromLine(line);
        if (!message) {
            Log::write("The web calculator's channel dropped a line: " + message.error());
            continue;
        }
        emit received(*message);
        if (!self || !isOpen()) return;
    }
    input.erase(0, start);
    // The rest of a line too long to be a message is not kept, up to its end.
    if (input.size() > PageMessage::maximumLine) {
        if (!skippingLine)
            Log::write("The web calculator's channel dropped a line: it is too long");
        skippingLine = true;
        input.clear();
    }
}

void PageChannel::closeBroken(const std::string& why) {
    if (!why.empty()) Log::write("The web calculator's channel broke: " + why);
    close();
    emit closed();
}
