/*
 * Picks the service discovery backend: create() asks the installed factory first and builds the
 * Avahi backend when none is set.
 */
#include "sync/AIBonjourBackend.h"

#include "sync/AIAvahiBackend.h"

namespace {
AIBonjourBackend::Factory &factory()
{
    static AIBonjourBackend::Factory f;
    return f;
}
} // namespace

AIBonjourBackend *AIBonjourBackend::create(QObject *parent)
{
    if (factory())
        return factory()(parent);
    return new AIAvahiBackend(parent);
}

void AIBonjourBackend::setFactory(Factory f)
{
    factory() = std::move(f);
}
