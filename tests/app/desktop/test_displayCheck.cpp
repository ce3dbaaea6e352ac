// SPDX-License-Identifier: MIT
// The display check: display names read like the toolkit reads them, and only an X display
// that answers counts. No toolkit here: the check runs before it is loaded.
#include "app/desktop/displayCheck.h"
#include "arguments.h"
#include "fakeXServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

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
    const int unused = unusedDisplayNumber();
    ASSERT_GE(unused, 0);
    const std::string dead = ":" + std::to_string(unused);
    FakeXServer silent(FakeXServer::Behaviour::Silent);
    FakeXServer replying(FakeXServer::Behaviour::Replies);
    ASSERT_TRUE(silent.valid() && replying.valid());

    struct Case {
        const char* name;
        DisplayEnvironment environment;
        std::vector<std::string> arguments;
        DisplayState expected;
    };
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
        Arguments argv(c.arguments);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(checkDisplay(c.environment, argv.count(), argv.vector()), c.expected);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)); // not a hang
    }
}

} // namespace
