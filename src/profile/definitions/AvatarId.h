#pragma once
// The avatar pictures a racer can wear; the inventory, the avatar leaderboard and the leaderboard
// metadata carry these values.
#include <string>

#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane {

enum class AvatarId {
    Invalid = 0,
    Avatar1,
    Avatar2,
    Avatar3,
    Avatar4,
    Avatar5,
    Avatar6,
    Avatar7,
    Avatar8,
    Avatar9,
    Avatar10,
    Avatar11,
    Avatar12,
    Avatar13,
    Avatar14,
    Avatar15,
    Avatar16,
    Avatar17,
    Alien,
    Artemis,
    Astronaut,
    Axel,
    BroccoliFace,
    BucketHead,
    BurgerFace,
    Carrot,
    CoolHelmetGuy,
    CoolYellow,
    CrashDummy,
    Cthulhu,
    DeadRinger,
    Dino,
    Diver,
    Dracula,
    FishTank,
    Frankenstein,
    Hamster,
    Jake,
    Knight,
    Lion,
    Mickey,
    Msm,
    MummyDearest,
    Ninja,
    Pirate,
    Pumpkin,
    Robot,
    Rooster,
    Santa,
    ScaryMask,
    Seagull,
    Sharky,
    Skeleton,
    Sunflower,
    Teddy,
    Unicorn,
    Viking,
    Zombie,
    Starter1 = 58,
};
ENGINE_ENUM(AvatarId, Invalid, Avatar1, Avatar2, Avatar3, Avatar4, Avatar5, Avatar6, Avatar7, Avatar8,
            Avatar9, Avatar10, Avatar11, Avatar12, Avatar13, Avatar14, Avatar15, Avatar16, Avatar17, Alien,
            Artemis, Astronaut, Axel, BroccoliFace, BucketHead, BurgerFace, Carrot, CoolHelmetGuy, CoolYellow,
            CrashDummy, Cthulhu, DeadRinger, Dino, Diver, Dracula, FishTank, Frankenstein, Hamster, Jake,
            Knight, Lion, Mickey, Msm, MummyDearest, Ninja, Pirate, Pumpkin, Robot, Rooster, Santa, ScaryMask,
            Seagull, Sharky, Skeleton, Sunflower, Teddy, Unicorn, Viking, Zombie, Starter1)

class AvatarIdExtensions {
public:
    // The avatar a picture's file name stands for: "avatar_12" is Avatar12, "avatar_cool_helmet_guy"
    // is CoolHelmetGuy. Invalid, with an error line, when no value matches.
    static AvatarId FromSpriteName(const std::string& spriteName);
};

}  // namespace Pellucor::Quarnvane
