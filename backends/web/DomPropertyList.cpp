// The browser's property-list reader: its own XML parser, through library_xml.js.

#include "backends/web/DomPropertyList.h"

#include <cstdlib>
#include <string_view>

// Returns a string of length-prefixed fields, which the caller frees, or null.
extern "C" char* makeover_read_plist(const char* xml, int length);

namespace web {
namespace {

// Takes the next "<bytes>:<text>" field off the front of `in`.
bool nextField(std::string_view& in, std::string& out) {
    // From "2:ok4:dict0:" the first call takes "ok" and leaves "4:dict0:"; the next two give
    // "dict" and an empty text. The length says where a field ends, so its text may itself hold
    // colons.
    std::size_t colon = in.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::size_t length = 0;
    for (char c : in.substr(0, colon)) {
        if (c < '0' || c > '9') return false;
        length = length * 10 + static_cast<std::size_t>(c - '0');
    }
    // A field cut short is refused whole, with `in` left as it was.
    if (length > in.size() - colon - 1) return false;
    out.assign(in.substr(colon + 1, length));
    in.remove_prefix(colon + 1 + length);
    return true;
}

} // namespace

bool DomPropertyListReader::read(const std::string& xml, std::vector<eng::PropertyElement>& out,
                                 std::string& error) const {
    char* raw = makeover_read_plist(xml.data(), static_cast<int>(xml.size()));
    std::string fields = raw ? raw : "";
    std::free(raw);
    // A view into `fields`, which has to outlive it.
    std::string_view in = fields;
    std::string status;
    if (!nextField(in, status) || (status != "ok" && status != "error")) {
        error = "the browser's XML parser gave no answer";
        return false;
    }
    if (status == "error") {
        if (!nextField(in, error)) error = "not XML";
        return false;
    }
    // Cleared only now, so a failed read leaves the caller's list alone.
    out.clear();
    // The pairs end at the first field that cannot be read; a name without its text is not added.
    eng::PropertyElement e;
    while (nextField(in, e.name) && nextField(in, e.text)) out.push_back(e);
    return true;
}

} // namespace web
