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
// order. Each platform reads XML with what it has and hands the reader over in its
// Services: a library natively, the browser's own parser in the browser.
class PropertyListReader {
  public:
    virtual ~PropertyListReader() = default;
    // False with a reason when it is not XML or has no such dictionary.
    virtual bool read(const std::string& xml, std::vector<PropertyElement>& out,
                      std::string& error) const = 0;
};

// A platform that reads no XML: every property list is reported unreadable.
class NullPropertyListReader : public PropertyListReader {
  public:
    bool read(const std::string&, std::vector<PropertyElement>&, std::string& error) const override {
        error = "this platform reads no property lists";
        return false;
    }
};

} // namespace eng
