// The asset manifest: every file the game loads and how the placeholder pack makes it
// (see assets/README.md for the format).
#pragma once

#include "Canvas.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace art {

struct PictureSpec {
    std::string name;
    int w = 0, h = 0;
    std::string family, shape;
    std::optional<Region> region;
    // What the picture shows besides its shape: text=WORDS, icon=NAME, girl=N, ...
    std::map<std::string, std::string> attrs;

    std::string attr(const std::string& key, const std::string& fallback = "") const;
    // The last number in the file name (sd_btn_1_3 -> 3; a pressed _p name counts too), 0 if none.
    int number() const;
    bool pressed() const;
};

struct ParticleSpec {
    std::string name, texture;
    std::map<std::string, double> values;
};

struct FontSpec {
    std::string name;
};

struct SoundSpec {
    std::string name, kind;
};

using Spec = std::variant<PictureSpec, ParticleSpec, FontSpec, SoundSpec>;

struct Entry {
    int line = 0;
    Spec spec;
};

const std::string& entryName(const Entry& e);
std::string extensionOf(const std::string& name);
std::string baseName(const std::string& name);

// What the reader accepts besides the fixed syntax: shapes, families, attributes.
struct Vocabulary {
    std::function<bool(const std::string&)> shape, family, sound;
    std::function<bool(const std::string& key, const std::string& value)> attribute;
};

class ManifestReader {
  public:
    ManifestReader(std::string path, Vocabulary words) : path_(std::move(path)), words_(std::move(words)) {}
    bool read(std::vector<Entry>& entries);

  private:
    void fail(int line, const std::string& what);
    std::optional<Spec> parseLine(int line, const std::vector<std::string>& t);
    std::optional<Spec> parsePicture(int line, const std::vector<std::string>& t);
    std::optional<Spec> parseParticle(int line, const std::vector<std::string>& t);
    void checkTextures(const std::vector<Entry>& entries);

    std::string path_;
    Vocabulary words_;
    bool ok_ = true;
};

// Splits a line into words; "double quotes" keep spaces (also in key="a value"); # starts
// a comment. False for an unterminated quote.
bool tokenize(const std::string& line, std::vector<std::string>& out);

} // namespace art
