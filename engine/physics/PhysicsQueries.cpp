// Ray casts and sphere overlaps of PhysicsWorld.
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/physics/bullet/WorldState.h"

namespace engine::physics {
namespace {

// Coarse test on a whole collision object. The null check has to pass before callers cast the user
// pointer to BodyState. The group is read as a set of layer bits: a group of 0b101 passes a mask
// of 0b100, though a part on layer 0 is still turned down later by SeesLayer.
bool Sees(const QueryFilter& filter, const btCollisionObject& object, int group) {
    if (!object.getUserPointer()) return false;
    if (!filter.hitTriggers && object.getUserIndex() == static_cast<int>(ObjectRole::trigger)) return false;
    return (static_cast<std::uint32_t>(group) & filter.layerMask) != 0;
}

// Exact test for one part. With a mask of 0b0101, layer 2 shifts to 0b01 and is seen, layer 1
// shifts to 0b10 and is not. AddPart and SetPartLayer keep the layer in 0..31, so the shift stays
// defined.
bool SeesLayer(const QueryFilter& filter, const PartState& part) { return (filter.layerMask >> part.desc.layer) & 1u; }

// A ray in the form Bullet's tree walks take: from, unit direction inverse, signs, length.
struct TreeRay {
    // The two points must differ, since their difference is normalised. From (0,0,0) to (0,-4,0)
    // the inverse is (large, -1, large), the signs are (0, 1, 0) and the length is 4.
    TreeRay(const btVector3& from, const btVector3& to) : from(from), to(to) {
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a huge inverse in place of a division by
            // zero.
            inverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
            signs[i] = inverse[i] < 0;
        }
        length = direction.dot(to - from);
    }
    btVector3 from, to, inverse;
    unsigned int signs[3];
    btScalar length;
};

// Walks the broadphase for objects on the ray, each object's compound tree for children on
// it, and intersects those exactly.
class RayCaster final : public btBroadphaseRayCallback {
public:
    // The filter is kept by reference, so it must outlive the caster.
    RayCaster(WorldState& state, const glm::vec3& origin, const glm::vec3& direction, float length,
              const QueryFilter& filter, bool all)
        : state_(state), origin_(origin), direction_(direction), filter_(filter), all_(all), reach_(length) {}

    // Callable on a temporary only, because the hits are moved out and the caster is spent
    // afterwards.
    std::vector<RayHit> Run() && {
        const TreeRay ray(ToBullet(origin_), ToBullet(origin_ + direction_ * reach_));
        // Bullet's rayTest reads these three inherited fields, so they must be filled before the
        // call.
        m_rayDirectionInverse = ray.inverse;
        std::copy(std::begin(ray.signs), std::end(ray.signs), m_signs);
        m_lambda_max = ray.length;
        state_.broadphase.rayTest(ray.from, ray.to, *this);
        return std::move(hits_);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!Sees(filter_, object, proxy->m_collisionFilterGroup)) return true;
        const btDbvt* tree = static_cast<const btCompoundShape&>(*object.getCollisionShape()).getDynamicAabbTree();
        // A compound without children has no root node to start from.
        if (!tree || !tree->m_root) return true;
        const btTransform& pose = object.getWorldTransform();
        // The tree's boxes are in the object's own space, so the ray is moved there. The pose only
        // rotates and shifts, so distances, and with them reach_, mean the same in both spaces.
        const TreeRay local(pose.invXform(ToBullet(origin_)), pose.invXform(ToBullet(origin_ + direction_ * reach_)));
        ChildVisitor visitor(*this, *static_cast<const BodyState*>(object.getUserPointer()), object);
        // A copy, because rayTestInternal takes a mutable array and local is const.
        unsigned int signs[3] = {local.signs[0], local.signs[1], local.signs[2]};
        // The two zero vectors are the extents of a swept box: this is a plain ray, so the nodes
        // are not enlarged.
        tree->rayTestInternal(tree->m_root, local.from, local.to, local.inverse, signs, reach_, btVector3(0, 0, 0),
                              btVector3(0, 0, 0), state_.rayStack, visitor);
        return true;
    }

private:
    // Adapter from Bullet's leaf callback to TestChild; a compound's tree stores the child index
    // in each leaf.
    struct ChildVisitor final : btDbvt::ICollide {
        ChildVisitor(RayCaster& caster, const BodyState& body, const btCollisionObject& object)
            : caster(caster), body(body), object(object) {}
        void Process(const btDbvtNode* leaf) override { caster.TestChild(body, object, leaf->dataAsInt); }
        RayCaster& caster;
        const BodyState& body;
        const btCollisionObject& object;
    };

    void TestChild(const BodyState& body, const btCollisionObject& object, int child) {
        std::uint32_t index = 0;
        const PartState* part = PartAt(body, object, child, index);
        if (!part || !SeesLayer(filter_, *part)) return;
        const auto& compound = static_cast<const btCompoundShape&>(*object.getCollisionShape());
        // The child's world pose: the object's pose times the child's place in the compound.
        const btTransform pose = object.getWorldTransform() * compound.getChildTransform(child);
        const glm::vec3 localOrigin = ToGlm(pose.invXform(ToBullet(origin_)));
        // The transpose of a rotation is its inverse. A direction is only turned, whereas the
        // origin above is shifted as well.
        const glm::vec3 localDirection = ToGlm(pose.getBasis().transpose() * ToBullet(direction_));
        const auto entry = RayEntry(part->desc.shape, localOrigin, localDirection, reach_);
        if (!entry) return;
        // The distance found in part space is applied to the world ray to get the point; only the
        // normal has to be turned back.
        const RayHit hit{RefOf(body, *part, index), origin_ + direction_ * entry->distance,
                         ToGlm(pose.getBasis() * ToBullet(entry->normal)), entry->distance};
        // When all hits are wanted reach_ stays as it was. Otherwise one hit is kept, and equal
        // distances go to the lower part id: if parts 5 and 2 of one body are both hit at 3.0,
        // part 2 stays whichever was tested first.
        if (all_) {
            hits_.push_back(hit);
        } else if (hits_.empty() || std::tie(hit.distance, hit.part.id) < std::tie(hits_[0].distance, hits_[0].part.id)) {
            hits_.assign(1, hit);
            reach_ = hit.distance;  // nothing farther can win any more
        }
    }

    WorldState& state_;
    glm::vec3 origin_;
    glm::vec3 direction_;  // unit length
    const QueryFilter& filter_;
    bool all_;
    // Current search limit; it shrinks with each better hit in nearest-hit mode, so later objects
    // are tested with a shorter ray.
    float reach_;
    std::vector<RayHit> hits_;
};

// Only gathers the candidates whose boxes overlap; filtering and exact tests follow once the
// broadphase walk is over.
struct ObjectCollector final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(proxy);
        return true;
    }
    std::vector<const btBroadphaseProxy*> objects;
};

// An endless ray is cut where it leaves the box around everything in the world: the tree
// walks need an end point.
float ReachInWorld(const WorldState& state, const glm::vec3& origin) {
    btVector3 min, max;
    state.broadphase.getBroadphaseAabb(min, max);
    // Takes the farther face on each axis, which gives the offset to the farthest corner. For an
    // origin at zero and a box from -10 to 10 this is (10,10,10), about 17.3 long, so the reach is
    // about 18.3. The added 1 also keeps it positive when the box is a single point at the origin.
    const glm::vec3 farthest = glm::max(glm::abs(origin - ToGlm(min)), glm::abs(origin - ToGlm(max)));
    return glm::length(farthest) + 1;
}

std::vector<RayHit> CastRay(WorldState& state, const glm::vec3& origin, const glm::vec3& direction,
                            float maxDistance, const QueryFilter& filter, bool all) {
    const float length = glm::length(direction);
    const bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
    // The length check also catches NaN or infinite direction components. An infinite maxDistance
    // is allowed, because the reach below cuts it.
    if (!finite || !std::isfinite(length) || length == 0 || std::isnan(maxDistance)) {
        log::Warn("physics: ray cast refused (origin or direction not usable)");
        return {};
    }
    if (maxDistance <= 0) return {};
    // Must run before ReachInWorld and the cast: both read broadphase boxes, which are out of date
    // for bodies moved since the last flush.
    FlushPoses(state, false);
    const float reach = std::min(maxDistance, ReachInWorld(state, origin));
    // The direction may have any non-zero length; it is divided out here, so distances come back
    // in world units.
    std::vector<RayHit> hits = RayCaster(state, origin, direction / length, reach, filter, all).Run();
    // The walk reports hits in tree order; distance, then part id, makes the result repeatable.
    std::sort(hits.begin(), hits.end(), [](const RayHit& x, const RayHit& y) {
        return std::tie(x.distance, x.part.id) < std::tie(y.distance, y.part.id);
    });
    return hits;
}

} // namespace

std::optional<RayHit> PhysicsWorld::RayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            const QueryFilter& filter) const {
    std::vector<RayHit> hits = CastRay(*state_, origin, direction, maxDistance, filter, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RayHit> PhysicsWorld::RayCastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                             const QueryFilter& filter) const {
    return CastRay(*state_, origin, direction, maxDistance, filter, true);
}

std::vector<PartRef> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                 const QueryFilter& filter) const {
    WorldState& state = *state_;
    // One sum tests all three coordinates, since NaN or infinity in any of them carries through. A
    // radius of 0 is accepted and tests a point.
    if (!(std::isfinite(radius) && radius >= 0) || !std::isfinite(center.x + center.y + center.z)) {
        log::Warn("physics: sphere overlap refused (radius {})", radius);
        return {};
    }
    FlushPoses(state, false);
    ObjectCollector collector;
    // The cube around the sphere reaches about 1.73 radii at its corners, so it finds too many
    // objects and each part still needs the exact test below.
    state.broadphase.aabbTest(ToBullet(center - glm::vec3(radius)), ToBullet(center + glm::vec3(radius)), collector);
    std::vector<PartRef> found;
    for (const btBroadphaseProxy* proxy : collector.objects) {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!Sees(filter, object, proxy->m_collisionFilterGroup)) continue;
        const auto& body = *static_cast<const BodyState*>(object.getUserPointer());
        const auto& compound = static_cast<const btCompoundShape&>(*object.getCollisionShape());
        for (int child = 0; child < compound.getNumChildShapes(); ++child) {
            std::uint32_t index = 0;
            const PartState* part = PartAt(body, object, child, index);
            if (!part || !SeesLayer(filter, *part)) continue;
            const btTransform pose = object.getWorldTransform() * compound.getChildTransform(child);
            const glm::vec3 local = ToGlm(pose.invXform(ToBullet(center)));
            // Touching counts: with a radius of 2, a part whose surface is exactly 2 away is
            // found.
            if (SignedDistance(part->desc.shape, local) <= radius) found.push_back(RefOf(body, *part, index));
        }
    }
    std::sort(found.begin(), found.end(), [](const PartRef& x, const PartRef& y) { return x.id < y.id; });
    return found;
}

} // namespace engine::physics
