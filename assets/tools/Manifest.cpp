/*
 * Parses the manifest into checked entries. Each line is split into words, the first word picks
 * the parser, and a good entry joins the caller's list unless its name is unusable or already
 * taken. An error is printed with its line number and reading goes on, so one run can report many
 * mistakes; ok_ remembers that something failed and becomes the result of read. Checks that need
 * the whole list, such as a particle's texture, wait until the last line has been read.
 */
#include "Manifest.h"

#include "Particles.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace art {

// The fallback is for a missing key only; a key stored with an empty value gives the empty value.
std::string PictureSpec::attr(const std::string& key, const std::string& fallback) const {
    auto it = attrs.find(key);
    return it == attrs.end() ? fallback : it->second;
}

// Looks at the base name, so btn_3_p.png counts as pressed. Something must stand before the
// suffix: a base name of just _p does not count.
bool PictureSpec::pressed() const {
    const std::string base = baseName(name);
    return base.size() > 2 && base.compare(base.size() - 2, 2, "_p") == 0;
}

// Cuts the pressed suffix first and then walks back over the digits, so sd_btn_1_3.png and
// sd_btn_1_3_p.png both give 3 and take the same palette colour.
int PictureSpec::number() const {
    const std::string base = baseName(name);
    size_t end = base.size() - (pressed() ? 2 : 0);
    size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(base[start - 1]))) --start;
    return start < end ? std::stoi(base.substr(start, end - start)) : 0;
}

// The specs share no base class but each has a name, so one generic lambda serves them all. Its
// explicit return type keeps the result a reference into e, good only while e is neither changed
// nor destroyed.
const std::string& entryName(const Entry& e) {
    return std::visit([](const auto& s) -> const std::string& { return s.name; }, e.spec);
}

// Lower case with the dot, so PIC.PNG gives ".png"; a name without an extension gives an empty
// string.
std::string extensionOf(const std::string& name) {
    std::string ext = fs::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// Drops the folder and the last extension: shop/btn_3.png gives btn_3.
std::string baseName(const std::string& name) {
    return fs::path(name).stem().string();
}

// Appends to out, so the caller passes an empty vector. After a false return, out may still hold
// the words found before the open quote.
bool tokenize(const std::string& line, std::vector<std::string>& out) {
    size_t i = 0;
    while (i < line.size()) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        // Tested only where a word begins, so a # inside a word, as in a#b, is kept.
        if (c == '#') break;
        std::string word;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
            // A quoted stretch is glued to what surrounds it: text="Hello you" becomes the single
            // word text=Hello you. A pair of quotes alone gives an empty word, which still counts
            // as a word.
            if (line[i] == '"') {
                const size_t end = line.find('"', i + 1);
                if (end == std::string::npos) return false;
                word += line.substr(i + 1, end - i - 1);
                i = end + 1;
            } else {
                word += line[i++];
            }
        }
        out.push_back(word);
    }
    return true;
}

namespace {
// The whole word must be a number: for 12px stoi stops after 2 of 4 characters, so the result is
// false. Words without digits and values too big for an int make stoi throw, which also ends as
// false.
bool parseInt(const std::string& s, int& v) {
    try {
        size_t used = 0;
        v = std::stoi(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

bool parseDouble(const std::string& s, double& v) {
    try {
        size_t used = 0;
        v = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}
} // namespace

bool ManifestReader::read(std::vector<Entry>& entries) {
    std::ifstream in(path_);
    if (!in) {
        std::cerr << path_ << ": cannot open\n";
        return false;
    }
    std::string text;
    int lineNo = 0;
    std::set<std::string> names;
    while (std::getline(in, text)) {
        ++lineNo;
        std::vector<std::string> t;
        if (!tokenize(text, t)) {
            fail(lineNo, "unterminated quote");
            continue;
        }
        if (t.empty()) continue;
        std::optional<Spec> spec = parseLine(lineNo, t);
        if (!spec) continue;
        Entry e{lineNo, *spec};
        // n points into e, so it must not be used once e has been moved into the list.
        const std::string& n = entryName(e);
        // Names are relative paths that stay below their folder: a leading slash and any ".." are
        // refused. The insert both tests for and records the name.
        if (n.empty() || n.front() == '/' || n.find("..") != std::string::npos)
            fail(lineNo, "bad file name '" + n + "'");
        else if (!names.insert(n).second)
            fail(lineNo, "'" + n + "' is listed twice");
        else
            entries.push_back(std::move(e));
    }
    // Has to follow the loop, because a particle line may come before the line of its texture.
    checkTextures(entries);
    return ok_;
}

void ManifestReader::fail(int line, const std::string& what) {
    std::cerr << path_ << ":" << line << ": " << what << "\n";
    ok_ = false;
}

std::optional<Spec> ManifestReader::parseLine(int line, const std::vector<std::string>& t) {
    const std::string& kind = t[0];
    if (kind == "picture") return parsePicture(line, t);
    if (kind == "particle") return parseParticle(line, t);
    if (kind == "font") {
        // fail returns nothing, so the comma operator lets one statement report the error and
        // return an empty result.
        if (t.size() != 2) return fail(line, "expected: font NAME"), std::nullopt;
        const std::string ext = extensionOf(t[1]);
        if (ext != ".ttf" && ext != ".otf") return fail(line, "a font is .ttf or .otf"), std::nullopt;
        return FontSpec{t[1]};
    }
    if (kind == "sound") {
        if (t.size() != 3) return fail(line, "expected: sound NAME KIND"), std::nullopt;
        if (!words_.sound(t[2])) return fail(line, "unknown sound kind '" + t[2] + "'"), std::nullopt;
        return SoundSpec{t[1], t[2]};
    }
    fail(line, "unknown entry '" + kind + "'");
    return std::nullopt;
}

// Counts back over the trailing words that contain "=" to find where the fixed part ends. With
// "picture a.png 64 64 rose round text=Hi" there are 7 words and fixed is 6; a region makes it 10.
// A stray word after an attribute raises the count and is refused.
std::optional<Spec> ManifestReader::parsePicture(int line, const std::vector<std::string>& t) {
    // picture NAME W H FAMILY SHAPE [x y w h] [key=value...]
    size_t fixed = t.size();
    while (fixed > 0 && t[fixed - 1].find('=') != std::string::npos) --fixed;
    if (fixed != 6 && fixed != 10) {
        fail(line, "expected: picture NAME W H FAMILY SHAPE [x y w h] [key=value...]");
        return std::nullopt;
    }
    PictureSpec p;
    p.name = t[1];
    p.family = t[4];
    p.shape = t[5];
    const std::string ext = extensionOf(p.name);
    if (ext != ".png" && ext != ".jpg") return fail(line, "a picture is .png or .jpg"), std::nullopt;
    if (!parseInt(t[2], p.w) || !parseInt(t[3], p.h) || p.w <= 0 || p.h <= 0 || p.w > 4096 || p.h > 4096)
        return fail(line, "bad picture size"), std::nullopt;
    if (!words_.shape(p.shape)) return fail(line, "unknown shape '" + p.shape + "'"), std::nullopt;
    if (!words_.family(p.family)) return fail(line, "unknown family '" + p.family + "'"), std::nullopt;
    if (fixed == 10) {
        Region r;
        if (!parseInt(t[6], r.x) || !parseInt(t[7], r.y) || !parseInt(t[8], r.w) || !parseInt(t[9], r.h) ||
            r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > p.w || r.y + r.h > p.h)
            return fail(line, "the region must lie inside the picture"), std::nullopt;
        p.region = r;
    }
    for (size_t i = fixed; i < t.size(); ++i) {
        // Splits at the first "=", so a value may contain more of them. A repeated key keeps its
        // last value.
        const size_t eq = t[i].find('=');
        const std::string key = t[i].substr(0, eq), value = t[i].substr(eq + 1);
        if (!words_.attribute(key, value))
            return fail(line, "unknown attribute or value '" + t[i] + "'"), std::nullopt;
        p.attrs[key] = value;
    }
    if (ext == ".jpg" && (p.shape != "rect" || p.region))
        return fail(line, "a .jpg has no transparency: use shape rect without a region"), std::nullopt;
    return p;
}

std::optional<Spec> ManifestReader::parseParticle(int line, const std::vector<std::string>& t) {
    if (t.size() < 3) return fail(line, "expected: particle NAME TEXTURE key=value..."), std::nullopt;
    ParticleSpec p;
    p.name = t[1];
    p.texture = t[2];
    if (extensionOf(p.name) != ".plist") return fail(line, "a particle file is .plist"), std::nullopt;
    for (size_t i = 3; i < t.size(); ++i) {
        const size_t eq = t[i].find('=');
        if (eq == std::string::npos) return fail(line, "expected key=value: " + t[i]), std::nullopt;
        const std::string key = t[i].substr(0, eq);
        const std::string value = t[i].substr(eq + 1);
        // startColorVariance=0,0,0,0.2 is stored as startColorVarianceRed,
        // startColorVarianceGreen, startColorVarianceBlue and startColorVarianceAlpha, the keys
        // makeParticle knows.
        if (key == "startColor" || key == "finishColor" || key == "startColorVariance" ||
            key == "finishColorVariance") {
            // Shorthand: four comma-separated channels r,g,b,a.
            std::array<double, 4> c{};
            std::stringstream ss(value);
            std::string part;
            // n < 4 is tested before c[n++] is touched, so a fifth channel only clears good and
            // never writes past the array.
            size_t n = 0;
            bool good = true;
            while (std::getline(ss, part, ',')) good = good && n < 4 && parseDouble(part, c[n++]);
            if (!good || n != 4) return fail(line, key + " needs r,g,b,a"), std::nullopt;
            const std::string base = key.substr(0, key.find("Color") + 5);
            const std::string rest = key.substr(key.find("Color") + 5);
            const char* channels[] = {"Red", "Green", "Blue", "Alpha"};
            for (size_t k = 0; k < 4; ++k) p.values[base + rest + channels[k]] = c[k];
            continue;
        }
        double v = 0;
        // The default table is also the list of legal keys. emissionRate is not in it, because
        // makeParticle works it out when the manifest is silent.
        if (key != "emissionRate" && !particleDefaults().count(key))
            return fail(line, "unknown particle key '" + key + "'"), std::nullopt;
        if (!parseDouble(value, v)) return fail(line, "bad number for " + key), std::nullopt;
        p.values[key] = v;
    }
    return p;
}

// Collects the accepted .png names first, then tests each particle. The folders must match because
// makeParticle writes only the texture's file name, without its path.
void ManifestReader::checkTextures(const std::vector<Entry>& entries) {
    std::set<std::string> pngs;
    for (const Entry& e : entries)
        if (const auto* p = std::get_if<PictureSpec>(&e.spec))
            if (extensionOf(p->name) == ".png") pngs.insert(p->name);
    for (const Entry& e : entries)
        if (const auto* p = std::get_if<ParticleSpec>(&e.spec)) {
            if (!pngs.count(p->texture))
                fail(e.line, "texture '" + p->texture + "' must be a .png picture of the manifest");
            else if (fs::path(p->texture).parent_path() != fs::path(p->name).parent_path())
                fail(e.line, "the texture must sit in the particle file's folder");
        }
}

} // namespace art
