/*
 * Holds the geometry, hit testing, masking and disposal shared by objects on the GPU tree. Pivot,
 * scale, rotation and position become one matrix, and chaining those matrices along parent_ gives
 * global coordinates, from which bounds, point conversion and mask tests follow. Subclasses supply
 * contentBounds; an empty optional there means nothing is drawn, which is kept apart from a
 * rectangle of size zero. Mask links are counted on the mask, so changes to mask_ must keep
 * maskUsers_ in step.
 */
#include "runtime/gpu/GpuDisplayObject.h"

#include "runtime/gpu/GpuSprite.h"

#include <cmath>
#include <numbers>

namespace rt::gpu {

namespace {
// A plain, unsynchronised counter, so it counts correctly if GPU objects are made and destroyed on
// one thread.
std::size_t& aliveObjects() {
    static std::size_t count = 0;
    return count;
}
} // namespace

std::size_t GpuDisplayObject::liveCount() {
    return aliveObjects();
}

GpuDisplayObject::GpuDisplayObject() {
    ++aliveObjects();
}

GpuDisplayObject::~GpuDisplayObject() {
    --aliveObjects();
    // mask_ is released after this body, so the mask still exists when its count drops.
    if (mask_)
        --mask_->maskUsers_;
}

const GpuDisplayObject* GpuDisplayObject::base() const {
    const GpuDisplayObject* top = this;
    while (top->parent_)
        top = top->parent_;
    return top;
}

void GpuDisplayObject::setRotation(double radians) {
    // The remainder keeps the direction but picks the nearest turn: 3π/2 becomes -π/2. NaN and
    // infinities become 0.
    rotation_ = std::isfinite(radians) ? std::remainder(radians, 2.0 * std::numbers::pi) : 0.0;
}

double GpuDisplayObject::width() const {
    // Measuring through the object's own matrix puts the box in the parent's coordinates.
    const auto bounds = subtreeBounds(transformationMatrix());
    return bounds ? bounds->width : 0.0;
}

double GpuDisplayObject::height() const {
    const auto bounds = subtreeBounds(transformationMatrix());
    return bounds ? bounds->height : 0.0;
}

void GpuDisplayObject::setWidth(double value) {
    const double current = width();
    // Scaling by a ratio keeps the sign: width 50 at scale -1, set to 100, gives scale -2. The
    // check above avoids dividing by zero.
    if (current > 0.0)
        scaleX_ *= value / current;
}

void GpuDisplayObject::setHeight(double value) {
    const double current = height();
    if (current > 0.0)
        scaleY_ *= value / current;
}

Matrix GpuDisplayObject::transformationMatrix() const {
    const double cos = rotation_ == 0.0 ? 1.0 : std::cos(rotation_);
    const double sin = rotation_ == 0.0 ? 0.0 : std::sin(rotation_);
    const double a = scaleX_ * cos;
    const double b = scaleX_ * sin;
    const double c = -scaleY_ * sin;
    const double d = scaleY_ * cos;
    // The translation subtracts the transformed pivot, so the pivot lands on x / y. With pivot 10,
    // scale 2, x 100 and no rotation it is 80, and local 10 maps to 80 + 20 = 100.
    return {a, b, c, d, x_ - (pivotX_ * a + pivotY_ * c), y_ - (pivotX_ * b + pivotY_ * d)};
}

Matrix GpuDisplayObject::toBase() const {
    Matrix m = transformationMatrix();
    // Goes from child to top, since each parent's transform applies after those below it. The top
    // object's own transform is included.
    for (const GpuDisplayObject* p = parent_; p; p = p->parent_)
        m.concat(p->transformationMatrix());
    return m;
}

Matrix GpuDisplayObject::getTransformationMatrix(const GpuDisplayObject* targetSpace) const {
    if (targetSpace == this)
        return {};
    if (!targetSpace)
        return toBase();
    // Up to an ancestor without inverting anything: exact, and safe under a zero scale above.
    Matrix m = transformationMatrix();
    for (const GpuDisplayObject* p = parent_; p; p = p->parent_) {
        if (p == targetSpace)
            return m;
        m.concat(p->transformationMatrix());
    }
    // The target is no ancestor: go up to global coordinates, then down into the target.
    return m.concatenated(targetSpace->toBase().inverted());
}

Rectangle GpuDisplayObject::getBounds(const GpuDisplayObject* targetSpace) const {
    const Matrix m = getTransformationMatrix(targetSpace);
    if (auto bounds = subtreeBounds(m))
        return *bounds;
    const Point origin = m.transformPoint({0, 0});
    return {origin.x, origin.y, 0, 0};
}

Point GpuDisplayObject::localToGlobal(const Point& local) const {
    return toBase().transformPoint(local);
}

Point GpuDisplayObject::globalToLocal(const Point& global) const {
    return toBase().inverted().transformPoint(global);
}

GpuDisplayObject* GpuDisplayObject::hitTest(const Point& local) {
    if (!visible_ || !touchable_ || !onFrame_ || !passesMask(local))
        return nullptr;
    const auto bounds = contentBounds();
    return bounds && bounds->contains(local) ? this : nullptr;
}

void GpuDisplayObject::setMask(std::shared_ptr<GpuDisplayObject> mask) {
    if (mask.get() == this)
        return;
    // The old mask is uncounted before the assignment, which may destroy it. Setting the same mask
    // again leaves its count unchanged.
    if (mask_)
        --mask_->maskUsers_;
    mask_ = std::move(mask);
    if (mask_)
        ++mask_->maskUsers_;
}

void GpuDisplayObject::removeFromParent(bool dispose) {
    if (parent_)
        parent_->removeChild(this, dispose);
    else if (dispose)
        this->dispose();
}

void GpuDisplayObject::dispose() {
    if (disposed_)
        return;
    // Set first, so a nested call returns at once. parent_ is left as it is.
    disposed_ = true;
    removeAllEventListeners();
    setMask(nullptr);
}

rt::EventDispatcher* GpuDisplayObject::eventParent() const {
    return parent_;
}

std::optional<Rectangle> GpuDisplayObject::subtreeBounds(const Matrix& toTarget) const {
    const auto bounds = contentBounds();
    if (!bounds)
        return std::nullopt;
    return toTarget.transformRect(*bounds);
}

bool GpuDisplayObject::passesMask(const Point& local) const {
    if (!mask_)
        return true;
    // A mask in a tree is reached through global coordinates. A parentless one lies in this
    // object's space, so undoing its own transform is enough: with the mask at x 20, local 25
    // becomes 5.
    const Matrix toMask = mask_->parent_ ? toBase().concatenated(mask_->toBase().inverted())
                                         : mask_->transformationMatrix().inverted();
    return mask_->coversPoint(toMask.transformPoint(local));
}

// Unlike hitTest, this ignores visible_ and touchable_, so an invisible mask still covers its
// content box.
bool GpuDisplayObject::coversPoint(const Point& local) const {
    const auto bounds = contentBounds();
    return bounds && bounds->contains(local);
}

} // namespace rt::gpu
