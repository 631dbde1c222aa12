/*
 * Makes each sound effect by adding tones and filtered noise into a silent buffer of fixed length.
 * The effect's name selects a recipe of layers with their own start times; layers overlap by
 * simple addition, so the sum may pass 1 until the last step scales it to a common peak. Layers
 * that reach past the buffer are cut off, not wrapped as in the music. The noise seeds are
 * constants, so every run gives the same samples.
 */
#include "SoundSynth.h"

#include <cmath>
#include <cstdio>

#include "WavWriter.h"

namespace {

constexpr double kRate = WavWriter::kRate;

struct Noise {
    unsigned state;
    float next() {
        // Unsigned overflow wraps by definition; the top 24 bits are mapped to the range from -1
        // up to but not including 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) / 8388608.0 - 1.0);
    }
};

std::vector<float> silence(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

// Adds a tone sweeping from f0 to f1 with an exponential decay.
void tone(std::vector<float>& out, double start, double len, double f0, double f1, double amp, double decay,
          int wave = 0) {
    // The phase is summed sample by sample because the frequency changes on the way; working it
    // out as f times t would bend the sweep wrongly.
    double phase = 0;
    size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(len * kRate);
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        double t = i / kRate;
        double f = f0 + (f1 - f0) * (t / len);
        phase += 2 * M_PI * f / kRate;
        // 0 is a sine, 1 a square wave held to 0.6, and any other value a sawtooth from -1 to 1.
        double v = wave == 0   ? std::sin(phase)
                   : wave == 1 ? (std::sin(phase) > 0 ? 0.6 : -0.6)
                               : 2 * (phase / (2 * M_PI) - std::floor(phase / (2 * M_PI) + 0.5));
        // The level rises over the first 2.5 ms, which avoids a click at the start.
        double env = std::exp(-t * decay) * std::min(1.0, t * 400);
        out[s0 + i] += static_cast<float>(v * amp * env);
    }
}

// Adds filtered noise: low values of smooth give a dull thud.
void burst(std::vector<float>& out, double start, double len, double amp, double decay, double smooth,
           unsigned seed) {
    Noise n{seed};
    float lp = 0;
    size_t s0 = static_cast<size_t>(start * kRate), count = static_cast<size_t>(len * kRate);
    for (size_t i = 0; i < count && s0 + i < out.size(); ++i) {
        double t = i / kRate;
        // Moves lp a fraction of the way to each new noise value: 1 would pass the noise
        // unchanged, while torch's 0.08 follows it slowly and loses the high part.
        lp += static_cast<float>(smooth) * (n.next() - lp);
        double env = std::exp(-t * decay) * std::min(1.0, t * 800);
        out[s0 + i] += static_cast<float>(lp * amp * env);
    }
}

}  // namespace

std::vector<float> SoundSynth::make(const std::string& kind) {
    std::vector<float> s;
    if (kind == "hit") {  // a heavy blow: thump and crack
        s = silence(0.35);
        tone(s, 0, 0.3, 160, 45, 0.9, 14);
        burst(s, 0, 0.2, 0.9, 22, 0.5, 11);
    } else if (kind == "drop") {  // a card slapped down
        s = silence(0.25);
        burst(s, 0, 0.2, 0.8, 30, 0.25, 23);
        tone(s, 0, 0.12, 320, 200, 0.3, 30);
    } else if (kind == "equip") {  // metal clink
        s = silence(0.5);
        // The two tones are a fifth apart (1320 and 1980 Hz) and fade slowly, which gives the
        // ring; the short noise is the contact.
        tone(s, 0, 0.45, 1320, 1300, 0.35, 9);
        tone(s, 0.05, 0.4, 1980, 1960, 0.25, 11);
        burst(s, 0, 0.06, 0.4, 60, 0.8, 31);
    } else if (kind == "eat") {  // two crunchy bites
        s = silence(0.5);
        burst(s, 0, 0.15, 0.7, 25, 0.6, 41);
        // A different seed keeps the second bite from being an exact copy of the first.
        burst(s, 0.22, 0.15, 0.7, 25, 0.6, 43);
        tone(s, 0.3, 0.15, 300, 500, 0.2, 14);
    } else if (kind == "digg") {  // shovel into gravel
        s = silence(0.6);
        for (int i = 0; i < 3; ++i) {
            burst(s, i * 0.16, 0.2, 0.7, 18, 0.35, 51 + i);
        }
        tone(s, 0, 0.1, 700, 500, 0.25, 40);
    } else if (kind == "torch") {  // whoosh and crackle
        s = silence(0.8);
        burst(s, 0, 0.7, 0.6, 4, 0.08, 61);
        for (int i = 0; i < 6; ++i) {
            burst(s, 0.1 + i * 0.1, 0.03, 0.5, 90, 0.9, 63 + i);
        }
    } else if (kind == "key_open") {  // key turn and latch
        s = silence(0.6);
        burst(s, 0, 0.08, 0.5, 50, 0.9, 71);
        tone(s, 0.12, 0.2, 900, 880, 0.3, 25);
        burst(s, 0.3, 0.12, 0.8, 40, 0.5, 73);
        tone(s, 0.3, 0.25, 260, 180, 0.4, 18);
    } else if (kind == "next_step") {  // two light steps
        s = silence(0.7);
        burst(s, 0, 0.12, 0.6, 30, 0.2, 81);
        burst(s, 0.35, 0.12, 0.6, 30, 0.2, 83);
    } else if (kind == "foot_step") {  // a longer walk down stairs
        s = silence(1.6);
        for (int i = 0; i < 5; ++i) {
            // Each step is softer than the one before, from 0.65 down to 0.41 for the fifth, which
            // starts at 1.2 seconds and ends inside the buffer.
            burst(s, i * 0.3, 0.14, 0.65 - i * 0.06, 28, 0.18, 91 + i);
            tone(s, i * 0.3, 0.1, 140, 90, 0.2, 30);
        }
    } else if (kind == "coin") {  // bright two-note chime
        s = silence(0.55);
        // The square wave's overtones make the chime bright; the second note starts while the
        // first still sounds.
        tone(s, 0, 0.2, 1568, 1568, 0.35, 14, 1);
        tone(s, 0.08, 0.45, 2093, 2093, 0.35, 8, 1);
    } else {  // a neutral blip
        s = silence(0.2);
        tone(s, 0, 0.2, 660, 660, 0.3, 20);
    }
    // normalise to a common loudness
    float peak = 0.001f;
    for (float v : s) {
        peak = std::max(peak, std::fabs(v));
    }
    for (float& v : s) {
        v *= 0.85f / peak;
    }
    return s;
}

bool SoundSynth::write(const ManifestEntry& e, const std::string& outPath) {
    // Without a "kind" setting the entry's own name is used, and a name that matches no recipe
    // gives the blip.
    if (!WavWriter::write(outPath, make(e.get("kind", e.name)))) {
        std::fprintf(stderr, "resgen: cannot write %s\n", outPath.c_str());
        return false;
    }
    return true;
}
