// Command routing: each class that takes commands has a static map from command id
// to member handler, chained to its base class's map. A command goes through the
// maps of the object's class chain; the dialog then offers what nobody took to the
// application object. Written with the macros below, in the program's own style:
//
//   BEGIN_MESSAGE_MAP(CConverterDlg, CDialog)
//       ON_WM_PAINT()
//       ON_BN_CLICKED(IDC_TO_MILLIS, OnConvertTimeToMillis)
//   END_MESSAGE_MAP()
//
// Besides commands, a map may take the window messages that the dialogs route
// through it (ON_WM_PAINT, ON_WM_QUERYDRAGICON): each system's cdialog.h defines
// those macros, empty where the system has no such message.
#pragma once

#include "types.h"

#include <cstdint>
#include <span>
#include <type_traits>

// What a map entry answers: a command by its id, or a window message.
enum class MessageKind : unsigned char { Command, Paint, QueryDragIcon };

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Runs the handler the maps give nID; false when none has one.
    virtual bool OnCmdMsg(UINT nID);

    // Runs the handler the maps give a window message, into *result; false when
    // none has one.
    bool OnMapMessage(MessageKind kind, std::intptr_t* result);

protected:
    // Calls a handler of class T on a command target that is a T; what it returns
    // (an icon for WM_QUERYDRAGICON) comes back as a number.
    using Handler = std::intptr_t (*)(CCmdTarget*);
    template <class T, auto memberFxn> static std::intptr_t Call(CCmdTarget* target)
    {
        T* self = static_cast<T*>(target);
        if constexpr (std::is_void_v<decltype((self->*memberFxn)())>) {
            (self->*memberFxn)();
            return 0;
        } else {
            return reinterpret_cast<std::intptr_t>((self->*memberFxn)());
        }
    }

    struct MessageMapEntry {
        MessageKind kind;
        UINT nID;
        Handler pfn;
    };
    const MessageMapEntry* FindEntry(MessageKind kind, UINT nID) const;
    struct MessageMap {
        const MessageMap* (*base)(); // nullptr at the root
        std::span<const MessageMapEntry> entries;
    };

    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();
};

// clang-format off
#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const MessageMap* GetThisMessageMap();                                                            \
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const CCmdTarget::MessageMap* theClass::GetThisMessageMap()                                              \
    {                                                                                                        \
        using ThisClass [[maybe_unused]] = theClass;                                                         \
        using TheBaseClass = baseClass;                                                                      \
        static const MessageMapEntry entries[] = {

#define ON_COMMAND(id, memberFxn) {MessageKind::Command, UINT(id), &CCmdTarget::Call<ThisClass, &ThisClass::memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_COMMAND(id, memberFxn)

#define END_MESSAGE_MAP()                                                                                    \
    {MessageKind::Command, 0, nullptr}                                                                       \
    }                                                                                                        \
    ;                                                                                                        \
    static const MessageMap map{&TheBaseClass::GetThisMessageMap,                                            \
                                std::span<const MessageMapEntry>(entries, std::size(entries) - 1)};          \
    return &map;                                                                                             \
    }
// clang-format on
