// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_owners.h"

#include <unistd.h>

#include <algorithm>
#include <array>

namespace orvane::platform::x11 {
namespace {

// WM_CLIENT_MACHINE may carry the short or the fully qualified name of the host; an empty one
// says nothing and counts as this host.
bool sameHost(std::string_view machine, std::string_view host) {
    if (machine.empty() || machine == host)
        return true;
    const auto shorter = std::min(machine.size(), host.size());
    const std::string_view longer = machine.size() > host.size() ? machine : host;
    return machine.substr(0, shorter) == host.substr(0, shorter) && longer[shorter] == '.';
}

}  // namespace

std::int64_t applicationOf(const OwnerFacts& facts, std::uint32_t window, std::string_view host,
                           std::uint32_t resourceMask) {
    if (sameHost(facts.machine, host)) {
        for (const auto& pid : {facts.windowPid, facts.clientPid}) {
            if (pid && *pid > 0)
                return *pid;
        }
    }
    return -static_cast<std::int64_t>(window & ~resourceMask);
}

WindowOwners::WindowOwners(const Connection& x11) : x11_(x11) {
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) == 0)
        host_ = name.data();
    if (!x11_.usable())
        return;
    xcb_connection_t* c = x11_.get();
    resourceMask_ = xcb_get_setup(c)->resource_id_mask;
    // xcb keeps what it learns of an extension and would wait for it without a bound; a request
    // of the extension to a server without it would close the connection. So xcb's question
    // goes out first, then a bounded one of our own: once ours is answered, xcb's answer is in.
    xcb_prefetch_extension_data(c, &xcb_res_id);
    constexpr std::string_view extension = "X-Resource";
    const auto present = x11_.await<xcb_query_extension_reply_t>(
        xcb_query_extension(c, static_cast<std::uint16_t>(extension.size()), extension.data()));
    if (!present || !present->present)
        return;
    const xcb_query_extension_reply_t* cached = xcb_get_extension_data(c, &xcb_res_id);
    if (!cached || !cached->present)
        return;
    // Client IDs came with version 1.2.
    const auto version = x11_.await<xcb_res_query_version_reply_t>(xcb_res_query_version(c, 1, 2));
    clientIds_ = version && (version->server_major > 1 ||
                             (version->server_major == 1 && version->server_minor >= 2));
}

WindowOwners::Question WindowOwners::ask(std::uint32_t window) const {
    Question question;
    question.window = window;
    if (!x11_.usable())
        return question;
    question.pid = x11_.requestProperty(window, Atom::netWmPid, 1);
    question.machine = x11_.requestProperty(window, XCB_ATOM_WM_CLIENT_MACHINE);
    if (clientIds_) {
        // The client behind the window's connection, by the process the server saw connect.
        const xcb_res_client_id_spec_t wanted{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        question.client = xcb_res_query_client_ids(x11_.get(), 1, &wanted);
    }
    return question;
}

std::optional<std::int64_t> WindowOwners::answer(const Question& question,
                                                 Connection::Deadline by) const {
    if (!x11_.usable())
        return std::nullopt;
    const auto pid = x11_.await<xcb_get_property_reply_t>(question.pid, by);
    const auto machine = x11_.await<xcb_get_property_reply_t>(question.machine, by);
    OwnerFacts facts;
    if (question.client) {
        // No answer here leaves the process unknown; the window's own properties decide whether
        // it answered at all.
        if (const auto ids = x11_.await<xcb_res_query_client_ids_reply_t>(*question.client, by)) {
            for (auto id = xcb_res_query_client_ids_ids_iterator(ids.get()); id.rem;
                 xcb_res_client_id_value_next(&id)) {
                // The client and kind of id the value answers for, and its length in bytes.
                const auto& [answered, bytesLong] = *id.data;
                if ((answered.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) != 0 &&
                    bytesLong >= sizeof(std::uint32_t))
                    facts.clientPid = *xcb_res_client_id_value_value(id.data);
            }
        }
    }
    if (!pid || !machine)
        return std::nullopt;
    if (const auto pids = items(pid.get()); !pids.empty())
        facts.windowPid = pids[0];
    facts.machine = bytes(machine.get());
    return applicationOf(facts, question.window, host_, resourceMask_);
}

}  // namespace orvane::platform::x11
