// The program's resource module (templates, strings, icon, version block).
#pragma once

#include "resource_module.h"

// The rights notice, in the About box and the version block.
inline constexpr const char kRightsNotice[] = "版权所有 (C) 2026 tarnik 开发者";

extern const ResourceModule kTarnikResources;
