/*
 * Turns a one-line text recipe into a finished PCM wave and packs such waves as RIFF/WAVE bytes.
 * Synthesize first splits the recipe into wave settings and voices and works out the length.
 * RenderVoice then adds each voice into one shared stereo Buffer of doubles, drawing on Noise,
 * Biquad and the Timbre partials. Only when all voices are in the buffer is the level measured,
 * because the gain depends on the sum; fades and rounding to integers come last. All noise seeds
 * derive from the item's id and the order of the voices, so a recipe renders the same way each
 * time.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace rescomp {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTargetLoudness = 0.16;  // short-term RMS every wave is brought to
constexpr double kPeakCeiling = 0.89;     // about -1 dB full scale: never clips

// A small deterministic generator: the same recipe always gives the same noise.
struct Noise {
    // Must never be zero: the shifts and xors would then give zero for ever. The constructor swaps
    // a zero seed for a fixed value, and from a non-zero state the steps cannot reach zero.
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    double Next() {  // -1 .. 1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 2147483648.0 - 1.0;
    }
};

// Second-order filter (the usual low-pass, high-pass and band-pass forms).
struct Biquad {
    // The defaults pass the input through unchanged. x1 to y2 hold the last two inputs and
    // outputs; Set leaves them alone, so a filter can be retuned in mid-sound without a jump from
    // cleared history.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void Set(char type, double f, double q, double rate) {
        // Keeps the corner below half the sample rate, where sin(w), and with it alpha, would fall
        // to zero. At 8000 Hz the highest corner is 3600 Hz.
        f = std::clamp(f, 20.0, rate * 0.45);
        const double w = 2 * kPi * f / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        if (type == 'l') {
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
        } else if (type == 'h') {
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
        } else {
            // Any type other than 'l' or 'h' lands here: a band-pass whose gain is 1 at its
            // centre, whatever q is.
            b0 = alpha, b1 = 0, b2 = -alpha;
        }
        a1 = -2 * cw, a2 = 1 - alpha;
        // Dividing by a0 here spares Run a division for each sample.
        b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
    }
    double Run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The order matters: the older values move along before the newest ones overwrite them.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// One sine of a timbre. ratio multiplies the note's frequency and amp is relative to the other
// partials; neither is in absolute units.
struct Partial {
    double ratio, amp, decay;  // decay: how much faster than the voice's own decay it dies
};

// Timbres as sets of partials; waves with many harmonics stop below half the sample rate.
std::vector<Partial> Timbre(const std::string& name, double f, double rate, bool* known) {
    std::vector<Partial> p;
    *known = true;
    // The highest harmonic number under 0.45 of the rate: at 22050 Hz and 440 Hz, 9922.5 / 440
    // gives 22. At least 1, so the loops below always make the fundamental.
    const int maxN = std::max(1, int(rate * 0.45 / f));
    if (name == "sine") {
        p = {{1, 1, 1}};
    } else if (name == "tri") {
        // Odd harmonics with alternating signs and a 1/n² fall: 1, -1/9, 1/25, -1/49. The integer
        // n / 2 is odd for 3, 7, 11, which picks the minus.
        for (int n = 1; n <= maxN; n += 2)
            p.push_back({double(n), ((n / 2) % 2 ? -1.0 : 1.0) / (n * n), 1});
    } else if (name == "square") {
        for (int n = 1; n <= maxN; n += 2) p.push_back({double(n), 1.0 / n, 1});
    } else if (name == "saw") {
        for (int n = 1; n <= maxN; ++n) p.push_back({double(n), 1.0 / n, 1});
    } else if (name == "organ") {
        p = {{1, 1, 1}, {2, 0.5, 1}, {3, 0.35, 1}, {4, 0.2, 1}, {6, 0.1, 1}};
    } else if (name == "bell") {
        p = {{0.5, 0.25, 0.7}, {1, 1, 1}, {2.76, 0.5, 1.8}, {5.40, 0.3, 2.6}, {8.93, 0.15, 3.5}};
    } else if (name == "marimba") {
        p = {{1, 1, 1}, {3.93, 0.3, 4}, {9.2, 0.08, 8}};
    } else if (name == "piano") {
        // Partials are stretched a little above whole multiples, and higher ones die sooner: the
        // tenth sits at about 10.2 times the note and decays 5.5 times as fast as the first.
        for (int n = 1; n <= std::min(maxN, 10); ++n)
            p.push_back(
                {n * std::sqrt(1 + 0.0004 * n * n), 1.0 / std::pow(n, 1.3), 1 + 0.5 * (n - 1)});
    } else if (name == "brass") {
        for (int n = 1; n <= std::min(maxN, 14); ++n)
            p.push_back({double(n), 1.0 / std::pow(n, 1.05), 1});
    } else {
        *known = false;
    }
    // The fixed sets and the stretched piano partials are not bound by maxN, so they are cut here.
    // At 22050 Hz a bell loses its 8.93 partial above about 1111 Hz. A note that is itself over
    // the limit leaves an empty list, which sounds as silence.
    p.erase(std::remove_if(p.begin(), p.end(),
                           [&](const Partial& q) { return q.ratio * f >= rate * 0.45; }),
            p.end());
    return p;
}

// "440", "A4", "C#5", "Eb3".
bool ParseFrequency(const std::string& s, double* out) {
    if (s.empty()) return false;
    if (s[0] >= 'A' && s[0] <= 'G') {
        static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
        // Semitones above C in the same octave. A sharp or flat may carry it past the octave's
        // edge, which still works: B#4 becomes 12 and lands on C5.
        int n = semis[s[0] - 'A'];
        size_t i = 1;
        if (i < s.size() && s[i] == '#')
            ++n, ++i;
        else if (i < s.size() && s[i] == 'b')
            --n, ++i;
        // Exactly one octave digit from 0 to 8 must remain, so "C", "C10" and "C4x" are refused.
        if (i + 1 != s.size() || s[i] < '0' || s[i] > '8') return false;
        // MIDI numbering, where A4 is 69: (4 + 1) * 12 + 9. Eb3 gives 4 * 12 + 3 = 51, which is 18
        // semitones under A4, about 155.6 Hz.
        const int midi = (s[i] - '0' + 1) * 12 + n;
        *out = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
        return true;
    }
    char* end = nullptr;
    *out = std::strtod(s.c_str(), &end);
    // The whole text must be a number above zero. RenderVoice divides by frequencies and marks
    // rests with 0, so a zero must not pass as a pitch.
    return end && *end == 0 && *out > 0;
}

// The key=value words of one voice. A fault is put in error while the getters still return a
// value, so a caller can read several keys and then test error once.
struct Params {
    std::map<std::string, std::string> kv;
    std::string error;

    bool Has(const std::string& k) const { return kv.count(k) != 0; }
    double Num(const std::string& k, double def) {
        auto it = kv.find(k);
        if (it == kv.end()) return def;
        char* end = nullptr;
        double v = std::strtod(it->second.c_str(), &end);
        if (!end || *end) error = "bad number " + k + "=" + it->second;
        return v;
    }
    // A value or a sweep "from>to".
    void Range(const std::string& k, double def, double* from, double* to, bool freq) {
        *from = *to = def;
        auto it = kv.find(k);
        if (it == kv.end()) return;
        const std::string v = it->second;
        const size_t gt = v.find('>');
        auto one = [&](const std::string& s, double* out) {
            char* end = nullptr;
            // The comma expression stores the number first and then tests that all the text was
            // used. With freq set, note names are accepted too: "A4>A5" gives 440 and 880.
            if (freq ? !ParseFrequency(s, out)
                     : (*out = std::strtod(s.c_str(), &end), !end || *end))
                error = "bad value " + k + "=" + v;
        };
        // Without a '>' gt is npos, so substr returns the whole text and both ends become the same
        // value.
        one(v.substr(0, gt), from);
        if (gt == std::string::npos)
            *to = *from;
        else
            one(v.substr(gt + 1), to);
    }
};

struct Buffer {
    double rate;
    std::vector<double> left, right;
    void Add(int i, double v, double pan) {
        // Frames outside the buffer are dropped. This is what cuts a voice that runs past a fixed
        // recipe length, so RenderVoice needs no bounds of its own.
        if (i < 0 || i >= int(left.size())) return;
        // Constant-power panning: -1, 0 and 1 become 0, 45 and 90 degrees. The factor sqrt(2)
        // makes the centre exactly 1 on both sides; a hard-panned voice gets about 1.41 on one
        // side and 0 on the other.
        const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * kPi / 4;
        left[i] += v * std::cos(angle) * std::sqrt(2.0);
        right[i] += v * std::sin(angle) * std::sqrt(2.0);
    }
};

// The voice's own envelope: linear attack, exponential decay, linear release at its end.
double Envelope(double t, double len, double attack, double decay, double release) {
    // All times are in seconds. With len 0.2 and release 0.02, t = 0.19 has 0.01 left and is
    // halved by the release. A decay of 0 or less means the level holds until the release.
    if (t < 0 || t >= len) return 0;
    double e = attack > 0 && t < attack ? t / attack : 1.0;
    if (decay > 0) e *= std::exp(-t / decay);
    const double left = len - t;
    if (release > 0 && left < release) e *= left / release;
    return e;
}

// Adds one voice to buf: for each repeat, each note in turn, in the waveform that kind selects. It
// adds rather than overwrites, so voices can overlap. On a fault it answers false and buf may
// already hold part of the voice, so the caller must discard it.
bool RenderVoice(const std::string& kind, Params& p, double start, uint32_t seed, Buffer& buf,
                 std::string* error) {
    const double rate = buf.rate;
    const double len = p.Num("len", 0.2), amp = p.Num("amp", 1.0);
    const double attack = p.Num("a", 0.004), decay = p.Num("d", 0), release = p.Num("r", 0.02);
    double pan0, pan1;
    p.Range("pan", 0, &pan0, &pan1, false);
    const int repeats = int(p.Num("n", 1));
    const double every = p.Num("every", 0.05), fall = p.Num("fall", 1.0), jit = p.Num("jit", 0);
    const double step = p.Num("step", 0);
    std::vector<double> notes;
    if (p.Has("notes")) {
        std::stringstream ss(p.kv["notes"]);
        std::string n;
        while (std::getline(ss, n, ',')) {
            double f = 0;
            // A rest is kept as 0 so that it still takes up its step in the timing; the note loop
            // skips it.
            if (n == "-") {
                notes.push_back(0);
            } else if (!ParseFrequency(n, &f)) {
                *error = "bad note " + n;
                return false;
            } else {
                notes.push_back(f);
            }
        }
    }
    double f0, f1;
    // f is the pitch only when no notes are listed. Its default depends on the kind, since a click
    // sits far higher than a knock.
    p.Range("f", kind == "click" ? 3600 : kind == "knock" ? 170 : 440, &f0, &f1, true);
    if (!p.error.empty()) {
        *error = p.error;
        return false;
    }
    if (notes.empty()) notes.push_back(f0);
    if (len <= 0 || len > 10 || repeats < 1 || repeats > 200) {
        *error = "length or repeat count out of range";
        return false;
    }

    // One generator serves the whole voice, so repeats differ from each other. Adding or moving a
    // Next call changes the sound of existing recipes.
    Noise rng(seed);
    for (int rep = 0; rep < repeats; ++rep) {
        // The level falls geometrically: with fall=0.5 three repeats sound at 1, 0.5 and 0.25 of
        // amp.
        const double repAmp = amp * std::pow(fall, rep);
        // Jitter scales the offset from the voice's start, so the first repeat is never moved.
        // With jit=1 and every=0.05, the third falls between 0.05 and 0.15 s. The two numbers are
        // drawn even when jit is 0, so changing jit does not shift the later noise.
        const double repStart = start + rep * every * (1 + jit * 0.5 * rng.Next());
        const double pitchJit = 1 + jit * 0.08 * rng.Next();
        for (size_t ni = 0; ni < notes.size(); ++ni) {
            if (notes[ni] <= 0) continue;
            const double t0 = repStart + ni * step;
            // Only a voice with a single note glides to f1; in a longer list each note holds its
            // own pitch.
            const double fa = notes[ni] * pitchJit,
                         fb = (notes.size() > 1 ? notes[ni] : f1) * pitchJit;
            const int first = int(std::lround(t0 * rate)), count = int(len * rate);
            if (kind == "tone") {
                bool known = false;
                // Partials are chosen for the higher end of the sweep, so those that would pass
                // the limit at the top are left out from the start.
                std::vector<Partial> parts = Timbre(p.kv.count("wave") ? p.kv["wave"] : "sine",
                                                    std::max(fa, fb), rate, &known);
                if (!known) {
                    *error = "unknown wave " + p.kv["wave"];
                    return false;
                }
                // Depth and detune are given in cents; 1200 make an octave, so dividing gives the
                // exponent for a power of two.
                const double vib = p.Num("vib", 0), vibDepth = p.Num("vibd", 0) / 1200.0;
                const double detune = p.Num("det", 0) / 1200.0;
                const int voices = detune != 0 ? 2 : 1;
                for (int v = 0; v < voices; ++v) {
                    const double tune = std::pow(2.0, v == 0 ? 0 : detune);
                    std::vector<double> phase(parts.size(), 0);
                    for (int i = 0; i < count; ++i) {
                        const double t = i / rate;
                        const double frac = t / len;
                        // The glide is geometric, with equal intervals in equal times: halfway
                        // from 440 to 880 is about 622 Hz, not 660.
                        double f = fa * std::pow(fb / fa, frac) * tune;
                        if (vib > 0) f *= std::pow(2.0, vibDepth * std::sin(2 * kPi * vib * t));
                        double s = 0;
                        for (size_t k = 0; k < parts.size(); ++k) {
                            // Phase is summed step by step because f changes along the way;
                            // computing it from t alone would make the pitch wrong during sweeps
                            // and vibrato.
                            phase[k] += 2 * kPi * f * parts[k].ratio / rate;
                            // Envelope already applies the voice's own decay, so only the excess
                            // over 1 is applied here. The bell's 0.7 partial gets a rising factor
                            // and outlasts the others.
                            const double pd =
                                decay > 0 ? std::exp(-t * (parts[k].decay - 1) / decay) : 1;
                            s += parts[k].amp * pd * std::sin(phase[k]);
                        }
                        const double pan = pan0 + (pan1 - pan0) * frac;
                        buf.Add(first + i,
                                s * repAmp * Envelope(t, len, attack, decay, release) / voices,
                                pan);
                    }
                }
            } else if (kind == "pluck") {
                // A plucked string: a burst of noise circulating in a damped delay line.
                const double bright = std::clamp(p.Num("bright", 0.5), 0.0, 1.0);
                // The delay length sets the pitch: 22050 / 440 rounds to 50 samples, which sounds
                // at 441 Hz. At least 2, so that each sample has a neighbour to average with.
                const int period = std::max(2, int(std::lround(rate / fa)));
                std::vector<double> line(period);
                for (double& x : line) x = rng.Next();
                double prev = 0;
                for (int i = 0; i < count; ++i) {
                    const int k = i % period;
                    const double out = line[k];
                    const double avg = 0.5 * (out + line[(k + 1) % period]);
                    // Each pass loses 0.4 percent. With bright=1 that is the only loss; lower
                    // values mix in the neighbours' average, which wears down high harmonics
                    // first.
                    line[k] = (bright * out + (1 - bright) * avg) * 0.996;
                    prev = out;
                    const double t = i / rate;
                    buf.Add(first + i, prev * repAmp * Envelope(t, len, attack, decay, release),
                            pan0 + (pan1 - pan0) * t / len);
                }
            } else if (kind == "noise") {
                // A filter whose start is 0 stays off. Pitch plays no part in this kind; notes
                // only set the times.
                double lp0, lp1, hp0, hp1, bp0, bp1;
                p.Range("lp", 0, &lp0, &lp1, false);
                p.Range("hp", 0, &hp0, &hp1, false);
                p.Range("bp", 0, &bp0, &bp1, false);
                const double q = p.Num("q", 0.8);
                Biquad lp, hp, bp;
                for (int i = 0; i < count; ++i) {
                    const double t = i / rate, frac = t / len;
                    double s = rng.Next();
                    // Coefficients are refreshed every 16 samples to save work while a sweep still
                    // moves smoothly. Sample 0 is included, so the filters are set before their
                    // first Run.
                    if (i % 16 == 0) {
                        if (lp0 > 0) lp.Set('l', lp0 * std::pow(lp1 / lp0, frac), 0.707, rate);
                        if (hp0 > 0) hp.Set('h', hp0 * std::pow(hp1 / hp0, frac), 0.707, rate);
                        if (bp0 > 0) bp.Set('b', bp0 * std::pow(bp1 / bp0, frac), q, rate);
                    }
                    if (lp0 > 0) s = lp.Run(s);
                    if (hp0 > 0) s = hp.Run(s);
                    if (bp0 > 0) s = bp.Run(s) * 2;
                    buf.Add(first + i, s * repAmp * Envelope(t, len, attack, decay, release),
                            pan0 + (pan1 - pan0) * frac);
                }
            } else if (kind == "click" || kind == "knock") {
                // Clay chips ring high and briefly; wood knocks low with a falling pitch.
                const bool chip = kind == "click";
                const Partial chipParts[] = {
                    {1, 1, 1}, {1.47, 0.6, 1.3}, {2.09, 0.4, 1.7}, {2.56, 0.25, 2.2}};
                const Partial woodParts[] = {{1, 1, 1}, {2.3, 0.35, 2}, {4.1, 0.12, 3}};
                const Partial* parts = chip ? chipParts : woodParts;
                const int np = chip ? 4 : 3;
                // Here each partial carries its full decay, scaled from d, which is why Envelope
                // below is passed a decay of 0.
                const double d = decay > 0 ? decay : chip ? 0.012 : 0.035;
                Biquad bp;
                bp.Set('b', chip ? fa * 1.4 : fa * 6, 1.2, rate);
                for (int i = 0; i < count; ++i) {
                    const double t = i / rate;
                    // Wood starts at 1.5 times its pitch and settles within a few hundredths of a
                    // second: a 170 Hz knock begins at 255 Hz.
                    const double bend = chip ? 1 : 1 + 0.5 * std::exp(-t / 0.01);
                    double s = 0;
                    for (int k = 0; k < np; ++k)
                        s += parts[k].amp * std::exp(-t * parts[k].decay / d) *
                             std::sin(2 * kPi * fa * bend * parts[k].ratio * t);
                    s += bp.Run(rng.Next()) * 1.5 * std::exp(-t / 0.003);
                    buf.Add(first + i, s * repAmp * Envelope(t, len, 0.0005, 0, release),
                            pan0 + (pan1 - pan0) * t / len);
                }
            } else {
                *error = "unknown voice " + kind;
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool Synthesize(const WaveLine& item, Wave* out, std::string* error) {
    std::istringstream words(item.recipe);
    std::string word;
    Wave wave;
    double fixedLen = 0, gainDb = 0;
    // Parameters stay as text until rendering, so an unknown kind or a bad number is reported by
    // RenderVoice.
    struct Voice {
        double at;
        std::string kind;
        Params params;
    };
    std::vector<Voice> voices;
    while (words >> word) {
        if (word[0] == '@') {
            Voice v;
            char* end = nullptr;
            v.at = std::strtod(word.c_str() + 1, &end);
            if (!end || *end || v.at < 0 || !(words >> v.kind)) {
                *error = "a voice is '@<seconds> <kind> key=value ...', not " + word;
                return false;
            }
            voices.push_back(v);
            continue;
        }
        const size_t eq = word.find('=');
        const std::string k = word.substr(0, eq),
                          val = eq == std::string::npos ? "" : word.substr(eq + 1);
        // Words before the first '@' set up the wave, later ones belong to the latest voice. So
        // "len=1 @0 tone len=0.3" gives a one-second wave with a 0.3 s tone. A repeated key keeps
        // its last value.
        if (!voices.empty()) {
            if (eq == std::string::npos) {
                *error = "expected key=value, not " + word;
                return false;
            }
            voices.back().params.kv[k] = val;
        } else if (word == "stereo") {
            wave.channels = 2;
        } else if (k == "rate") {
            // Text that is no number becomes 0, which the range check after the loop refuses; the
            // same holds for bits.
            wave.rate = std::atoi(val.c_str());
        } else if (k == "bits") {
            wave.bits = std::atoi(val.c_str());
        } else if (k == "len") {
            fixedLen = std::strtod(val.c_str(), nullptr);
        } else if (k == "gain") {
            gainDb = std::strtod(val.c_str(), nullptr);
        } else {
            *error = "unknown setting " + word;
            return false;
        }
    }
    if (voices.empty()) {
        *error = "a recipe needs at least one voice";
        return false;
    }
    if (wave.rate < 8000 || wave.rate > 44100 || (wave.bits != 8 && wave.bits != 16)) {
        *error = "waves are 8- or 16-bit at 8000 to 44100 Hz";
        return false;
    }

    double end = 0;
    for (Voice& v : voices) {
        Params& p = v.params;
        // These defaults must match those in RenderVoice, or the computed length would cut voices
        // short.
        const double len = p.Num("len", 0.2), step = p.Num("step", 0), every = p.Num("every", 0.05);
        const int n = int(p.Num("n", 1));
        size_t notes = 1;
        if (p.Has("notes"))
            notes = size_t(std::count(p.kv["notes"].begin(), p.kv["notes"].end(), ',') + 1);
        // The latest moment the voice can end, with jitter at its full reach. Three repeats 0.05 s
        // apart with len 0.2 end at 0.1 + 0.2 = 0.3 s.
        end = std::max(
            end, v.at + (n - 1) * every * (1 + 0.5 * p.Num("jit", 0)) + (notes - 1) * step + len);
    }
    const double total = fixedLen > 0 ? fixedLen : end + 0.01;
    Buffer buf{double(wave.rate), {}, {}};
    const size_t frames = size_t(std::lround(total * wave.rate));
    buf.left.assign(frames, 0);
    buf.right.assign(frames, 0);
    uint32_t seed = uint32_t(item.id) * 2654435761u;
    for (Voice& v : voices) {
        // Stepped before each voice so that two identical voices get different noise. The unsigned
        // product wraps by design of the type.
        seed = seed * 1664525u + 1013904223u;
        if (!RenderVoice(v.kind, v.params, v.at, seed, buf, error)) return false;
    }

    // Mono waves take the centre; stereo keeps both sides.
    std::vector<double> mix(frames);
    // A centred voice keeps its level, as 0.5 * (v + v) = v. Stereo waves use this mix too, for
    // measuring loudness.
    for (size_t i = 0; i < frames; ++i) mix[i] = 0.5 * (buf.left[i] + buf.right[i]);

    // Same loudness for all: the loudest 50 ms is brought to one level, unless that would clip.
    const size_t win = size_t(wave.rate / 20), hop = size_t(wave.rate / 100);
    double loud = 0, peak = 0;
    // The max lets the loop run once even for an empty or one-frame wave. The rate check above
    // keeps hop at 80 or more, so the loop always moves on.
    for (size_t s = 0; s + 1 < std::max<size_t>(frames, 2); s += hop) {
        double sum = 0;
        size_t cnt = 0;
        for (size_t i = s; i < std::min(frames, s + win); ++i, ++cnt) sum += mix[i] * mix[i];
        if (cnt) loud = std::max(loud, std::sqrt(sum / double(cnt)));
        if (s + win >= frames) break;
    }
    // Peak is taken from the channels that are written, not from the mix, since one side of a
    // stereo wave can be louder than the mix.
    auto chan = [&](int c) -> std::vector<double>& {
        return wave.channels == 1 ? mix : (c == 0 ? buf.left : buf.right);
    };
    for (int c = 0; c < wave.channels; ++c)
        for (double v : chan(c)) peak = std::max(peak, std::abs(v));
    // Also guards the two divisions in the gain below.
    if (loud <= 0 || peak <= 0) {
        *error = "the recipe is silent";
        return false;
    }
    // With loud 0.08 and peak 0.5 the target asks for 2 but the ceiling allows 1.78, so the
    // smaller wins. The gain setting moves the target and can never lift a peak over the ceiling.
    const double gain =
        std::min(kTargetLoudness * std::pow(10.0, gainDb / 20) / loud, kPeakCeiling / peak);

    // Short fades at both ends: no click when the sound starts or is cut.
    const size_t fadeIn = size_t(wave.rate * 0.003), fadeOut = size_t(wave.rate * 0.012);
    const double full = wave.bits == 16 ? 32767.0 : 127.0;
    wave.samples.resize(frames * wave.channels);
    for (size_t i = 0; i < frames; ++i) {
        double f = 1;
        if (i < fadeIn) f = 0.5 - 0.5 * std::cos(kPi * double(i) / fadeIn);
        // The subtraction cannot wrap, since i is below frames. The last frame has factor 0; in a
        // very short wave both fades multiply.
        if (frames - 1 - i < fadeOut)
            f *= 0.5 - 0.5 * std::cos(kPi * double(frames - 1 - i) / fadeOut);
        for (int c = 0; c < wave.channels; ++c) {
            const double v = std::clamp(chan(c)[i] * gain * f, -1.0, 1.0);
            wave.samples[i * wave.channels + c] = int16_t(std::lround(v * full));
        }
    }
    *out = std::move(wave);
    return true;
}

// Writes 44 header bytes and then the samples. Values go out low byte first by shifting, so the
// result does not depend on the host's byte order.
std::vector<unsigned char> EncodeWav(const Wave& w) {
    std::vector<unsigned char> out;
    out.reserve(44 + w.samples.size() * 2);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i]));
    };
    const uint32_t bytesPerSample = uint32_t(w.bits / 8);
    const uint32_t dataSize = uint32_t(w.samples.size()) * bytesPerSample;
    tag("RIFF");
    // Counts everything after this field, including the pad byte, which the data chunk's own size
    // leaves out. For 101 bytes of samples the data size is 101, this is 138 and the file has 146
    // bytes.
    u32(36 + dataSize + (dataSize & 1));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(uint16_t(w.channels));
    u32(uint32_t(w.rate));
    // Bytes per second, then bytes per frame: 16-bit stereo at 22050 Hz gives 88200 and 4.
    u32(uint32_t(w.rate) * w.channels * bytesPerSample);
    u16(uint16_t(w.channels * bytesPerSample));
    u16(uint16_t(w.bits));
    tag("data");
    u32(dataSize);
    // 8-bit WAV samples are unsigned with silence at 128, so -128..127 is shifted to 0..255.
    for (int16_t s : w.samples) {
        if (w.bits == 16)
            u16(uint16_t(s));
        else
            out.push_back(uint8_t(s + 128));
    }
    // RIFF chunks start on even offsets, so an odd data chunk is followed by one zero byte.
    if (dataSize & 1) out.push_back(0);
    return out;
}

}  // namespace rescomp
