#pragma once
// How a body moves: DYNAMIC bodies by forces, impulses and contacts; KINEMATIC ones only by the
// velocities they are given, never pushed by contacts.

namespace physics {

enum class BodyType { DYNAMIC, KINEMATIC };

}  // namespace physics
