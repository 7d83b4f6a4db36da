/*
 * Edits a spline's knots and reports each edit to one list of subscribers shared by all
 * containers. The edit methods change spline_ first and call RaiseChanged last, so a handler
 * already reads the new knots. Tokens count up from 1, which leaves 0 to mean both a refused
 * handler and a removed entry.
 */
#include "engine/core/SplineContainer.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace Engine {
namespace {

struct Subscriber {
    SplineContainer::Token token;
    SplineContainer::ChangedHandler handler;
};

// Shared pointers let a handler drop itself or another while the notice is being sent.
std::vector<std::shared_ptr<Subscriber>>& Subscribers() {
    static std::vector<std::shared_ptr<Subscriber>> list;
    return list;
}
SplineContainer::Token lastToken = 0;

}  // namespace

void SplineContainer::SetKnots(std::vector<Vector3> knots, bool closed) {
    spline_.SetPoints(std::move(knots), closed);
    RaiseChanged();
}

void SplineContainer::AddKnot(Vector3 knot) {
    spline_.AddPoint(knot);
    RaiseChanged();
}

void SplineContainer::SetKnot(int index, Vector3 knot) {
    if (index < 0 || index >= knotCount()) return;
    spline_.SetPoint(index, knot);
    RaiseChanged();
}

SplineContainer::Token SplineContainer::SubscribeChanged(ChangedHandler handler) {
    if (!handler) return 0;
    Subscribers().push_back(std::make_shared<Subscriber>(Subscriber{++lastToken, std::move(handler)}));
    return lastToken;
}

void SplineContainer::UnsubscribeChanged(Token token) {
    auto& list = Subscribers();
    // A RaiseChanged in progress holds the entry in its own copy, so erasing alone would not stop
    // the call; the zeroed token does.
    for (auto& s : list)
        if (s->token == token) s->token = 0;
    std::erase_if(list, [](const auto& s) { return s->token == 0; });
}

int SplineContainer::changedSubscriberCount() {
    return static_cast<int>(Subscribers().size());
}

void SplineContainer::RaiseChanged() {
    // Handlers may add or remove entries, which would break a loop over the list itself.
    const auto snapshot = Subscribers();
    for (const auto& s : snapshot)
        if (s->token != 0) s->handler(*this);
}

}  // namespace Engine
