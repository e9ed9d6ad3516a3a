/*
 * Checks a folder of game assets against a manifest and prints one line for each problem.
 * checkPack() finds the manifest, lists the files in the folder, matches the two by exact name,
 * then hands each listed file that is present to the Checker method for its kind. Pictures are
 * also tested against the points and boxes that readGameUse() reports. Sounds are measured one by
 * one, and loudness() compares them once all have been read. Problems go through
 * Checker::problem(), whose tallies decide the closing line and the return value.
 */
#include "backends/pack/PackChecker.h"

#include "Manifest.h"
#include "backends/native/NativePictureDecoder.h"
#include "backends/native/XmlPropertyList.h"
#include "backends/pack/PackScenes.h"
#include "backends/pack/PackSounds.h"
#include "engine/Assets.h"
#include "engine/FontFace.h"
#include "engine/ParticleSystem.h"
#include "engine/PictureInfo.h"
#include "engine/PlainFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace pack {
namespace {

// Files of a pack that are not assets: the manifest the build copies in, the store links.
const std::set<std::string> kNotAssets = {"manifest.txt", "store.cfg"};
// A pixel this opaque or more is drawn; less, see-through.
constexpr int kDrawnAlpha = 128;
// A tested point may miss the drawing by this much (pixels) and still be on it.
constexpr int kPointSlack = 2;
// A sound this far (dB) from the median of its kind stands out.
constexpr double kLoudnessSpread = 10;
constexpr std::size_t kMaxFontBytes = 64u << 20;
// The message in Checker::particle() states this limit as 4 MiB, so the two must change together.
constexpr std::size_t kMaxParticleBytes = 4u << 20;

// The parameter is an unsigned char because tolower is undefined for negative values, which a
// plain char can hold for bytes outside ASCII.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A set iterates in sorted order, so the same names give the same text on each run.
std::string joined(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// One decimal for levels in messages: -17.04 becomes -17.0, where std::to_string would give six
// decimals.
std::string fixed1(double v) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(1);
    s << v;
    return s.str();
}

// Holds the state of one run: the problem tallies, the decoders shared by the files, and the
// loudness readings that sound() gathers for loudness(). The options and the output stream must
// outlive it as far as it uses them: the folder name is copied, the stream is kept by reference.
class Checker {
  public:
    Checker(const CheckOptions& options, std::ostream& out) : dir_(options.packDir), out_(out) {}

    void problem(const std::string& file, const std::string& text) {
        out_ << file << ": " << text << "\n";
        ++problems_;
        // A set, so a file with three problems adds three to problems_ but counts once among the
        // files in the closing line.
        troubled_.insert(file);
    }

    // Only plain files of at most `max` bytes; `why` says what else it is.
    bool readBytes(const std::string& name, std::size_t max, std::vector<std::uint8_t>& bytes,
                   std::string* why = nullptr) {
        const eng::FileRead r = eng::readPlainFile((fs::path(dir_) / name).string(), max, bytes);
        if (!r.ok() && why) *why = r.why();
        return r.ok();
    }

    void picture(const art::PictureSpec& spec, const GameUse& use);
    void font(const art::FontSpec& spec);
    void particle(const art::ParticleSpec& spec);
    void sound(const art::SoundSpec& spec, SoundReader& reader);
    void loudness();

    std::string dir_;
    std::ostream& out_;
    int problems_ = 0;
    std::set<std::string> troubled_;
    native::NativePictureDecoder decoder_;
    native::XmlPropertyListReader propertyLists_;

  private:
    struct Loudness {
        std::string name;
        double db;
    };
    std::vector<Loudness> music_, effects_;
};

// Gives an empty string when no scene is known to show the picture. Callers test for that and
// choose a wording without scene names.
std::string scenesShowing(const GameUse& use, const std::string& picture) {
    auto it = use.scenesOf.find(picture);
    return it == use.scenesOf.end() ? std::string() : joined(it->second);
}

// Goes from cheap to costly: the file and its header, the size, the decoded pixels, then the
// points and boxes the game relies on. An unreadable or undecodable picture ends the check, since
// there are no pixels to test. A wrong size does not: the later tests use the file's real size, so
// they show what that size does to the positions.
void Checker::picture(const art::PictureSpec& spec, const GameUse& use) {
    std::vector<std::uint8_t> bytes;
    eng::PictureInfo info;
    std::string why = "cannot be read";
    if (!readBytes(spec.name, eng::PictureInfo::kMaxFileBytes, bytes, &why) ||
        !eng::PictureInfo::read(bytes, info, why)) {
        problem(spec.name, "not a picture the game can show (" + why +
                               "): save it as PNG or JPEG, at most 4096 x 4096; until then it shows nothing");
        return;
    }
    const int w = info.width, h = info.height;
    if (w != spec.w || h != spec.h) {
        const std::string scenes = scenesShowing(use, spec.name);
        problem(spec.name, "is " + std::to_string(w) + " x " + std::to_string(h) + ", the manifest says " +
                               std::to_string(spec.w) + " x " + std::to_string(spec.h) +
                               ": positions and hit boxes are in points of its size, so " +
                               (scenes.empty() ? std::string("those of the scenes that show it")
                                               : "those in " + scenes) +
                               " move (draw it at the manifest's size, or change its manifest line and "
                               "check those scenes)");
    }
    // Decoded as the game decodes it: a whole file may still hold broken data.
    eng::Bitmap pixels;
    if (!decoder_.decode(bytes, info, pixels, why)) {
        problem(spec.name, "cannot be decoded (" + why + "): it shows nothing");
        return;
    }
    // Four bytes a pixel, rows from the top, alpha last. In a picture 10 wide, (3, 2) is pixel 23
    // and its alpha is byte 95. There is no range check, so callers clip first.
    auto alpha = [&](int x, int y) { return pixels.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3]; };
    auto at = [](int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };

    for (const TestedPoint& p : use.points) {
        if (p.picture != spec.name) continue;
        // A frame is see-through in the middle by design: what its scene puts behind
        // it shows there (the home's more-games frame over its carousel).
        if (p.button && spec.shape == "frame") continue;
        // Picture pixels from the top left: the centre plus the offset, y turned down.
        const int x = static_cast<int>(std::lround(w / 2.0 + p.fromCentre.x));
        // In a 100 x 60 picture an offset of (10, 20) from the centre lands on x = 50 + 10 = 60
        // and y = 30 - 20 = 10.
        const int y = static_cast<int>(std::lround(h / 2.0 - p.fromCentre.y));
        if (x < 0 || y < 0 || x >= w || y >= h) {
            problem(spec.name, p.what + " at " + at(x, y) + " lies outside the " + std::to_string(w) + " x " +
                                   std::to_string(h) + " picture: " + p.breaks);
            continue;
        }
        // Looks at the 5 x 5 pixels around the point and stops at the first drawn one. Neighbours
        // beyond the picture's edge are skipped, so a point in a corner is judged by the pixels
        // that exist.
        bool drawn = false;
        for (int dy = -kPointSlack; dy <= kPointSlack && !drawn; ++dy)
            for (int dx = -kPointSlack; dx <= kPointSlack && !drawn; ++dx) {
                const int px = x + dx, py = y + dy;
                drawn = px >= 0 && py >= 0 && px < w && py < h && alpha(px, py) >= kDrawnAlpha;
            }
        if (!drawn) problem(spec.name, p.what + " at " + at(x, y) + " is see-through: " + p.breaks);
    }

    for (const TestedBox& b : use.boxes) {
        if (b.picture != spec.name) continue;
        // The game's box (y up, from the bottom left) in picture pixels from the top left.
        const int x0 = b.dx, x1 = w + b.dx + b.dw;
        // dx and dy shift the box's lower left corner, dw and dh change its size from the
        // picture's. With h = 100, dy = 10 and dh = -20 the box spans 10 to 90 measured from the
        // bottom, which gives y0 = 10 and y1 = 90 from the top. x1 and y1 are one past the last
        // pixel.
        const int y0 = -b.dy - b.dh, y1 = h - b.dy;
        // The bounds of the drawn pixels start inside out, so the first drawn pixel sets all four.
        // If none is found dx1 stays at -1, which the test below reads as an empty box.
        int dx0 = w, dy0 = h, dx1 = -1, dy1 = -1;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
                if (alpha(x, y) >= kDrawnAlpha)
                    dx0 = std::min(dx0, x), dx1 = std::max(dx1, x), dy0 = std::min(dy0, y),
                    dy1 = std::max(dy1, y);
        // Printed unclipped, so a box that leaves the picture shows negative or oversized corners
        // in the message.
        const std::string box = b.what + " " + at(x0, y0) + "-" + at(x1, y1);
        if (dx1 < 0) {
            problem(spec.name, box + " is see-through: " + b.breaks);
            continue;
        }
        // The drawing should reach each edge of the box, give or take a tenth of it.
        const int slackX = std::max(6, (x1 - x0) / 10), slackY = std::max(6, (y1 - y0) / 10);
        std::vector<std::string> gaps;
        // Strictly more than the slack is a gap. A box 100 wide allows 10, so a drawing that
        // starts 10 in passes and one that starts 11 in is reported. Below 70 the floor of 6
        // applies, which keeps small boxes from being held to a pixel or two.
        auto gap = [&](int g, int slack, const char* side) {
            if (g > slack) gaps.push_back(std::to_string(g) + " on the " + side);
        };
        gap(dx0 - x0, slackX, "left");
        // x1 is exclusive and dx1 inclusive, hence the 1: with x1 = 100 and the last drawn column
        // at 84, columns 85 to 99 make a gap of 15. Any part of the box outside the picture counts
        // as gap too, because the search was clipped to the picture.
        gap(x1 - 1 - dx1, slackX, "right");
        gap(dy0 - y0, slackY, "top");
        gap(y1 - 1 - dy1, slackY, "bottom");
        if (gaps.empty()) continue;
        std::string where;
        for (const std::string& g : gaps) where += (where.empty() ? "" : ", ") + g;
        problem(spec.name,
                box + " reaches past the drawing (see-through pixels: " + where + "): " + b.breaks);
    }
}

// Loads the font with the engine's own FontFace and keeps nothing but whether that worked. The
// bytes are moved into the loader, so they must not be used afterwards.
void Checker::font(const art::FontSpec& spec) {
    std::vector<std::uint8_t> bytes;
    std::string why = "cannot be read";
    if (readBytes(spec.name, kMaxFontBytes, bytes) && bytes.size() <= kMaxFontBytes &&
        eng::FontFace::load(std::move(bytes), why))
        return;
    // The loader is handed why and may leave it empty, and the message needs something between its
    // brackets.
    if (why.empty()) why = "not a font it reads";
    problem(spec.name,
            "the text renderer refuses this font (" + why +
                "): its labels are drawn in DejaVu Sans instead (use a TrueType or OpenType file)");
}

// Follows the chain an emitter depends on: the file, its settings, the picture they name, that
// picture's header. Each step needs the one before, so the first failure is the one reported.
void Checker::particle(const art::ParticleSpec& spec) {
    std::vector<std::uint8_t> bytes;
    if (!readBytes(spec.name, kMaxParticleBytes, bytes) || bytes.size() > kMaxParticleBytes) {
        problem(
            spec.name,
            "cannot be read as a particle file (larger than 4 MiB or unreadable): its emitter shows nothing");
        return;
    }
    eng::ParticleConfig config;
    std::string why;
    if (!eng::parseParticlePlist(propertyLists_, std::string(bytes.begin(), bytes.end()), config, why)) {
        problem(spec.name, "cannot be read as a particle file (" + why + "): its emitter shows nothing");
        return;
    }
    if (config.texture.empty()) {
        problem(spec.name, "names no picture (textureFileName): its particles draw nothing");
        return;
    }
    // The name inside the file is resolved against the particle file's own path, giving a path
    // within the pack. The problem is booked under the particle file, since that is where the name
    // stands.
    const std::string texture = eng::particleTexturePath(spec.name, config.texture);
    std::vector<std::uint8_t> picture;
    eng::PictureInfo info;
    std::string pictureWhy;
    std::error_code ec;
    // Tested apart from reading, so that a picture that is absent and one that is present but
    // unusable get different messages.
    if (!fs::is_regular_file(fs::path(dir_) / texture, ec)) {
        problem(spec.name,
                "names the picture " + texture + ", which is not in the pack: its particles draw nothing");
    } else if (!readBytes(texture, eng::PictureInfo::kMaxFileBytes, picture) ||
               !eng::PictureInfo::read(picture, info, pictureWhy)) {
        problem(spec.name,
                "names the picture " + texture + ", which the game cannot show: its particles draw nothing");
    }
}

// Clipping does not end the check: a clipped sound still has a level and joins its group. A sound
// that cannot be decoded has none and is left out of the median.
void Checker::sound(const art::SoundSpec& spec, SoundReader& reader) {
    const bool music = spec.kind == "music";
    SoundReading r = reader.read((fs::path(dir_) / spec.name).string(), music);
    if (!r.decoded) {
        problem(spec.name,
                "the mixer cannot decode it (" + r.why + "): it plays as silence (use MP3, OGG or WAV)");
        return;
    }
    if (r.clips > 0)
        problem(spec.name, "clips: " + std::to_string(r.clips) + (r.clips == 1 ? " run" : " runs") +
                               " of samples at full scale; lower its level and export it again");
    // Readings of -200 or below stay out of the groups, where they would pull the median down and
    // be reported as far too quiet.
    if (r.loudness > -200) (music ? music_ : effects_).push_back({spec.name, r.loudness});
}

// Must run after the last sound(), since the median needs the whole group. Effects and music are
// compared apart, each with its own kind.
void Checker::loudness() {
    auto check = [&](std::vector<Loudness>& group, const char* kind) {
        // A lone sound is its own median and could never stand out.
        if (group.size() < 2) return;
        std::vector<double> levels;
        for (const Loudness& l : group) levels.push_back(l.db);
        std::sort(levels.begin(), levels.end());
        const std::size_t n = levels.size();
        // An even count takes the mean of the middle two. Effects at -30, -18, -16 and -14 have
        // the median -17, so the first, 13 dB off, is reported and the rest pass. With only two
        // sounds both lie equally far from the median, so they are reported together or not at
        // all.
        const double median = n % 2 ? levels[n / 2] : (levels[n / 2 - 1] + levels[n / 2]) / 2;
        for (const Loudness& l : group) {
            const double off = l.db - median;
            if (std::fabs(off) <= kLoudnessSpread) continue;
            problem(l.name, "is " + fixed1(l.db) + " dBFS, " + fixed1(std::fabs(off)) + " dB " +
                                (off > 0 ? "louder" : "quieter") + " than the pack's " + kind + " (median " +
                                fixed1(median) + " dBFS): bring it to about " + fixed1(median) + " dBFS");
        }
    };
    check(effects_, "effects");
    check(music_, "music");
}

// Says what the player gets when a file is absent, by the kind of its manifest entry. The last
// line serves the remaining kind, particles, so a new kind of entry needs its own test above it.
std::string missingMeans(const art::Entry& e) {
    if (std::holds_alternative<art::PictureSpec>(e.spec)) return "the game shows nothing in its place";
    if (std::holds_alternative<art::SoundSpec>(e.spec)) return "it plays as silence";
    if (std::holds_alternative<art::FontSpec>(e.spec)) return "its labels are drawn in DejaVu Sans";
    return "its emitter shows nothing";
}

} // namespace

// Returns 0 when nothing was found, 1 when problems were printed, and 2 when the check could not
// start for want of a folder or a readable manifest. Findings go to out, and the reasons for a 2
// go to err.
int checkPack(const CheckOptions& options, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!fs::is_directory(options.packDir, ec)) {
        err << "makeover: " << options.packDir << " is not a folder: --check-pack needs the pack's folder\n";
        return 2;
    }
    // A manifest named in the options wins, then the pack's own manifest.txt, then the source
    // manifest if the build defines one and it is there.
    std::string manifest = options.manifest;
    if (manifest.empty()) {
        const fs::path own = fs::path(options.packDir) / "manifest.txt";
        if (fs::is_regular_file(own, ec)) manifest = own.string();
#ifdef MAKEOVER_SOURCE_MANIFEST
        else if (fs::is_regular_file(MAKEOVER_SOURCE_MANIFEST, ec))
            manifest = MAKEOVER_SOURCE_MANIFEST;
#endif
    }
    if (manifest.empty()) {
        err << "makeover: no manifest to check " << options.packDir
            << " against (it has no manifest.txt): name one with --manifest FILE\n";
        return 2;
    }
    // The checker asks only for names, sizes and kinds: any drawing words will do.
    art::Vocabulary any;
    any.shape = any.family = any.sound = [](const std::string&) { return true; };
    any.attribute = [](const std::string&, const std::string&) { return true; };
    std::vector<art::Entry> entries;
    if (!fs::is_regular_file(manifest, ec) || !art::ManifestReader(manifest, any).read(entries)) {
        err << "makeover: the manifest " << manifest << " cannot be read (see above)\n";
        return 2;
    }

    Checker c(options, out);
    std::set<std::string> present;
    for (auto it = fs::recursive_directory_iterator(options.packDir, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file(ec))
            present.insert(fs::relative(it->path(), options.packDir, ec).generic_string());

    const GameUse use = readGameUse(options.packDir);
    SoundReader sounds;
    // A note, not a problem: it does not touch the tally. Missing sounds are still reported below,
    // and the loudness groups stay empty.
    if (!sounds.ready())
        out << "makeover: sounds not checked: the mixer cannot be opened (" << sounds.why() << ")\n";

    std::set<std::string> listed;
    for (const art::Entry& e : entries) listed.insert(art::entryName(e));
    // A file the game does not read under the name, but for case or extension, of one
    // that is missing is most likely that one.
    auto stemOf = [](const std::string& n) {
        // Keeps the folder and drops the last extension, so Sounds/Click.WAV and sounds/click.ogg
        // both become sounds/click, while the same file name in another folder does not match.
        return lower((fs::path(n).parent_path() / fs::path(n).stem()).generic_string());
    };
    std::map<std::string, std::string> misnamed; // missing name -> the file it is under
    for (const std::string& name : present) {
        if (listed.count(name) || kNotAssets.count(name)) continue;
        // Only names missing from the pack are candidates, so a stray copy beside a correctly
        // named file is not taken for it. When two files match one missing name, the later in
        // sorted order replaces the earlier.
        for (const std::string& m : listed)
            if (!present.count(m) && (lower(m) == lower(name) || stemOf(m) == stemOf(name)))
                misnamed[m] = name;
    }
    // The files that already appear in a "name it" message, kept so that the last loop does not
    // report them again as unknown.
    std::set<std::string> explained;
    for (const auto& [m, name] : misnamed) explained.insert(name);

    int pictures = 0, soundCount = 0, fonts = 0, particles = 0;
    for (const art::Entry& e : entries) {
        const std::string& name = art::entryName(e);
        // A missing file gets exactly one message, the most helpful that applies: the file it
        // seems to be under, else the scenes that suffer, else just the effect. It is then
        // skipped, so the counts below cover files that are present.
        if (!present.count(name)) {
            auto it = misnamed.find(name);
            if (it != misnamed.end())
                c.problem(name, "missing, but the pack has " + it->second + ": name it " + name +
                                    " (the game reads names exactly)");
            else if (const std::string scenes = scenesShowing(use, name); !scenes.empty())
                c.problem(name, "missing: " + missingMeans(e) + " (in " + scenes + ")");
            else
                c.problem(name, "missing: " + missingMeans(e));
            continue;
        }
        if (const auto* p = std::get_if<art::PictureSpec>(&e.spec)) {
            ++pictures;
            c.picture(*p, use);
        } else if (const auto* s = std::get_if<art::SoundSpec>(&e.spec)) {
            ++soundCount;
            if (sounds.ready()) c.sound(*s, sounds);
        } else if (const auto* f = std::get_if<art::FontSpec>(&e.spec)) {
            ++fonts;
            c.font(*f);
        } else if (const auto* q = std::get_if<art::ParticleSpec>(&e.spec)) {
            ++particles;
            c.particle(*q);
        }
    }
    // The loop above has now passed every sound it could read, so the medians are complete.
    c.loudness();
    for (const std::string& name : present)
        if (!listed.count(name) && !kNotAssets.count(name) && !explained.count(name))
            c.problem(name, "not a file the game reads (the manifest does not list it)");

    const std::string checked = std::to_string(pictures) + " pictures, " + std::to_string(soundCount) +
                                " sounds, " + std::to_string(fonts) + " fonts and " +
                                std::to_string(particles) + " particle files against " + manifest;
    // The line with what was checked is printed either way, so a clean result still shows which
    // manifest was used and how many files of each kind were found.
    if (c.problems_ == 0) {
        out << "makeover: " << options.packDir << ": no problems; checked " << checked << "\n";
        return 0;
    }
    out << "makeover: " << options.packDir << ": " << c.problems_
        << (c.problems_ == 1 ? " problem" : " problems") << " in " << c.troubled_.size()
        << (c.troubled_.size() == 1 ? " file" : " files") << "; checked " << checked << "\n";
    return 1;
}

} // namespace pack
