#pragma once
#include "platform/MessageTarget.h"

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

// Message maps: a table from message numbers or ranges to member functions.
// Include only where a map is defined.
//
//   // header, inside the class:
//   const plat::MessageMap* GetMessageMap() const override;
//   // source:
//   PLAT_MESSAGE_MAP(CClNotify, plat::MessageTarget,
//       plat::OnRange(40000, 40321, &CClNotify::OnClwMessage),
//       plat::On(WMU_SOMETHING, &CClNotify::OnSomething))
//
// Handlers are member functions of the class taking (UINT msg, WPARAM, LPARAM),
// (WPARAM, LPARAM), (WPARAM) or nothing, and returning LRESULT (or anything
// convertible) or void (taken as 0). The first matching entry wins; the base
// class's map is searched after the class's own.
namespace plat {

struct MessageEntry
{
    using Handler = std::function<LRESULT(MessageReceiver&, UINT, WPARAM, LPARAM)>;

    UINT nFirst = 0;
    UINT nLast = 0;
    std::vector<UINT> ids; // when not empty, only these (sorted) within nFirst..nLast
    Handler handler;

    bool Matches(UINT msg) const;
};

class MessageMap
{
public:
    MessageMap(const MessageMap* base, std::initializer_list<MessageEntry> entries);

    // This map's own entry for msg, or null.
    const MessageEntry* Find(UINT msg) const;
    const MessageMap* Base() const { return m_base; }

private:
    const MessageMap* m_base;
    std::vector<MessageEntry> m_entries;
};

namespace detail {

template <class C, class R, class... A>
MessageEntry::Handler MakeHandler(R (C::*fn)(A...))
{
    static_assert(std::is_base_of_v<MessageReceiver, C>, "handlers are members of a MessageReceiver");
    static_assert(sizeof...(A) <= 3, "handler takes (UINT, WPARAM, LPARAM) at most");
    return [fn](MessageReceiver& receiver, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        C& self = static_cast<C&>(receiver);
        auto call = [&]() -> decltype(auto) {
            if constexpr (sizeof...(A) == 3)
                return (self.*fn)(msg, wParam, lParam);
            else if constexpr (sizeof...(A) == 2)
                return (self.*fn)(wParam, lParam);
            else if constexpr (sizeof...(A) == 1)
                return (self.*fn)(wParam);
            else
                return (self.*fn)();
        };
        if constexpr (std::is_void_v<R>) {
            call();
            return 0;
        } else {
            return static_cast<LRESULT>(call());
        }
    };
}

MessageEntry MakeEntry(UINT nFirst, UINT nLast, std::vector<UINT> ids, MessageEntry::Handler handler);

} // namespace detail

template <class Fn>
MessageEntry On(UINT msg, Fn fn)
{
    return detail::MakeEntry(msg, msg, {}, detail::MakeHandler(fn));
}

// Every message from nFirst to nLast, both included.
template <class Fn>
MessageEntry OnRange(UINT nFirst, UINT nLast, Fn fn)
{
    return detail::MakeEntry(nFirst, nLast, {}, detail::MakeHandler(fn));
}

// Each of the listed messages.
template <class Fn>
MessageEntry OnEach(std::vector<UINT> ids, Fn fn)
{
    return detail::MakeEntry(0, 0, std::move(ids), detail::MakeHandler(fn));
}

} // namespace plat

#define PLAT_MESSAGE_MAP(Class, Base, ...)                                                    \
    const ::plat::MessageMap* Class::GetMessageMap() const                                    \
    {                                                                                         \
        static const ::plat::MessageMap s_messageMap(this->Base::GetMessageMap(), {__VA_ARGS__}); \
        return &s_messageMap;                                                                 \
    }
