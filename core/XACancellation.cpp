/*
 * Keeps one flag pointer per thread; nested scopes save and restore it, so they must end in
 * reverse order.
 */
#include "core/XACancellation.h"

namespace {
thread_local const std::atomic_bool *t_flag = nullptr;
} // namespace

XACancellation::Scope::Scope(const std::atomic_bool *flag)
    : _previous(t_flag)
{
    t_flag = flag;
}

XACancellation::Scope::~Scope()
{
    t_flag = _previous;
}

bool XACancellation::requested()
{
    return t_flag && t_flag->load(std::memory_order_relaxed);
}
