// A seeded mutation loop over the saved-record loader. Each input is a seed record (the file name
// says which record: ProfileData, UserSettings or TransactionLog) changed by a few random edits;
// it is loaded as the game loads it, and the loaded record, saved again, must load back cleanly.
// Runs a fixed number of inputs from a fixed seed, so a failure repeats; the failing input is
// written beside the save folder.
//     record_loader_fuzz RUNS SEED FOLDER...
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/io/PreferenceStore.h"
#include "engine/time/Clock.h"
#include "profile/records/PlayerProfileStorageObject.h"
#include "profile/records/UserSettingsStorageObject.h"
#include "profile/storage/TransactionLogStorageObject.h"

using namespace Pellucor::Quarnvane;
namespace fs = std::filesystem;

namespace {

// The kind is the file name up to its first dot. It later chooses the loader and names the file
// that the input is written to.
struct Seed {
    std::string kind;
    std::string text;
};

// Fragments that sit on the edges of JSON and of number ranges. 2147483648 and -2147483649 lie one
// past either end of a 32-bit int, 18446744073709551616 is one past an unsigned 64-bit value, 1e39
// is too large for a float, and the byte 0xff never occurs in valid UTF-8.
const char* const kTokens[] = {"{",
                               "}",
                               "[",
                               "]",
                               ",",
                               ":",
                               "\"",
                               "null",
                               "true",
                               "NaN",
                               "-1",
                               "2147483648",
                               "-2147483649",
                               "1e39",
                               "0.5",
                               "\"x\"",
                               "\"Infinity\"",
                               "18446744073709551616",
                               "[[[[",
                               "\\u0000",
                               "\xff"};

// Applies one to four edits in turn, each to the result of the one before. Every choice is drawn
// from the caller's generator, so adding or reordering a draw changes all the inputs that follow
// for the same seed.
std::string Mutate(std::string text, std::mt19937_64& rng) {
    auto pick = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); };
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        // The position may equal the length, which erase, insert and resize accept as the end of
        // the text. It is drawn afresh for each edit because the length changes.
        const std::size_t at = pick(text.size() + 1);
        switch (rng() % 6) {
            case 0:  // flip a byte
                if (!text.empty()) text[pick(text.size())] ^= static_cast<char>(1u << (rng() % 8));
                break;
            case 1:  // cut a range
                text.erase(at, pick(64) + 1);
                break;
            case 2:  // insert a token
                text.insert(at, kTokens[pick(std::size(kTokens))]);
                break;
            case 3: {  // replace the number or string at a random place
                // With {"a":12,"b":3} and position 5 the span is 12, giving for example
                // {"a":null,"b":3}. From position 1 it starts at the key's quote and runs to the
                // comma, so the key goes as well.
                std::size_t begin = text.find_first_of("-0123456789\"", at);
                if (begin == std::string::npos) break;
                std::size_t end = text.find_first_of(",}]\n", begin);
                text.replace(begin, (end == std::string::npos ? text.size() : end) - begin,
                             kTokens[pick(std::size(kTokens))]);
                break;
            }
            case 4:  // end early
                text.resize(at);
                break;
            default:  // repeat a range elsewhere
                if (!text.empty()) {
                    std::size_t from = pick(text.size());
                    text.insert(at, text.substr(from, pick(128) + 1));
                }
                break;
        }
    }
    return text;
}

// Loads the input, saves the resulting record over the same file and loads that again. The status
// of the first load is not checked, since a damaged input need not load cleanly, but a record with
// a value must still come out.
template <class S>
bool LoadTwice(const fs::path& file, std::string& why) {
    using Status = StorageObjectBase::LoadStatus;
    Status status{};
    std::unique_ptr<S> first;
    // The transaction log goes through the general Load with explicit options, while the other two
    // records have their own LoadFrom.
    if constexpr (std::is_same_v<S, TransactionLogStorageObject>)
        first = S::template Load<S>(file.string(), &status, {.requireValue = false, .makeDefault = {}});
    else
        first = S::LoadFrom(file.string(), &status);
    // The comma expression stores the reason in why and returns false.
    if (!first || !first->value) return why = "no record after loading", false;
    // Background writes are flushed before the file is overwritten, as one landing later could
    // replace the text that the second load is to read.
    Engine::BackgroundWriter::Flush();
    const std::string saved = Engine::Json::ToPretty(*first);
    // The temporary stream is closed at the end of this statement, so the whole text is in the
    // file before it is loaded again.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << saved;
    Status again{};
    auto second = S::template Load<S>(file.string(), &again, {.requireValue = false, .makeDefault = {}});
    Engine::BackgroundWriter::Flush();
    // Here only Loaded will do: the text was written by the serializer itself, so no repair or
    // fallback is acceptable.
    if (again != Status::Loaded) return why = "the saved record did not load back cleanly: " + saved, false;
    if (Engine::Json::ToPretty(*second) != saved) return why = "the record changed on the way back", false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: record_loader_fuzz RUNS SEED FOLDER...\n");
        return 2;
    }
    const long runs = std::strtol(argv[1], nullptr, 10);
    std::mt19937_64 rng(std::strtoull(argv[2], nullptr, 10));
    std::vector<Seed> seeds;
    for (int i = 3; i < argc; ++i) {
        for (const auto& entry : fs::directory_iterator(argv[i])) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            // A name such as UserSettings.old.json still gives the kind UserSettings, so one kind
            // can have several seed files.
            seeds.push_back({name.substr(0, name.find('.')), text.str()});
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "record_loader_fuzz: no seed records\n");
        return 2;
    }
    // Directory order is unspecified. Sorting by content makes the same random index pick the same
    // text on each run.
    std::sort(seeds.begin(), seeds.end(), [](const Seed& a, const Seed& b) { return a.text < b.text; });

    std::string pattern =
        (fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) / "qv-fuzz-XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name only after
    // this call.
    if (!mkdtemp(pattern.data())) return 2;
    const fs::path folder = pattern;
    Engine::Files::SetSaveFolder(folder);
    Engine::Debug::SetSink({});
    Engine::Runtime runtime(std::make_unique<Engine::VirtualClock>());
    // The preference file lives in the save folder too, which is why the cleanup before each input
    // leaves prefs.json alone.
    Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>(folder / "prefs.json"));

    int failures = 0;
    long ran = 0;  // a failure stops the loop: the count says how many inputs really ran
    // Both counters also advance after a failing input, before the condition ends the loop. A
    // failure in run 7, counted from 0, is therefore reported as 8 inputs run.
    for (long run = 0; run < runs && failures == 0; ++run, ++ran) {
        const Seed& seed = seeds[static_cast<std::size_t>(rng() % seeds.size())];
        const std::string input = Mutate(seed.text, rng);
        // Files left by an earlier input are removed, so that a result depends on the current
        // input alone.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != "prefs.json") fs::remove_all(entry.path());
        const fs::path file = folder / (seed.kind + ".json");
        std::ofstream(file, std::ios::binary) << input;
        std::string why;
        // Any kind other than the two named here is loaded as a player profile.
        bool ok = seed.kind == "UserSettings"     ? LoadTwice<UserSettingsStorageObject>(file, why)
                  : seed.kind == "TransactionLog" ? LoadTwice<TransactionLogStorageObject>(file, why)
                                                  : LoadTwice<PlayerProfileStorageObject>(file, why);
        if (!ok) {
            ++failures;
            // The suffix is added to the folder's own name, which puts the file next to the folder
            // and keeps it when the folder is deleted below.
            const fs::path kept = folder.string() + "-failing-input.json";
            std::ofstream(kept, std::ios::binary) << input;
            std::fprintf(stderr, "record_loader_fuzz: run %ld (%s): %s\ninput kept in %s\n", run,
                         seed.kind.c_str(), why.c_str(), kept.c_str());
        }
    }
    Engine::PreferenceStore::SetCurrent(nullptr);
    Engine::Files::SetSaveFolder({});
    fs::remove_all(folder);
    std::printf("record_loader_fuzz: %ld of %ld inputs run from %zu seeds, %d failed\n", ran, runs,
                seeds.size(), failures);
    // 1 means that an input failed; 2 is kept for a run that could not start.
    return failures == 0 ? 0 : 1;
}
