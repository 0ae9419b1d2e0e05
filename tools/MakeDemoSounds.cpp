// Makes the demo's sounds with libsndfile, as Ogg Vorbis: a short click for effects, a
// shimmer for the hint, the chime that ends the level and a looping music piece (a slow
// arpeggio over a bass line), all synthesised here.
//   MakeDemoSounds [data folder]
// Writes <data>/Sounds/DemoClick.ogg, DemoHint.ogg, DemoFanfare.ogg and
// <data>/Music/DemoTheme.ogg.
#include "tools/ToolFiles.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kQuality = 0.3; // small files; the demo needs no more
constexpr double kPi = 3.14159265358979323846;

// Note n semitones from A4.
double Frequency(int semitones)
{
    return 440.0 * std::pow(2.0, semitones / 12.0);
}

// A soft tone with a quick attack and an exponential decay, added into out from start on.
void AddTone(std::vector<float>& out, size_t start, double seconds, double frequency, double gain, double decay)
{
    size_t frames = static_cast<size_t>(seconds * kRate);
    for (size_t i = 0; i < frames && start + i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double envelope = std::min(1.0, t / 0.01) * std::exp(-decay * t);
        double wave = std::sin(2 * kPi * frequency * t) + 0.3 * std::sin(4 * kPi * frequency * t);
        out[start + i] += static_cast<float>(gain * envelope * wave);
    }
}

std::vector<float> Click()
{
    std::vector<float> out(static_cast<size_t>(0.12 * kRate), 0.0f);
    AddTone(out, 0, 0.12, 1760.0, 0.5, 40.0);
    AddTone(out, 0, 0.12, 880.0, 0.3, 30.0);
    return out;
}

// A rising run of high, quickly fading notes.
std::vector<float> HintShimmer()
{
    std::vector<float> out(static_cast<size_t>(0.9 * kRate), 0.0f);
    const int steps[] = {7, 11, 14, 19, 23};
    for (int i = 0; i < 5; ++i)
        AddTone(out, static_cast<size_t>(i * 0.07 * kRate), 0.6, Frequency(steps[i] + 12), 0.14, 6.0);
    return out;
}

// A bell-like arpeggio up the C major chord, then the chord held with its octave: the level
// is done.
std::vector<float> Fanfare()
{
    std::vector<float> out(static_cast<size_t>(3.2 * kRate), 0.0f);
    const int run[] = {3, 7, 10, 15, 19, 22};
    for (int i = 0; i < 6; ++i) {
        size_t at = static_cast<size_t>(i * 0.13 * kRate);
        AddTone(out, at, 1.2, Frequency(run[i]), 0.16, 3.5);
        AddTone(out, at, 0.8, Frequency(run[i]) * 2.76, 0.03, 7.0); // the bell's overtone
    }
    const size_t chord = static_cast<size_t>(0.85 * kRate);
    for (int note : {3, 7, 10, 15, -9})
        AddTone(out, chord, 2.3, Frequency(note), note < 0 ? 0.2 : 0.11, 1.6);
    return out;
}

// Eight bars of four beats at 96 beats a minute; the last bar leads back to the first, so
// the piece loops.
std::vector<float> Theme()
{
    const double beat = 60.0 / 96.0;
    const int bars = 8;
    std::vector<float> out(static_cast<size_t>(bars * 4 * beat * kRate), 0.0f);
    // Roots of A minor, F, C, G, twice.
    const int roots[bars] = {-12, -16, -9, -14, -12, -16, -9, -14};
    for (int bar = 0; bar < bars; ++bar) {
        int root = roots[bar];
        int third = (root == -12) ? 3 : 4; // minor only on A
        const int notes[4] = {0, third, 7, 12};
        for (int b = 0; b < 4; ++b) {
            size_t at = static_cast<size_t>((bar * 4 + b) * beat * kRate);
            if (b == 0)
                AddTone(out, at, 4 * beat, Frequency(root - 12), 0.25, 0.8);
            for (int half = 0; half < 2; ++half) {
                size_t noteAt = at + static_cast<size_t>(half * beat / 2 * kRate);
                int step = notes[(b * 2 + half) % 4];
                AddTone(out, noteAt, beat, Frequency(root + 12 + step), 0.12, 3.0);
            }
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    std::string data = argc > 1 ? argv[1] : "data";
    mkdir(data.c_str(), 0755);
    mkdir((data + "/Sounds").c_str(), 0755);
    mkdir((data + "/Music").c_str(), 0755);
    bool ok = ToolFiles::WriteOggVorbis(data + "/Sounds/DemoClick.ogg", Click(), kRate, kQuality);
    ok = ToolFiles::WriteOggVorbis(data + "/Sounds/DemoHint.ogg", HintShimmer(), kRate, kQuality) && ok;
    ok = ToolFiles::WriteOggVorbis(data + "/Sounds/DemoFanfare.ogg", Fanfare(), kRate, kQuality) && ok;
    ok = ToolFiles::WriteOggVorbis(data + "/Music/DemoTheme.ogg", Theme(), kRate, kQuality) && ok;
    return ok ? 0 : 1;
}
