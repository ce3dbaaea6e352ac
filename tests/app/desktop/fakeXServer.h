// SPDX-License-Identifier: MIT
// A stand-in for an X server on a local socket, and a display number that none answers.
#pragma once

#include "app/desktop/displayCheck.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

// Whether an X server of that number has its socket in the file system.
inline bool localSocketExists(int number) {
    return ::access(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), F_OK) == 0;
}

// A local X socket under a display number that no server uses, for as long as it lives. It
// is bound in the abstract namespace, so nothing is left in the file system.
class FakeXServer {
  public:
    enum class Behaviour { Silent, Replies };
    explicit FakeXServer(Behaviour behaviour) {
        for (int number = 7300 + int(::getpid() % 500); number < 7900 && socket_ < 0; ++number) {
            if (localSocketExists(number))
                continue;
            const int candidate = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
            std::memcpy(address.sun_path + 1, name.data(), name.size());
            const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (::bind(candidate, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                ::listen(candidate, 4) == 0) {
                socket_ = candidate;
                number_ = number;
            } else {
                ::close(candidate);
            }
        }
        if (socket_ >= 0 && behaviour == Behaviour::Replies) {
            server_ = std::thread([this] {
                const int client = ::accept(socket_, nullptr, nullptr);
                if (client >= 0) {
                    char request[12];
                    std::size_t got = 0;
                    while (got < sizeof request) {
                        const ssize_t n = ::read(client, request + got, sizeof request - got);
                        if (n <= 0)
                            break;
                        got += std::size_t(n);
                    }
                    // "Failed" without a reason: a server, if an unfriendly one. The whole
                    // reply, since a server that sends less is taken for none.
                    const char refused[8] = {0, 0, 11, 0, 0, 0, 0, 0};
                    [[maybe_unused]] ssize_t n = ::write(client, refused, sizeof refused);
                    ::close(client);
                }
            });
        }
    }
    ~FakeXServer() {
        if (server_.joinable()) {
            ::shutdown(socket_, SHUT_RDWR);
            server_.join();
        }
        if (socket_ >= 0)
            ::close(socket_);
    }
    bool valid() const { return socket_ >= 0; }
    std::string display() const { return ":" + std::to_string(number_); }

  private:
    int socket_ = -1;
    int number_ = 0;
    std::thread server_;
};

// A display number under which nothing listens, locally or on TCP.
inline int unusedDisplayNumber() {
    for (int number = 6100 + int(::getpid() % 500); number < 6900; ++number) {
        if (!localSocketExists(number) &&
            !xDisplayAnswers(parseXDisplay(":" + std::to_string(number))) &&
            !xDisplayAnswers(parseXDisplay("localhost:" + std::to_string(number))))
            return number;
    }
    return -1;
}
