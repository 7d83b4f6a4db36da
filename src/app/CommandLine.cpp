/*
 * Turns the argument list into a set of options or one error text, and supplies the usage text and
 * the default save folder. The parser walks the arguments once, taking values through two small
 * helpers and checking each by its own rule, then tests the combinations that depend on several
 * options. The first error stops the walk and is the one reported, so options filled in before it
 * are only a partial result. Nothing is printed or applied here; the environment is read only for
 * the save folder.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "engine/time/DateTime.h"

namespace Quarnvane::App {

namespace {

// Accepts the text only if the number fills it completely: "12" passes, while "12x", " 12" and
// "+12" fail, as does a value too large for T. The result doesn't depend on the locale. On failure
// out may already hold the leading number (12 for "12x"), so callers must test the return value
// first.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Also true for an empty text, since no character contradicts it. The unsigned char parameter
// matters: isspace is undefined for negative values, which bytes of non-ASCII names can be where
// char is signed.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// An ISO 8601 time; one without a zone is taken as UTC. Only times from 1970 on.
std::optional<std::int64_t> ParseStartTime(const std::string& text) {
    std::optional<Engine::DateTime> time = Engine::DateTime::Parse(text);
    // The epoch itself is allowed and gives 0 microseconds, so failure is told by an empty
    // optional and never by the number.
    if (!time || *time < Engine::DateTime::UnixEpoch()) return std::nullopt;
    return time->ToUnixTimeMicroseconds();
}

}  // namespace

// Put together on each call because the default save folder shown in it depends on the
// environment.
std::string UsageText() {
    return "Usage: quarnvane [options]\n"
           "  --headless         run without a window on the virtual clock\n"
           "  --offscreen        render every frame without a display (EGL) on the virtual clock\n"
           "  --sound            play sound through the sound device also with --headless\n"
           "  --window WxH       size of the window or offscreen image (default 540x960)\n"
           "  --screenshot FILE  write the last rendered frame as PNG\n"
           "  --screenshot-frame N  with --screenshot: write frame N instead, then stop\n"
           "  --frames N         stop after N frames (N from 1)\n"
           "  --until-boot       stop once the boot has completed\n"
           "  --save-dir DIR     folder for saved files (default: " +
           DefaultSaveDir() +
           ")\n"
           "  --data-dir DIR     folder of the designer data\n"
           "  --seed N           seed of the random source\n"
           "  --quick-race SCENE boot, then race once on the track scene SCENE (Alpha builds)\n"
           "  --autodrive        with --quick-race: the autopilot drives the player's car\n"
           "  --practice         with --quick-race: a practice race without bots\n"
           "  --fixed-step S     physics step length in seconds (0.001 to 0.1; default 0.02)\n"
           "  --start-time T     device time the virtual clock starts at, in ISO 8601 UTC\n"
           "                     (e.g. 2026-01-01T00:00:00Z; default: now), for repeatable runs\n"
           "  --server URL       the online services of a separately run quarnvane-server\n"
           "                     (e.g. http://127.0.0.1:8470/; default: the \"server_url\" preference,\n"
           "                     else the services run in-process on loopback)\n"
           "  --sign-in          once booted, sign in with the device's login method; in a window\n"
           "                     a dialog asks for the account name\n"
           "  --sign-in-as NAME  the same, signing in as account NAME without asking\n"
           "  --device KIND      android (Google sign-in, the default), iphone (Apple) or other\n"
           "  --help             show this text\n";
}

// XDG_DATA_HOME comes first, then HOME, then a folder relative to the working directory. A
// variable that is set but empty counts as unset; otherwise the path would begin at the root, as
// "/quarnvane". The folder is only named here, not created.
std::string DefaultSaveDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quarnvane";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/quarnvane";
    return "./quarnvane-data";
}

// The list must not contain the program name, as its first entry is already read as an option.
// When an option is repeated, the later value wins.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Returns the argument after the option and moves i onto it, so the loop doesn't read it again
    // as an option. A following text that begins with "--" is refused, so "--frames --sound"
    // reports the missing value instead of swallowing the next option; "-5" gets through and is
    // left to the number checks. The pointer refers into args. On null the error is already set,
    // which is why the branches below test v before adding their own message.
    auto value = [&](size_t& i, const std::string& opt) -> const std::string* {
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
            r.error = "option " + opt + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    // A value that must name something: an empty or blank one is an error of its own.
    auto name = [&](size_t& i, const std::string& opt, const char* what) -> const std::string* {
        const std::string* v = value(i, opt);
        if (v && IsBlank(*v)) {
            r.error = "option " + opt + " needs " + what + ", not an empty value";
            return nullptr;
        }
        return v;
    };
    for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--sound") {
            o.sound = true;
        } else if (a == "--window") {
            const std::string* v = value(i, a);
            int w = 0, h = 0;
            const size_t x = v ? v->find('x') : std::string::npos;
            // For "540x960" the x is at index 3, giving "540" and "960". The search for x must be
            // tested first, because without it both substr calls would take the whole text.
            // "540x960x2" fails, as the second part is not entirely a number. The sizes are stored
            // only when both have passed.
            if (v && (x == std::string::npos || !ParseNumber(v->substr(0, x), w) ||
                      !ParseNumber(v->substr(x + 1), h) || w < 16 || h < 16 || w > 8192 || h > 8192))
                r.error = "option --window needs a size like 540x960 (16 to 8192 each), not '" + *v + "'";
            else if (v) {
                o.windowWidth = w;
                o.windowHeight = h;
            }
        } else if (a == "--screenshot") {
            if (const std::string* v = name(i, a, "a file")) o.screenshotPath = *v;
        } else if (a == "--screenshot-frame") {
            const std::string* v = value(i, a);
            long long n = 0;
            if (v && (!ParseNumber(*v, n) || n < 1))
                r.error = "option --screenshot-frame needs a frame number from 1, not '" + *v + "'";
            else if (v)
                o.screenshotFrame = n;
        } else if (a == "--until-boot") {
            o.untilBoot = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            const std::string* v = value(i, a);
            long long n = 0;
            if (v && (!ParseNumber(*v, n) || n < 1))
                r.error = "option --frames needs a whole number of frames from 1, not '" + *v + "'";
            else if (v)
                o.frames = n;
        } else if (a == "--save-dir") {
            if (const std::string* v = name(i, a, "a folder")) o.saveDir = *v;
        } else if (a == "--data-dir") {
            if (const std::string* v = name(i, a, "a folder")) o.dataDir = *v;
        } else if (a == "--seed") {
            const std::string* v = value(i, a);
            // The 32-bit unsigned type sets the range by itself: "4294967296" overflows and "-1"
            // has a sign it can't take, so both fail in ParseNumber without a further comparison.
            std::uint32_t n = 0;
            if (v && !ParseNumber(*v, n))
                r.error = "option --seed needs a number from 0 to 4294967295, not '" + *v + "'";
            else if (v)
                o.seed = n;
        } else if (a == "--quick-race") {
            if (const std::string* v = name(i, a, "a track scene name")) o.quickRaceScene = *v;
        } else if (a == "--autodrive") {
            o.autodrive = true;
        } else if (a == "--practice") {
            o.practice = true;
        } else if (a == "--fixed-step") {
            const std::string* v = value(i, a);
            float step = 0.0f;
            // The range test is written as a negated "inside" so that "nan", which parses as a
            // float, is refused: each comparison with it is false. Testing for below or above the
            // limits would let it pass.
            if (v && (!ParseNumber(*v, step) || !(step >= 0.001f && step <= 0.1f)))
                r.error = "option --fixed-step needs seconds from 0.001 to 0.1, not '" + *v + "'";
            else if (v)
                o.fixedStep = step;
        } else if (a == "--start-time") {
            const std::string* v = value(i, a);
            std::optional<std::int64_t> micros = v ? ParseStartTime(*v) : std::nullopt;
            if (v && !micros)
                r.error =
                    "option --start-time needs a UTC time from 1970 on like 2026-01-01T00:00:00Z, not '" +
                    *v + "'";
            else if (v)
                o.startTimeUtcMicros = micros;
        } else if (a == "--server") {
            const std::string* v = name(i, a, "an address");
            // A search allowed to match only at position 0 is a prefix test. It is case-sensitive
            // and looks at the scheme alone; the rest of the address is not checked here.
            if (v && v->rfind("http://", 0) != 0 && v->rfind("https://", 0) != 0)
                r.error = "option --server needs an http:// or https:// address, not '" + *v + "'";
            else if (v)
                o.serverUrl = *v;
        } else if (a == "--sign-in") {
            o.signIn = true;
        } else if (a == "--sign-in-as") {
            if (const std::string* v = name(i, a, "an account name")) {
                o.signInAs = *v;
                // Naming an account switches sign-in on as well, so code that only looks at signIn
                // sees both forms.
                o.signIn = true;
            }
        } else if (a == "--device") {
            const std::string* v = value(i, a);
            std::optional<Platform::DevicePlatform> device = v ? Platform::Device::Parse(*v) : std::nullopt;
            if (v && !device)
                r.error = "option --device needs android, iphone or other, not '" + *v + "'";
            else if (v)
                o.device = *device;
        } else {
            r.error = "unknown option '" + a + "'";
        }
    }
    // Combinations are checked after the loop because options may come in any order:
    // "--screenshot-frame 5 --screenshot a.png" is valid although the file comes second. Each
    // check is skipped once there is an error, so a later one can't overwrite the first.
    if (r.error.empty() && o.headless && o.offscreen)
        r.error = "options --headless and --offscreen exclude each other";
    if (r.error.empty() && o.screenshotFrame && o.screenshotPath.empty())
        r.error = "option --screenshot-frame needs --screenshot";
    if (r.error.empty() && !o.screenshotPath.empty() && o.headless)
        r.error = "option --screenshot needs pictures: use --offscreen or a window, not --headless";
    // With both options given and no scene, the message names only --autodrive.
    if (r.error.empty() && (o.autodrive || o.practice) && o.quickRaceScene.empty())
        r.error =
            std::string("option ") + (o.autodrive ? "--autodrive" : "--practice") + " needs --quick-race";
    return r;
}

}  // namespace Quarnvane::App
