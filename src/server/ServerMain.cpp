// quarnvane-server: the local services program on its own, for several game instances.
//   quarnvane-server --data DIR [--port N] [--host ADDR] [--cert FILE --key FILE] [--test-accounts]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "server/LocalServices.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

// Only sets the flag, since printing, locking or stopping the server is not allowed inside a
// signal handler. The loop in main does the real work.
void OnSignal(int) {
    stopRequested = 1;
}

// With an error, the text goes to standard error and the exit code is 2; with null it is the
// answer to --help, on standard output with code 0.
int Usage(const char* error) {
    if (error) std::fprintf(stderr, "quarnvane-server: %s\n", error);
    std::fprintf(error ? stderr : stdout,
                 "Usage: quarnvane-server --data DIR [options]\n"
                 "  --data DIR        folder of the accounts and the signing secret\n"
                 "  --port N          port to listen on (default 8470; 0: a free one)\n"
                 "  --host ADDR       address to listen on (default 127.0.0.1); other than loopback\n"
                 "                    needs --cert and --key (TLS)\n"
                 "  --cert FILE       TLS certificate (PEM)\n"
                 "  --key FILE        TLS private key (PEM)\n"
                 "  --test-accounts   accept staff test account ids (developer servers only)\n");
    return error ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Everything the server writes (accounts, secret, databases and their journals) is its own.
    ::umask(077);
    Platform::Server::LocalServicesOptions options;
    // A fixed port, where the options' own default of 0 would pick a free one at each run.
    options.port = 8470;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so the loop's own step then skips it: for
        // --port 9000, i goes from 0 to 1 here and to 2 in the loop. Null when the option comes
        // last.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        const std::string* v = nullptr;
        if (a == "--help") return Usage(nullptr);
        if (a == "--test-accounts") {
            options.testAccounts = true;
        } else if (a == "--data" || a == "--port" || a == "--host" || a == "--cert" || a == "--key") {
            if (!(v = value()) || v->empty()) return Usage(("option " + a + " needs a value").c_str());
            if (a == "--data") options.dataFolder = *v;
            if (a == "--host") options.host = *v;
            if (a == "--cert") options.certificateFile = *v;
            if (a == "--key") options.keyFile = *v;
            if (a == "--port") {
                char* end = nullptr;
                long port = std::strtol(v->c_str(), &end, 10);
                // A character left over refuses 80a and abc alike. A number too big for long comes
                // back as the largest long, so the range check catches it too.
                if (*end || port < 0 || port > 65535)
                    return Usage("option --port needs a number from 0 to 65535");
                options.port = static_cast<int>(port);
            }
        } else {
            return Usage(("unknown option '" + a + "'").c_str());
        }
    }
    if (options.dataFolder.empty()) return Usage("option --data is required");
    // Installed before the start, so a signal that arrives while the server is starting is
    // remembered and the wait loop ends at once.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    Platform::Server::LocalServices services(options);
    std::string error;
    if (!services.Start(&error)) {
        // Exit code 1 means the server could not start, as opposed to 2 for a wrong command line.
        std::fprintf(stderr, "quarnvane-server: %s\n", error.c_str());
        return 1;
    }
    std::printf("quarnvane-server: serving %s (data in %s)\n", services.baseUrl().c_str(),
                options.dataFolder.c_str());
    // Output to a pipe or file is held in a buffer; without this, a program waiting for the
    // address would not see the line while the server runs.
    std::fflush(stdout);
    while (!stopRequested) ::usleep(100 * 1000);
    // Stops before the last line is printed, so that line is true when it appears. The loop
    // notices the flag within about a tenth of a second.
    services.Stop();
    std::printf("quarnvane-server: stopped\n");
    return 0;
}
