/*
 * Turns the command line into Options and refuses combinations that make no sense together.
 * parseOptions walks the arguments once, with two small lambdas fetching values and whole numbers.
 * It tests combinations only after the walk, so the order of options does not matter. Defaults for
 * the assets folder and the seed come last, once nothing can be refused any more.
 */
#include "backends/Options.h"

#include "automation/FrameBench.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {
// stoll throws both for text with no number and for one too large for long long; either becomes
// false. Comparing used with the length refuses "12x", where only two characters were read.
// Leading blanks and a plus sign are accepted. out may already be changed when the range test
// fails.
bool toInt(const std::string& s, long long lo, long long hi, long long& out) {
    try {
        std::size_t used = 0;
        out = std::stoll(s, &used);
        return used == s.size() && out >= lo && out <= hi;
    } catch (...) {
        return false;
    }
}
} // namespace

std::string usage() {
    // The scene names are fetched from the benchmark code when this runs, but the default of 600
    // frames is plain text and must be kept equal to Options::benchFrames.
    return "usage: makeover [--data PATH] [--assets DIR] [--seed N] [--record FILE] [--pictures DIR] "
           "[--verbose] [--captions] [--watch]\n"
           "           plays in a window; --record writes the session as a scenario script;\n"
           "           F1 (or --captions) names the picture of every sprite over it; the completion\n"
           "           popup's camera keeps its pictures in DIR (else ~/Pictures/Makeover);\n"
           "           --watch shows each picture, sound or particle file written into the pack\n"
           "           at once (F5: those changed so far)\n"
           "       makeover --script FILE [options]\n"
           "           drives the window from a scenario script\n"
           "       makeover --headless --script FILE|- [--fps N] [--captions] [--pictures DIR] [options]\n"
           "           runs a scenario script with no window; --captions names the\n"
           "           picture of every sprite in its screenshots; the camera's pictures go to DIR\n"
           "       makeover --bench SCENE|FILE.txt [--frames N] [--whole-pictures] [--assets DIR]\n"
           "           reaches SCENE (or plays the script) and measures N frames (default 600) drawn\n"
           "           in the window, vsync off;\n"
           "           --whole-pictures draws pictures whole, blended, decoded when first drawn, as before;\n"
           "           SCENE: " +
           automation::benchSceneNames() +
           "\n"
           "       makeover --check-pack DIR [--manifest FILE]\n"
           "           checks a pack folder against the manifest (DIR/manifest.txt unless named)\n"
           "           and what the scenes test on each picture; exit status 1 on a problem\n";
}

std::string defaultAssetsDir(const char* argv0) {
    // A variable that is set but empty counts as not set. A non-empty one wins without a check
    // that the folder exists.
    if (const char* env = std::getenv("MAKEOVER_ASSETS"); env && *env) return env;
    std::error_code ec;
    // The error_code overloads report a failed lookup in ec instead of throwing, and the search
    // goes on to the fallback. A relative argv0 is resolved from the working directory:
    // "bin/makeover" run in /home looks for /home/bin/assets.
    auto beside = std::filesystem::absolute(argv0, ec).parent_path() / "assets";
    if (!ec && std::filesystem::is_directory(beside, ec)) return beside.string();
#ifdef MAKEOVER_BUILD_ASSETS
    return MAKEOVER_BUILD_ASSETS;
#else
    return "assets";
#endif
}

bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
    // benchFrames has a default, so its value cannot show whether --frames was given.
    bool framesGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as it stands, even if it begins with a dash, which is how "-"
        // can name standard input. Advancing i keeps the loop from reading the value as an option.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        // A whole number from lo to hi as the option's value.
        long long n = 0;
        // Leaves its result in n, which is meaningful only after a true return.
        auto whole = [&](long long lo, long long hi) {
            std::string v;
            if (!value(v)) return false;
            if (toInt(v, lo, hi, n)) return true;
            error = a + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                    ", not '" + v + "'";
            return false;
        };
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Help does not end the walk, so a malformed option after it still makes the parse
            // fail.
            out.help = true;
        } else if (a == "--verbose") {
            out.verbose = true;
        } else if (a == "--captions") {
            out.captions = true;
        } else if (a == "--whole-pictures") {
            out.wholePictures = true;
        } else if (a == "--watch") {
            out.watch = true;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--data") {
            if (!value(out.dataPath)) return false;
        } else if (a == "--assets") {
            if (!value(out.assetsDir)) return false;
        } else if (a == "--record") {
            if (!value(out.record)) return false;
        } else if (a == "--pictures") {
            if (!value(out.picturesDir)) return false;
        } else if (a == "--bench") {
            if (!value(out.bench)) return false;
            // The name is checked at once, and findBenchScene is handed error to give the reason.
            if (!automation::findBenchScene(out.bench, error)) return false;
        } else if (a == "--check-pack") {
            if (!value(out.checkPack)) return false;
        } else if (a == "--manifest") {
            if (!value(out.manifest)) return false;
        } else if (a == "--frames") {
            if (!whole(1, 1000000)) return false;
            out.benchFrames = static_cast<int>(n);
            framesGiven = true;
        } else if (a == "--seed") {
            // The upper limit is the largest unsigned 32-bit value, so the cast below loses
            // nothing; 4294967296 is refused.
            if (!whole(0, 4294967295LL)) return false;
            out.seed = static_cast<std::uint32_t>(n);
            out.seedGiven = true;
        } else if (a == "--fps") {
            if (!whole(1, 1000)) return false;
            out.fps = static_cast<int>(n);
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // From here on an empty string means that the option was not given. The first conflict found
    // is the one reported, so a command line with several shows them one at a time.
    if (out.headless && out.script.empty()) {
        error = "--headless needs --script FILE (or - for standard input)";
        return false;
    }
    if (framesGiven && out.bench.empty()) {
        error = "--frames goes with --bench SCENE";
        return false;
    }
    if (out.wholePictures && out.headless) {
        error = "--whole-pictures is for the window; headless screenshots are the same either way";
        return false;
    }
    // The window is not named here as an option because it is what runs when --headless is absent.
    if (!out.bench.empty() && (out.headless || !out.script.empty() || !out.record.empty())) {
        error = "--bench plays its own road in the window: no --headless, --script or --record with it";
        return false;
    }
    if (out.watch && (out.headless || !out.bench.empty() || !out.checkPack.empty())) {
        error = "--watch is for the window: no --headless, --bench or --check-pack with it";
        return false;
    }
    if (!out.manifest.empty() && out.checkPack.empty()) {
        error = "--manifest goes with --check-pack DIR";
        return false;
    }
    if (!out.checkPack.empty() && (out.headless || !out.script.empty() || !out.bench.empty())) {
        error = "--check-pack only checks the pack: no --headless, --script or --bench with it";
        return false;
    }
    // argc can be 0, and then argv[0] is no usable path.
    if (out.assetsDir.empty()) out.assetsDir = defaultAssetsDir(argc > 0 ? argv[0] : "makeover");
    // The cast keeps the low 32 bits of the clock's tick count, so runs without --seed normally
    // differ. seedGiven stays false, which lets a caller tell a chosen seed from this one.
    if (!out.seedGiven)
        out.seed = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return true;
}
