#pragma once

#include "engine/Node.h"

#include <memory>
#include <string>

namespace eng {

// One line of text in a TrueType or OpenType font; the node's colour is the text colour.
class Label : public Node {
  public:
    static std::unique_ptr<Label> create(const std::string& text, const std::string& font, float size);
    Label(const std::string& text, const std::string& font, float size);

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const std::string& font() const { return font_; }
    float fontSize() const { return size_; }
    const char* typeName() const override { return "label"; }

  protected:
    void draw(DrawList& out, const Affine& world, float opacity) const override;

  private:
    std::string text_;
    std::string font_;
    float size_;
    mutable Bitmap bitmap_;
    mutable bool dirty_ = true;
};

} // namespace eng
