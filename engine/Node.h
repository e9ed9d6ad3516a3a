#pragma once

#include "engine/DrawList.h"
#include "engine/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Action;
class Engine;

// A node of the scene tree. A parent owns its children; everyone else keeps plain
// pointers. Destroying a node first stops its actions, timers and listeners, so no
// call-back ever reaches a node that is gone.
//
// A node reaches the scheduler, input, pictures and the rest through engine(), as a
// node of a scene tree reaches its tree: a node is made for the engine that runs, and
// one added under a parent takes its parent's engine, with its whole subtree.
class Node {
  public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Tree. Children are kept sorted by z-order, then by order of arrival.
    template <class T> T* addChild(std::unique_ptr<T> child, int z = 0) {
        T* raw = child.get();
        attachChild(std::unique_ptr<Node>(std::move(child)), z);
        return raw;
    }
    Node* parent() const { return parent_; }
    // The engine this node belongs to (that of its scene once it is in one).
    Engine& engine() const;
    bool hasEngine() const { return engine_ != nullptr; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // Destroys the child (and its subtree) at once.
    void removeChild(Node* child);
    void removeFromParent();

    // Properties.
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a) { anchor_ = a; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float scale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float rotation() const { return rotation_; } // degrees, clockwise
    void setRotation(float degrees) { rotation_ = degrees; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    std::uint8_t opacity() const { return opacity_; }
    void setOpacity(std::uint8_t o) { opacity_ = o; }
    Color3 color() const { return color_; }
    void setColor(Color3 c) { color_ = c; }
    int zOrder() const { return z_; }
    void setZOrder(int z);
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size s) { contentSize_ = s; }

    // It and every ancestor visible.
    bool shown() const;
    // Local rectangle transformed into the parent's space (axis-aligned).
    Rect boundingBox() const;
    // The same in design points.
    Rect worldBoundingBox() const;
    Affine localTransform() const;
    Affine worldTransform() const;
    // None while the node is flat (scaled to 0): no point of the world lies on it.
    std::optional<Vec2> toLocal(Vec2 world) const;
    Vec2 toWorld(Vec2 local) const;

    // Actions and timers. They wait while the node is not in a running scene.
    void runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    std::size_t runningActionCount() const;
    // Calls fn every `interval` seconds of game time (0 = every frame); overshoot is
    // carried into the next firing. A key replaces an earlier timer of the same key.
    void schedule(std::function<void(double)> fn, double interval, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAll();
    // Stops actions and timers of this node and its whole subtree.
    void cleanupTree();

    bool isRunning() const { return running_; }
    // Sets running on the whole subtree; the director uses it to start, pause and freeze scenes.
    void setRunningTree(bool running);

    // Drawing: appends this subtree's quads, back to front.
    void visit(DrawList& out, const Affine& parentWorld, float parentOpacity) const;
    // Children with z < 0, then the node, then children with z >= 0: the order of drawing.
    void forEachInDrawOrder(const std::function<void(Node&)>& fn);

    // For dumps: "node", "sprite", "label", ...
    virtual const char* typeName() const { return "node"; }

  protected:
    // Appends the node's own quads. `world` maps local points to design points.
    virtual void draw(DrawList&, const Affine& /*world*/, float /*opacity*/) const {}

  private:
    void attachChild(std::unique_ptr<Node> child, int z);
    void sortChildren();
    void setEngineTree(Engine* engine);

    Engine* engine_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    Vec2 position_;
    Vec2 anchor_{0.5f, 0.5f};
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3 color_;
    int z_ = 0;
    int tag_ = -1;
    std::uint64_t arrival_ = 0;
    bool running_ = false;
};

} // namespace eng
