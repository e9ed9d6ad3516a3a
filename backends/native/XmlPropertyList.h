#pragma once

#include "engine/PropertyList.h"

namespace native {

// Property lists through Debian's pugixml.
class XmlPropertyListReader : public eng::PropertyListReader {
  public:
    bool read(const std::string& xml, std::vector<eng::PropertyElement>& out,
              std::string& error) const override;
};

} // namespace native
