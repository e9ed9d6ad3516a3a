#include "engine/Input.h"

#include "engine/Node.h"
#include "engine/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace eng {

bool Input::insideBox(const Node& node, Vec2 point, EmptyBox empty) {
    Size s = node.contentSize();
    if (empty == EmptyBox::CoversNothing && !(s.width > 0 && s.height > 0)) return false;
    std::optional<Vec2> p = node.toLocal(point);
    return p && p->x >= 0 && p->y >= 0 && p->x <= s.width && p->y <= s.height;
}

void Input::addTouchListener(Node* node, TouchListener listener) {
    add(node, std::move(listener), {}, true);
}

void Input::addKeyListener(Node* node, KeyListener listener) {
    add(node, {}, std::move(listener), false);
}

std::size_t Input::listenerCount(const Node* node) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->node == node; }));
}

void Input::noteTouchArea(const Node* node, std::function<Rect()> area) {
    if (node) areas_[node] = std::move(area);
}

std::optional<Rect> Input::touchArea(const Node& node) const {
    auto it = areas_.find(&node);
    if (it == areas_.end()) return std::nullopt;
    return it->second ? it->second() : node.worldBoundingBox();
}

void Input::removeListeners(Node* node) {
    areas_.erase(node);
    std::erase_if(entries_, [&](const auto& e) {
        if (e->node != node) return false;
        if (e->id == owner_) owner_ = 0;
        return true;
    });
}

Input::Entry* Input::find(int id) {
    for (auto& e : entries_)
        if (e->id == id) return e.get();
    return nullptr;
}

std::shared_ptr<Input::Entry> Input::held(int id) const {
    for (const auto& e : entries_)
        if (e->id == id) return e;
    return nullptr;
}

void Input::add(Node* node, TouchListener touch, KeyListener key, bool isTouch) {
    auto e = std::make_shared<Entry>();
    e->id = nextId_++;
    e->node = node;
    e->touch = std::move(touch);
    e->key = std::move(key);
    e->isTouch = isTouch;
    entries_.push_back(std::move(e));
}

std::vector<int> Input::prioritised(Scene* scene, bool touch) const {
    // Only the few nodes that listen are looked up while the tree is walked.
    std::unordered_map<const Node*, std::vector<int>> listening;
    for (const auto& e : entries_) {
        if (e->isTouch != touch || !e->node->isRunning()) continue;
        if (touch && !e->node->shown()) continue;
        listening[e->node].push_back(e->id);
    }
    std::vector<int> ids;
    if (listening.empty()) return ids;
    scene->forEachInDrawOrder([&](Node& n) {
        auto it = listening.find(&n);
        if (it != listening.end()) ids.insert(ids.end(), it->second.begin(), it->second.end());
    });
    // Front-most node first; on one node the listener added last first (ids only grow).
    std::reverse(ids.begin(), ids.end());
    return ids;
}

void Input::dispatchTouch(Scene* scene, TouchPhase phase, Vec2 point, int finger) {
    if (!scene) return;
    if (phase == TouchPhase::Began) {
        if (owner_) {
            // One finger at a time: another finger waits until the claimed touch ends.
            if (finger != finger_) return;
            // The same finger again: its end was lost on the way, so let the claimer go.
            cancelTouch();
        }
        lastPoint_ = point;
        for (int id : prioritised(scene, true)) {
            // Hold the entry: a handler may remove listeners, its own among them.
            std::shared_ptr<Entry> hold = held(id);
            if (!hold || !hold->touch.began) continue;
            if (hold->touch.began(point)) {
                if (find(id)) {
                    owner_ = id;
                    finger_ = finger;
                }
                return;
            }
        }
        return;
    }
    if (!owner_ || finger != finger_) return;
    lastPoint_ = point;
    std::shared_ptr<Entry> hold = held(owner_);
    if (!hold) {
        owner_ = 0;
        return;
    }
    if (phase != TouchPhase::Moved) owner_ = 0;
    switch (phase) {
    case TouchPhase::Moved:
        if (hold->touch.moved) hold->touch.moved(point);
        break;
    case TouchPhase::Ended:
        if (hold->touch.ended) hold->touch.ended(point);
        break;
    case TouchPhase::Cancelled:
        if (hold->touch.cancelled) hold->touch.cancelled(point);
        break;
    case TouchPhase::Began:
        break;
    }
}

void Input::dispatchKeyReleased(Scene* scene, int keyCode) {
    if (!scene) return;
    for (int id : prioritised(scene, false)) {
        std::shared_ptr<Entry> hold = held(id);
        if (hold && hold->key) hold->key(keyCode);
    }
}

void Input::cancelTouch() {
    int id = owner_;
    owner_ = 0;
    if (!id) return;
    // The claimer is told, so a held button lets go; the entry is held as in dispatch.
    std::shared_ptr<Entry> hold = held(id);
    if (hold && hold->touch.cancelled) hold->touch.cancelled(lastPoint_);
}

} // namespace eng
