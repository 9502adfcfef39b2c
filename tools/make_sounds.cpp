// Writes the game's three sounds into the folder given as argument: an explosion (BOMB.WAV), a
// shot (ARROW.WAV) and a click (CLICK.WAV). The noise is seeded, so every build writes the same
// files.
#include "tools/ToolMain.h"
#include "tools/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <vector>

namespace {

using Signal = std::vector<double>;

// The shot and the click are bright; the explosion's sound lies below 4 kHz and takes half
// the rate, and half the bytes the page downloads.
constexpr int BrightRate = 22050;
constexpr int ExplosionRate = 11025;
constexpr double TwoPi = 2.0 * std::numbers::pi;

// White noise in [-1, 1] from a 32-bit xorshift generator with a fixed seed.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ / 2147483647.5 - 1.0;
    }

  private:
    std::uint32_t state_;
};

// A one-pole low-pass filter whose cutoff may change from sample to sample.
class LowPass {
  public:
    explicit LowPass(int sampleRate) : sampleRate_(sampleRate) {}
    double operator()(double input, double cutoffHz) {
        const double a = 1.0 - std::exp(-TwoPi * cutoffHz / sampleRate_);
        state_ += a * (input - state_);
        return state_;
    }

  private:
    int sampleRate_;
    double state_ = 0.0;
};

// A sine wave whose frequency may change from sample to sample without jumps.
class Oscillator {
  public:
    explicit Oscillator(int sampleRate) : sampleRate_(sampleRate) {}
    double operator()(double frequencyHz) {
        phase_ = std::fmod(phase_ + TwoPi * frequencyHz / sampleRate_, TwoPi);
        return std::sin(phase_);
    }

  private:
    int sampleRate_;
    double phase_ = 0.0;
};

double decay(double t, double timeConstant) {
    return std::exp(-t / timeConstant);
}

int sampleCount(double seconds, int sampleRate) {
    return static_cast<int>(std::lround(seconds * sampleRate));
}

// Builds a sound of the given length from a function of the time in seconds.
template <typename Voice> Signal render(double seconds, int sampleRate, Voice voice) {
    Signal s(static_cast<std::size_t>(sampleCount(seconds, sampleRate)));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = voice(static_cast<double>(i) / sampleRate);
    return s;
}

// A burst of noise whose brightness falls fast, over a deep rumble with a falling pitch.
Signal explosion() {
    Noise noise(0x5EED0B0Bu);
    LowPass crackle(ExplosionRate), rumbleA(ExplosionRate), rumbleB(ExplosionRate);
    Oscillator boom(ExplosionRate);
    return render(1.0, ExplosionRate, [&](double t) {
        const double blast =
            crackle(noise.next(), 180.0 + 3600.0 * decay(t, 0.10)) * decay(t, 0.22);
        const double roar = 7.0 * rumbleB(rumbleA(noise.next(), 160.0), 160.0);
        const double thud = 0.45 * boom(34.0 + 46.0 * decay(t, 0.18));
        const double attack = std::min(1.0, t / 0.004);
        return attack * (blast + (roar + thud) * decay(t, 0.38));
    });
}

// A sharp crack of filtered noise with a quickly falling tone and a short thump.
Signal shot() {
    Noise noise(0xA770F00Du);
    LowPass bright(BrightRate), dull(BrightRate);
    Oscillator zip(BrightRate), thump(BrightRate);
    return render(0.15, BrightRate, [&](double t) {
        const double white = noise.next();
        const double crack = (bright(white, 5500.0) - dull(white, 700.0)) * decay(t, 0.018);
        const double tone = 0.5 * zip(280.0 + 1300.0 * decay(t, 0.025)) * decay(t, 0.045);
        const double low = 0.45 * thump(120.0) * decay(t, 0.035);
        return crack + tone + low;
    });
}

// A short tick: two high partials dying within a few milliseconds and a tiny noise impulse.
Signal click() {
    Noise noise(0xC11C4u);
    Oscillator fundamental(BrightRate), overtone(BrightRate);
    // Over in 0.03 s: a hit gives it three pacing delays before the next sound's opening.
    return render(0.03, BrightRate, [&](double t) {
        const double ring = (fundamental(1600.0) + 0.4 * overtone(3300.0)) * decay(t, 0.006);
        return ring + 0.6 * noise.next() * decay(t, 0.0012);
    });
}

// Rounds off loud peaks, scales to the given peak and fades both ends so nothing clicks.
void finish(Signal& s, int sampleRate, double peak, double fadeOutSeconds) {
    double loudest = 1e-9;
    for (double v : s) loudest = std::max(loudest, std::abs(v));
    const double drive = 1.5;
    for (double& v : s) v = std::tanh(drive * v / loudest) / std::tanh(drive) * peak;
    const int fadeIn = sampleCount(0.001, sampleRate);
    const int fadeOut = sampleCount(fadeOutSeconds, sampleRate);
    const int n = static_cast<int>(s.size());
    for (int i = 0; i < n; ++i) {
        const double in = std::min(1.0, static_cast<double>(i) / fadeIn);
        const double out = std::min(1.0, static_cast<double>(n - 1 - i) / fadeOut);
        s[static_cast<std::size_t>(i)] *= in * out;
    }
}

void writeSound(const std::filesystem::path& path, Signal s, int sampleRate, double peak,
                double fadeOut) {
    finish(s, sampleRate, peak, fadeOut);
    zarvok::tools::writeWav16Mono(path, s, sampleRate);
}

void writeSounds(const std::filesystem::path& folder) {
    writeSound(folder / "BOMB.WAV", explosion(), ExplosionRate, 0.85, 0.15);
    writeSound(folder / "ARROW.WAV", shot(), BrightRate, 0.8, 0.03);
    writeSound(folder / "CLICK.WAV", click(), BrightRate, 0.7, 0.01);
}

} // namespace

int main(int argc, char** argv) {
    return zarvok::tools::runTool(argc, argv, 1, "OUTPUT_FOLDER",
                                  [](char** args) { writeSounds(args[0]); });
}
