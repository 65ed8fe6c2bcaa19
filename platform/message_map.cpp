// Walks the chain of message maps.
#include "message_map.h"

// Finds a handler by searching from the object's most derived map down to this empty root, so a
// derived class's entry wins over its base's.
const CCmdTarget::MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const MessageMap root{nullptr, {}};
    return &root;
}

const CCmdTarget::MessageMapEntry* CCmdTarget::FindEntry(MessageKind kind, UINT nID) const
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
        for (const MessageMapEntry& e : map->entries)
            if (e.kind == kind && e.nID == nID) return &e;
    return nullptr;
}

bool CCmdTarget::OnCmdMsg(UINT nID)
{
    const MessageMapEntry* e = FindEntry(MessageKind::Command, nID);
    if (e) e->pfn(this);
    return e != nullptr;
}

bool CCmdTarget::OnMapMessage(MessageKind kind, std::intptr_t* result)
{
    // Window-message entries are registered with id 0, so the kind alone tells them apart.
    const MessageMapEntry* e = FindEntry(kind, 0);
    // Without a match *result keeps its old value.
    if (e) *result = e->pfn(this);
    return e != nullptr;
}
