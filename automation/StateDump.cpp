/*
 * Writes the engine's present state as one JSON text. stateJson asks the director, the settings
 * store, the audio log and the platform in turn, appending to a single stream, and writeNode then
 * adds the running scene's nodes by recursion. Text goes through quote and decimals through num,
 * so odd characters or non-finite values cannot break the JSON syntax. Commas are written before
 * items, not after, so the last item needs no special case.
 */
#include "automation/StateDump.h"

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "engine/Platform.h"
#include "engine/ProgressBar.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace automation {
namespace {

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20) {
                // An escape takes six characters and the terminator, so 8 bytes are enough.
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// JSON has no infinity or NaN, so both are written as 0. Values smaller than 5e-7 in size also
// become 0, which hides rounding residue and avoids "-0": -1e-8 gives 0. Others keep six
// significant digits, so 1234567 comes out as 1.23457e+06, still a valid JSON number.
std::string num(double v) {
    if (!std::isfinite(v)) return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", std::fabs(v) < 5e-7 ? 0.0 : v);
    return buf;
}

std::string worldBox(const eng::Node& n) {
    eng::Rect b = n.worldBoundingBox();
    std::string out = "[";
    // The text is longer than "[" only once a number is in it, which decides the comma.
    for (float v : {b.x, b.y, b.width, b.height}) out.append(out.size() > 1 ? "," : "").append(num(v));
    return out.append("]");
}

// Writes one node and, through itself, everything below it. The casts add fields that only some
// node types have; the rest is written for every node.
void writeNode(std::ostringstream& o, const eng::Node& n) {
    o << "{\"type\":" << quote(n.typeName());
    if (auto* layer = dynamic_cast<const eng::Layer*>(&n)) o << ",\"class\":" << quote(layer->className());
    if (auto* s = dynamic_cast<const eng::Sprite*>(&n)) o << ",\"picture\":" << quote(s->picture());
    if (auto* m = dynamic_cast<const eng::MenuItem*>(&n)) o << ",\"picture\":" << quote(m->picture());
    if (auto* b = dynamic_cast<const eng::ProgressBar*>(&n))
        o << ",\"picture\":" << quote(b->picture()) << ",\"percent\":" << num(b->percentage());
    if (auto* l = dynamic_cast<const eng::Label*>(&n)) o << ",\"text\":" << quote(l->text());
    if (auto* p = dynamic_cast<const eng::ParticleSystem*>(&n))
        o << ",\"file\":" << quote(p->file()) << ",\"active\":" << (p->active() ? "true" : "false");
    o << ",\"tag\":" << n.tag() << ",\"pos\":[" << num(n.position().x) << "," << num(n.position().y) << "]"
      << ",\"z\":" << n.zOrder() << ",\"scale\":" << num(n.scaleX());
    // A missing scaleY means it equals scale.
    if (n.scaleY() != n.scaleX()) o << ",\"scaleY\":" << num(n.scaleY());
    // The cast makes opacity print as a number, as a stream would print a char-sized value as a
    // character.
    o << ",\"rotation\":" << num(n.rotation()) << ",\"opacity\":" << static_cast<int>(n.opacity())
      << ",\"visible\":" << (n.visible() ? "true" : "false")
      << ",\"shown\":" << (n.shown() ? "true" : "false") << ",\"box\":" << worldBox(n) << ",\"children\":[";
    bool first = true;
    for (const auto& c : n.children()) {
        if (!first) o << ",";
        first = false;
        writeNode(o, *c);
    }
    o << "]}";
}

// Writes a named array after an earlier member, hence the leading comma. The callback writes one
// item's JSON and no separator; an empty list gives [].
template <class T, class F> void list(std::ostringstream& o, const char* name, const T& items, F each) {
    o << ",\n\"" << name << "\":[";
    bool first = true;
    for (const auto& i : items) {
        o << (first ? "" : ",") << "\n  ";
        first = false;
        each(i);
    }
    o << "]";
}

} // namespace

// The name comes from the first direct child that is a Layer, not from the scene node itself.
// Deeper layers are not searched.
std::string sceneClass(const eng::Node* scene) {
    if (!scene) return "";
    for (const auto& c : scene->children())
        if (auto* layer = dynamic_cast<const eng::Layer*>(c.get())) return layer->className();
    return "";
}

std::string stateJson(eng::Engine& engine) {
    eng::Director& d = engine.director();
    std::ostringstream o;
    // background is the reverse of animating().
    o << "{\"time\":" << num(d.time()) << ",\"frames\":" << d.frames()
      << ",\"ended\":" << (d.ended() ? "true" : "false")
      << ",\"background\":" << (d.animating() ? "false" : "true");
    auto stack = d.stack();
    o << ",\n\"scenes\":[";
    for (std::size_t i = 0; i < stack.size(); ++i) {
        o << (i ? "," : "") << "{\"class\":" << quote(sceneClass(stack[i]));
        // Only the last scene of the stack carries the transition: with two scenes, the entry at i
        // = 1.
        if (i + 1 == stack.size() && d.inTransition())
            o << ",\"transition\":{\"kind\":" << quote(d.transitionIsPush() ? "push" : "replace")
              << ",\"seconds\":" << num(d.transitionSeconds())
              << ",\"progress\":" << num(d.transitionProgress()) << "}";
        o << "}";
    }
    o << "]";
    o << ",\n\"keys\":{";
    bool first = true;
    for (const auto& [k, v] : engine.settings().store().all()) {
        o << (first ? "" : ",") << quote(k) << ":" << v;
        first = false;
    }
    o << "}";
    list(o, "sounds", engine.audio().log(), [&](const eng::SoundEvent& s) {
        o << "{\"time\":" << num(s.time) << ",\"id\":" << s.id;
        // A stop entry has no file or loop, so readers must test stop before looking for them.
        // muted appears only when true.
        if (s.stop)
            o << ",\"stop\":true";
        else
            o << ",\"file\":" << quote(s.file) << ",\"loop\":" << (s.loop ? "true" : "false");
        if (s.muted) o << ",\"muted\":true";
        o << "}";
    });
    list(o, "commands", engine.platform().commands(), [&](const std::string& s) { o << quote(s); });
    list(o, "urls", engine.platform().urls(), [&](const std::string& s) { o << quote(s); });
    list(o, "native", engine.platform().nativeCalls(), [&](const std::string& s) { o << quote(s); });
    o << ",\n\"tree\":";
    // With no running scene the tree is null, so the member is present either way.
    if (eng::Scene* top = d.runningScene())
        writeNode(o, *top);
    else
        o << "null";
    o << "\n}\n";
    return o.str();
}

} // namespace automation
