#pragma once

#include "engine/Node.h"

#include <memory>
#include <string>

namespace eng {

// A bar progress indicator made from one picture: it shows the part of the picture
// that `percentage` uncovers, growing from `midpoint` along the axes whose change
// rate is 1 (rate 0 keeps that axis whole).
class ProgressBar : public Node {
  public:
    static std::unique_ptr<ProgressBar> create(const std::string& picture);
    explicit ProgressBar(const std::string& picture);

    void setMidpoint(Vec2 m) { midpoint_ = m; }
    void setBarChangeRate(Vec2 r) { rate_ = r; }
    void setPercentage(float p);
    float percentage() const { return percentage_; }
    const std::string& picture() const { return picture_; }
    const char* typeName() const override { return "progress"; }

  protected:
    void draw(DrawList& out, const Affine& world, float opacity) const override;

  private:
    std::string picture_;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 0};
    float percentage_ = 0;
};

} // namespace eng
