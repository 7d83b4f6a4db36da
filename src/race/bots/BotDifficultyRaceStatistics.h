#pragma once
// The saved record of the player's recent race results that drives the bot difficulty, under the
// name the race code uses. The record itself is saved inside the profile data; its rules are in
// BotDifficultyRaceStatistics.cpp beside the bot skill manager.
#include "profile/records/PlayerProfileRecords.h"

namespace Pellucor::Quarnvane::Player {

using BotDifficultyRaceStatistics = PlayerProfileRecords::BotDifficultyRaceStatistics;

}  // namespace Pellucor::Quarnvane::Player
