/*
 * Static accessors share one object, built on first use; only the switch announces its changes.
 */
#include "ui/module1.h"

Module1* Module1::instance()
{
    static Module1 module;
    return &module;
}

bool Module1::ClipEnabled()
{
    return instance()->m_clipEnabled;
}

void Module1::setClipEnabled(bool on)
{
    Module1* self = instance();
    // An equal value emits nothing, so a slot that sets it again cannot loop.
    if (self->m_clipEnabled == on)
        return;
    self->m_clipEnabled = on;
    emit self->ClipEnabledChanged(on);
}

QString Module1::ClipText()
{
    return instance()->m_clipText;
}

void Module1::setClipText(const QString& text)
{
    instance()->m_clipText = text;
}
