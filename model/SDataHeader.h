#pragma once
// Base of every element record, and of the connection roots.
#include <QString>
#include <cstdint>
#include <set>

#include "model/ElementTypes.h"

namespace Elements {

struct SDataHeader
{
    explicit SDataHeader(uint32_t id = 0, const QString& name = QString()) : dwID(id), strName(name) {}
    // A copy takes the id and the name; requests pending on the source stay
    // with the source, and an assigned-to record keeps its own.
    SDataHeader(const SDataHeader& other) : dwID(other.dwID), strName(other.strName) {}
    SDataHeader& operator=(const SDataHeader& other);
    virtual ~SDataHeader();

    virtual uint32_t GetType() const;
    // Forgets what was read live from the device, keeping configuration.
    virtual void Reset();

    uint32_t dwID;
    QString strName;
    std::set<uint32_t> setPending;   // sequence numbers of unanswered requests
};

// A connection root: an element with its own controller thread and connection.
struct STarget : SDataHeader
{
    using SDataHeader::SDataHeader;

    virtual bool IsEstablished() const;
    // Whether commands can travel to the device: for most roots the same as
    // IsEstablished; a serial controller's line carries commands before the
    // controller has first answered, which is how it is found to be online.
    virtual bool IsConnectionUp() const { return IsEstablished(); }
};

} // namespace Elements
