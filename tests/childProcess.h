// SPDX-License-Identifier: MIT
// A program started as a child process without the toolkit, for the suites that signal it.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

class ChildProcess {
  public:
    // Starts program (looked up in PATH when it has no slash) with the arguments, in the working
    // directory and environment of the test, with its standard streams.
    ChildProcess(const std::string& program, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), program);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
    }
    ~ChildProcess() {
        if (running()) {
            ::kill(pid_, SIGKILL);
            waitForEnd();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    bool running() const { return started() && !ended_; }
    bool signal(int number) const { return started() && ::kill(pid_, number) == 0; }
    // Waits for the end; false when the process could not be waited for.
    bool waitForEnd() {
        if (!running())
            return ended_;
        int status = 0;
        if (::waitpid(pid_, &status, 0) != pid_)
            return false;
        ended_ = true;
        status_ = status;
        return true;
    }
    // After the end: the exit status, or -1 when a signal ended it.
    int exitCode() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
    // After the end: the signal that ended it, or 0 when it exited.
    int endingSignal() const { return WIFSIGNALED(status_) ? WTERMSIG(status_) : 0; }

  private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};
