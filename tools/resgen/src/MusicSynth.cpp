/*
 * Builds a looping piece of music as one buffer of samples. The mood name picks a key, chords and
 * tempo, which together fix the length of the loop; the buffer must have that final size before
 * the first note goes in, because notes wrap by it. Pad, bass, arpeggio and drips are then summed
 * bar by bar, and the result is scaled to a fixed peak and handed to the WAV writer. The random
 * drips take their seed from the mood name, so a mood comes out the same on every run.
 */
#include "MusicSynth.h"

#include <cmath>
#include <cstdio>

#include "WavWriter.h"

namespace {

constexpr double kRate = WavWriter::kRate;

struct Mood {
    int root;                              // MIDI note of the key
    std::vector<std::vector<int>> chords;  // semitones above the root, one chord a bar
    double bpm;
    int beatsPerBar;
    double brightness;  // 0 soft .. 1 bright pluck
    double drip;        // chance of a high drip note per beat
};

Mood moodFor(const std::string& name) {
    // Upper-case numerals are major chords, lower-case ones minor. The first number is the chord's
    // root, which the bass and the drips read as chord[0], so it must stay in front.
    const std::vector<int> I{0, 4, 7}, ii{2, 5, 9}, IV{5, 9, 12}, V{7, 11, 14}, vi{9, 12, 16};
    const std::vector<int> i{0, 3, 7}, iv{5, 8, 12}, v{7, 10, 14}, VI{8, 12, 15}, VII{10, 14, 17},
        III{3, 7, 10};
    if (name == "cave") return {45, {i, VI, iv, v, i, VII, VI, v}, 80, 4, 0.3, 0.25};
    if (name == "dungeon") return {43, {i, iv, i, v, VI, iv, v, i}, 72, 4, 0.2, 0.2};
    if (name == "dead") return {50, {i, VI, III, VII, i, iv, v, i}, 60, 4, 0.15, 0.0};
    if (name == "leave") return {60, {I, V, vi, IV, I, IV, V, I}, 96, 4, 0.8, 0.0};
    if (name == "pub_talk") return {55, {I, IV, I, V, I, IV, V, I}, 108, 3, 0.7, 0.0};
    if (name == "city") return {57, {I, vi, IV, V, I, ii, V, I}, 92, 4, 0.6, 0.0};
    if (name == "field") return {60, {I, IV, vi, V, I, IV, V, I}, 88, 4, 0.6, 0.05};
    if (name == "forest") return {52, {i, III, VII, iv, i, VI, VII, i}, 84, 4, 0.45, 0.15};
    return {57, {I, vi, IV, V, I, IV, ii, V}, 84, 4, 0.5, 0.0};  // ready: the town
}

double freq(int midi) {
    // Note 69 is 440 Hz and twelve steps double the pitch, so note 57 gives 220 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Adds a note; samples past the end wrap round to the start.
void note(std::vector<float>& out, double start, double len, int midi, double amp, double attack,
          double decay, double bright) {
    // The buffer must not be empty, since the wrap below takes a remainder by n.
    const size_t n = out.size();
    const double f = freq(midi);
    size_t s0 = static_cast<size_t>(start * kRate), count = static_cast<size_t>(len * kRate);
    for (size_t k = 0; k < count; ++k) {
        double t = k / kRate;
        // The decay already runs during the attack, so a long attack also lowers the highest level
        // the note reaches.
        double env = std::min(1.0, t / attack) * std::exp(-t * decay);
        double ph = 2 * M_PI * f * t;
        double v = std::sin(ph) + bright * 0.35 * std::sin(2 * ph) + bright * 0.15 * std::sin(3 * ph);
        out[(s0 + k) % n] += static_cast<float>(v * amp * env);
    }
}

}  // namespace

std::vector<float> MusicSynth::make(const std::string& moodName) {
    const Mood m = moodFor(moodName);
    const double beat = 60.0 / m.bpm;
    const double bar = beat * m.beatsPerBar;
    int bars = static_cast<int>(m.chords.size());
    // repeat the progression until the loop lasts at least 20 seconds
    int repeats = 1;
    // pub_talk has 8 bars of 3 beats at 108 bpm, about 13.3 seconds, so it plays twice; leave
    // comes to exactly 20 seconds and plays once.
    while (bar * bars * repeats < 20.0) {
        ++repeats;
    }
    const double total = bar * bars * repeats;
    std::vector<float> out(static_cast<size_t>(total * kRate), 0.0f);
    unsigned st = 12345u + static_cast<unsigned>(moodName.size()) * 977u;
    auto rnd = [&st]() {
        // Unsigned overflow wraps by definition. The top 24 bits give a value from 0 up to but not
        // including 1, so a drip of 0 never fires.
        st = st * 1664525u + 1013904223u;
        return (st >> 8) / 16777216.0;
    };
    for (int r = 0; r < repeats; ++r) {
        for (int b = 0; b < bars; ++b) {
            const auto& chord = m.chords[static_cast<size_t>(b)];
            double t0 = (r * bars + b) * bar;
            // pad: the chord held over the bar
            for (int semi : chord) {
                // Held for 1.3 bars, each chord sounds on under the next one, which hides the
                // change.
                note(out, t0, bar * 1.3, m.root + semi, 0.06, 0.4, 0.8, 0.1);
            }
            // bass on the first beat (and the middle of a 4/4 bar)
            note(out, t0, bar, m.root - 12 + chord[0], 0.16, 0.02, 1.6, 0.3);
            if (m.beatsPerBar == 4) {
                note(out, t0 + 2 * beat, bar / 2, m.root - 12 + chord[0] + (r % 2 ? 7 : 0), 0.1, 0.02, 2.0,
                     0.3);
            }
            // arpeggio in eighths, a little different on the repeat
            int steps = m.beatsPerBar * 2;
            for (int s = 0; s < steps; ++s) {
                // From the second pass on, every fourth eighth is left out; in a 3/4 bar that is
                // only s = 3.
                if (r > 0 && s % 4 == 3) {
                    continue;
                }
                int idx = (s + r) % static_cast<int>(chord.size());
                // Three steps low, three an octave up, then low again: cave's first bar runs 57,
                // 60, 64, 69, 72, 76, 57, 60.
                int octave = (s / 3) % 2 ? 12 : 0;
                note(out, t0 + s * beat / 2, beat * 2, m.root + 12 + chord[static_cast<size_t>(idx)] + octave,
                     0.07, 0.005, 3.5, m.brightness);
            }
            for (int s = 0; s < m.beatsPerBar; ++s) {
                if (rnd() < m.drip) {
                    note(out, t0 + s * beat + beat * 0.5, 0.8, m.root + 31 + chord[0], 0.05, 0.002, 6, 0.0);
                }
            }
        }
    }
    // The small floor keeps a silent buffer from causing a division by zero.
    float peak = 0.001f;
    for (float v : out) {
        peak = std::max(peak, std::fabs(v));
    }
    for (float& v : out) {
        v *= 0.6f / peak;
    }
    return out;
}

bool MusicSynth::write(const ManifestEntry& e, const std::string& outPath) {
    if (!WavWriter::write(outPath, make(e.get("mood", "ready")))) {
        std::fprintf(stderr, "resgen: cannot write %s\n", outPath.c_str());
        return false;
    }
    return true;
}
