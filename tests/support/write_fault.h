#pragma once

#include "core/app/safe_file.h"

namespace velvane::test {

// Makes file writes fail as the hook says while it lives.
struct FaultHook {
    explicit FaultHook(WriteFaultHook hook) { setWriteFaultHook(std::move(hook)); }
    ~FaultHook() { setWriteFaultHook({}); }
    FaultHook(const FaultHook&) = delete;
    FaultHook& operator=(const FaultHook&) = delete;
};

} // namespace velvane::test
