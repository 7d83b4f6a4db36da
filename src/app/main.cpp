// quarnvane: the game program. Headless runs step the game loop on the virtual clock.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/io/BackgroundWriter.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Quarnvane::App::ParseResult parsed = Quarnvane::App::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "quarnvane: %s\nRun 'quarnvane --help' for the options.\n",
                     parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(Quarnvane::App::UsageText().c_str(), stdout);
        return 0;
    }
    const int code = Quarnvane::App::RunGame(parsed.options);
    // Saves made while the game was torn down.
    Engine::BackgroundWriter::Flush();
    return code;
}
