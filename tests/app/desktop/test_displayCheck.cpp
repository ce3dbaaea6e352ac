// SPDX-License-Identifier: MIT
// The display check: display names read like the toolkit reads them, and only an X display
// that answers counts. No toolkit here: the check runs before it is loaded.
#include "app/desktop/displayCheck.h"
#include "arguments.h"
#include "fakeXServer.h"
#include "testFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Runs parseXDisplay on a table of names and compares host and number only for the accepted ones,
// so nothing is claimed about what a rejected name leaves in the address. An empty host stands for
// the local machine: "unix:3" and "unix/:4" give it, while "tcp/:2" has to give "localhost".
TEST(DisplayCheck, DisplayNamesAreReadLikeTheToolkitDoes) {
    struct Case {
        const char* name;
        bool valid;
        const char* host;
        int number;
    };
    const Case cases[] = {
        {":0", true, "", 0},
        {":12.0", true, "", 12},
        {"unix:3", true, "", 3},
        {"unix/:4", true, "", 4},
        {"localhost:10.0", true, "localhost", 10},
        {"tcp/localhost:2", true, "localhost", 2},
        {"tcp/:2", true, "localhost", 2},
        {"[::1]:1", true, "::1", 1},
        {"/tmp/launch-x/org.x:0", true, "/tmp/launch-x/org.x", 0},
        {"", false, "", 0},
        {"0", false, "", 0},
        {":", false, "", 0},
        {":x", false, "", 0},
        {":1.", false, "", 0},
        {":1x", false, "", 0},
        {":99999", false, "", 0},
        {"decnet/host:0", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XDisplayAddress address = parseXDisplay(c.name);
        EXPECT_EQ(address.valid, c.valid);
        if (c.valid) {
            EXPECT_EQ(address.host, c.host);
            EXPECT_EQ(address.number, c.number);
        }
    }
}

TEST(DisplayCheck, OnlyAnXDisplayThatAnswersIsUsable) {
    // A negative number means that no free display was found; the assertion stops the test before
    // it becomes a name such as ":-1".
    const int unused = unusedDisplayNumber();
    ASSERT_GE(unused, 0);
    // For an unused number 57 this is ":57", and the TCP case turns it into "localhost:57" by
    // putting the host in front.
    const std::string dead = ":" + std::to_string(unused);
    FakeXServer silent(FakeXServer::Behaviour::Silent);
    FakeXServer replying(FakeXServer::Behaviour::Replies);
    ASSERT_TRUE(silent.valid() && replying.valid());

    struct Case {
        const char* name;
        // Filled by position: the X display, the Wayland display, then the platform name.
        DisplayEnvironment environment;
        std::vector<std::string> arguments;
        DisplayState expected;
    };
    // The rows fix an order of precedence: a platform option beats the platform variable, which
    // beats a Wayland display, which beats the X display. With a dead X display and "wayland-0"
    // the result is Usable, but adding "xcb" makes the dead display count again and gives
    // NotAnswering.
    const Case cases[] = {
        {"nothing set", {}, {}, DisplayState::Missing},
        {"nobody listens", {dead, "", ""}, {}, DisplayState::NotAnswering},
        {"nobody on TCP", {"localhost" + dead, "", ""}, {}, DisplayState::NotAnswering},
        {"a silent server", {silent.display(), "", ""}, {}, DisplayState::NotAnswering},
        {"a server that replies", {replying.display(), "", ""}, {}, DisplayState::Usable},
        {"not a display name", {"nonsense", "", ""}, {}, DisplayState::NotAnswering},
        {"Wayland is the user's", {dead, "wayland-0", ""}, {}, DisplayState::Usable},
        {"a platform of the user's", {dead, "", "offscreen"}, {}, DisplayState::Usable},
        {"X11 chosen by the user", {dead, "wayland-0", "xcb"}, {}, DisplayState::NotAnswering},
        {"X11 without a display", {"", "", "xcb"}, {}, DisplayState::Missing},
        {"the option outranks", {dead, "", "xcb"}, {"-platform", "minimal"}, DisplayState::Usable},
        {"in either spelling", {"", "", ""}, {"--platform", "xcb"}, DisplayState::Missing},
        {"-display outranks", {"", "", ""}, {"-display", dead, "a.f"}, DisplayState::NotAnswering},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must stay alive through the call, which gets its count and vector from this object.
        Arguments argv(c.arguments);
        // The steady clock keeps a change of the system time from distorting the measured wait.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(checkDisplay(c.environment, argv.count(), argv.vector()), c.expected);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)); // not a hang
    }
}

} // namespace

// A server on a socket in the file system that answers the setup request with the given bytes
// and then keeps the connection open, as a fake server that answered one byte did.
namespace {

// Listens on a socket in the folder, answers one connection's request with reply and keeps the
// connection open until the client closes it.
class PartialXServer {
  public:
    // The socket is bound and listening before the thread starts, so a client may connect as soon
    // as the constructor returns, even if accept has not been reached yet.
    PartialXServer(const std::string& path, std::string reply) : reply_(std::move(reply)) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than the array holds; the zeroed address supplies the
        // terminating null.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // If either call fails the thread is still started, but accept then fails at once and
        // serve returns, so the destructor can join it.
        bound_ =
            ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(listener_, 1) == 0;
        thread_ = std::thread([this] { serve(); });
    }
    // Joins before closing, because the thread uses the listener. The join waits for a client to
    // connect and leave, so a bound server needs one client before it is destroyed.
    ~PartialXServer() {
        thread_.join();
        ::close(listener_);
    }
    bool bound() const { return bound_; }

  private:
    void serve() {
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0)
            return;
        char request[12];
        std::size_t got = 0;
        // A stream may deliver the request in pieces, so the bytes are added up until twelve have
        // come. A client that closes early ends the loop, and MSG_NOSIGNAL below keeps the reply
        // to it from raising a signal that would end the test program.
        while (got < sizeof request) {
            const ssize_t n = ::recv(connection, request + got, sizeof request - got, 0);
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        ::send(connection, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        char rest;
        // Blocks until the client closes. After a short reply the client therefore sees silence
        // and not an end of file, so it has to give up by itself.
        while (::recv(connection, &rest, 1, 0) > 0) {
        }
        ::close(connection);
    }
    std::string reply_;
    int listener_ = -1;
    bool bound_ = false;
    std::thread thread_;
};

// Builds the eight leading bytes of a reply, with the length in the last two, low byte first. The
// length counts units of four bytes: 3 announces 12 more. The braces make a string of exactly
// eight characters, zeros included.
std::string header(unsigned char status, unsigned extraUnits) {
    return std::string{char(status), 0, 11, 0, 0, 0, char(extraUnits & 255), char(extraUnits >> 8)};
}

} // namespace

// A refusal counts as an answer too, since a server sent it. What matters is completeness:
// header(1, 3) followed by 12 bytes is whole, followed by 8 it is four short.
TEST(DisplayCheck, OnlyACompleteSetupReplyCountsAsADisplay) {
    const struct {
        const char* name;
        std::string reply;
        bool answers;
    } cases[] = {
        {"refusal without reason", header(0, 0), true},
        {"success with its data", header(1, 3) + std::string(12, 'x'), true},
        {"one byte", std::string(1, '\1'), false},
        {"header without the data it announces", header(1, 3) + std::string(8, 'x'), false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        TemporaryFolder dir;
        ASSERT_TRUE(dir.valid());
        const std::string socketPath = dir.file("X0");
        // Declared after the folder and so destroyed before it: the thread has ended before the
        // folder goes.
        PartialXServer server(socketPath, entry.reply);
        ASSERT_TRUE(server.bound());
        // Filled by hand so that the probe is tested without the name parser; the host is the path
        // of the socket itself.
        XDisplayAddress address;
        address.host = socketPath;
        address.number = 0;
        address.valid = true;
        // The probe also has to close its connection, or the server's destructor would wait
        // forever.
        EXPECT_EQ(xDisplayAnswers(address), entry.answers);
    }
}
