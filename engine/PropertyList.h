#pragma once

#include <string>
#include <vector>

namespace eng {

// One element directly inside a property list's top <dict>: its name ("key", "real",
// "string", ...) and its text (the first text inside it, as written).
struct PropertyElement {
    std::string name;
    std::string text;
};

// Reads a property-list document down to the elements of its top <plist><dict>, in
// order. False with a reason when it is not XML or has no such dictionary. Each
// platform reads XML with what it has: a library on the desktop, the browser's own
// parser in the browser (chosen at link time).
bool readPropertyList(const std::string& xml, std::vector<PropertyElement>& out, std::string& error);

} // namespace eng
