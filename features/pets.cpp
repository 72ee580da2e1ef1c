// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/pets.h"

#include <algorithm>
#include <limits>

#include "core/store.h"
#include "features/text.h"

namespace orvane::pets {

// Answers questions about pets by joining the fixed catalogue with the state, and carries out
// buying, naming and feeding. Names, snacks and ownership are looked up by pet id, and pet() falls
// back to the first catalogue entry when the equipped id matches none. The writers change a copy
// of the state and pass it to save(); a refused purchase or renaming returns before that.
const Pet& pet(const OrvaneState& state) {
    for (const auto& candidate : Pet::all) {
        if (candidate.id == state.equipped)
            return candidate;
    }
    return Pet::all.front();
}

std::string name(const OrvaneState& state, const Pet& pet) {
    if (const auto found = state.names.find(std::string(pet.id)); found != state.names.end())
        return found->second;
    return std::string(pet.name);
}

bool owned(const OrvaneState& state, const Pet& pet) {
    return state.owned.contains(std::string(pet.id));
}

std::int64_t snacks(const OrvaneState& state, const Pet& pet) {
    const auto found = state.snacks.find(std::string(pet.id));
    // A pet without an entry has had no snacks; find() reads that without adding one.
    return found == state.snacks.end() ? 0 : found->second;
}

std::size_t ownedCount(const OrvaneState& state) {
    return static_cast<std::size_t>(std::ranges::count_if(
        Pet::all, [&](const Pet& candidate) { return owned(state, candidate); }));
}

const std::array<std::string_view, Pet::all.size()>& ids() {
    static constexpr auto catalogueIds = [] {
        std::array<std::string_view, Pet::all.size()> result{};
        for (std::size_t i = 0; i < Pet::all.size(); ++i)
            result[i] = Pet::all[i].id;
        return result;
    }();
    return catalogueIds;
}

std::string_view keptName(std::string_view text) {
    // Trimming comes first so that outer blanks use up none of the limit: three spaces before 24
    // characters still keep all 24. The result is a view into text.
    return text::firstCharacters(text::trimmed(text), nameLimit);
}

void buy(OrvaneStore& store, const Pet& pet) {
    OrvaneState copy = store.state().get();
    if (!owned(copy, pet)) {
        // The price itself is enough: with 5000 cents a pet at 5000 leaves 0, while one at 10000
        // returns here with nothing saved or equipped.
        if (copy.cents < pet.price)
            return;
        copy.cents -= pet.price;
        copy.owned.emplace(pet.id);
    }
    copy.equipped = pet.id;
    store.save(std::move(copy));
}

void rename(OrvaneStore& store, const Pet& pet, std::string_view text) {
    if (!owned(store.state().get(), pet))
        return;
    OrvaneState copy = store.state().get();
    const std::string_view kept = keptName(text);
    // Without an entry name() falls back to the catalogue name, so blank text removes the entry
    // instead of storing an empty one.
    if (kept.empty())
        copy.names.erase(std::string(pet.id));
    else
        copy.names[std::string(pet.id)] = std::string(kept);
    store.save(std::move(copy));
}

void feed(OrvaneStore& store) {
    OrvaneState copy = store.state().get();
    // This refers to the catalogue and not to the copy, so its reaction can still be read after
    // the copy is moved into save().
    const Pet& fed = pet(copy);
    // The first feeding creates the entry at 0, and the increment makes it 1.
    auto& count = copy.snacks[std::string(fed.id)];
    // A hand-edited file may hold the largest count; stay there rather than overflow.
    if (count < std::numeric_limits<std::int64_t>::max())
        ++count;
    if (store.save(std::move(copy)))
        store.petMessage().set(std::string(fed.reaction));
}

}  // namespace orvane::pets
