/*
 * Keeps a UI rectangle's local position in step with its anchors, pivot, anchored position and
 * size delta. Setters change the stored values and end in Sync, which writes the local position
 * and passes size or pivot changes down to the children. Changed works the other way and turns an
 * outside move back into an anchored position. The two share syncing_ and lastLocal_, which stop
 * one direction from answering the other.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneRevision.h"

namespace Tolq::Engine {

Rect RectTransform::parentRect() const {
    if (auto* p = dynamic_cast<RectTransform*>(parent())) return p->rect();
    return {};
}

Rect RectTransform::rect() const {
    const Rect pr = parentRect();
    // The anchor span takes a share of the parent and sizeDelta_ is added to it. With a parent 200
    // wide, anchors 0 to 1 and a delta of -20, the width is 180; a pivot of 0.5 then puts the left
    // edge at -90.
    const Vector2 size = sizeDelta_ + pr.size() * (anchorMax_ - anchorMin_);
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    const Rect pr = parentRect();
    // The reference point lies between the anchors at the pivot's fraction. Anchors 0.25 and 0.75
    // with pivot 0.5 give 0.5, the middle of the parent.
    const Vector2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return Vector2(pr.x, pr.y) + pr.size() * a;
}

void RectTransform::Sync() {
    // Every setter lands here: the rectangle may have changed without the transform moving.
    SceneRevision::Bump();
    const Vector2 want = AnchorReference() + anchoredPosition_;
    const Vector3& lp = localPosition();
    if (want.x != lp.x || want.y != lp.y) {
        // While this flag is set Changed returns early, so the write below is not taken for an
        // outside move.
        syncing_ = true;
        SetLocalPosition({want.x, want.y, lp.z});
        syncing_ = false;
    }
    lastLocal_ = want;
    const Rect r = rect();
    // Children depend only on this size and pivot, so a plain move does not visit them.
    if (r.size() != lastSize_ || pivot_ != lastPivot_) {
        lastSize_ = r.size();
        lastPivot_ = pivot_;
        ++rectVersion_;
        // Children hang on this rectangle.
        if (GameObject* go = gameObject())
            for (std::size_t i = 0; i < go->childCount(); ++i)
                if (auto* c = dynamic_cast<RectTransform*>(go->child(i)->transform())) c->Sync();
    }
}

void RectTransform::Changed() {
    Transform::Changed();
    if (syncing_) return;
    const Vector3& lp = localPosition();
    // A change that leaves x and y as they were does not touch the anchored position.
    if (lp.x != lastLocal_.x || lp.y != lastLocal_.y) {
        // Someone placed the object: keep it there under its current parent.
        anchoredPosition_ = Vector2(lp.x, lp.y) - AnchorReference();
        lastLocal_ = {lp.x, lp.y};
    }
}

void RectTransform::Awake() {
    Sync();
}
void RectTransform::OnTransformParentChanged() {
    Sync();
}
void RectTransform::ForceUpdateRectTransforms() {
    Sync();
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    anchorMin_ = v;
    Sync();
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    anchorMax_ = v;
    Sync();
}
void RectTransform::SetPivot(const Vector2& v) {
    pivot_ = v;
    Sync();
}
void RectTransform::SetAnchoredPosition(const Vector2& v) {
    anchoredPosition_ = v;
    Sync();
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    sizeDelta_ = v;
    Sync();
}

void RectTransform::SetOffsetMin(const Vector2& v) {
    const Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    // Moving the lower corner by d must leave offsetMax where it was. With d 10 and pivot 0.5 the
    // size drops by 10 and the position rises by 5.
    anchoredPosition_ += d * (Vector2(1, 1) - pivot_);
    Sync();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += d * pivot_;
    Sync();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    // Solves rect() for the delta: size 150 in a parent of 200 with anchors 0 to 1 stores -50.
    sizeDelta_[i] = size - parentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
    Sync();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float a = end ? 1.0f : 0.0f;
    anchorMin_[axis] = a;
    anchorMax_[axis] = a;
    sizeDelta_[axis] = size;
    // The position is that of the pivot, measured from the chosen edge. For the right edge with
    // inset 10, size 50 and pivot 0.5 it is -10 - 25 = -35, which leaves the right side at -10.
    anchoredPosition_[axis] =
        end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
    Sync();
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
    const Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    GetLocalCorners(out);
    const Matrix4 m = LocalToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = Vector3(m * Vector4(out[i], 1.0f));
}

void RectTransform::SetPositionFromData(const Vector3& p) {
    const Vector3& lp = localPosition();
    SetLocalPosition({lp.x, lp.y, p.z});
}

TOLQ_COMPONENT(RectTransform, "RectTransform") {
    t.Base<Transform>();
    // Shadows Transform's "position": x and y come from the anchored position.
    t.Property<const Vector3&>("position", &RectTransform::localPosition,
                               &RectTransform::SetPositionFromData);
    // These go through the setters, so each value that is applied runs Sync.
    t.Property<const Vector2&>("anchorMin", &RectTransform::anchorMin,
                               &RectTransform::SetAnchorMin);
    t.Property<const Vector2&>("anchorMax", &RectTransform::anchorMax,
                               &RectTransform::SetAnchorMax);
    t.Property<const Vector2&>("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
    t.Property<const Vector2&>("anchoredPosition", &RectTransform::anchoredPosition,
                               &RectTransform::SetAnchoredPosition);
    t.Property<const Vector2&>("sizeDelta", &RectTransform::sizeDelta,
                               &RectTransform::SetSizeDelta);
}

}  // namespace Tolq::Engine
