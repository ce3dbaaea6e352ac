// SPDX-License-Identifier: MIT
// A budget of input bytes held in memory at once, shared by the workers: a file waits until its
// bytes fit beside those already in flight, in the order the files asked. A file larger than
// the whole budget runs once nothing else is held, so every file gets its turn.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

class InputBudget {
  public:
    explicit InputBudget(std::uint64_t total);
    InputBudget(const InputBudget&) = delete;
    InputBudget& operator=(const InputBudget&) = delete;

    // A share of the budget, given back when it goes.
    class Share {
      public:
        Share() = default;
        ~Share() { release(); }
        Share(Share&& other) noexcept : budget_(other.budget_), bytes_(other.bytes_) {
            other.budget_ = nullptr;
        }
        Share& operator=(Share&& other) noexcept;
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;
        void release();

      private:
        friend class InputBudget;
        Share(InputBudget* budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {}
        InputBudget* budget_ = nullptr;
        std::uint64_t bytes_ = 0;
    };

    // Waits for room for bytes, behind every earlier caller still waiting.
    Share take(std::uint64_t bytes);
    std::uint64_t total() const { return total_; }
    std::uint64_t inFlight() const;
    // Callers waiting for their turn.
    std::uint64_t waiting() const;

  private:
    void give(std::uint64_t bytes);

    const std::uint64_t total_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t inFlight_ = 0;
    std::uint64_t nextTicket_ = 0;
    std::uint64_t serving_ = 0;
};

// A quarter of the memory the process may use: the physical memory, or less when the address
// space, the data segment or the control group of the process is limited to less.
std::uint64_t defaultInputBudget();
