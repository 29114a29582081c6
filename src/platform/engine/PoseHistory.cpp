#include "platform/engine/PoseHistory.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace haulroad {

Quat blendRotation(Quat a, Quat b, float t) {
    // q and -q are the same rotation; blending towards the nearer keeps the turn the short one.
    float cosine = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    if (cosine < 0) {
        b = {-b.w, -b.x, -b.y, -b.z};
        cosine = -cosine;
    }
    float ka = 1 - t, kb = t;
    // At an even pace along the arc; a straight line is as good where the two nearly agree.
    if (cosine < 0.9995f) {
        const float angle = std::acos(cosine), sine = std::sin(angle);
        ka = std::sin((1 - t) * angle) / sine;
        kb = std::sin(t * angle) / sine;
    }
    return Quat{a.w * ka + b.w * kb, a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb}
        .normalized();
}

void PoseHistory::setTracking(bool on) {
    tracking_ = on;
    if (!on) entries_.clear();
}

void PoseHistory::setBlend(float share) {
    blend_ = std::isfinite(share) ? clamp01(share) : 1.0f;
}

void PoseHistory::capture(const Engine& engine) {
    if (!tracking_) return;
    ++step_;
    engine.forEachObject([this](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        const Vec3 p = o.position();
        const Quat r = o.rotation();
        Entry& e = entries_[&o];
        const bool continues = e.step + 1 == step_ && e.object.lock().get() == &o;
        e.previousPosition = continues ? e.position : p;
        e.previousRotation = continues ? e.rotation : r;
        e.position = p;
        e.rotation = r;
        e.step = step_;
        if (!continues) e.object = o.shared_from_this();
    });
    // What this step did not see (destroyed, inactive) is forgotten.
    std::erase_if(entries_, [this](const auto& kv) { return kv.second.step != step_; });
}

const PoseHistory::Entry* PoseHistory::find(const SceneObject& o) const {
    if (!tracking_) return nullptr;
    auto it = entries_.find(&o);
    if (it == entries_.end() || it->second.step != step_) return nullptr;
    return &it->second;
}

Vec3 PoseHistory::position(const SceneObject& o) const {
    const Entry* e = find(o);
    if (!e) return o.position();
    const Vec3 a = e->previousPosition, b = e->position;
    return {lerp(a.x, b.x, blend_), lerp(a.y, b.y, blend_), lerp(a.z, b.z, blend_)};
}

Quat PoseHistory::rotation(const SceneObject& o) const {
    const Entry* e = find(o);
    if (!e) return o.rotation();
    return blendRotation(e->previousRotation, e->rotation, blend_);
}

}  // namespace haulroad
