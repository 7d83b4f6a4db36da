// Plays the real game offscreen at 540x960 on the virtual clock by touching its real buttons, along
// roads that start from save folders: a first start (an empty folder) and a returning player (the
// veteran's fixture). Each road runs the whole game in a process of its own; its log, a picture of
// every step and the pass or the fault go to the output folder. A road fails when a button it needs
// is missing, hidden, covered or not interactable, when a press does not do what the button says,
// when the log's screen changes are not in the road's order, or when a saved record lacks what the
// road must have saved.
//
//     play_walk OUTDIR [--road new-player|veteran] [--until N] [--save-dir DIR]
//
// Without --road every road runs. --until N plays the first N steps only. --save-dir plays one road
// on DIR (empty or missing: a first start) and leaves the records there; without it each road
// starts from a copy of its fixture in a temporary folder. Without an offscreen OpenGL context it
// says so and exits 0.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Roads.h"
#include "Walker.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/gl/EglContext.h"

namespace fs = std::filesystem;

namespace {

struct Args {
    fs::path outDir;
    std::vector<std::string> roads;
    std::size_t until = static_cast<std::size_t>(-1);
    fs::path saveDir;
};

bool Parse(int argc, char** argv, Args& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--road" && hasValue) {
            args.roads.push_back(argv[++i]);
        } else if (a == "--until" && hasValue) {
            args.until = std::strtoul(argv[++i], nullptr, 10);
        } else if (a == "--save-dir" && hasValue) {
            args.saveDir = argv[++i];
        } else if (a.rfind("--", 0) != 0 && args.outDir.empty()) {
            args.outDir = a;
        } else {
            return false;
        }
    }
    return !args.outDir.empty();
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The saved records the road must have written; each missing one is a line of the fault.
std::string CheckRecords(const PlayWalk::Road& road, std::size_t passed, const fs::path& save) {
    std::string fault;
    for (const PlayWalk::RecordCheck& check : road.records) {
        if (check.afterStep > passed) continue;
        if (ReadFile(save / check.file).find(check.text) == std::string::npos)
            fault += "the saved " + check.file + " lacks " + check.text + "\n";
    }
    return fault;
}

// The road's screens must appear in the log in its order (other screens may come between).
std::string CheckOrder(const PlayWalk::Road& road, std::size_t passed,
                       const std::vector<PlayWalk::MenuScreen>& seen) {
    const std::vector<PlayWalk::MenuScreen> order = PlayWalk::ScreenOrder(road, passed);
    std::size_t next = 0;
    for (PlayWalk::MenuScreen screen : seen)
        if (next < order.size() && screen == order[next]) ++next;
    if (next == order.size()) return "";
    std::string log;
    for (PlayWalk::MenuScreen screen : seen) log += std::string(Engine::EnumName(screen)) + " ";
    return "the log's screen changes (" + log + ") miss " + std::string(Engine::EnumName(order[next])) +
           " in the road's order\n";
}

// One road in this process: the game runs, then the log's screens and the saved records are checked.
int PlayRoad(const PlayWalk::Road& road, const Args& args, const fs::path& save) {
    const fs::path out = args.outDir / road.name;
    fs::create_directories(out);
    Quarnvane::App::Options options;
    options.offscreen = true;
    options.windowWidth = 540;
    options.windowHeight = 960;
    options.saveDir = save.string();
    options.seed = 1;
    options.startTimeUtcMicros = 1767225600LL * 1000000LL;  // 2026-01-01T00:00:00Z, so runs repeat
    PlayWalk::Walker walker(road, out, args.until);
    const int code = Quarnvane::App::RunGame(options, &walker);
    const std::size_t passed = walker.finished() ? std::min(args.until, road.steps.size()) : 0;
    std::string fault = walker.failure().empty() ? "" : walker.failure() + "\n";
    if (fault.empty() && !walker.finished()) fault = "the game ended before the road did\n";
    if (code != 0) fault += "the game exited with " + std::to_string(code) + "\n";
    fault += CheckOrder(road, passed, walker.screens());
    fault += CheckRecords(road, passed, save);
    std::ofstream(out / "result.txt")
        << (fault.empty() ? "the " + road.name + " road passed (" +
                                std::to_string(std::min(args.until, road.steps.size())) + " of " +
                                std::to_string(road.steps.size()) + " steps)\n"
                          : "the " + road.name + " road failed:\n" + fault);
    return fault.empty() ? 0 : 1;
}

constexpr int kNoContext = 77;

// A road in a child process, so that each starts the game afresh.
int PlayInChild(const PlayWalk::Road& road, const Args& args, const fs::path& save) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("play_walk: fork");
        return 1;
    }
    const fs::path out = args.outDir / road.name;
    if (child == 0) {
        // The game prints its log; the walk keeps it in the road's folder (play_walk.log holds it
        // too, with the walk's steps).
        fs::create_directories(out);
        if (!std::freopen((out / "stdout.txt").c_str(), "w", stdout)) std::_Exit(1);
        std::string error;
        if (!Engine::EglContext::Create(error)) {
            std::ofstream(out / "result.txt") << "no offscreen OpenGL context (" << error << ")\n";
            std::_Exit(kNoContext);
        }
        const int code = PlayRoad(road, args, save);
        std::fflush(stdout);
        std::_Exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    const std::string result = ReadFile(out / "result.txt");
    if (code == kNoContext) {
        std::printf("play_walk: %s: %snothing played\n", road.name.c_str(), result.c_str());
        return 0;
    }
    if (result.empty())
        std::fprintf(stderr, "play_walk: the %s road stopped without a result (status %d); see %s\n",
                     road.name.c_str(), status, (out / "stdout.txt").c_str());
    else
        std::fprintf(code == 0 ? stdout : stderr, "play_walk: %s", result.c_str());
    return code == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!Parse(argc, argv, args)) {
        std::fprintf(stderr,
                     "usage: play_walk OUTDIR [--road new-player|veteran] [--until N] [--save-dir DIR]\n");
        return 2;
    }
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    fs::create_directories(args.outDir);
    if (!args.saveDir.empty()) {
        // One road on the given folder: a first start when it holds no profile.
        std::string name = args.roads.empty() ? "" : args.roads.front();
        if (name.empty()) name = fs::exists(args.saveDir / "ProfileData.json") ? "veteran" : "new-player";
        PlayWalk::Road road;
        if (!PlayWalk::RoadNamed(name, road)) {
            std::fprintf(stderr, "play_walk: no road named '%s'\n", name.c_str());
            return 2;
        }
        fs::create_directories(args.saveDir);
        return PlayInChild(road, args, args.saveDir);
    }
    const std::vector<std::string> names = args.roads.empty() ? PlayWalk::RoadNames() : args.roads;
    int failures = 0;
    for (const std::string& name : names) {
        PlayWalk::Road road;
        if (!PlayWalk::RoadNamed(name, road)) {
            std::fprintf(stderr, "play_walk: no road named '%s'\n", name.c_str());
            return 2;
        }
        // Each road from a fresh copy of its fixture (the new player's is empty).
        const fs::path save =
            fs::temp_directory_path() / ("play_walk_" + name + "_" + std::to_string(getpid()));
        fs::remove_all(save);
        fs::create_directories(save);
        if (name == "veteran") fs::copy(fs::path(QV_PLAY_WALK_FIXTURES) / "veteran", save);
        failures += PlayInChild(road, args, save);
        fs::remove_all(save);
    }
    return failures == 0 ? 0 : 1;
}
