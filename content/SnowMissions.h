#pragma once
// The kind of each snow level, from the "mission" of each entry of "levels" in
// content/data/machines.json, into the table the game's behaviours read
// (MissionKinds). A name that is no mission, or more levels of a kind than the
// scene holds objects for, fails with an error naming the file and the field.
namespace content {

void loadSnowMissions();

} // namespace content
