/*
 * Reports success for every call without sending anything; ConnectTarget leaves the connected flag
 * unset, so no line is ever written.
 */
#include "comm/CDummyInterface.h"

#include "platform/Format.h"

int CDummyInterface::ConnectTarget(const QString&, int)
{
    return 1;
}

int CDummyInterface::CloseTarget()
{
    return 1;
}

QString CDummyInterface::GetTargetName() const
{
    return plat::Format(u"dummy  %s : %d", m_strTarget, m_nPort);
}

int CDummyInterface::WriteBytes(const uint8_t*, int nCount)
{
    return nCount;
}
