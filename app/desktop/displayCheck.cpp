// SPDX-License-Identifier: MIT
// Tests the display the way the toolkit would reach it: the local X socket (abstract, then in
// the file system) or TCP port 6000 + n, then one X connection setup request. Any complete
// reply, even a refusal, means a server is there; silence, a reply cut short or a closed
// connection means nobody is.
#include "app/desktop/displayCheck.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a server behind a slow link, short enough that a dead one is no wait.
constexpr std::chrono::milliseconds answerTime(800);

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

int millisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

bool waitFor(int socket, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{socket, events, 0};
        const int ready = ::poll(&entry, 1, millisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0 && (entry.revents & events) != 0;
    }
}

class Socket {
  public:
    explicit Socket(int descriptor) : descriptor_(descriptor) {}
    ~Socket() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int get() const { return descriptor_; }

  private:
    int descriptor_;
};

bool connectWithin(int socket, const sockaddr* address, socklen_t length,
                   Clock::time_point deadline) {
    if (::connect(socket, address, length) == 0)
        return true;
    if (errno != EINPROGRESS && errno != EAGAIN && errno != EINTR)
        return false;
    if (!waitFor(socket, POLLOUT, deadline))
        return false;
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// Sends the setup request of protocol 11.0 without authorisation and reads the whole reply: a
// header of 8 bytes whose last two give the length of the rest in 4-byte units. Only a server
// that completes its reply in time counts; one that sends a byte and stops would hang the
// toolkit later.
bool serverReplies(int socket, Clock::time_point deadline) {
    const unsigned char request[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::size_t sent = 0;
    while (sent < sizeof request) {
        if (!waitFor(socket, POLLOUT, deadline))
            return false;
        const ssize_t n = ::send(socket, request + sent, sizeof request - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    unsigned char header[8];
    std::size_t received = 0;
    std::size_t total = sizeof header;
    while (received < total) {
        if (!waitFor(socket, POLLIN, deadline))
            return false;
        unsigned char buffer[4096];
        unsigned char* target = received < sizeof header ? header + received : buffer;
        const std::size_t room = received < sizeof header
                                     ? sizeof header - received
                                     : std::min(sizeof buffer, total - received);
        const ssize_t n = ::recv(socket, target, room, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        const bool hadHeader = received >= sizeof header;
        received += std::size_t(n);
        if (!hadHeader && received >= sizeof header) // little-endian, as the request asked
            total += 4 * (std::size_t(header[6]) | std::size_t(header[7]) << 8);
    }
    return true;
}

bool answersAt(int family, const sockaddr* address, socklen_t length, Clock::time_point deadline) {
    const Socket socket(::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    return socket.get() >= 0 && connectWithin(socket.get(), address, length, deadline) &&
           serverReplies(socket.get(), deadline);
}

// An abstract name is given with a leading '\0', which is part of the name.
bool answersAtLocal(const std::string& name, Clock::time_point deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.data(), name.size());
    const socklen_t length =
        socklen_t(offsetof(sockaddr_un, sun_path) + name.size() + (name[0] == '\0' ? 0 : 1));
    return answersAt(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, deadline);
}

bool answersAtTcp(const std::string& host, int port, Clock::time_point deadline) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    bool answers = false;
    for (const addrinfo* entry = found; entry && !answers; entry = entry->ai_next)
        answers = answersAt(entry->ai_family, entry->ai_addr, entry->ai_addrlen, deadline);
    ::freeaddrinfo(found);
    return answers;
}

// The first entry of a platform list such as "wayland;xcb", without its options ("xcb:x=y").
std::string firstPlatform(const std::string& platform) {
    return platform.substr(0, platform.find_first_of(";:"));
}

} // namespace

DisplayEnvironment processDisplayEnvironment() {
    return {environmentValue("DISPLAY"), environmentValue("WAYLAND_DISPLAY"),
            environmentValue("QT_QPA_PLATFORM")};
}

XDisplayAddress parseXDisplay(const std::string& name) {
    XDisplayAddress address;
    const std::size_t colon = name.rfind(':');
    if (colon == std::string::npos)
        return address;
    std::string host = name.substr(0, colon);
    std::string protocol;
    const std::size_t slash = host.find('/');
    if (slash != std::string::npos && host[0] != '/') {
        protocol = host.substr(0, slash);
        host = host.substr(slash + 1);
    }
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2); // an IPv6 address
    if (protocol == "unix" || host == "unix")
        host.clear();
    else if (protocol == "tcp" && host.empty())
        host = "localhost";
    else if (!protocol.empty() && protocol != "tcp")
        return address;
    const std::string rest = name.substr(colon + 1);
    const std::size_t digits = rest.find_first_not_of("0123456789");
    const std::string number = rest.substr(0, digits);
    if (number.empty() || number.size() > 5 ||
        (digits != std::string::npos && (rest[digits] != '.' || digits + 1 == rest.size())))
        return address;
    address.number = std::atoi(number.c_str());
    if (address.number > 59535) // the TCP port would not exist
        return address;
    address.host = host;
    address.valid = true;
    return address;
}

bool xDisplayAnswers(const XDisplayAddress& address) {
    if (!address.valid)
        return false;
    const Clock::time_point deadline = Clock::now() + answerTime;
    if (!address.host.empty() && address.host[0] == '/')
        return answersAtLocal(address.host, deadline);
    if (!address.host.empty())
        return answersAtTcp(address.host, 6000 + address.number, deadline);
    const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(address.number);
    return answersAtLocal(std::string(1, '\0') + socketPath, deadline) ||
           answersAtLocal(socketPath, deadline);
}

DisplayState checkDisplay(DisplayEnvironment environment, int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        std::string option = argv[i];
        if (option.compare(0, 2, "--") == 0)
            option.erase(0, 1);
        if (option == "-platform")
            environment.platform = argv[++i];
        else if (option == "-display")
            environment.display = argv[++i];
    }
    if (!environment.platform.empty()) {
        // Only the X11 plugin can be tested; any other platform is the user's to choose.
        if (firstPlatform(environment.platform) != "xcb")
            return DisplayState::Usable;
    } else if (!environment.waylandDisplay.empty()) {
        return DisplayState::Usable;
    }
    if (environment.display.empty())
        return DisplayState::Missing;
    return xDisplayAnswers(parseXDisplay(environment.display)) ? DisplayState::Usable
                                                               : DisplayState::NotAnswering;
}
