#pragma once
// The developer quick race: once the boot has completed, loads one track scene, runs one race on it
// (three bots, or none in practice) and prints the final race order with places after the
// missed-joker penalty, times, joker lane and respawns per car, and the reward.
// With autodrive the autopilot drives the player's car.
#include <memory>
#include <string>
#include <vector>

namespace Quarnvane::App {

class QuickRace {
public:
    struct Options {
        std::string sceneName;
        bool autodrive = false;
        bool practice = false;
        // Simulated seconds after which the race is given up (0: no limit).
        double timeLimitSeconds = 1200.0;
    };

    explicit QuickRace(Options options);
    ~QuickRace();

    // Called once the boot has completed: starts loading the track.
    void Start();
    // Called every frame after the runtime stepped.
    void Tick();
    bool done() const;
    // 0 after a race that ended with its result, else non-zero; the error says why.
    int exitCode() const;
    const std::string& error() const;
    // The printed summary (also written to the log).
    const std::vector<std::string>& summary() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace Quarnvane::App
