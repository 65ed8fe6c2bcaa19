// Command routing: each class that takes commands has a static map from command id
// to member handler, chained to its base class's map. A command goes through the
// maps of the object's class chain; the dialog then offers what nobody took to the
// application object. Written with the macros below, in the program's own style:
//
//   BEGIN_MESSAGE_MAP(CConverterDlg, CDialog)
//       ON_BN_CLICKED(IDC_TO_MILLIS, OnConvertTimeToMillis)
//   END_MESSAGE_MAP()
#pragma once

#include "types.h"

#include <span>

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Runs the handler the maps give nID; false when none has one.
    virtual bool OnCmdMsg(UINT nID);

protected:
    // Calls a handler of class T on a command target that is a T.
    using Handler = void (*)(CCmdTarget*);
    template <class T, auto memberFxn> static void Call(CCmdTarget* target) { (static_cast<T*>(target)->*memberFxn)(); }

    struct MessageMapEntry {
        UINT nID;
        Handler pfn;
    };
    struct MessageMap {
        const MessageMap* (*base)(); // nullptr at the root
        std::span<const MessageMapEntry> entries;
    };

    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();
};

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

#define ON_COMMAND(id, memberFxn) {UINT(id), &CCmdTarget::Call<ThisClass, &ThisClass::memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_COMMAND(id, memberFxn)

#define END_MESSAGE_MAP()                                                                                    \
    {0, nullptr}                                                                                             \
    }                                                                                                        \
    ;                                                                                                        \
    static const MessageMap map{&TheBaseClass::GetThisMessageMap,                                            \
                                std::span<const MessageMapEntry>(entries, std::size(entries) - 1)};          \
    return &map;                                                                                             \
    }
