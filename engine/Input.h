#pragma once

#include "engine/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;
class Scene;

// The back key (escape on desktop and in the browser, back on a phone).
constexpr int kKeyBack = 6;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One input as a backend hands it over, on its way to the scene: the back key
// released, or a touch phase at a design point. Fingers are told apart by number; a
// backend with one pointer uses finger 0.
struct InputEvent {
    bool key = false; // the key released; otherwise a touch phase
    TouchPhase phase = TouchPhase::Began;
    Vec2 point;
    int finger = 0;
    int keyCode = kKeyBack;
};

// A one-by-one touch listener that swallows: the first listener whose began handler
// returns true owns the touch and alone gets its moves and its end.
struct TouchListener {
    std::function<bool(Vec2)> began;
    std::function<void(Vec2)> moved;
    std::function<void(Vec2)> ended;
    std::function<void(Vec2)> cancelled;
};

using KeyListener = std::function<void(int keyCode)>;

// Listeners are attached to nodes and served in scene-graph priority: the node drawn
// in front first. Only nodes of the given scene that are running and shown (they and
// every ancestor visible) take touches; key listeners need only be running. The game
// is played with one finger: while a touch is claimed, other fingers are ignored
// until it ends.
class Input {
  public:
    void addTouchListener(Node* node, TouchListener listener);
    void addKeyListener(Node* node, KeyListener listener);
    void removeListeners(Node* node);
    // How many listeners a node has (the inspector marks the layers that listen).
    std::size_t listenerCount(const Node* node) const;
    // Where a layer's own touch code tests a node (its sprite buttons): for the
    // inspector to show, never used in dispatch. `area` gives the box the code tests, in
    // design points; without one, the node's box. Forgotten with the node's listeners.
    void noteTouchArea(const Node* node, std::function<Rect()> area = {});
    std::optional<Rect> touchArea(const Node& node) const;

    // What a box of no area (a button whose picture is missing) covers: nothing, as
    // a scene's sprite buttons have it, or its edges (just its point for a 0 x 0 box),
    // as a menu item always has.
    enum class EmptyBox { CoversNothing, CoversItsEdges };
    // The one hit test of a touch against a node, which menus and scenes all use to
    // claim touches inside a node's box: the design point lies on the box where it is
    // drawn (turned and scaled with it, edges included). A node flat at scale 0 covers
    // no point.
    static bool insideBox(const Node& node, Vec2 point, EmptyBox empty = EmptyBox::CoversNothing);

    void dispatchTouch(Scene* scene, TouchPhase phase, Vec2 point, int finger = 0);
    void dispatchKeyReleased(Scene* scene, int keyCode);
    // Ends the touch in progress (a transition started, a scene went away): its claimer
    // gets cancelled, and nothing more of that touch.
    void cancelTouch();

  private:
    struct Entry {
        int id = 0;
        Node* node = nullptr;
        TouchListener touch;
        KeyListener key;
        bool isTouch = true;
    };
    // Listener ids of the scene in priority order.
    std::vector<int> prioritised(Scene* scene, bool touch) const;
    Entry* find(int id);
    // The entry, kept alive while its handler runs (a handler may remove listeners, its own among them).
    std::shared_ptr<Entry> held(int id) const;
    void add(Node* node, TouchListener touch, KeyListener key, bool isTouch);

    std::vector<std::shared_ptr<Entry>> entries_;
    std::unordered_map<const Node*, std::function<Rect()>> areas_;
    int nextId_ = 1;
    int owner_ = 0;  // listener that claimed the touch in progress
    int finger_ = 0; // the finger of that touch
    Vec2 lastPoint_; // where the touch in progress was last seen
};

} // namespace eng
