// generate_assets MANIFEST OUTDIR [--lame PATH]
// generate_assets --icons PICTURE OUTDIR   (the game's icons from a picture of the pack)
//
// Writes the placeholder asset pack described by MANIFEST (see assets/README.md for the
// format) into OUTDIR: pictures that show what they are for, particle property lists,
// fonts copied from Debian packages and synthesized sounds (MP3 through lame when it is
// given, else WAV data). A file found under the "art" folder next to the manifest (same
// relative name) is copied instead of generated, so real art can replace placeholders one
// file at a time. Output is deterministic, and a file whose bytes would not change is left
// untouched (its time stamp too).

#include "Encoding.h"
#include "Icons.h"
#include "Lettering.h"
#include "Manifest.h"
#include "Particles.h"
#include "Shapes.h"
#include "SoundFiles.h"
#include "Sounds.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

#include "stb_image.h"

namespace fs = std::filesystem;
using namespace art;

namespace {

constexpr const char* kOtfFont = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
constexpr const char* kTtfFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

bool readFile(const fs::path& p, Bytes& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

enum class Written { Unchanged, Written, Failed };

// Writes only when the bytes differ, through a temporary file so a reader never sees half.
Written writeIfChanged(const fs::path& p, const Bytes& bytes) {
    Bytes old;
    if (readFile(p, old) && old == bytes) return Written::Unchanged;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    const fs::path tmp = p.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return Written::Failed;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return Written::Failed;
    }
    fs::rename(tmp, p, ec);
    return ec ? Written::Failed : Written::Written;
}

struct Outcome {
    Written written = Written::Unchanged;
    bool fromArt = false;
    std::string message; // a warning or an error
};

Outcome produce(const Entry& e, const fs::path& outDir, const fs::path& artDir, const LabelFont& font,
                const SoundEncoder& encoder) {
    const std::string& name = entryName(e);
    Outcome o;
    Bytes bytes;
    const fs::path art = artDir / name;
    if (fs::is_regular_file(art)) {
        o.fromArt = true;
        if (!readFile(art, bytes)) {
            o.written = Written::Failed;
            o.message = "cannot read " + art.string();
            return o;
        }
        if (const auto* p = std::get_if<PictureSpec>(&e.spec)) {
            int w = 0, h = 0, comp = 0;
            if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp))
                o.message = "warning: art/" + name + " is not a picture the engine can read";
            else if (w != p->w || h != p->h)
                o.message = "warning: art/" + name + " is " + std::to_string(w) + "x" + std::to_string(h) +
                            ", the manifest says " + std::to_string(p->w) + "x" + std::to_string(p->h) +
                            " (hit boxes follow the picture: update the manifest line " +
                            std::to_string(e.line) + ")";
        }
    } else if (const auto* p = std::get_if<PictureSpec>(&e.spec)) {
        bytes = makePicture(*p, font).bytes;
    } else if (const auto* q = std::get_if<ParticleSpec>(&e.spec)) {
        bytes = makeParticle(*q);
    } else if (const auto* f = std::get_if<FontSpec>(&e.spec)) {
        const char* source = extensionOf(f->name) == ".otf" ? kOtfFont : kTtfFont;
        if (!readFile(source, bytes)) {
            o.written = Written::Failed;
            o.message = std::string("cannot read ") + source +
                        " (Debian packages fonts-comic-neue, fonts-dejavu-core)";
            return o;
        }
    } else if (const auto* s = std::get_if<SoundSpec>(&e.spec)) {
        bytes = encodeSound(*s, encoder, &o.message);
    }
    o.written = writeIfChanged(outDir / name, bytes);
    if (o.written == Written::Failed) o.message = "cannot write " + (outDir / name).string();
    return o;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--icons") {
        std::string error;
        if (writeIcons(argv[2], argv[3], error)) return 0;
        std::cerr << "generate_assets: " << error << "\n";
        return 1;
    }
    SoundEncoder encoder;
    if (argc == 5 && std::string(argv[3]) == "--lame") encoder.lame = argv[4];
    if (argc != 3 && !(argc == 5 && !encoder.lame.empty())) {
        std::cerr << "usage: generate_assets MANIFEST OUTDIR [--lame PATH]\n";
        return 2;
    }
    const fs::path manifestPath = argv[1], outDir = argv[2];
    encoder.scratch = outDir / ".encoding";
    const fs::path artDir = manifestPath.parent_path() / "art";

    std::vector<Entry> entries;
    ManifestReader reader(manifestPath.string(), packVocabulary());
    if (!reader.read(entries)) return 2;

    LabelFont font;
    if (!font.load(kWordsFont)) {
        std::cerr << "cannot load " << kWordsFont << " (Debian package fonts-comic-neue)\n";
        return 1;
    }

    std::vector<Outcome> outcomes(entries.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < entries.size(); i = next++)
            outcomes[i] = produce(entries[i], outDir, artDir, font, encoder);
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();

    // Art files that the manifest does not list still ship (an atlas for a real particle
    // file, say), but the manifest stays the list of what the game uses.
    std::set<std::string> listed;
    for (const Entry& e : entries) listed.insert(entryName(e));
    int extra = 0;
    bool failed = false;
    std::error_code ec;
    if (fs::is_directory(artDir, ec))
        for (const auto& f : fs::recursive_directory_iterator(artDir)) {
            if (!f.is_regular_file()) continue;
            const std::string rel = fs::relative(f.path(), artDir).generic_string();
            if (listed.count(rel) || rel == "README.md") continue;
            Bytes bytes;
            if (!readFile(f.path(), bytes) || writeIfChanged(outDir / rel, bytes) == Written::Failed) {
                std::cerr << "cannot copy art/" << rel << "\n";
                failed = true;
            }
            ++extra;
        }

    // The manifest travels with the pack, so checks can read it beside the files.
    Bytes manifestBytes;
    if (!readFile(manifestPath, manifestBytes) ||
        writeIfChanged(outDir / "manifest.txt", manifestBytes) == Written::Failed) {
        std::cerr << "cannot copy the manifest into " << outDir.string() << "\n";
        failed = true;
    }

    int counts[4] = {0, 0, 0, 0}, written = 0, unchanged = 0, fromArt = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        ++counts[entries[i].spec.index()];
        const Outcome& o = outcomes[i];
        if (!o.message.empty()) std::cerr << o.message << "\n";
        if (o.written == Written::Failed) failed = true;
        if (o.written == Written::Written) ++written;
        if (o.written == Written::Unchanged) ++unchanged;
        if (o.fromArt) ++fromArt;
    }
    std::error_code gone;
    fs::remove_all(encoder.scratch, gone);
    std::cout << "asset pack: " << counts[0] << " pictures, " << counts[1] << " particle files, " << counts[2]
              << " fonts, " << counts[3] << " sounds (" << (encoder.lame.empty() ? "WAV" : "MP3") << "); "
              << written << " written, " << unchanged << " unchanged, " << fromArt << " from art/";
    if (extra) std::cout << " (+" << extra << " art files not in the manifest)";
    std::cout << "\n";
    return failed ? 1 : 0;
}
