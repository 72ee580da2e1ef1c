// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/records.h"

namespace orvane {

class OrvaneStore;

// A pet of the built-in catalogue. The state refers to pets by id only.
struct Pet {
    std::string_view id;
    std::string_view name;  // shown while the user has not named it
    std::string_view emoji;
    std::int64_t price = 0;  // cents
    std::string_view reaction;

    // The catalogue in shop order; the first entry is the fallback pet.
    static const std::array<Pet, 10> all;

    friend constexpr bool operator==(const Pet&, const Pet&) = default;
};

inline constexpr std::array<Pet, 10> Pet::all{{
    {"mouse", "Bert", "\U0001F42D", 0, "Squeak!"},
    {"dog", "Bark", "\U0001F436", 10000, "Tail wagging intensifies!"},
    {"cat", "Sulverster", "\U0001F431", 3333, "Purrs approvingly."},
    {"penguin", "Pippin", "\U0001F427", 5000, "Happy little waddle."},
    {"rabbit", "Clover", "\U0001F430", 2500, "Nose wiggles!"},
    {"fox", "Ember", "\U0001F98A", 8333, "A delighted yip!"},
    {"frog", "Sprout", "\U0001F438", 13333, "Ribbit!"},
    {"owl", "Hoot", "\U0001F989", 20000, "A wise, happy hoot."},
    {"panda", "Bamboo", "\U0001F43C", 28333, "Contented munching."},
    {"dragon", "Cinder", "\U0001F409", 40000, "A tiny celebratory flame!"},
}};

// How every feature offers its operations (pets, commands, items, themes): free functions in the
// feature's namespace. Readers take the state they read (a view passes store.state().get(), or
// the value its observer was handed); operations that change data take the store, change a copy
// of its state and hand the copy to save(), so a failed save changes nothing. A refused
// operation is a silent no-op.
namespace pets {

inline constexpr std::size_t nameLimit = 24;  // user-perceived characters

// The equipped pet; the mouse when equipped names no catalogue pet.
const Pet& pet(const OrvaneState& state);

// The user's name for the pet, else its default name.
std::string name(const OrvaneState& state, const Pet& pet);

bool owned(const OrvaneState& state, const Pet& pet);
std::int64_t snacks(const OrvaneState& state, const Pet& pet);

// How many catalogue pets are owned; ids of other pets are not counted.
std::size_t ownedCount(const OrvaneState& state);

// The catalogue's ids, in catalogue order.
const std::array<std::string_view, Pet::all.size()>& ids();

// A typed name as rename() keeps it: trimmed at both ends, then cut to nameLimit characters.
std::string_view keptName(std::string_view text);

// Buys the pet when it is not owned yet and the wallet holds its price, then equips it. Equipping
// an owned pet is buying it again, for nothing.
void buy(OrvaneStore& store, const Pet& pet);

// Names an owned pet; a blank name brings the default name back. Saves even when nothing changed.
void rename(OrvaneStore& store, const Pet& pet, std::string_view text);

// Feeds the equipped pet; after a successful save petMessage() holds its reaction.
void feed(OrvaneStore& store);

}  // namespace pets
}  // namespace orvane
