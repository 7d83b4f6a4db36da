#pragma once
// The source of time for the game loop. Game code never reads the wall clock directly:
// it asks the engine's clock, which is real in a window and virtual in headless runs and tests.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace Engine {

// The device's UTC time now, as microseconds since 1970; for clocks and for the program that sets
// one up, never for game code.
inline std::int64_t SystemUtcUnixMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds since the clock was created; unaffected by pauses and device clock changes.
    virtual double Now() const = 0;
    // Device UTC time as microseconds since 1970-01-01.
    virtual std::int64_t UtcUnixMicros() const = 0;
    // Virtual clocks advance when the loop asks; real clocks ignore it.
    virtual void Advance(double /*seconds*/) {}
    virtual bool IsVirtual() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    std::int64_t UtcUnixMicros() const override { return SystemUtcUnixMicros(); }
    bool IsVirtual() const override { return false; }

private:
    std::chrono::steady_clock::time_point start_;
};

// Advances only when told to, so headless runs are fast and repeatable. The loop advances it on the
// main thread; other threads (the in-process services) may read it at any time.
class VirtualClock final : public Clock {
public:
    // Default device time: 2026-01-01T00:00:00Z, so tests that build their own engine repeat; the
    // headless program starts it at the current time unless told otherwise.
    explicit VirtualClock(std::int64_t startUtcUnixMicros = 1767225600LL * 1000000LL)
        : startUtc_(startUtcUnixMicros) {}
    double Now() const override { return now_.load(std::memory_order_relaxed); }
    std::int64_t UtcUnixMicros() const override {
        return startUtc_ + static_cast<std::int64_t>(Now() * 1e6) +
               utcOffsetMicros_.load(std::memory_order_relaxed);
    }
    void Advance(double seconds) override {
        if (seconds > 0) now_.store(Now() + seconds, std::memory_order_relaxed);
    }
    bool IsVirtual() const override { return true; }
    // Moves the device clock without moving monotonic time (a player changing the phone's clock).
    void ShiftDeviceTime(std::int64_t micros) { utcOffsetMicros_ += micros; }
    void SetDeviceTime(std::int64_t utcUnixMicros) {
        utcOffsetMicros_ = utcUnixMicros - startUtc_ - static_cast<std::int64_t>(Now() * 1e6);
    }

private:
    std::atomic<double> now_{0.0};
    std::int64_t startUtc_;
    std::atomic<std::int64_t> utcOffsetMicros_{0};
};

}  // namespace Engine
