// Walks the chain of message maps.
#include "message_map.h"

const CCmdTarget::MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const MessageMap root{nullptr, {}};
    return &root;
}

bool CCmdTarget::OnCmdMsg(UINT nID)
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
        for (const MessageMapEntry& e : map->entries)
            if (e.nID == nID) {
                e.pfn(this);
                return true;
            }
    return false;
}
