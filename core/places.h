#pragma once
// The children's places: a family with more than one child gives each a place of its own (up to
// four), with its own pony, progress, outfits and calendar. On the title the ponies of the places
// in use stand side by side, each dressed as its child left it, and a child taps theirs; adding
// and removing a place is in the family settings, behind the gate.
//
// Each place keeps its progress in a store of its own: place 1 in "glimmerpet" (so a store
// written before there were places is place 1, as it was), place N in "glimmerpet-N". One file
// per place keeps every rule of a store per place with nothing new: a damaged file is set aside
// and costs only its own child's progress, a file that cannot be written stops only its own
// saves, a new game sets aside only its own file, and a removed place is set aside the same way
// (`glimmerpet-N.sqlite.removed-DATE`), never deleted. The one folder lock (platform/store.h)
// holds every place of the folder at once: a second copy of the game plays none of them.
// The places in use and the one last played are kept in "glimmerpetplaces"; the family's
// settings (volumes, picture, quiet and calm modes, bedtime) are the family's, for every place.
#include <array>
#include <string>
#include <vector>

namespace glimmer::places {

inline constexpr int kMax = 4;

/// The store a place's progress lives in.
std::string storeName(int place);

/// Reads which places are in use and puts the last one played in play (the outer timeline does
/// this at start, before the game state is read). Nothing stored: place 1 alone.
void load();

/// The places in use, in order (at least one).
std::vector<int> inUse();
bool isInUse(int place);
/// The place in play.
int current();

/// Saves the place in play and puts `place` in play: the game state becomes its child's (the
/// family's settings stay). False for a place not in use.
bool choose(int place);

/// A new place with a new pony: `place` if it is free, else (or for 0) the lowest free number;
/// 0 when all four are in use.
int add(int place = 0);

/// Removes a place: its store is set aside in the data folder, never deleted. The last place
/// cannot go. When it was the place in play, the first place left is put in play. False when
/// nothing was removed.
bool remove(int place);

/// The pony's outfit of a place as its child left it (the horse row of DECO_ARRAY).
std::array<int, 14> ponyLook(int place);

}  // namespace glimmer::places
