#include "platform/physics/detail/Contacts.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "platform/physics/detail/PhysicsWorld.h"

namespace engine::detail {

namespace {

// The engine averages the two surfaces' coefficients; Bullet would multiply them.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// A body rolling over a triangle mesh meets the edges between its triangles; left alone, those contacts
// point sideways and kick the body up at every seam. Contacts near an edge that two triangles share are
// turned to the normal the surface really has there. A sphere's contact then moves to the point that faces
// the new normal: left where the edge was, a spinning sphere would read its own spin as a push off the
// surface and hop.
bool SmoothMeshContact(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                       const btCollisionObjectWrapper* b, int partB, int indexB) {
    // Bullet puts the convex shape first and the mesh's triangle second in a convex-mesh manifold.
    if (b->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) return true;
    const btVector3 before = cp.m_normalWorldOnB;
    btAdjustInternalEdgeContacts(cp, b, a, partB, indexB);
    if (cp.m_normalWorldOnB == before || a->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE)
        return true;
    const btScalar radius = static_cast<const btSphereShape*>(a->getCollisionShape())->getRadius();
    cp.m_positionWorldOnA = a->getWorldTransform().getOrigin() - cp.m_normalWorldOnB * radius;
    cp.m_positionWorldOnB = cp.m_positionWorldOnA - cp.m_normalWorldOnB * cp.m_distance1;
    cp.m_localPointA = a->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = b->getWorldTransform().invXform(cp.m_positionWorldOnB);
    return true;
}

Collider* ColliderOf(const btBroadphaseProxy* p) {
    return static_cast<Collider*>(static_cast<const btCollisionObject*>(p->m_clientObject)->getUserPointer());
}

/// Skips pairs of static or kinematic objects and pairs of layers set not to collide.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld* w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        Collider* c0 = ColliderOf(p0);
        Collider* c1 = ColliderOf(p1);
        if (c0 && c1) {
            int l0 = c0->gameObject()->layer & 31, l1 = c1->gameObject()->layer & 31;
            if (!((world_->layerCollisionMask[l0] >> l1) & 1u)) return false;
            if (FollowsBody(c0, c1) || FollowsBody(c1, c0)) return false;
        }
        return true;
    }

private:
    /// A collider on a descendant of a body's object rides along with that body and never pushes it.
    static bool FollowsBody(const Collider* follower, const Collider* bodyShape) {
        const Rigidbody* rb = bodyShape->attachedRigidbody();
        if (!rb || follower->attachedRigidbody()) return false;
        // Only the body's own object can answer, so the climb compares objects and looks the body up once.
        const GameObject* owner = rb->gameObject();
        for (const Transform* t = follower->transform(); t; t = t->parent())
            if (t->gameObject() == owner) return owner->GetComponent<Rigidbody>() == rb;
        return false;
    }

private:
    const PhysicsWorld* world_;
};

}  // namespace

std::unique_ptr<btOverlapFilterCallback> MakePairFilter(const PhysicsWorld* world) {
    return std::make_unique<PairFilter>(world);
}

void InstallContactCallbacks() {
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gContactAddedCallback = &SmoothMeshContact;
}

}  // namespace engine::detail
