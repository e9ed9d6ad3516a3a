/*
 * Flattens the top dictionary of an XML property list into name and text pairs in document order,
 * leaving the pairing of keys with values to the caller.
 */
#include "backends/native/XmlPropertyList.h"

#include <pugixml.hpp>

namespace native {

bool XmlPropertyListReader::read(const std::string& xml, std::vector<eng::PropertyElement>& out,
                                 std::string& error) const {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error =
            std::string("not XML: ") + parsed.description() + " at offset " + std::to_string(parsed.offset);
        return false;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        error = "no <plist><dict> at the top";
        return false;
    }
    // Cleared only after both checks, so a failed read leaves the caller's list as it was. An
    // element without text of its own, such as true, gives an empty string.
    out.clear();
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) out.push_back({n.name(), n.child_value()});
    return true;
}

} // namespace native
