#pragma once

#include "engine/PropertyList.h"

namespace web {

// Property lists through the browser's own XML parser (library_xml.js).
class DomPropertyListReader : public eng::PropertyListReader {
  public:
    bool read(const std::string& xml, std::vector<eng::PropertyElement>& out,
              std::string& error) const override;
};

} // namespace web
