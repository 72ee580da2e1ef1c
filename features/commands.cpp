// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/commands.h"

#include "core/coin_economy.h"
#include "core/store.h"
#include "features/pets.h"
#include "features/text.h"

namespace orvane::commands {
namespace {

// Expects text already trimmed and lower-cased. The length test allows exactly one extra
// character, so "/status" matches while "//status" and "/ status" do not.
bool is(std::string_view normalised, std::string_view command) {
    return normalised == command || (normalised.size() == command.size() + 1 &&
                                     normalised.front() == '/' && normalised.substr(1) == command);
}

std::string unlockEverything(OrvaneStore& store) {
    // The changes are made on a copy and handed over through save(), whose failure becomes the
    // failed answer.
    OrvaneState copy = store.state().get();
    CoinEconomy::unlockAll(copy, pets::ids());
    if (!store.save(std::move(copy)))
        return std::string(failedAnswer);
    return "All " + std::to_string(Pet::all.size()) +
           " pets unlocked. Wallet filled to 9,999 coins.";
}

// The 9999 is literal text, like the 9,999 above; neither is read from CoinEconomy.
std::string status(const OrvaneState& state) {
    return CoinEconomy::coins(state.cents) + " / 9999 coins \u00B7 " +
           std::to_string(pets::ownedCount(state)) + "/" + std::to_string(Pet::all.size()) +
           " pets unlocked.";
}

}  // namespace

std::string runCommand(OrvaneStore& store, std::string_view text) {
    const std::string normalised = text::lowercased(text::trimmed(text));
    if (is(normalised, "quietfernharbours"))
        return unlockEverything(store);
    if (is(normalised, "status"))
        return status(store.state().get());
    if (is(normalised, "help"))
        return std::string(helpAnswer);
    // Empty text ends here too, as it matches no command.
    return std::string(unknownAnswer);
}

// execute() does its own emptiness test, so it does not depend on this being asked first.
bool CommandConsole::canRun() const {
    return !text::isBlank(command_);
}

void CommandConsole::execute() {
    const std::string typed(text::trimmed(command_));
    if (typed.empty())
        return;
    const std::string answer = runCommand(store_, typed);
    // Echoes the trimmed text in its original case; lower-casing happens only inside runCommand().
    output_.append("\n\n> ").append(typed).append("\n").append(answer);
    // Cut after the append, so the newest answer counts towards the limit as well.
    output_ = std::string(text::lastCharacters(output_, logLimit));
    command_.clear();
}

}  // namespace orvane::commands
