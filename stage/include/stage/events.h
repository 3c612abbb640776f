#pragma once
// Events, listeners and liveness tokens.
//
// A listener is registered by an owner object and a member function (or by an owner and a key with
// a callable). The pair is its identity: wiring the same pair twice keeps one registration and
// unwiring removes exactly that pair. When the owner is destroyed its listeners are skipped and
// pruned, so a handler never runs on a freed controller.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/geom.h"

namespace stage {

class Node;

/// Base of everything that owns listeners, tweens or timers: carries a token that dies with it.
class Object {
public:
    Object() : alive_(std::make_shared<char>(0)) {}
    Object(const Object&) : alive_(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;
    std::weak_ptr<void> aliveToken() const { return alive_; }

private:
    std::shared_ptr<char> alive_;
};

enum class Ev {
    Down,          // pointer pressed over the target
    Up,            // pointer released over the target
    Move,          // pointer moved over the target
    Click,         // down and up on the same node (or inside it)
    Over,          // pointer entered the target
    Out,           // pointer left the target
    EnterFrame,    // once per tick, in display order
    Added,         // the node joined the stage's tree
    Removed,       // the node left the stage's tree
    Notice,        // a named custom notice sent by a node ("finished", "gotSquished" ...)
    Key,           // a key press (stage listeners only)
    Activate,      // the program came back from the background (stage listeners only)
    Deactivate,    // the program went to the background (stage listeners only)
    Wheel,         // the mouse wheel turned over the target (notches in `value`), bubbling
};

/// Keys the game distinguishes; everything else is Other.
enum class KeyCode { Back, Menu, Home, Other };

struct Event {
    Ev type = Ev::Notice;
    std::string name;            // notice name for Ev::Notice
    Node* target = nullptr;      // node the event was sent to
    Node* current = nullptr;     // node whose listener is running
    Point stagePos;              // pointer position in stage coordinates
    KeyCode key = KeyCode::Other;
    int keyValue = 0;            // raw key number (the platform's code)
    double value = 0;            // free payload for notices
    bool bubbles = false;
    bool stopped = false;        // stopPropagation
    bool defaultPrevented = false;

    void stopPropagation() { stopped = true; }
    void preventDefault() { defaultPrevented = true; }
};

/// Identity of a registration: owner pointer plus the bytes of a member-function pointer (or a key).
struct ListenerId {
    const void* owner = nullptr;
    unsigned char fn[2 * sizeof(void*)] = {};
    bool operator==(const ListenerId& o) const {
        return owner == o.owner && std::memcmp(fn, o.fn, sizeof fn) == 0;
    }
    template <class M>
    static ListenerId of(const void* owner, M method) {
        static_assert(sizeof(M) <= sizeof(fn), "member pointer too large");
        ListenerId id;
        id.owner = owner;
        std::memcpy(id.fn, &method, sizeof(M));
        return id;
    }
    static ListenerId key(const void* owner, const void* k) {
        ListenerId id;
        id.owner = owner;
        std::memcpy(id.fn, &k, sizeof k);
        return id;
    }
};

struct Listener {
    Ev type;
    std::string notice;
    ListenerId id;
    std::weak_ptr<void> owner;          // expired: never called again
    bool ownerTracked = false;
    std::function<void(Event&)> fn;
    bool removed = false;
    bool live() const { return !removed && (!ownerTracked || !owner.expired()); }
};

/// Wraps a member function of either shape void() or void(Event&) into a callable.
template <class O, class M>
std::function<void(Event&)> bindHandler(O* owner, M method) {
    if constexpr (std::is_invocable_v<M, O*, Event&>) {
        return [owner, method](Event& e) { (owner->*method)(e); };
    } else {
        return [owner, method](Event&) { (owner->*method)(); };
    }
}

}  // namespace stage
