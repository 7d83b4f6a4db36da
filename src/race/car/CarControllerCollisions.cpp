// The car's contacts: barrier grip, impact reports, landing shocks, side-impact penalties, the
// push between a bot and another car, and the barrier trigger that steers a car back to the road.
#include "core/variables/BoolVariable.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "hub/assets/Variables.h"
#include "race/ai/CarAssist.h"
#include "race/car/CarCompanions.h"
#include "race/car/CarController.h"
#include "race/flow/RaceProgress.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/TrackSection.h"

namespace Pellucor::Quarnvane::Game {

using Engine::Vector3;

void CarController::OnCollisionEnter(const Engine::Collision& collision) {
    const Engine::Collider* other = collision.collider.get();
    const int otherLayer = other ? other->gameObject()->layer() : -1;

    // 1. A barrier hit gives the wheels some sideways grip, which the physics step fades out.
    if (otherLayer == barriersLayer) {
        for (Engine::WheelCollider* wheel : wheels)
            if (wheel) wheel->sidewaysFriction = wheelFrictionColliding;
    }

    // 2. Report the impact.
    CarCompanions::ReportImpact(*this, collision);
    if (runtimeValues && runtimeValues->PlayerCollisionEventChannel)
        runtimeValues->PlayerCollisionEventChannel->RaiseEvent(CarCompanions::ForceOfCollision(collision));

    // 3. Impact speed along the mean contact normal.
    Vector3 normal;
    if (!collision.contacts.empty()) {
        for (const Engine::ContactPoint& contact : collision.contacts) normal = normal + contact.normal;
        normal = normal / static_cast<float>(collision.contacts.size());
    }
    const float impact = Vector3::Dot(collision.relativeVelocity, normal);
    if (impact <= 1.0f) return;

    // 4. Ground: a landing after air time kicks the car's yaw in a random direction and bounces
    // the suspension; the ground never puts the car out of control.
    if (otherLayer == trackLayer || otherLayer == curbsLayer || otherLayer == terrainLayer) {
        if (normal.y > 0.9f && !wasGrounded) {
            const RuntimeCarPhysicsSettings& s = *runtimeCarPhysicsSettings;
            const float c = s.SuspensionLandingCurve.Evaluate(currentInAirTime);
            const float r = Engine::Random::value();
            remainingTorquePenalty =
                Vector3::up() * ((r > 0.5f ? c : -c) * s.SuspensionLandingPenaltyTorque.current);
            springTimer = s.SuspensionBouncynessTimeBackToNormal.current;
        }
        return;
    }

    // 5. Anything else, unless it pushes the car up like a ramp.
    if (normal.y >= 0.5f) return;
    if (otherLayer == chassisLayer) {
        raceStatistics.IncreaseOpponentCollisions();
        if (!profile.isLocalPlayer && !collision.contacts.empty()) {
            // Both pushes act through the centre of mass. At the contact point, on the side of the
            // chassis and above the low centre of mass, they rolled the car at its top angular
            // speed; its lower corner then struck the road and threw it over the barrier.
            const Engine::ContactPoint& first = collision.contacts.front();
            const Vector3 centre = rigidbody->worldCenterOfMass();
            rigidbody->AddForceAtPosition(Vector3::up() * upWardForceCollision, centre,
                                          Engine::ForceMode::Impulse);
            rigidbody->AddForceAtPosition(first.normal * repulsiveForceCollision, centre,
                                          Engine::ForceMode::Impulse);
            // The contact itself pushed on the chassis side, above the centre of mass, and spun the
            // car about its length; once the push lifts the wheels off the road nothing stops that
            // roll, and at closing speeds above 9 m/s the car landed on its roof. It leaves level.
            const Vector3 length = transform()->forward();
            const Vector3 spin = rigidbody->angularVelocity();
            rigidbody->SetAngularVelocity(spin - length * Vector3::Dot(spin, length));
        }
    } else {
        raceStatistics.IncreaseObstacleCollisions();
    }
    if (impact > 10.0f)
        afterCollisionOutOfControlTimer =
            (1.0f + (impact - 10.0f) / 10.0f) * runtimeCarPhysicsSettings->OutOfControlPenaltyTime.current;
}

void CarController::OnTriggerEnter(Engine::Collider& other) {
    if (other.gameObject()->layer() != barriersLayer) return;
    OnBarrierTriggerEntered();
}

void CarController::OnBarrierTriggerEntered() {
    // Every car that can reach a barrier trigger carries a track assist.
    const CarAssist* assist = GetComponent<CarAssist>();
    const Vector3 p = rigidbody->position();
    barrierCollision.closestTrackPoint = assist ? assist->currentTrackPosition : p;
    const Vector3 toTrack = barrierCollision.closestTrackPoint - p;
    barrierCollision.forceDirection = toTrack.magnitude() > 1e-5f ? toTrack.normalized() : Vector3::zero();
    barrierCollision.carPosition = p;
    barrierCollision.futureTrackPoint = GetAimingPointOnTrack(p);
    barrierCollision.shouldApplyForces = true;
    barrierCollision.secondsLeft = runtimeCarPhysicsSettings->barrierCollision.penaltySeconds;
}

Vector3 CarController::GetAimingPointOnTrack(Vector3 carPosition) const {
    const TrackSection* section = raceProgress ? raceProgress->currentSection : nullptr;
    const SplineComponent* spline = section ? section->TrackSpline : nullptr;
    const BoolVariable* disabled = DVAssets::DisableSections();
    if (!spline || (disabled && disabled->value)) return Vector3::zero();
    float tf =
        spline->GetNearestPointTF(carPosition) + runtimeCarPhysicsSettings->barrierCollision.tfLookAhead;
    if (tf > 1.0f) {
        const TrackSection* next = section->FollowUps.empty() ? nullptr : section->FollowUps.front();
        if (!next || !next->TrackSpline) return Vector3::zero();
        spline = next->TrackSpline;
        tf -= 1.0f;
    }
    return spline->Interpolate(tf);
}

}  // namespace Pellucor::Quarnvane::Game
