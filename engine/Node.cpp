/*
 * Keeps the scene tree: ownership, transforms, visibility and drawing order. attachChild() hands a
 * child its parent, engine and running state, and keeps children_ sorted, which visit() and
 * forEachInDrawOrder() rely on to draw negative z-orders behind the node itself. Actions, timers
 * and listeners are held by the engine's scheduler and input under the node's address, so the
 * destructor must unhook them there.
 */
#include "engine/Node.h"

#include "engine/Action.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// Shared by all nodes, so a child added later has the higher number and is drawn over siblings of
// equal z-order.
std::uint64_t nextArrival = 0;
constexpr float kPi = 3.14159265358979f;
} // namespace

Node::Node() : engine_(Engine::current()) {}

Node::~Node() {
    // A node that outlives its engine (held outside any scene) has nothing left to unhook.
    if (engine_ && engine_ == Engine::current()) {
        engine_->scheduler().stopActions(this);
        engine_->scheduler().removeTimers(this);
        engine_->input().removeListeners(this);
    }
    // Children go first, each stopping its own.
    while (!children_.empty()) children_.pop_back();
}

// A null child is ignored. The raw pointer is taken first because the child is moved into the list
// before its running state is set.
void Node::attachChild(std::unique_ptr<Node> child, int z) {
    if (!child) return;
    if (child->parent_) child->parent_ = nullptr;
    child->parent_ = this;
    child->z_ = z;
    child->arrival_ = ++nextArrival;
    bool run = running_;
    Node* raw = child.get();
    // The engine goes to the whole subtree before the child joins the list; a parent without an
    // engine leaves the child's own in place.
    if (raw->engine_ != engine_ && engine_) raw->setEngineTree(engine_);
    children_.push_back(std::move(child));
    sortChildren();
    if (raw->running_ != run) raw->setRunningTree(run);
}

Engine& Node::engine() const {
    if (!engine_) return Engine::get(); // reports that no engine was made
    return *engine_;
}

void Node::setEngineTree(Engine* engine) {
    engine_ = engine;
    for (auto& c : children_) c->setEngineTree(engine);
}

void Node::sortChildren() {
    std::stable_sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
}

void Node::setZOrder(int z) {
    z_ = z;
    if (parent_) parent_->sortChildren();
}

// A node that is not a direct child is ignored. The child leaves the list before it is destroyed,
// so code run by its destructor no longer finds it there.
void Node::removeChild(Node* child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    std::unique_ptr<Node> gone = std::move(*it);
    children_.erase(it);
    gone.reset();
}

// Destroys this node if it has a parent, so the caller must not touch it afterwards.
void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

bool Node::shown() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

Affine Node::localTransform() const {
    float r = rotation_ * kPi / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    // Clockwise rotation in a y-up space.
    Affine rot{cs, -sn, sn, cs, 0, 0};
    Affine scl{scaleX_, 0, 0, scaleY_, 0, 0};
    Affine toAnchor{1, 0, 0, 1, -anchor_.x * contentSize_.width, -anchor_.y * contentSize_.height};
    Affine move{1, 0, 0, 1, position_.x, position_.y};
    // Applied from right to left: shift the anchor to the origin, scale, rotate, then move. With
    // size 100 x 50, anchor 0.5, scale 2 and position (200, 100), the local corner (100, 50) goes
    // to (50, 25), (100, 50) and finally (300, 150).
    return move * rot * scl * toAnchor;
}

Affine Node::worldTransform() const {
    Affine m = localTransform();
    // Each ancestor multiplies from the left, since its transform acts after those of the nodes
    // below it.
    for (const Node* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
    return m;
}

std::optional<Vec2> Node::toLocal(Vec2 world) const {
    std::optional<Affine> inv = worldTransform().inverse();
    if (!inv) return std::nullopt;
    return inv->apply(world);
}
Vec2 Node::toWorld(Vec2 local) const {
    return worldTransform().apply(local);
}

namespace {
// The axis-aligned box around a size's rectangle under a transform.
Rect boxOf(const Affine& m, Size size) {
    // All four corners are needed: under rotation or a negative scale any of them can be the
    // outermost.
    Vec2 c[4] = {m.apply({0, 0}), m.apply({size.width, 0}), m.apply({0, size.height}),
                 m.apply({size.width, size.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
} // namespace

Rect Node::boundingBox() const {
    return boxOf(localTransform(), contentSize_);
}

Rect Node::worldBoundingBox() const {
    return boxOf(worldTransform(), contentSize_);
}

void Node::runAction(std::unique_ptr<Action> action) {
    engine().scheduler().addAction(this, std::move(action));
}

void Node::stopAllActions() {
    engine().scheduler().stopActions(this);
}

std::size_t Node::runningActionCount() const {
    return engine().scheduler().actionCount(this);
}

void Node::schedule(std::function<void(double)> fn, double interval, const std::string& key) {
    engine().scheduler().addTimer(this, key, interval, std::move(fn));
}

void Node::unschedule(const std::string& key) {
    engine().scheduler().removeTimer(this, key);
}

void Node::unscheduleAll() {
    engine().scheduler().removeTimers(this);
}

// Must be called while the engine exists, unlike the destructor, which checks for that.
void Node::cleanupTree() {
    stopAllActions();
    unscheduleAll();
    for (auto& c : children_) c->cleanupTree();
}

void Node::setRunningTree(bool running) {
    running_ = running;
    for (auto& c : children_) c->setRunningTree(running);
}

void Node::visit(DrawList& out, const Affine& parentWorld, float parentOpacity) const {
    if (!visible_) return;
    Affine world = parentWorld * localTransform();
    // Opacity multiplies down the tree: 51 under a parent of 51 gives 0.2 x 0.2 = 0.04.
    float opacity = parentOpacity * (opacity_ / 255.0f);
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(out, world, opacity);
    draw(out, world, opacity);
    for (; i < children_.size(); ++i) children_[i]->visit(out, world, opacity);
}

// Hidden nodes are included, unlike in visit(). The walk goes by index, so fn must not add, remove
// or reorder children on the way, or some could be skipped or met twice.
void Node::forEachInDrawOrder(const std::function<void(Node&)>& fn) {
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->forEachInDrawOrder(fn);
    fn(*this);
    for (; i < children_.size(); ++i) children_[i]->forEachInDrawOrder(fn);
}

} // namespace eng
