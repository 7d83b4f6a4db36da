// Makes the game's sound clips as mono Ogg Vorbis files: engine loops from harmonics, surface and
// wind loops from filtered noise, short percussive impacts and landings, simple looping music and
// the menu blips. Every loop is seamless: tones use whole cycles per loop, noise loops cross-fade
// their end into their start and music tails wrap round to the loop's start.
//
//   sound_synth <output folder>      (writes <folder>/cars/<Car>/*.ogg, surfaces/, music/, ...)
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr float kTau = 6.2831853f;
using Samples = std::vector<float>;

struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed * 2654435761u + 1u) {}
    float Next() {  // -1..1
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

int Count(float seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

// Scales the clip so its loudest sample is `peak`.
void Normalize(Samples& s, float peak) {
    float top = 0.0f;
    for (float v : s) top = std::max(top, std::fabs(v));
    if (top > 0.0f)
        for (float& v : s) v *= peak / top;
}

// A seamless loop from a longer stretch: the extra samples past `length` fade into the start.
Samples CrossfadeLoop(const Samples& raw, int length) {
    const int fade = static_cast<int>(raw.size()) - length;
    Samples out(raw.begin(), raw.begin() + length);
    for (int i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        out[i] = raw[i] * w + raw[length + i] * (1.0f - w);
    }
    return out;
}

// Noise through a two-pole resonant band filter (state variable), `length` seconds, looping.
Samples BandNoise(float seconds, float centre, float q, std::uint32_t seed, float crackle = 0.0f) {
    const int n = Count(seconds), extra = Count(0.25f);
    Noise noise(seed);
    Samples raw(n + extra);
    float low = 0.0f, band = 0.0f;
    const float f = 2.0f * std::sin(3.14159265f * centre / kRate);
    for (float& v : raw) {
        float in = noise.Next();
        // Sparse clicks for stones and crunch.
        if (crackle > 0.0f && noise.Next() > 1.0f - crackle) in += 8.0f * noise.Next();
        const float high = in - low - band / q;
        band += f * high;
        low += f * band;
        v = band;
    }
    Samples out = CrossfadeLoop(raw, n);
    Normalize(out, 0.7f);
    return out;
}

// An engine loop: harmonics of `hertz` (rounded so one second holds whole cycles) with a firing
// pulse of `pulses` per second; `rough` adds noise shaped by the pulse.
Samples EngineLoop(float hertz, int pulses, float rough, std::uint32_t seed) {
    const int n = kRate;  // one second
    const float f = std::round(hertz);
    const float harmonics[] = {1.0f, 0.6f, 0.45f, 0.25f, 0.18f, 0.1f};
    // The noise does not repeat by itself: a looped stretch of it rides on the pulse.
    Noise noise(seed);
    Samples raw(n + Count(0.1f));
    float smooth = 0.0f;
    for (float& v : raw) v = smooth += 0.2f * (noise.Next() - smooth);
    const Samples grit = CrossfadeLoop(raw, n);
    Samples out(n);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float v = 0.0f;
        for (int h = 0; h < 6; ++h) v += harmonics[h] * std::sin(kTau * f * (h + 1) * t + 0.7f * h);
        const float pulse = 0.75f + 0.25f * std::sin(kTau * pulses * t);
        out[i] = (v + rough * grit[i] * 4.0f) * pulse;
    }
    Normalize(out, 0.8f);
    return out;
}

// A tone whose frequency follows `curve` (0..1 over the clip, mapped to lo..hi); for a loop the
// curve is stretched so the clip holds whole cycles.
template <class Curve>
Samples Sweep(float seconds, float lo, float hi, Curve curve, bool loop) {
    const int n = Count(seconds);
    std::vector<float> freq(n);
    double cycles = 0.0;
    for (int i = 0; i < n; ++i) {
        freq[i] = lo + (hi - lo) * curve(static_cast<float>(i) / n);
        cycles += freq[i] / kRate;
    }
    const double scale = loop ? std::round(cycles) / cycles : 1.0;
    Samples out(n);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const float p = static_cast<float>(phase) * kTau;
        out[i] =
            std::sin(p) + 0.5f * std::sin(2 * p + 0.3f) + 0.3f * std::sin(3 * p) + 0.15f * std::sin(4 * p);
        phase += freq[i] * scale / kRate;
    }
    Normalize(out, 0.8f);
    return out;
}

// A decaying thump of noise and a falling low tone.
Samples Thump(float seconds, float hertz, float noiseShare, float decay, std::uint32_t seed) {
    const int n = Count(seconds);
    Noise noise(seed);
    Samples out(n);
    float low = 0.0f;
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float env = std::exp(-t * decay) * std::min(1.0f, t * 2000.0f);
        low += 0.3f * (noise.Next() - low);
        phase += hertz * (1.0f - 0.5f * t / seconds) / kRate;
        out[i] = env *
                 ((1.0f - noiseShare) * std::sin(kTau * static_cast<float>(phase)) + noiseShare * low * 2.0f);
    }
    Normalize(out, 0.9f);
    return out;
}

Samples Mix(Samples a, const Samples& b, float gain) {
    a.resize(std::max(a.size(), b.size()), 0.0f);
    for (size_t i = 0; i < b.size(); ++i) a[i] += gain * b[i];
    Normalize(a, 0.85f);
    return a;
}

float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

// Adds a plucked note; samples past the end wrap to the start so the loop has no seam.
void AddNote(Samples& out, float start, float seconds, float hertz, float gain, float bright) {
    const int first = Count(start), n = Count(seconds);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float env = std::exp(-t * 4.0f / seconds) * std::min(1.0f, t * 400.0f) *
                          std::min(1.0f, (seconds - t) * 60.0f);
        const float p = kTau * hertz * t;
        const float v = std::sin(p) + bright * 0.5f * std::sin(2 * p) + bright * 0.25f * std::sin(3 * p);
        out[(first + i) % out.size()] += gain * env * v;
    }
}

void AddKick(Samples& out, float start, float gain) {
    const int first = Count(start), n = Count(0.25f);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += (50.0f + 90.0f * std::exp(-t * 30.0f)) / kRate;
        out[(first + i) % out.size()] +=
            gain * std::exp(-t * 14.0f) * std::sin(kTau * static_cast<float>(phase));
    }
}

void AddHat(Samples& out, float start, float gain, Noise& noise) {
    const int first = Count(start), n = Count(0.05f);
    float prev = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float x = noise.Next();
        out[(first + i) % out.size()] += gain * std::exp(-t * 80.0f) * (x - prev);
        prev = x;
    }
}

struct Song {
    float bpm;
    int root;                 // semitones from A4 of the key's root
    std::vector<int> chords;  // chord roots in semitones from the key root, one per bar
    bool minor;
    bool drums;
    float bright;
};

// Four-beat bars: a bass note per beat, an arpeggio in eighths, kick and hats when `drums`.
Samples Music(const Song& song) {
    const float beat = 60.0f / song.bpm;
    const int bars = static_cast<int>(song.chords.size());
    Samples out(Count(beat * 4 * bars), 0.0f);
    Noise noise(7);
    const int third = song.minor ? 3 : 4;
    for (int bar = 0; bar < bars; ++bar) {
        const int root = song.root + song.chords[bar];
        const int arp[] = {0, third, 7, 12, 7, third, 0, 7};
        for (int b = 0; b < 4; ++b) {
            const float at = (bar * 4 + b) * beat;
            AddNote(out, at, beat * 0.9f, Note(root - 24), 0.5f, 0.3f);
            if (song.drums) {
                if (b % 2 == 0) AddKick(out, at, 0.7f);
                AddHat(out, at + beat * 0.5f, 0.25f, noise);
            }
        }
        for (int e = 0; e < 8; ++e)
            AddNote(out, (bar * 4 + e * 0.5f) * beat, beat * 0.6f, Note(root + arp[e]), 0.22f, song.bright);
    }
    Normalize(out, 0.8f);
    return out;
}

bool WriteOgg(const std::filesystem::path& path, const Samples& samples, float quality) {
    std::filesystem::create_directories(path.parent_path());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, quality) != 0) {
        std::fclose(file);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) {
        std::fwrite(page.header, 1, page.header_len, file);
        std::fwrite(page.body, 1, page.body_len, file);
    }
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    std::fwrite(page.header, 1, page.header_len, file);
                    std::fwrite(page.body, 1, page.body_len, file);
                }
            }
        }
    };
    constexpr int kChunk = 4096;
    for (size_t at = 0; at < samples.size(); at += kChunk) {
        const int n = static_cast<int>(std::min<size_t>(kChunk, samples.size() - at));
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        std::copy(samples.begin() + at, samples.begin() + at + n, buffer[0]);
        vorbis_analysis_wrote(&dsp, n);
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page)) {
        std::fwrite(page.header, 1, page.header_len, file);
        std::fwrite(page.body, 1, page.body_len, file);
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return std::fclose(file) == 0;
}

struct CarVoice {
    const char* name;
    float idleHertz;  // the idle's fundamental; the gears sit above it
    float rough;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_synth <output folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    int failures = 0;
    auto write = [&](const std::string& name, const Samples& s, float quality = 0.6f) {
        if (!WriteOgg(root / (name + ".ogg"), s, quality)) {
            std::fprintf(stderr, "could not write %s\n", name.c_str());
            ++failures;
        }
    };

    const CarVoice cars[] = {{"Falcon", 38, 0.15f}, {"Capri", 44, 0.10f},    {"Delta", 34, 0.25f},
                             {"Orion", 41, 0.12f},  {"Illusion", 48, 0.08f}, {"Thunder", 30, 0.30f}};
    std::uint32_t seed = 1;
    for (const CarVoice& car : cars) {
        const std::string dir = std::string("cars/") + car.name + "/";
        const float f = car.idleHertz;
        write(dir + "Idle", EngineLoop(f, 12, car.rough, ++seed));
        write(dir + "First", EngineLoop(f * 1.6f, 20, car.rough, ++seed));
        write(dir + "Second", EngineLoop(f * 2.1f, 26, car.rough, ++seed));
        write(dir + "Third", EngineLoop(f * 2.6f, 32, car.rough, ++seed));
        write(dir + "Jump", EngineLoop(f * 2.9f, 36, car.rough * 0.5f, ++seed));
        write(dir + "Drift", EngineLoop(f * 2.3f, 28, car.rough * 1.8f, ++seed));
        // Starter cranking, a catch and a settle to idle.
        Samples crank = BandNoise(0.6f, 300, 2.0f, ++seed, 0.002f);
        for (size_t i = 0; i < crank.size(); ++i) crank[i] *= 0.5f + 0.5f * std::sin(kTau * 9.0f * i / kRate);
        Samples catchUp = Sweep(
            1.4f, f, f * 2.2f, [](float t) { return t < 0.3f ? t / 0.3f : std::exp(-(t - 0.3f) * 5.0f); },
            false);
        Samples ignition(crank);
        ignition.insert(ignition.end(), catchUp.begin(), catchUp.end());
        Normalize(ignition, 0.8f);
        write(dir + "IgnitionAndIdle", ignition);
        // Blips of the throttle while waiting at the start, two per loop.
        write(dir + "PreStartRevving",
              Sweep(
                  2.0f, f, f * 2.8f, [](float t) { return std::pow(std::sin(3.14159265f * 2.0f * t), 2.0f); },
                  true));
        write(dir + "Boost", Mix(BandNoise(1.5f, 900, 1.2f, ++seed),
                                 Sweep(
                                     1.5f, f * 3, f * 3.6f, [](float t) { return t; }, false),
                                 0.4f));
        write(dir + "Landing1", Thump(0.45f, 70, 0.5f, 9, ++seed));
        write(dir + "Landing2", Thump(0.5f, 60, 0.6f, 8, ++seed));
        write(dir + "Landing3", Thump(0.55f, 52, 0.65f, 7, ++seed));
    }

    // Rolling and sliding loops for each surface kind (the air has none).
    struct Surface {
        const char* name;
        float rollHertz, rollQ, rollCrackle, slideHertz, slideQ, slideCrackle;
    };
    const Surface surfaces[] = {
        {"Dirt", 250, 0.8f, 0.003f, 700, 1.0f, 0.01f},   {"Offroad", 180, 0.7f, 0.006f, 500, 0.9f, 0.02f},
        {"Asphalt", 120, 1.5f, 0.0f, 1300, 8.0f, 0.0f},  {"Gravel", 600, 0.6f, 0.03f, 1100, 0.7f, 0.06f},
        {"Snow", 1800, 0.9f, 0.004f, 2600, 0.8f, 0.01f}, {"Water", 350, 3.0f, 0.01f, 900, 2.0f, 0.02f}};
    for (const Surface& s : surfaces) {
        write(std::string("surfaces/") + s.name + "Rolling",
              BandNoise(2.0f, s.rollHertz, s.rollQ, ++seed, s.rollCrackle));
        write(std::string("surfaces/") + s.name + "Sliding",
              BandNoise(2.0f, s.slideHertz, s.slideQ, ++seed, s.slideCrackle));
    }
    write("world/Wind", BandNoise(4.0f, 400, 0.6f, ++seed));
    write("world/ImpactMedium", Thump(0.35f, 140, 0.7f, 14, ++seed));
    write("world/ImpactHard", Thump(0.7f, 80, 0.8f, 7, ++seed));

    const Song songs[] = {{100, -9, {0, 5, 7, 5}, false, false, 0.3f},  // menu: calm, major
                          {140, -7, {0, 3, 5, 3}, true, true, 0.6f},    // race one: driving, minor
                          {150, -5, {0, 8, 10, 7}, true, true, 0.7f},   // race two
                          {110, -4, {0, 7, 9, 5}, false, true, 0.4f},   // store: light
                          {120, -9, {0, 5, 0, 7}, false, true, 0.5f}};  // race finished
    const char* songNames[] = {"Menu", "Race", "Race2", "Store", "RaceFinished"};
    for (int i = 0; i < 5; ++i) write(std::string("music/") + songNames[i], Music(songs[i]));

    // Menu blips: a tone per sound, falling in level; a few variants where sounds vary.
    struct Blip {
        const char* name;
        float hertz, seconds;
        int variants;
    };
    const Blip blips[] = {{"TAP_CLICK", 1400, 0.04f, 3},
                          {"TAP_DENIED", 220, 0.12f, 1},
                          {"COIN_BLIP", 1800, 0.06f, 2},
                          {"SOFT_CLICK", 900, 0.03f, 3},
                          {"CONFIRM", 880, 0.10f, 1},
                          {"GARAGE_DOOR_CLOSING", 90, 0.80f, 1},
                          {"GARAGE_DOOR_OPENING", 110, 0.80f, 1},
                          {"BUY", 1200, 0.15f, 1},
                          {"CHANGE_SCREEN", 600, 0.08f, 1},
                          {"CANCEL", 400, 0.08f, 1},
                          {"BACK", 500, 0.06f, 1},
                          {"OPEN_POPUP", 700, 0.08f, 1},
                          {"XP_CHARGE", 500, 0.05f, 4}};
    for (const Blip& b : blips)
        for (int v = 0; v < b.variants; ++v) {
            const float hertz = b.hertz * (1.0f + 0.12f * v);
            Samples s(Count(b.seconds));
            for (size_t i = 0; i < s.size(); ++i) {
                const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(s.size());
                s[i] = 0.5f * fade * std::sin(kTau * hertz * static_cast<float>(i) / kRate);
            }
            write(std::string("menu/") + b.name + "_" + std::to_string(v), s);
        }
    return failures == 0 ? 0 : 1;
}
