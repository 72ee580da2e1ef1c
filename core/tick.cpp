// SPDX-License-Identifier: GPL-3.0-or-later
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <unordered_set>

#include "core/coin_economy.h"
#include "core/scheduler.h"
#include "core/store.h"

namespace orvane {

namespace {

bool counts(double step) {
    return step > 0 && step <= OrvaneStore::largestCountedGap;
}

// Banks the seconds and pays a coin for every whole interval. All whole intervals are paid in one
// credit: the banked seconds come from the save file and may be large, and paying 180 seconds at a
// time would then never end.
void payActiveTime(OrvaneState& copy, double seconds) {
    copy.activeSeconds += seconds;
    if (copy.activeSeconds >= OrvaneStore::secondsPerCoin) {
        double intervals = std::floor(copy.activeSeconds / OrvaneStore::secondsPerCoin);
        double rest = copy.activeSeconds - intervals * OrvaneStore::secondsPerCoin;
        if (rest < 0) {
            intervals -= 1;
            rest += OrvaneStore::secondsPerCoin;
        }
        // More intervals than fill an empty wallet change nothing.
        constexpr std::int64_t fullWallet =
            CoinEconomy::maxCents / OrvaneStore::centsPerActiveCoin + 1;
        const auto paid =
            static_cast<std::int64_t>(std::min(intervals, static_cast<double>(fullWallet)));
        CoinEconomy::credit(paid * OrvaneStore::centsPerActiveCoin, copy);
        copy.activeSeconds = rest;
    }
    // No active time is banked while the wallet is full.
    if (copy.cents >= CoinEconomy::maxCents)
        copy.activeSeconds = 0;
}

// The name's canonical decomposition in UTF-8, whose byte order is the order of its code points.
std::string sortKey(const std::optional<std::string>& name, const icu::Normalizer2* nfd) {
    if (!name || name->empty())
        return {};
    const auto text = icu::UnicodeString::fromUTF8(*name);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString normalized = nfd != nullptr ? nfd->normalize(text, status) : text;
    if (U_FAILURE(status))
        normalized = text;
    std::string key;
    normalized.toUTF8String(key);
    return key;
}

// The ordinary applications other than this one, by name.
std::vector<platform::RunningApp> regularApplications(platform::Applications& applications) {
    const auto own = applications.ownIdentifier();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status))
        nfd = nullptr;

    struct Keyed {
        std::string key;
        platform::RunningApp app;
    };
    std::vector<Keyed> keyed;
    for (auto& app : applications.running()) {
        if (!app.regular || app.desktopId == own)
            continue;
        std::string key = sortKey(app.localizedName, nfd);
        keyed.push_back({std::move(key), std::move(app)});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });

    std::vector<platform::RunningApp> sorted;
    sorted.reserve(keyed.size());
    for (auto& entry : keyed)
        sorted.push_back(std::move(entry.app));
    return sorted;
}

// Marks the entries that have fallen due and returns them in history order. Only their chunks of
// the shared history are copied.
std::vector<Occurrence> markDue(SharedList<Occurrence>& history, Instant now) {
    std::vector<std::size_t> due;
    std::size_t index = 0;
    history.forEach([&](const Occurrence& entry) {
        if (!entry.notified && entry.due <= now)
            due.push_back(index);
        ++index;
    });
    std::vector<Occurrence> fresh;
    fresh.reserve(due.size());
    for (const std::size_t i : due) {
        Occurrence& entry = history.mutableAt(i);
        entry.notified = true;
        fresh.push_back(entry);
    }
    return fresh;
}

// Appends the occurrences, in order, whose ids the history does not hold yet.
void appendNew(SharedList<Occurrence>& history, std::vector<Occurrence> occurrences) {
    std::unordered_set<std::string_view> present;
    for (const auto& occurrence : occurrences)
        present.insert(occurrence.id);
    std::unordered_set<std::string_view> found;
    history.forEach([&](const Occurrence& entry) {
        if (present.contains(entry.id))
            found.insert(entry.id);
    });
    // Decide first and move afterwards: the sets look into these strings.
    std::vector<bool> keep(occurrences.size());
    for (std::size_t i = 0; i < occurrences.size(); ++i)
        keep[i] = found.insert(occurrences[i].id).second;
    for (std::size_t i = 0; i < occurrences.size(); ++i) {
        if (keep[i])
            history.push_back(std::move(occurrences[i]));
    }
}

}  // namespace

const Calendar& OrvaneStore::calendar() {
    if (services_.calendars != nullptr)
        return services_.calendars->current();
    if (!hostCalendar_)
        hostCalendar_ = std::make_unique<HostCalendar>();
    return hostCalendar_->current();
}

RandomSource& OrvaneStore::random() {
    if (services_.random != nullptr)
        return *services_.random;
    if (!systemRandom_)
        systemRandom_ = std::make_unique<SystemRandom>();
    return *systemRandom_;
}

// Every daily goal whose reminders have all passed gets the next day's plan. A goal that cannot be
// planned keeps its past plan and is tried again at the next tick.
void OrvaneStore::replanDailyGoals(OrvaneState& copy, Instant now) {
    std::vector<Occurrence> planned;
    const Calendar* calendar = nullptr;
    for (std::size_t i = 0; i < copy.goals.size(); ++i) {
        const Goal& goal = copy.goals[i];
        if (!goal.daily || goal.due.empty() ||
            !std::all_of(goal.due.begin(), goal.due.end(), [&](Instant due) { return due <= now; }))
            continue;
        if (calendar == nullptr)
            calendar = &this->calendar();
        // Reminders that passed today make the next plan start tomorrow; older ones (the program
        // was not running) start it today.
        const bool tomorrow = calendar->sameDay(goal.due.back(), now);
        auto result =
            Scheduler::plan(goal, std::span(copy.goals), now, tomorrow, false, *calendar, random());
        if (!result) {
            error_.set(std::string(describe(*result.error)));
            continue;
        }
        copy.goals[i].due = std::move(result.instants);
        for (auto& occurrence : Scheduler::record(copy.goals[i]))
            planned.push_back(std::move(occurrence));
    }
    // Ids can only repeat across goals in a hand-edited file; checking them all in one walk keeps a
    // day's re-planning to one pass over the history.
    if (!planned.empty())
        appendNew(copy.history, std::move(planned));
}

void OrvaneStore::tick() {
    const Instant now = services_.clock.now();
    const double uptime = services_.clock.uptime();
    const double uptimeStep = uptime - lastUptime_;
    const double wallStep = now - lastTick_;
    const bool active = services_.input.inputWithin(idleLimit);

    // Shares the history's storage until something in it changes.
    OrvaneState copy = state_.get();

    // Two consecutive ticks with recent input, close together by both clocks: a tick after sleep,
    // a stall or a change of the clock counts nothing.
    if (active && lastActive_ && counts(uptimeStep) && counts(wallStep))
        payActiveTime(copy, uptimeStep);
    lastTick_ = now;
    lastUptime_ = uptime;
    lastActive_ = active;

    now_.set(now);
    // The same list again wakes nobody: the bar redraws its icons only when they change.
    if (auto running = regularApplications(services_.applications); running != running_.get())
        running_.set(std::move(running));

    std::vector<Occurrence> fresh = markDue(copy.history, now);
    replanDailyGoals(copy, now);

    const OrvaneState& current = state_.get();
    const bool changed = copy.activeSeconds != current.activeSeconds ||
                         copy.cents != current.cents ||
                         copy.history.size() != current.history.size() || !fresh.empty();
    // A failed save announces nothing: the entries stay un-notified and the next tick finds them.
    if (!changed || !save(std::move(copy)) || fresh.empty())
        return;

    reminderPopups_.update([&](std::vector<Occurrence>& popups) {
        popups.insert(popups.end(), fresh.begin(), fresh.end());
    });
    for (const Occurrence& reminder : fresh) {
        services_.notifications.post(
            {notificationTitle, reminder.title, reminderSound, reminder.id});
    }
}

}  // namespace orvane
